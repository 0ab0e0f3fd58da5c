// The battle page's chest slots and champion chest, and the steps the victory reward overlay
// calls on the page as the battle's rewards land.

#include <algorithm>
#include <utility>

#include "app/game_master.h"
#include "app/notification_manager.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/card_requests.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The victory point change's numbers.
constexpr struct {
    // driftSeconds times the flyer's drift and fade, the point count and the crown's shake, so the
    // steps joined together end together. The drift distance is negated for a loss, which lets one
    // figure serve both directions.
    float crownScale = 1.25f, popSeconds = 0.4f, settleSeconds = 0.3f, driftSeconds = 0.5f, drift = 30;
    glm::vec2 shineTo{50, -35};
    float flyerPunch = 0.15f, shakeStrength = 5;
    int flyerVibrato = 10, shakeVibrato = 20;
} kPoints;

// The champion shield's punches: a point, an upgrade.
constexpr struct {
    float amount, seconds;
} kPointPunch{0.15f, 0.2f}, kUpgradePunch{0.2f, 0.25f};

// The gold fly-in's coin count in the two menu tutorials, whatever was won.
constexpr int32_t kTutorialCoins = 10;

// The result points into the player's own progress rather than at a copy, so it is valid only
// while that player keeps it. Null covers both a missing player and a player without progress,
// which lets callers make a single test.
const SDD::PlayerProgress* ProgressOf(const SDD::Player* player) {
    return player && player->PlayerProgress ? &*player->PlayerProgress : nullptr;
}

// Each link from the menu to the track may be absent, and a null at one of them makes the result
// null. Callers therefore treat the track as an optional second display beside the page's own.
ChallengeProgressUI* ChallengeTrack(MainMenuUI* menu) {
    ChallengesUI* challenges = menu ? menu->challengeUI.get() : nullptr;
    return challenges ? challenges->challengeProgressUI.get() : nullptr;
}

void PlayEffect(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Play();
}

}  // namespace

