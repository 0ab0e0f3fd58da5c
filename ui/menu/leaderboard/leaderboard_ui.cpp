/*
 * Runs the leaderboard popup: it holds the current view and filter, asks the server for the
 * matching board, and splits the reply into a banner for first place and a scrolling list for the
 * rest. A change of view or filter is stored, redrawn and passed to QueryLB, which empties the
 * board and sends a request; the reply comes back later to one of the Got methods. The view may
 * have changed by then, so it is checked before anything is drawn. Last season's rows are kept and
 * serve both the preview and a full board.
 */
#include "ui/menu/leaderboard/leaderboard_ui.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "rules/json/record.h"
#include "server/clan_requests.h"
#include "server/leaderboard_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Localization;

namespace {

// The end, 1015, lies past the right edge of a banner 960 wide, so the shine has left it before
// jumping back. A round lasts 2 + 0.5 + 2 = 4.5 seconds, with 4 seconds of rest between sweeps.
constexpr float kShineEnd = 1015, kShineSeconds = 0.5f, kShineWait = 2;
constexpr float kOpenScale = 0.85f, kOpenSeconds = 0.25f;

void SetActive(const Platform::Ref<Platform::GameObject>& o, bool active) {
    if (Platform::GameObject* g = o.get()) g->SetActive(active);
}

void WriteText(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}

// Gives null both for an index past the end and for an empty reference, so callers need one test.
template <class T>
T* At(const std::vector<Platform::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

// Record k always stands for row k; GotFriendLeaderboardData relies on this to add pictures. The
// strings that would replace rank and score stay empty, so rows show the numbers.
std::vector<LeaderboardEntryData> LeaderboardRecords(const SDD::LeaderboardRows& rows, SDD::LeaderboardView view) {
    std::vector<LeaderboardEntryData> records;
    records.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        LeaderboardEntryData r;
        r.name = rows[i].name;
        r.score = rows[i].points;
        r.rank = rows[i].place;
        r.Id = rows[i].id;
        r.lbViewType = view;
        records.push_back(std::move(r));
    }
    return records;
}

void LeaderboardScreen::OnCreate() { RegisterInstance<LeaderboardUI>(*this); }

void LeaderboardScreen::VisitRefs(Platform::RefVisitor& visit) {
    visit(disabler);
    visit(smartLeaderboardList);
    visit(seasonStatusUI);
    visit(filterButtonImages);
    visit(title);
    visit(leaderboardTabImages);
    visit(tabShadows);
    visit(tabGlows);
    visit(tabRects);
    visit(battleScreenUi);
    for (auto* r : {&filterArea, &facebookArea, &lastSeasonPreviewArea, &lastReasonReturnButton}) visit(*r);
    visit(pageContainer);
    visit(darkBackgroundImages);
    visit(lightBackgroundImages);
    visit(lastSeasonEntries);
    visit(HideIfEmpty);
    visit(FirstName);
    visit(FirstVP);
    visit(topLeaderShineRect);
    visit(leaderParticles);
}

// Null when there is no GameMaster or it holds no coordinator, so callers test the result.
PlayerModelCoordinator* LeaderboardScreen::Coordinator() const {
    GameMaster* master = GameMaster::instance(const_cast<LeaderboardScreen*>(this)->engine());
    return master ? master->pmc.get() : nullptr;
}

// ----- opening and closing -----

void LeaderboardScreen::Show(PlayerModelCoordinator* coordinator) {
    if (coordinator && coordinator->mainMenu && !battleScreenUi) battleScreenUi = coordinator->mainMenu->battleScreen;
    // Both setters return at once if their value is already set, as when the popup was closed on
    // the global players' board. The direct calls that follow make sure the looks and the rows are
    // fresh in that case too.
    SetCurrentFilter(SDD::LeaderboardFilter::Global);
    SetCurrentView(View::Player);
    SetViewColors(false);
    SetFilterGreyscale();
    QueryLB();
    LeaderShine();
    // Asked for on each opening until rows have arrived.
    if (lastSeasonResults.empty()) std::make_shared<LastSeasonLeaderboadWebRequest>(engine())->Send(nullptr);
    if (disabler) disabler->Show();
    PlayOpenTween();
    if (SeasonStatusUI* strip = seasonStatusUI.get()) {
        strip->Initialize();
        strip->SnapSliderToEnd();
    }
}

// The shine loops without end, so it has to be stopped here. View and filter stay as they are
// until Show resets them.
void LeaderboardScreen::Hide() {
    if (disabler) disabler->Hide();
    topLeaderShineSequence.Kill();
    if (leaderParticles) leaderParticles->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

// From last season, back leads to the players' board first, and a second press closes the popup.
void LeaderboardScreen::OnBackButtonPress() {
    if (view_ == View::LastSeason) SetCurrentView(View::Player);
    else Hide();
}

// view_ is set before the two calls because both read it. Asking for the view already shown sends
// no request.
void LeaderboardScreen::SetCurrentView(View view) {
    if (view == view_) return;
    view_ = view;
    SetViewColors(true);
    QueryLB();
}

void LeaderboardScreen::SetCurrentFilter(SDD::LeaderboardFilter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    SetFilterGreyscale();
    QueryLB();
}

// ----- looks -----

void LeaderboardScreen::SetViewColors(bool animateTab) {
    const auto v = static_cast<size_t>(view_);
    // The friends' and last season's boards are fetched without a filter.
    SetActive(filterArea, view_ == View::Player || view_ == View::Clans);
    for (size_t tab = 0; tab < 3; ++tab) {
        Platform::Image* image = At(leaderboardTabImages, tab);
        if (!image) continue;
        Platform::Image* shadow = At(tabShadows, tab);
        if (tab == v) {
            // Shadow and image go to the same index; the image is moved second, so it is the one
            // that ends up there.
            if (shadow) shadow->transform().SetSiblingIndex(lastTabObjectIndex);
            image->transform().SetSiblingIndex(lastTabObjectIndex);
        } else if (shadow) {
            // Undoes the move above for a tab that was selected before.
            shadow->transform().SetSiblingIndex(0);
        }
    }
    for (const auto& image : darkBackgroundImages)
        if (image && v < darkBackgrounds.size()) image->color = darkBackgrounds[v];
    for (const auto& image : lightBackgroundImages)
        if (image && v < lightBackgrounds.size()) image->color = lightBackgrounds[v];
    // Starts at 1: the first tab's button stays during last season, while the others make room for
    // the return button.
    for (size_t tab = 1; tab < leaderboardTabImages.size(); ++tab)
        if (Platform::Image* image = leaderboardTabImages[tab].get()) image->object().SetActive(view_ != View::LastSeason);
    SetActive(lastReasonReturnButton, view_ == View::LastSeason);
    if (animateTab && view_ != View::LastSeason) AnimateTab(static_cast<int32_t>(view_));
}

// The tweens are killed before the values are restored, or they would write over them. A tween
// stopped midway leaves its last value behind, hence the reset of scales and glows.
void LeaderboardScreen::ResetTabTweens() {
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    for (const auto& rect : tabRects)
        if (rect) rect->transform().SetLocalScale(glm::vec3(1));
    for (size_t i = 0; i < tabGlows.size(); ++i)
        if (Platform::Image* glow = tabGlows[i].get(); glow && i < tabGlowColors.size()) glow->color = tabGlowColors[i];
}

// All tabs are reset first, so a quick change doesn't leave the former tab enlarged or bright. The
// glow jumps to full alpha and fades to its resting colour, with the template's values from 1 to
// 0.3.
void LeaderboardScreen::AnimateTab(int32_t tabIndex) {
    ResetTabTweens();
    const auto i = static_cast<size_t>(tabIndex);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (Platform::RectTransform* rect = At(tabRects, i))
        tabPunchTween = Toolkit::PunchLocalScale(tweens, rect->transform(), {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    if (Platform::Image* glow = At(tabGlows, i); glow && i < tabGlowColors.size()) {
        const Platform::Color colour = tabGlowColors[i];
        glow->color = {colour.r, colour.g, colour.b, 1};
        tabGlowTween = Toolkit::TweenColor(tweens, *glow, colour, tabGlowDuration).SetEase(Platform::Ease::OutCubic);
    }
}

// Marks the chosen filter by sprite, not by colour. Without a SpriteManager the buttons keep what
// they have.
void LeaderboardScreen::SetFilterGreyscale() {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    for (size_t i = 0; i < 3; ++i)
        if (Platform::Image* button = At(filterButtonImages, i))
            button->sprite = sprites->GetButtonSprite(i == static_cast<size_t>(filter_) ? selectedFilterSprite : deselectedFilterSprite);
}

// An earlier opening's tween is killed first, or both would write the scale. The page drops to
// 0.85 at once, and OutBack carries it slightly past 1 before it settles.
void LeaderboardScreen::PlayOpenTween() {
    openSequence.Kill();
    Platform::RectTransform* page = pageContainer.get();
    if (!page) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    page->transform().SetLocalScale(glm::vec3(kOpenScale));
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, page->transform(), glm::vec3(1), kOpenSeconds).SetEase(Platform::Ease::OutBack), "page scales");
}

void LeaderboardScreen::LeaderShine() {
    if (leaderParticles) leaderParticles->Play();
    topLeaderShineSequence.Kill();
    Platform::RectTransform* shine = topLeaderShineRect.get();
    if (!shine) return;
    // The tween below is given only its end, so the start has to be set here; an earlier run may
    // have been stopped midway.
    shine->SetAnchoredPosition({startingTweenPos, shine->anchoredPosition().y});
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    topLeaderShineSequence = t.sequence;
    t.Pause(kShineWait);
    t.Append(Toolkit::TweenAnchoredX(tweens, *shine, kShineEnd, kShineSeconds).SetEase(leaderShineCurve), "shine moves");
    t.Pause(kShineWait);
    topLeaderShineSequence.SetLoops(-1, Platform::LoopType::Restart);
}

// Polled because the login state can change outside this class. facebookShown_ keeps the last
// result, so the area is switched only on a change.
void LeaderboardScreen::OnFrame() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    const bool shown = sdk && sdk->IsInitialized() && view_ == View::Friends && !sdk->IsLoggedIn();
    if (facebookShown_ == shown) return;
    facebookShown_ = shown;
    SetActive(facebookArea, shown);
}

void LeaderboardScreen::FacebookClick() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk || !sdk->IsInitialized() || sdk->IsLoggedIn()) return;
    if (SocialManager* social = SocialManager::instance(engine())) social->CallFBLogin();
}

