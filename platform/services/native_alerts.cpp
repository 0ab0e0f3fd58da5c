#include "platform/services/native_alerts.h"

namespace Quarrystone::Platform {

void NativeAlerts::Show(std::string_view title, std::string_view text, std::string_view button1,
                        std::string_view button2) {
    current_ = NativeAlert{std::string(title), std::string(text), std::string(button1), std::string(button2)};
}

bool NativeAlerts::Click(std::string_view buttonText) {
    if (!current_) return false;
    const bool onAlert = buttonText == current_->button1 || (!current_->button2.empty() && buttonText == current_->button2);
    if (!onAlert) return false;
    // Closed before the handlers run, so that a handler may open the next alert.
    current_.reset();
    clicked_.Invoke(std::string(buttonText));
    return true;
}

}  // namespace Quarrystone::Platform
