/*
 * Fills a rune tile from the rune's definition and the player's state. Initialize works out lock,
 * cooldown, level and clan funding and pushes them into the widgets, while InitializeSimple needs
 * only a definition and a level. Both store runeInfo first, because the helpers for icon, name and
 * selection read the rune from there instead of taking it as an argument. Selection and presses
 * also depend on the screen that Initialize records. While a rune cools, a routine rewrites the
 * time left about once a second, and inCooldown keeps a second one from starting beside it.
 */
#include "ui/collection/runes/rune_progress_entry.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "ui/collection/runes/rune_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The tile's fixed values.
constexpr struct {
    Platform::Color locked{0.5f, 0.5f, 0.5f, 1};          // any rune of a locked rank
    Platform::Color fallback{0.6f, 0.6f, 0.7f, 1};        // a rank the sprite registry has no colour for
    float darkened = 0.5f, clanValue = 0.65f;             // brightness factors
    float barY = 0, noBarY = 10;                          // the content's height with and without the bar
    glm::vec3 selectedPunch{0.15f, 0.15f, 0.15f};
    float selectedPunchSeconds = 0.2f;
    int selectedPunchVibrato = 10;
    float countdownSeconds = 1;
} kTile;


// Returns null when the player has no season, no rune list or no record of the rune. The pointer
// leads into the player's own list, so use it only while that list stays unchanged.
const SDD::RuneStat* TileStat(const SDD::Player& player, int32_t runeId) {
    if (!player.Season || !player.Season->Runes) return nullptr;
    const SDD::RuneStat* found = nullptr;
    for (const SDD::RuneStat& stat : *player.Season->Runes)
        if (stat.RuneId == runeId) found = &stat;   // the last record of the rune
    return found;
}

// The cooldown left of the rune, zero without the rule.
SDD::TimeSpanTicks TileRemaining(const SDD::Player& player, const SDD::MetaRuleset* meta, int32_t runeId, DateTime now) {
    const SDD::MetaRuneRule* rule = meta ? meta->GetRuneRule(runeId) : nullptr;
    if (!rule) return SDD::TimeSpanTicks{0};
    return player.GetRuneCooldownRemaining(*meta, *rule, runeId, now);
}

}  // namespace

// Level counts from zero here: with 5 levels, a record at Level 4 is maxed. A rune without a
// record is not maxed.
bool RuneProgressEntry::Maxed(const SDD::Player& player) const {
    const SDD::RuneStat* stat = TileStat(player, runeInfo.RuneId);
    return stat && stat->Level + 1 == RuneSupport::RuneLevels(engine());
}

