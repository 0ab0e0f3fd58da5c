/*
 * Runs the main menu: builds it over a series of frames, plays the popups due on arrival one after
 * another, and moves between the pages by footer button, swipe or request. A page move scrolls the
 * view and switches currentPage straight away; when the scroll ends, OnCanvasScrollComplete resets
 * the other screens, turns off the canvases out of view and carries out any shop scroll asked for.
 * InitializeMenuUI must register the menu with the coordinator before OnFrame handles input.
 * Scroll locks and a running tutorial hold swipes back, but not the back key's handling.
 */
#include "ui/menu/main_menu_ui.h"

#include <algorithm>
#include <cmath>

#include "app/game_master.h"
#include "app/notification_manager.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "app/splash.h"
#include "platform/text/localization.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "server/card_of_the_day_requests.h"
#include "server/social_requests.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The content is five views wide, so the scroll travels four view widths from x 0 to 1 and page i
// rests at i / 4: page 3 at 0.75.
constexpr float PageStep = 0.25f;   // of the view's normalised x per page
// The construction's progress reports, one per step and rendered frame (the last step reports
// nothing).
constexpr std::array<float, 18> ConstructionFractions = {0.56f, 0.57f, 0.58f, 0.59f, 0.60f, 0.61f, 0.62f, 0.68f, 0.72f,
                                                          0.75f, 0.80f, 0.82f, 0.87f, 0.88f, 0.94f, 0.95f, 0.98f, 0.99f};

// Every scroll view at or below the object, inactive ones included, in hierarchy order.
void CollectScrollRects(Platform::GameObject& object, std::vector<Platform::Ref<Platform::ScrollRect>>& into) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* rect = dynamic_cast<Platform::ScrollRect*>(&object.ComponentAt(i))) into.emplace_back(*rect);
    Platform::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectScrollRects(t.Child(i).object(), into);
}

// The anchored positions of every element below `t`, parents first.
void KeepAnchoredPositions(Platform::Transform& t, std::vector<std::pair<Platform::RectTransform*, glm::vec2>>& into) {
    // The element `t` itself is left out, since the caller gives it a new place. The raw pointers
    // hold only while the elements live, so the list is meant for use at once.
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Platform::Transform& child = t.Child(i);
        if (auto* rect = child.object().Find<Platform::RectTransform>()) into.emplace_back(rect, rect->anchoredPosition());
        KeepAnchoredPositions(child, into);
    }
}

bool Valid(int32_t page) { return page >= 0 && page < MainMenu::CanvasCount; }

// Degrees between two unit vectors.
float AngleBetween(glm::vec2 a, glm::vec2 b) {
    // Rounding can push the dot product of unit vectors slightly past 1, where acos gives NaN.
    // Every comparison with NaN is false, so a perfectly level swipe would then not count as
    // horizontal.
    const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
    return std::acos(dot) * 180.0f / 3.14159265358979f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void MainMenu::OnCreate() {
    // The screens move into their pages first, so that the later search for scroll views below
    // menuContainer finds the ones inside them.
    PlacePageScreens();
    // Either card-of-the-day event redraws the menu.
    GameMaster* master = GameMaster::instance(engine());
    if (PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr) {
        // The handlers hold a Ref rather than `this`, and do nothing if an event comes after the
        // menu is gone.
        Platform::Ref<MainMenu> self(*this);
        const auto redraw = [self](const SDD::CardOfTheDayPayload& payload) {
            if (self) self->RefreshUIs(payload);
        };
        cardOfTheDayChanged_ = coordinator->OnCardOfTheDayChanged.SubscribeScoped(redraw);
        cardOfTheDayRefreshed_ = coordinator->OnCardOfTheDayRefreshed.SubscribeScoped(redraw);
    }
}

void MainMenu::PlacePageScreens() {
    if (!Shop)
        if (ShopUI* shop = object().FindInChildren<ShopUI>(true)) Shop = *shop;
    // The order is the page index: shop, deck, battle, clan, challenges. It has to match the page
    // order of the template.
    const std::array<Platform::Component*, CanvasCount> screens = {Shop.get(), deckBuilder.get(), battleScreen.get(),
                                                                   clanScreen.get(), challengeUI.get()};
    for (int32_t page = 0; page < CanvasCount; ++page) {
        Platform::Canvas* canvas = PageCanvas(page);
        Platform::Component* screen = screens[static_cast<size_t>(page)];
        // A page without a canvas or a screen is left as it is, and so is a screen that sits on
        // the page object itself. Together with the parent check below, this makes a second call
        // change nothing.
        if (!canvas || !screen || &screen->object() == &canvas->object()) continue;
        Platform::GameObject& root = screen->object();
        if (root.parent() == &canvas->object()) continue;
        // An element's place is kept relative to its parent's rectangle, which the move changes:
        // the screen's elements keep their places at their anchors across it.
        std::vector<std::pair<Platform::RectTransform*, glm::vec2>> kept;
        // Must come before SetParent, while the old parent's rectangle still determines the
        // positions. They are put back last, once the screen has its final stretched size.
        KeepAnchoredPositions(root.transform(), kept);
        root.transform().SetParent(&canvas->object().transform(), false);
        Platform::RectTransform& rect = Platform::RectOf(root);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        for (const auto& [element, position] : kept) element->SetAnchoredPosition(position);
    }
}

void MainMenu::OnStart() {
    // Set directly, not through ChangeTierPage, as there is no earlier button to release. A later
    // SetToPage(2) then finds the page unchanged and leaves the button as it is, while
    // SetToPage(4) releases button 2 and selects button 4.
    currentPage = 2;
    PopCurrentPageButton();
    // The menu opens uncovered: the battle transition hidden, its scroll lock released.
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(engine())) transition->HideUI();
}