// ----- the boards -----

void LeaderboardScreen::SetHideIfEmpty(bool shown) {
    // The parameter reads against the name: true shows the banner and the list, false hides them.
    for (const auto& o : HideIfEmpty) SetActive(o, shown);
}

// Empties the board before asking, so nothing of the former one can be seen or opened from the
// banner during the wait. It stays hidden until ShowRows or ShowTopLastSeason has rows to show.
void LeaderboardScreen::QueryLB() {
    if (SmartListScroller* list = smartLeaderboardList.get()) ShowLeaderboard(*list, nullptr, nullptr);
    WriteText(FirstName, "");
    WriteText(FirstVP, "");
    FirstPublicProfileID.clear();
    FirstClanID.clear();
    SetActive(lastSeasonPreviewArea, false);
    SetHideIfEmpty(false);
    Platform::Engine& eng = engine();
    const PlayerModelCoordinator* pmc = Coordinator();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // The callbacks hold this reference instead of `this`; if it is empty when a reply comes, the
    // reply is dropped.
    const Platform::Ref<LeaderboardScreen> self(*this);
    const auto reply = [self](void (LeaderboardScreen::*handler)(const SDD::LeaderboardRows&, View)) {
        return [self, handler](const SDD::LeaderboardRows& rows, View view) {
            if (LeaderboardScreen* screen = self.get()) (screen->*handler)(rows, view);
        };
    };
    // Used when there is no player; being static, it stays valid after this call.
    static const SDD::Player kNoPlayer;
    switch (view_) {
    case View::Player:
        // Has to follow the clearing above, since it turns the preview on again.
        ShowTopLastSeason();
        std::make_shared<LeaderboadWebRequest>(eng)->Send(View::Player, filter_, player ? *player : kNoPlayer,
                                                           reply(&LeaderboardScreen::GotLeaderboardData));
        break;
    case View::Clans:
        std::make_shared<LeaderboadWebRequest>(eng)->Send(View::Clans, filter_, player ? *player : kNoPlayer,
                                                           reply(&LeaderboardScreen::GotLeaderboardData));
        break;
    case View::Friends:
        std::make_shared<LeaderboadWebRequest>(eng)->SendFriendLB(reply(&LeaderboardScreen::GotFriendLeaderboardData));
        break;
    case View::LastSeason:
        ShowLastSeason();
        // Skips the common title below, because ShowLastSeason writes its own.
        return;
    }
    WriteText(title, Localization::Of(eng).Get("LeaderboardTitle"));
}

