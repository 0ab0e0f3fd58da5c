/*
 * Runs the news popup: it fetches the news document on a timer, turns the document and the
 * player's inbox into rows, switches between the two tabs and removes inbox entries on request.
 * Show makes the popup visible, rebuilds both lists and then picks a tab, in that order, since
 * rows are built only while the popup is displayed. The flags hasNews, hasMessages and
 * hasCollectMessages carry the outcome to the badges and the tab choice, and preferences keep the
 * seen marks between sessions. Callbacks hold checked references, because the screen or a row can
 * be gone when they run.
 */
#include "ui/menu/news/news_ui.h"

#include <algorithm>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/engine/application.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "rules/names.h"
#include "server/account_requests.h"
#include "server/clan_requests.h"
#include "server/device_requests.h"
#include "ui/menu/news/news_item.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using SDD::InboxEntryType;

namespace {

// These keys name values already stored on players' devices. Renaming one makes its value read as
// 0 or empty, so old entries would count as unseen again.
constexpr std::string_view kLatestNewsSeen = "LatestNewsSeen";
constexpr std::string_view kLatestInboxSeen = "LatestInboxSeen";
constexpr std::string_view kLastKickMessageId = "LastKickMessageId";
constexpr std::string_view kHasVisitedFB = "hasVisitedFB";
constexpr std::string_view kHasViewedFB = "hasViewedFB";
constexpr std::string_view kCrLf = "\r\n";

Platform::Preferences* Prefs(Platform::Engine& engine) { return GameMaster::Services(engine).prefs; }

// A missing preference store and a missing key both read as 0, which the callers take as "nothing
// seen yet" or "not done yet".
int32_t PrefInt(Platform::Engine& engine, std::string_view key) {
    Platform::Preferences* prefs = Prefs(engine);
    return prefs ? prefs->GetInt(key, 0) : 0;
}

void SetPrefInt(Platform::Engine& engine, std::string_view key, int32_t value) {
    if (Platform::Preferences* prefs = Prefs(engine)) prefs->SetInt(key, value);
}

// The localized text filled with the arguments; a broken text is shown as it stands.
std::string LocalizedFormat(Platform::Engine& engine, std::string_view key, std::initializer_list<Platform::FormatArg> args) {
    // Looked up outside the try block, so the catch can still return the text with its
    // placeholders unfilled.
    const std::string text = Toolkit::TextOrKey(engine, key);
    try {
        return Platform::FormatText(text, args);
    } catch (const std::exception&) {
        return text;
    }
}

// Gives a pointer into the caller's list, or null when the list is absent or empty. It is valid
// only while that list lives and is unchanged, so handlers that run later copy the value instead.
template <class T>
const T* First(const std::optional<std::vector<T>>& list) {
    return list && !list->empty() ? &list->front() : nullptr;
}

// The id is an index into CardNames, checked at both ends before use. An id outside the table, say
// -1, becomes the key "Card-1_Name" rather than a read past the array.
std::string CardName(int32_t cardId, const std::function<std::string(std::string_view)>& localize) {
    const auto& names = SDD::Names::CardNames;
    const std::string key = cardId >= 0 && static_cast<size_t>(cardId) < names.size()
                                ? std::string(names[static_cast<size_t>(cardId)]) + "_Name"
                                : "Card" + std::to_string(cardId) + "_Name";
    return localize(key);
}

// One reward line of the daily login text: `name` + `separator` + the amount, and the line break.
void Line(std::string& out, std::string_view name, std::string_view separator, int32_t amount) {
    out.append(name).append(separator).append(std::to_string(amount)).append(kCrLf);
}

}  // namespace