// The base class visits its own references first. The lists are walked entry by entry so that the
// visitor meets each reference itself.
void MainMenu::VisitRefs(Platform::RefVisitor& visit) {
    MainMenuUI::VisitRefs(visit);
    visit(menuContainer);
    visit(pageLayout);
    for (auto& r : pageCanvases) visit(r);
    for (auto& r : pillLabels) visit(r);
    for (auto& r : pills) visit(r);
    visit(screenmask);
    for (auto& r : pageButtons) visit(r);
    visit(scroll);
    visit(specialShopOffer);
    visit(specialChallengeCallout);
    for (auto& r : clanCalloutObjects) visit(r);
    visit(genericBlocker);
    visit(Shop);
}

Platform::Routine MainMenu::InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera*) {
    // Step 0 runs at once; every step reports its fraction and waits for the next rendered frame,
    // which it asks for at once: the menu is built as soon as its frames can run.
    if (screenmask) screenmask->SetEnabled(false);
    // Done before the first step because ConstructionStep reads pmc, and OnFrame ignores input
    // until the coordinator knows its menu. A null coordinator leaves pmc as it was.
    if (coordinator) {
        pmc = *coordinator;
        coordinator->mainMenu = *this;
    }
    // Steps without a case of their own still report their fraction and take a frame, so the
    // progress moves on evenly through all 18 entries.
    for (size_t step = 0; step < ConstructionFractions.size(); ++step) {
        ConstructionStep(step);
        if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine()))
            splash->ShowInitialLoad(ConstructionFractions[step], "MainMenu");
        co_await Platform::NextFrameAtOnce();
    }
    constructed = true;
    // The last step reports nothing: offline the splash goes now, online once the card of the
    // day has been asked for and the news and sign-in are done.
    if (const GameMaster* master = GameMaster::instance(engine()); master && master->offlineMode) {
        if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine())) splash->DoneInitialLoad();
    } else {
        // Also reached when there is no GameMaster: just an existing one in offline mode takes the
        // other branch.
        std::make_shared<GetCardOfTheDayWebRequest>(engine())->Send(true);
    }
}

// The work of one construction frame. The order of the steps carries dependencies: the screens are
// set up by step 14 before their scroll views are collected and the first page is chosen, and the
// routines that end the loading start after that.
void MainMenu::ConstructionStep(size_t step) {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* coordinator = pmc.get();
    // The screens themselves are made with the menu's template; their steps set them up.
    switch (step) {
        case 0:
            if (menuContainer) {
                menuContainer->SetAnchorMax({CanvasCount, 1});
                menuContainer->SetOffsetMin({0, 0});
                menuContainer->SetOffsetMax({0, 0});
            }
            HideSpecialShopOffer();
            HideSpecialChallengeCallout();
            if (AudioManager* audio = AudioManager::instance(eng)) audio->PlayNewMusic("MainMenuMusic");
            break;
        case 4:
            if (infoPanel) infoPanel->InitializeInfoPanel(coordinator, nullptr);
            break;
        case 5:
            if (ShopUI* shop = Shop.get()) shop->Initialize(coordinator);
            break;
        // Cleared well before step 15 starts DisableSplash, which online waits for this flag to
        // become true.
        case 8: newsFetched = false; break;
        case 11: RefreshHeaderStats(); break;
        case 12:
            if (deckBuilder) deckBuilder->Initialize(coordinator);
            break;
        case 13:
            // Initialize takes the player record by dereferencing it, so without a record this
            // step is skipped.
            if (victoryRewardUI && PlayerRecord()) victoryRewardUI->Initialize(*PlayerRecord());
            break;
        case 14: {
            if (clanScreen) clanScreen->Initialize(coordinator);
            if (challengeUI) challengeUI->Initialize();
            if (battleScreen) battleScreen->Initialize(coordinator);
            if (runeSelectionUI) runeSelectionUI->RefreshRunes(true);
            // Emptied first so that building the menu again does not list a view twice. The search
            // runs after the screens' Initialize calls, so scroll views they create are found too.
            childScrollRects.clear();
            if (menuContainer) CollectScrollRects(menuContainer->object(), childScrollRects);
            // A reference to the shared value, because the request is used up here: a startingPage
            // of 3 opens the clan page at x 0.75, then becomes -1. That fails Valid, so the next
            // build opens page 2 unless someone asks again.
            int32_t& startingPage = shared(eng).startingPage;
            SetToPage(Valid(startingPage) ? startingPage : 2);
            startingPage = -1;
            break;
        }
        case 15: {
            if (TutorialUI* tutorial = TutorialUI::instance(eng)) tutorial->RegisterMainMenuUI(this, coordinator);
            RefreshPillState();
            // Both routines run on beside the remaining steps; neither holds up the construction.
            StartRoutine(WaitAndDisableHorizontalLayout());
            StartRoutine(DisableSplash());
            // The battle cameras stay off until a battle interface registers with them.
            for (const Platform::Ref<DrovnCameraControl>& control : DrovnCameraControl::drovnCameras(eng))
                if (control && control->theCamera) control->theCamera->object().SetActive(false);
            break;
        }
        case 16:
            RefreshCalloutState();
            if (GameMaster* master = GameMaster::instance(eng); master && master->CurrentChallenges &&
                                                                 master->CurrentChallenges->Challenges)
                RefreshSpecialChallengeCallout(*master->CurrentChallenges->Challenges);
            QueuePendingDraftChests();
            break;
        default: break;
    }
}

