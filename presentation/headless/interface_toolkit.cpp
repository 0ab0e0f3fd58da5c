/*
 * Keeps the popup's latest content and actions so that a test can press its buttons in place of a
 * player. ShowInfo replaces what the previous popup left, Close only lowers the shown flag, and
 * the press methods refuse while nothing is shown.
 */
#include "presentation/headless/interface_toolkit.h"

namespace Quarrystone::Drovn::Game {

void HeadlessInfoPopupUI::ShowInfo(std::string_view info, std::string_view title, bool noClose, Action primary,
                                   std::optional<std::string> primaryText, Action secondary,
                                   std::optional<std::string> secondaryText, Action tertiary,
                                   std::optional<std::string> tertiaryText) {
    // Has to come before the moves below, which take the actions out of the parameters.
    Record(engine(), "ShowInfo", info, title, noClose, primary, primaryText, secondary, secondaryText, tertiary,
           tertiaryText);
    shown = true;
    this->info = info;
    this->title = title;
    this->noClose = noClose;
    primary_ = std::move(primary);
    secondary_ = std::move(secondary);
    tertiary_ = std::move(tertiary);
}

void HeadlessInfoPopupUI::Close() {
    Record(engine(), "Close");
    shown = false;
}

bool HeadlessInfoPopupUI::PressPrimary() {
    if (!shown || noClose) return false;
    // The copy and the early Close let the action call ShowInfo again: the new popup stays open,
    // and replacing primary_ does not destroy the function that is running.
    Action action = primary_;
    Close();
    if (action) action();
    return true;
}

bool HeadlessInfoPopupUI::PressSecondary() {
    if (!shown || !secondary_) return false;
    // Copied for the same reason, but the popup stays open unless the action closes it.
    Action action = secondary_;
    action();
    return true;
}

bool HeadlessInfoPopupUI::PressTertiary() {
    if (!shown || !tertiary_) return false;
    Action action = tertiary_;
    action();
    return true;
}

}  // namespace Quarrystone::Drovn::Game
