#pragma once
// The headless stand-ins of presentation/interface_toolkit.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include "presentation/interface_toolkit.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

class HeadlessButtonLimiter final : public ButtonLimiter, public StandIn {
public:
    HeadlessButtonLimiter() : StandIn("ButtonLimiter") {}
    void DisableServerButtons(std::string_view reason) override {
        disabled = true;
        Record(engine(), "DisableServerButtons", reason);
    }
    void EnableServerButtons() override {
        disabled = false;
        Record(engine(), "EnableServerButtons");
    }
    bool disabled = false;

protected:
    void OnCreate() override { RegisterInstance<ButtonLimiter>(*this); }
};

// Keeps what it shows; a test presses its buttons.
class HeadlessInfoPopupUI final : public InfoPopupUI, public StandIn {
public:
    HeadlessInfoPopupUI() : StandIn("InfoPopupUI") {}
    void ShowInfo(std::string_view info, std::string_view title, bool noClose, Action primary,
                  std::optional<std::string> primaryText, Action secondary, std::optional<std::string> secondaryText,
                  Action tertiary, std::optional<std::string> tertiaryText) override;
    void Close() override;

    // Runs the button's action (the primary one also closes); false when the button is not shown.
    bool PressPrimary();
    bool PressSecondary();
    bool PressTertiary();

    bool shown = false;
    std::string info, title;
    bool noClose = false;

protected:
    void OnCreate() override { RegisterInstance<InfoPopupUI>(*this); }

private:
    Action primary_, secondary_, tertiary_;
};

class HeadlessPopupHandler final : public PopupHandler {
public:
    bool IsDisplayed() const override { return displayed; }
    bool displayed = false;   // the answer, set by the screen or the test
};

class HeadlessSpriteManager final : public SpriteManager, public StandIn {
public:
    HeadlessSpriteManager() : StandIn("SpriteManager") {}
    void SetCurrentEmoteSet(std::string_view emoteSet) override {
        currentEmoteSet = emoteSet;
        Record(engine(), "SetCurrentEmoteSet", emoteSet);
    }
    std::string currentEmoteSet;

protected:
    void OnCreate() override { RegisterInstance<SpriteManager>(*this); }
};

}  // namespace Quarrystone::Drovn::Game