// Draft chests still to be chosen from open on the chest popup, every one with the first one's tier.
void MainMenu::QueuePendingDraftChests() {
    const SDD::Player* player = PlayerRecord();
    // Nothing is queued without a player, pending rewards or a popup to show them.
    if (!player || !player->PendingDraftRewards || player->PendingDraftRewards->empty() || !chestPopupUI) return;
    const std::vector<SDD::ChestReward>& pending = *player->PendingDraftRewards;
    // The first reward decides for the whole list: if it offers no choices, no chest is queued.
    const auto& choices = pending.front().CardRewardChoices;
    if (!choices || choices->empty()) return;
    std::vector<SDD::ChestOpenPayload> chests;
    chests.reserve(pending.size());
    for (const SDD::ChestReward& reward : pending) {
        SDD::ChestOpenPayload& chest = chests.emplace_back();
        chest.Succeeded = true;
        // Each payload owns a full copy of the player record, so it does not depend on the
        // coordinator's record staying in place while the chests wait to be opened.
        chest.Player = std::make_unique<SDD::Player>(*player);
        chest.ChestId = reward.ChestId;
        // Two pending rewards of tiers 3 and 5 are thus both shown as tier 3, though each keeps
        // its own id and reward.
        chest.Tier = pending.front().ChestTier;
        chest.Reward = reward;
    }
    chestPopupUI->QueueRewards(std::vector<SDD::CardRewardObject>{}, std::move(chests), player, nullptr);
}

Platform::Routine MainMenu::DisableSplash() {
    // Offline the condition is false at once and the loop is never entered. Otherwise both the
    // news and the sign-in must be finished, and a missing GameMaster counts as online. The master
    // is looked up again on each frame, so a change of mode ends the wait.
    const auto waiting = [this] {
        const GameMaster* master = GameMaster::instance(engine());
        return !(master && master->offlineMode) && (!newsFetched || !socialAuthDone);
    };
    while (waiting()) co_await Platform::NextFrame();
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine())) splash->stayActive = false;
}

Platform::Routine MainMenu::WaitAndDisableHorizontalLayout() {
    // Gives the row time to size and place the pages before it is switched off. The deck screen is
    // reset after that, and the canvases out of view go dark last.
    co_await Platform::WaitSeconds(0.5f);
    if (pageLayout) pageLayout->SetEnabled(false);
    if (deckBuilder) deckBuilder->ResetUI();
    DisableInactivePages();
}

// ---------------------------------------------------------------------------------------------
// Arrivals on the menu

namespace {

// A missing popup counts as not displayed, so waiting for one that does not exist ends at once.
bool Displayed(const Platform::Ref<PopupHandler>& popup) { return popup && popup->IsDisplayed(); }

}  // namespace

int32_t MainMenu::LastLoginSeason(const Platform::Preferences& prefs, int32_t seasonId, int32_t displayLevel) {
    // The default decides for players with no stored season. In season 12 a player at level 5 gets
    // 11, which leaves the reset possible, while one at level 2 gets 12 and counts as up to date.
    return prefs.GetInt("LastLoginSeason", displayLevel > 2 ? seasonId - 1 : seasonId);
}

void MainMenu::OnMenuSceneActivated(bool isFirstActivation) {
    const GameMaster* master = GameMaster::instance(engine());
    const PlayerModelCoordinator* coordinator = pmc ? pmc.get() : master ? master->pmc.get() : nullptr;
    // A player on the way back into a battle gets none of the arrival popups.
    if (coordinator && coordinator->isReJoiningBattle) return;
    StartRoutine(WaitAndSendMainMenuLoadEvents(isFirstActivation));
}

bool MainMenu::CardReleasePending() const {
    const CardReleasePopup* release = CardReleasePopup::instance(engine());
    return release && release->pendingNewCardReleasePopup;
}

bool MainMenu::TierBusy() const {
    // The pending animation is shared state and counts even without a tierUI; the other two signs
    // are read from the screen itself.
    return TierUI::shared(engine()).tierChangeAnimationPending || (tierUI && (tierUI->TierShowPending || Displayed(tierUI->disabler)));
}