// The rules stay owned by the game master and are looked up again on each call. Null means that
// either the master or its rule set is not there yet.
const SDD::MetaRuleset* BattlePage::MetaRules() {
    GameMaster* master = GameMaster::instance(engine());
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

// ----- the chest slots -----

void BattlePage::InitializeChestSlot(int32_t slot, bool animate) {
    // The pending mark is released before the checks below, so a slot without a player or a
    // display does not stay marked as awaiting its update.
    if (slot == pendingChestSlotUpdate) pendingChestSlotUpdate = -1;
    const SDD::PlayerProgress* progress = ProgressOf(pmc ? pmc->player.get() : nullptr);
    if (!progress || !progress->CurrentChests || slot < 0) return;
    const auto& record = *progress->CurrentChests;
    // The record and the displays are separate lists and may differ in length, so the slot has to
    // lie inside both.
    if (static_cast<size_t>(slot) >= record.size() || static_cast<size_t>(slot) >= chests.size()) return;
    ChestUnlockUI* display = chests[static_cast<size_t>(slot)].get();
    const std::optional<SDD::ChestSlot>& chest = record[static_cast<size_t>(slot)];
    // An empty slot still reaches its display, with a null chest, so that a slot whose chest is
    // gone is set up afresh too.
    if (display) display->Initialize(pmc, chest ? &*chest : nullptr, slot, animate);
}

void BattlePage::StartOpenChest(int32_t chestIndex) {
    GameMaster* master = GameMaster::instance(engine());
    const SDD::MetaRuleset* rules = MetaRules();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    const SDD::PlayerProgress* progress = ProgressOf(player);
    if (!master || !rules || !progress || !progress->CurrentChests || chestIndex < 0) return;
    const auto& record = *progress->CurrentChests;
    if (static_cast<size_t>(chestIndex) >= record.size() || !record[static_cast<size_t>(chestIndex)]) return;
    // The slot is copied, so the steps below work on one fixed state of the chest even if the
    // player's record changes under them.
    const SDD::ChestSlot chest = *record[static_cast<size_t>(chestIndex)];
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    try {
        // A chest whose time is up opens at once and needs no popup. The false here contrasts with
        // the true that OpenChestWithGems passes when gems pay for the remaining time.
        if (chest.IsUnlocked(*rules, now)) {
            pmc->OpenChest(chestIndex, false);
            return;
        }
        MainMenuUI* menu = Menu();
        UnlockChestPopup* popup = menu ? menu->unlockChestPopup.get() : nullptr;
        if (!popup) return;
        const SDD::ChestContentsRarityRule* rule = rules->GetChestById(chest.Rarity);
        // The text key is the rule's chest name with a suffix: a ChestName of "Champion1" looks up
        // "Champion1_Name".
        const std::string name = Toolkit::TextOrKey(engine(), (rule && rule->ChestName ? *rule->ChestName : std::string()) + "_Name");
        const int32_t gemsToOpen = chest.GemsToOpen(*rules, now);
        // Only a chest still counting down makes this true. One whose IsUnlocking is set but whose
        // time has run out no longer counts as unlocking.
        const bool unlocking = std::any_of(record.begin(), record.end(), [&](const std::optional<SDD::ChestSlot>& c) {
            return c && c->IsUnlocking && !c->IsUnlocked(*rules, now);
        });
        const Platform::Ref<BattlePage> self(*this);
        // The popup outlives this call, so its callbacks hold a reference to the page and the
        // slot's index, and look up the player again when they run. Each one tests the page and
        // its coordinator first.
        popup->Show(
            pmc, name, chest.Rarity, chest.Tier, gemsToOpen, unlocking, true,
            [self, chestIndex] {
                if (self && self->pmc) self->pmc->StartOpenChest(chestIndex);
            },
            [self, chestIndex, gemsToOpen] {
                // The price is the one worked out when the popup was shown, while the gems are
                // read at the press. With a price of 12, a player holding 12 can pay; one holding
                // 11 is sent to the gem popup, unless the store contents report themselves gem
                // free.
                if (!self || !self->pmc) return;
                const SDD::Player* p = self->pmc->player.get();
                const SDD::PlayerProgress* current = ProgressOf(p);
                if (current && current->Gems >= gemsToOpen) {
                    self->OpenChestWithGems(chestIndex);
                    if (MainMenuUI* m = self->Menu(); m && m->unlockChestPopup) m->unlockChestPopup->Hide();
                } else if (!(p && p->StoreContents && p->StoreContents->IsGemFree())) {
                    if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(self->engine())) gems->ShowPopup(self->pmc);
                }
            },
            [self, chestIndex] { return self && self->pmc ? self->pmc->TimeToOpenChestSlot(chestIndex) : SDD::TimeSpanTicks::zero(); });
    } catch (const std::exception& error) {
        // A chest the rules do not know: nothing to open or show.
        engine().log().Warning(std::string("The chest slot cannot be opened: ") + error.what());
    }
}

// The slot is checked again because it may have changed since the popup was shown. Gems are spent
// only while time remains on the chest, so a finished one is never paid for here.
void BattlePage::OpenChestWithGems(int32_t chestIndex) {
    const SDD::PlayerProgress* progress = ProgressOf(pmc ? pmc->player.get() : nullptr);
    if (!progress || !progress->CurrentChests || chestIndex < 0) return;
    const auto& record = *progress->CurrentChests;
    if (static_cast<size_t>(chestIndex) >= record.size() || !record[static_cast<size_t>(chestIndex)]) return;
    if (pmc->TimeToOpenChestSlot(chestIndex) > SDD::TimeSpanTicks::zero()) pmc->OpenChest(chestIndex, true);
}

void BattlePage::OpenFreeChestButtonClick() {
    GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // The request goes out only when online and with at least one free chest on the player's
    // record. Nothing on the page changes here.
    if (!master || master->offlineMode || !player || player->FreeChestCount <= 0) return;
    std::make_shared<OpenFreeChestWebRequest>(engine())->Send();
}

void BattlePage::OpenChampionChestButtonClick() {
    GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!master || !player) return;
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    // This is the reverse of the availability test in RefreshChampionChest: a stored chest or a
    // reached time is enough to open the popup. Change the two together, or the button and the
    // display will disagree.
    if (player->ChampionChestCount < 1 && player->NextChampionChest.Ticks() > now.Ticks()) return;
    if (ChampionChestUI* popup = ChampionChestUI::instance(engine())) popup->Show(pmc);
}

