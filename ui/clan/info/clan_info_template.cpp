/*
 * Builds the clan information panel as a tree of nodes and returns it as a prefab. Small builder
 * functions each make one block of the panel, and take places, sizes and colours almost wholly
 * from one table of constants. While building, they bind widgets to fields of ClanInfoScreen, or
 * of ClanMemberEntryUI inside a row, and connect buttons to the methods of the same class. The
 * member row is a prefab of its own, handed to the scrolling list instead of being placed in the
 * panel. ClanInfoTemplate joins the blocks, and the order in which it adds them decides what is
 * drawn on top.
 */
#include "ui/clan/info/clan_info_template.h"

#include "ui/clan/info/clan_info.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using I = ClanInfoScreen;
using M = ClanMemberEntryUI;

// The panel's numbers, in canvas units of the 1080-wide page (CI: one name per table across the
// folder). Places are from the content's top left (y down is negative).
constexpr struct {
    Color fade{0, 0, 0, 1}, panel{0.12f, 0.14f, 0.24f, 1}, text{1, 1, 1, 1}, dim{0.75f, 0.78f, 0.88f, 1};
    Color badgeBack{0.45f, 0.35f, 0.2f, 1}, badgeBorder{1, 1, 1, 0.35f};
    Color join{0.2f, 0.6f, 0.3f, 1}, leave{0.7f, 0.22f, 0.2f, 1}, settings{0.35f, 0.4f, 0.6f, 1};
    Color message{0.3f, 0.5f, 0.65f, 1}, more{0.3f, 0.32f, 0.45f, 1}, back{0.45f, 0.3f, 0.3f, 1};
    Color filterOn{0.95f, 0.75f, 0.25f, 1}, filterOff{0.4f, 0.4f, 0.48f, 1}, toggle{0.3f, 0.45f, 0.5f, 1};
    Color config{0.1f, 0.11f, 0.19f, 1}, list{0.07f, 0.08f, 0.13f, 1};
    Color rowEven{0.16f, 0.18f, 0.3f, 1}, rowOdd{0.2f, 0.23f, 0.36f, 1};
    // These two colours, the name offsets and the fade and scale numbers also exist as defaults in
    // the component classes. The Configure steps below copy this table over those defaults, so a
    // change for this panel belongs here.
    Color online{0.3f, 0.85f, 0.35f, 1}, offline{0.45f, 0.45f, 0.5f, 1};
    Color graphBack{0.1f, 0.1f, 0.16f, 1}, graphFill{0.95f, 0.7f, 0.2f, 1};
    Color form{0.14f, 0.16f, 0.28f, 1}, input{0.95f, 0.95f, 0.97f, 1}, inputText{0.05f, 0.05f, 0.1f, 1};
    float nameFont = 44, font = 30, smallFont = 26, buttonFont = 30;
    // Header blocks have fixed places: the badge ends at 30 + 150 = 180, the description runs from
    // 200 to 300, the stats from 310 to 360 and the location from 370 to 420. A taller block needs
    // the ones under it moved by hand.
    glm::vec2 badgeAt{40, -30}, badgeSize{150, 150};
    glm::vec2 nameAt{210, -30}, nameSize{560, 60}, tagAt{210, -95}, tagSize{400, 40};
    glm::vec2 backAt{-20, -20}, backSize{160, 80}, browseAt{-200, -20}, browseSize{160, 80};
    glm::vec2 descriptionAt{40, -200}, descriptionSize{1000, 100};
    float statsY = -310, locationY = -370, statHeight = 50, statWidth = 300;
    // Built from statWidth and statHeight, so it has to stay declared after them: members are
    // initialized in declaration order. It gives 600 by 50.
    glm::vec2 locationSize{2 * statWidth, statHeight};
    float scoreX = 40, onlineX = 360, typeX = 680;
    // The blocks from here down are stacked with gaps of 20: buttons 440 to 530, config 550 to
    // 670, filters 690 to 770, list from 790. The places are constants, so hiding the config strip
    // does not by itself pull the filters up.
    float buttonsY = -440, buttonHeight = 90, buttonWidth = 240;
    float joinX = 40, settingsX = 300, messageX = 560, moreX = 820, moreWidth = 220;
    glm::vec2 configAt{0, -550}, configSize{0, 120};   // across the content
    glm::vec2 tierCaptionAt{40, -10}, tierAt{300, -10}, kickCaptionAt{540, -10}, kickAt{-40, -10};
    glm::vec2 captionSize{260, 50}, valueSize{200, 50};
    // The step is the width plus a gap of 20, so the two have to change together.
    float filterWidth = 190, filterHeight = 80, filterStep = 210, filterX = 40;
    glm::vec2 filtersAt{0, -690}, filtersSize{0, filterHeight};   // across the content
    // Positive, unlike the y places above, because the list is stretched and these are insets from
    // the content's edges. In a panel 1600 high the content is 1552 high and the list gets 1552 -
    // 790 - 20 = 742, which is less than five rows at 150 + 6 each.
    float listTop = 790, listSide = 20, listBottom = 20;
    float rowHeight = 150, spacing = 6;
    glm::vec2 rowSize{0, rowHeight};   // across the list
    int32_t buffer = 2;
    // A row: the place dot and number at the left, the rank icon, the name at the rank's offset,
    // three numbers under it, the graph or the status line at the right.
    float memberOffset = 84, nonMemberOffset = 131;
    // The rank icon covers x 84 to 124. A name at memberOffset (84) starts on top of it, which
    // works for a plain Member because that icon is fully transparent; nonMemberOffset (131)
    // clears a visible icon by 7. Moving or resizing the icon means adjusting both offsets.
    glm::vec2 dotAt{10, -45}, dotSize{64, 64}, rankAt{84, -22}, rankSize{40, 40};
    float nameY = -20, nameHeight = 44, nameWidth = 440;
    float numbersY = -80, numbersHeight = 40;
    float levelX = 84, pointsX = 250, donationsX = 440, numberWidth = 180;
    glm::vec2 graphAt{-20, -15}, graphSize{380, 120};
    // Day i starts at 20 + 52 * i, so the last bar covers 332 to 372 of the graph's 380. The top
    // 30 units are kept for the maximum's label, which leaves the bars 120 - 30 = 90 high.
    float barWidth = 40, barStep = 52, barsX = 20, barsTop = 30;
    glm::vec2 statusAt{-20, -50}, statusSize{420, 50};
    glm::vec2 formSize{900, 640};
    glm::vec2 inputAt{0, 80}, inputSize{820, 300};
    glm::vec2 sendAt{160, -220}, closeAt{-160, -220}, formButtonSize{260, 90};
    int characterLimit = 500;
    float fadeTo = 0.55f, fadeSeconds = 0.5f, scaleFrom = 0.85f, scaleSeconds = 0.25f;
    float inset = 24;   // the dimmed fade shows around the content
} CI;