bool MainMenu::ChallengeProgressBusy() const {
    const ChallengeProgressUI* track = challengeUI ? challengeUI->challengeProgressUI.get() : nullptr;
    return track && (track->challengeCompleteShowing || track->victoryPending || track->lossPending ||
                     track->animateWinInProgress || track->animateLossInProgress);
}

// The reset is for players who took part before this season: either the inbox holds a prestige
// award, or the first login was no later than the end of the previous season. A stored season
// equal to or above the current one, or a running tutorial, rules it out.
bool MainMenu::SeasonResetDue(const SDD::SeasonRule& season, int32_t lastLoginSeason) const {
    const SDD::Player* player = PlayerRecord();
    if (!player || lastLoginSeason >= season.SeasonId || player->currentActiveTutorial != SDD::Tutorial::None) return false;
    // The conditional yields a copy of the entries, kept alive by the reference for the rest of
    // the function.
    const auto& entries = player->Inbox ? player->Inbox->entries : std::nullopt;
    const bool award = entries && std::any_of(entries->begin(), entries->end(), [](const SDD::PlayerInboxEntry& e) {
                           return e.EntryType == SDD::InboxEntryType::PrestigeAward;
                       });
    return award || (player->Stats && player->Stats->FirstLogin <= season.PreviousSeasonEndDate);
}

// Each test can cancel the vote on its own: the first activation, a vote already cast today,
// missing rules, too low a level, or a return from a trainer game or a replay.
bool MainMenu::VoteDue(bool isFirstActivation) const {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::Player* player = PlayerRecord();
    if (isFirstActivation || shared(eng).DisableCOTDVoteTrigger || !cardOfDayVotingUI || !master || !player) return false;
    if (cardOfDayVotingUI->VotedToday() || !pmc->cardOfTheDayInfo) return false;
    const auto& match = master->BattleRuleset ? master->BattleRuleset->MatchRuleset : std::nullopt;
    if (!match || player->DisplayLevel() < match->CardOfTheDayMinPlayerDisplayLevel) return false;
    if (GameMaster::Shared(eng).playingTrainer || GameMaster::Shared(eng).playingReplay) return false;
    const auto& cards = pmc->cardOfTheDayInfo->CardsToVoteForTomorrow;
    // One card that is not playable under the current rules cancels the whole vote.
    return cards && master->MetaRuleset &&
           std::all_of(cards->begin(), cards->end(), [&](int32_t id) { return master->MetaRuleset->IsCardPlayable(id); });
}

// Shows the arrival popups strictly one at a time: each stage waits until the previous popup has
// closed before deciding on its own. Members are tested again on every pass because they can go
// away while the routine sleeps.
Platform::Routine MainMenu::WaitAndSendMainMenuLoadEvents(bool isFirstActivation) {
    Platform::Engine& eng = engine();
    if (NotificationManager* notifications = NotificationManager::instance(eng)) notifications->UpdatePushToken();
    while (PushTokenUpdateWebRequest::requestEnRoute(eng)) co_await Platform::NextFrame();
    while (CardReleasePending()) co_await Platform::NextFrame();
    while (!cardOfTheDayUI || !cardOfDayVotingUI) co_await Platform::NextFrame();
    while (victoryRewardUI && victoryRewardUI->visible) co_await Platform::NextFrame();
    while (TierBusy()) co_await Platform::NextFrame();
    while (GetCardOfTheDayWebRequest::requestInProgress(eng)) co_await Platform::NextFrame();
    while (ChallengeProgressBusy()) co_await Platform::NextFrame();

    // The season reset, for a season not seen through to the end of these events.
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::Player* player = PlayerRecord();
    // Held by value, since it is needed again at the very end, many frames later, when the ruleset
    // may have been replaced.
    const std::optional<SDD::SeasonRule> season =
        master && master->MetaRuleset ? master->MetaRuleset->SeasonRule : std::nullopt;
    if (season && player && Prefs() && seasonResetUI &&
        SeasonResetDue(*season, LastLoginSeason(*Prefs(), season->SeasonId, player->DisplayLevel())))
        seasonResetUI->Initialize(true);
    while (seasonResetUI && Displayed(seasonResetUI->disabler)) co_await Platform::NextFrame();
    while (cardOfTheDayUI && Displayed(cardOfTheDayUI->disabler)) co_await Platform::NextFrame();

    // VoteDue reads the three flags that are cleared right below, so it has to come first.
    // Clearing them means that a trainer game, a replay or the trigger holds back one vote and not
    // the following ones.
    if (VoteDue(isFirstActivation)) cardOfDayVotingUI->ShowVotingUI(*pmc->cardOfTheDayInfo->CardsToVoteForTomorrow);
    GameMaster::Shared(eng).playingTrainer = false;
    GameMaster::Shared(eng).playingReplay = false;
    shared(eng).DisableCOTDVoteTrigger = false;
    while (cardOfDayVotingUI && Displayed(cardOfDayVotingUI->disabler)) co_await Platform::NextFrame();

    // Offers may appear from here on. One that is already pending is started now, unless its
    // container is on screen already.
    launchOfferCanShow = true;
    if (SpecialOfferCarouselUI* carousel = launchCarousel.get(); carousel && carousel->showSpecialOfferPending &&
                                                                 !(carousel->specialOfferContainer &&
                                                                   carousel->specialOfferContainer->ActiveInHierarchy()))
        carousel->ShowSpecialOffer();
    while (launchCarousel && (launchCarousel->specialOfferAnimating || launchCarousel->specialOfferShowing))
        co_await Platform::NextFrame();

    // Fetched again, because the pointers taken before the waits may no longer be current.
    master = GameMaster::instance(eng);
    player = PlayerRecord();
    const bool tutorial = TutorialUI::shared(eng).activeTutorial != SDD::Tutorial::None;
    if (dailyRewardUI && master && player && player->Inbox && !tutorial)
        if (const SDD::PlayerInboxEntry* today = player->Inbox->GetLoginEntryToday(ToDateTime(master->ClientTimeUTC())))
            dailyRewardUI->DisplayDailyLoginBonusMessage(*today);
    while (dailyRewardUI && Displayed(dailyRewardUI->disabler)) co_await Platform::NextFrame();

    // Stored last on purpose: if the menu goes away during the popups, the old value stays and the
    // season reset comes up again next time. Once 12 is stored, SeasonResetDue returns false for
    // season 12.
    if (season && Prefs()) Prefs()->SetInt("LastLoginSeason", season->SeasonId);
    if (TutorialUI::shared(eng).activeTutorial == SDD::Tutorial::None)
        if (SocialManager* social = SocialManager::instance(eng)) social->OnMainMenuLoaded();
    // Set when the whole chain has run through, not when it starts.
    finishedFirstLoadSequence = true;
}