// Writes today's awards from the entry itself and tomorrow's from the rules' login table. Awards
// of zero or less get no line. Without rules, today's card and chest are left out too, because
// both need a rule lookup, and the text ends after the heading for tomorrow.
std::string DailyLoginBonusText(const SDD::PlayerInboxEntry& entry, const SDD::MetaRuleset* rules,
                                const std::function<std::string(std::string_view)>& localize) {
    std::string text = localize("LoginRewardToday");
    text.append(kCrLf).append(kCrLf);
    // A line for 50 comes out as the localized name followed by " : x50" and the line break.
    if (entry.GemAward > 0) Line(text, localize("Gems"), " : x", entry.GemAward);
    if (entry.GoldAward > 0) Line(text, localize("Gold"), " : x", entry.GoldAward);
    if (entry.DustAward > 0) Line(text, localize("Dust"), " : x", entry.DustAward);
    // Only the first card is written, and only if the rules know it. Its amount comes from a
    // separate list, so a missing quantity prints as 0.
    if (const int32_t* card = First(entry.CardAwards); card && rules && rules->GetCardRule(*card)) {
        const int32_t* quantity = First(entry.CardAwardQuantities);
        Line(text, CardName(*card, localize), " : x", quantity ? *quantity : 0);
    }
    if (const int32_t* chest = First(entry.ChestAwards); chest && rules) {
        // A chest has no amount, only its localized name, so it does not go through Line.
        if (const auto* rule = rules->GetChestById(*chest))
            text.append(localize(rule->ChestName.value_or("") + "_Name")).append(kCrLf);
    }
    text.append(kCrLf).append(localize("LoginRewardTomorrow")).append(kCrLf).append(kCrLf);
    // An empty table has no tomorrow.
    if (!rules || !rules->ConsecutiveLoginDayRewards || rules->ConsecutiveLoginDayRewards->empty()) return text;
    const auto& table = *rules->ConsecutiveLoginDayRewards;
    const int64_t last = static_cast<int64_t>(table.size()) - 1;
    // DayAward counts from zero, so 2 is the third day and index 3 is tomorrow. With a table of
    // seven days, DayAward 6 gives 7, which is clamped to 6, and the last day repeats from then
    // on. The sum is done in 64 bits so that the largest DayAward cannot overflow, and a negative
    // one ends at 0.
    const int64_t index = std::clamp<int64_t>(int64_t{entry.DayAward} + 1, 0, last);
    const SDD::LoginDayReward& tomorrow = table[static_cast<size_t>(index)];
    if (tomorrow.GemAward > 0) Line(text, localize("Gems"), ": x", tomorrow.GemAward);
    if (tomorrow.GoldAward > 0) Line(text, localize("Gold"), ": x", tomorrow.GoldAward);
    if (tomorrow.DustAward > 0) Line(text, localize("Dust"), ": x", tomorrow.DustAward);
    // The table holds single values instead of lists, so zero or less stands for "no card" here,
    // where today's part tests for an empty list.
    if (tomorrow.CardAward > 0 && rules->GetCardRule(tomorrow.CardAward))
        Line(text, CardName(tomorrow.CardAward, localize), ": x", tomorrow.CardQuantity);
    if (tomorrow.ChestAward >= 1) {
        if (const auto* rule = rules->GetChestById(tomorrow.ChestAward))
            text.append(localize(rule->ChestName.value_or("") + "_Name")).append(kCrLf);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Showing, hiding, refreshing

void NewsScreen::OnCreate() {
    // Registered under the NewsUI type, so other code can look the screen up without knowing
    // NewsScreen.
    Platform::RegisterInstance<NewsUI>(*this);
    // Puts the last check a full interval into the past. The age is then FetchSeconds plus the
    // running time, which passes the test in OnFrame as soon as the clock is above zero.
    lastCheckedNews = -FetchSeconds;
}

bool NewsScreen::IsDisplayed() const { return disabler && disabler->IsDisplayed(); }

// The popup is made visible first because the refresh asks IsDisplayed whether to build rows. The
// tab comes last because the choice depends on flags that the refresh sets. A null coordinator
// clears pmc, and DisplayInboxMessages then takes the game master's.
void NewsScreen::Show(PlayerModelCoordinator* coordinator, bool forceTabAnimation) {
    pmc = coordinator ? Platform::Ref<PlayerModelCoordinator>(*coordinator) : Platform::Ref<PlayerModelCoordinator>();
    if (disabler) disabler->Show();
    RefreshUI();
    SetTab(hasMessages || hasCollectMessages ? Tabs::Inbox : Tabs::News, forceTabAnimation);
}

void NewsScreen::Hide() {
    // Besides skipping a second hide, this guarantees that disabler is set for the next line,
    // since IsDisplayed is false without it.
    if (!IsDisplayed()) return;
    disabler->Hide();
    // Position 1 is the top of the list, so the next opening starts there and not where the player
    // stopped scrolling.
    if (newsScrollRect) newsScrollRect->SetVerticalNormalizedPosition(1);
    if (inboxScrollRect) inboxScrollRect->SetVerticalNormalizedPosition(1);
    RefreshBadges();
}

void NewsScreen::RefreshUI() {
    GameMaster* master = GameMaster::instance(engine());
    if (master && master->offlineMode) return;
    DisplayInboxMessages();
    // Replays the last valid document, because rows for it may not exist yet if it arrived while
    // the popup was hidden. The copy keeps the view valid whatever happens to theNewsJson during
    // the call.
    if (theNewsJson) GotTheNews(std::string(*theNewsJson));
}

// Goes through the game master's coordinator, not this screen's pmc, which can be empty before the
// popup is first shown. A missing link in the chain means there is no badge to update yet.
void NewsScreen::RefreshBadges() {
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (menu && menu->battleScreen) menu->battleScreen->SetNewsNotification();
}

void NewsScreen::OnFrame() {
    // fetch_ does not keep the request alive. If the request is gone while the fetch still counts
    // as pending, it ended without calling back, and this is the only place that notices.
    if (fetchPending_ && fetch_.expired()) NewsFetchEnded();
    GameMaster* master = GameMaster::instance(engine());
    // The menu clears its flag while it is being built: news handled before that still counts.
    if (newsHandled_ && master && master->pmc && master->pmc->mainMenu && !master->pmc->mainMenu->newsFetched)
        master->pmc->mainMenu->newsFetched = true;
    // No fetch starts during a battle, but the clock goes on, so an overdue check runs on the
    // first frame after it.
    if (!master || master->IsInABattle()) return;
    // Unscaled time keeps the interval in real seconds even if the game is paused or slowed.
    if (static_cast<float>(engine().time().UnscaledNow()) - lastCheckedNews > FetchSeconds) FetchTheNews();
}

// ---------------------------------------------------------------------------------------------
// The news document

void NewsScreen::FetchTheNews() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master || master->offlineMode) return;
    // Stamped before sending, so a failed request also waits the full interval instead of being
    // repeated every frame. The offline return above leaves the stamp alone, so an overdue fetch
    // starts as soon as offline mode ends.
    lastCheckedNews = static_cast<float>(engine().time().UnscaledNow());
    Platform::Ref<NewsScreen> self(*this);
    auto request = std::make_shared<GetNewsWebRequest>(engine());
    // Both fields are set before Send. An answer delivered during the call would otherwise have
    // its fetchPending_ = false overwritten, and OnFrame would report a failed fetch.
    fetch_ = request;
    fetchPending_ = true;
    request->Send([self](std::string_view json) {
        if (NewsScreen* live = self.get()) {
            live->fetchPending_ = false;
            live->GotTheNews(json);
        }
    });
}

