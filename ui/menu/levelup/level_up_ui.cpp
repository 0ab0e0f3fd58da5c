/*
 * Runs the level-up show: it fills in the texts, builds one tween sequence and closes the screen
 * afterwards. Initialize looks up the stats and any awarded kingdom, puts the parts back to their
 * starting state, then lets BuildHeader, BuildStats and, for an award, BuildKingdom add to a
 * shared timeline in that order, each later section starting at the end reached so far. The flag
 * sequenceComplete links the show to closing: Initialize clears it, the finished sequence sets it,
 * and Disable does nothing while it is false. OnBackButtonPress sets it early to cut the show
 * short.
 */
#include "ui/menu/levelup/level_up_ui.h"

#include <algorithm>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/collection.h"
#include "rules/json/record.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The show's fixed times (seconds) and sizes.
constexpr struct {
    // Fields ending in At are offsets from the start of their section, not from the start of the
    // show; the others on these lines are durations, apart from the scales numberPop and
    // iconPunch.
    float captionGrow = 0.47f, iconAt = 0.117f, iconGrow = 0.42f, numberAt = 0.12f, numberGrow = 0.53f;
    float beforeGlow = 0.35f, glow = 0.47f, numberPop = 1.15f, afterGlow = 0.04f, iconPunch = 0.15f, iconPunchSeconds = 0.13f;
    float numberSettle = 0.47f, beforeStats = 0.67f;
    float captionRise = 0.62f, iconRiseAt = 0.12f, iconRise = 0.78f, castleBoxAt = 0.4f, towerBoxAt = 0.52f, boxRise = 1.07f;
    float boxX = 180;
    // Row starts, counted from the start of the stats section. A row needs 0.8 s until its rise
    // has faded in (riseAt 0.6 + riseFade 0.2) and then 0.5 s to count, so the first runs from 1.1
    // to 2.4 and the second already appears at 2.0, during that count.
    float rowAt[4] = {1.1f, 2.0f, 2.5f, 3.4f};
    float titleAt = 0.2f, valueAt = 0.4f, riseAt = 0.6f, fadeIn = 0.05f, riseFade = 0.2f, riseMove = 1.0f, countUp = 0.5f;
    float pop = 0.1f, shake = 0.15f, rowShake = 8, partShake = 5;
    int shakeVibrato = 30;
    float beforeKingdom = 0.65f, levelMove = 0.6f, castleMoveAt = 0.05f, towerMoveAt = 0.07f, bannerAt = 0.25f, banner = 0.37f;
    float bannerScale = 0.8f, dimmer = 0.57f, captionMoveAt = 0.38f, captionMove = 0.77f, captionFadeAt = 0.58f, lightAt = 0.8f;
    float light = 0.57f, hold = 3.0f, dimmerOut = 0.5f;
} kShow;

// A missing unit, stat or index reads as 0, so callers need no checks of their own.
int32_t StatEntry(const SDD::BattleRuleset& rules, int32_t unitId, const char* stat, int32_t index) {
    const SDD::UnitRule* unit = rules.GetUnitRule(unitId);
    if (!unit || !unit->Stats || index < 0) return 0;
    const auto found = unit->Stats->find(std::string(stat));
    if (found == unit->Stats->end() || static_cast<size_t>(index) >= found->second.size()) return 0;
    return found->second[static_cast<size_t>(index)];
}

// The enum's name is the stem of the localization keys ("_Name", "_Description"), so renaming a
// KingdomId value also changes the texts it looks up.
std::string KingdomKey(SDD::KingdomId id) { return std::string(Json::EnumName(id).value_or("None")); }

void Write(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Shrink just those parts that PopAndShake or another tween will scale back up; a part shrunk
// without that stays at size zero even when its alpha reaches 1.
void Hide(const Platform::Ref<Platform::CanvasGroup>& part, bool shrink) {
    if (!part) return;
    part->SetAlpha(0.0f);
    if (shrink) part->transform().SetLocalScale(glm::vec3(0.0f));
}

// The transform's world height towards `y`.
Platform::Tween TweenWorldY(Platform::Tweens& tweens, Platform::RectTransform& rect, float y, float seconds) {
    // Axis 1 is y. The target height is in world space, unlike the stat boxes' end heights, which
    // are anchored positions; the two kinds of value can't be swapped.
    return TweenPositionAlong(tweens, rect.transform(), 1, y, seconds).SetTarget(rect);
}

}  // namespace

