/*
 * Describes the four screens as trees of nodes and turns each tree into a prefab for the menu's
 * kit. Each description starts from a canvas root that carries the screen's component, passes
 * through PanelPopupRoot, and then adds a hidden panel with the content. Bind connects nodes to
 * the component's members and OnClick connects buttons to its methods, so the code in
 * menu_widgets.cpp finds its widgets without searching by name. Sizes, positions, colours and
 * canvas orders all come from the one table W.
 */
#include "ui/menu/dropdown/menu_widgets_template.h"

#include <string>
#include <utility>

#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/menu_template_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;

// The numbers of the four screens on a 1080 x 1920 canvas.
constexpr struct {
    // Positions and sizes below are in units of this canvas, not in screen pixels. On a 540 x 960
    // screen one unit is half a pixel.
    glm::vec2 reference{1080, 1920};
    // The dropdown: from the top, hanging under the battle page's options button (at 400, -180, 110
    // wide), its right edge on the button's, clear of the leaderboard button beside it.
    int dropdownOrder = 44;
    // The right edge is at 245 + 420 / 2 = 455, the same as the button's 400 + 110 / 2. A change
    // of the width needs a matching change of x to keep the two in line.
    glm::vec2 dropdownAt{245, -525}, dropdownSize{420, 560};
    float entryHeight = 90, entrySpacing = 10, entryPadding = 20, font = 34, smallFont = 26, versionHeight = 40;
    glm::vec2 badgeSize{34, 34}, badgeAt{180, 28}, iconSize{60, 60}, iconAt{-160, 0};
    // The games service popup.
    int serviceOrder = 46;
    // The two buttons are 120 high around 70 and -90, so they cover 10 to 130 and -150 to -30,
    // with 40 units between them.
    glm::vec2 serviceSize{760, 520}, serviceButton{560, 120}, signInAt{0, 70}, achievementsAt{0, -90}, closeSize{80, 80};
    // The account chooser.
    int chooserOrder = 47;
    glm::vec2 chooserSize{940, 1100}, characterSize{400, 560};
    // One character is placed at -220 and the other at 220. With a width of 400 each reaches from
    // 20 to 420 on its side, which leaves 40 between them and 50 to the edge of the 940 wide
    // window.
    float characterX = 220, characterY = 40;
    glm::vec2 selectSize{300, 90}, arrowSize{60, 60};
    // The prompt and the confirm button sit close together at the bottom. They are not shown at
    // the same time: Show turns on the first, Choose swaps them.
    glm::vec2 descriptionAt{0, 440}, descriptionSize{860, 160}, chooseAt{0, -330}, confirmAt{0, -450}, confirmSize{400, 110};
    // The credits.
    int creditsOrder = 80;
    // The height is 0 because the crawl is only a moving point of attachment; the column of texts
    // hangs from it and finds its own height.
    glm::vec2 crawlSize{900, 0};
    // The speed is in units per second. Twelve lines of 80 make 960 units, so the text takes 6.4 s
    // to move by its own length.
    float creditsSpeed = 150, lineHeight = 80, titleFont = 56;
    float creditsEndHeight = 1;   // the mark under the last line: the crawl stops once it reaches the top
    Color dim{0, 0, 0, 0.6f}, clear{0, 0, 0, 0}, panel{0.14f, 0.16f, 0.24f, 1}, entry{0.25f, 0.3f, 0.45f, 1}, text{1, 1, 1, 1};
    Color badge{0.9f, 0.2f, 0.2f, 1}, close{0.7f, 0.25f, 0.25f, 1}, confirm{0.25f, 0.6f, 0.3f, 1}, black{0, 0, 0, 0.92f};
    Color arrow{1, 1, 1, 1};
} W;

// An empty string still gets a full line's height and so makes the gap between two sections.
const char* const kCreditLines[] = {"Drovn", "", "Design", "The Drovn team", "", "Engineering", "The Drovn team", "", "Art and sound",
                                    "Placeholders of our own", "", "Thanks for playing"};

// The label is 420 - 40 = 380 wide, the width that remains between the column's paddings of 20 on
// either side.
Node Entry(const char* name, const char* label, void (OptionsDropdownScreen::*press)()) {
    return Toolkit::ColumnItem(name, W.entryHeight).Image(W.entry).Button().OnClick(press)
               .Children(Label("Label", {0, 0}, {W.dropdownSize.x - 40, W.entryHeight}, W.font, W.text, label));
}

// Starts hidden and is bound as a whole object, so updateBadges can switch it on and off with
// SetActive.
Node Badge(Platform::Ref<Platform::GameObject> OptionsDropdownScreen::*member) {
    return Box("Badge", W.badgeAt, W.badgeSize, W.badge).Active(false).Bind(member);
}

// The label has the size of the button, so its text is laid out over the whole face.
Node PlainButton(std::string name, glm::vec2 at, glm::vec2 size, Color color, std::string_view label) {
    Node node(std::move(name));
    node.Anchor(Anchor::Center).At(at).Size(size).Image(color).Button().Children(Label("Label", {0, 0}, size, W.font, W.text, label));
    return node;
}