void NewsScreen::NewsFetchEnded() {
    // The request ended without a document (a failure, an empty body): the flags keep their values
    // and the next try comes in five minutes, but the splash need not wait for one.
    fetchPending_ = false;
    // Remembered on the screen as well as told to the menu, since the menu may not exist yet;
    // OnFrame passes it on later.
    newsHandled_ = true;
    GameMaster* master = GameMaster::instance(engine());
    if (MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr) menu->newsFetched = true;
}

// Serves both a fresh document and the replay from RefreshUI. While the popup is hidden it still
// updates the flags, the seen mark and the badges; the old rows are cleared only when it is
// displayed.
void NewsScreen::GotTheNews(std::string_view json) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    const bool displayed = IsDisplayed();
    // ClientTimeUTC counts from the Unix epoch while DateTime ticks start earlier, so the epoch's
    // own tick count is added. A client time of exactly the epoch gives 0 + UnixEpochTicks.
    // Without a game master the system clock is used.
    const News::ReadingContext context{
        .now = DateTime(master ? Platform::UtcTicks(master->ClientTimeUTC().time_since_epoch()).count() + DateTime::UnixEpochTicks
                               : DateTime::UtcNow().Ticks()),
        .platform = master ? master->GetPlatform() : std::string(),
        .language = Platform::Localization::Of(eng).Language(),
        .latestSeen = PrefInt(eng, kLatestNewsSeen),
        .rows = displayed,
    };
    std::optional<News::Reading> reading = News::ReadNewsDocument(json, context);
    if (!reading) {
        // Not a news document: nothing changes, but the splash need not wait for one.
        eng.log().Warning("The news document is not valid and was ignored");
        newsHandled_ = true;
        if (menu) menu->newsFetched = true;
        return;
    }
    // Reached only after a successful reading, so a bad document never replaces the one that
    // RefreshUI replays.
    if (theNewsJson != json) theNewsJson = std::string(json);
    if (displayed && newsContentContainer) ClearRows(*newsContentContainer, false);
    // Overwrites the flag from the last reading. SocialPrompt has to run after this, or its own
    // hasNews = true would be lost.
    hasNews = reading->hasNews;
    latestSeenNews = reading->latestSeen;
    for (News::Item& item : reading->items) {
        eng.log().Info("News Item: " + *item.headline);
        NewsItem* row = newsContentContainer ? NewRow(NewsItemPrefab, *newsContentContainer) : nullptr;
        // A null row means that the prefab, its NewsItem or the container is missing, which would
        // be the same for the remaining items, so the loop stops. The steps after it still run.
        if (!row) break;
        // Text and picture are moved out because the item is not used again; the headline is
        // dereferenced, so the reader has to supply one for each item it returns.
        NewsItem::Content content{.date = item.date, .headline = *item.headline, .news = std::move(item.text),
                                  .imageURL = std::move(item.image)};
        // The button text decides whether there is a button. A link without a text is not passed
        // on to the row.
        if (!item.buttonText.empty()) {
            content.buttonDoTxt = item.link.value_or("");
            content.buttonText = std::move(item.buttonText);
            // The link opens only if the application's opener accepts it (https and the like).
            content.buttonDo = [&eng, link = item.link.value_or("")] { eng.application().OpenUrl(link); };
        }
        row->Setup(std::move(content));
    }
    // Runs after the items, so its row lands below them. The badges are refreshed last, when the
    // flags are final.
    SocialPrompt(displayed);
    newsHandled_ = true;
    if (menu) menu->newsFetched = true;
    RefreshBadges();
}

