/*
 * Fills, shows and closes a message box and builds its node tree. ShowInfo writes the texts, picks
 * the visible buttons and queues the actions; a button's click goes through Click, which runs its
 * queue and ends in CloseSteps, where the box is hidden and all three queues are emptied. Close
 * reaches the same steps only outside no-close mode. The tree binds its nodes to the component's
 * Ref members, which the methods test before use.
 */
#include "ui/toolkit/info_popup.h"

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
    // The optional tests presence, not content: a given but empty text is used as it is, and the
    // localized one is looked up only when none was given.
    SetLabel(primaryButtonText, primaryText ? primaryText : Platform::Localization::Of(engine()).Get("Ok"));
    SetLabel(secondaryButtonText, secondaryText);
    SetLabel(tertiaryButtonText, tertiaryText);
    if (infoText) infoText->SetText(info);
    if (titleText) titleText->SetText(title);

    noCloseMode = noClose;
    SetActive(primaryButton, !noClose);
    // Visibility follows this call's actions, so it has to be settled before they are moved into
    // the lists below.
    SetActive(secondaryButton, secondary && !noClose);
    SetActive(tertiaryButton, tertiary && !noClose);
    SetActive(textBackground, !info.empty());

    // Empty functions stay out of the lists, because Click calls each entry untested and calling
    // an empty std::function throws.
    if (primary) onPrimaryButtonClick.push_back(std::move(primary));
    if (secondary) onSecondaryButtonClick.push_back(std::move(secondary));
    if (tertiary) onTertiaryButtonClick.push_back(std::move(tertiary));
    if (disabler) disabler->Show();
}

void InfoPopupUI::Close() {
    if (!noCloseMode) CloseSteps();
}

// The copy also keeps the running function alive: a callback that reaches CloseSteps clears the
// member list, and one that adds to it may reallocate its storage.
void InfoPopupUI::Click(std::vector<Action>& list) {
    // A callback may show the box again and add to the list: the list as it stood runs.
    const std::vector<Action> actions = list;
    for (const Action& action : actions) action();
    CloseSteps();
}

// Leaves noCloseMode and the texts as they are until the next ShowInfo. OnStart runs this too,
// which drops actions queued before it.
void InfoPopupUI::CloseSteps() {
    if (disabler) disabler->Hide();
    onPrimaryButtonClick.clear();
    onSecondaryButtonClick.clear();
    onTertiaryButtonClick.clear();
}

// ----- the template -----

namespace {

using Toolkit::Node;

// A node filling the fractions min to max of its parent's rectangle.
Node Stretched(std::string name, glm::vec2 min, glm::vec2 max) {
    return Node(std::move(name)).Anchors(min, max).Size({0, 0}).At({0, 0});
}

Node Label(std::string name, glm::vec2 min, glm::vec2 max, float size, Platform::Color color) {
    return Stretched(std::move(name), min, max).RichText("").FontSize(size).Color(color)
               .Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}

// One row of the table the button loop builds from: member pointers let a single lambda pick each
// button's colour, references and handler. Row order is the order from the left.
struct ButtonSlot {
    const char* name;
    Platform::Color InfoPopupLayout::*color;
    Platform::Ref<Platform::GameObject> InfoPopupUI::*object;
    Platform::Ref<Platform::Text> InfoPopupUI::*label;
    void (InfoPopupUI::*click)();
};
constexpr ButtonSlot kButtons[] = {
    {"Primary", &InfoPopupLayout::primary, &InfoPopupUI::primaryButton, &InfoPopupUI::primaryButtonText,
     &InfoPopupUI::PrimaryButtonClick},
    {"Secondary", &InfoPopupLayout::secondary, &InfoPopupUI::secondaryButton, &InfoPopupUI::secondaryButtonText,
     &InfoPopupUI::SecondaryButtonClick},
    {"Tertiary", &InfoPopupLayout::tertiary, &InfoPopupUI::tertiaryButton, &InfoPopupUI::tertiaryButtonText,
     &InfoPopupUI::TertiaryButtonClick},
};

Node InfoPopupTree(const InfoPopupLayout& l) {
    // The three buttons share what the two side margins and two gaps leave. With the defaults that
    // is (1 - 0.08 - 0.06) / 3, about 0.287; the left edges fall at 0.04, 0.357 and 0.673, and the
    // last button ends at 0.96.
    const float width = (1.0f - 2 * l.buttonsSide - 2 * l.buttonsGap) / 3;
    Node box = Stretched("Box", l.panelMin, l.panelMax).Image(l.panel).Children(
        Label("Title", l.titleMin, l.titleMax, l.titleSize, l.titleColor).Bind(&InfoPopupUI::titleText),
        Stretched("TextBackground", l.textMin, l.textMax).Image(l.textBackground).Hits(false)
            .Bind(&InfoPopupUI::textBackground)
            .Children(Label("Info", {0, 0}, {1, 1}, l.textSize, l.textColor).Bind(&InfoPopupUI::infoText)));
    box.Repeat(kButtons, [&](const ButtonSlot& slot, size_t i) {
        const float left = l.buttonsSide + static_cast<float>(i) * (width + l.buttonsGap);
        // The label is a plain Text, as the slot's member requires, so the Label helper, which
        // makes a RichText, does not fit here.
        return Stretched(slot.name, {left, l.buttonsBottom}, {left + width, l.buttonsTop})
                   .Image(l.*slot.color).Button().OnClick(slot.click).Bind(slot.object)
                   .Children(Node("Label").Anchors({0, 0}, {1, 1}).Size({0, 0}).At({0, 0}).Text("")
                                           .FontSize(l.labelSize).Color(l.labelColor)
                                           .Align(Platform::TextAnchor::MiddleCenter).Hits(false).Bind(slot.label));
    });
    // The shown part: the backdrop takes every hit, so that nothing behind the box is clicked.
    return Node("").Rect()
               .With<Platform::Canvas>()
               .Configure<Platform::Canvas>([order = l.sortingOrder](Platform::Canvas& c) {
                             c.overrideSorting = true;
                             c.sortingOrder = order;
               })
               .With<Platform::GraphicRaycaster>()
               .With<InfoPopupUI>()
               .Popup(&InfoPopupUI::Close)
               .Bind(&InfoPopupUI::disabler)
               .Children(Stretched("Panel", {0, 0}, {1, 1}).Image(l.backdrop).Bind(&PopupHandler::disabler)
                                       .Children(std::move(box)));
}

}  // namespace

InfoPopupUI& BuildInfoPopup(Platform::GameObject& root, const InfoPopupLayout& layout) {
    Toolkit::BuildOn(root, InfoPopupTree(layout));
    return *root.Find<InfoPopupUI>();
}

Platform::Prefab InfoPopupTemplate(InfoPopupLayout layout) {
    // Captured by value, so the prefab keeps its own layout after this call has returned.
    return [layout](Platform::GameObject& root) { BuildInfoPopup(root, layout); };
}

}  // namespace Quarrystone::Drovn::Game