// Of ten records, the first fills the banner and nine go to the list, whose position 0 is then
// second place.
void LeaderboardScreen::ShowRows(std::vector<LeaderboardEntryData> records, View view) {
    if (records.empty()) return;
    SetHideIfEmpty(true);
    const LeaderboardEntryData& first = records.front();
    WriteText(FirstName, first.name);
    WriteText(FirstVP, std::to_string(first.score));
    // QueryLB has emptied both ids, so the one filled here tells ShowFirstPlaceInfo what to open.
    // Friends and last season count as players.
    if (view == View::Clans) FirstClanID = first.Id;
    else FirstPublicProfileID = first.Id;
    if (SmartListScroller* list = smartLeaderboardList.get()) {
        // `first` refers into records, so it must not be read after this erase.
        records.erase(records.begin());
        ShowLeaderboard(*list, std::make_shared<const std::vector<LeaderboardEntryData>>(std::move(records)), battleScreenUi.get());
    }
}

void LeaderboardScreen::GotLeaderboardData(const SDD::LeaderboardRows& rows, View dataView) {
    const bool clans = dataView == View::Clans;
    std::vector<LeaderboardEntryData> records = LeaderboardRecords(rows, dataView);
    // The clan hub's place, from any clans reply, shown or not.
    const PlayerModelCoordinator* pmc = Coordinator();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (clans && player && player->ClanID && !player->ClanID->empty()) {
        ClanHubUI* hub = pmc->mainMenu && pmc->mainMenu->clanScreen ? pmc->mainMenu->clanScreen->clanHub.get() : nullptr;
        const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.Id == *player->ClanID; });
        if (found != records.end()) {
            // Counted from 0 by order in the reply: the third clan gives 2, whatever place its row
            // carries.
            const auto position = static_cast<int32_t>(found - records.begin());
            if (hub) hub->RefreshLeaderboardInfo(position);
            // The default of -1 is never a position, so the first one found is stored; after that
            // only a change is written.
            if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs; prefs && prefs->GetInt("ClanHubRank", -1) != position)
                prefs->SetInt("ClanHubRank", position);
        } else if (hub) {
            hub->DisableLeaderboardDisplay();
        }
    }
    // A reply can come too late: if Friends is chosen while a clans request is under way, dataView
    // is Clans and view_ is Friends, so the rows stop here. By then the clan hub has already been
    // served.
    if (!disabler || !disabler->IsDisplayed() || records.empty() || dataView != view_) return;
    WriteText(title, Localization::Of(engine()).Get("LeaderboardTitle"));
    ShowRows(std::move(records), view_);
}

