#pragma once
// The news popup of the battle page: two tabs, News (the items of the news document, fetched from
// the file store every five minutes outside battles) and Inbox (the player's inbox entries), each a
// list of NewsItem rows. It keeps the unseen flags behind the badges and, in the preferences, how
// far the player has looked ("LatestNewsSeen", "LatestInboxSeen"); hidden, it only updates them.
//
// Outside input is read within bounds: the document through the records' reader (a faulty one
// changes nothing and still ends the splash's wait), inbox rows one per entry of a record the
// reader has bounded; one removal per entry is in flight at a time.

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "rules/player_inbox.h"
#include "ui/menu/news/news_document.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class NewsItem;
class GetNewsWebRequest;
class RemoveInboxMessageRequest;

class NewsScreen final : public NewsUI {
public:
    enum class Tabs { None = 0, News = 1, Inbox = 2 };
    static constexpr float FetchSeconds = 300;
    static constexpr float RemoveShrinkSeconds = 0.4f;
    static constexpr std::string_view EmptyLabelName = "EmptyLabel";

    // ----- NewsUI -----
    void FetchTheNews() override;
    void GotTheNews(std::string_view json) override;
    void DisplayCustomerServiceMessage(std::string_view message, bool newInboxItem) override;
    void Show(PlayerModelCoordinator* pmc, bool forceTabAnimation) override;
    void RefreshUI() override;
    void Hide() override;

    void SetTab(Tabs theTab, bool animateTab);
    void NewsTabClick() { SetTab(Tabs::News, true); }
    void InboxTabClick() { SetTab(Tabs::Inbox, true); }
    void ResetTabTweens();
    void PlayOpenTween();

    // ----- the inbox -----
    void DisplayInboxMessages();
    bool IsRedundantClanInviteMessage(const SharedDataDefinitions::PlayerInboxEntry& message) const;
    // Removes the entry on the server (the row, when there is one, shrinks away first); the reply
    // shows the popup again. Nothing while a removal of the same entry is under way.
    void RemoveInboxMessage(const std::string& messageid, NewsItem* newsItem);

    // ----- set in the template -----
    Platform::Prefab NewsItemPrefab, InboxItemPrefab;   // rows, each with a NewsItem on its root
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::GameObject> newsNotification, inboxNotification;
    Platform::Ref<Platform::GameObject> newsScroll, inboxScroll;
    Platform::Ref<Platform::ScrollRect> newsScrollRect, inboxScrollRect;
    Platform::Ref<Platform::RectTransform> pageContainer;
    Platform::Ref<Platform::RectTransform> newsContentContainer, inboxContentContainer;
    std::vector<Platform::Ref<Platform::RectTransform>> tabs, tabShadows;   // News, Inbox
    std::vector<Platform::Ref<Platform::Image>> darkBackgroundImages, lightBackgroundImages;
    Platform::Color blueLightBackground{0.3f, 0.5f, 0.8f, 1}, blueDarkBackground{0.12f, 0.22f, 0.4f, 1};
    Platform::Color greenLightBackground{0.3f, 0.7f, 0.4f, 1}, greenDarkBackground{0.1f, 0.3f, 0.16f, 1};
    float tabScaleDuration = 0.3f, tabScaleX = 0.1f, tabScaleY = 0.1f, tabGlowDuration = 0.5f;
    Platform::Ref<Platform::RectTransform> newsButtonRect, inboxButtonRect;
    Platform::Ref<Platform::Image> newsButtonGlow, inboxButtonGlow;
    Platform::Color newsGlowColor{0.6f, 0.8f, 1, 0}, inboxGlowColor{0.6f, 1, 0.7f, 0};
    Platform::Ref<Platform::GameObject> inboxEmptyMsg;
    News::Addresses addresses;

    // ----- state -----
    Tabs currentTab = Tabs::None;
    Platform::Tween tabPunchTween, tabGlowTween;
    Platform::Sequence openSequence;
    Platform::Ref<PlayerModelCoordinator> pmc;
    std::optional<std::string> theNewsJson;
    int32_t latestSeenNews = 0;
    int32_t latestSeenInbox = 0;
    std::string lastKickNotificationId;
    float lastCheckedNews = -FetchSeconds;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool IsDisplayed() const;
    Platform::Routine AnimateTab(Platform::Ref<Platform::RectTransform> buttonRect, Platform::Ref<Platform::Image> buttonGlow,
                                 Platform::Color buttonGlowColor);
    // A row from the template as the last child of the container, its addresses set.
    NewsItem* NewRow(const Platform::Prefab& prefab, Platform::RectTransform& container);
    void ClearRows(Platform::RectTransform& container, bool keepEmptyLabel);
    void SocialPrompt(bool displayed);
    void SendRemoval(const std::string& messageid);
    // A row button's action: RemoveInboxMessage of the entry with its row, while both live.
    std::function<void()> RemovalAction(const std::string& messageid, NewsItem& row);
    void ShowAgain();
    void RefreshBadges();
    void NewsFetchEnded();

    // The inbox rows by kind.
    void DisplayJoinClanRequest(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayClanInviteMessage(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayClanMessage(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayCustomerServiceMessage(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayKickNotification(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayPrestigeAwardMessage(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);
    void DisplayDailyLoginBonusMessage(const SharedDataDefinitions::PlayerInboxEntry& m, NewsItem& row);

    // Removals under way by entry id (the request lives while it is queued or sent).
    std::map<std::string, std::weak_ptr<RemoveInboxMessageRequest>, std::less<>> removals_;
    std::set<std::string, std::less<>> shrinking_;   // rows shrinking before their removal is sent
    // The news request under way (it lives while it is sent); pending until it has answered.
    std::weak_ptr<GetNewsWebRequest> fetch_;
    bool fetchPending_ = false;
    bool newsHandled_ = false;   // a document (or a fetch's end) has been handled: the splash need not wait
};

// The daily login bonus row's text (lines end CR LF): today's rewards from the entry, tomorrow's
// from the rules' login reward table (none when the table is empty).
std::string DailyLoginBonusText(const SharedDataDefinitions::PlayerInboxEntry& entry,
                                const SharedDataDefinitions::MetaRuleset* rules,
                                const std::function<std::string(std::string_view)>& localize);

}  // namespace Quarrystone::Drovn::Game