// ----- the kingdom's bonus -----

void KingdomBonusUI::Initialize(SDD::KingdomId kingdomId) {
    if (bonusDescription) bonusDescription->SetText(Toolkit::TextOrKey(engine(), KingdomKey(kingdomId) + "_Description"));
    SpriteManager* sprites = SpriteManager::instance(engine());
    // The enum's number is the index into the icon list, so that list must keep the order of
    // KingdomId.
    const auto index = static_cast<int64_t>(kingdomId);
    if (bonusIcon && sprites) bonusIcon->sprite = sprites->SpriteAt(sprites->kingdomBenefitIcons, index, "kingdomBenefitIcons");
}

// ----- the tables -----

LevelUpScreen::Stats LevelUpScreen::StatsFor(const SDD::BattleRuleset& rules, int32_t level) {
    // The level is a zero-based index: level 5 compares entry 4 with entry 5. Without match rules
    // the default Stats is returned.
    Stats s;
    if (!rules.MatchRuleset) return s;
    const int32_t castle = rules.MatchRuleset->CastleUnit, tower = rules.MatchRuleset->TowerUnit;
    const auto pair = [&](int32_t unit, const char* stat, int32_t& before, int32_t& rise) {
        // Table entries are in thousandths. Both are divided before subtracting, so that the shown
        // value plus the shown rise equals the shown new value: 1500900 and 1650400 give 1500 and
        // 150, while dividing their difference would give 149.
        before = StatEntry(rules, unit, stat, level - 1) / 1000;
        rise = StatEntry(rules, unit, stat, level) / 1000 - before;
    };
    pair(castle, "maxHealth", s.castleHP, s.castleHPDiff);
    pair(castle, "damage", s.castleDamage, s.castleDamageDiff);
    pair(tower, "maxHealth", s.towerHP, s.towerHPDiff);
    pair(tower, "damage", s.towerDamage, s.towerDamageDiff);
    return s;
}

SDD::KingdomId LevelUpScreen::KingdomFor(const SDD::MetaRuleset& rules, int32_t level) {
    // Uses the same zero-based level as StatsFor. A level past the end of the table awards
    // nothing, and so does an entry holding None.
    if (!rules.KingdomAwards || level < 0 || static_cast<size_t>(level) >= rules.KingdomAwards->size()) return SDD::KingdomId::None;
    return (*rules.KingdomAwards)[static_cast<size_t>(level)];
}

// ----- the show -----