// A node at a place from the top left of its parent.
Node TopLeft(std::string name, glm::vec2 at, glm::vec2 size) {
    return Node(std::move(name)).Anchor(Anchor::TopLeft).At(at).Size(size);
}

// The label is created inside and cannot be bound by the caller, so this suits buttons with a
// fixed text. "More" and "WeeklyToggle" are built by hand because the panel needs a reference to
// their labels. The button's node is returned, so callers can still chain Active, OnClick and
// Bind.
Node InfoButton(std::string name, glm::vec2 at, glm::vec2 size, Color colour, std::string_view label) {
    return TopLeft(std::move(name), at, size).Image(colour).Button().Children(
        Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter).Stretch().Text(label));
}

// The border and the icon are children of the background and so are drawn over it, the icon last.
// The icon's inset of 24 on each side leaves 102 by 102 of the 150 square. None of the three
// images takes presses.
Node Badge() {
    return TopLeft("Badge", CI.badgeAt, CI.badgeSize).Image(CI.badgeBack).Hits(false).Bind(&I::background)
               .Children(Node("Border").Stretch().Image(CI.badgeBorder).Hits(false).Bind(&I::border),
                                   Node("Icon").Stretch({24, 24, 24, 24}).Image().Hits(false).Bind(&I::icon));
}

