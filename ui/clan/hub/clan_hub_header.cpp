// The clan hub around its list: the header (name, score, badge, online members, leaderboard rank),
// the clan chest banner with its countdown, the clan tab's animation and the player's own friendly
// battle challenge from composing it to cancelling it.

#include <algorithm>
#include <chrono>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "platform/ui/rect_transform.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/challenge_requests.h"
#include "server/clan_requests.h"
#include "server/leaderboard_requests.h"
#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/friendly/friendly_battle.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Compares with the object's own flag, not its state in the hierarchy, so a child under a hidden
// parent still gets the right flag. A null reference is ignored, which lets callers pass optional
// widgets unchecked.
void HeaderSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// Skips the write when the text is already there. The chest countdown comes through here each
// second, and most refreshes bring the same values again.
void HeaderSetText(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Unlike HeaderSetActive this asks about the hierarchy: an object whose own flag is on still
// counts as not shown while a parent is off.
bool HeaderShown(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveInHierarchy(); }

std::string HeaderN0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

// StartFriendlyBattleRequest takes the main menu's scroll lock with this number and
// OnFriendlyBattleCancel releases it with the same one, so both must keep using this constant.
constexpr int32_t kFriendlyBattleScrollLock = -50;
// The largest int32_t, passed as the price argument when the chest popup is opened only for
// information.
constexpr int32_t kLargestGemPrice = 2147483647;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The clan chest period's rules

bool ClanChestCollectable(const SDD::Clan& clan, const SDD::Player& player, const SDD::ClanRuleset& rules, DateTime now) {
    return MayCollectClanChest(rules, clan, clan, player, now);
}

// A clan takes part only if it was founded strictly before the current period began; one founded
// at the very start instant waits for the next. Both ids must be present before they are compared,
// so a player without a clan gets false.
bool ClanTakesPartInChestPeriod(const SDD::Clan& clan, const SDD::Player& player) {
    return player.ClanID && clan.id && *player.ClanID == *clan.id && clan.CreationDate < clan.CurrentChestPeriodStartTime();
}

ClanChestBannerView ClanChestProgressFor(const SDD::ClanRuleset& rules, int32_t total) {
    ClanChestProgressView screen = ClanChestProgressOf(rules, total);
    // Without a progress table there is no target to count towards, so the text is replaced by the
    // plain formatted total. Slider and level still come from ClanChestProgressOf.
    if (!rules.clanChestProgress || rules.clanChestProgress->empty()) screen.progress = HeaderN0(total);
    return ClanChestBannerView{std::move(screen.progress), screen.slider, std::move(screen.level),
                               ClanChestInfoTier(rules, total)};
}

// ---------------------------------------------------------------------------------------------
// Showing the hub

void ClanHub::SizeFooterSpacer() {
    // The ratio is a divisor below, so zero or a negative value leaves the layout's height as it
    // was.
    if (!footerSpacerLayout || footerButtonsAspectRatio <= 0) return;
    // The canvas on the hub's top-most parent.
    Platform::Transform* top = nullptr;
    // The walk goes on to the root and overwrites the result at each canvas it meets, so nested
    // canvases lose to the outermost one.
    for (Platform::Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().Find<Platform::Canvas>()) top = t;
    if (!top) return;
    const float width = Platform::RectOf(top->object()).rect().width;
    footerSpacerLayout->preferredHeight = width / footerButtonsAspectRatio - heightOffset;
}

// Fills the header from the clan the coordinator already holds, then asks for newer data. The
// player sees the known name, score and badge at once, and RefreshInfo can overwrite them later.
void ClanHub::Show() {
    SizeFooterSpacer();
    object().SetActive(true);
    Platform::RectTransform& rect = Platform::RectOf(object());
    // Only the vertical position is set; x keeps the value it had. The same offset is subtracted
    // in SizeFooterSpacer, so the two have to change together.
    rect.SetAnchoredPosition({rect.anchoredPosition().x, heightOffset});
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc) return;
    if (pmc->playerClan) {
        HeaderSetText(clanNameLabel, pmc->playerClan->Name.value_or(""));
        HeaderSetText(clanScoreLabel, HeaderN0(pmc->playerClan->Score));
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            sprites->SetClanArt(&*pmc->playerClan, clanBorder.get(), clanBackground.get(), clanIcon.get());
    }
    // The member count isn't known yet, so the label's parent is hidden with it. UpdateOnlineLabel
    // switches the parent on again once it has numbers.
    if (onlineMembersLabel) {
        if (Platform::Transform* parent = onlineMembersLabel->transform().parent()) parent->object().SetActive(false);
    }
    NoteShownClan();
    pmc->GetUpdatedClan(0);
    RefreshClanBanner();
    if (chatBoxCanvasGroup) chatBoxCanvasGroup->alpha = 0;
    if (pmc->player)
        std::make_shared<LeaderboadWebRequest>(engine())->Send(SDD::LeaderboardView::Clans, SDD::LeaderboardFilter::Global,
                                                               *pmc->player, nullptr);
}

