#include "ui/toolkit/info_popup.h"

#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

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

Platform::GameObject& Stretched(Platform::GameObject& parent, std::string name, glm::vec2 min, glm::vec2 max) {
    Platform::GameObject& o = parent.AddChild(std::move(name));
    Platform::RectTransform& r = Platform::RectOf(o);
    r.SetAnchors(min, max);
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    return o;
}

Platform::Image& Panel(Platform::GameObject& o, Platform::Color color, bool raycast) {
    Platform::Image& image = o.Add<Platform::Image>();
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

Platform::RichText& Label(Platform::GameObject& o, float size, Platform::Color color) {
    Platform::RichText& text = o.Add<Platform::RichText>();
    text.fontSize = size;
    text.color = color;
    text.alignment = Platform::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return text;
}

}  // namespace

InfoPopupUI& BuildInfoPopup(Platform::GameObject& root, const InfoPopupLayout& layout) {
    Platform::RectOf(root);
    Platform::Canvas& canvas = root.Add<Platform::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = layout.sortingOrder;
    root.Add<Platform::GraphicRaycaster>();
    InfoPopupUI& popup = root.Add<InfoPopupUI>();

    // The shown part: the backdrop takes every hit, so that nothing behind the box is clicked.
    Platform::GameObject& shown = Stretched(root, "Panel", {0, 0}, {1, 1});
    Panel(shown, layout.backdrop, true);
    Platform::GameObject& box = Stretched(shown, "Box", layout.panelMin, layout.panelMax);
    Panel(box, layout.panel, true);
    popup.titleText = Label(Stretched(box, "Title", layout.titleMin, layout.titleMax), layout.titleSize, layout.titleColor);
    Platform::GameObject& background = Stretched(box, "TextBackground", layout.textMin, layout.textMax);
    Panel(background, layout.textBackground, false);
    popup.textBackground = background;
    popup.infoText = Label(Stretched(background, "Info", {0, 0}, {1, 1}), layout.textSize, layout.textColor);

    struct Slot {
        const char* name;
        Platform::Color color;
        Platform::Ref<Platform::GameObject> InfoPopupUI::*object;
        Platform::Ref<Platform::Text> InfoPopupUI::*label;
        void (InfoPopupUI::*click)();
    };
    const Slot slots[] = {
        {"Primary", layout.primary, &InfoPopupUI::primaryButton, &InfoPopupUI::primaryButtonText,
         &InfoPopupUI::PrimaryButtonClick},
        {"Secondary", layout.secondary, &InfoPopupUI::secondaryButton, &InfoPopupUI::secondaryButtonText,
         &InfoPopupUI::SecondaryButtonClick},
        {"Tertiary", layout.tertiary, &InfoPopupUI::tertiaryButton, &InfoPopupUI::tertiaryButtonText,
         &InfoPopupUI::TertiaryButtonClick},
    };
    const float width = (1.0f - 2 * layout.buttonsSide - 2 * layout.buttonsGap) / 3;
    Platform::Ref<InfoPopupUI> self(popup);
    for (int i = 0; i < 3; ++i) {
        const Slot& slot = slots[i];
        const float left = layout.buttonsSide + static_cast<float>(i) * (width + layout.buttonsGap);
        Platform::GameObject& o = Stretched(box, slot.name, {left, layout.buttonsBottom}, {left + width, layout.buttonsTop});
        Platform::Image& face = Panel(o, slot.color, true);
        Platform::Button& button = o.Add<Platform::Button>();
        button.targetGraphic = Platform::Ref<Platform::Graphic>(face);
        button.onClick.Subscribe([self, click = slot.click] {
            if (self) ((*self).*click)();
        });
        Platform::Text& label = Stretched(o, "Label", {0, 0}, {1, 1}).Add<Platform::Text>();
        label.fontSize = static_cast<int>(layout.labelSize);
        label.color = layout.labelColor;
        label.alignment = Platform::TextAnchor::MiddleCenter;
        label.raycastTarget = false;
        popup.*slot.object = Platform::Ref<Platform::GameObject>(o);
        popup.*slot.label = Platform::Ref<Platform::Text>(label);
    }

    PopupHandler& handler = root.Add<PopupHandler>();
    handler.disableType = UIDisableType::GameObjectDeactivate;
    handler.disabler = shown;
    BackButtonComponent& back = root.Add<BackButtonComponent>();
    back.registerOnEnable = false;   // registered while shown, by the handler
    back.OnBackButton.Subscribe([self] {
        if (self) self->Close();
    });
    handler.backButtonHandler = back;
    popup.disabler = handler;
    return popup;
}

Platform::Prefab InfoPopupTemplate(InfoPopupLayout layout) {
    return [layout](Platform::GameObject& root) { BuildInfoPopup(root, layout); };
}

}  // namespace Quarrystone::Drovn::Game
