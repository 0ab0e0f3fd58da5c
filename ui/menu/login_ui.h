#pragma once
// The name entry: the panel on which a new player chooses the name other players see. It checks
// the name's length, hands it to the player model, and closes when the server accepts it or shows
// the server's reason when it does not. Its own root of the menu scene (ClientKit::loginUI): it
// shows during start-up, before the menu is built.

#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

class LoginScreen final : public LoginUI {
public:
    // The shortest and longest names, in UTF-16 units.
    static constexpr size_t kMinName = 3, kMaxName = 16;
    // The caret the field makes while it edits, drawn in front of the label once shown.
    static constexpr std::string_view kCaretName = "UsernameInputField Input Caret";

    void Show() override;
    void PlayerNameAccepted() override;
    void PlayerNameRejected(std::string_view errorCode) override;

    // The field's edits: line breaks go, the label follows, the error clears.
    void ValueChanged(const std::string& text);
    void OnLoginButtonClick();

    Platform::Ref<Platform::InputField> usernameField;
    Platform::Ref<Platform::Text> emojiText;   // the typed name, drawn over the field
    Platform::Ref<Platform::Text> errorText;
    Platform::Ref<Platform::Text> loginLabel;
    bool needsclear = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void SetError(std::string_view text);
};

Platform::Prefab LoginScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