void NewsScreen::SocialPrompt(bool displayed) {
    Platform::Engine& eng = engine();
    Platform::ISocialSdk* sdk = SocialServices::Of(eng).social;
    // A stored visit ends the prompt for good; so does, for this call, a social service that is
    // absent or not yet initialized.
    if (!sdk || !sdk->IsInitialized() || PrefInt(eng, kHasVisitedFB) != 0) return;
    // Read before the mark is stored at the end of this method, otherwise the first time could not
    // be told from later ones.
    const bool viewed = PrefInt(eng, kHasViewedFB) != 0;
    if (displayed && newsContentContainer) {
        if (NewsItem* row = NewRow(NewsItemPrefab, *newsContentContainer)) {
            // A checked reference, because the list can be rebuilt, and this row destroyed, while
            // the handler still exists.
            Platform::Ref<Platform::GameObject> rowObject(row->object());
            row->Setup({.headline = Toolkit::TextOrKey(eng, "LikeOnFBTitle"),
                        .news = Toolkit::TextOrKey(eng, "LikeOnFBMessage"),
                        .buttonText = Toolkit::TextOrKey(eng, "LikeOnFBButton"),
                        .buttonDo = [&eng, page = addresses.socialPage, rowObject] {
                            SetPrefInt(eng, kHasVisitedFB, 1);
                            eng.application().OpenUrl(page);
                            if (rowObject) eng.Destroy(*rowObject);
                        }});
        }
    }
    // The first time counts as unseen news and raises the flag. With the mark stored, later calls
    // leave hasNews as the document set it, although the row itself keeps coming back until the
    // button is pressed.
    if (!viewed) hasNews = true;
    SetPrefInt(eng, kHasViewedFB, 1);
}

void NewsScreen::DisplayCustomerServiceMessage(std::string_view, bool) {
    // The inbox rows are built from the player's record by DisplayInboxMessages.
}

// ---------------------------------------------------------------------------------------------
// Tabs

void NewsScreen::SetTab(Tabs theTab, bool animateTab) {
    // Choosing the current tab again does nothing at all: no seen mark is stored, no badge changes
    // and no animation plays, even a forced one.
    if (theTab == currentTab) return;
    currentTab = theTab;
    // Both lists go off and both badges follow their flags; the branch below then turns on one
    // list and hides that tab's badge.
    if (newsScroll) newsScroll->SetActive(false);
    if (inboxScroll) inboxScroll->SetActive(false);
    if (newsNotification) newsNotification->SetActive(hasNews);
    if (inboxNotification) inboxNotification->SetActive(hasMessages);
    // Each call puts its object in front of the others, so the final sibling order is the reverse
    // of the list. What is named first ends up last of the group and is drawn over the rest of it.
    const auto moveFirst = [](std::initializer_list<const Platform::Ref<Platform::RectTransform>*> order) {
        for (const auto* rect : order)
            if (*rect) (*rect)->object().transform().SetAsFirstSibling();
    };
    const auto colour = [this](Platform::Color dark, Platform::Color light) {
        for (auto& image : darkBackgroundImages)
            if (image) image->color = dark;
        for (auto& image : lightBackgroundImages)
            if (image) image->color = light;
    };
    // An index past the end yields the address of a shared empty reference, so moveFirst can
    // always dereference the pointer and simply skips the entry.
    const auto at = [](const std::vector<Platform::Ref<Platform::RectTransform>>& list, size_t i) {
        static const Platform::Ref<Platform::RectTransform> none;
        return i < list.size() ? &list[i] : &none;
    };
    if (theTab == Tabs::Inbox) {
        if (inboxScroll) inboxScroll->SetActive(true);
        if (inboxNotification) inboxNotification->SetActive(false);
        // Has to come before the next line, which may clear hasMessages. The mark is the newest
        // minute that DisplayInboxMessages found; 0 means there is nothing to store.
        if (hasMessages && latestSeenInbox != 0) SetPrefInt(engine(), kLatestInboxSeen, latestSeenInbox);
        // The flag is cleared only when the player can really see the list; a tab set while the
        // popup is hidden keeps it.
        if (IsDisplayed()) hasMessages = false;
        // Index 1 is the Inbox. Moving its tab, its shadow, then the News tab and its shadow to
        // the front gives the order News shadow, News tab, Inbox shadow, Inbox tab. The chosen
        // pair is drawn over the other, and the page's body still comes after all four.
        moveFirst({at(tabs, 1), at(tabShadows, 1), at(tabs, 0), at(tabShadows, 0)});
        colour(greenDarkBackground, greenLightBackground);
        if (animateTab) StartRoutine(AnimateTab(inboxButtonRect, inboxButtonGlow, inboxGlowColor));
    } else if (theTab == Tabs::News) {
        if (newsScroll) newsScroll->SetActive(true);
        if (newsNotification) newsNotification->SetActive(false);
        if (hasNews && latestSeenNews != 0) SetPrefInt(engine(), kLatestNewsSeen, latestSeenNews);
        if (IsDisplayed()) hasNews = false;
        // The mirror image of the Inbox branch: the News pair is named first and so ends above the
        // Inbox pair.
        moveFirst({at(tabs, 0), at(tabShadows, 0), at(tabs, 1), at(tabShadows, 1)});
        colour(blueDarkBackground, blueLightBackground);
        if (animateTab) StartRoutine(AnimateTab(newsButtonRect, newsButtonGlow, newsGlowColor));
    }
}