void RuneProgressEntry::Initialize(const SDD::SeasonRuneInfo& info, const SDD::Player& player, RuneSelectionUI* screen,
                                   bool rankUnlocked, bool showDetails) {
    Platform::Engine& eng = engine();
    // Without a screen the reference stays empty, and the tile then shows no selection and ignores
    // presses.
    runeUI = screen ? Platform::Ref<RuneSelectionUI>(*screen) : Platform::Ref<RuneSelectionUI>();
    runeInfo = info;
    const int32_t id = info.RuneId;
    const SDD::MetaRuleset* meta = RuneSupport::MetaRules(eng);
    const DateTime now = RuneSupport::Now(eng);

    // The player's state of the rune; a pending trainer fight or friendly battle ignores cooldowns.
    const bool unlocked = player.IsRuneUnlocked(id);
    const SDD::MetaRuneRule* metaRule = meta ? meta->GetRuneRule(id) : nullptr;
    // A missing ruleset or rule counts as ready, so such a rune never shows as cooling.
    const bool ready = !meta || !metaRule || player.IsRuneReady(*meta, *metaRule, id, now);
    const SDD::TimeSpanTicks remaining = TileRemaining(player, meta, id, now);
    const int32_t displayLevel = player.GetRuneDisplayLevel(id);
    bool cooling = unlocked && !ready;
    // Only the local flag changes, not the player's state. Clearing it here also holds back the
    // grey look, the time label and the countdown further down, which all test it.
    if (remaining.count() > 0 && (DeckBuildingUI::shared(eng).PlayTrainerPending || ClanHubUI::shared(eng).FriendlyBattlePending))
        cooling = false;
    const SDD::RuneStat* stat = TileStat(player, id);
    const bool maxed = Maxed(player);

    // The clan's funding bar of a clan rune.
    PlayerModelCoordinator* pmc = RuneSupport::Coordinator(eng);
    const SDD::Clan* clan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    const bool clanRune = info.Rank == SDD::RuneRank::Clan;
    // A maxed clan rune has nothing left to fund, so it is laid out like a rune without a bar.
    const bool withBar = clan && clanRune && !maxed;
    if (withBar && clan->Season && clan->Season->Runes) {
        const SDD::ClanRuneStat* clanStat = nullptr;
        for (const SDD::ClanRuneStat& s : *clan->Season->Runes)
            if (s.RuneId == id) {
                clanStat = &s;
                break;
            }
        const SDD::SeasonRuneInfo* entry = nullptr;
        if (const SDD::SeasonRule* season = RuneSupport::Season(eng); season && season->RuneInfo)
            for (const SDD::SeasonRuneInfo& e : *season->RuneInfo)
                if (e.RuneId == id) {
                    entry = &e;
                    break;
                }
        // An empty cost list is treated as none. This keeps the last index below at zero or more,
        // which the clamp needs for a valid range.
        const std::vector<int32_t>* cost = entry && entry->Cost && !entry->Cost->empty() ? &*entry->Cost : nullptr;
        if (clanStat && cost && progressBar) {
            const int64_t last = static_cast<int64_t>(cost->size()) - 1;
            // Indexes past the end give the last cost, so a clan that has paid for every level
            // still gets a valid price.
            const auto at = [&](int64_t i) { return (*cost)[static_cast<size_t>(std::clamp<int64_t>(i, 0, last))]; };
            // The number of cost entries already paid for. Unlocking takes the first entry, so an
            // unlocked rune at Level 1 has paid two.
            const int64_t paid = int64_t{clanStat->Level} + (clanStat->Unlocked ? 1 : 0);
            const int32_t next = at(paid);
            double spentBefore = 0;
            for (int64_t i = 0; i < std::min<int64_t>(paid, last + 1); ++i) spentBefore += at(i);
            // RunePointsSpent is a running total, so the cost of the paid levels is taken off
            // first. With costs 100, 200, 300, two levels paid and 450 spent, 450 - 300 = 150 goes
            // towards the next 300: half funded, a fill of about 0.208.
            const double progress = static_cast<double>(clanStat->RunePointsSpent) - spentBefore;
            // A next cost below 1 gives an empty bar and avoids dividing by zero.
            const float fill = next < 1 ? 0.0f
                                        : static_cast<float>(std::clamp(progress / next, 0.0, 1.0)) * MAX_PROGRESS_FILL;
            progressBar->SetValueWithoutNotify(fill);
        }
    }
    Toolkit::Show(progressBar, withBar);
    if (contentParent) contentParent->SetAnchoredPosition({0, withBar ? kTile.barY : kTile.noBarY});

    // The colour: darker while locked or cooling (with details), darker still for a clan rune,
    // plain grey while the rank is locked.
    Platform::Color colour = RuneSupport::RankColor(eng, static_cast<int32_t>(info.Rank), kTile.fallback);
    // The order matters: the two factors combine, so a locked clan rune ends at 0.5 * 0.65 =
    // 0.325, and the locked rank's grey comes last because it replaces the colour whatever was
    // worked out before.
    if ((!unlocked || cooling) && showDetails) colour = RuneSupport::ScaleValue(colour, kTile.darkened);
    if (clanRune) colour = RuneSupport::ScaleValue(colour, kTile.clanValue);
    if (!rankUnlocked) colour = kTile.locked;
    for (auto& image : rankColorImages)
        if (image) image->SetColor(colour);
    for (auto& image : rankColorRawImages)
        if (image) image->SetColor(colour);

    const SpriteManager* sprites = SpriteManager::instance(eng);
    const std::string grey = sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial);
    for (auto& image : visuals)
        if (image) image->material = (!unlocked || cooling) ? grey : std::string();

    SetBlips(displayLevel);
    RefreshSelection();
    SetIconAndName();
    Toolkit::Show(timeLeftLabel, showDetails && cooling);

    const SDD::BattleRuleset* battle = RuneSupport::BattleRules(eng);
    const SDD::RuneRule* battleRule = battle ? battle->GetRuneRule(id) : nullptr;
    const int32_t mana = battleRule ? battleRule->ManaCost : 0;
    if (manaCostLabel) {
        manaCostLabel->SetText(RuneSupport::Count(mana));
        // The label's parent is switched, not just the text, so whatever else sits under it
        // disappears too when the rune costs no mana or has no battle rule.
        if (Platform::Transform* parent = manaCostLabel->transform().parent()) parent->object().SetActive(mana > 0);
    }

    runeIconRoot = runeIcon && runeIcon->transform().parent() ? Platform::Ref<Platform::GameObject>(runeIcon->transform().parent()->object())
                                                              : Platform::Ref<Platform::GameObject>();
    object().SetActive(true);

    // Comes after the tile is activated, since the test needs it active in the hierarchy. A
    // countdown already running is left alone: it reads runeInfo on each pass and so follows the
    // rune stored above.
    if (stat && cooling && showDetails && object().ActiveInHierarchy() && !inCooldown) StartRoutine(CooldownCountdown());
}