MainMenuUI* LevelUpScreen::Menu() {
    GameMaster* master = GameMaster::instance(engine());
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

void LevelUpScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void LevelUpScreen::PlayStatSound() { PlaySound(statCounterSound); }
void LevelUpScreen::PlayKingdomUnlockSound() { PlaySound(kingdomUnlockSound); }

// Can run again on the same screen, so it resets what the last show left behind. The stats must be
// looked up before BuildStats and the kingdom before BuildKingdom, since both read them from
// members.
void LevelUpScreen::Initialize(int32_t newLevel) {
    Platform::Engine& app = engine();
    MainMenuUI* menu = Menu();
    if (menu) menu->levelUpPending = false;
    PlaySound(levelUpSound);
    sequenceComplete = false;
    // A run still in progress would go on moving the same parts, and its completion could set
    // sequenceComplete in the middle of the new show.
    levelUpSequence.Kill();
    // The number on screen is one above the index, so this writes the old level: with newLevel 5
    // the label starts at "5" and BuildHeader turns it into "6". The floor of 1 keeps level - 1 a
    // valid index; newLevel 0 plays as 1, from "1" to "2".
    const int32_t level = std::max(newLevel, 1);
    Write(playerLevelLabel, std::to_string(level));

    GameMaster* master = GameMaster::instance(app);
    stats = master && master->BattleRuleset ? StatsFor(*master->BattleRuleset, level) : Stats{};
    Write(castleHealthLabel, Platform::FormatNumber(stats.castleHP, "N0"));
    Write(castleHealthDiffLabel, "+" + Platform::FormatNumber(stats.castleHPDiff, "N0"));
    Write(towerHealthLabel, Platform::FormatNumber(stats.towerHP, "N0"));
    Write(towerHealthDiffLabel, "+" + Platform::FormatNumber(stats.towerHPDiff, "N0"));
    Write(castleAttackLabel, std::to_string(stats.castleDamage));
    Write(castleAttackDiffLabel, "+" + std::to_string(stats.castleDamageDiff));
    Write(towerAttackLabel, std::to_string(stats.towerDamage));
    Write(towerAttackDiffLabel, "+" + std::to_string(stats.towerDamageDiff));

    // Has to come before the screen is shown at the end, or the final state of an earlier show
    // could be seen.
    ResetParts();
    timeline.clear();
    Toolkit::Timeline t{Platform::Tweens::Of(app), &timeline};
    BuildHeader(t, level);
    BuildStats(t, t.end);
    awardedKingdom = master && master->MetaRuleset ? KingdomFor(*master->MetaRuleset, level) : SDD::KingdomId::None;
    if (awardedKingdom != SDD::KingdomId::None) {
        t.Pause(kShow.beforeKingdom);
        // Callbacks fire long after this method has returned, so they hold a Ref and test it in
        // case the screen is gone by then.
        const Platform::Ref<LevelUpScreen> self(*this);
        t.Callback([self] {
            if (self) self->PlayKingdomUnlockSound();
        }, "kingdom sound");
        BuildKingdom(t, t.end);
    }
    const Platform::Ref<LevelUpScreen> self(*this);
    // From here on a tap on the panel may close the screen. With an award this comes after the
    // whole kingdom section, including its hold.
    t.sequence.OnComplete([self] {
        if (self) self->sequenceComplete = true;
    });
    t.sequence.SetTarget(*this);
    levelUpSequence = t.sequence;

    if (AudioManager* audio = AudioManager::instance(app)) audio->PlayNewMusic(levelUpAmbienceSfx);
    if (InfoPanelUI* panel = menu ? menu->infoPanel.get() : nullptr; panel && panel->disabler && panel->disabler->IsDisplayed())
        panel->DisableUI();
    if (disabler) disabler->Show();
}

void LevelUpScreen::ResetParts() {
    // Start heights are local positions, while BuildStats moves these two parts to world heights.
    if (levelUpRect) levelUpRect->transform().SetLocalPosition({0, levelTextStartY, 0});
    if (levelUpImageRect) levelUpImageRect->transform().SetLocalPosition({0, levelIconStartY, 0});
    if (playerLevelContainer) playerLevelContainer->SetAnchoredPosition({0, 0});
    for (const auto* rect : {&levelUpRect, &levelUpImageRect, &playerLevelLableRect})
        if (*rect) (*rect)->transform().SetLocalScale(glm::vec3(0.0f));
    if (levelUpBrightness) levelUpBrightness->color.a = 0.0f;
    const float boxX[2] = {-kShow.boxX, kShow.boxX};
    int side = 0;
    // The order of this list matches boxX: castle at -180, towers at 180. The side advances even
    // when a box is missing, so the towers can't slip to the left.
    for (const auto* box : {&castleStatsGroup, &towerStatsGroup}) {
        if (*box)
            if (auto* rect = (*box)->object().Find<Platform::RectTransform>()) rect->SetAnchoredPosition({boxX[side], statBoxStartPosY});
        ++side;
    }
    for (Row* row : {&castleHitPoints, &castleAttack, &towerHitPoints, &towerAttack}) {
        Hide(row->group, true);
        Hide(row->title, true);
        Hide(row->value, true);
        // The rise is faded and moved but never popped, so it keeps its scale.
        Hide(row->rise, false);
    }
    Hide(kingdomDimmer, false);
    Hide(newKingdomLight, false);
    // The banner grows from 0.8 back to 1 in BuildKingdom; the caption is faded and moved there at
    // this smaller scale.
    for (const auto* part : {&kingdomImageGroup, &newKingdomText}) {
        Hide(*part, false);
        if (*part) (*part)->transform().SetLocalScale(glm::vec3(kShow.bannerScale));
    }
}

// Three overlapping growths end at 0.65 s (numberAt 0.12 + numberGrow 0.53). After the 0.35 s
// pause the glow runs from 1.0 to 1.47, and the icon punch and the settling number start together
// at 1.51. The number settles at 1.98 and the last pause brings the stats in at 2.65. Changing one
// duration here shifts everything after it.
void LevelUpScreen::BuildHeader(Toolkit::Timeline& t, int32_t level) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // A missing rect yields an empty Tween, so the steps after it can still be added.
    const auto scaleTo = [&](const Platform::Ref<Platform::RectTransform>& rect, float scale, float seconds, Ease ease) {
        return rect ? Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(scale), seconds).SetEase(ease) : Platform::Tween();
    };
    t.At(0, scaleTo(levelUpRect, 1, kShow.captionGrow, levelUpTextEase), "caption grows");
    t.At(kShow.iconAt, scaleTo(levelUpImageRect, 1, kShow.iconGrow, playerLevelUpImageEase), "icon grows");
    t.At(kShow.numberAt, scaleTo(playerLevelLableRect, 1, kShow.numberGrow, levelTextEase), "number grows");
    t.Pause(kShow.beforeGlow);
    const Platform::Ref<Platform::ParticleSystem> light = levelUpLightEffects;
    t.Append(levelUpBrightness ? TweenAlpha(tweens, *levelUpBrightness, 1.0f, kShow.glow).SetEase(Ease::OutQuad).OnStart([light] {
        if (!light) return;
        light->object().SetActive(true);
        light->Play();
    })
                               : Platform::Tween(),
             "glow");
    const Platform::Ref<Platform::Text> number = playerLevelLabel;
    // The text changes at the peak of the pop, when the glow is at its brightest, which covers the
    // switch from the old level to the new one.
    t.Join(scaleTo(playerLevelLableRect, kShow.numberPop, kShow.glow, Ease::InQuad).OnComplete([number, level] {
        if (number) number->SetText(std::to_string(level + 1));
    }),
           "number pops");
    t.Pause(kShow.afterGlow);
    // Zero seconds: the glow is cut off at once rather than faded.
    t.Append(levelUpBrightness ? TweenAlpha(tweens, *levelUpBrightness, 0.0f, 0.0f) : Platform::Tween(), "glow ends");
    t.Append(levelUpImageRect ? Toolkit::PunchLocalScale(tweens, levelUpImageRect->transform(), glm::vec3(kShow.iconPunch),
                                                          kShow.iconPunchSeconds, 10, 1.0f)
                                    .SetEase(postLightIconEase)
                              : Platform::Tween(),
             "icon punches");
    t.Join(scaleTo(playerLevelLableRect, 1, kShow.numberSettle, postLightLvlTextEase), "number settles");
    t.Pause(kShow.beforeStats);
}

