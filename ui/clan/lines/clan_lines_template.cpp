/*
 * Describes the clan rows and the replay popup as node trees and turns the rows into prefabs. A
 * tree attaches its component, binds the component's member pointers to the nodes that show them
 * and routes clicks to its methods; the row code then fills those members when a record is bound.
 * Most measures and colours come from the one table R, so rows, margins and reported heights stay
 * in step. The order of the prefabs is part of the contract, because a record picks its row by
 * index.
 */
#include "ui/clan/lines/clan_lines_template.h"

#include "ui/clan/lines/clan_lines.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;

// The rows' numbers, in canvas units of the 1080-wide page (R: one name per table across the folder).
constexpr struct {
    Color ownChat{0.18f, 0.42f, 0.24f, 1}, memberChat{0.16f, 0.24f, 0.42f, 1};
    Color name{1.0f, 0.85f, 0.4f, 1}, text{1, 1, 1, 1}, time{0.7f, 0.72f, 0.8f, 1};
    float nameFont = 28, textFont = 32, timeFont = 22;
    // The top margin has to clear the name line: 10 units of offset and 38 of height make 48,
    // within 56.
    float chatTop = 56, chatBottom = 14, chatSide = 24, chatStart = 96;   // a first guess, measured later
    float nameY = -10, nameHeight = 38, nameWidth = 560, timeWidth = 260;
    // The member offset equals the rank icon's x, since the icon is hidden then. The other clears
    // the icon: 24 + 38 = 62, and 10 units of gap make 72.
    float memberOffset = 24, nonMemberOffset = 72;
    glm::vec2 rankSize{38, 38};
    glm::vec2 rankAt{24, -10};
    Color rank{0.95f, 0.7f, 0.2f, 1};
    // Indexed by ActivityColour, so a new colour there needs an entry at the same position here
    // and a larger array in the row.
    Color activity[5] = {{0.55f, 0.2f, 0.2f, 1},   // leaving
                         {0.7f, 0.1f, 0.1f, 1},    // kicked
                         {0.2f, 0.55f, 0.3f, 1},   // promoted
                         {0.55f, 0.4f, 0.15f, 1},  // demoted
                         {0.25f, 0.45f, 0.65f, 1}};// joining
    float activityHeight = 84, activityFont = 28;
    // Used both for the row roots and for ClanRowFixedHeights, so a changed value reaches the two
    // together.
    float donationHeight = 240, replayHeight = 280, friendlyHeight = 200, runeHeight = 120;
    Color plain{0.3f, 0.3f, 0.34f, 1}, replay{0.28f, 0.2f, 0.4f, 1};
    float replayFont = 28, badge = 64, watchWidth = 200, watchHeight = 70;
    // A name 36 high at -70 reaches -106, which leaves 2 units above the clan line.
    float replayNameY = -70, replayClanY = -108;   // the badges and the names beside them
    glm::vec2 replayNameSize{340, 36}, replayClanSize{340, 32}, watchAt{-110, 20}, infoAt{110, 20};
    Color watch{0.2f, 0.6f, 0.3f, 1}, info{0.3f, 0.35f, 0.55f, 1};
    glm::vec2 runeSize{88, 88};
    Color dimmer{0, 0, 0, 0.7f}, popup{0.14f, 0.16f, 0.28f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    glm::vec2 popupSize{900, 820};
    float popupFont = 36, popupLine = 60;
    // 900 - 2 * 24 = 852 wide. Members are initialised in order of declaration, so popupSize,
    // chatSide and popupLine must stay above this line.
    glm::vec2 popupLineSize{popupSize.x - 2 * chatSide, popupLine};
    glm::vec2 player1At{0, -40}, player2At{0, -110}, tierAt{0, -190}, tierSize{96, 96};
    glm::vec2 resultAt{0, -300}, resultSize{popupSize.x, 200};   // its lines from its top
    // Measured from the result area, not the panel. The last line starts 140 down and is 60 high,
    // which uses up the area's 200 exactly; another line needs a taller area.
    glm::vec2 scoreAt{0, 0}, resultTextAt{0, -70}, pointsAt{0, -140}, pointsSize{popupSize.x, popupLine};
    // The result area spans -300 to -500 in the panel, so these lines start 20 units below it. A
    // taller area means moving them down.
    glm::vec2 matchTimeAt{0, -520}, kingdomAt{0, -590}, kingdomBannerAt{-300, -590}, kingdomBannerSize{80, 80};
    // The centres are 300 apart and the buttons 200 wide, which leaves 100 between them.
    glm::vec2 popupWatchAt{-150, 30}, popupCloseAt{150, 30};
} R;


// A row hangs from the top of the list's content, as wide as the list.
Node RowRoot(std::string name, float height, Color colour) {
    // Between anchors at 0 and 1 the width is a difference from the parent's, so 0 means the full
    // width. With the pivot on the top edge, a change of height moves only the bottom edge.
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, height}).Image(colour);
}

