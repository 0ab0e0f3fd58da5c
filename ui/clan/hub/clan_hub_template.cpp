/*
 * Builds the clan hub as a tree of toolkit nodes and hands it back as one prefab. ClanHubTemplate
 * puts a ClanHub component on the root, and the helpers tie their nodes to it: Bind fills a hub
 * member with the node or one of its components, OnClick routes a press to a hub method. Most
 * texts are built empty and many parts inactive, because the hub fills and shows them at run time.
 * Sizes and colours come from the table U, and those the hub itself needs later are copied into it
 * by the root's Configure step. A node that loses its Bind leaves the matching hub member unset,
 * so nodes and hub members must change together.
 */
#include "ui/clan/hub/clan_hub_template.h"

#include "ui/clan/chest/clan_chest_template.h"
#include "ui/clan/donations/donations_template.h"
#include "ui/clan/friendly/friendly_template.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/lines/clan_lines_template.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using H = ClanHub;

// The hub's numbers (U: one name per table across the folder).
constexpr struct {
    Color background{0.1f, 0.12f, 0.2f, 1}, list{0.07f, 0.08f, 0.13f, 1}, bar{0.09f, 0.11f, 0.17f, 1};
    Color chat{0.2f, 0.55f, 0.3f, 1}, request{0.3f, 0.42f, 0.62f, 1}, battle{0.65f, 0.4f, 0.2f, 1};
    // The two input colours serve both text fields, the chat box and the challenge popup.
    Color input{0.95f, 0.95f, 0.97f, 1}, inputText{0.05f, 0.05f, 0.1f, 1}, send{0.2f, 0.55f, 0.3f, 1};
    Color text{1, 1, 1, 1};
    float font = 34, inputFont = 32;
    // buttonSpacing runs from centre to centre, so 340 less the width of 300 leaves a gap of 40.
    // The three slots span 2 * 340 + 300 = 980, which fits the reference width of 1080 with 50
    // free at either side.
    float buttonWidth = 300, buttonHeight = 100, buttonSpacing = 340;
    // inputRight is the chat field's right inset and must leave room for the Send button: 190 wide
    // plus the margin of 16 is 206, so 230 leaves 24 between them. Widen sendWidth and inputRight
    // together.
    float inputRight = 230, sendWidth = 190, margin = 16;
    float spacing = 8, sidePadding = 12, topPadding = 8, bottomPadding = 8;
    int32_t buffer = 2;
    // Applies to a chat message and to the challenge text alike.
    int characterLimit = 200;

    // The header.
    float hubHeaderHeight = 150;
    Color header{0.13f, 0.16f, 0.27f, 1}, waiting{0.45f, 0.28f, 0.12f, 1};
    Color badgeBackground{0.35f, 0.35f, 0.45f, 1}, badgeBorder{1, 1, 1, 0.3f};
    Color name{1.0f, 0.85f, 0.4f, 1}, detail{0.8f, 0.82f, 0.9f, 1};
    // The glow's alpha is 0, so it is invisible as built. The hub also receives this colour as
    // clanTabGlowColor.
    Color tabGlow{1.0f, 0.9f, 0.5f, 0}, more{0.3f, 0.35f, 0.55f, 1}, browse{0.3f, 0.45f, 0.4f, 1};
    // Used twice: as the fill of the two arrow images and, through the hub, as the colour of the
    // text beside them.
    Color rankUp{0.3f, 0.85f, 0.35f, 1}, rankDown{0.9f, 0.3f, 0.3f, 1};
    // The Hide pair is the toggle's look as built and the Show pair is its other look. The hub
    // gets both pairs, since it changes the look while running.
    Color toggleHide{0.35f, 0.3f, 0.2f, 1}, toggleHideForeground{0.95f, 0.75f, 0.3f, 1};
    Color toggleShow{0.2f, 0.2f, 0.25f, 1}, toggleShowForeground{0.6f, 0.6f, 0.65f, 1};
    float nameFont = 38, detailFont = 26, smallFont = 24;
    glm::vec2 badgeSize{110, 110};
    glm::vec2 badgeAt{40, 0};
    float textLeft = 170, nameWidth = 460, lineHeight = 44, waitingWidth = 700;
    glm::vec2 tabSize{12, 120};
    glm::vec2 tabAt{16, 0};
    // The online count and the rank share one line at -98. The count runs from 170 to 370 and the
    // rank starts at 380, so a wider onlineSize has to push rankAt along.
    glm::vec2 onlineAt{170, -98}, onlineSize{200, 36};
    glm::vec2 rankAt{380, -98}, rankSize{240, 36};
    glm::vec2 toggleAt{-24, -12}, toggleSize{220, 60};   // from the top right
    glm::vec2 moreAt{-24, 8}, moreSize{104, 56};        // from the bottom right, under the toggle
    // Left of the More button on the same line: the offsets differ by 116 and the buttons are 104
    // wide, which leaves 12 between them.
    glm::vec2 browseAt{-140, 8}, browseSize{104, 56};
    glm::vec2 arrowSize{24, 24};

    // The clan chest banner.
    float bannerHeight = 174, bannerDuration = 0.25f;
    Color banner{0.16f, 0.14f, 0.1f, 1}, inProgressButton{0.3f, 0.26f, 0.16f, 1};
    Color collect{0.85f, 0.65f, 0.15f, 1}, inProgress{0.25f, 0.25f, 0.3f, 1}, sliderFill{0.35f, 0.7f, 0.95f, 1};
    Color chest{0.75f, 0.5f, 0.2f, 1}, info{0.3f, 0.35f, 0.55f, 1};
    float bannerMargin = 10;
    glm::vec2 chestSize{130, 130}, chestAt{24, 0};
    // The level, the slider and the countdown step down by 48 (-14, -62, -110). They have to fit
    // the inner button, which is bannerHeight less two margins: 174 - 20 = 154.
    glm::vec2 levelAt{180, -14}, levelSize{300, 40};
    glm::vec2 sliderAt{180, -62}, sliderSize{480, 40};
    // One place for two labels, the countdown and the "open now" text, so only one of them should
    // be visible at a time.
    glm::vec2 countdownAt{180, -110}, countdownSize{560, 36};
    // info2 sits on the slider's line, 20 past its right end: 180 + 480 = 660, against 680.
    glm::vec2 infoSize{56, 56}, infoAt{-24, 0}, info2At{680, -62};
    // A growth of a tenth in width and height, with the depth left at 1. Despite the name, this
    // and the two times below drive the request icon as well, so a change here shows in both
    // places.
    glm::vec3 chestPulse{1.1f, 1.1f, 1};
    float chestPulseTime = 0.6f, chestBounceHeight = 12, chestBounceTime = 0.5f;
    // The request button's icon.
    glm::vec2 requestIconAt{30, 0}, requestIconSize{44, 44};
    Color requestIcon{0.95f, 0.8f, 0.35f, 1};
    float requestIconBounce = 6;

    // The friendly battle popup.
    Color dimmer{0, 0, 0, 0.75f}, popup{0.14f, 0.16f, 0.28f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    glm::vec2 popupSize{900, 520};
    glm::vec2 challengeAt{0, -150}, challengeSize{780, 100};
    glm::vec2 popupButtonSize{260, 96};
    // Send stands at +170 and Cancel at -170. Their centres are 340 apart, so buttons 260 wide
    // leave 80 between them.
    float popupButtonX = 170, popupButtonY = 40;
    // The title takes its width from popupSize, which must stay declared above it: members are
    // initialised in declaration order, and a constant expression cannot read one that has no
    // value yet.
    glm::vec2 titleAt{0, -30}, titleSize{popupSize.x, 70};

    // The footer spacer: the root canvas's width over the width-to-height ratio of the footer's
    // buttons, less the hub's anchored Y, is the menu's footer (the ratio taken at the reference width).
    float referenceWidth = 1080, heightOffset = 0;
} U;


// A labelled button, x to the right of the bar's centre (negative for left). It comes back active,
// with no click handler and no binding; Bar chains those on.
Node BarButton(std::string name, float x, Color colour, std::string_view label) {
    return Node(std::move(name)).Anchor(Anchor::Center).At({x, 0}).Size({U.buttonWidth, U.buttonHeight})
               .Image(colour).Button().Children(Label("Label", label, U.font, U.text).Stretch());
}

// An empty node at a fixed place and size. The offset is taken from the given anchor, so with a
// right or bottom anchor a negative x or a positive y moves it inwards.
Node Placed(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    return Node(std::move(name)).Anchor(anchor).At(at).Size(size);
}


// The normal header and the waiting banner are two stretched children of one area, and the hub
// shows one or the other. The online count and the rank start hidden, since their values arrive
// later. The "Online" node has no binding of its own: it is reached as the parent of
// onlineMembersLabel, so putting another node between the two would break showing and hiding it.
// Images that only decorate have Hits(false), so they don't take presses meant for a button under
// them.
Node Header() {
    // The fixed height belongs to the outer area and not to its children, so swapping the header
    // for the banner doesn't move anything below.
    return Node("HeaderArea").Preferred(-1, U.hubHeaderHeight).Rect().Children(
        Node("Header").Stretch().Image(U.header).Bind(&H::headerContainer).Children(
            Placed("ClanTab", Anchor::Left, U.tabAt, U.tabSize).Bind(&H::clanTabRect)
                .Children(Node("Glow").Stretch().Image(U.tabGlow).Hits(false).Bind(&H::clanTabGlow)),
            // The badge's own image is the mask the sprite manager gives the background's parent.
            Placed("Badge", Anchor::Left, U.badgeAt, U.badgeSize).Image(U.badgeBackground).Mask().Hits(false)
                .Children(Node("Background").Stretch().Image(U.badgeBackground).Hits(false).Bind(&H::clanBackground),
                          Node("Border").Stretch().Image(U.badgeBorder).Hits(false).Bind(&H::clanBorder),
                          Node("Icon").Stretch({16, 16, 16, 16}).Image().Hits(false).Bind(&H::clanIcon)),
            Label("Name", Anchor::TopLeft, {U.textLeft, -14}, {U.nameWidth, U.lineHeight},
                  U.nameFont, U.name, "", TextAnchor::MiddleLeft)
                .Bind(&H::clanNameLabel),
            Label("Score", Anchor::TopLeft, {U.textLeft, -58}, {U.nameWidth, U.lineHeight - 8},
                  U.detailFont, U.detail, "", TextAnchor::MiddleLeft)
                .Bind(&H::clanScoreLabel),
            Placed("Online", Anchor::TopLeft, U.onlineAt, U.onlineSize).Active(false).Children(
                Label("Label", "", U.smallFont, U.detail, TextAnchor::MiddleLeft).Stretch().Bind(&H::onlineMembersLabel)),
            Placed("Rank", Anchor::TopLeft, U.rankAt, U.rankSize).Active(false).Bind(&H::rankContainer).Children(
                Label("Label", Anchor::TopLeft, {0, 0}, {80, U.rankSize.y},
                      U.smallFont, U.name, "", TextAnchor::MiddleLeft).Bind(&H::clanRank),
                Placed("Change", Anchor::TopLeft, {90, 0}, {150, U.rankSize.y}).Active(false).Bind(&H::rankDiffContainer)
                    .Children(Placed("Up", Anchor::Left, {U.arrowSize.x / 2, 0}, U.arrowSize).Image(U.rankUp)
                                  .Hits(false).Active(false).Bind(&H::rankUpArrow),
                              Placed("Down", Anchor::Left, {U.arrowSize.x / 2, 0}, U.arrowSize).Image(U.rankDown)
                                  .Hits(false).Active(false).Bind(&H::rankDownArrow),
                              Label("Text", Anchor::TopLeft, {U.arrowSize.x + 6, 0}, {110, U.rankSize.y},
                                    U.smallFont, U.detail, "", TextAnchor::MiddleLeft)
                                  .Bind(&H::rankDiff))),
            Placed("ChestToggle", Anchor::TopRight, U.toggleAt, U.toggleSize).Image(U.toggleHide)
                .Button().OnClick(&H::OnClanChestTogglePress).Active(false).Bind(&H::clanChestButton)
                .Children(Node("Foreground").Stretch({6, 6, 6, 6}).Image(U.toggleHideForeground).Hits(false)
                              .Bind(&H::clanChestButtonForeground),
                          Label("Label", "", U.detailFont, Color{0.1f, 0.1f, 0.12f, 1}).Stretch().Bind(&H::clanChestToggleLabel)),
            Placed("More", Anchor::BottomRight, U.moreAt, U.moreSize).Image(U.more).Button()
                .OnClick(&H::OnShowMoreButtonClick).Children(Label("Label", "i", U.detailFont, U.text).Stretch()),
            Placed("Browse", Anchor::BottomRight, U.browseAt, U.browseSize).Image(U.browse).Button()
                .OnClick(&H::OnBrowseClick).Children(Label("Label", "Find", U.smallFont, U.text).Stretch())),
        Node("FriendlyBanner").Stretch().Image(U.waiting).Active(false).Bind(&H::friendlyBattleBanner).Children(
            Label("Label", Anchor::TopLeft, {U.textLeft, -20}, {U.waitingWidth, U.lineHeight},
                  U.nameFont, U.text, "", TextAnchor::MiddleLeft)
                .Text("Waiting for an opponent..."),
            Label("Members", Anchor::TopLeft, {U.textLeft, -80}, {U.nameWidth, U.lineHeight},
                  U.detailFont, U.detail, "", TextAnchor::MiddleLeft)
                .Bind(&H::friendlyBannerMembersLabel)));
}

// A pulse and a bounce that the hub plays and rewinds itself.
Node Pulsing(Node node, float bounceHeight) {
    using S = UIScaler;
    using B = UIBouncer;
    // Adds both components to whatever node it is given and returns that node for further
    // chaining. The callers then bind the scaler and the bouncer to hub members, without which the
    // hub could not play them. Only the bounce height differs between callers; the pulse and the
    // times are shared.
    return std::move(node.With<S>()
                         .Configure<S>([](S& s) {
                             s.scriptEnabled = true;
                             s.scaleSize = U.chestPulse;
                             s.scaleTime = U.chestPulseTime;
                             s.scaleDelay = 0;
                         })
                         .With<B>()
                         .Configure<B>([bounceHeight](B& b) {
                             // bounceHeight is captured by value, so this step doesn't depend on
                             // the argument still being alive when it runs.
                             b.scriptEnabled = true;
                             b.bounceHeight = bounceHeight;
                             b.bounceTime = U.chestBounceTime;
                         }));
}

// The banner starts closed in three ways: inactive, with a preferred height of 0 and with its
// group at 0. The same node is therefore bound three times, as object, layout and group, so that
// the hub can open it by changing them together. The mask cuts off the contents while the height
// is less than they need.
Node ChestBanner() {
    // Buttons lie inside a button here: the chest and the two information icons have their own
    // handlers, and a press elsewhere on the banner goes to OnClanBannerPress. The slider only
    // displays a share from 0 to 1 (60 of 100 shields gives 0.6), so it is not interactable. "Bar"
    // is a child of the strip and a sibling of the progress text, so that in the collectable state
    // the hub can hide the slider and recolour the strip behind it without hiding the text.
    return Node("ChestBanner").Preferred(-1, 0).Image(U.banner).Mask().Group(0).Active(false).Bind(&H::clanChestBanner)
        .Bind(&H::clanChestBannerLayout).Bind(&H::clanChestBannerGroup)
        .Children(Node("Button").Stretch({U.bannerMargin, U.bannerMargin, U.bannerMargin, U.bannerMargin})
                      .Image(U.inProgressButton).Button().OnClick(&H::OnClanBannerPress).Bind(&H::buttonBackground)
                      .Children(
                          Pulsing(Placed("Chest", Anchor::Left, U.chestAt, U.chestSize).Image(U.chest).Button()
                                      .OnClick(&H::OnClanChestPress), U.chestBounceHeight)
                              .Bind(&H::chestScaler).Bind(&H::chestBouncer),
                          Label("Level", Anchor::TopLeft, U.levelAt, U.levelSize,
                                U.detailFont, U.name, "", TextAnchor::MiddleLeft).Bind(&H::currentChestLevel),
                          Placed("Shields", Anchor::TopLeft, U.sliderAt, U.sliderSize).Image(U.inProgress)
                              .Bind(&H::sliderBackground).Children(
                                  Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&H::currentShieldSlider)
                                      .Children(Node("Fill").Stretch().Image(U.sliderFill).Hits(false)
                                                    .Part(Toolkit::Role::SliderFill)),
                                  Label("Text", "", U.smallFont, U.text).Stretch().Bind(&H::currentShieldProgress)),
                          Placed("Info2", Anchor::TopLeft, U.info2At, U.infoSize).Image(U.info).Button()
                              .OnClick(&H::OnClanChestInfoPress).Bind(&H::clanChestInfoIcon2)
                              .Children(Label("Label", "?", U.detailFont, U.text).Stretch()),
                          Label("Countdown", Anchor::TopLeft, U.countdownAt, U.countdownSize,
                                U.smallFont, U.detail, "", TextAnchor::MiddleLeft)
                              .Bind(&H::countdownLabel),
                          Label("OpenNow", Anchor::TopLeft, U.countdownAt, U.countdownSize,
                                U.detailFont, U.name, "", TextAnchor::MiddleLeft).Active(false)
                              .Bind(&H::openNowLabel),
                          Placed("Info", Anchor::Right, U.infoAt, U.infoSize).Image(U.info).Button()
                              .OnClick(&H::OnClanChestInfoPress).Bind(&H::clanChestInfoIcon)
                              .Children(Label("Label", "i", U.detailFont, U.text).Stretch())));
}

