/*
 * Builds the popup's object tree from nested builder calls and ties its nodes to members of
 * NewsScreen, NewsItem and ChestUI through member pointers, so the running code finds its parts
 * without searching by path. NewsDescription is the root: it lays out the panel, tabs and lists,
 * and its Configure step hands the screen two row prefabs made by NewsRowDescription.
 * NewsScreenTemplate turns the whole tree into a prefab. The order of siblings and of binds
 * matters, because the screen addresses tabs and shadows by index and later siblings draw over
 * earlier ones.
 */
#include "ui/menu/news/news_template.h"

#include <string>
#include <utility>

#include "ui/menu/news/news_item.h"
#include "ui/menu/news/news_ui.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using Fit = Platform::ContentSizeFitter::FitMode;
using Toolkit::Label;

// Tab and close positions are measured from the page's centre. The page is 1400 high, so its top
// edge is at 700; a tab centred at 745 with height 110 spans 690 to 800 and overlaps that edge by
// 10. Across, the tabs span -320 to -20 and 20 to 320, leaving a gap of 40. A change to pageSize
// therefore needs the tab and close positions moved with it.
constexpr struct {
    int order = 30;   // over the battle page, under the header
    glm::vec2 reference{1080, 1920};
    glm::vec2 pageSize{960, 1400}, pageAt{0, -40};
    glm::vec2 tabSize{300, 110}, newsTabAt{-170, 745}, inboxTabAt{170, 745}, shadowOffset{0, -8};
    glm::vec2 badgeSize{36, 36}, badgeAt{130, 40};
    glm::vec2 closeSize{100, 100}, closeAt{440, 745};
    float bodyInset = 30;
    float rowSpacing = 16, rowPadding = 20, rowGap = 8;
    float headlineHeight = 56, textHeight = 150, dailyTextHeight = 330, rewardsHeight = 60, buttonsHeight = 90;
    float buttonWidth = 240, rewardWidth = 150, chestSide = 60;
    glm::vec2 videoMarkSize{120, 120};   // over a row's picture when it plays a video
    float titleFont = 40, textFont = 28, smallFont = 24, tabFont = 40;
    Color dim{0, 0, 0, 0.6f}, row{0.95f, 0.95f, 0.97f, 1}, dailyRow{1.0f, 0.93f, 0.7f, 1}, ink{0.1f, 0.1f, 0.15f, 1},
        white{1, 1, 1, 1}, shadow{0, 0, 0, 0.35f}, badge{0.9f, 0.15f, 0.1f, 1}, button{0.25f, 0.6f, 0.3f, 1},
        button2{0.7f, 0.3f, 0.25f, 1}, clanButton{0.3f, 0.35f, 0.6f, 1}, video{0, 0, 0, 0.5f},
        reward{0.85f, 0.85f, 0.9f, 1}, close{0.7f, 0.25f, 0.2f, 1}, picture{1, 1, 1, 1};
} N;

// The member pointer is bound to the label, not to the box around it, so the row writes the amount
// straight into the text. The "0" is what stands there until it does.
Node Reward(const char* name, Platform::Ref<Platform::Text> NewsItem::*text) {
    return Node(name).Rect().Preferred(N.rewardWidth, N.rewardsHeight).Image(N.reward).Hits(false).Children(
        Label("Amount", "0", N.smallFont, N.ink, Platform::TextAnchor::MiddleCenter).Stretch().Bind(text));
}

// The group pointer receives the button's whole object, which lets the row switch the button off
// together with its label. The press handler is a NewsItem method, so the button has to sit below
// a node that carries a NewsItem.
Node RowButton(const char* name, Color colour, void (NewsItem::*press)(), Platform::Ref<Platform::GameObject> NewsItem::*group,
               Platform::Ref<Platform::Text> NewsItem::*label) {
    Node button(name);
    button.Rect().Preferred(N.buttonWidth, N.buttonsHeight).Image(colour).Button().OnClick(press).Bind(group);
    Node text = Label("Text", "", N.textFont, N.white, Platform::TextAnchor::MiddleCenter);
    text.Stretch();
    // A null label means that no member receives the text; the label node is still built, with an
    // empty string.
    if (label) text.Bind(label);
    button.Children(std::move(text));
    return button;
}