// ---------------------------------------------------------------------------------------------
// Page moves

bool MainMenu::RefusedForFriendlyBattle() {
    // While the player waits for a friendly battle the menu stays where it is. This both answers
    // the question and shows the message, so call it once per attempt and stop when it returns
    // true.
    const ClanHubUI* hub = clanScreen ? clanScreen->clanHub.get() : nullptr;
    if (!hub || !hub->waitingForFriendlyBattle) return false;
    ShowFloatingText(Platform::Localization::Of(engine()).Get("FriendlyBattleWaitingError"));
    return true;
}

void MainMenu::ScrollToDeckBuildingPage() {
    // The refusal is tested first, so the message appears even for a press on the button of the
    // current page.
    if (!RefusedForFriendlyBattle() && currentPage != 1) ScrollToPage(1);
}
void MainMenu::ScrollToBattlePage() {
    if (!RefusedForFriendlyBattle() && currentPage != 2) ScrollToPage(2);
}
void MainMenu::ScrollToClanPage() {
    if (!RefusedForFriendlyBattle() && currentPage != 3) ScrollToPage(3);
}
void MainMenu::ScrollToChallengesPage() {
    if (!RefusedForFriendlyBattle() && currentPage != 4) ScrollToPage(4);
}

void MainMenu::ScrollToShopPage(bool /*goSlow*/) {
    if (RefusedForFriendlyBattle()) return;
    // Unlike the other pages there is no test for being there already. A request for gems or gold
    // made on the shop page must still reach OnCanvasScrollComplete, which MoveTierPageT calls
    // directly when the view is in place. The bool parameter has no effect.
    ScrollToPage(0);
    shopScrollPending = false;
}

Platform::RectTransform* MainMenu::PageButtonIcon(int32_t page) const {
    // Null for a page out of range, a missing button or a button without an icon, so callers have
    // to test the result.
    if (page < 0 || static_cast<size_t>(page) >= pageButtons.size()) return nullptr;
    const MainMenuFooterButtonUI* button = pageButtons[static_cast<size_t>(page)].get();
    return button && button->icon ? &Platform::RectOf(button->icon->object()) : nullptr;
}

void MainMenu::GotoGemShop() {
    // Tested here as well as in ScrollToShopPage, so that a refused request leaves no flag behind
    // to move the shop on some later visit.
    if (RefusedForFriendlyBattle()) return;
    // Must be set before the call below: with the shop already in view, the scroll completes
    // inside that call and reads the flag there.
    scrollToGems = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}
void MainMenu::GotoGoldShop() {
    if (RefusedForFriendlyBattle()) return;
    // The same order as for gems; on completion this flag leads to ScrollToGold.
    scrollToGold = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}
void MainMenu::GotoGemShopSlow() {
    if (RefusedForFriendlyBattle()) return;
    scrollToGemsSlow = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}

void MainMenu::ScrollToPage(int32_t pageIndex) {
    // All canvases go on first, since a move from page 0 to 4 passes the three pages between.
    // OnCanvasScrollComplete turns them off again.
    EnableAllPages();
    MoveTierPageT(pageIndex);
    ChangeTierPage(pageIndex);
    changingPages = true;
}

// Jumps without an animation, so the canvases out of view are switched off here rather than by the
// end of a tween. The vertical 1 is the top of the view.
void MainMenu::SetToPage(int32_t pageIndex) {
    if (scroll) scroll->SetNormalizedPosition({static_cast<float>(pageIndex) * PageStep, 1.0f});
    ChangeTierPage(pageIndex);
    DisableInactivePages();
}