void ClanHub::Hide() {
    object().SetActive(false);
    if (clanChestUI) clanChestUI->Hide();
}

// Takes name and score from the payload but the badge from the coordinator's own clan. The payload
// is kept in currentInfo because OnClanChestPress opens the chest screen from it and does nothing
// until one has been stored.
void ClanHub::RefreshInfo(const SDD::ClanInfoPayload& payload) {
    if (payload.clan) {
        HeaderSetText(clanNameLabel, payload.clan->Name.value_or(""));
        HeaderSetText(clanScoreLabel, HeaderN0(payload.clan->Score));
    }
    PlayerModelCoordinator* pmc = Pmc();
    if (SpriteManager* sprites = SpriteManager::instance(engine()); sprites && pmc && pmc->playerClan)
        sprites->SetClanArt(&*pmc->playerClan, clanBorder.get(), clanBackground.get(), clanIcon.get());
    RefreshClanBanner();
    if (clanChestUI) clanChestUI->RefreshInfo(payload);
    currentInfo = payload;
}

void ClanHub::UpdateOnlineLabel(const SDD::ClanInfoPayload& clanInfo) {
    const int32_t members = clanInfo.clan ? clanInfo.clan->MemberCount() : 0;
    // The online count is capped at the member count so that the label can't show more online than
    // belong: 12 online of 10 members reads "10/10". A payload without a clan gives "0/0".
    const std::string text = HeaderN0(std::min(clanInfo.onlineCount, members)) + "/" + HeaderN0(members);
    HeaderSetText(onlineMembersLabel, text);
    HeaderSetText(friendlyBannerMembersLabel, text);
    if (onlineMembersLabel) {
        if (Platform::Transform* parent = onlineMembersLabel->transform().parent()) parent->object().SetActive(true);
    }
}

// ---------------------------------------------------------------------------------------------
// The clan chest banner

const SDD::ClanRuleset* ClanHub::ClanRules() const {
    // Meta rules without clan rules read as rules without chest levels.
    static const SDD::ClanRuleset none;
    const GameMaster* master = GameMaster::instance(engine());
    if (!master || !master->MetaRuleset) return nullptr;
    return master->MetaRuleset->clanRuleset ? &*master->MetaRuleset->clanRuleset : &none;
}

// Whatever is missing, be it player, clan, game master or rules, counts as nothing to collect.
// Banner, press handler and countdown all ask here, so they agree on the chest's state.
bool ClanHub::PlayerCanCollect() const {
    const PlayerModelCoordinator* pmc = Pmc();
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::ClanRuleset* rules = ClanRules();
    if (!pmc || !pmc->player || !pmc->playerClan || !master || !rules) return false;
    return ClanChestCollectable(*pmc->playerClan, *pmc->player, *rules, ToDateTime(master->ClientTimeUTC()));
}