// The scrolling list, vertical only. One node carries the scroll area and the VirtualListScroller:
// the scroller is bound to the scroll rect and hears its onValueChanged, which is how scrolling
// reaches OnScroll. The content starts with no height and is pinned to the viewport's top edge, so
// it grows downwards.
Node MessageList(std::vector<Platform::Prefab> rows) {
    // Takes the height the fixed parts leave over, as the loading text does. The two are meant to
    // take turns; both active at once would split the space.
    return Node("ChatView").Flexible(-1, 1).Rect().Active(false).Bind(&H::chatView)
        .Children(Node("List").Stretch().Image(U.list)
                      .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic)
                      .Bind(&H::chatScroll)
                      .With<VirtualListScroller>()
                      .Configure<VirtualListScroller>([rows](VirtualListScroller& list) {
                          // The position in this vector is the ClanRow value, and the scroller's
                          // pools are indexed the same way, so the order must not change. The
                          // lambda holds its own copy of the rows.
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
                                                  .Part(Toolkit::Role::Content))));
}

// The request button's icon, bouncing and pulsing while a request may be made.
Node RequestIcon() {
    // Hits(false) lets presses on the icon reach the request button beneath it. Its bounce is 6,
    // half of the chest's 12.
    return Pulsing(Node("Icon").Anchor(Anchor::Left).At(U.requestIconAt).Size(U.requestIconSize).Image(U.requestIcon)
                                 .Hits(false).Bind(&H::donateButtonIcon), U.requestIconBounce)
               .Bind(&H::donateIconScaler).Bind(&H::donateIconBouncer);
}