void LeaderboardScreen::GotFriendLeaderboardData(const SDD::LeaderboardRows& rows, View) {
    if (view_ != View::Friends) return;
    std::vector<LeaderboardEntryData> records = LeaderboardRecords(rows, View::Friends);
    if (records.empty()) return;
    if (const SocialManager* social = SocialManager::instance(engine())) {
        // A friend with no facebookId, no entry in myFriends or no picture keeps an empty image,
        // and the record is still shown.
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::string& facebook = rows[k].facebookId;
            if (!facebook.empty())
                if (const auto friendIt = social->myFriends.find(facebook); friendIt != social->myFriends.end() && friendIt->second.profilePic)
                    records[k].image = *friendIt->second.profilePic;
        }
    }
    WriteText(title, Localization::Of(engine()).Get("LeaderboardTitle"));
    ShowRows(std::move(records), View::Friends);
}

void LeaderboardScreen::GotLastSeasonData(const SDD::LeaderboardRows& rows) {
    // Kept whatever the view is; QueryLB draws the preview from it when the players' view returns.
    lastSeasonResults = rows;
    ShowTopLastSeason();
}

void LeaderboardScreen::ShowTopLastSeason() {
    const std::vector<LeaderboardEntryData> records = LeaderboardRecords(lastSeasonResults, View::Player);
    if (records.empty() || view_ != View::Player) return;
    SetHideIfEmpty(true);
    // The preview's rows are fixed: with a count of three and two records, the third row is
    // switched off.
    for (size_t k = 0; k < static_cast<size_t>(lastSeasonPreviewCount); ++k) {
        LeaderboardEntryUI* row = At(lastSeasonEntries, k);
        if (!row) continue;
        if (k < records.size()) {
            row->BattleScreenUi = battleScreenUi;
            row->SetupItemData(records[k], static_cast<int32_t>(k), false);
        }
        row->object().SetActive(k < records.size());
    }
    SetActive(lastSeasonPreviewArea, true);
}

