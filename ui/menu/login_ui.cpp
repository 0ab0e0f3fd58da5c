/*
 * Runs the name panel from the first display to the server's answer. The input field holds the
 * name but draws it transparent, and a separate label over it shows the text, so each change to
 * the field has to reach the label too. ValueChanged does this for edits, OnStart for the
 * remembered name and OnFrame for a field that has become empty. OnLoginButtonClick checks the
 * length and sends the name; the panel stays open until PlayerNameAccepted hides it, while
 * PlayerNameRejected shows the reason.
 */
#include "ui/menu/login_ui.h"

#include <algorithm>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/engine/scenes.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/utf16.h"
#include "presentation/tutorial.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The object of that name in the loaded scenes (depth first), or null.
Platform::GameObject* FindNamed(Platform::GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (size_t i = 0; i < object.transform().ChildCount(); ++i)
        if (Platform::GameObject* found = FindNamed(object.transform().Child(i).object(), name)) return found;
    return nullptr;
}

Platform::GameObject* FindNamed(Platform::Engine& engine, std::string_view name) {
    // Scenes and their roots are searched in order and a parent before its children, so the first
    // of several objects with the same name wins.
    Platform::Scenes& scenes = engine.scenes();
    for (int s = 0; s < scenes.Count(); ++s) {
        const Platform::Scene& scene = scenes.At(s);
        for (size_t r = 0; r < scene.RootCount(); ++r)
            if (Platform::GameObject* found = FindNamed(scene.Root(r), name)) return found;
    }
    return nullptr;
}

// The text of an error's key; the key itself when the table has none, so that a refusal always
// says why (the server's codes are keys the table may not know yet).
std::string ErrorText(Platform::Engine& engine, std::string_view key) {
    const Platform::Localization& table = Platform::Localization::Of(engine);
    return table.Has(key) ? table.Get(key) : std::string(key);
}

std::string WithoutLineBreaks(std::string text) {
    // Removes both characters of a Windows line break, so "a\r\nb" becomes "ab".
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

}  // namespace

void LoginScreen::OnCreate() {
    // When the registration is refused, nothing more is set up.
    if (!RegisterInstance<LoginUI>(*this)) return;
    SetError("");
}

void LoginScreen::OnStart() {
    const Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    // Set without notifying, so ValueChanged does not run for the remembered name; the label is
    // therefore filled by hand on the next line. Without preferences the field starts empty.
    if (usernameField) usernameField->SetTextWithoutNotify(prefs ? prefs->GetString("Username") : std::string());
    if (emojiText && usernameField) emojiText->SetText(usernameField->text());
    if (loginLabel) loginLabel->SetText(Platform::Localization::Of(engine()).Get("Ok"));
}

void LoginScreen::OnFrame() {
    // An edit sets needsclear and it stays set until the field is found empty, so the label is
    // cleared once and not in each frame.
    if (!needsclear || !usernameField || !usernameField->text().empty()) return;
    // The label drops what it drew of the last name.
    needsclear = false;
    if (emojiText) emojiText->SetText(usernameField->text());
}

void LoginScreen::Show() {
    if (disabler) disabler->SetActive(true);
    Platform::GameObject* caret = FindNamed(engine(), kCaretName);
    Platform::Transform* labelParent = emojiText ? emojiText->object().transform().parent() : nullptr;
    // Moves the caret under the label's parent, since the two need a common parent for their
    // drawing order. If no caret is found, nothing moves, and the next Show searches again.
    if (caret && labelParent) caret->transform().SetParent(labelParent, true);
}

void LoginScreen::ValueChanged(const std::string& text) {
    const std::string name = WithoutLineBreaks(text);
    // Writes the cleaned name back without notifying; a notifying write would call this method
    // again from within itself.
    if (usernameField) usernameField->SetTextWithoutNotify(name);
    if (emojiText) emojiText->SetText(name);
    SetError("");
    needsclear = true;
}

void LoginScreen::OnLoginButtonClick() {
    const std::string name = usernameField ? usernameField->text() : std::string();
    // Counts UTF-16 units, not visible characters: an emoji outside the basic plane takes two, so
    // eight of them make 16 and pass, while nine make 18 and are refused. A missing field counts
    // as an empty name and is refused as well.
    const size_t units = Platform::Utf16Length(name);
    if (units < kMinName || units > kMaxName) {
        SetError(ErrorText(engine(), "NameLengthIssue"));
        return;
    }
    // Cleared before the name goes out, so that a refusal arriving during the call is not wiped
    // afterwards.
    SetError("");
    // Sent as typed: the server decides what a name may hold.
    const GameMaster* master = GameMaster::instance(engine());
    if (PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr) pmc->SetPlayerName(name);
}