// ----- the champion chest -----

BattlePage::ChampionGauge BattlePage::GaugeFor(const std::vector<int32_t>& required, int32_t bump, int32_t points) noexcept {
    // A bump outside the list, negative or past its end, shows a full gauge at the last
    // requirement. With {10, 20}, bump 1 and 5 points give 5/20 and 0.25, while bump 2 gives 20/20
    // and 1. A requirement of zero also counts as full, which avoids dividing by zero.
    ChampionGauge gauge{points, 0, 1.0f};
    if (bump >= 0 && static_cast<size_t>(bump) < required.size()) {
        gauge.required = required[static_cast<size_t>(bump)];
    } else {
        gauge.required = required.empty() ? 0 : required.back();
        gauge.points = gauge.required;
    }
    gauge.fraction = gauge.required > 0 ? static_cast<float>(gauge.points) / static_cast<float>(gauge.required) : 1.0f;
    return gauge;
}

// The page's shield and the challenge track's shield get the same punch, so both displays react
// together. The effect and the sound play once, for the page.
void BattlePage::PunchChampionShield(bool upgrade) {
    const auto punch = upgrade ? kUpgradePunch : kPointPunch;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const auto shieldPunch = [&](Platform::RectTransform* shield) {
        if (!shield) return;
        Toolkit::PunchLocalScale(tweens, shield->transform(), glm::vec3(punch.amount), punch.seconds, 10, 1.0f).SetTarget(*shield);
    };
    shieldPunch(championChestShield.get());
    PlayEffect(upgrade ? championChestUpgradeEffect : championChestPointEffect);
    if (ChallengeProgressUI* track = ChallengeTrack(Menu())) shieldPunch(track->championChestShield.get());
    if (AudioManager* audio = AudioManager::instance(engine()))
        audio->PlayUISound(upgrade ? championChestUpgradeSound : championChestPointSound, 1.0f);
}

void BattlePage::RefreshChampionChest(bool playPunchEffect) {
    GameMaster* master = GameMaster::instance(engine());
    const SDD::MetaRuleset* rules = MetaRules();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!master || !player) return;
    MainMenuUI* menu = Menu();
    VictoryRewardUI* reward = menu ? menu->victoryRewardUI.get() : nullptr;
    // An empty list with static lifetime lets the reference below bind to a real vector in both
    // cases, without copying the rules' list.
    static const std::vector<int32_t> none;
    const std::vector<int32_t>& required =
        rules && rules->ChestRewardRuleset && rules->ChestRewardRuleset->ChampionUpgradePointsRequired
            ? *rules->ChestRewardRuleset->ChampionUpgradePointsRequired
            : none;
    if (playPunchEffect) {
        // An upgrade needs one pending in the reward and enough points for the reward's bump. With
        // {10, 20}, bump 0 and 10 points upgrade; 9 points give only the small punch.
        const bool upgrade = reward && pendingChampionChestUpgrade && reward->ChampionChestRarityBump >= 0 &&
                             static_cast<size_t>(reward->ChampionChestRarityBump) < required.size() &&
                             reward->ChampionChestPoints >= required[static_cast<size_t>(reward->ChampionChestRarityBump)];
        if (upgrade) {
            // The points and the flag are reset before the gauge is read below. From then on the
            // bump comes from the player's record: if that is already 1, a list of {10, 20} shows
            // 0/20 instead of a full 10/10.
            reward->ChampionChestPoints = 0;
            pendingChampionChestUpgrade = false;
        }
        PunchChampionShield(upgrade);
    }
    // While the update is pending, the count and the points come from the reward overlay, so the
    // page does not show the player's new totals before the shields have landed. The bump follows
    // its own flag, as an upgrade can land separately.
    const bool fromReward = reward && pendingChampionChestUpdate;
    const int32_t bump = reward && pendingChampionChestUpgrade ? reward->ChampionChestRarityBump : player->ChampionChestRarityBump;
    const int32_t count = fromReward ? reward->ChampionChestCount : player->ChampionChestCount;
    const ChampionGauge gauge = GaugeFor(required, bump, fromReward ? reward->ChampionChestPoints : player->ChampionChestPoints);

    if (championCountdownGroup) championCountdownGroup->SetActive(count == 0);
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    // A chest is also available with a count of zero once its time has come, so the countdown
    // group and the available container can both be active.
    const bool available = count > 0 || player->NextChampionChest.Ticks() <= now.Ticks();
    if (championChestAvailableContainer) championChestAvailableContainer->object().SetActive(available);
    if (championChestUnAvailableContainer) championChestUnAvailableContainer->object().SetActive(!available);
    // DoChampionChestUpdate reads this to tell whether the page already shows the chest as
    // available.
    championChestAvailableDisplayed = available;
    // The chest art's id is the id of "Champion1" plus the bump, so the upgraded chests must have
    // consecutive ids after it. The member is pointed at the replacement, since later refreshes
    // replace whatever it refers to.
    if (available && championChest && rules)
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            if (ChestUI* replaced = sprites->ReplaceChestUI(rules->GetChestIDByName("Champion1") + bump, 0, *championChest))
                championChest = *replaced;
    if (championProgressSlider) championProgressSlider->SetNormalizedValue(gauge.fraction);
    if (ChallengeProgressUI* track = ChallengeTrack(menu)) {
        if (track->championProgressLabel)
            track->championProgressLabel->SetText(std::to_string(gauge.points) + "/" + std::to_string(gauge.required));
        if (track->championProgressSlider) track->championProgressSlider->SetNormalizedValue(gauge.fraction);
    }
}

