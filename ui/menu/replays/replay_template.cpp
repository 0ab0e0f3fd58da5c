/*
 * Describes the battle list, and one battle in it, as trees of toolkit nodes whose sizes and
 * colours come from one table, R. Bind ties a node to a field of the component that owns it, and
 * the screen, item and panel code later reaches its views through those fields. The browser's tree
 * also brings in the item's tree, as the itemTemplate that ReplayScreen instantiates for each
 * battle once the headers arrive. The order of children matters: the card and panel lists are read
 * by index, and a later sibling lies over an earlier one.
 */
#include "ui/menu/replays/replay_template.h"

#include <string>
#include <utility>

#include "ui/menu/menu_template_parts.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/menu/replays/replay_ui.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Role;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using Platform::TextAnchor;
using Fit = Platform::ContentSizeFitter::FitMode;

// The item's and the popup's numbers on a 1080 x 1920 canvas.
constexpr struct {
    int order = 43;   // over the battle page and the leaderboards, under the header
    glm::vec2 reference{1080, 1920};
    // An item.
    float itemHeight = 360;
    // The panels' centres are at x = -270 and 270, so each reaches from 70 to 470 on its side. The
    // lists are 1000 - 2 * 20 = 960 wide, half of which is 480, and that leaves 10 free at the
    // outer edge. Widening a panel or moving it out has to stay within that.
    glm::vec2 panelSize{400, 300};
    float panelX = 270;
    glm::vec2 cardSize{44, 56}, raritySize{20, 20};
    float cardStep = 48, troopY = -40, spellY = -104;
    glm::vec2 badgeSize{56, 56}, badgeAt{-168, 110}, flagSize{44, 30}, flagAt{168, 110};
    glm::vec2 middleSize{200, 300};
    glm::vec2 kingdomSize{160, 90}, kingdomAt{0, 100};
    // With centres 100 apart and boxes 100 wide, the two meet at x = 0 and together fill the 200
    // of the middle column.
    glm::vec2 resultAt{-50, -60}, pointsAt{50, -60}, outcomeSize{100, 32};   // the result and the points won, side by side
    glm::vec2 watchSize{170, 70}, watchAt{0, -110}, shareSize{170, 56}, shareAt{0, -160};
    float nameFont = 30, font = 26, smallFont = 22;
    // The popup.
    glm::vec2 bodySize{1000, 1620};
    // At x = -230 and 230 the two 420 wide tabs end 20 short of the middle on either side, which
    // leaves a gap of 40 between them.
    glm::vec2 tabSize{420, 110};
    float tabX = 230, tabY = 760;
    glm::vec2 edgeSize{80, 20};
    // The body's top is at y = 810, so 180 down puts the top of the lists at 630, below the tabs,
    // which end at 705, and the edge markers, which end at 650.
    float listTop = 180, listInset = 20, rowSpacing = 20;
    glm::vec2 closeSize{90, 90}, closeAt{455, 765};
    // The share body reaches from y = -280 to 280. In it the title takes 185 to 255, the field 55
    // to 165, the preview -75 to 35 and the two buttons -240 to -140, so a change to one of these
    // must leave the others their room.
    glm::vec2 shareBodySize{860, 560}, fieldSize{760, 110}, fieldAt{0, 110}, previewSize{760, 110}, previewAt{0, -20};
    glm::vec2 sendSize{300, 100}, sendAt{-170, -190}, backAt{170, -190};
    float titleFont = 40;
    Color dim{0, 0, 0, 0.7f}, dark{0.12f, 0.16f, 0.3f, 1}, light{0.4f, 0.55f, 0.85f, 1}, tab{0.3f, 0.35f, 0.5f, 1};
    Color panel{0, 0, 0, 0.25f}, text{1, 1, 1, 1}, watch{0.25f, 0.6f, 0.3f, 1}, share{0.3f, 0.45f, 0.8f, 1};
    Color close{0.7f, 0.2f, 0.2f, 1}, field{1, 1, 1, 1}, ink{0.1f, 0.1f, 0.15f, 1}, clear{0, 0, 0, 0}, art{0.5f, 0.5f, 0.55f, 1};
    // The shade's alpha equals kShadeAlpha in replay_ui.cpp, the value its fade ends on, so change
    // both together. The glow starts at alpha 0 and stays unseen until a tab is selected with
    // animation.
    Color shade{0, 0, 0, 0.75f}, glow{1, 1, 1, 0};
} R;