// Leaves runeUI, the colours and the funding bar as they were, so a tile that was never given a
// screen shows no selection.
void RuneProgressEntry::InitializeSimple(const SDD::SeasonRuneInfo& info, int32_t runeCurrentLevel) {
    runeInfo = info;
    SetBlips(runeCurrentLevel);
    RefreshSelection();
    SetIconAndName();
    Toolkit::Show(timeLeftLabel, false);
}

// Touches only the blip centres, neither runeInfo nor the icon. At display level 3 of 5, centres 0
// and 1 are lit and 2 to 4 are dark; at display level 0 or 1 none is lit.
void RuneProgressEntry::ShowDowngraded(const SDD::SeasonRuneInfo& info, const SDD::Player& player) {
    const int32_t d = player.GetRuneDisplayLevel(info.RuneId);
    const int32_t levels = RuneSupport::RuneLevels(engine());
    for (int32_t i = 0; i < static_cast<int32_t>(blipCenters.size()); ++i) {
        if (i <= d - 2) Toolkit::Show(blipCenters[static_cast<size_t>(i)], true);
        else if (i >= std::max(d - 1, 0) && i < levels) Toolkit::Show(blipCenters[static_cast<size_t>(i)], false);
    }
}

void RuneProgressEntry::SetBlips(int32_t displayLevel) {
    const int32_t levels = RuneSupport::RuneLevels(engine());
    for (size_t i = 0; i < blipCenters.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        // The display level is a count, not an index: at 3 of 5, centres 0 to 2 are lit and 3 and
        // 4 are dark. Centres beyond the level count are not touched.
        if (n < displayLevel) Toolkit::Show(blipCenters[i], true);
        else if (n < levels) Toolkit::Show(blipCenters[i], false);
    }
    for (size_t i = 0; i < blips.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        if (!blips[i]) continue;
        // The template may hold more blips than the rules have levels; the surplus is hidden.
        if (n >= levels) {
            blips[i]->SetActive(false);
            continue;
        }
        blips[i]->SetActive(true);
        // Centres the fan on zero whatever the level count: half of the 20 degree spacing is taken
        // off for each gap. Three levels give -20, 0 and 20 degrees, four give -30, -10, 10 and
        // 30. The 10 must stay half of BLIP_DEGREE_SPACING.
        const float degrees = BLIP_DEGREE_SPACING * static_cast<float>(n) - 10.0f * static_cast<float>(levels - 1);
        blips[i]->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
}

void RuneProgressEntry::SetIconAndName() {
    Platform::Engine& eng = engine();
    if (runeIcon) {
        const SpriteManager* sprites = SpriteManager::instance(eng);
        if (sprites && !sprites->runeIcons.empty()) {
            // Rune ids count from 1 and the icons from 0. Ids outside the list take the nearest
            // end: with 12 icons, id 1 takes icon 0 and id 15 takes icon 11.
            const int64_t index = std::clamp<int64_t>(int64_t{runeInfo.RuneId} - 1, 0,
                                                      static_cast<int64_t>(sprites->runeIcons.size()) - 1);
            runeIcon->sprite = sprites->runeIcons[static_cast<size_t>(index)];
        }
    }
    if (nameLabel) nameLabel->SetText(RuneSupport::Localized(eng, "RuneName_" + std::to_string(runeInfo.RuneId)));
}

void RuneProgressEntry::RefreshSelection() {
    PlayerModelCoordinator* pmc = RuneSupport::Coordinator(engine());
    // The mark appears only while the screen has a battle pending. Each call on a selected rune
    // plays the effect and sound again, even if it was selected before.
    const bool selected = runeUI && runeUI->battlePending && pmc && runeInfo.RuneId == pmc->selectedRuneId;
    Toolkit::Show(runeSelectedGlow, selected);
    if (!selected) return;
    PlayEffect(runeSelectedEffect);
    if (runeIconRoot) {
        // A punch still under way is stopped and the scale put back to 1, so that repeated
        // selections do not start from a half-punched size.
        selectionPunch_.Kill();
        runeIconRoot->transform().SetLocalScale(glm::vec3(1));
        selectionPunch_ = Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), runeIconRoot->transform(), kTile.selectedPunch,
                                                    kTile.selectedPunchSeconds, kTile.selectedPunchVibrato, 1);
    }
    RuneSupport::PlaySound(engine(), selectedSound);
}