// The order decides which overlay canvas is drawn on top: the games service popup (46) and the
// chooser (47) lie above the dropdown (44), and the credits (80) above them all.
Node Canvas(int order) {
    Node root("");
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, order).Scaler(W.reference, 1);
    return root;
}

// Builds one side of the chooser. Both sides bind to the same list members, so the index of a
// widget in those lists follows the order in which the sides are added. Character(0) has to come
// before Character(1), to match ThisCharacter and OtherCharacter.
Node Character(int32_t i) {
    const float x = (i == 0 ? -1.0f : 1.0f) * W.characterX;
    const float h = W.characterSize.y;
    // Both handlers have the same signature, so the rest of the tree can be shared and only this
    // pointer differs.
    void (AssociateDeviceScreen::*choose)() =
        i == 0 ? &AssociateDeviceScreen::CurrentCharButtonClick : &AssociateDeviceScreen::OtherCharButtonClick;
    // The select button and the arrow share one spot, at -560 / 2 + 70 = -210 from the centre,
    // because Choose shows one where it hides the other.
    return Node(i == 0 ? "ThisCharacter" : "OtherCharacter").Anchor(Anchor::Center).At({x, W.characterY})
               .Size(W.characterSize).Image(W.panel).Hits(false).Bind(&AssociateDeviceScreen::CharBackground).Children(
                             Label("Name", {0, h / 2 - 60}, {W.characterSize.x - 20, 70}, W.font, W.text)
                                 .Bind(&AssociateDeviceScreen::Name),
                             Label("Tier", {0, 60}, {W.characterSize.x - 20, 60}, W.smallFont, W.text)
                                 .Bind(&AssociateDeviceScreen::TierLabel),
                             Label("Level", {0, -20}, {W.characterSize.x - 20, 60}, W.smallFont, W.text)
                                 .Bind(&AssociateDeviceScreen::LevelText),
                             PlainButton("Select", {0, -h / 2 + 70}, W.selectSize, W.confirm, i == 0 ? "This one" : "That one")
                                 .OnClick(choose).Bind(&AssociateDeviceScreen::SelectButton),
                             Box("Arrow", {0, -h / 2 + 70}, W.arrowSize, W.arrow).Active(false)
                                 .Bind(&AssociateDeviceScreen::Arrow));
}

}  // namespace

// The panel is what the popup handler shows and hides; the root above it stays active, so the
// screen can register itself while nothing is visible. The panel's image is fully transparent but
// covers the screen, which lets it take taps without dimming the page behind. The version label
// starts empty and is filled by its own VersionUI.
Node OptionsDropdownDescription() {
    Node root = Canvas(W.dropdownOrder);
    root.With<OptionsDropdownScreen>();
    return std::move(
        MenuParts::PanelPopupRoot(std::move(root), &OptionsDropdownScreen::disabler, &OptionsDropdownScreen::Hide)
            // A tap beside the dropdown closes it.
            .Children(Node("Panel").Stretch().Image(W.clear).Button().OnClick(&OptionsDropdownScreen::Hide).Active(false)
                          .Bind(&PopupHandler::disabler).Children(
                              Node("Dropdown").Anchor(Anchor::Top).At(W.dropdownAt).Size(W.dropdownSize).Image(W.panel)
                                  .Column(W.entrySpacing, {W.entryPadding, W.entryPadding, W.entryPadding, W.entryPadding})
                                  .ControlChildSize(true, true).ExpandChildren(true, false)
                                  .Bind(&OptionsDropdownScreen::dropdownContainer).Children(
                                      Entry("Options", "Options", &OptionsDropdownScreen::OpenOptionsPopup)
                                          .Children(Badge(&OptionsDropdownScreen::supportNotif)),
                                      Entry("Replays", "Replays", &OptionsDropdownScreen::OpenReplayPopup),
                                      Entry("Achievements", "Achievements", &OptionsDropdownScreen::OpenAchievements)
                                          .Children(Box("Icon", W.iconAt, W.iconSize, W.text)
                                                                  .Bind(&OptionsDropdownScreen::achievementButtonImage)),
                                      Entry("News", "News", &OptionsDropdownScreen::OpenNews)
                                          .Children(Badge(&OptionsDropdownScreen::newsNotif)),
                                      Entry("Leaderboards", "Leaderboards", &OptionsDropdownScreen::OpenOpenLeaderboard),
                                      Toolkit::ColumnLabel("Version", W.versionHeight, "", W.smallFont, W.text).With<VersionUI>()
                                          .Bind(&VersionUI::label)))));
}