// Three slots at -340, 0 and 340. Battle and Cancel share the right one, and the hub shows Cancel
// in place of Battle while the player's own challenge waits. The chat box comes last among the
// children and stretches over the bar, so it covers the buttons when open. The buttons and the box
// all start inactive, leaving the choice to the hub.
Node Bar(const ClanHubLayout& l) {
    // The Send node has no OnClick: its ChatSendButton component is tied by BindAbove to the hub
    // further up the tree, so it has to stay somewhere below the root. The input field is a member
    // of the base ClanHubUI, hence the different class in its binding.
    return Node("Bar").Preferred(-1, l.barHeight).Image(U.bar)
        .Children(BarButton("OpenChat", -U.buttonSpacing, U.chat, "Chat").Active(false)
                      .OnClick(&H::OnChatButtonPress).Bind(&H::openChatButton),
                  BarButton("Request", 0, U.request, "Request").Active(false).OnClick(&H::OnDonateCardsPress)
                      .Bind(&H::requestButton).Bind(&H::donateButtonImage)
                      .Children(RequestIcon()),
                  BarButton("FriendlyBattle", U.buttonSpacing, U.battle, "Battle").Active(false)
                      .OnClick(&H::OnFriendlyBattleButtonPress).Bind(&H::friendlyBattleButton),
                  BarButton("CancelBattle", U.buttonSpacing, U.close, "Cancel").Active(false)
                      .OnClick(&H::OnFriendlyBattleCancelPress).Bind(&H::cancelBattleButton),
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
                          .Children(Label("Label", "Send", U.font, U.text).Stretch())));
}