void LoginScreen::PlayerNameAccepted() {
    if (TutorialUI* tutorial = TutorialUI::instance(engine()))
        tutorial->TriggerTutorialEvent(SharedDataDefinitions::Tutorial::TutorialSecondMetagame, TutorialAction::PlayerLogin);
    // Outside the tutorial check, so the panel closes even when no tutorial exists.
    if (disabler) disabler->SetActive(false);
}

void LoginScreen::PlayerNameRejected(std::string_view errorCode) {
    // The panel and the typed name stay, ready for another try; the next edit clears the message.
    SetError(ErrorText(engine(), errorCode));
}

void LoginScreen::SetError(std::string_view text) {
    if (errorText) errorText->SetText(text);
}

// ----- the template -----

namespace {

namespace Anchor = Toolkit::Anchor;
using Toolkit::Node;
using Toolkit::Role;

// The panel's numbers (L: one name per table across the folder's unity build), on a 1080 × 1920
// canvas.
constexpr struct {
    // Over the menu and the tutorial's overlay (85), which darkens the screen around it when the
    // tutorial asks for the name.
    int sortingOrder = 87;
    glm::vec2 reference{1080, 1920};
    Platform::Color backdrop{0.05f, 0.06f, 0.1f, 0.92f};
    glm::vec2 boxSize{900, 620};
    Platform::Color box{0.93f, 0.9f, 0.82f, 1};
    // The input field and the name label share this position and size, which lays the label
    // exactly over the transparent text.
    glm::vec2 fieldAt{0, 110}, fieldSize{760, 130};
    Platform::Color field{1, 1, 1, 1};
    Platform::Color fieldText{0, 0, 0, 0};   // the label draws the name
    float nameSize = 56;
    Platform::Color name{0.1f, 0.1f, 0.12f, 1};
    // Offsets are from the box's centre. With centred pivots the field spans y 45 to 175, the
    // error -85 to 5 and the button -265 to -135, so a change to one has to keep clear of the
    // others.
    glm::vec2 errorAt{0, -40}, errorBox{820, 90};
    float errorSize = 36;
    Platform::Color error{0.8f, 0.15f, 0.1f, 1};
    glm::vec2 loginAt{0, -200}, loginSize{420, 130};
    Platform::Color login{0.2f, 0.65f, 0.3f, 1};
    float labelSize = 48;
    Platform::Color label{1, 1, 1, 1};
} L;

// The screen component sits on the root and the inactive "Panel" below it is bound as disabler, so
// hiding the panel does not switch off the component that must show it again. The name label takes
// no hits, which lets a click on it reach the input field underneath.
Node LoginTree() {
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, L.sortingOrder).Scaler(L.reference, 1)
        .With<LoginScreen>()
        .Children(Node("Panel").Stretch().Image(L.backdrop).Active(false).Bind(&LoginUI::disabler).Children(
            Node("Box").Anchor(Anchor::Center).Size(L.boxSize).Image(L.box).Children(
                Node("UsernameInputField").Anchor(Anchor::Center).At(L.fieldAt).Size(L.fieldSize).Image(L.field)
                    .InputField().OnValueChanged(&LoginScreen::ValueChanged).Bind(&LoginScreen::usernameField)
                    .Children(Node("Text").Stretch().Text("").FontSize(L.nameSize).Color(L.fieldText).Hits(false)
                                  .Part(Role::InputText)),
                Node("NameLabel").Anchor(Anchor::Center).At(L.fieldAt).Size(L.fieldSize).Text("")
                    .FontSize(L.nameSize).Color(L.name).Align(Platform::TextAnchor::MiddleCenter).Hits(false)
                    .Bind(&LoginScreen::emojiText),
                Node("Error").Anchor(Anchor::Center).At(L.errorAt).Size(L.errorBox).Text("")
                    .FontSize(L.errorSize).Color(L.error).Align(Platform::TextAnchor::MiddleCenter).Hits(false)
                    .Bind(&LoginScreen::errorText),
                Node("Login").Anchor(Anchor::Center).At(L.loginAt).Size(L.loginSize).Image(L.login).Button()
                    .OnClick(&LoginScreen::OnLoginButtonClick)
                    .Children(Node("Label").Stretch().Text("").FontSize(L.labelSize).Color(L.label)
                                  .Align(Platform::TextAnchor::MiddleCenter).Hits(false)
                                  .Bind(&LoginScreen::loginLabel)))));
}

}  // namespace

Platform::Prefab LoginScreenTemplate() { return Toolkit::PrefabOf(LoginTree()); }

}  // namespace Quarrystone::Drovn::Game
