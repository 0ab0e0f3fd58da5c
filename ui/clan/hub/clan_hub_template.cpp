#include "ui/clan/hub/clan_hub_template.h"

#include "ui/clan/chest/clan_chest_template.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/info/clan_info_template.h"
#include "ui/clan/lines/clan_lines_template.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using H = ClanHub;

// The hub's numbers (U: one name per table across the folder).
constexpr struct {
    Color background{0.1f, 0.12f, 0.2f, 1}, list{0.07f, 0.08f, 0.13f, 1}, bar{0.09f, 0.11f, 0.17f, 1};
    Color chat{0.2f, 0.55f, 0.3f, 1}, request{0.3f, 0.42f, 0.62f, 1}, battle{0.65f, 0.4f, 0.2f, 1};
    Color input{0.95f, 0.95f, 0.97f, 1}, inputText{0.05f, 0.05f, 0.1f, 1}, send{0.2f, 0.55f, 0.3f, 1};
    Color text{1, 1, 1, 1};
    float font = 34, inputFont = 32;
    float buttonWidth = 300, buttonHeight = 100, buttonSpacing = 340;
    float inputRight = 230, sendWidth = 190, margin = 16;
    float spacing = 8, sidePadding = 12, topPadding = 8, bottomPadding = 8;
    int32_t buffer = 2;
    int characterLimit = 200;
} U;

Node HubLabel(std::string name, std::string_view text) {
    return std::move(Node(std::move(name)).Stretch().Text(text).FontSize(U.font).Color(U.text)
                         .Align(TextAnchor::MiddleCenter).Hits(false));
}

Node BarButton(std::string name, float x, Color colour, std::string_view label) {
    return std::move(Node(std::move(name)).Anchor(Anchor::Center).At({x, 0}).Size({U.buttonWidth, U.buttonHeight})
                         .Image(colour).Button().Children(HubLabel("Label", label)));
}

Node MessageList(const ClanHubLayout& l) {
    std::vector<Platform::Prefab> rows = ClanRowTemplates();
    return std::move(
        Node("ChatView").Stretch({0, 0, l.headerHeight, l.footerHeight + l.barHeight}).Active(false).Bind(&H::chatView)
            .Children(Node("List").Stretch().Image(U.list)
                          .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic)
                          .Bind(&H::chatScroll)
                          .With<VirtualListScroller>()
                          .Configure<VirtualListScroller>([rows](VirtualListScroller& list) {
                              list.entryPrefabs = rows;
                              list.entrySpacing = U.spacing;
                              list.leftPadding = U.sidePadding;
                              list.rightPadding = U.sidePadding;
                              list.topPadding = U.topPadding;
                              list.bottomPadding = U.bottomPadding;
                              list.shownEntriesBuffer = U.buffer;
                              list.forceChildExpand = true;
                          })
                          .Bind(&VirtualListScroller::scrollRect).Bind(&H::list)
                          .On(&Platform::ScrollRect::onValueChanged, &VirtualListScroller::OnScroll)
                          .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask()
                                        .Part(Toolkit::Role::Viewport)
                                        .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0, 1}).Size({0, 0})
                                                      .Part(Toolkit::Role::Content)))));
}

Node Bar(const ClanHubLayout& l) {
    return std::move(
        Node("Bar").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, l.footerHeight}).Size({0, l.barHeight}).Image(U.bar)
            .Children(std::move(BarButton("OpenChat", -U.buttonSpacing, U.chat, "Chat").Active(false)
                                    .OnClick(&H::OnChatButtonPress).Bind(&H::openChatButton)),
                      std::move(BarButton("Request", 0, U.request, "Request").Active(false).Bind(&H::requestButton)),
                      std::move(BarButton("FriendlyBattle", U.buttonSpacing, U.battle, "Battle").Active(false)
                                    .Bind(&H::friendlyBattleButton)),
                      Node("ChatBox").Stretch().Image(U.bar).Active(false).Bind(&H::chatBox).Children(
                          Node("Input").Stretch({U.margin, U.inputRight, U.margin, U.margin}).Image(U.input)
                              .InputField(Platform::InputField::LineType::SingleLine, U.characterLimit)
                              .Bind(&ClanHubUI::messageInputField).OnValueChanged(&H::ValueChanged)
                              .Children(Node("Text").Stretch({U.margin, U.margin, 0, 0}).Text("").FontSize(U.inputFont)
                                            .Color(U.inputText).Align(TextAnchor::MiddleLeft).Hits(false)
                                            .Part(Toolkit::Role::InputText),
                                        Node("Emoji").Rect().Active(false).Text("").Bind(&H::messageEmoji)),
                          Node("Send").Anchor(Anchor::Right).At({-U.margin, 0}).Size({U.sendWidth, U.buttonHeight})
                              .Image(U.send).With<ChatSendButton>().BindAbove(&ChatSendButton::hub)
                              .Children(HubLabel("Label", "Send")))));
}

}  // namespace

Platform::Prefab ClanHubTemplate(const ClanHubLayout& l) {
    std::vector<Platform::Prefab> rows = ClanRowTemplates();
    const ClanRowHeights heights = ClanRowFixedHeights();
    return Toolkit::PrefabOf(
        Node("ClanHubUI").Stretch().With<H>()
            .Configure<H>([rows, heights](H& hub) {
                hub.chatRowTemplates = {rows[ClanRow::OwnChat], rows[ClanRow::MemberChat]};
                hub.clanActivityEntryHeight = heights.activity;
                hub.donationRequestEntryHeight = heights.donationRequest;
                hub.clanReplayEntryHeight = heights.replay;
                hub.friendlyBattleEntryHeight = heights.friendlyBattle;
                hub.runeUpgradeEntryHeight = heights.runeUpgrade;
            })
            .Children(Node("Background").Stretch().Image(U.background).Hits(false),
                      Node("Loading").Stretch({0, 0, l.headerHeight, l.footerHeight + l.barHeight}).Bind(&H::loadingImage)
                          .Children(HubLabel("Label", "Loading...")),
                      MessageList(l), Bar(l),
                      std::move(ClanReplayPopupDescription().Bind(&ClanHubUI::replayPopup)),
                      ClanHubShortcutsDescription(l.headerHeight),
                      std::move(ClanChestDescription({l.headerHeight, l.footerHeight}).Bind(&ClanHubUI::clanChestUI))));
}

}  // namespace Quarrystone::Drovn::Game