// Sends no request; with no kept rows the board stays as empty as QueryLB left it.
void LeaderboardScreen::ShowLastSeason() {
    if (!disabler || !disabler->IsDisplayed()) return;
    std::vector<LeaderboardEntryData> records = LeaderboardRecords(lastSeasonResults, View::LastSeason);
    if (records.empty()) return;
    WriteText(title, Localization::Of(engine()).Get("LastSeason"));
    ShowRows(std::move(records), View::LastSeason);
}

void LeaderboardScreen::ShowFirstPlaceInfo() {
    if (!FirstPublicProfileID.empty()) {
        if (BattleScreenUI* page = battleScreenUi.get()) page->ViewProfile(FirstPublicProfileID);
    }
    if (FirstClanID.empty()) return;
    PlayerModelCoordinator* pmc = Coordinator();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (!menu) return;
    menu->ScrollToClanPage();
    Platform::Engine& eng = engine();
    // The callback holds the engine and looks the menu up again when the answer arrives, so it
    // needs neither this screen nor the menu found above to be there still.
    std::make_shared<ClanInfoWebRequest>(eng)->Send(
        FirstClanID,
        [&eng](const SDD::ClanInfoPayload& info) {
            GameMaster* m = GameMaster::instance(eng);
            MainMenuUI* mm = m && m->pmc ? m->pmc->mainMenu.get() : nullptr;
            if (ClanUI* clan = mm ? mm->clanScreen.get() : nullptr) clan->ShowClanInfo(info);
        },
        0);
}

void LeaderboardScreen::GotoSeasonUI() {
    PlayerModelCoordinator* pmc = Coordinator();
    if (MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr) menu->ShowSeasonResetUI();
}

}  // namespace Quarrystone::Drovn::Game