// Takes members of ReplayDisplayItem, so it serves texts inside an item; the popup's labels call
// MenuParts::Label directly and bind to ReplayScreen.
Node Text(std::string name, glm::vec2 at, glm::vec2 size, float font, Platform::Ref<Platform::Text> ReplayDisplayItem::*member) {
    return MenuParts::Label(std::move(name), at, size, font, R.text).Bind(member);
}

// The card binds itself into a list rather than a single field, so the order in which cards are
// added is the order in which ReplayProfileUIItem::Initialize hands them the deck's cards. Border,
// decoration and rarity start clear, to show nothing before they are filled. None of the layers
// takes hits, so they don't catch presses or drags.
Node Card(std::string name, glm::vec2 at, std::vector<Platform::Ref<ProfileCardUI>> ReplayProfileUIItem::*list) {
    return Node(std::move(name)).Anchor(Anchor::Center).At(at).Size(R.cardSize).With<ProfileCardUI>().Bind(list)
               .Children(Node("Content").Stretch().Group().Bind(&ProfileCardUI::contentRoot).Bind(&ProfileCardUI::group)
                                       .Children(Node("Art").Stretch().Image(R.art).Hits(false).Bind(&ProfileCardUI::cardImage),
                                                 Node("Border").Stretch().Image(R.clear).Hits(false).Bind(&ProfileCardUI::border),
                                                 Node("Ulmog").Stretch().Image(R.clear).Hits(false)
                                                     .Bind(&ProfileCardUI::ulmogDecoration),
                                                 Node("Rarity").Anchor(Anchor::Bottom).Size(R.raritySize).Image(R.clear).Hits(false)
                                                     .Bind(&ProfileCardUI::raritySprite)));
}

// Each panel joins the item's replayProfiles list, where index 0 is later filled with the local
// player and index 1 with the opponent. The node is held in a variable because the cards are added
// in loops, after the fixed children.
Node PlayerPanel(std::string name, float x) {
    // The name gets 400 - 150 = 250, from x = -125 to 125, which keeps it clear of the badge,
    // ending at -140, and the flag, starting at 146. The lines below it sit lower than both and
    // can use w - 40.
    const float w = R.panelSize.x;
    Node panel(std::move(name));
    panel.Anchor(Anchor::Center).At({x, 0}).Size(R.panelSize).Image(R.panel).Hits(false).With<ReplayProfileUIItem>()
        .Bind(&ReplayDisplayItem::replayProfiles)
        .Children(MenuParts::Label("Name", {0, 110}, {w - 150, 50}, R.nameFont, R.text).Bind(&ReplayProfileUIItem::nameText),
                  MenuParts::Label("Clan", {0, 60}, {w - 40, 40}, R.smallFont, R.text).Bind(&ReplayProfileUIItem::clanName),
                  MenuParts::Label("VictoryPoints", {0, 20}, {w - 40, 36}, R.smallFont, R.text).Bind(&ReplayProfileUIItem::vpText),
                  Node("ClanBadge").Anchor(Anchor::Center).At(R.badgeAt).Size(R.badgeSize).Children(
                      Node("Background").Stretch().Image(R.clear).Hits(false).Bind(&ReplayProfileUIItem::clanBackground),
                      Node("Border").Stretch().Image(R.clear).Hits(false).Bind(&ReplayProfileUIItem::clanBorder),
                      Node("Icon").Stretch({8, 8, 8, 8}).Image(R.clear).Hits(false).Bind(&ReplayProfileUIItem::clanIcon)),
                  MenuParts::Box("Flag", R.flagAt, R.flagSize, R.clear).Active(false).Bind(&ReplayProfileUIItem::countryFlag));
    // Subtracting 1.5, half of the last index, centres the row: the four cards stand at x = -72,
    // -24, 24 and 72.
    for (int i = 0; i < 4; ++i)
        panel.Children(Card("Troop" + std::to_string(i), {(static_cast<float>(i) - 1.5f) * R.cardStep, R.troopY},
                            &ReplayProfileUIItem::warriorCards));
    // The same centring for eight, from x = -168 to 168. With half a card of 22 added the row ends
    // at 190, inside the panel's 200, so a ninth card or a wider step would not fit.
    for (int i = 0; i < 8; ++i)
        panel.Children(Card("Spell" + std::to_string(i), {(static_cast<float>(i) - 3.5f) * R.cardStep, R.spellY},
                            &ReplayProfileUIItem::spellCards));
    return panel;
}