float MainMenu::ScrollX() const { return scroll ? scroll->horizontalNormalizedPosition() : 0.0f; }

void MainMenu::MoveTierPageT(int32_t page) {
    const float target = static_cast<float>(page) * PageStep;
    const float x = ScrollX();
    // Already there, within moveThreshold on either side: the completion then runs inside this
    // call, not later. With a threshold of 0.01, an x of 0.495 counts as page 2 at 0.5.
    if (x + moveThreshold >= target && target >= x - moveThreshold) {
        OnCanvasScrollComplete();
        return;
    }
    // One scroll at a time: the old tween would otherwise keep pulling the view towards its own
    // target.
    canvasScrollTween.Kill();
    if (!scroll) return;
    Platform::Ref<MainMenu> self(*this);
    canvasScrollTween = Toolkit::TweenMember(scroll, &Platform::ScrollRect::normalizedPosition,
                                             &Platform::ScrollRect::SetNormalizedPosition, glm::vec2(target, 1.0f),
                                             SwipeScrollTime)
                            .SetEase(canvasScrollEaseCurve)
                            .OnComplete([self] {
                                if (self) self->OnCanvasScrollComplete();
                            });
}

void MainMenu::ChangeTierPage(int32_t newPage) {
    // A repeated page neither selects its button again nor counts as entering the shop or the
    // challenges.
    if (newPage == currentPage) return;
    // Both button calls act on currentPage, so the old button is released before the assignment
    // and the new one selected after it.
    UnpopCurrentPageButton();
    currentPage = newPage;
    PopCurrentPageButton();
    RefreshCalloutState();
    if (newPage == 0) EnteredShopPage();
    if (newPage == 4) EnteredChallengesPage();
}

void MainMenu::OnCanvasScrollComplete() {
    // The other screens are reset after a real change of page, not when a short drag merely
    // springs back.
    if (changingPages) {
        changingPages = false;
        ResetUIs(currentPage);
    }
    DisableInactivePages();
    ShopUI* shop = Shop.get();
    const auto waiting = [](const Platform::Ref<SpecialOfferCarouselUI>& carousel) {
        return carousel && carousel->showSpecialOfferPending &&
               !(carousel->specialOfferContainer && carousel->specialOfferContainer->ActiveInHierarchy());
    };
    // An offer is waiting when it is pending but its container is not on screen yet.
    const bool offerWaiting = shop && (waiting(shop->specialOfferCarouselA) || waiting(shop->specialOfferCarouselB));
    // On the shop page a waiting offer goes first: the scroll requests stay set for a later
    // completion. In every other case they are carried out and cleared, even if the player has
    // meanwhile gone to another page.
    if (currentPage != 0 || !offerWaiting) {
        if (shop) {
            if (scrollToGems) shop->ScrollToGemsSlow();
            if (scrollToGold) shop->ScrollToGold();
            if (scrollToGemsSlow) shop->ScrollToGemsSlow();
            if (scrollToChests) shop->ScrollToChests();
            if (scrollToDeals) shop->ScrollToDealsDelayed();
        }
        scrollToGems = scrollToGold = scrollToGemsSlow = scrollToChests = scrollToDeals = false;
        if (currentPage != 0) return;
    }
    // Reached with the shop as the current page, whether or not an offer is waiting.
    if (shop) shop->OnScrollToComplete();
}

// Returns every screen but the given one to its starting state, so the page just entered keeps
// what it shows. The clan browser also gets its first search here if it is visible and has not
// made one.
void MainMenu::ResetUIs(int32_t ignorePageIndex) {
    if (deckBuilder && ignorePageIndex != 1) deckBuilder->ResetUI();
    if (battleScreen && ignorePageIndex != 2) battleScreen->ResetUI();
    if (ShopUI* shop = Shop.get(); shop && ignorePageIndex != 0) shop->ResetUI();
    if (clanScreen && ignorePageIndex != 3) clanScreen->ResetUI();
    if (BrowseClansUI* browser = clanScreen ? clanScreen->clanBrowser.get() : nullptr;
        browser && browser->object().ActiveInHierarchy() && !browser->initialSearchMade)
        browser->RunDefaultSearch("");
    if (infoPanel) infoPanel->OnClosePress();
    RefreshPillState();
    RefreshCalloutState();
}

Platform::Canvas* MainMenu::PageCanvas(int32_t page) const {
    const auto index = static_cast<size_t>(page);
    // The sign is tested before the index is used, because a page of -1 turns into a huge size_t.
    return page >= 0 && index < pageCanvases.size() ? pageCanvases[index].get() : nullptr;
}

void MainMenu::DisableInactivePages() {
    // Just the Canvas component is switched; the page's objects stay active. A canvas already in
    // the right state is not touched.
    for (int32_t page = 0; page < CanvasCount; ++page)
        if (Platform::Canvas* canvas = PageCanvas(page); canvas && canvas->Enabled() != (page == currentPage))
            canvas->SetEnabled(page == currentPage);
}