// Decides from clan data, time and the player's last toggle whether the banner is open. It can be
// called at any time: an open banner only has its contents renewed, and a closed one stays closed
// without animating again.
void ClanHub::RefreshClanBanner() {
    const PlayerModelCoordinator* pmc = Pmc();
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::ClanRuleset* rules = ClanRules();
    const SDD::Clan* clan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // The clan record decides; rules without levels show the shields against none.
    const bool takesPart = rules && clan && player && ClanTakesPartInChestPeriod(*clan, *player);
    bool show = false;
    // takesPart is true only when clan, player and rules are all non-null, which is what makes the
    // dereferences in this block valid.
    if (takesPart && clan->ClanChestProgress && master) {
        const DateTime now = ToDateTime(master->ClientTimeUTC());
        // Someone who joined after the period began doesn't see it as running, while joining
        // exactly at the start still counts. With a start on day 5, joining on day 5 at the same
        // instant passes and joining on day 6 fails.
        const bool running = now < clan->ChestEndTime && !(clan->CurrentChestPeriodStartTime() < player->ClanJoinDate);
        // A press to show wins over everything else here, even after the period has ended. A press
        // to hide beats both a collectable chest and a running period, so later refreshes don't
        // reopen what the player closed.
        show = showClanBannerPressed || (PlayerCanCollect() && !hideClanBannerPressed) || (running && !hideClanBannerPressed);
    }
    if (show) {
        ShowClanBanner();
    } else {
        CloseClanChestBanner();
        SetClanChestButtonState(true);
    }
    // The toggle button depends only on taking part, not on the banner being open, so a player who
    // closed the banner can still bring it back.
    if (clanChestButton) HeaderSetActive(Platform::Ref<Platform::GameObject>(clanChestButton->object()), takesPart);
}

// Renews the contents first and animates only if the banner isn't visible yet. RefreshClanBanner
// relies on this to update an open banner without replaying its entrance.
void ClanHub::ShowClanBanner() {
    const PlayerModelCoordinator* pmc = Pmc();
    const SDD::ClanRuleset* rules = ClanRules();
    if (!pmc || !pmc->playerClan || !rules) return;
    const ClanChestBannerView view = ClanChestProgressFor(*rules, pmc->playerClan->TotalShields());
    const bool collect = PlayerCanCollect();
    HeaderSetText(currentShieldProgress, view.shields);
    if (currentShieldSlider) currentShieldSlider->SetValue(view.slider);
    // A collectable chest has no use for progress, so the info icons and the slider give way to
    // the collect look.
    HeaderSetActive(clanChestInfoIcon, !collect);
    HeaderSetActive(clanChestInfoIcon2, !collect);
    if (currentShieldSlider) HeaderSetActive(Platform::Ref<Platform::GameObject>(currentShieldSlider->object()), !collect);
    if (buttonBackground) buttonBackground->sprite = collect ? collectSprite : inProgressSprite;
    if (sliderBackground) sliderBackground->color = collect ? collectColor : inProgressColor;
    HeaderSetText(currentChestLevel, view.level);
    // Both loops are cast to their common base so that one list can hold them. The playing check
    // keeps a refresh from restarting a loop in mid-swing, and Reset is called only on one that is
    // running.
    for (LoopingTweenBehaviour* loop : {static_cast<LoopingTweenBehaviour*>(chestScaler.get()),
                                        static_cast<LoopingTweenBehaviour*>(chestBouncer.get())}) {
        if (!loop) continue;
        if (collect) {
            if (!loop->playing() && loop->object().ActiveInHierarchy()) loop->Play();
        } else if (loop->playing()) {
            loop->Reset();
        }
    }
    SetClanChestButtonState(false);
    if (!clanChestBanner || clanChestBanner->ActiveInHierarchy()) return;
    // Tweens left from an earlier opening or closing write the same height and alpha, so they must
    // be stopped before the start values are set.
    for (Platform::Tween& t : bannerTweens_) t.Kill();
    bannerTweens_.clear();
    clanChestBanner->SetActive(true);
    if (clanChestBannerLayout) clanChestBannerLayout->preferredHeight = 0;
    if (clanChestBannerGroup) clanChestBannerGroup->alpha = 0;
    if (clanChestBannerLayout)
        bannerTweens_.push_back(Toolkit::TweenMember(clanChestBannerLayout, &Platform::LayoutElement::preferredHeight,
                                                     bannerHeight, bannerTweenDuration)
                                    .SetEase(bannerTweenEase));
    if (clanChestBannerGroup)
        bannerTweens_.push_back(Toolkit::TweenMember(clanChestBannerGroup, &Platform::CanvasGroup::alpha, 1.0f,
                                                     bannerTweenDuration)
                                    .SetEase(Platform::Ease::InQuint));
}