// The list of one tab: a vertical scroll area whose content grows with its rows.
Node List(const char* name, Platform::Ref<Platform::GameObject> NewsScreen::*scroll,
          Platform::Ref<Platform::ScrollRect> NewsScreen::*scrollRect,
          Platform::Ref<Platform::RectTransform> NewsScreen::*content, std::vector<Node> fixed) {
    // Anchors and pivot sit on the top edge, so when the fitter changes the height the list grows
    // downward and its first row stays in place. The height follows the rows: one row of 420 gives
    // 20 + 420 + 20 = 460, and each further row adds its own height plus 16 of spacing.
    Node list = std::move(Node("Content")
                              .Anchors({0, 1}, {1, 1})
                              .Pivot({0.5f, 1})
                              .Size({0, 0})   // as wide as the view: the rows' text starts inside it
                              .Column(N.rowSpacing, {N.rowPadding, N.rowPadding, N.rowPadding, N.rowPadding})
                              .ControlChildSize(true, true)
                              .ExpandChildren(true, false)
                              .FitContent(Fit::Unconstrained, Fit::PreferredSize)
                              .Part(Toolkit::Role::Content)
                              .Bind(content));
    // Fixed children go in while the tree is described, so they come before rows that the screen
    // instantiates into the same container later.
    list.Children(std::move(fixed));
    // The mask clips by the Viewport's own image, so that image has to stay even though it is only
    // a plain white area. The Content and Viewport roles mark which nodes the scroll area works
    // with.
    return Node(name)
               .Stretch({N.bodyInset, N.bodyInset, N.bodyInset, N.bodyInset})
               .Image(Color{0, 0, 0, 0})
               .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
               .Bind(scroll)
               .Bind(scrollRect)
               .Children(Node("Viewport").Stretch().Image(Color{1, 1, 1, 1}).Mask().Part(Toolkit::Role::Viewport)
                                       .Children(std::move(list)));
}

// One node is bound three ways: into the shared tabs list, as this tab's own rectangle, and as a
// dark background image that SetTab tints. The lists have no names in them, so the order in which
// the tabs are described decides their index. The glow starts with zero alpha and the badge
// inactive, so neither shows before the screen's code changes it.
Node Tab(const char* name, glm::vec2 at, std::string_view title, void (NewsScreen::*press)(),
         Platform::Ref<Platform::RectTransform> NewsScreen::*button, Platform::Ref<Platform::Image> NewsScreen::*glow,
         Platform::Ref<Platform::GameObject> NewsScreen::*badge) {
    return Node(name)
               .Anchor(Anchor::Center)
               .At(at)
               .Size(N.tabSize)
               .Image(N.white)
               .Button()
               .OnClick(press)
               .Bind(&NewsScreen::tabs)
               .Bind(button)
               .Bind(&NewsScreen::darkBackgroundImages)
               .Children(Node("Glow").Stretch().Image(Color{1, 1, 1, 0}).Hits(false).Bind(glow),
                                   Label("Title", title, N.tabFont, N.white, Platform::TextAnchor::MiddleCenter).Stretch(),
                                   Node("Badge").Anchor(Anchor::Center).At(N.badgeAt).Size(N.badgeSize).Image(N.badge)
                                       .Hits(false).Active(false).Bind(badge));
}

// The shadow is a sibling of its tab, not a child, because SetTab reorders the two separately. It
// takes the same position as the tab and adds the offset itself: the News shadow lands at (-170,
// 737) for a tab at (-170, 745).
Node TabShadow(const char* name, glm::vec2 at) {
    return Node(name).Anchor(Anchor::Center).At(at + N.shadowOffset).Size(N.tabSize).Image(N.shadow).Hits(false)
               .Bind(&NewsScreen::tabShadows);
}

}  // namespace