// The references are taken by value because the routine goes on after its caller has returned.
// They are tested only after the one-frame wait, since the objects may vanish during it.
Platform::Routine NewsScreen::AnimateTab(Platform::Ref<Platform::RectTransform> buttonRect,
                                         Platform::Ref<Platform::Image> buttonGlow, Platform::Color buttonGlowColor) {
    co_await Platform::NextFrame();
    // Without the reset, a punch begun during an earlier one would take a half-changed scale as
    // its resting size.
    ResetTabTweens();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (buttonRect) {
        tabPunchTween = Toolkit::PunchLocalScale(tweens, buttonRect->transform(), {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    }
    if (buttonGlow) {
        // The glow jumps to full alpha and then fades to its resting colour, whose own alpha says
        // how much of it remains.
        buttonGlow->color = Platform::Color{buttonGlowColor.r, buttonGlowColor.g, buttonGlowColor.b, 1};
        tabGlowTween = Toolkit::TweenColor(tweens, *buttonGlow, buttonGlowColor, tabGlowDuration).SetEase(Platform::Ease::OutCubic);
    }
}

void NewsScreen::ResetTabTweens() {
    // The tweens are stopped before the values are restored; a running one would overwrite them
    // again on its next step. Both tabs are reset, because the earlier animation may have belonged
    // to the other one.
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    for (auto* rect : {&newsButtonRect, &inboxButtonRect})
        if (*rect) (*rect)->transform().SetLocalScale(glm::vec3(1.0f));
    if (newsButtonGlow) newsButtonGlow->color = newsGlowColor;
    if (inboxButtonGlow) inboxButtonGlow->color = inboxGlowColor;
}

void NewsScreen::PlayOpenTween() {
    // Stopping the previous run lets the animation restart cleanly from 0.85. It reaches 1 in a
    // quarter of a second, and the OutBack ease carries it slightly past 1 before it settles.
    openSequence.Kill();
    if (!pageContainer) return;
    pageContainer->transform().SetLocalScale(glm::vec3(0.85f));
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, pageContainer->transform(), glm::vec3(1.0f), 0.25f).SetEase(Platform::Ease::OutBack), "pageContainer scales");
}

// ---------------------------------------------------------------------------------------------
// Rows

NewsItem* NewsScreen::NewRow(const Platform::Prefab& prefab, Platform::RectTransform& container) {
    // Callers must expect null: it is returned without a prefab and also when the instance carries
    // no NewsItem, in which case the instance is destroyed so that no dead object stays in the
    // list.
    if (!prefab) return nullptr;
    Platform::GameObject& object = engine().Instantiate(prefab, &container.object().transform());
    object.transform().SetLocalScale(glm::vec3(1.0f));
    NewsItem* row = object.Find<NewsItem>();
    if (!row) {
        engine().Destroy(object);
        return nullptr;
    }
    // Set here so that addresses and container are in place before a caller runs Setup on the row.
    row->addresses = addresses;
    row->container = container;
    return row;
}

void NewsScreen::ClearRows(Platform::RectTransform& container, bool keepEmptyLabel) {
    Platform::Transform& t = container.object().transform();
    // Walks from the last child to the first because each removal shifts the children after it.
    // With three children the indices 2, 1, 0 stay right, while counting up would skip every
    // second one.
    for (size_t i = t.ChildCount(); i-- > 0;) {
        Platform::GameObject& child = t.Child(i).object();
        if (keepEmptyLabel && child.name() == EmptyLabelName) continue;
        // Out of the list at once: the layout and the next rows do not see it.
        child.SetActive(false);
        child.transform().SetParent(nullptr, false);
        engine().Destroy(child);
    }
}

// ---------------------------------------------------------------------------------------------
// The inbox

bool NewsScreen::IsRedundantClanInviteMessage(const SDD::PlayerInboxEntry& message) const {
    const SDD::Player* player = pmc && pmc->player ? pmc->player.get() : nullptr;
    if (message.EntryType != InboxEntryType::ClanInvite || !player) return false;
    // The second test is needed because absent ids become empty strings: an invite without a clan
    // id would otherwise match a player who is in no clan, and be removed as redundant.
    return message.ClanID.value_or("") == player->ClanID.value_or("") && !player->ClanID.value_or("").empty();
}