// Runs the opening backwards: height to zero and alpha to zero over the same duration. It starts
// from the full height and alpha, so an interrupted opening jumps to its end state first.
void ClanHub::CloseClanChestBanner() {
    if (!clanChestBanner || !clanChestBanner->ActiveInHierarchy()) return;
    for (Platform::Tween& t : bannerTweens_) t.Kill();
    bannerTweens_.clear();
    if (clanChestBannerLayout) clanChestBannerLayout->preferredHeight = bannerHeight;
    if (clanChestBannerGroup) clanChestBannerGroup->alpha = 1;
    if (clanChestBannerLayout)
        bannerTweens_.push_back(Toolkit::TweenMember(clanChestBannerLayout, &Platform::LayoutElement::preferredHeight,
                                                     0.0f, bannerTweenDuration)
                                    .SetEase(bannerTweenEase));
    // The completion callback holds its own reference to the banner instead of the hub, so it
    // doesn't touch the hub when the fade ends.
    Platform::Ref<Platform::GameObject> banner = clanChestBanner;
    // The object is switched off by the end of the fade, so that the fade can be seen. Without a
    // canvas group there is no fade to wait for and the banner goes at once.
    if (clanChestBannerGroup) {
        bannerTweens_.push_back(Toolkit::TweenMember(clanChestBannerGroup, &Platform::CanvasGroup::alpha, 0.0f,
                                                     bannerTweenDuration)
                                    .SetEase(Platform::Ease::OutQuint)
                                    .OnComplete([banner] {
                                        if (banner) banner->SetActive(false);
                                    }));
    } else {
        banner->SetActive(false);
    }
}

// The argument describes the banner, not the button: true means the banner is closed and the
// button offers to open it, false means it is open and the label reads as "Hide".
void ClanHub::SetClanChestButtonState(bool hidden) {
    if (clanChestButton) clanChestButton->color = hidden ? buttonHideColor : buttonShowColor;
    if (clanChestButtonForeground) clanChestButtonForeground->color = hidden ? buttonForegroundHideColor : buttonForegroundShowColor;
    HeaderSetText(clanChestToggleLabel, ClanText(engine(), hidden ? "ClanChest" : "Hide"));
}

// Besides switching the banner, this records the player's choice. The two flags are set as
// opposites, and RefreshClanBanner reads them so that the choice outlasts refreshes from the
// server or the countdown.
void ClanHub::OnClanChestTogglePress() {
    if (HeaderShown(clanChestBanner)) {
        CloseClanChestBanner();
        SetClanChestButtonState(true);
        hideClanBannerPressed = true;
        showClanBannerPressed = false;
    } else {
        ShowClanBanner();
        showClanBannerPressed = true;
        hideClanBannerPressed = false;
    }
}

// One press has two meanings: with a collectable chest it sends the request to open it, otherwise
// it fetches the clan's info and shows the chest details.
void ClanHub::OnClanBannerPress() {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc || !pmc->player) return;
    Platform::Engine& eng = engine();
    if (PlayerCanCollect()) {
        std::make_shared<OpenClanChestWebRequest>(eng)->Send();
        return;
    }
    const std::string clanId = pmc->player->ClanID.value_or("");
    if (clanId.empty()) return;
    std::make_shared<ClanInfoWebRequest>(eng)->Send(
        clanId,
        [&eng](const SDD::ClanInfoPayload& payload) {
            GameMaster* master = GameMaster::instance(eng);
            PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
            if (coordinator && coordinator->mainMenu && coordinator->mainMenu->clanScreen)
                coordinator->mainMenu->clanScreen->ShowChestInfo(payload);
        },
        0);
}