// The outer node carries the rect that the selection punch scales, so glow and button grow
// together. It is also the button's parent, the node ReplayScreen::SelectTab moves to the back;
// putting another node between the two would make that reordering act on the wrong one.
Node Tab(const char* name, float x, Platform::Ref<Platform::RectTransform> ReplayScreen::*rect,
         Platform::Ref<Platform::Image> ReplayScreen::*glow, Platform::Ref<Platform::Button> ReplayScreen::*button,
         void (ReplayScreen::*press)(), const char* label) {
    // The glow reaches 10 past the tab on each side and comes before the button, so it shows as a
    // rim of 440 x 130 behind it. The button's image is a light recolour target, so R.tab lasts
    // just until SelectTab paints it.
    return Node(name).Anchor(Anchor::Center).At({x, R.tabY}).Size(R.tabSize).Bind(rect).Children(
        Node("Glow").Stretch({-10, -10, -10, -10}).Image(R.glow).Hits(false).Bind(glow),
        Node("Button").Stretch().Image(R.tab).Button().OnClick(press).Bind(button).Bind(&ReplayScreen::lightRecolorTargets)
            .Children(Node("Label").Stretch().Text(label).FontSize(R.titleFont).Color(R.text).Align(TextAnchor::MiddleCenter)
                          .Hits(false)));
}

// One tab's page: a scrolled column of items and the notice shown while it has none.
Node TabPage(const char* name, Platform::Ref<Platform::GameObject> ReplayScreen::*page,
             Platform::Ref<Platform::RectTransform> ReplayScreen::*container, Platform::Ref<Platform::GameObject> ReplayScreen::*empty,
             const char* emptyText) {
    // The content hangs from the viewport's top edge with its pivot at its own top, takes the
    // viewport's width and grows downwards with its items. That is why an anchored position of (0,
    // 0) means scrolled to the start. The empty notice is a sibling of the list, not part of the
    // content, so it neither scrolls nor takes a place in the column.
    return Node(name).Stretch({R.listInset, R.listInset, R.listTop, R.listInset}).Bind(page).Children(
        Node("List").Stretch().Image(R.clear).ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped).Children(
            // Clear: the clip is the rectangle's, and the page's notices are white on the body's colour.
            Node("Viewport").Stretch().Image(R.clear).Mask().Part(Role::Viewport).Children(
                Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Column(R.rowSpacing, {0, 0, 0, 0})
                    .ControlChildSize(true, true).ExpandChildren(true, false).FitContent(Fit::Unconstrained, Fit::PreferredSize)
                    .Part(Role::Content).Bind(container))),
        MenuParts::Label("Empty", {0, 0}, {800, 100}, R.titleFont, R.text, emptyText).Active(false).Bind(empty));
}

