#pragma once
// Native alert dialogs: a title, a text and one or two buttons. One alert is open at a time; a
// new one replaces the one still open, which then reports no click. A click closes the alert
// and raises clicked(button text): buttons are told apart by their texts.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace Quarrystone::Platform {

struct NativeAlert {
    std::string title;
    std::string text;
    std::string button1;
    std::string button2;   // empty: a one-button alert
};

class INativeAlerts {
public:
    virtual ~INativeAlerts() = default;
    virtual void Show(std::string_view title, std::string_view text, std::string_view button1,
                      std::string_view button2 = {}) = 0;
    Event<const std::string&>& clicked() noexcept { return clicked_; }

protected:
    Event<const std::string&> clicked_;
};

// The alerts of our own presentation: the interface draws Current() and hands a pressed
// button to Click; headless runs and tests click by text.
class NativeAlerts final : public INativeAlerts {
public:
    void Show(std::string_view title, std::string_view text, std::string_view button1,
              std::string_view button2 = {}) override;
    const std::optional<NativeAlert>& Current() const noexcept { return current_; }
    // Presses the open alert's button of this text. False, and nothing happens, when no alert
    // is open or it has no such button.
    bool Click(std::string_view buttonText);

private:
    std::optional<NativeAlert> current_;
};

}  // namespace Quarrystone::Platform