// The panel here has no button, so a tap beside the window does not close it. The achievements
// node is bound twice, once as the image to tint and once as the button to disable.
Node GamesServiceDescription() {
    Node root = Canvas(W.serviceOrder);
    root.With<GPGSScreen>();
    // Used to put the close button in the corner: its centre is at (330, 210), so with a size of
    // 80 it ends 10 units inside the window's right and top edges.
    const float w = W.serviceSize.x, h = W.serviceSize.y;
    return MenuParts::PanelPopupRoot(std::move(root), &GPGSScreen::disabler, &GPGSScreen::Hide)
        .Children(Node("Panel").Stretch().Image(W.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Anchor::Center).Size(W.serviceSize).Image(W.panel).Children(
                Node("SignIn").Anchor(Anchor::Center).At(W.signInAt).Size(W.serviceButton).Image(W.entry).Button()
                    .OnClick(&GPGSScreen::OnGPGButtonPress).Bind(&GPGSScreen::gpButtonSprite)
                    .Children(Label("Label", {0, 0}, W.serviceButton, W.font, W.text).Bind(&GPGSScreen::gpButtonText)),
                Node("Achievements").Anchor(Anchor::Center).At(W.achievementsAt).Size(W.serviceButton).Image(W.entry).Button()
                    .OnClick(&GPGSScreen::OnGPAchievementsButtonClick).Bind(&GPGSScreen::gpAchievementsButtonSprite)
                    .Bind(&GPGSScreen::GPGSAchievementsButton)
                    .Children(Label("Label", {0, 0}, W.serviceButton, W.font, W.text, "Achievements")),
                PlainButton("Close", {w / 2 - 50, h / 2 - 50}, W.closeSize, W.close, "X").OnClick(&GPGSScreen::Hide))));
}

Node AssociateDeviceDescription() {
    Node root = Canvas(W.chooserOrder);
    root.With<AssociateDeviceScreen>();
    // The popup root receives BackButton and not Close, so leaving by that way also settles on
    // this device's character.
    return MenuParts::PanelPopupRoot(std::move(root), &AssociateDeviceScreen::disabler, &AssociateDeviceScreen::BackButton)
        .Children(Node("Panel").Stretch().Image(W.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Anchor::Center).Size(W.chooserSize).Image(W.panel).Children(
                Label("Description", W.descriptionAt, W.descriptionSize, W.font, W.text).Bind(&AssociateDeviceScreen::DescriptionText),
                Character(0), Character(1),
                Label("Choose", W.chooseAt, W.descriptionSize, W.font, W.text, "Choose a character")
                    .Bind(&AssociateDeviceScreen::ChooseText),
                PlainButton("Confirm", W.confirmAt, W.confirmSize, W.confirm, "Confirm").Active(false)
                    .OnClick(&AssociateDeviceScreen::ConfirmButtonClick).Bind(&AssociateDeviceScreen::ConfirmButton))));
}

Node EndCreditsDescription() {
    Node root = Canvas(W.creditsOrder);
    // Replaces the component's default speed of 1, which would hardly move on this canvas.
    root.With<EndCreditsScreen>().Configure<EndCreditsScreen>([](EndCreditsScreen& credits) { credits.Speed = W.creditsSpeed; });
    Node texts("Texts");
    // The column spans the crawl's width, is fixed at its top edge and grows downwards with its
    // lines. The fitted height matters beyond the look, since OnFrame reads it from the container.
    texts.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Column(0).ControlChildSize(true, true).ExpandChildren(true, false)
        .FitContent(Platform::ContentSizeFitter::FitMode::Unconstrained, Platform::ContentSizeFitter::FitMode::PreferredSize)
        .Bind(&EndCreditsScreen::container);
    for (const char* line : kCreditLines)
        texts.Children(Toolkit::ColumnLabel("Line", W.lineHeight, line, W.titleFont, W.text));
    // Has to be added after the loop. The crawl stops by this mark, so a line placed below it
    // might never scroll into view.
    texts.Children(Toolkit::ColumnItem("Bottom", W.creditsEndHeight).Bind(&EndCreditsScreen::Bottom));
    // The crawl is anchored to the centre with its pivot at the top, so at height 0, where Enable
    // puts it, the first line starts in the middle of the screen and the rest follows below.
    return std::move(MenuParts::PanelPopupRoot(std::move(root), &EndCreditsScreen::disabler, &EndCreditsScreen::ExitCredits)
        // A tap closes them, once they may close.
        .Children(Node("Panel").Stretch().Image(W.black).Button().OnClick(&EndCreditsScreen::ExitCredits).Active(false)
                      .Bind(&PopupHandler::disabler).Children(
                          Node("Crawl").Anchor(Anchor::Center).Pivot({0.5f, 1}).Size(W.crawlSize).Bind(&EndCreditsScreen::t)
                              .Children(std::move(texts)))));
}

// The prefab's make function is what builds a screen from its description; the online test below
// the menu scene's tests calls it directly.
ScreenTemplate OptionsDropdownScreenTemplate() { return {Toolkit::PrefabOf(OptionsDropdownDescription())}; }
ScreenTemplate GamesServiceScreenTemplate() { return {Toolkit::PrefabOf(GamesServiceDescription())}; }
ScreenTemplate AssociateDeviceScreenTemplate() { return {Toolkit::PrefabOf(AssociateDeviceDescription())}; }
ScreenTemplate EndCreditsScreenTemplate() { return {Toolkit::PrefabOf(EndCreditsDescription())}; }

}  // namespace Quarrystone::Drovn::Game