void RuneProgressEntry::PlayEffect(const Platform::Ref<Platform::GameObject>& effect) {
    if (!effect) return;
    // Switching off and on restarts an effect that is still showing.
    effect->SetActive(false);
    effect->SetActive(true);
    Toolkit::Timeline later{Platform::Tweens::Of(engine())};
    later.Pause(effectSeconds);
    // The reference is captured by value because the callback runs after this method has returned;
    // it is tested again there in case the object has gone by then.
    later.Callback([effect] {
        if (effect) effect->SetActive(false);
    }, "effect ends");
    later.sequence.SetTarget(*effect);
}

Platform::Routine RuneProgressEntry::CooldownCountdown() {
    inCooldown = true;
    Platform::Engine& eng = engine();
    for (;;) {
        const SDD::Player* player = RuneSupport::PlayerOf(eng);
        const SDD::TimeSpanTicks remaining =
            player ? TileRemaining(*player, RuneSupport::MetaRules(eng), runeInfo.RuneId, RuneSupport::Now(eng)) : SDD::TimeSpanTicks{0};
        if (timeLeftLabel)
            timeLeftLabel->SetText(UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng),
                                                                      Platform::UtcTicks(std::max<int64_t>(remaining.count(), 0)),
                                                                      true, true));
        co_await Platform::WaitRealSeconds(kTile.countdownSeconds);
        // Tests the value read before the wait, so the zero stays on the label for one interval
        // before the tile changes.
        if (remaining.count() <= 0) break;
    }
    const SDD::Player* player = RuneSupport::PlayerOf(eng);
    // The button container comes back unless the rune is maxed; the player is fetched again
    // because the one read before the wait may be out of date.
    Toolkit::Show(buttonContainer, !(player && Maxed(*player)));
    Toolkit::Show(timeLeftLabel, false);
    inCooldown = false;
    PlayEffect(cooldownCompleteEffect);
}

void RuneProgressEntry::OnDisabled() {
    // The countdown stops with the tile's object; the next Initialize starts it again.
    StopAllRoutines();
    // The stopped routine never reaches its own reset, and a flag left set would keep Initialize
    // from starting a new countdown.
    inCooldown = false;
}

void RuneProgressEntry::OnRuneProgressPress() {
    if (!runeUI || !runeUI->runeInfoPopup) return;
    runeUI->runeInfoPopup->OpenFromTile(runeInfo, *runeUI, contentParent.get());
}

}  // namespace Quarrystone::Drovn::Game
