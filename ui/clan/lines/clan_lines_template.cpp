#include "ui/clan/lines/clan_lines_template.h"

#include "ui/clan/lines/clan_lines.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;

// The rows' numbers, in canvas units of the 1080-wide page (R: one name per table across the folder).
constexpr struct {
    Color ownChat{0.18f, 0.42f, 0.24f, 1}, memberChat{0.16f, 0.24f, 0.42f, 1};
    Color name{1.0f, 0.85f, 0.4f, 1}, text{1, 1, 1, 1}, time{0.7f, 0.72f, 0.8f, 1};
    float nameFont = 28, textFont = 32, timeFont = 22;
    float chatTop = 56, chatBottom = 14, chatSide = 24, chatStart = 96;   // a first guess, measured later
    float nameY = -10, nameHeight = 38, nameWidth = 560, timeWidth = 260;
    float memberOffset = 24, nonMemberOffset = 72;
    glm::vec2 rankSize{38, 38};
    glm::vec2 rankAt{24, -10};
    Color rank{0.95f, 0.7f, 0.2f, 1};
    Color activity[5] = {{0.55f, 0.2f, 0.2f, 1},   // leaving
                         {0.7f, 0.1f, 0.1f, 1},    // kicked
                         {0.2f, 0.55f, 0.3f, 1},   // promoted
                         {0.55f, 0.4f, 0.15f, 1},  // demoted
                         {0.25f, 0.45f, 0.65f, 1}};// joining
    float activityHeight = 84, activityFont = 28;
    float donationHeight = 240, replayHeight = 280, friendlyHeight = 200, runeHeight = 120;
    Color plain{0.3f, 0.3f, 0.34f, 1}, replay{0.28f, 0.2f, 0.4f, 1};
    float replayFont = 28, badge = 64, watchWidth = 200, watchHeight = 70;
    Color watch{0.2f, 0.6f, 0.3f, 1}, info{0.3f, 0.35f, 0.55f, 1};
    glm::vec2 runeSize{88, 88};
    Color dimmer{0, 0, 0, 0.7f}, popup{0.14f, 0.16f, 0.28f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    glm::vec2 popupSize{900, 820};
    float popupFont = 36, popupLine = 60;
} R;

Node RowLabel(std::string name, float font, Color colour, TextAnchor align) {
    return Node(std::move(name)).Text("").FontSize(font).Color(colour).Align(align).Hits(false);
}

// A row hangs from the top of the list's content, as wide as the list.
Node RowRoot(std::string name, float height, Color colour) {
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, height}).Image(colour);
}

