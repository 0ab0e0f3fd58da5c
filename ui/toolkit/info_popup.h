#pragma once
// The single generic message box: a title, a text and up to three buttons with callbacks, shown
// through its own PopupHandler, optionally without a way to close it (no-close mode).
//
// Callbacks accumulate: each ShowInfo adds its actions to the lists of the earlier calls, until a
// close resets all three lists. A click on a button runs its list, then closes the box, also in
// no-close mode. The box starts hidden with empty lists (the close steps run once, before its
// first frame).
//
//   InfoPopupUI& popup = BuildInfoPopup(engine.CreateObject("InfoPopupUI"));
//   popup.ShowInfo("The server is down", "Sorry", false, retry, "Try again");

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/widgets.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class InfoPopupUI : public Platform::Component {
public:
    using Action = std::function<void()>;

    // The live box (the last one created), or null.
    static InfoPopupUI* instance(Platform::Engine& engine);

    Platform::Ref<Platform::RichText> titleText, infoText;
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::GameObject> primaryButton, secondaryButton, tertiaryButton, textBackground;
    Platform::Ref<Platform::Text> primaryButtonText, secondaryButtonText, tertiaryButtonText;
    bool noCloseMode = false;

    // Sets the labels (the primary one the localized "Ok" when primaryText is absent), the texts
    // and the mode; shows the primary button unless noClose, the other two when their action is
    // given and not noClose, the text's background when info is not empty; adds the given actions
    // to their lists; shows the box. Virtual for the recording stand-in of the server tests.
    virtual void ShowInfo(std::string_view info, std::string_view title, bool noClose = false, Action primary = {},
                          std::optional<std::string> primaryText = {}, Action secondary = {},
                          std::optional<std::string> secondaryText = {}, Action tertiary = {},
                          std::optional<std::string> tertiaryText = {});
    // Closes unless in no-close mode.
    virtual void Close();

    // The buttons' handlers: each runs its list, then closes (also in no-close mode).
    void PrimaryButtonClick() { Click(onPrimaryButtonClick); }
    void SecondaryButtonClick() { Click(onSecondaryButtonClick); }
    void TertiaryButtonClick() { Click(onTertiaryButtonClick); }

    // The callback lists, in the order the actions were given.
    std::vector<Action> onPrimaryButtonClick, onSecondaryButtonClick, onTertiaryButtonClick;

protected:
    void OnCreate() override;
    void OnStart() override { CloseSteps(); }

private:
    void Click(std::vector<Action>& list);
    void CloseSteps();
};

// The box's numbers: a dimmed backdrop over the whole screen and a panel in the middle holding the
// title, the text on its background and a row of three buttons (primary, secondary, tertiary from
// the left). Places are fractions of the screen (anchors) and of the panel.
struct InfoPopupLayout {
    int sortingOrder = 100;                       // above the screens
    Platform::Color backdrop{0, 0, 0, 0.6f};
    glm::vec2 panelMin{0.08f, 0.2f}, panelMax{0.92f, 0.8f};
    Platform::Color panel{0.93f, 0.9f, 0.82f, 1};
    glm::vec2 titleMin{0.05f, 0.78f}, titleMax{0.95f, 0.96f};
    float titleSize = 22;
    Platform::Color titleColor{0.15f, 0.12f, 0.1f, 1};
    glm::vec2 textMin{0.05f, 0.34f}, textMax{0.95f, 0.76f};
    Platform::Color textBackground{0.82f, 0.77f, 0.66f, 1};
    float textSize = 16;
    Platform::Color textColor{0.1f, 0.1f, 0.1f, 1};
    float buttonsBottom = 0.05f, buttonsTop = 0.28f;   // of the panel's height
    float buttonsSide = 0.04f, buttonsGap = 0.03f;     // of the panel's width
    Platform::Color primary{0.2f, 0.65f, 0.3f, 1}, secondary{0.25f, 0.45f, 0.8f, 1}, tertiary{0.85f, 0.5f, 0.15f, 1};
    float labelSize = 16;
    Platform::Color labelColor = Platform::Colors::White;
};

// Builds the box under `root` (which gets an overlay canvas, its raycaster, the InfoPopupUI and its
// PopupHandler) and returns it; its hooks run once the copy is live (InfoPopupTemplate makes it a
// prefab).
InfoPopupUI& BuildInfoPopup(Platform::GameObject& root, const InfoPopupLayout& layout = {});
Platform::Prefab InfoPopupTemplate(InfoPopupLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