// Scales the part to 1 in 0.1 s, then shakes it for 0.15 s in x and y. These tweens run on their
// own, outside the timeline, so they don't lengthen the show. AddRow calls this as a part starts
// to fade in, which is what undoes the zero scale from ResetParts.
void LevelUpScreen::PopAndShake(const Platform::Ref<Platform::CanvasGroup>& part, float strength) {
    if (!part) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::Transform* t = &part->transform();
    const Platform::Ref<Platform::CanvasGroup> target = part;
    Toolkit::TweenLocalScale(tweens, *t, glm::vec3(1.0f), kShow.pop)
        .OnComplete([target, t, strength] {
            // The raw transform pointer belongs to the part, so it may be used only once the Ref
            // has proved that the part still exists.
            if (!target) return;
            Toolkit::ShakeLocalPosition(Platform::Tweens::Of(target->engine()), *t, glm::vec3(strength, strength, 0), kShow.shake,
                                        kShow.shakeVibrato)
                .SetTarget(*target);
        })
        .SetTarget(*part);
}

// Brings in one row in steps: the row with its sound, then title, value and rise at 0.2, 0.4 and
// 0.6 s, then the count. The first four are placed at absolute times, while the count is appended
// at the timeline's current end, so rows must be added in order of time.
void LevelUpScreen::AddRow(Toolkit::Timeline& t, float start, float rowAt, const Counted& c) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const Platform::Ref<LevelUpScreen> self(*this);
    const float at = start + rowAt;
    Row& row = *c.row;
    const auto fade = [&](const Platform::Ref<Platform::CanvasGroup>& part, float seconds) {
        return part ? TweenAlpha(tweens, *part, 1.0f, seconds) : Platform::Tween();
    };
    // Copies for the callbacks, which run when this call's locals and the Counted argument no
    // longer exist.
    const Platform::Ref<Platform::CanvasGroup> group = row.group, title = row.title, value = row.value, rise = row.rise;
    t.At(at, fade(group, kShow.fadeIn).OnStart([self, group] {
        if (!self) return;
        self->PlayStatSound();
        self->PopAndShake(group, kShow.rowShake);
    }),
         "row shows");
    t.At(at + kShow.titleAt, fade(title, kShow.fadeIn).OnStart([self, title] {
        if (self) self->PopAndShake(title, kShow.partShake);
    }),
         "title shows");
    t.At(at + kShow.valueAt, fade(value, kShow.fadeIn).OnStart([self, value] {
        if (self) self->PopAndShake(value, kShow.partShake);
    }),
         "value shows");
    const float move = diffMoveY;
    t.At(at + kShow.riseAt, fade(rise, kShow.riseFade).OnStart([rise, move] {
        if (!rise) return;
        auto* rect = rise->object().Find<Platform::RectTransform>();
        if (!rect) return;
        // The position is dropped by move and then raised by the same amount, so the label ends
        // where it was: with y -25 and a move of 40 it goes from -65 back to -25. Being a free
        // tween, its 1 s doesn't push back the count that follows the 0.2 s fade.
        const glm::vec2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({p.x, p.y - move});
        TweenAnchoredY(Platform::Tweens::Of(rise->engine()), *rect, move, kShow.riseMove).SetRelative().SetEase(Ease::OutCubic);
    }),
         "rise shows");
    // Counts to before + rise, the new level's value, overwriting the old value that Initialize
    // wrote.
    t.Append(TweenCountOf(*this, c.label, c.before, c.before + c.rise, kShow.countUp), "row counts");
}