// The routine looks up the master and the player anew on each pass and ends when either is
// missing, or when there is no label to write to.
Platform::Routine BattlePage::DoChampionChestUpdate() {
    for (;;) {
        GameMaster* master = GameMaster::instance(engine());
        const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
        if (!master || !player) co_return;
        // The time left is worked out from the clock on every pass rather than counted down, so
        // late wake-ups do not add up.
        const auto remaining = Platform::UtcTicks(player->NextChampionChest.Ticks() - ToDateTime(master->ClientTimeUTC()).Ticks());
        if (remaining < Platform::UtcTicks::zero()) {
            // The whole page is refreshed only if it does not yet show the chest as available,
            // which spares a refresh on every pass after the time has come.
            if (!championChestAvailableDisplayed) RefreshUI();
            co_await Platform::WaitSeconds(1.0f);
        }
        if (!championChestTimeLeft) co_return;
        championChestTimeLeft->SetText(UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(engine()), remaining, true, true));
        co_await Platform::WaitSeconds(1.0f);
    }
}

// ----- the victory reward hand-off -----

int32_t BattlePage::GoldCoins(int32_t difference) noexcept {
    // Small wins fly one coin per gold and larger ones are capped in steps: 12 gold gives 12
    // coins, 500 gives 15, 10000 gives 30 and 10001 gives 50. A loss or no change gives none.
    if (difference < 1) return 0;
    if (difference <= 15) return difference;
    if (difference <= 1000) return 15;
    if (difference <= 10000) return 30;
    return 50;
}

float BattlePage::GetGoldIncreaseDuration(int32_t prevGoldAmount) {
    const SDD::PlayerProgress* progress = ProgressOf(pmc ? pmc->player.get() : nullptr);
    // The subtraction is done in 64 bits, as two 32-bit amounts can differ by more than 32 bits
    // hold. The clamp below brings it back into range for GoldCoins.
    const int64_t difference = progress ? int64_t{progress->Gold} - prevGoldAmount : 0;
    const SDD::Tutorial tutorial = TutorialUI::shared(engine()).activeTutorial;
    const bool menuTutorial = TutorialUI::instance(engine()) &&
                              (tutorial == SDD::Tutorial::TutorialFirstMetagame || tutorial == SDD::Tutorial::TutorialSecondMetagame);
    const int32_t coins = menuTutorial ? kTutorialCoins : GoldCoins(static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX)));
    if (coins == 0) return 0;
    HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine());
    if (!header) return 0;
    // The spawn delay counts once per coin on top of one spread and one move. With 0.5 and 0.75
    // seconds for those and a 0.1 second delay, 10 coins take 2.25 seconds.
    return header->spreadDuration + header->moveDuration + header->spawnDelayInterval * static_cast<float>(coins);
}