// Does two jobs in one walk. It updates the flags, the seen mark and the kick notice in any case,
// and builds rows only while the popup is displayed.
void NewsScreen::DisplayInboxMessages() {
    Platform::Engine& eng = engine();
    const bool displayed = IsDisplayed();
    if (displayed && inboxContentContainer) ClearRows(*inboxContentContainer, true);
    // Starts again from the stored mark on each run. The walk raises the value in memory, and only
    // SetTab writes it back, when the Inbox is chosen.
    latestSeenInbox = PrefInt(eng, kLatestInboxSeen);
    lastKickNotificationId = Prefs(eng) ? Prefs(eng)->GetString(kLastKickMessageId) : std::string();

    if (!pmc) {
        GameMaster* master = GameMaster::instance(eng);
        // Kept for later as well: the handlers of the rows read the player through pmc.
        if (master && master->pmc) pmc = master->pmc;
    }
    const SDD::Player* player = pmc && pmc->player ? pmc->player.get() : nullptr;
    std::vector<const SDD::PlayerInboxEntry*> entries;
    if (player && player->Inbox && player->Inbox->entries) {
        entries.reserve(player->Inbox->entries->size());
        for (const SDD::PlayerInboxEntry& e : *player->Inbox->entries) entries.push_back(&e);
    }
    // Newest first. The sort is stable, so entries created at the same moment keep the order they
    // have in the player's record.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SDD::PlayerInboxEntry* a, const SDD::PlayerInboxEntry* b) { return a->Created > b->Created; });

    // Rebuilt on each run, unlike hasMessages, which stays set until SetTab shows the Inbox.
    hasCollectMessages = false;
    // Shown by default and hidden again when the walk meets an entry meant to have a row.
    if (inboxEmptyMsg) inboxEmptyMsg->SetActive(true);
    // Copies: a removal answered at once would replace the record under the walk.
    std::vector<SDD::PlayerInboxEntry> walk;
    walk.reserve(entries.size());
    for (const auto* e : entries) walk.push_back(*e);
    for (const SDD::PlayerInboxEntry& entry : walk) {
        const bool redundant = IsRedundantClanInviteMessage(entry);
        const int32_t minute = News::MinutesSince2001(entry.Created);
        if (latestSeenInbox < minute) {
            const std::string id = entry.id.value_or("");
            // Comparing with the stored id keeps the same kick from being announced again on the
            // next refresh or in the next session.
            if (entry.EntryType == InboxEntryType::KickNotification && id != lastKickNotificationId) {
                if (Prefs(eng)) Prefs(eng)->SetString(kLastKickMessageId, id);
                lastKickNotificationId = id;
                if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(eng))
                    header->LoadNotification(Toolkit::TextOrKey(eng, "KickedNotification"));
            }
            latestSeenInbox = minute;
            // Daily bonuses, prestige awards and redundant invites do not raise the badge flag,
            // although the seen mark has already moved up to their minute.
            if (!redundant && entry.EntryType != InboxEntryType::DailyLoginBonus &&
                entry.EntryType != InboxEntryType::PrestigeAward)
                hasMessages = true;
        }
        if (displayed && !redundant && inboxContentContainer) {
            if (inboxEmptyMsg) inboxEmptyMsg->SetActive(false);
            const bool daily = entry.EntryType == InboxEntryType::DailyLoginBonus;
            // Only the daily bonus uses the tall template. The row comes back unfilled; the
            // matching Display method calls Setup on it.
            NewsItem* row = NewRow(daily ? InboxItemPrefab : NewsItemPrefab, *inboxContentContainer);
            if (row) {
                switch (entry.EntryType) {
                    case InboxEntryType::JoinClanRequest: DisplayJoinClanRequest(entry, *row); break;
                    case InboxEntryType::ClanInvite: DisplayClanInviteMessage(entry, *row); break;
                    case InboxEntryType::ClanMessage:
                    case InboxEntryType::ClanMessageDirect: DisplayClanMessage(entry, *row); break;
                    case InboxEntryType::CustomerServiceMessage:
                        DisplayCustomerServiceMessage(entry, *row);
                        // Entries that have something to collect make Show open on the Inbox even
                        // when nothing in it is unseen.
                        hasCollectMessages = true;
                        break;
                    case InboxEntryType::KickNotification: DisplayKickNotification(entry, *row); break;
                    case InboxEntryType::PrestigeAward: DisplayPrestigeAwardMessage(entry, *row); break;
                    case InboxEntryType::DailyLoginBonus:
                        DisplayDailyLoginBonusMessage(entry, *row);
                        hasCollectMessages = true;
                        break;
                    default:
                        // A kind this client does not know gets no row.
                        engine().Destroy(row->object());
                        break;
                }
            }
        }
        // An invite to the player's own clan is dropped without a row, hence the null and no
        // shrink animation. Refreshes can meet the same entry again before the server answers;
        // RemoveInboxMessage ignores the repeats.
        if (redundant && entry.id) RemoveInboxMessage(*entry.id, nullptr);
    }
    RefreshBadges();
}

// Accept answers the request with an invite to the sender's profile and then removes the entry;
// Decline only removes it.
void NewsScreen::DisplayJoinClanRequest(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    const std::string name = m.PlayerName.value_or("");
    const std::string id = m.id.value_or("");
    Platform::Ref<NewsScreen> self(*this);
    row.Setup({.date = m.Created,
               .headline = LocalizedFormat(eng, "JoinRequestHeader", {name}),
               .news = LocalizedFormat(eng, "JoinRequest", {name}),
               .buttonText = Toolkit::TextOrKey(eng, "Accept"),
               .buttonDo =
                   [self, remove = RemovalAction(id, row), profile = m.PlayerPublicProfileID.value_or("")] {
                       NewsScreen* live = self.get();
                       // The player is read when the button is pressed, not when the row is built,
                       // as the record may have been replaced in between.
                       if (live && live->pmc && live->pmc->player)
                           live->pmc->SendInviteMessage(live->pmc->player->DisplayName.value_or(""), profile);
                       remove();
                   },
               .button2Text = Toolkit::TextOrKey(eng, "Decline"),
               .button2Do = RemovalAction(id, row),
               .senderId = m.PlayerPublicProfileID.value_or("")});
}