void LevelUpScreen::BuildStats(Toolkit::Timeline& t, float start) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (levelUpRect) t.At(start, TweenWorldY(tweens, *levelUpRect, levelTextEndY, kShow.captionRise).SetEase(levelUpTextTransYEase), "caption rises");
    if (levelUpImageRect)
        t.At(start + kShow.iconRiseAt, TweenWorldY(tweens, *levelUpImageRect, levelIconEndY, kShow.iconRise).SetEase(levelUpIconTransYEase),
             "icon rises");
    // The boxes aren't faded; they travel from the start height set in ResetParts to
    // statBoxEndingPosY. A missing box adds no step.
    const auto boxUp = [&](const Platform::Ref<Platform::CanvasGroup>& box, float at, const char* what) {
        auto* rect = box ? box->object().Find<Platform::RectTransform>() : nullptr;
        if (rect) t.At(start + at, TweenAnchoredY(tweens, *rect, statBoxEndingPosY, kShow.boxRise).SetEase(statsContainerTransYEase), what);
    };
    boxUp(castleStatsGroup, kShow.castleBoxAt, "castle box rises");
    boxUp(towerStatsGroup, kShow.towerBoxAt, "tower box rises");
    const Counted rows[4] = {{&castleHitPoints, &LevelUpScreen::castleHealthLabel, stats.castleHP, stats.castleHPDiff},
                             {&castleAttack, &LevelUpScreen::castleAttackLabel, stats.castleDamage, stats.castleDamageDiff},
                             {&towerHitPoints, &LevelUpScreen::towerHealthLabel, stats.towerHP, stats.towerHPDiff},
                             {&towerAttack, &LevelUpScreen::towerAttackLabel, stats.towerDamage, stats.towerDamageDiff}};
    // The third row's rise has faded in at 3.3 s, just as the second row's count ends, and the
    // last count runs from 4.2 to 4.7 s after start.
    for (int i = 0; i < 4; ++i) AddRow(t, start, kShow.rowAt[i], rows[i]);
}

