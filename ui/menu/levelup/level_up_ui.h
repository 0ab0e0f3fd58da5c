#pragma once
// The player level-up screen: a full-screen popup over the menu that counts the level number up
// to the new display level, then shows the castle's and the towers' hit points and attack rising
// row by row, and, when the level awards a kingdom, ends on its banner, name and bonus. The show
// is one timeline (7.35 s, 12.87 s with a kingdom; each step written to `timeline` for tests);
// a tap closes the screen only once it has ended, the back key at any time.
//
// KingdomBonusUI: a kingdom's bonus text and icon.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class KingdomBonusUI final : public Platform::Component {
public:
    void Initialize(SharedDataDefinitions::KingdomId kingdomId);

    Platform::Ref<Platform::Text> bonusDescription;
    Platform::Ref<Platform::Image> bonusIcon;
};

class LevelUpScreen final : public LevelUpUI {
public:
    // A level's stats: the values before (level L - 1) and the rises to level L, in whole
    // thousandths dropped before subtracting; an entry the lists lack counts 0.
    struct Stats {
        int32_t castleHP = 0, castleDamage = 0, towerHP = 0, towerDamage = 0;
        int32_t castleHPDiff = 0, castleDamageDiff = 0, towerHPDiff = 0, towerDamageDiff = 0;
    };
    static Stats StatsFor(const SharedDataDefinitions::BattleRuleset& rules, int32_t level);
    // The kingdom the level awards: entry `level` of the awards, None when missing.
    static SharedDataDefinitions::KingdomId KingdomFor(const SharedDataDefinitions::MetaRuleset& rules, int32_t level);

    // ----- LevelUpUI -----
    void Initialize(int32_t newLevel) override;
    // The close control: only once the show has ended.
    void Disable();
    // The back key: ends the show and closes.
    void OnBackButtonPress();
    void PlayStatSound();
    void PlayKingdomUnlockSound();

    // One stat row: the row, its title, its value and its rise, each with an opacity.
    struct Row {
        Platform::Ref<Platform::CanvasGroup> group, title, value, rise;
    };

    // ----- set by the description -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> playerLevelContainer, levelUpRect, levelUpImageRect, playerLevelLableRect;
    Platform::Ref<Platform::Text> playerLevelLabel;
    Platform::Ref<Platform::Image> levelUpBrightness;
    Platform::Ref<Platform::ParticleSystem> levelUpLightEffects, kingdomLightEffects;
    Platform::Ref<Platform::CanvasGroup> castleStatsGroup, towerStatsGroup;
    Platform::Ref<Platform::Text> castleHealthLabel, castleAttackLabel, castleHealthDiffLabel, castleAttackDiffLabel;
    Platform::Ref<Platform::Text> towerHealthLabel, towerAttackLabel, towerHealthDiffLabel, towerAttackDiffLabel;
    Row castleHitPoints, castleAttack, towerHitPoints, towerAttack;
    Platform::Ref<Platform::CanvasGroup> kingdomDimmer, kingdomImageGroup, newKingdomText, newKingdomLight;
    Platform::Ref<Platform::Image> kingdomImage;
    Platform::Ref<KingdomBonusUI> kingdomBonusUI;
    Platform::Ref<Platform::Text> kingdomNameText;

    // ----- scene values -----
    float levelTextStartY = -40, levelIconStartY = 0, levelTextEndY = 520, levelIconEndY = 380;
    float statBoxStartPosY = -700, statBoxEndingPosY = -120, playerLevelOffsetY = 260, statsOffsetY = -420;
    float newKingdomTextMoveY = 340, diffMoveY = 30;
    Platform::Ease levelUpTextEase = Platform::Ease::OutBack, playerLevelUpImageEase = Platform::Ease::OutBack,
                   levelTextEase = Platform::Ease::OutBack, postLightIconEase = Platform::Ease::OutQuad,
                   postLightLvlTextEase = Platform::Ease::OutBack, levelUpTextTransYEase = Platform::Ease::InOutCubic,
                   levelUpIconTransYEase = Platform::Ease::InOutCubic, statsContainerTransYEase = Platform::Ease::OutCubic;
    std::string levelUpSound = "LevelUp", statCounterSound = "StatCounter", kingdomUnlockSound = "KingdomUnlock",
                levelUpAmbienceSfx = "LevelUpAmbience";

    // ----- run-time state -----
    Platform::Sequence levelUpSequence;
    bool sequenceComplete = true;
    Stats stats;
    SharedDataDefinitions::KingdomId awardedKingdom = SharedDataDefinitions::KingdomId::None;
    std::vector<Toolkit::TimelineStep> timeline;

private:
    // A row with the value it counts from and its rise; its count-up writes grouped numbers.
    struct Counted {
        Row* row;
        Platform::Ref<Platform::Text> LevelUpScreen::*label;
        int32_t before, rise;
    };
    void ResetParts();
    void BuildHeader(Toolkit::Timeline& t, int32_t level);
    void BuildStats(Toolkit::Timeline& t, float start);
    void BuildKingdom(Toolkit::Timeline& t, float start);
    void AddRow(Toolkit::Timeline& t, float start, float rowAt, const Counted& counted);
    // The part's scale to 1 over 0.1 s, then its anchored position shakes for 0.15 s.
    void PopAndShake(const Platform::Ref<Platform::CanvasGroup>& part, float strength);
    void PlaySound(const std::string& name);
    MainMenuUI* Menu();
};

}  // namespace Quarrystone::Drovn::Game