void BattlePage::DoGoldIncrease(int32_t prevGoldAmount) {
    // The header's hold is released before the checks, so it ends even when no gold was won and
    // nothing flies.
    pendingHeaderUpdate = false;
    const SDD::PlayerProgress* progress = ProgressOf(pmc ? pmc->player.get() : nullptr);
    if (!progress) return;
    const int64_t difference = int64_t{progress->Gold} - prevGoldAmount;
    if (difference < 1) return;
    if (MainMenuUI* menu = Menu())
        menu->AddHeaderStats(static_cast<int32_t>(std::min<int64_t>(difference, INT32_MAX)), 0, 0, 0, 0, glm::vec3(0.0f),
                             glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), {});
}

void BattlePage::DoVictoryPointChange(int32_t oldPoints) {
    const SDD::PlayerProgress* progress = ProgressOf(pmc ? pmc->player.get() : nullptr);
    if (!progress) return;
    const int32_t now = progress->VictoryPoints;
    const int64_t diff = int64_t{now} - oldPoints;
    // The label starts from the old total, and the count below takes it to the new one. With no
    // change it is already right, and the animation is skipped.
    if (victoryPointAmtLabel) victoryPointAmtLabel->SetText(Platform::FormatNumber(oldPoints, "N0"));
    if (diff == 0) return;

    // An earlier run may have stopped midway, so the crown, the shine and the flyer go back to
    // their starting places, scale and alpha. The flyer's drift is relative and would otherwise
    // begin from wherever the last one left it.
    if (tierCrownShine) tierCrownShine->SetAnchoredPosition(crownShineStartPos);
    if (tierCrownTransform) {
        tierCrownTransform->SetAnchoredPosition(crownStartPos);
        tierCrownTransform->transform().SetLocalScale(glm::vec3(1.0f));
        tierCrownTransform->object().SetActive(true);
    }
    if (gainLossRect) {
        gainLossRect->transform().SetLocalScale(glm::vec3(1.0f));
        gainLossRect->SetAnchoredPosition(gainLossStartPos);
    }
    if (gainLossGroup) gainLossGroup->SetAlpha(0.0f);
    if (victoryPointGainLoss) victoryPointGainLoss->object().SetActive(true);
    // The previous sequence must stop before a new one is built, or both would move the same crown
    // and label.
    tierXPChange.Kill();

    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    victoryPointSteps.clear();
    Toolkit::Timeline t{tweens, &victoryPointSteps};
    const bool gain = diff > 0;
    if (victoryPointGainLoss) {
        victoryPointGainLoss->SetColor(gain ? victoryPointPosColor : victoryPointNegativeColor);
        // Only the gain's plus is added by hand; for a loss the formatter is given the negative
        // number as it is.
        victoryPointGainLoss->SetText((gain ? "+" : "") + Platform::FormatNumber(diff, "N0"));
    }
    const Platform::Ref<BattlePage> self(*this);
    // Without a crown this yields an empty tween, so the order of the steps can be written once
    // for both cases.
    const auto crownTo = [&](float scale, float seconds, Ease ease) {
        return tierCrownTransform ? Toolkit::TweenLocalScale(tweens, tierCrownTransform->transform(), glm::vec3(scale), seconds).SetEase(ease)
                                  : Platform::Tween();
    };
    const auto counter = [&] { return TweenCountOf(*this, &BattlePage::victoryPointAmtLabel, oldPoints, now, kPoints.driftSeconds); };
    const auto flyerDrift = [&](float by) {
        if (!gainLossRect) return;
        t.Join(TweenAnchoredY(tweens, *gainLossRect, by, kPoints.driftSeconds).SetRelative().SetEase(Ease::InCubic), "flyer drifts");
        if (gainLossGroup) t.Join(TweenAlpha(tweens, *gainLossGroup, 0.0f, kPoints.driftSeconds).SetEase(Ease::InCubic), "flyer fades out");
    };
    // The opening that gain and loss share: the crown grows while the flyer appears. The shine
    // moves only for a gain.
    const auto pop = [&] {
        t.Append(crownTo(kPoints.crownScale, kPoints.popSeconds, tierCrownPunchCurve), "crown pops");
        if (gain && tierCrownShine)
            t.Join(TweenAnchoredPosition(tweens, *tierCrownShine, kPoints.shineTo, kPoints.popSeconds), "shine moves");
        if (gainLossGroup) t.Join(TweenAlpha(tweens, *gainLossGroup, 1.0f, kPoints.popSeconds), "flyer fades in");
        if (gainLossRect)
            t.Join(Toolkit::PunchLocalScale(tweens, gainLossRect->transform(), glm::vec3(kPoints.flyerPunch), kPoints.popSeconds,
                                             kPoints.flyerVibrato, 1.0f),
                   "flyer punches");
    };
    if (gain) {
        t.Callback([self] {
            if (self) PlayEffect(self->tierXPParticle);
        }, "particle");
        pop();
        // On a gain the count and the flyer's drift are joined to the crown's settling, so the
        // total rises as the crown shrinks back.
        t.Append(crownTo(1.0f, kPoints.settleSeconds, Ease::InOutQuint), "crown settles");
        flyerDrift(kPoints.drift);
        t.Join(counter(), "points count");
    } else {
        pop();
        // The drift and the count are joined to this step. Without a crown, a pause of the same
        // length takes the shake's place and gives them a step to run beside.
        if (tierCrownTransform) {
            t.Append(Toolkit::ShakeLocalPosition(tweens, tierCrownTransform->transform(), glm::vec3(kPoints.shakeStrength, kPoints.shakeStrength, 0),
                                                 kPoints.driftSeconds, kPoints.shakeVibrato)
                         .SetTarget(*tierCrownTransform),
                     "crown shakes");
        } else {
            t.Pause(kPoints.driftSeconds);
        }
        flyerDrift(-kPoints.drift);
        t.Join(counter(), "points count");
        t.Append(crownTo(1.0f, kPoints.settleSeconds, Ease::InOutQuint), "crown settles");
    }
    // The closing step writes the exact total, whatever the count last displayed, and hides the
    // crown until the next change activates it again.
    t.Callback([self, now] {
        if (!self) return;
        if (self->victoryPointAmtLabel) self->victoryPointAmtLabel->SetText(Platform::FormatNumber(now, "N0"));
        if (self->tierCrownTransform) self->tierCrownTransform->object().SetActive(false);
    }, "points shown");
    t.sequence.SetTarget(*this);
    tierXPChange = t.sequence;
}