void MainMenu::EnableAllPages() {
    for (int32_t page = 0; page < CanvasCount; ++page)
        if (Platform::Canvas* canvas = PageCanvas(page); canvas && !canvas->Enabled()) canvas->SetEnabled(true);
}

void MainMenu::SetScrollRectsEnabled(bool enabled) {
    // Stops the lists inside the pages from scrolling while the pages themselves are dragged. The
    // view named SpecialOfferUIScroll is left out and keeps its own state.
    for (const Platform::Ref<Platform::ScrollRect>& inner : childScrollRects)
        if (inner && inner->object().name() != "SpecialOfferUIScroll" && inner->Enabled() != enabled)
            inner->SetEnabled(enabled);
}

void MainMenu::PopCurrentPageButton() {
    // The list may hold fewer buttons than there are pages, so its size is tested as well as the
    // page number.
    if (Valid(currentPage) && static_cast<size_t>(currentPage) < pageButtons.size() && pageButtons[currentPage])
        pageButtons[currentPage]->ActivateSelectionVisuals();
}

void MainMenu::UnpopCurrentPageButton() {
    if (Valid(currentPage) && static_cast<size_t>(currentPage) < pageButtons.size() && pageButtons[currentPage])
        pageButtons[currentPage]->DeactivateSelectionVisuals();
}

void MainMenu::OnBrowseTabPress() {
    if (clanScreen) clanScreen->ShowClanBrowser();
}

// ---------------------------------------------------------------------------------------------
// Scroll locks

void MainMenu::SetScrollLock(bool isLocked, int32_t handlerID) {
    // Locks are held per handler. If 3 and 7 both lock and 3 lets go, the menu stays locked until
    // 7 does too. Locking twice with one id counts once, and releasing an id that holds nothing
    // changes nothing.
    const auto held = std::find(scrollLocks.begin(), scrollLocks.end(), handlerID);
    if (isLocked && held == scrollLocks.end()) scrollLocks.push_back(handlerID);
    if (!isLocked && held != scrollLocks.end()) scrollLocks.erase(held);
    lockTouchScroll = !scrollLocks.empty();
    if (scroll) scroll->SetEnabled(scrollLocks.empty());
}

// ---------------------------------------------------------------------------------------------
// The frame: swipes and keys

void MainMenu::OnFrame() {
    PlayerModelCoordinator* coordinator = pmc.get();
    if (!coordinator || !coordinator->mainMenu) return;
    // The delay before swipes count starts with the first frame on which the menu is registered,
    // not when the object is made.
    if (startTime == NotStarted) startTime = engine().time().UnscaledNow();
    const SharedDataDefinitions::Player* player = coordinator->player.get();
    // Swipes need a known player with no tutorial under way. The back key below is handled either
    // way.
    if (!lockTouchScroll && player && player->currentActiveTutorial == SharedDataDefinitions::Tutorial::None)
        SwipeProcessing();
    BackKey();
}