// The full-size root is both the object that is switched on and off and the shade that fades,
// hence its two bindings. It starts inactive, and the back action is tied to HideSharePopup, which
// closes this popup and leaves the list open.
Node SharePopup() {
    // Title positions are measured from the body's centre, so h / 2 - 60 = 220 is 60 below its top
    // edge.
    const float w = R.shareBodySize.x, h = R.shareBodySize.y;
    // The message is one line of at most 200 characters. Each change goes through ValueChanged
    // into the Preview label, which is how the player sees the text as a label draws it.
    return Node("SharePopup").Stretch().Image(R.shade).Active(false).ClosesOnBack(&ReplayScreen::HideSharePopup)
               .Bind(&ReplayScreen::shareReplayPopup)
               .Bind(&ReplayScreen::shareReplayShade).Children(
        Node("Body").Anchor(Anchor::Center).Size(R.shareBodySize).Image(R.dark).Bind(&ReplayScreen::shareReplayBody).Children(
            MenuParts::Label("Title", {0, h / 2 - 60}, {w - 80, 70}, R.titleFont, R.text, "Share with your clan"),
            Node("Message").Anchor(Anchor::Center).At(R.fieldAt).Size(R.fieldSize).Image(R.field)
                .InputField(Platform::InputField::LineType::SingleLine, 200).OnValueChanged(&ReplayScreen::ValueChanged)
                .Bind(&ReplayScreen::replayShareMessage)
                .Children(Node("Text").Stretch({12, 12, 0, 0}).Text("").FontSize(R.font).Color(R.ink).Hits(false).Part(Role::InputText)),
            MenuParts::Label("Preview", R.previewAt, R.previewSize, R.font, R.text).Bind(&ReplayScreen::replayEmojiText),
            Node("Send").Anchor(Anchor::Center).At(R.sendAt).Size(R.sendSize).Image(R.watch).Button()
                .OnClick(&ReplayScreen::OnSharePress)
                .Children(MenuParts::Label("Label", {0, 0}, R.sendSize, R.titleFont, R.text, "Share")),
            Node("Close").Anchor(Anchor::Center).At(R.backAt).Size(R.sendSize).Image(R.close).Button()
                .OnClick(&ReplayScreen::HideSharePopup)
                .Children(MenuParts::Label("Label", {0, 0}, R.sendSize, R.titleFont, R.text, "Back"))));
}

}  // namespace

// The three bindings on the root pick out its image, its rect and its canvas group, which the
// recolouring, the scaling and the fade of an item work on. Group() is needed for the last:
// without it itemAnimateIn has nothing to fade.
Node ReplayItemDescription() {
    // Player0 must come before Player1, since the panels are told apart by their place in
    // replayProfiles and the left one is to show the local player.
    return Toolkit::ColumnItem("Replay", R.itemHeight).Image(R.dark).Group().With<ReplayDisplayItem>()
        .Bind(&ReplayDisplayItem::bgImage).Bind(&ReplayDisplayItem::replayItemRect).Bind(&ReplayDisplayItem::replayItemFade)
        .Children(
            PlayerPanel("Player0", -R.panelX), PlayerPanel("Player1", R.panelX),
            Node("Middle").Anchor(Anchor::Center).Size(R.middleSize).Children(
                Node("Kingdom").Anchor(Anchor::Center).At(R.kingdomAt).Size(R.kingdomSize).Image(R.light).Hits(false)
                    .Bind(&ReplayDisplayItem::kingdomBorder)
                    .Children(Node("Banner").Stretch({4, 4, 4, 4}).Image(R.art).Hits(false).Bind(&ReplayDisplayItem::kingdomImage)),
                Text("KingdomName", {0, 38}, {200, 30}, R.smallFont, &ReplayDisplayItem::kingdomLabel),
                Text("Tier", {0, 8}, {200, 30}, R.smallFont, &ReplayDisplayItem::tierLabel),
                Text("Score", {0, -24}, {200, 36}, R.nameFont, &ReplayDisplayItem::scoreText),
                Node("ResultArea").Anchor(Anchor::Center).At(R.resultAt).Size(R.outcomeSize).Bind(&ReplayDisplayItem::resultArea)
                    .Children(Text("Result", {0, 0}, R.outcomeSize, R.smallFont, &ReplayDisplayItem::resultText)),
                Node("VictoryPointArea").Anchor(Anchor::Center).At(R.pointsAt).Size(R.outcomeSize).Bind(&ReplayDisplayItem::vpArea)
                    .Children(Text("VictoryPoints", {0, 0}, R.outcomeSize, R.smallFont, &ReplayDisplayItem::vpText)),
                Text("MatchTime", {0, 135}, {200, 30}, R.smallFont, &ReplayDisplayItem::matchTimeText),
                Node("Watch").Anchor(Anchor::Center).At(R.watchAt).Size(R.watchSize).Image(R.watch).Button()
                    .OnClick(&ReplayDisplayItem::OnPressWatch).Bind(&ReplayDisplayItem::watchBtnImage)
                    .Children(MenuParts::Label("Label", {0, 0}, R.watchSize, R.font, R.text, "Watch")),
                Node("Share").Anchor(Anchor::Center).At(R.shareAt).Size(R.shareSize).Image(R.share).Button()
                    .OnClick(&ReplayDisplayItem::OnSharePress).Bind(&ReplayDisplayItem::shareButton)
                    .Bind(&ReplayDisplayItem::shareButtonImage)
                    .Children(MenuParts::Label("Label", {0, 0}, R.shareSize, R.font, R.text, "Share"))));
}