// Opened by the battle button, which also puts a default text in the challenge field. Send and
// Cancel go to their own hub handlers, separate from the bar's CancelBattle, which withdraws a
// challenge already made.
Node ChallengePopup() {
    // IgnoreLayout keeps the popup out of the root's column, so it covers the whole hub and takes
    // no height from the list. The dimmer is the popup's outermost node, so hiding that one object
    // hides everything in it.
    return Node("FriendlyBattlePopup").Stretch().IgnoreLayout().Image(U.dimmer).Active(false).Bind(&H::friendlyBattlePopup)
        .Children(Node("Panel").Anchor(Anchor::Center).Size(U.popupSize).Image(U.popup).Children(
            Node("Title").Anchor(Anchor::Top).At(U.titleAt).Size(U.titleSize).Text("Friendly battle")
                .FontSize(U.nameFont).Color(U.name).Align(TextAnchor::MiddleCenter).Hits(false),
            Node("Challenge").Anchor(Anchor::Top).At(U.challengeAt).Size(U.challengeSize).Image(U.input)
                .InputField(Platform::InputField::LineType::SingleLine, U.characterLimit).Bind(&H::battleChallengeText)
                .Children(Node("Text").Stretch({U.margin, U.margin, 0, 0}).Text("").FontSize(U.inputFont)
                              .Color(U.inputText).Align(TextAnchor::MiddleLeft).Hits(false).Part(Toolkit::Role::InputText)),
            Node("Send").Anchor(Anchor::Bottom).At({U.popupButtonX, U.popupButtonY}).Size(U.popupButtonSize)
                .Image(U.battle).Button().OnClick(&H::OnChallengePopupSendPress)
                    .Children(Label("Label", "Send", U.font, U.text).Stretch()),
            Node("Cancel").Anchor(Anchor::Bottom).At({-U.popupButtonX, U.popupButtonY}).Size(U.popupButtonSize)
                .Image(U.close).Button().OnClick(&H::OnChallengePopupCancelPress)
                    .Children(Label("Label", "Cancel", U.font, U.text).Stretch())));
}