// Both kinds of row share one tree and one set of NewsItem binds, so the same Setup serves either;
// only the name, the colour and the text height differ. With the picture off and the other parts
// shown, a news row is 56 + 150 + 60 + 90, plus three gaps of 8 and padding of 40, which makes
// 420. A daily row has 330 for its text and comes to 600.
Node NewsRowDescription(bool dailyBonus) {
    const float textHeight = dailyBonus ? N.dailyTextHeight : N.textHeight;
    // A preferred width of -1 sets no wish of its own; the column stretches its children across
    // the row. The picture starts inactive with height 0 and has its layout bound, so a row
    // without one spends no space on it. The video mark lies over the picture button and takes no
    // hits, so presses reach the button below.
    return Node(dailyBonus ? "InboxItem" : "NewsItem")
        .Rect()
        .Image(dailyBonus ? N.dailyRow : N.row)
        .Column(N.rowGap, {N.rowPadding, N.rowPadding, N.rowPadding, N.rowPadding})
        .ControlChildSize(true, true)
        .ExpandChildren(true, false)
        .With<NewsItem>()
        .Children(
            Node("Top").Rect().Preferred(-1, N.headlineHeight).Children(
                Label("HeadLine", "", N.titleFont, N.ink, Platform::TextAnchor::MiddleLeft)
                    .Anchors({0, 0}, {0.75f, 1}).Offsets({0, 0}, {0, 0})
                    .Bind(&NewsItem::HeadLine),
                Label("Date", "", N.smallFont, N.ink, Platform::TextAnchor::MiddleRight)
                    .Anchors({0.75f, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Bind(&NewsItem::Date)),
            Label("News", "", N.textFont, N.ink, Platform::TextAnchor::UpperLeft).Preferred(-1, textHeight)
                .Bind(&NewsItem::News),
            Node("Image").Rect().RawImage("", N.picture).Preferred(-1, 0).Active(false)
                .Bind(&NewsItem::ImageDisabler).Bind(&NewsItem::imageLayout).Children(
                    Node("ImageButton").Stretch().Image(Color{1, 1, 1, 0}).Button().Interactable(false)
                        .OnClick(&NewsItem::DoButton).Bind(&NewsItem::ImageButton),
                    Node("Video").Anchor(Anchor::Center).Size(N.videoMarkSize).Image(N.video).Hits(false).Active(false)
                        .Bind(&NewsItem::videoImage)),
            Node("Rewards").Rect().Preferred(-1, N.rewardsHeight).Row(N.rowGap).ControlChildSize(true, true)
                .ExpandChildren(false, false).Children(
                    Reward("Xp", &NewsItem::xpRewardText), Reward("Gold", &NewsItem::goldRewardText),
                    Reward("Gems", &NewsItem::gemRewardText), Reward("Dust", &NewsItem::dustRewardText),
                    Reward("Runes", &NewsItem::runeRewardText),
                    Node("Chest").Rect().Preferred(N.chestSide, N.rewardsHeight).Bind(&NewsItem::chestGroup).Children(
                        Node("ChestParent").Stretch().Children(
                            Node("ChestView").Anchor(Anchor::Center).Size({N.chestSide, N.chestSide}).With<ChestUI>()
                                .Bind(&NewsItem::chestRewardChestUI).Children(
                                    Node("Closed").Stretch().Image(N.reward).Hits(false).Bind(&ChestUI::imageClosed))))),
            Node("Buttons").Rect().Preferred(-1, N.buttonsHeight).Row(N.rowGap).ControlChildSize(true, true)
                .ExpandChildren(false, false).Children(
                    RowButton("Button", N.button, &NewsItem::DoButton, &NewsItem::ButtonDisabler, &NewsItem::Button),
                    RowButton("Button2", N.button2, &NewsItem::DoButton2, &NewsItem::Button2Disabler, &NewsItem::Button2),
                    RowButton("ClanInfoButton", N.clanButton, &NewsItem::DoClanInfoButton,
                              &NewsItem::ClanInfoButtonDisabler, nullptr)));
}

Node NewsDescription(News::Addresses addresses) {
    // The label's name must stay NewsScreen::EmptyLabelName, because ClearRows recognises it by
    // that name and keeps it when the inbox rows are thrown away.
    std::vector<Node> emptyLabel;
    emptyLabel.push_back(Label(std::string(NewsScreen::EmptyLabelName), "Your inbox is empty", N.textFont, N.ink,
                                         Platform::TextAnchor::MiddleCenter)
                             .Preferred(-1, N.textHeight)
                             .Bind(&NewsScreen::inboxEmptyMsg));
    // The News tab is described before the Inbox tab, which gives them indices 0 and 1 in tabs and
    // tabShadows; SetTab relies on those numbers. Each shadow precedes its tab so that it is drawn
    // beneath it.
    return Node("")
        .Stretch()
        .Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order)
        .Scaler(N.reference, 1)
        .With<NewsScreen>()
        .Configure<NewsScreen>([addresses = std::move(addresses)](NewsScreen& s) {
            // The plain template serves news items and most inbox entries, and the tall one serves
            // only daily login bonuses. Both must be in place before the screen builds its first
            // row, since NewRow returns null for an empty prefab.
            s.NewsItemPrefab = Toolkit::PrefabOf(NewsRowDescription(false));
            s.InboxItemPrefab = Toolkit::PrefabOf(NewsRowDescription(true));
            // Copied, not moved, so the configure step can run again with the same addresses.
            // NewRow passes them on to each row.
            s.addresses = addresses;
        })
        .Popup(&NewsScreen::Hide)
        .Bind(&NewsScreen::disabler)
        .Children(Node("Panel").Stretch().Image(N.dim).Bind(&PopupHandler::disabler).Children(
            Node("Page").Anchor(Anchor::Center).At(N.pageAt).Size(N.pageSize).Bind(&NewsScreen::pageContainer).Children(
                TabShadow("NewsTabShadow", N.newsTabAt),
                Tab("NewsTab", N.newsTabAt, "News", &NewsScreen::NewsTabClick, &NewsScreen::newsButtonRect,
                    &NewsScreen::newsButtonGlow, &NewsScreen::newsNotification),
                TabShadow("InboxTabShadow", N.inboxTabAt),
                Tab("InboxTab", N.inboxTabAt, "Inbox", &NewsScreen::InboxTabClick, &NewsScreen::inboxButtonRect,
                    &NewsScreen::inboxButtonGlow, &NewsScreen::inboxNotification),
                Node("Body").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, -N.tabSize.y}).Image(N.white)
                    .Bind(&NewsScreen::lightBackgroundImages).Children(
                        List("NewsScroll", &NewsScreen::newsScroll, &NewsScreen::newsScrollRect,
                             &NewsScreen::newsContentContainer, {}),
                        List("InboxScroll", &NewsScreen::inboxScroll, &NewsScreen::inboxScrollRect,
                             &NewsScreen::inboxContentContainer, std::move(emptyLabel))),
                Node("Close").Anchor(Anchor::Center).At(N.closeAt).Size(N.closeSize).Image(N.close).Button()
                    .OnClick(&NewsScreen::Hide).Children(
                        Label("X", "X", N.tabFont, N.white, Platform::TextAnchor::MiddleCenter).Stretch()))));
}

ScreenTemplate NewsScreenTemplate(News::Addresses addresses) { return {Toolkit::PrefabOf(NewsDescription(std::move(addresses)))}; }

}  // namespace Quarrystone::Drovn::Game