// The tabs sit in a node of their own, because selecting one sends the other to the front of its
// parent's child list; directly under the body it would fall behind all the body's other children.
Node ReplayBrowserDescription() {
    // The edge markers use these: w / 4 = 250 puts one under each tab, and h / 2 - 150 = 660 puts
    // them between tabs and lists. SelectTab shows the left one for the own battles and the right
    // one for the featured.
    const float w = R.bodySize.x, h = R.bodySize.y;
    // The item's prefab reaches the screen here. Without an itemTemplate, OnReplaysLoaded makes no
    // items, though it still switches the empty notices.
    Node root = Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, R.order).Scaler(R.reference, 1)
                    .With<ReplayScreen>()
                    .Configure<ReplayScreen>([](ReplayScreen& s) { s.itemTemplate = Toolkit::PrefabOf(ReplayItemDescription()); });
    // Panel is the object the popup handler shows and hides, so it starts inactive while the root
    // with ReplayScreen stays outside it. SharePopup comes after Body inside it, which places its
    // shade over the whole list.
    return MenuParts::PanelPopupRoot(std::move(root), &ReplayScreen::disabler, &ReplayScreen::Hide)
        .Children(Node("Panel").Stretch().Image(R.dim).Active(false).Bind(&PopupHandler::disabler).Children(
                      Node("Body").Anchor(Anchor::Center).Size(R.bodySize).Image(R.dark).Bind(&ReplayScreen::popupBody)
                          .Bind(&ReplayScreen::darkRecolorTargets).Children(
                              Node("Tabs").Stretch().Children(
                                  Tab("ReplaysTab", -R.tabX, &ReplayScreen::replayRect, &ReplayScreen::replayGlow,
                                      &ReplayScreen::replaysButton, &ReplayScreen::SelectReplaysTab, "My battles"),
                                  Tab("FeaturedTab", R.tabX, &ReplayScreen::featuredRect, &ReplayScreen::featuredGlow,
                                      &ReplayScreen::featuredButton, &ReplayScreen::SelectFeaturedTab, "Featured")),
                              MenuParts::Box("LeftTopEdge", {-w / 4, h / 2 - 150}, R.edgeSize, R.light)
                                  .Bind(&ReplayScreen::leftTopEdge).Bind(&ReplayScreen::lightRecolorTargets),
                              MenuParts::Box("RightTopEdge", {w / 4, h / 2 - 150}, R.edgeSize, R.light)
                                  .Bind(&ReplayScreen::rightTopEdge).Bind(&ReplayScreen::lightRecolorTargets),
                              TabPage("Replays", &ReplayScreen::replayDisplay, &ReplayScreen::replaysContainer,
                                      &ReplayScreen::noplayerreplays, "No battles yet"),
                              TabPage("Featured", &ReplayScreen::featuredDisplay, &ReplayScreen::featuredContainer,
                                      &ReplayScreen::nofeaturedreplays, "No featured battles"),
                              MenuParts::Label("Loading", {0, 0}, {600, 100}, R.titleFont, R.text, "Loading...")
                                  .Active(false).Bind(&ReplayScreen::loadingIcon),
                              Node("Close").Anchor(Anchor::Center).At(R.closeAt).Size(R.closeSize).Image(R.close).Button()
                                  .OnClick(&ReplayScreen::Hide)
                                  .Children(MenuParts::Label("Label", {0, 0}, R.closeSize, R.titleFont, R.text, "X"))),
                      SharePopup()));
}

// Each call runs the whole description again, the item's included, so a caller that needs the
// template more than once should keep it.
ScreenTemplate ReplayScreenTemplate() { return {Toolkit::PrefabOf(ReplayBrowserDescription())}; }

}  // namespace Quarrystone::Drovn::Game