void NewsScreen::DisplayClanInviteMessage(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    const std::string clan = m.ClanName.value_or("");
    const std::string id = m.id.value_or("");
    Platform::Ref<NewsScreen> self(*this);
    row.Setup({.date = m.Created,
               .headline = LocalizedFormat(eng, "ClanInviteHeader", {clan}),
               .news = LocalizedFormat(eng, "ClanInviteMessage", {clan, m.PlayerName.value_or("")}),
               .buttonText = Toolkit::TextOrKey(eng, "Accept"),
               .buttonDo =
                   [self, &eng, id, clanId = m.ClanID.value_or("")] {
                       NewsScreen* live = self.get();
                       if (!live) return;
                       // The clan is checked at the press, since the player may have joined one
                       // after the row was drawn. Joining needs a loaded player with an empty clan
                       // id; otherwise the info popup explains the refusal.
                       const SDD::Player* player = live->pmc && live->pmc->player ? live->pmc->player.get() : nullptr;
                       if (player && player->ClanID.value_or("").empty()) {
                           // The inbox entry's id travels with the join request, and no separate
                           // removal is started here.
                           std::make_shared<JoinClanWebRequest>(eng)->Send(clanId, id);
                       } else if (InfoPopupUI* info = InfoPopupUI::instance(eng)) {
                           info->ShowInfo(Toolkit::TextOrKey(eng, "JoinClanFail_InClan"), Toolkit::TextOrKey(eng, "JoinClanFail_Header"));
                       }
                   },
               .button2Text = Toolkit::TextOrKey(eng, "Decline"),
               .button2Do = RemovalAction(id, row),
               .clanId = m.ClanID.value_or("")});
}

void NewsScreen::DisplayClanMessage(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    // The rank shown when the clan or its roster is not loaded, or when the sender is no longer a
    // member. Its number becomes part of the text key, as in "ClanRank" followed by the rank.
    int32_t rank = static_cast<int32_t>(SDD::ClanRank::Member);
    if (pmc && pmc->playerClan && pmc->playerClan->Members) {
        const auto& members = *pmc->playerClan->Members;
        if (auto it = members.find(m.PlayerPublicProfileID.value_or("")); it != members.end())
            rank = static_cast<int32_t>(it->second);
    }
    const std::string rankText = Toolkit::TextOrKey(eng, "ClanRank" + std::to_string(rank));
    row.Setup({.date = m.Created,
               .headline = LocalizedFormat(eng, "MessageTitle", {rankText, m.PlayerName.value_or("")}),
               .news = m.UserText.value_or("")});
}

void NewsScreen::DisplayCustomerServiceMessage(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    const std::string language = Platform::Localization::Of(eng).Language();
    const std::string id = m.id.value_or("");
    // Decided now and captured as a plain flag, because the entry is not available to the handler.
    // Only chests and cards close the popup; gold, gems and the like leave it open.
    const bool closes = (m.ChestAwards && !m.ChestAwards->empty()) || (m.CardAwards && !m.CardAwards->empty());
    Platform::Ref<NewsScreen> self(*this);
    const int32_t* chest = First(m.ChestAwards);
    row.Setup({.date = m.Created,
               .headline = ExtractLocalizedMessage::Extract(m.UserHeading.value_or(""), language),
               .news = ExtractLocalizedMessage::Extract(m.UserText.value_or(""), language),
               .buttonText = Toolkit::TextOrKey(eng, "Accept"),
               .buttonDo =
                   [self, remove = RemovalAction(id, row), closes] {
                       // The removal starts before the popup hides. When its answer arrives,
                       // SendRemoval calls ShowAgain, which opens the popup again.
                       remove();
                       if (NewsScreen* live = self.get(); live && closes) live->Hide();
                   },
               .xpReward = m.ExperienceAward,
               .goldReward = m.GoldAward,
               .gemReward = m.GemAward,
               .dustReward = m.DustAward,
               .runeReward = m.RuneAward,
               .chestId = chest ? *chest : 0});
}

// There is nothing to accept here, so the single button just removes the entry.
void NewsScreen::DisplayKickNotification(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    const std::string id = m.id.value_or("");
    row.Setup({.date = m.Created,
               .headline = Toolkit::TextOrKey(eng, "KickNotificationTitle"),
               .news = LocalizedFormat(eng, "KickNotification", {m.ClanName.value_or(""), m.PlayerName.value_or("")}),
               .buttonText = Toolkit::TextOrKey(eng, "Close"),
               .buttonDo = RemovalAction(id, row)});
}

void NewsScreen::DisplayPrestigeAwardMessage(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    const std::string id = m.id.value_or("");
    const int32_t* chest = First(m.ChestAwards);
    const int32_t* tier = First(m.ChestAwardTiers);
    // Without a tier the description uses "PrestigeTier_0", but the button below still tests the
    // tier pointer and not this value.
    const int32_t t = tier ? *tier : 0;
    NewsItem::Content content{.date = m.Created,
                              .headline = Toolkit::TextOrKey(eng, "PrestigeRewardTitle"),
                              .news = LocalizedFormat(eng, "PrestigeRewardDescription",
                                                      {Toolkit::TextOrKey(eng, "PrestigeTier_" + std::to_string(t))}),
                              .buttonText = Toolkit::TextOrKey(eng, "Accept")};
    // The chest popup needs both the chest and its tier. Both are captured as values, because the
    // pointers lead into an entry that does not outlive this call for long.
    if (chest && tier) {
        content.buttonDo = [&eng, remove = RemovalAction(id, row), chestId = *chest, t] {
            GameMaster* master = GameMaster::instance(eng);
            MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
            // Opened before the removal starts; if the menu or its chest popup is missing, the
            // entry is still removed.
            if (menu && menu->chestPopupUI) menu->chestPopupUI->Initialize(chestId, t);
            remove();
        };
        content.chestId = *chest;
        content.prestigeTier = t;
    } else {
        // No chest to open: Accept only clears the entry.
        content.buttonDo = RemovalAction(id, row);
    }
    row.Setup(std::move(content));
}