void ClanHub::OnClanChestInfoPress() {
    PlayerModelCoordinator* pmc = Pmc();
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::ClanRuleset* rules = ClanRules();
    if (!pmc || !pmc->playerClan || !rules || !master || !master->MetaRuleset) return;
    const ClanChestBannerView view = ClanChestProgressFor(*rules, pmc->playerClan->TotalShields());
    UnlockChestPopup* popup = pmc->mainMenu ? pmc->mainMenu->unlockChestPopup.get() : nullptr;
    if (!popup) return;
    popup->Show(pmc, ClanText(engine(), "ClanChest"), master->MetaRuleset->GetChestIDByName("Clan"), view.infoTier,
                kLargestGemPrice, false, false, nullptr, nullptr, nullptr);
}

void ClanHub::OnClanChestPress() {
    if (currentInfo && clanChestUI) clanChestUI->Show(Pmc(), *currentInfo);
}

// Ticks once a second and switches between the open-now label and the countdown. It ends for good
// when game master, coordinator or player is missing, and must then be started again. The pointers
// are fetched anew on each pass because they may change during the wait.
Platform::Routine ClanHub::ChestCountdown() {
    for (;;) {
        const GameMaster* master = GameMaster::instance(engine());
        const PlayerModelCoordinator* pmc = Pmc();
        if (!master || !pmc || !pmc->player) co_return;
        if (PlayerCanCollect()) {
            // The label being off marks the first tick on which the chest became collectable. The
            // banner is refreshed then, before the label is switched on below; afterwards the test
            // fails and the refresh isn't repeated each second.
            if (openNowLabel && !openNowLabel->object().ActiveSelf()) RefreshClanBanner();
            HeaderSetText(openNowLabel, ClanText(engine(), "OpenNow"));
            if (openNowLabel) openNowLabel->object().SetActive(true);
            if (countdownLabel) countdownLabel->object().SetActive(false);
        } else {
            if (openNowLabel) openNowLabel->object().SetActive(false);
            if (countdownLabel) countdownLabel->object().SetActive(true);
            if (pmc->playerClan) {
                const Platform::UtcTime now = master->ClientTimeUTC();
                const SDD::Clan& clan = *pmc->playerClan;
                const Platform::Localization& texts = Platform::Localization::Of(engine());
                std::string text;
                if (ToDateTime(now) < clan.ChestEndTime) {
                    // chestCurrent remembers which side of the end time the last tick was on, so
                    // the banner is refreshed only when that changes. For an end at 12:00:00, the
                    // tick at 11:59:59 shows one second left; at 12:00:00 the comparison fails,
                    // the banner is refreshed once and the text counts to the next reset.
                    if (!chestCurrent) RefreshClanBanner();
                    chestCurrent = true;
                    text = ClanFill(ClanText(engine(), "EndsIn"),
                                    {UIStringUtils::TimeStringForSeconds(texts, ToUtcTime(clan.ChestEndTime) - now, true, true)});
                } else {
                    if (chestCurrent) RefreshClanBanner();
                    chestCurrent = false;
                    text = ClanFill(ClanText(engine(), "StartsIn"),
                                    {UIStringUtils::TimeStringForSeconds(texts, ToUtcTime(clan.ChestNextResetTime) - now, true, true)});
                }
                HeaderSetText(countdownLabel, text);
            }
        }
        co_await Platform::WaitSeconds(1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The leaderboard rank

void ClanHub::RefreshLeaderboardInfo(int32_t rank) {
    HeaderSetActive(rankContainer, rank >= 0);
    HeaderSetText(clanRank, HeaderN0(static_cast<int64_t>(rank) + 1));
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    // The default of -1 stands for no stored rank; the difference is then kept hidden below, since
    // there is nothing to compare with.
    const int32_t previous = prefs ? prefs->GetInt("ClanHubRank", -1) : -1;
    bool& changed = rankChangedThisSession(engine());
    if (rank != previous || !changed) {
        // A smaller rank is a better one, so the difference is previous minus current: from 9 to 4
        // gives 5 with the up arrow, from 4 to 9 gives -5 with the down arrow.
        HeaderSetText(rankDiff, HeaderN0(static_cast<int64_t>(previous) - rank));
        HeaderSetActive(rankDiffContainer, rank != previous && previous != -1);
        HeaderSetActive(rankUpArrow, rank < previous);
        HeaderSetActive(rankDownArrow, previous < rank);
        if (rankDiff) rankDiff->color = rank < previous ? rankUpColor : rankDownColor;
    }
    if (rank != previous) changed = true;
}

void ClanHub::DisableLeaderboardDisplay() { HeaderSetActive(rankContainer, false); }

// ---------------------------------------------------------------------------------------------
// The clan tab and the navigation buttons

void ClanHub::AnimateClanTab() { StartRoutine(ClanTabAnimation()); }

// Waits one frame and then plays a punch on the tab and a fading glow, first stopping those of an
// earlier call so that quick repeats don't overlap.
Platform::Routine ClanHub::ClanTabAnimation() {
    co_await Platform::NextFrame();
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (clanTabRect) {
        Platform::Transform& tab = clanTabRect->transform();
        // A punch that was killed halfway leaves the tab at an odd scale. Resetting it to one
        // keeps repeated calls from building on that.
        tab.SetLocalScale(glm::vec3(1.0f));
        tabPunchTween = Toolkit::PunchLocalScale(tweens, tab, {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    }
    if (clanTabGlow) {
        // The copy is fully opaque while the member keeps its own alpha, which is the value that
        // the glow fades back to.
        Platform::Color lit = clanTabGlowColor;
        lit.a = 1;
        clanTabGlow->color = lit;
        tabGlowTween = Toolkit::TweenMember(clanTabGlow, &Platform::Image::color, clanTabGlowColor, tabGlowDuration)
                           .SetEase(Platform::Ease::OutCubic);
    }
}

void ClanHub::OnBrowseClick() {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc) return;
    // While a challenge is open the player can't leave for the clan browser and gets a message
    // instead. The flag is set in StartFriendlyBattleRequest and cleared in
    // OnFriendlyBattleCancel.
    if (waitingForFriendlyBattle) {
        ShowFloatingText("FriendlyBattleWaitingError");
        return;
    }
    if (pmc->mainMenu && pmc->mainMenu->clanScreen) {
        pmc->mainMenu->clanScreen->ShowClanBrowser();
        if (BrowseClansUI* browser = pmc->mainMenu->clanScreen->clanBrowser.get()) browser->AnimateTab(3);
    }
}

void ClanHub::OnShowMoreButtonClick() {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc || !pmc->player) return;
    Platform::Engine& eng = engine();
    std::make_shared<ClanInfoWebRequest>(eng)->Send(
        pmc->player->ClanID.value_or(""),
        [&eng](const SDD::ClanInfoPayload& payload) {
            GameMaster* master = GameMaster::instance(eng);
            PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
            if (coordinator && coordinator->mainMenu && coordinator->mainMenu->clanScreen)
                coordinator->mainMenu->clanScreen->ShowClanInfo(payload);
        },
        0);
}

// ---------------------------------------------------------------------------------------------
// The player's friendly battle challenge

void ClanHub::OnFriendlyBattleButtonPress() {
    if (!friendlyBattlePopup) return;
    friendlyBattlePopup->SetActive(true);
    if (battleChallengeText) battleChallengeText->SetText(ClanText(engine(), "LetsFight"));
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (Platform::Image* background = friendlyBattlePopup->Find<Platform::Image>()) {
        // Alpha goes to zero before the tween is built, and the target repeats the image's own
        // red, green and blue, so only the opacity changes, up to 0.75.
        background->color.a = 0;
        t.Append(Toolkit::TweenMember(Platform::Ref<Platform::Image>(*background), &Platform::Image::color,
                                                 Platform::Color{background->color.r, background->color.g,
                                                                 background->color.b, 0.75f},
                                                 0.5f)
                                .SetEase(Platform::Ease::OutQuint), "background colour");
    }
    if (friendlyBattlePopup->transform().ChildCount() > 0) {
        // The first child is taken to be the panel, so the popup's child order matters. Join lets
        // it scale up alongside the background fade instead of after it.
        Platform::Transform& panel = friendlyBattlePopup->transform().Child(0);
        panel.SetLocalScale(glm::vec3(0.85f));
        t.Join(Toolkit::TweenLocalScale(tweens, panel, glm::vec3(1.0f), 0.25f).SetEase(Platform::Ease::OutBack), "panel scales");
    }
    openSequence.Play();
}

void ClanHub::OnChallengePopupCancelPress() { HeaderSetActive(friendlyBattlePopup, false); }

// Players below the rune unlock level send the challenge straight away; the others choose runes
// first. With an unlock level of 10, level 9 sends at once and level 10 sees the selection.
// Missing progress or rules read as 0.
void ClanHub::OnChallengePopupSendPress() {
    PlayerModelCoordinator* pmc = Pmc();
    const GameMaster* master = GameMaster::instance(engine());
    if (!pmc || !pmc->player || !master) return;
    const int32_t level = pmc->player->PlayerProgress ? pmc->player->PlayerProgress->Level : 0;
    const int32_t unlock = master->MetaRuleset ? master->MetaRuleset->RuneUnlockLevel : 0;
    if (level < unlock) {
        StartFriendlyBattleRequest();
        return;
    }
    RuneSelectionUI* runes = pmc->mainMenu ? pmc->mainMenu->runeSelectionUI.get() : nullptr;
    if (!runes) return;
    // The pending flag is raised before the selection opens and lowered only after the request has
    // been started in the callback.
    ClanHubUI::FriendlyBattlePending(engine()) = true;
    Platform::Ref<ClanHub> self(*this);
    // The callback runs when the selection finishes, possibly after the hub is gone, so it holds a
    // reference and checks it before use.
    runes->Show(true, [self] {
        if (!self) return;
        self->StartFriendlyBattleRequest();
        ClanHubUI::FriendlyBattlePending(self->engine()) = false;
    });
}

// Sends the challenge with the player's victory points, tier and text, then puts the hub into its
// waiting state. Each change made here has its reverse in OnFriendlyBattleCancel, so a new one
// must be added to both.
void ClanHub::StartFriendlyBattleRequest() {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc || !pmc->player) return;
    Platform::Engine& eng = engine();
    SDD::FriendlyBattleMessagePayload details;
    if (pmc->player->PlayerProgress) {
        details.InitiatorVictoryPoints = pmc->player->PlayerProgress->VictoryPoints;
        details.InitiatorTier = pmc->player->PlayerProgress->Tier;
    }
    details.ChallengeText = battleChallengeText ? battleChallengeText->text() : std::string();
    std::make_shared<CreateFriendlyBattleQueuedWebRequest>(eng)->Send(Json::WriteJson(details));
    HeaderSetActive(headerContainer, false);
    HeaderSetActive(friendlyBattleBanner, true);
    HeaderSetActive(friendlyBattleButton, false);
    HeaderSetActive(cancelBattleButton, true);
    FriendlyBattleButtonLimiter::OnStartFriendlyBattleSearching(eng);
    waitingForFriendlyBattle = true;
    HeaderSetActive(friendlyBattlePopup, false);
    if (pmc->mainMenu) pmc->mainMenu->SetScrollLock(true, kFriendlyBattleScrollLock);
    SetFriendlyBattleButtonsGreyscale(true);
}

// Restores the hub first, then sends the loaded challenge message back marked as cancelled.
// Dropping the message afterwards means that a second press doesn't send it again. With no message
// loaded, only the hub's own state changes.
void ClanHub::OnFriendlyBattleCancelPress() {
    OnFriendlyBattleCancel();
    if (!loadedChallengeMessage) return;
    loadedChallengeMessage->MessageHeader = "cancel";
    if (PlayerModelCoordinator* pmc = Pmc()) pmc->SendClanMessage(*loadedChallengeMessage);
    loadedChallengeMessage.reset();
}

// Undoes the waiting state without sending a clan message, which is the job of
// OnFriendlyBattleCancelPress.
void ClanHub::OnFriendlyBattleCancel() {
    HeaderSetActive(headerContainer, true);
    HeaderSetActive(friendlyBattleBanner, false);
    HeaderSetActive(friendlyBattleButton, true);
    HeaderSetActive(cancelBattleButton, false);
    FriendlyBattleButtonLimiter::OnStopFriendlyBattleSearching(engine());
    waitingForFriendlyBattle = false;
    if (PlayerModelCoordinator* pmc = Pmc(); pmc && pmc->mainMenu) pmc->mainMenu->SetScrollLock(false, kFriendlyBattleScrollLock);
    SetFriendlyBattleButtonsGreyscale(false);
}

void ClanHub::SetFriendlyBattleButtonsGreyscale(bool isGreyscale) {
    // Only replay and friendly battle rows have such a button; the casts pass over other kinds of
    // row and empty references alike.
    const auto grey = [isGreyscale](VirtualListEntry* row) {
        if (auto* replay = dynamic_cast<ClanReplayMessageUI*>(row)) replay->SetButtonGreyscale(isGreyscale);
        else if (auto* battle = dynamic_cast<FriendlyBattleMessageUI*>(row)) battle->SetButtonGreyscale(isGreyscale);
    };
    if (list) {
        for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs) grey(row.get());
        // Pooled rows are changed too, since a row taken from the pool later would otherwise come
        // back with the button state it had when it was put away. The row kind is the pool's
        // index, and the size check covers pools that don't exist yet.
        for (const int32_t pool : {ClanRow::Replay, ClanRow::FriendlyBattle})
            if (static_cast<size_t>(pool) < list->disabledPrefabs.size())
                for (const Platform::Ref<VirtualListEntry>& row : list->disabledPrefabs[static_cast<size_t>(pool)]) grey(row.get());
    }
    if (auto* popup = dynamic_cast<ClanReplayPopup*>(replayPopup.get())) popup->SetButtonGreyscale(isGreyscale);
}

// ---------------------------------------------------------------------------------------------

void ClanHub::VisitHeaderRefs(Platform::RefVisitor& visit) {
    for (auto* r : {&clanIcon, &clanBorder, &clanBackground, &buttonBackground, &clanChestButton, &clanChestButtonForeground,
                    &sliderBackground, &clanTabGlow})
        visit(*r);
    for (auto* r : {&clanNameLabel, &clanScoreLabel, &onlineMembersLabel, &friendlyBannerMembersLabel, &clanRank, &rankDiff,
                    &currentShieldProgress, &currentChestLevel, &countdownLabel, &openNowLabel, &clanChestToggleLabel})
        visit(*r);
    visit(battleChallengeText);
    for (auto* r : {&headerContainer, &friendlyBattleBanner, &cancelBattleButton, &friendlyBattlePopup, &clanChestBanner,
                    &clanChestInfoIcon, &clanChestInfoIcon2, &rankContainer, &rankDiffContainer, &rankUpArrow, &rankDownArrow})
        visit(*r);
    visit(chatBoxCanvasGroup);
    visit(clanChestBannerGroup);
    visit(footerSpacerLayout);
    visit(clanChestBannerLayout);
    visit(currentShieldSlider);
    visit(chestScaler);
    visit(chestBouncer);
    visit(clanTabRect);
}

}  // namespace Quarrystone::Drovn::Game