Node ChatRow(bool own) {
    using C = ClanMessageUI;
    return RowRoot(own ? "OwnChatRow" : "MemberChatRow", R.chatStart, own ? R.ownChat : R.memberChat).With<C>()
        .Configure<C>([](C& row) {
            row.memberOffset = R.memberOffset;
            row.nonMemberOffset = R.nonMemberOffset;
            row.topMargin = R.chatTop;
            row.bottomMargin = R.chatBottom;
        })
        .Children(
            Node("Rank").Anchor(Anchor::TopLeft).At(R.rankAt).Size(R.rankSize).Image(R.rank).Hits(false)
                .Bind(&C::rankIcon),
            RowLabel("Name", R.nameFont, R.name, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({R.memberOffset, R.nameY}).Size({R.nameWidth, R.nameHeight}).Bind(&C::nameLabel),
            RowLabel("Time", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&C::timeStampLabel),
            RowLabel("Text", R.textFont, R.text, TextAnchor::UpperLeft).Anchors({0, 0}, {1, 1})
                .Offsets({R.chatSide, R.chatBottom}, {-R.chatSide, -R.chatTop}).Bind(&C::contentsLabel));
}

Node ActivityRow() {
    using A = ClanJoinLeaveMessageUI;
    return RowRoot("ActivityRow", R.activityHeight, R.activity[4]).With<A>()
        .Configure<A>([](A& row) {
            for (size_t i = 0; i < row.colours.size(); ++i) row.colours[i] = R.activity[i];
        })
        .Bind(&A::background).Button().OnClick(&A::OnPress)
        .Children(RowLabel("Text", R.activityFont, R.text, TextAnchor::MiddleCenter).Stretch().Bind(&A::messageLabel));
}

Node PlainRow(std::string name, float height) {
    using P = ClanPlainRow;
    return RowRoot(std::move(name), height, R.plain).With<P>().Children(
        RowLabel("Text", R.textFont, R.text, TextAnchor::MiddleLeft).Stretch({R.chatSide, R.chatSide, 0, 0}).Bind(&P::label),
        RowLabel("Time", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
            .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&P::timeStampLabel));
}

Node ReplayRow() {
    using P = ClanReplayMessageUI;
    const auto side = [](bool first) {
        const float x = first ? R.chatSide : -R.chatSide;
        const glm::vec2 anchor = first ? Anchor::TopLeft : Anchor::TopRight;
        Node badge = Node(first ? "P1Badge" : "P2Badge").Anchor(anchor).At({x, -70}).Size({R.badge, R.badge})
                         .Image(Color{0.5f, 0.5f, 0.5f, 1}).Hits(false).Bind(first ? &P::p1ClanBackground : &P::p2ClanBackground)
                         .Children(Node("Border").Stretch().Image(Color{1, 1, 1, 0.3f}).Hits(false)
                                       .Bind(first ? &P::p1ClanBorder : &P::p2ClanBorder),
                                   Node("Icon").Stretch({12, 12, 12, 12}).Image().Hits(false)
                                       .Bind(first ? &P::p1ClanIcon : &P::p2ClanIcon));
        const TextAnchor align = first ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
        const float textX = first ? R.chatSide + R.badge + 12 : -(R.chatSide + R.badge + 12);
        return std::vector<Node>{
            std::move(badge),
            RowLabel(first ? "P1Name" : "P2Name", R.replayFont, R.text, align).Anchor(anchor).At({textX, -70})
                .Size({340, 36}).Bind(first ? &P::p1NameText : &P::p2NameText),
            RowLabel(first ? "P1Clan" : "P2Clan", R.timeFont, R.time, align).Anchor(anchor).At({textX, -108})
                .Size({340, 32}).Bind(first ? &P::p1ClanText : &P::p2ClanText)};
    };
    std::vector<Node> children = side(true);
    for (Node& n : side(false)) children.push_back(std::move(n));
    children.push_back(RowLabel("Share", R.replayFont, R.text, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                           .At({R.chatSide, R.nameY}).Size({R.nameWidth, R.nameHeight}).Bind(&P::shareMessageText));
    children.push_back(RowLabel("Time", R.timeFont, R.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                           .At({-R.chatSide, R.nameY}).Size({R.timeWidth, R.nameHeight}).Bind(&P::timeStampLabel));
    children.push_back(Node("Watch").Anchor(Anchor::Bottom).At({-110, 20}).Size({R.watchWidth, R.watchHeight})
                           .Image(R.watch).Button().OnClick(&P::OnWatchPress).Bind(&P::buttonImage)
                           .Children(RowLabel("Label", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch()
                                         .Text("Watch")));
    children.push_back(Node("Info").Anchor(Anchor::Bottom).At({110, 20}).Size({R.watchWidth, R.watchHeight})
                           .Image(R.info).Button().OnClick(&P::OnInfoPress)
                           .Children(RowLabel("Label", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("i")));
    return RowRoot("ReplayRow", R.replayHeight, R.replay).With<P>().Children(std::move(children));
}

Node RuneRow() {
    using U = RuneUpgradeMessageUI;
    return RowRoot("RuneUpgradeRow", R.runeHeight, R.plain).With<U>().Bind(&U::background).Button().OnClick(&U::OnPress)
        .Children(Node("Rune").Anchor(Anchor::Left).At({R.chatSide + R.runeSize.x / 2, 0}).Size(R.runeSize).Image()
                      .Hits(false).Bind(&U::rune),
                  RowLabel("Text", R.activityFont, R.text, TextAnchor::MiddleLeft)
                      .Stretch({R.chatSide * 2 + R.runeSize.x, R.chatSide, 0, 0}).Bind(&U::messageLabel));
}

Node PopupLine(std::string name, float y, Platform::Ref<Platform::Text> ClanReplayPopup::*member) {
    return RowLabel(std::move(name), R.popupFont, R.text, TextAnchor::MiddleCenter).Anchor(Anchor::Top)
               .At({0, y}).Size({R.popupSize.x - 2 * R.chatSide, R.popupLine}).Bind(member);
}

}  // namespace

Node ClanReplayPopupDescription() {
    using P = ClanReplayPopup;
    return Node("ClanReplayPopupUI").Stretch().Image(R.dimmer).Active(false).With<P>().ClosesOnBack(&P::Hide).Children(
        Node("Panel").Anchor(Anchor::Center).Size(R.popupSize).Image(R.popup).Children(
            PopupLine("Player1", -40, &P::p1Name), PopupLine("Player2", -110, &P::p2Name),
            Node("Tier").Anchor(Anchor::Top).At({0, -190}).Size({96, 96}).Image().Hits(false).Bind(&P::tierIcon),
            Node("Result").Anchor(Anchor::Top).At({0, -300}).Size({R.popupSize.x, 200}).Rect().Bind(&P::resultArea)
                .Children(PopupLine("Score", 0, &P::scoreText), PopupLine("ResultText", -70, &P::resultText),
                          Node("VictoryPoints").Anchor(Anchor::Top).At({0, -140}).Size({R.popupSize.x, R.popupLine})
                              .Rect().Bind(&P::vpArea)
                              .Children(RowLabel("Text", R.popupFont, R.text, TextAnchor::MiddleCenter).Stretch()
                                            .Bind(&P::vpText))),
            PopupLine("MatchTime", -520, &P::matchTimeText), PopupLine("Kingdom", -590, &P::kingdomText),
            Node("KingdomBanner").Anchor(Anchor::Top).At({-300, -590}).Size({80, 80}).Image().Hits(false)
                .Bind(&P::kingdomImage),
            Node("Watch").Anchor(Anchor::Bottom).At({-150, 30}).Size({R.watchWidth, R.watchHeight}).Image(R.watch)
                .Button().OnClick(&P::OnWatchPress).Bind(&P::buttonImage)
                .Children(RowLabel("Label", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("Watch")),
            Node("Close").Anchor(Anchor::Bottom).At({150, 30}).Size({R.watchWidth, R.watchHeight}).Image(R.close)
                .Button().OnClick(&P::Hide)
                .Children(RowLabel("Label", R.replayFont, R.text, TextAnchor::MiddleCenter).Stretch().Text("Close"))));
}

ClanRowHeights ClanRowFixedHeights() {
    return {R.activityHeight, R.donationHeight, R.replayHeight, R.friendlyHeight, R.runeHeight};
}

std::vector<Platform::Prefab> ClanRowTemplates() {
    return {Toolkit::PrefabOf(ChatRow(true)),
            Toolkit::PrefabOf(ChatRow(false)),
            Toolkit::PrefabOf(ActivityRow()),
            Toolkit::PrefabOf(PlainRow("DonationRequestRow", R.donationHeight)),
            Toolkit::PrefabOf(ReplayRow()),
            Toolkit::PrefabOf(PlainRow("FriendlyBattleRow", R.friendlyHeight)),
            Toolkit::PrefabOf(RuneRow())};
}

}  // namespace Quarrystone::Drovn::Game