// Fills in the banner before it becomes visible, then moves the level and boxes aside while the
// dimmer covers them. Needs awardedKingdom to be set and not None.
void LevelUpScreen::BuildKingdom(Toolkit::Timeline& t, float start) {
    Platform::Engine& app = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    Write(kingdomNameText, Toolkit::TextOrKey(app, KingdomKey(awardedKingdom) + "_Name"));
    // As with the bonus icons, the enum's number picks the banner, so kingdomBanners must follow
    // the order of KingdomId.
    if (SpriteManager* sprites = SpriteManager::instance(app); sprites && kingdomImage)
        kingdomImage->sprite = sprites->SpriteAt(sprites->kingdomBanners, static_cast<int64_t>(awardedKingdom), "kingdomBanners");
    if (kingdomBonusUI) kingdomBonusUI->Initialize(awardedKingdom);

    if (playerLevelContainer)
        t.At(start, TweenAnchoredY(tweens, *playerLevelContainer, playerLevelOffsetY, kShow.levelMove).SetEase(Ease::InOutQuad), "level moves up");
    const auto boxDown = [&](const Platform::Ref<Platform::CanvasGroup>& box, float at, const char* what) {
        auto* rect = box ? box->object().Find<Platform::RectTransform>() : nullptr;
        if (rect) t.At(start + at, TweenAnchoredY(tweens, *rect, statsOffsetY, kShow.levelMove).SetEase(Ease::InOutQuad), what);
    };
    boxDown(castleStatsGroup, kShow.castleMoveAt, "castle box moves");
    boxDown(towerStatsGroup, kShow.towerMoveAt, "tower box moves");
    if (kingdomImageGroup) {
        t.At(start + kShow.bannerAt, TweenAlpha(tweens, *kingdomImageGroup, 1.0f, kShow.banner).SetEase(Ease::OutCubic), "banner shows");
        t.At(start + kShow.bannerAt, Toolkit::TweenLocalScale(tweens, kingdomImageGroup->transform(), glm::vec3(1.0f), kShow.banner).SetEase(Ease::OutCubic),
             "banner grows");
    }
    const Platform::Ref<Platform::ParticleSystem> light = kingdomLightEffects;
    // The particles start from the dimmer's tween, so without a dimmer they don't play.
    if (kingdomDimmer)
        t.At(start + kShow.bannerAt, TweenAlpha(tweens, *kingdomDimmer, 1.0f, kShow.dimmer).SetEase(Ease::OutQuad).OnStart([light] {
            if (!light) return;
            light->object().SetActive(true);
            light->Play();
        }),
             "dimmer darkens");
    if (newKingdomText) {
        if (auto* rect = newKingdomText->object().Find<Platform::RectTransform>())
            t.At(start + kShow.captionMoveAt, TweenWorldY(tweens, *rect, newKingdomTextMoveY, kShow.captionMove).SetEase(Ease::OutQuad),
                 "new kingdom caption moves");
        t.At(start + kShow.captionFadeAt, TweenAlpha(tweens, *newKingdomText, 1.0f, kShow.light), "new kingdom caption shows");
    }
    if (newKingdomLight) t.At(start + kShow.lightAt, TweenAlpha(tweens, *newKingdomLight, 1.0f, kShow.light), "light shows");
    // With the light fading in last, from 0.8 to 1.37 s, this holds the picture until 4.37 s after
    // start.
    t.Pause(kShow.hold);
    // Either branch takes 0.5 s, so the show lasts as long without a dimmer.
    if (kingdomDimmer) t.Append(TweenAlpha(tweens, *kingdomDimmer, 0.0f, kShow.dimmerOut), "dimmer lifts");
    else t.Pause(kShow.dimmerOut);
}

// ----- closing -----

void LevelUpScreen::Disable() {
    // Taps during the show end here; sequenceComplete is the sole condition for closing.
    if (!sequenceComplete) return;
    levelUpSequence.Kill();
    levelUpSequence = {};
    if (disabler) disabler->Hide();
    Platform::Engine& app = engine();
    if (AudioManager* audio = AudioManager::instance(app)) audio->PlayNewMusic(audio->mainMenuMusic);
    MainMenuUI* menu = Menu();
    if (menu) menu->OnHeaderStatsRefreshed.Invoke();
    GameMaster* master = GameMaster::instance(app);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    const int32_t minimum = master && master->BattleRuleset && master->BattleRuleset->MatchRuleset
                                ? master->BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel
                                : 0;
    // Tests for equality, so the card is offered on reaching the minimum level and not on later
    // ones: with a minimum of 4, closing at display level 4 opens it and closing at 5 doesn't.
    if (player && player->DisplayLevel() == minimum && pmc->cardOfTheDayInfo && menu && menu->cardOfTheDayUI)
        menu->cardOfTheDayUI->Show(*pmc->cardOfTheDayInfo);
}

void LevelUpScreen::OnBackButtonPress() {
    // Must be set before Disable, which would otherwise return at once in mid-show. Disable then
    // kills the sequence, so no later step of it plays on the hidden screen.
    sequenceComplete = true;
    StopAllRoutines();
    Disable();
}

}  // namespace Quarrystone::Drovn::Game