// The node stretches over the whole content, so its children's places are places in the content.
// Back and Browse hang from the right edge instead, hence their negative x. Labels built without a
// text here are bound, for the panel to fill in.
Node Header() {
    return Node("Header").Stretch().Children(
        Badge(),
        Label("Name", "", CI.nameFont, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At(CI.nameAt)
            .Size(CI.nameSize).Bind(&I::clanName),
        Label("Tag", "", CI.font, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At(CI.tagAt).Size(CI.tagSize)
            .Bind(&I::clanCodeText),
        Node("Back").Anchor(Anchor::TopRight).At(CI.backAt).Size(CI.backSize).Image(CI.back).Button()
            .OnClick(&I::OnReturnPress)
            .Children(Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter).Stretch().Text("Back")),
        Node("Browse").Anchor(Anchor::TopRight).At(CI.browseAt).Size(CI.browseSize).Image(CI.more).Button()
            .OnClick(&I::OnBrowseClansPress)
            .Children(Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter).Stretch().Text("Find")),
        Label("Description", "", CI.smallFont, CI.dim, TextAnchor::UpperLeft).Anchor(Anchor::TopLeft).At(CI.descriptionAt)
            .Size(CI.descriptionSize).Bind(&I::clanDescription),
        Label("Score", "", CI.font, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At({CI.scoreX, CI.statsY})
            .Size({CI.statWidth, CI.statHeight}).Bind(&I::clanScore),
        Label("Online", "", CI.font, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At({CI.onlineX, CI.statsY})
            .Size({CI.statWidth, CI.statHeight}).Bind(&I::membersOnline),
        Label("Type", "", CI.font, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At({CI.typeX, CI.statsY})
            .Size({CI.statWidth, CI.statHeight}).Bind(&I::clanTypeText),
        Label("Location", "", CI.font, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
            .At({CI.scoreX, CI.locationY}).Size(CI.locationSize).Bind(&I::clanLocation));
}

// Join and Leave occupy the same place and call the same handler, so they are meant to be shown
// one at a time; both start inactive. Settings and Message start inactive too, and appear once the
// panel has decided that they apply.
Node Buttons() {
    const glm::vec2 size{CI.buttonWidth, CI.buttonHeight};
    // InfoButtons holds just Join and Leave, so switching that container off hides them and leaves
    // Settings, Message and More alone. It is stretched like its parent, so places inside it still
    // count from the content's top left.
    return Node("Buttons").Stretch().Children(
        Node("InfoButtons").Stretch().Bind(&I::infoButtons).Children(
            InfoButton("Join", {CI.joinX, CI.buttonsY}, size, CI.join, "Join").Active(false)
                .OnClick(&I::OnClanJoinLeavePress).Bind(&I::joinButton),
            InfoButton("Leave", {CI.joinX, CI.buttonsY}, size, CI.leave, "Leave").Active(false)
                .OnClick(&I::OnClanJoinLeavePress).Bind(&I::leaveButton)),
        InfoButton("Settings", {CI.settingsX, CI.buttonsY}, size, CI.settings, "Settings").Active(false)
            .OnClick(&I::OnClanOptionsPress).Bind(&I::settingsButton),
        InfoButton("Message", {CI.messageX, CI.buttonsY}, size, CI.message, "Message").Active(false)
            .OnClick(&I::OnMessagePress).Bind(&I::messageButton),
        TopLeft("More", {CI.moreX, CI.buttonsY}, {CI.moreWidth, CI.buttonHeight}).Image(CI.more).Button()
            .OnClick(&I::OnShowMorePress)
            .Children(Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter).Stretch()
                                    .Bind(&I::showMoreLabel)));
}

Node Config() {
    // With anchors at both top corners, a width of 0 means as wide as the content, and the pivot
    // at the top makes y the upper edge. The strip starts hidden.
    return Node("Config").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(CI.configAt).Size(CI.configSize)
        .Image(CI.config).Active(false).Bind(&I::configContainer).Children(
            Label("TierCaption", "", CI.font, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At(CI.tierCaptionAt).Size(CI.captionSize).Text("Required tier"),
            Label("Tier", "", CI.font, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft).At(CI.tierAt)
                .Size(CI.valueSize).Bind(&I::requiredTier),
            Label("AutoKickLabel", "", CI.font, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At(CI.kickCaptionAt).Size(CI.captionSize).Text("Auto-kick").Bind(&I::autoKickLabel),
            Label("AutoKick", "", CI.font, CI.text, TextAnchor::MiddleRight).Anchor(Anchor::TopRight).At(CI.kickAt)
                .Size(CI.valueSize).Bind(&I::autoKick));
}

Node Filters() {
    // The order has to match MemberGraph, because the index of a name is also the number its
    // button sends: "Chest" is at 3, which is ClanChest.
    static constexpr std::string_view names[] = {"Battles", "Donations", "Runes", "Chest"};
    std::vector<Node> buttons;
    // The buttons are bound to one vector in loop order, so filterButtons[i] is the button of
    // graph i. They start in the unselected colour.
    for (int32_t i = 0; i < 4; ++i)
        buttons.push_back(InfoButton(std::string(names[i]), {CI.filterX + i * CI.filterStep, 0},
                                               {CI.filterWidth, CI.filterHeight}, CI.filterOff, names[i])
                              .Bind(&I::filterButtons).OnClick(&I::OnChangeGraphPress, i));
    // The weekly toggle takes the fifth slot, at 40 + 4 * 210 = 880. It is deliberately not bound
    // to filterButtons, which holds one button for each graph.
    buttons.push_back(
        TopLeft("WeeklyToggle", {CI.filterX + 4 * CI.filterStep, 0}, {CI.filterWidth, CI.filterHeight}).Image(CI.toggle)
            .Button().OnClick(&I::OnWeeklyTogglePress)
            .Children(Label("Label", "", CI.smallFont, CI.text, TextAnchor::MiddleCenter).Stretch()
                          .Bind(&I::weeklyTotalLabel)));
    return Node("Filters").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(CI.filtersAt).Size(CI.filtersSize)
               .Children(std::move(buttons));
}

// Builds one row with ClanMemberEntryUI on its root. The root is also the button, so a press on
// the row opens the profile, while the rank icon has a button of its own and shows the rank's
// name. The dot and the bars ignore hits so that presses on them reach the row.
Node MemberRow() {
    std::vector<Node> bars;
    // Index 0 is today, so the leftmost bar is the newest day and the loop order has to stay. Each
    // bar is a display-only slider from 0 to 1, filled from the bottom; it needs a share of some
    // maximum, not a raw count.
    for (int i = 0; i < 7; ++i)
        bars.push_back(
            Node("Day" + std::to_string(i)).Anchor(Anchor::TopLeft).At({CI.barsX + i * CI.barStep, -CI.barsTop})
                .Size({CI.barWidth, CI.graphSize.y - CI.barsTop}).Image(CI.graphBack).Hits(false)
                .Slider(0, 1, 0, false, Platform::Slider::Direction::BottomToTop).Interactable(false).Bind(&M::dailyLog)
                .Children(Node("Fill").Stretch().Image(CI.graphFill).Hits(false).Part(Toolkit::Role::SliderFill)));
    bars.push_back(Label("Max", "", CI.smallFont, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                       .At({CI.barsX + 7 * CI.barStep, 0}).Size({CI.graphSize.x - CI.barsX - 7 * CI.barStep, CI.barsTop})
                       .Bind(&M::maxText));
    const auto number = [](std::string name, float x, auto member) {
        return Label(std::move(name), "", CI.smallFont, CI.dim, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                   .At({x, CI.numbersY}).Size({CI.numberWidth, CI.numbersHeight}).Bind(member);
    };
    // The height comes from the same constant that MemberList passes as the list's row height, so
    // the drawn row and the list's spacing cannot drift apart.
    return Node("MemberRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(CI.rowSize).Image(CI.rowEven).Bind(&M::bg)
        .With<M>()
        .Configure<M>([](M& row) {
            row.bgColor = {CI.rowEven, CI.rowOdd};
            row.onlineColor = CI.online;
            row.offlineColor = CI.offline;
            row.memberRankOffset = CI.memberOffset;
            row.nonmemberRankOffset = CI.nonMemberOffset;
        })
        .Button().OnClick(&M::OnPress)
        .Children(
            TopLeft("Dot", CI.dotAt, CI.dotSize).Image(CI.offline).Hits(false).Bind(&M::indexIcon).Children(
                Label("Index", "", CI.smallFont, CI.text, TextAnchor::MiddleCenter).Stretch().Bind(&M::indexText)),
            ClanRankIconNode("Rank", CI.rankAt, CI.rankSize).Bind(&M::rankIcon),
            Label("Name", "", CI.font, CI.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({CI.memberOffset, CI.nameY}).Size({CI.nameWidth, CI.nameHeight}).Bind(&M::memberName),
            number("Level", CI.levelX, &M::levelText), number("Points", CI.pointsX, &M::victoryPointsText),
            number("Donations", CI.donationsX, &M::weeklyDonationsText),
            Node("Graph").Anchor(Anchor::TopRight).At(CI.graphAt).Size(CI.graphSize)
                .Bind(&M::sevenDayLogContainer).Children(std::move(bars)),
            Label("Status", "", CI.smallFont, CI.dim, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                .At(CI.statusAt).Size(CI.statusSize).Bind(&M::onlineText));
}

Node MemberList() {
    // The insets are the two sides, then top, then bottom. Designated initializers have to follow
    // the order in which ClanMemberListLook declares its fields.
    return ClanMemberListNode(Toolkit::PrefabOf(MemberRow()),
                                        {.rowHeight = CI.rowHeight, .spacing = CI.spacing, .buffer = CI.buffer,
                                         .insets = {CI.listSide, CI.listSide, CI.listTop, CI.listBottom}, .background = CI.list})
               .Bind(&I::list);
}

// The dark image covers the whole panel, so presses outside the form do not reach the buttons
// behind it. The back action and the Close button share HideMessageUI, so both leave the form the
// same way. The inner Form is bound as the rectangle to scale, which lets the backdrop keep its
// full size while the form opens.
Node MessageForm() {
    return Node("MessageUI").Stretch().Image(Color{0, 0, 0, 0.6f}).Active(false).ClosesOnBack(&I::HideMessageUI).Bind(&I::messageUI).Children(
        Node("Form").Anchor(Anchor::Center).Size(CI.formSize).Image(CI.form).Bind(&I::messageScaleRect)
            .Children(
                          Node("Input").Anchor(Anchor::Center).At(CI.inputAt).Size(CI.inputSize).Image(CI.input)
                              .InputField(Platform::InputField::LineType::MultiLineNewline, CI.characterLimit)
                              .Bind(&I::messageContent).OnValueChanged(&I::ValueChanged)
                              .Children(Node("Text").Stretch({16, 16, 16, 16}).Text("").FontSize(CI.font)
                                            .Color(CI.inputText).Align(TextAnchor::UpperLeft).Hits(false)
                                            .Part(Toolkit::Role::InputText),
                                        Node("Emoji").Rect().Active(false).Text("").Bind(&I::messageEmoji)),
                          Node("Send").Anchor(Anchor::Center).At(CI.sendAt).Size(CI.formButtonSize)
                              .Image(CI.join).Button().OnClick(&I::SendMessage)
                              .Children(Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter)
                                                      .Stretch().Text("Send")),
                          Node("Close").Anchor(Anchor::Center).At(CI.closeAt).Size(CI.formButtonSize)
                              .Image(CI.back).Button().OnClick(&I::HideMessageUI)
                              .Children(Label("Label", "", CI.buttonFont, CI.text, TextAnchor::MiddleCenter)
                                                      .Stretch().Text("Close"))));
}

}  // namespace

// Knows nothing of the panel or of the row's type: the row prefab and the look come from the
// caller, who binds the returned node to a field of its own. The scroller sits on the same node as
// the scroll area, which scrolls vertically only. The content starts with no height, and its
// top-left pivot makes it grow downwards as its height is set.
Node ClanMemberListNode(Platform::Prefab row, const ClanMemberListLook& look) {
    // The configure step captures this vector and the look by value, so it does not depend on the
    // caller's arguments still existing when it runs. It copies the prefabs into the scroller
    // instead of moving them, so it can run for more than one instance.
    std::vector<Platform::Prefab> rows{std::move(row)};
    return Node("Members").Stretch(look.insets).Image(look.background)
        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic)
        .With<VirtualListScroller>()
        .Configure<VirtualListScroller>([rows, look](VirtualListScroller& list) {
            list.entryPrefabs = rows;
            list.defaultEntryHeight = look.rowHeight;
            list.entrySpacing = look.spacing;
            list.shownEntriesBuffer = look.buffer;
            list.forceChildExpand = true;
        })
        .Bind(&VirtualListScroller::scrollRect)
        .On(&Platform::ScrollRect::onValueChanged, &VirtualListScroller::OnScroll)
        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask().Part(Toolkit::Role::Viewport)
                      .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0, 1}).Size({0, 0})
                                    .Part(Toolkit::Role::Content)));
}

// Image, button and ClanRankInfoUI share one node, and the component's rankIcon is that node's own
// image. A caller can bind the result again to a field of its own, as the member row does.
Node ClanRankIconNode(std::string name, glm::vec2 at, glm::vec2 size) {
    return Node(std::move(name)).Anchor(Anchor::TopLeft).At(at).Size(size).Image().With<ClanRankInfoUI>()
               .Bind(&ClanRankInfoUI::rankIcon).Button().OnClick(&ClanRankInfoUI::OnPress);
}

Platform::Prefab ClanInfoTemplate(const ClanInfoLayout& l) {
    // The side insets are 0, while the top and bottom ones keep the panel between the page's
    // header and footer. The fade comes first, behind the content, and the message form last,
    // above both.
    return Toolkit::PrefabOf(
        Node("ClanInfoUI").Stretch({0, 0, l.headerHeight, l.footerHeight}).With<I>()
            .Configure<I>([](I& panel) {
                panel.selectedFilterColor = CI.filterOn;
                panel.unselectedFilterColor = CI.filterOff;
                panel.fadeTo = CI.fadeTo;
                panel.fadeSeconds = CI.fadeSeconds;
                panel.scaleFrom = CI.scaleFrom;
                panel.scaleSeconds = CI.scaleSeconds;
            })
            .Children(Node("Fade").Stretch().Image(CI.fade).Bind(&I::backgroundFade),
                      Node("Content").Stretch({CI.inset, CI.inset, CI.inset, CI.inset}).Image(CI.panel).Bind(&I::mainContentContainer)
                          .Children(Header(), Buttons(), Config(), Filters(), MemberList()),
                      MessageForm()));
}

}  // namespace Quarrystone::Drovn::Game
