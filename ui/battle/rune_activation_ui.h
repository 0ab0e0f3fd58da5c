#pragma once
// The round rune button of the battle display: the side's rune icon in the colour of its rank, one
// mark per rune level with the reached ones filled, the rune's mana cost with a radial of the
// mana still missing, and a description panel that folds out on a tap with the use button. The
// hub holds two: the local player's, the only one that can be used, and the opponent's, shown
// but never used. The clock drives its entrance, its time-out countdowns and its exit; the rune
// factory's activation plays its flight.
//
// Ids, ranks and levels come from deck and season records (the opponent's too): each list is read
// only inside its bounds; outside, no icon or the scene's colour, and a warning. A rune without a
// battle rule shows its name alone.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rules/battle_ruleset.h"
#include "ui/battle/battle_clock.h"
#include "ui/toolkit/fold_out.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;

class RuneActivationUI final : public RuneDisplay {
public:
    static constexpr int32_t BLIP_DEGREE_SPACING = 20;

    // ----- the scene's references -----
    Platform::Ref<Platform::Image> benefitIcon, iconBackground;
    Platform::Ref<Platform::Text> benefitDescription;
    Platform::Ref<Platform::RectTransform> descriptionContainer;
    Platform::Ref<Platform::CanvasGroup> descriptionCanvG;
    Platform::Ref<Platform::Text> runeBenefitText, runeName;
    // One mark per possible level, each turned about the button's centre; the filled centre of each.
    std::vector<Platform::Ref<Platform::GameObject>> blips, blipCenters;
    Platform::Ref<Platform::GameObject> activatedShine;
    Platform::Ref<Platform::GameObject> useButton, useText;   // optional
    // The mana-missing radial; its parent is the mana display (radial, cost and glow).
    Platform::Ref<Platform::Image> portraitCooldown;
    Platform::Ref<Platform::Image> portrait;
    Platform::Ref<Platform::GameObject> manaGlow;
    Platform::Ref<Platform::Text> manaCostText;   // optional; its parent is the cost holder
    std::string grayscaleMaterial{Platform::UiMaterials::Grayscale};
    // The moving, scaling root of the whole button, with its group alpha.
    Platform::Ref<Platform::RectTransform> contentRoot;
    Platform::Ref<Platform::CanvasGroup> contentGroup;
    Platform::Prefab entranceEffect;   // copied under contentRoot at each entrance
    Platform::Ref<Platform::ParticleSystem> selectionEffect;
    Platform::Ref<Platform::RectTransform> activationMoveTarget;
    Platform::Ref<Platform::ParticleSystem> activatedBackgroundEffect;
    Platform::Prefab activationEffectTemplate;   // copied under contentRoot when the rune hits
    Platform::Ref<Platform::CanvasGroup> timeoutArrows;   // optional
    Platform::Ref<Platform::CanvasGroup> timeoutSliderGroup;
    Platform::Ref<Platform::Image> timeoutSliderFill;
    std::vector<Platform::Ref<Platform::Image>> timeoutRankColorImages;
    Platform::Ref<Platform::ParticleSystem> timeoutEffect;
    // The taps: the rune (ToggleDisplay) and the use button (OnUsePress).
    Platform::Ref<Platform::Button> toggleButton, usePressButton;

    // ----- tuning (the template's look sets them) -----
    float openTime = 0.2f;
    float openDistance = 440.0f;
    float fadeTime = 0.15f;
    float fadeDelay = 0.05f;
    float autoRetractDelay = 4.0f;   // seconds of game time
    Platform::Ease openEase = Platform::Ease::OutCubic;
    float manaPopTweenSize = 0.15f;
    float manaPopTweenDuration = 0.15f;
    float entranceDuration = 0.5f;
    float entranceStartScale = 2.5f;
    float activateMoveOutDuration = 0.5f;
    float activateScale = 1.6f;
    float activateFade = 0.4f;
    Platform::AnimationCurve activateMoveOutCurveX = Platform::AnimationCurve::EaseInOut();
    Platform::AnimationCurve activateMoveOutCurveY = Platform::AnimationCurve::EaseInOut();
    float activatePunchScale = 0.3f;
    float activatePunchDuration = 0.4f;
    float activatePauseDuration = 0.15f;
    float activateMoveInDuration = 0.4f;
    Platform::AnimationCurve activateMoveInCurveX = Platform::AnimationCurve::EaseInOut();
    Platform::AnimationCurve activateMoveInCurveY = Platform::AnimationCurve::EaseInOut();
    float timeoutCycleDuration = 0.35f;
    float timeoutFadeTarget = 0.35f;
    Platform::Ease timeoutFadeEase = Platform::Ease::InOutSine;
    std::string runeAvailableSound = "RuneAvailable";
    std::string activationStartSound = "RuneActivationStart";
    std::string activationHitSound = "RuneActivationHit";

    // ----- state -----
    AnimState retractState() const noexcept { return foldOut_.state(); }
    bool isOpen() const noexcept { return foldOut_.isOpen(); }
    void SetIsOpen(bool open) noexcept { foldOut_.SetOpen(open); }
    bool isActivated = false;
    bool isOpponentsUI = false;
    bool cooldownReady = false;
    bool showRuneName = false;
    float lastFillAmount = -1.0f;
    std::string portraitMaterial;
    Platform::Ref<GameplayHud> gameUI;
    glm::vec2 rootStartPosition{0.0f};
    Platform::Color rankColor{1, 1, 1, 1};
    glm::vec2 startingSizeDelta{0.0f};
    Platform::Sequence entranceSequence, activateSequence, timeoutSequence;
    Platform::Tween timeoutFade;
    Platform::Ref<Platform::GameObject> activationEffect;

    // ----- operations -----
    // Binds the button to one battle's rune (runeLevel 0-based; playerDisplayLevel unused).
    void Initialize(GameplayHud* hub, int32_t runeId, const SharedDataDefinitions::BattleRuleset& rules,
                    bool opponents, int32_t playerDisplayLevel, int32_t runeLevel);
    void ResetUI();
    void ToggleDisplay();
    void Retract();
    void OnUsePress();
    void StartTimeoutFade(float timeoutDuration, bool showArrows) override;
    void ShowRuneEntrance() override;
    void SetEntranceVisuals();
    void SetActivated(bool isActive) override;
    bool IsActivated() const override { return isActivated; }
    void ActivateEffect();
    void ActivateEffectImmediate();
    void DeactivateEffect();
    void Disable() override;
    // 0: affordable; 1: no mana at all.
    void SetPortraitCooldownRadial(float percentTimeLeft);

    // The open sequence of the description panel (inactive before the first Initialize).
    const Platform::Sequence& openSequence() noexcept { return foldOut_.sequence(); }
    // The live copy of the entrance effect (the last entrance's).
    const Platform::Ref<Platform::GameObject>& entranceEffectCopy() const noexcept { return entranceCopy_; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void OnOpenComplete();
    void PlayActivationSequence();
    void ActivationHit();
    void ActivationEnd();
    void ShowUseButton(bool shown);
    void KillPulse();
    void PlaySound(const std::string& name);
    glm::vec2 FlightTarget();
    Platform::Color RankColorOf(int32_t runeId);
    std::string Localized(const std::string& key) const;

    FoldOut foldOut_{*this};
    Platform::Tween exitTween_, manaPunch_;
    Platform::Ref<Platform::GameObject> entranceCopy_;
    float pulseStartAlpha_ = 1.0f;
};

// Sets the start colour of every particle system of an object's tree.
void SetParticleStartColors(Platform::GameObject& root, Platform::Color color);

}  // namespace Quarrystone::Drovn::Game
