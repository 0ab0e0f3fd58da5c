#include "ui/toolkit/info_popup.h"

#include <string>
#include <vector>

#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

struct InfoPopupState {
    Platform::Ref<InfoPopupUI> instance;
};

void SetLabel(const Platform::Ref<Platform::Text>& label, const std::optional<std::string>& text) {
    if (label) label->SetText(text ? *text : std::string());
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

InfoPopupUI* InfoPopupUI::instance(Platform::Engine& engine) {
    return engine.Statics<InfoPopupState>().instance.get();
}

void InfoPopupUI::OnCreate() {
    engine().Statics<InfoPopupState>().instance = Platform::Ref<InfoPopupUI>(*this);
}

void InfoPopupUI::ShowInfo(std::string_view info, std::string_view title, bool noClose, Action primary,
                           std::optional<std::string> primaryText, Action secondary,
                           std::optional<std::string> secondaryText, Action tertiary,
                           std::optional<std::string> tertiaryText) {
    SetLabel(primaryButtonText, primaryText ? primaryText : Platform::Localization::Of(engine()).Get("Ok"));
    SetLabel(secondaryButtonText, secondaryText);
    SetLabel(tertiaryButtonText, tertiaryText);
    if (infoText) infoText->SetText(info);
    if (titleText) titleText->SetText(title);

    noCloseMode = noClose;
    SetActive(primaryButton, !noClose);
    SetActive(secondaryButton, secondary && !noClose);
    SetActive(tertiaryButton, tertiary && !noClose);
    SetActive(textBackground, !info.empty());

    if (primary) onPrimaryButtonClick.push_back(std::move(primary));
    if (secondary) onSecondaryButtonClick.push_back(std::move(secondary));
    if (tertiary) onTertiaryButtonClick.push_back(std::move(tertiary));
    if (disabler) disabler->Show();
}

void InfoPopupUI::Close() {
    if (!noCloseMode) CloseSteps();
}

void InfoPopupUI::Click(std::vector<Action>& list) {
    // A callback may show the box again and add to the list: the list as it stood runs.
    const std::vector<Action> actions = list;
    for (const Action& action : actions) action();
    CloseSteps();
}

void InfoPopupUI::CloseSteps() {
    if (disabler) disabler->Hide();
    onPrimaryButtonClick.clear();
    onSecondaryButtonClick.clear();
    onTertiaryButtonClick.clear();
}

// ----- the template -----

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using I = InfoPopupUI;
constexpr glm::vec2 Zero{0.0f};

// A node over the part of its parent between the two anchor corners.
Node Within(std::string name, glm::vec2 min, glm::vec2 max) {
    return std::move(Node(std::move(name)).Anchors(min, max).Size(Zero).At(Zero));
}

Node Label(std::string name, glm::vec2 min, glm::vec2 max, float size, Platform::Color color) {
    return std::move(Within(std::move(name), min, max)
                         .RichText("")
                         .FontSize(size)
                         .Color(color)
                         .Align(Platform::TextAnchor::MiddleCenter)
                         .Hits(false));
}

}  // namespace

Platform::Prefab InfoPopupTemplate(InfoPopupLayout l) {
    struct Slot {
        const char* name;
        Platform::Color color;
        Platform::Ref<Platform::GameObject> I::*object;
        Platform::Ref<Platform::Text> I::*label;
        void (I::*click)();
    };
    const Slot slots[] = {
        {"Primary", l.primary, &I::primaryButton, &I::primaryButtonText, &I::PrimaryButtonClick},
        {"Secondary", l.secondary, &I::secondaryButton, &I::secondaryButtonText, &I::SecondaryButtonClick},
        {"Tertiary", l.tertiary, &I::tertiaryButton, &I::tertiaryButtonText, &I::TertiaryButtonClick},
    };
    const float width = (1.0f - 2 * l.buttonsSide - 2 * l.buttonsGap) / 3;
    std::vector<Node> box;
    box.push_back(Label("Title", l.titleMin, l.titleMax, l.titleSize, l.titleColor).Bind(&I::titleText));
    box.push_back(Within("TextBackground", l.textMin, l.textMax)
                      .Image(l.textBackground)
                      .Hits(false)
                      .Bind(&I::textBackground)
                      .Children(Label("Info", Anchor::BottomLeft, Anchor::TopRight, l.textSize, l.textColor).Bind(&I::infoText)));
    for (int i = 0; i < 3; ++i) {
        const Slot& slot = slots[i];
        const float left = l.buttonsSide + static_cast<float>(i) * (width + l.buttonsGap);
        box.push_back(Within(slot.name, {left, l.buttonsBottom}, {left + width, l.buttonsTop})
                          .Image(slot.color)
                          .Button()
                          .OnClick(slot.click)
                          .Bind(slot.object)
                          .Children(Within("Label", Anchor::BottomLeft, Anchor::TopRight)
                                        .Text("")
                                        .FontSize(l.labelSize)
                                        .Color(l.labelColor)
                                        .Align(Platform::TextAnchor::MiddleCenter)
                                        .Hits(false)
                                        .Bind(slot.label)));
    }

    Node root = Node("")
                    .Rect()
                    .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
                    .Configure<Platform::Canvas>([](Platform::Canvas& canvas) { canvas.overrideSorting = true; })
                    .With<InfoPopupUI>()
                    .With<PopupHandler>()
                    .With<BackButtonComponent>()
                    .Configure<PopupHandler>([](PopupHandler& handler) { handler.disableType = UIDisableType::GameObjectDeactivate; })
                    // Registered while shown, by the handler.
                    .Configure<BackButtonComponent>([](BackButtonComponent& back) { back.registerOnEnable = false; })
                    .On(&BackButtonComponent::OnBackButton, &I::Close)
                    .Bind(&PopupHandler::backButtonHandler)
                    .Bind(&I::disabler);
    // The shown part: the backdrop takes every hit, so that nothing behind the box is clicked.
    root.Children(Within("Panel", Anchor::BottomLeft, Anchor::TopRight)
                      .Image(l.backdrop)
                      .Bind(&PopupHandler::disabler)
                      .Children(Within("Box", l.panelMin, l.panelMax).Image(l.panel).Children(std::move(box))));
    return Toolkit::PrefabOf(std::move(root));
}

}  // namespace Quarrystone::Drovn::Game