// Both chat rows use the same component and layout; only the node name and background colour
// differ.
Node ChatRow(bool own) {
    using C = ClanMessageUI;
    return RowRoot(own ? "OwnChatRow" : "MemberChatRow", R.chatStart, own ? R.ownChat : R.memberChat).With<C>()
        .Configure<C>([](C& row) {
            // LayoutHeight adds these margins to the measured text, and the contents label's
            // offsets below use the same two values. If they differed, the text would no longer
            // fit the computed height.
            row.memberOffset = R.memberOffset;
            row.nonMemberOffset = R.nonMemberOffset;
            row.topMargin = R.chatTop;
            row.bottomMargin = R.chatBottom;
        })
        .Children(
            Node("Rank").Anchor(Anchor::TopLeft).At(R.rankAt).Size(R.rankSize).Image(R.rank).Hits(false)
                .Bind(&C::rankIcon),
            Label("Name", "", R.nameFont, R.name, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({R.memberOffset, R.nameY}).Size({R.nameWidth, R.nameHeight}).Bind(&C::nameLabel),
            Label("Time", "", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&C::timeStampLabel),
            Label("Text", "", R.textFont, R.text, TextAnchor::UpperLeft).Anchors({0, 0}, {1, 1})
                .Offsets({R.chatSide, R.chatBottom}, {-R.chatSide, -R.chatTop}).Bind(&C::contentsLabel));
}

Node ActivityRow() {
    using A = ClanJoinLeaveMessageUI;
    // The joining colour stands in until SetupItemData paints the background for the record.
    return RowRoot("ActivityRow", R.activityHeight, R.activity[4]).With<A>()
        .Configure<A>([](A& row) {
            // The loop runs over the row's array, so the table must hold at least as many colours
            // as that array: 5.
            for (size_t i = 0; i < row.colours.size(); ++i) row.colours[i] = R.activity[i];
        })
        .Bind(&A::background).Button().OnClick(&A::OnPress)
        .Children(Label("Text", "", R.activityFont, R.text, TextAnchor::MiddleCenter).Stretch().Bind(&A::messageLabel));
}

// Two templates share this row and differ only in name and height. It has no button, so it takes
// no presses.
Node PlainRow(std::string name, float height) {
    using P = ClanPlainRow;
    return RowRoot(std::move(name), height, R.plain).With<P>().Children(
        Label("Text", "", R.textFont, R.text, TextAnchor::MiddleLeft).Stretch({R.chatSide, R.chatSide, 0, 0}).Bind(&P::label),
        Label("Time", "", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
            .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&P::timeStampLabel));
}

Node ReplayRow() {
    using P = ClanReplayMessageUI;
    // Builds one player's half, mirrored for the second: anchor, alignment and the sign of x
    // change together. Texts start past the badge at 24 + 64 + 12 = 100 from the left edge, or
    // -100 from the right.
    const auto side = [](bool first) {
        const float x = first ? R.chatSide : -R.chatSide;
        const glm::vec2 anchor = first ? Anchor::TopLeft : Anchor::TopRight;
        Node badge = Node(first ? "P1Badge" : "P2Badge").Anchor(anchor).At({x, R.replayNameY}).Size({R.badge, R.badge})
                         .Image(Color{0.5f, 0.5f, 0.5f, 1}).Hits(false).Bind(first ? &P::p1ClanBackground : &P::p2ClanBackground)
                         .Children(Node("Border").Stretch().Image(Color{1, 1, 1, 0.3f}).Hits(false)
                                       .Bind(first ? &P::p1ClanBorder : &P::p2ClanBorder),
                                   Node("Icon").Stretch({12, 12, 12, 12}).Image().Hits(false)
                                       .Bind(first ? &P::p1ClanIcon : &P::p2ClanIcon));
        const TextAnchor align = first ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
        const float textX = first ? R.chatSide + R.badge + 12 : -(R.chatSide + R.badge + 12);
        return std::vector<Node>{
            std::move(badge),
            Label(first ? "P1Name" : "P2Name", "", R.replayFont, R.text, align).Anchor(anchor).At({textX, R.replayNameY})
                .Size(R.replayNameSize).Bind(first ? &P::p1NameText : &P::p2NameText),
            Label(first ? "P1Clan" : "P2Clan", "", R.timeFont, R.time, align).Anchor(anchor).At({textX, R.replayClanY})
                .Size(R.replayClanSize).Bind(first ? &P::p1ClanText : &P::p2ClanText)};
    };
    std::vector<Node> children = side(true);
    // The temporary vector lives until the loop ends, so its nodes can be moved out.
    for (Node& n : side(false)) children.push_back(std::move(n));
    children.push_back(Label("Share", "", R.replayFont, R.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                           .At({R.chatSide, R.nameY}).Size({R.nameWidth, R.nameHeight}).Bind(&P::shareMessageText));
    children.push_back(Label("Time", "", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                           .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&P::timeStampLabel));
    // Only this button is bound as buttonImage, so the grey look for an open challenge falls on
    // Watch and leaves Info unchanged.
    children.push_back(Node("Watch").Anchor(Anchor::Bottom).At(R.watchAt).Size({R.watchWidth, R.watchHeight})
                           .Image(R.watch).Button().OnClick(&P::OnWatchPress).Bind(&P::buttonImage)
                           .Children(Label("Label", "", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch()
                                         .Text("Watch")));
    children.push_back(Node("Info").Anchor(Anchor::Bottom).At(R.infoAt).Size({R.watchWidth, R.watchHeight})
                           .Image(R.info).Button().OnClick(&P::OnInfoPress)
                           .Children(Label("Label", "", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("i")));
    return RowRoot("ReplayRow", R.replayHeight, R.replay).With<P>().Children(std::move(children));
}

Node RuneRow() {
    using U = RuneUpgradeMessageUI;
    // The button sits on the row itself, so a press is not limited to the icon or the text. The
    // label's left inset of 24 * 2 + 88 = 136 leaves room for the rune and a margin on both sides.
    return RowRoot("RuneUpgradeRow", R.runeHeight, R.plain).With<U>().Bind(&U::background).Button().OnClick(&U::OnPress)
        .Children(Node("Rune").Anchor(Anchor::Left).At({R.chatSide + R.runeSize.x / 2, 0}).Size(R.runeSize).Image()
                      .Hits(false).Bind(&U::rune),
                  Label("Text", "", R.activityFont, R.text, TextAnchor::MiddleLeft)
                      .Stretch({R.chatSide * 2 + R.runeSize.x, R.chatSide, 0, 0}).Bind(&U::messageLabel));
}

// Takes the popup's member as a pointer to member, so one helper serves its centred lines. The
// position counts from the top of whichever parent the line is added to, the panel or the result
// area.
Node PopupLine(std::string name, glm::vec2 at, Platform::Ref<Platform::Text> ClanReplayPopup::*member) {
    return Label(std::move(name), "", R.popupFont, R.text, TextAnchor::MiddleCenter).Anchor(Anchor::Top)
               .At(at).Size(R.popupLineSize).Bind(member);
}

}  // namespace

Node ClanReplayPopupDescription() {
    using P = ClanReplayPopup;
    // Starts inactive, so it stays unseen until activated. Going back and the Close button both
    // end in Hide, so closing has one path.
    return Node("ClanReplayPopupUI").Stretch().Image(R.dimmer).Active(false).With<P>().ClosesOnBack(&P::Hide).Children(
        Node("Panel").Anchor(Anchor::Center).Size(R.popupSize).Image(R.popup).Children(
            PopupLine("Player1", R.player1At, &P::p1Name), PopupLine("Player2", R.player2At, &P::p2Name),
            Node("Tier").Anchor(Anchor::Top).At(R.tierAt).Size(R.tierSize).Image().Hits(false).Bind(&P::tierIcon),
            Node("Result").Anchor(Anchor::Top).At(R.resultAt).Size(R.resultSize).Rect().Bind(&P::resultArea)
                .Children(PopupLine("Score", R.scoreAt, &P::scoreText), PopupLine("ResultText", R.resultTextAt, &P::resultText),
                          Node("VictoryPoints").Anchor(Anchor::Top).At(R.pointsAt).Size(R.pointsSize)
                              .Rect().Bind(&P::vpArea)
                              .Children(Label("Text", "", R.popupFont, R.text, TextAnchor::MiddleCenter).Stretch()
                                            .Bind(&P::vpText))),
            PopupLine("MatchTime", R.matchTimeAt, &P::matchTimeText), PopupLine("Kingdom", R.kingdomAt, &P::kingdomText),
            Node("KingdomBanner").Anchor(Anchor::Top).At(R.kingdomBannerAt).Size(R.kingdomBannerSize).Image().Hits(false)
                .Bind(&P::kingdomImage),
            Node("Watch").Anchor(Anchor::Bottom).At(R.popupWatchAt).Size({R.watchWidth, R.watchHeight}).Image(R.watch)
                .Button().OnClick(&P::OnWatchPress).Bind(&P::buttonImage)
                .Children(Label("Label", "", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("Watch")),
            Node("Close").Anchor(Anchor::Bottom).At(R.popupCloseAt).Size({R.watchWidth, R.watchHeight}).Image(R.close)
                .Button().OnClick(&P::Hide)
                .Children(Label("Label", "", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("Close"))));
}

ClanRowHeights ClanRowFixedHeights() {
    // Filled by position: activity, donation, replay, friendly battle, rune. Chat rows are absent
    // because their height depends on the text and comes from LayoutHeight.
    return {R.activityHeight, R.donationHeight, R.replayHeight, R.friendlyHeight, R.runeHeight};
}

std::vector<Platform::Prefab> ClanRowTemplates() {
    // The position in the list is the template index, so it must follow the ClanRow constants and
    // hold ClanRow::Count entries. With two entries swapped, a row such as the replay one would
    // get a record its cast rejects and would keep its old contents.
    return {Toolkit::PrefabOf(ChatRow(true)),
            Toolkit::PrefabOf(ChatRow(false)),
            Toolkit::PrefabOf(ActivityRow()),
            Toolkit::PrefabOf(PlainRow("DonationRequestRow", R.donationHeight)),
            Toolkit::PrefabOf(ReplayRow()),
            Toolkit::PrefabOf(PlainRow("FriendlyBattleRow", R.friendlyHeight)),
            Toolkit::PrefabOf(RuneRow())};
}

}  // namespace Quarrystone::Drovn::Game