// Follows one press from start to release. The first movement beyond minScrollDist settles the
// direction for the whole press; a horizontal one then drags the pages, and the release moves on
// by one page or springs back.
void MainMenu::SwipeProcessing() {
    Platform::UiSystem& ui = Platform::UiSystem::Of(engine());
    const Platform::Input& input = ui.input();
    if (engine().time().UnscaledNow() >= startTime + startDelay) {
        const glm::vec2 pointer = input.MousePosition();
        const bool touches = input.TouchCount() > 0;
        // Without a touch the phase is Stationary, which counts as neither a press nor a release,
        // so the mouse alone decides.
        const Platform::TouchPhase phase = touches ? input.GetTouch(0).phase : Platform::TouchPhase::Stationary;
        const bool pressed = input.GetMouseButtonDown(0) || (touches && phase == Platform::TouchPhase::Began);
        const bool released = input.GetMouseButtonUp(0) ||
                              (touches && (phase == Platform::TouchPhase::Ended || phase == Platform::TouchPhase::Canceled));
        if (pressed) {
            mouseDownPosition = pointer;
            // A press let go within the same frame (a quick click) holds no page: the page move a
            // footer button started on that release goes on.
            if (!released && changingPages && canvasScrollTween.IsActive()) {
                // A press catches the pages in mid-move. changingPages stays set, so the screens
                // are still reset when the release sends the view on to currentPage.
                canvasScrollTween.Kill();
                canvasScrollTween = {};
            }
        }
        if (released) {
            mouseUpPosition = pointer;
            const auto dist = static_cast<float>(minScrollDist);
            if (swipeIsHorizontal && !horizontalLockTrigger) {
                // The distance counts from where the swipe was recognised, not from the press.
                // With minScrollDist 50, a press at 600 recognised at 540 turns the page if let go
                // at 480, but springs back at 500. The page limits keep the target between 0 and
                // 4.
                if (mouseDownPosition.x > mouseUpPosition.x + dist && currentPage <= 3) {
                    // Move before change: ChangeTierPage updates currentPage, and the other order
                    // would aim one page too far.
                    MoveTierPageT(currentPage + 1);
                    ChangeTierPage(currentPage + 1);
                    changingPages = true;
                } else if (mouseUpPosition.x > mouseDownPosition.x + dist && currentPage >= 1) {
                    MoveTierPageT(currentPage - 1);
                    ChangeTierPage(currentPage - 1);
                    changingPages = true;
                } else {
                    MoveTierPageT(currentPage);
                }
            } else {
                // Taps and vertical drags end here too. With the view in place this runs the
                // completion at once, and after a caught move it brings the view to rest on a
                // page.
                MoveTierPageT(currentPage);
            }
            swipeLock = false;
            swipeIsHorizontal = false;
            SetScrollRectsEnabled(true);
        } else if (!pressed && (input.GetMouseButton(0) || (touches && phase == Platform::TouchPhase::Moved))) {
            // Decided once per press: a drag that starts vertically stays with the inner list,
            // even if it later turns sideways.
            if (!swipeLock) {
                const glm::vec2 drag = pointer - mouseDownPosition;
                const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
                if (length > static_cast<float>(minScrollDist)) {
                    swipeLock = true;
                    const glm::vec2 direction = drag / length;
                    // Measured against both left and right. With an angle of 30, a drag of (60,
                    // 20) lies about 18 degrees off and is horizontal, while (40, 60) lies about
                    // 56 degrees off and is not.
                    if (AngleBetween(direction, {1, 0}) < horizontalSwipeAngle ||
                        AngleBetween(direction, {-1, 0}) < horizontalSwipeAngle) {
                        EnableAllPages();
                        swipeIsHorizontal = true;
                        // Dragging starts from this point, so the page does not jump by the
                        // distance already covered.
                        mouseDownPosition = pointer;
                        startingScrollX = ScrollX();
                        if (!mainMenuHorizontalLocked) SetScrollRectsEnabled(false);
                    }
                }
            } else if (swipeIsHorizontal && !mainMenuHorizontalLocked) {
                // Repeated on each frame, because a scroll still settling from before can complete
                // during the drag and switch the neighbouring pages off.
                EnableAllPages();
                const float width = std::max(1.0f, ui.ScreenSize().x);
                // A drag across the whole screen moves one page. On a width of 1080, starting at
                // 0.5, 270 to the left gives -0.25 * -0.25 = 0.0625, so x is 0.5625. The clamp
                // stops the drag at the first and last page.
                const float x = std::clamp(startingScrollX + (pointer.x - mouseDownPosition.x) / width * -PageStep, 0.0f, 1.0f);
                if (scroll) scroll->SetNormalizedPosition({x, scroll->verticalNormalizedPosition()});
            }
        }
    }
    // The release reads whether an inner list was dragged in the previous frame: its drag-end may
    // have cleared the live flag before this frame's step.
    horizontalLockTrigger = mainMenuHorizontalLocked;
}

void MainMenu::BackKey() {
    Platform::Engine& eng = engine();
    const Platform::Input& input = Platform::UiSystem::Of(eng).input();
    // Escape goes to the first taker in a fixed order: a tutorial swallows it, then a registered
    // back button may use it, then a loading or transition screen, then a chat field being typed
    // in. If none of them applies, the player is asked whether to close the application.
    if (input.GetKeyDown(Platform::KeyCode::Escape)) {
        const bool tutorial = TutorialUI::instance(eng) &&
                              TutorialUI::shared(eng).activeTutorial != SharedDataDefinitions::Tutorial::None;
        if (tutorial) return;
        if (BackButtonComponent::ActivateBackButton(eng)) return;
        LoadingUI* loading = LoadingUI::instance(eng);
        BattleTransitionUI* transition = BattleTransitionUI::instance(eng);
        const bool loadingShown = loading && loading->canvas && loading->canvas->Enabled();
        const bool transitionShown = transition && transition->mainCanvas && transition->mainCanvas->Enabled();
        if (loadingShown || transitionShown) {
            // The loading screen is told of the key even when it is the transition that covers the
            // menu.
            if (loading) loading->backbuttonhit = true;
            return;
        }
        const ClanHubUI* hub = clanScreen ? clanScreen->clanHub.get() : nullptr;
        // A field whose input was just cancelled counts as typing too, so the key that ends the
        // typing does not also bring up the question.
        const bool chatTyping = hub && ((hub->messageInputField && hub->messageInputField->isFocused()) || hub->inputFieldCanceled);
        if (!chatTyping) {
            if (InfoPopupUI* popup = InfoPopupUI::instance(eng)) {
                const Platform::Localization& text = Platform::Localization::Of(eng);
                // The callbacks capture the engine, not the menu, and look up their objects when
                // pressed, so they do not depend on this menu still being there.
                popup->ShowInfo(text.Get("Close_Application_Message"), text.Get("Close_Application_Title"), false,
                                [&eng] {
                                    if (GameMaster* master = GameMaster::instance(eng)) master->CloseApp();
                                },
                                text.Get("Yes"), [&eng] {
                                    if (InfoPopupUI* open = InfoPopupUI::instance(eng)) open->Close();
                                },
                                text.Get("No"));
            }
        }
    }
    if (input.GetKeyDown(Platform::KeyCode::K))
        if (CardReleasePopup* release = CardReleasePopup::instance(eng)) release->Show(87);
}

}  // namespace Quarrystone::Drovn::Game