void BattlePage::RefreshRunePoints(int32_t currentRunePoints, bool playPunchEffect) {
    // The page's own label decides whether anything is shown: without it the effect and the
    // track's label are left alone as well.
    if (!runePoints) return;
    const std::string text = Platform::FormatNumber(currentRunePoints, "N0");
    runePoints->SetText(text);
    if (playPunchEffect) PlayEffect(runePointEffect);
    if (ChallengeProgressUI* track = ChallengeTrack(Menu()); track && track->runePointsLabel) track->runePointsLabel->SetText(text);
}

void BattlePage::CancelPendingChampionChestUpdate() {
    // The flag has to fall before the refresh, so that RefreshChampionChest takes the count and
    // the points from the player's record again.
    pendingChampionChestUpdate = false;
    RefreshUI();
}

void BattlePage::EndVictoryRewardSequence() {
    pendingChampionChestUpdate = false;
    // A step that failed before the gold or the rune steps must not hold the header's gold or
    // the rune counter for the rest of the run.
    pendingHeaderUpdate = false;
    shared(engine()).pendingRunePoints = 0;
    RefreshUI();
    Platform::Logger& log = engine().log();
    log.Info("pendingchestupdateend");
    pendingChestSlotUpdate = -1;
    if (SocialManager* social = SocialManager::instance(engine())) social->DoAppRating();
    NotificationManager* notifications = NotificationManager::instance(engine());
    // The manager may be missing, so the log line names it as null and the registration is
    // skipped.
    log.Info(std::string("registernotificationbegin on ") + (notifications ? notifications->object().name() : std::string("null")));
    if (notifications) notifications->RegisterForNotification();
    log.Info("registerfornotificationend");
}

}  // namespace Quarrystone::Drovn::Game