// The heading adds 1 to the zero-based DayAward, so 0 is announced as day 1; it widens to 64 bits
// first, like the table lookup in DailyLoginBonusText. The rules are passed as a pointer, null
// when they are not loaded, and are used only during the call.
void NewsScreen::DisplayDailyLoginBonusMessage(const SDD::PlayerInboxEntry& m, NewsItem& row) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    const std::string id = m.id.value_or("");
    const int32_t* chest = First(m.ChestAwards);
    row.Setup({.date = m.Created,
               .headline = LocalizedFormat(eng, "LoginRewardHeading", {int64_t{m.DayAward} + 1}),
               .news = DailyLoginBonusText(m, master && master->MetaRuleset ? &*master->MetaRuleset : nullptr,
                                           [&eng](std::string_view key) { return Toolkit::TextOrKey(eng, key); }),
               .buttonText = Toolkit::TextOrKey(eng, "Accept"),
               .buttonDo = RemovalAction(id, row),
               .goldReward = m.GoldAward,
               .gemReward = m.GemAward,
               .dustReward = m.DustAward,
               .runeReward = m.RuneAward,
               .chestId = chest ? *chest : 0});
}

// ---------------------------------------------------------------------------------------------
// Removal

std::function<void()> NewsScreen::RemovalAction(const std::string& messageid, NewsItem& row) {
    // Copies the id and holds checked references, so the action can outlive the row and the
    // screen. If the row is gone, null is passed on and the removal is sent without an animation.
    return [self = Platform::Ref<NewsScreen>(*this), rowRef = Platform::Ref<NewsItem>(row), messageid] {
        if (NewsScreen* live = self.get()) live->RemoveInboxMessage(messageid, rowRef.get());
    };
}

// A message is idle, shrinking or waiting for its answer, and only an idle one starts a removal.
// shrinking_ covers the animation and removals_ the request.
void NewsScreen::RemoveInboxMessage(const std::string& messageid, NewsItem* newsItem) {
    if (shrinking_.contains(messageid)) return;
    if (auto it = removals_.find(messageid); it != removals_.end()) {
        // A live request means the answer is still to come. An expired one ended without success,
        // since a successful answer erases its record, so the message may be tried again.
        if (!it->second.expired()) return;
        removals_.erase(it);
    }
    if (!newsItem) {
        SendRemoval(messageid);
        return;
    }
    // In flight from the press on, so that a second press during the shrink sends nothing.
    shrinking_.insert(messageid);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::Ref<NewsItem> row(*newsItem);
    Platform::Ref<NewsScreen> self(*this);
    Toolkit::Timeline t{tweens};
    Platform::Sequence shrink = t.sequence;
    // Only the height collapses; the width stays at 1. The InBack ease first swells the row a
    // little and then pulls it shut.
    t.At(0, Toolkit::TweenLocalScale(tweens, newsItem->transform(), glm::vec3(1, 0, 0), RemoveShrinkSeconds)
                         .SetEase(Platform::Ease::InBack), "newsItem scales");
    // Runs after the shrink. The id leaves shrinking_ and enters removals_ within this one call,
    // so no press can slip in between. The row may have been cleared by a refresh in the meantime,
    // but the request is sent either way.
    t.Callback([self, row, messageid] {
        if (row) row->object().SetActive(false);
        if (NewsScreen* live = self.get()) {
            live->shrinking_.erase(messageid);
            live->SendRemoval(messageid);
        }
    }, "row removed");
    shrink.SetTarget(*this);
}

void NewsScreen::SendRemoval(const std::string& messageid) {
    auto request = std::make_shared<RemoveInboxMessageRequest>(engine());
    // Recorded before Send, so an answer that came during the call would find the record and erase
    // it instead of leaving it behind.
    removals_[messageid] = request;
    Platform::Ref<NewsScreen> self(*this);
    request->Send(messageid, [self, messageid] {
        if (NewsScreen* live = self.get()) {
            // Erased before ShowAgain, because that rebuilds the inbox and can lead back into
            // RemoveInboxMessage.
            live->removals_.erase(messageid);
            live->ShowAgain();
        }
    });
}

void NewsScreen::ShowAgain() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
    // Going through Show rebuilds both lists without the removed entry, and it also reopens a
    // popup that was hidden while the request ran. The screen's own coordinator is preferred to
    // the game master's.
    Show(pmc ? pmc.get() : coordinator, true);
}

}  // namespace Quarrystone::Drovn::Game