// Over the whole hub, its body between the menu's header and footer (closed until it opens).
Node HubChestScreen(const ClanHubLayout& l) {
    // Both heights must be the ones the root uses, or the screen's body would not line up with the
    // hub's.
    return ClanChestDescription({l.headerHeight, l.footerHeight}).IgnoreLayout().Bind(&ClanHubUI::clanChestUI);
}

}  // namespace

// Assembles the parts under the root. The rows and heights are gathered first, because the list
// and the hub's Configure step both need them.
Platform::Prefab ClanHubTemplate(const ClanHubLayout& l) {
    std::vector<Platform::Prefab> rows = ClanRowTemplates();
    // Replaces two entries of the shared row set with the templates from their own folders.
    // Indexing does not grow a vector, so ClanRowTemplates must already return an entry at both
    // positions.
    rows[ClanRow::FriendlyBattle] = FriendlyBattleRowTemplate();
    rows[ClanRow::DonationRequest] = DonationRequestRowTemplate();
    const ClanRowHeights heights = ClanRowFixedHeights();
    const float friendlyHeight = FriendlyBattleRowHeight();
    // Child order is the order down the column and also the drawing order, so the background comes
    // first and the popups last. The top padding keeps the hub clear of the menu's header. With
    // the default layout the fixed parts take 170 + 150 + 130 + 200 = 650, and the list or the
    // loading text gets the rest, 174 less while the chest banner is open.
    return Toolkit::PrefabOf(
        Node("ClanHubUI").Stretch().Column(0, {0, 0, l.headerHeight, 0}).ControlChildSize(true, true).ExpandChildren(true, false)
            .With<H>()
            .Configure<H>([rows, heights, friendlyHeight, l](H& hub) {
                // The player's own row comes first, then another member's; the hub relies on this
                // order. The other row kinds are described to it by a height instead, taken from
                // the same sources as their templates.
                hub.chatRowTemplates = {rows[ClanRow::OwnChat], rows[ClanRow::MemberChat]};
                hub.clanActivityEntryHeight = heights.activity;
                hub.donationRequestEntryHeight = DonationRequestRowHeight();
                hub.clanReplayEntryHeight = heights.replay;
                hub.friendlyBattleEntryHeight = friendlyHeight;
                hub.runeUpgradeEntryHeight = heights.runeUpgrade;
                // The hub opens the banner to this height, since the node's own preferred height
                // is 0 and says nothing about the target.
                hub.bannerHeight = U.bannerHeight;
                hub.bannerTweenDuration = U.bannerDuration;
                // The strip behind the shield slider takes the collect colour once the chest can
                // be opened; inProgressColor matches the colour it is built with.
                hub.collectColor = U.collect;
                hub.inProgressColor = U.inProgress;
                hub.buttonHideColor = U.toggleHide;
                hub.buttonForegroundHideColor = U.toggleHideForeground;
                hub.buttonShowColor = U.toggleShow;
                hub.buttonForegroundShowColor = U.toggleShowForeground;
                hub.rankUpColor = U.rankUp;
                hub.rankDownColor = U.rankDown;
                hub.clanTabGlowColor = U.tabGlow;
                // With the default footer of 200 this is 1080 / 200 = 5.4. A root canvas 1080 wide
                // gives back 200, and one 2160 wide gives 400, before the hub's anchored Y is
                // taken off. footerHeight must not be 0, as it is the divisor.
                hub.footerButtonsAspectRatio = U.referenceWidth / l.footerHeight;
                hub.heightOffset = U.heightOffset;
            })
            .Children(Node("Background").Stretch().IgnoreLayout().Image(U.background).Hits(false),
                      Header(), ChestBanner(),
                      Node("Loading").Flexible(-1, 1).Rect().Bind(&H::loadingImage)
                          .Children(Label("Label", "Loading...", U.font, U.text).Stretch()),
                      MessageList(rows), Bar(l),
                      Node("FooterSpacer").Preferred(-1, l.footerHeight).Rect().Bind(&H::footerSpacerLayout),
                      ChallengePopup(), HubChestScreen(l),
                      ClanReplayPopupDescription().IgnoreLayout().Bind(&ClanHubUI::replayPopup)));
}

}  // namespace Quarrystone::Drovn::Game
