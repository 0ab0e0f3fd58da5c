#pragma once
// The joined challenge's track on the challenges page: a bar with one slot per win, a marker at
// each win count that carries a one-time reward (still to win, earned and waiting, or collected),
// the losses against the loss limit, what the end chest holds now and what the next win adds, a
// countdown for timed events, and the buttons to the next battle, back to the list and to the
// challenge's popup. Once the run is over the end chest waits to be opened.
//
// While a battle's result is pending (victoryPending, lossPending) the track shows the run as it
// stood before it: one win or one loss less.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "rules/challenges.h"
#include "rules/json/date_time.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// One win slot of the track: the line to the slot before it and, at a win count with a one-time
// reward, the reward's marker (still to win, earned and waiting, or collected) and its popup with
// the reward's art, name and amount. An earned reward opens its popup by itself; a release after
// the frame a popup opened in closes it, wherever it is.
class ChallengeProgressDivider final : public Platform::Component {
public:
    enum class RewardState { Hidden, Unearned, Earned, Collected };
    static constexpr float kPopupInset = 24, kPopupStartScale = 0.5f, kPopupSeconds = 0.3f;

    // Class-wide: the markers are not drawn (ChallengeProgressUI::SetDividerCanvases).
    static bool DisableRendering(Platform::Engine& engine) {
        return ChallengeProgressUI::shared(engine).disableDividerRendering;
    }

    // showDivider: the line (every slot but the first); popupOffset: 1 the first slot, -1 the
    // last, 0 the others (the popups at the ends sit inwards).
    void Initialize(bool showDivider, const SharedDataDefinitions::OneTimeChallengeRewardRule* oneTimeReward,
                    int32_t popupOffset, RewardState state);
    // The marker's button: the popup.
    void OnRewardPress();
    // The popup's button: the card's or the chest's information (nothing for an earned reward).
    void OnPopupPress();
    bool PopupOpen() const { return rewardDisplayPopup && rewardDisplayPopup->ActiveInHierarchy(); }

    // ----- set by the description -----
    Platform::Ref<Platform::GameObject> dividerIcon, dividerOneTimeContainer, rewardDisplayPopup, rewardArtContainer, glow;
    Platform::Ref<Platform::RectTransform> rewardDisplayRect;
    Platform::Ref<Platform::ParticleSystem> earnRewardEffect;
    Platform::Ref<Platform::Image> dividerRewardIcon, rewardDisplayIcon;
    Platform::Ref<ChestUI> rewardChestPopup;
    Platform::Ref<Platform::Text> rewardAmountLabel, chestAmountLabel, collectLabel, nameLabel;

    // ----- state -----
    RewardState rewardState = RewardState::Hidden;
    int32_t popupOffset = 0;
    bool hasReward = false;
    SharedDataDefinitions::OneTimeChallengeRewardRule oneTimeReward;
    // Set in the frame the popup opens: that frame's release leaves it open.
    bool popupEnabledTrigger = false;

protected:
    // Closes an open popup on a release.
    void OnLateFrame() override;
    // A popup that goes with its divider is closed for the track.
    void OnDisabled() override;

private:
    void FillPopup(SpriteManager& sprites);
    void ClosePopup();
    Platform::Tween popupTween_;
};

class ChallengeProgressTrack final : public ChallengeProgressUI {
public:
    static constexpr int32_t kCompletionScrollLockId = -130;
    static constexpr int32_t kRewardScrollLockId = -110;
    static constexpr int32_t kDraftChestId = 30;
    static constexpr int32_t kLitLossMarks = 3;
    static constexpr float kMirrorFadeSeconds = 0.25f, kMirrorHideDelay = 1.0f;
    static constexpr float kCompletionFadeAlpha = 0.85f;
    static constexpr int32_t kChallengesPage = 4;

    // ----- the seam -----
    void Show(const SharedDataDefinitions::ChallengeRule& challenge, bool showRewardAnimation) override;
    void Hide() override;
    void ShowRunePoints() override;
    void HideRunePoints() override;
    void ShowChampionChestProgress() override;
    void HideChampionChestProgress() override;
    // The win: the icon bursts, the wins counter and the chest's counters count up, then the track
    // redraws up to date. The loss: the new mark drops in, then the redraw.
    void AnimateWin() override;
    void AnimateLoss() override;
    // Each divider's marker drawn or not, and the dividers made later the same.
    void SetDividerCanvases(bool isActive) override;

    // ----- the buttons -----
    void OnProgressReturnButtonPress();
    void OnInfoClick();
    void OnBattleButtonPress();
    void OnChallengeChestPress();
    // Collects the one-time reward of the last battle.
    void OnOneTimeRewardProgressPress();
    void DoTimerUpdate();

    // The displayed counts (one less while a result is pending) and whether the run is over.
    int32_t DisplayedWins() const;
    int32_t DisplayedLosses() const;
    static bool RunOver(const SharedDataDefinitions::ChallengeRule& rule, int32_t wins, int32_t losses) noexcept;
    // The state of a win slot's reward for the displayed wins.
    static ChallengeProgressDivider::RewardState StateOf(const SharedDataDefinitions::ChallengeRule& rule,
                                                         const SharedDataDefinitions::OneTimeChallengeRewardRule* reward,
                                                         const SharedDataDefinitions::ChallengeHistory* history,
                                                         bool rewardPending, int32_t displayedWins);

    // ----- set by the description -----
    Platform::Prefab progressBarSeparatorTemplate;
    Platform::Ref<Platform::GameObject> battleButtonIcon, battleButton, backButton, lossesContainer, rewardChestContainer;
    Platform::Ref<Platform::RectTransform> progressBarSeparatorParent;
    Platform::Ref<Platform::Slider> progressBar;
    Platform::Ref<Platform::Text> progressChallengeTitle, winsLabel, currentGoldLabel, currentCardLabel, nextGoldLabel,
        nextCardLabel, timeRemainingLabel;
    std::vector<Platform::Ref<Platform::RectTransform>> lossMarks;   // each mark's parent is its slot
    Platform::Ref<Platform::Image> progressChallengeIcon;
    // What the opening moves.
    Platform::Ref<Platform::RectTransform> bannerRect, titleRect, infoContainerRect, battleButtonRect;
    Platform::Ref<Platform::CanvasGroup> bannerGroup, infoContainerGroup, battleButtonGroup;
    // What the win and the loss move.
    Platform::Ref<Platform::ParticleSystem> winEffect;
    Platform::Ref<Platform::RectTransform> lossLabelRect;
    // The completion display: the end chest's canvas, the fade behind it, the text and its glow,
    // the chest's button and its container; the buttons open the chest once it has settled.
    Platform::Ref<Platform::Canvas> rewardCanvas;
    Platform::Ref<Platform::Image> backgroundFade;
    Platform::Ref<Platform::RectTransform> rewardButtonContainer, text, textGlow;
    Platform::Ref<Platform::ParticleSystem> shine, textShine, textEffect;
    Platform::Ref<Platform::Button> backgroundButton, challengeChestButton;
    float defaultWinContainerBound = 0.55f, causalWinContainerBound = 0.25f, winCountainerBorder = -6;

    // ----- state -----
    SharedDataDefinitions::ChallengeRule challenge;
    bool rewardPopupVisible = false;
    bool challengeComplete = false;   // the displayed run is over
    int32_t currentGoldCount = 0, currentCardCount = 0;
    DateTime endTime, startTime;
    bool isTimed = false;
    Platform::Sequence openSequence, winSequence, lossSequence, completeSequence;
    // The last sequences' steps as they laid them out, for tests.
    std::vector<Toolkit::TimelineStep> openSteps, winSteps, lossSteps, completeSteps;
    int32_t prevGoldBounceNumber = 0, prevCardBounceNumber = 0;
    bool goldQtyBouncing = false, cardQtyBouncing = false;
    std::string winBurstSfx = "ChallengeWinBurst", goldIncreaseSfx = "ChallengeGoldIncrease",
                cardIncreaseSfx = "ChallengeCardIncrease", lossShowSfx = "ChallengeLossShow", lossHitSfx = "ChallengeLossHit";

protected:
    void OnCreate() override;
    void OnEnabled() override;
    // The press that follows an earned reward's popup collects the reward.
    void OnFrame() override;

private:
    Platform::Routine Countdown();
    Platform::Routine DoStartBattle();
    void EnterBattle();
    void AnimateOpen();
    // A counter's step of the count-up: the label, and at most one bounce and click per 0.1 s.
    void CounterStep(bool gold);
    // The counters' setters, stepped by their count tweens: each stores the count and shows it.
    void SetGoldCount(int32_t gold);
    void SetCardCount(int32_t cards);
    void PlaySound(const std::string& name);
    void AnimateComplete();
    void FadeMirror(const Platform::Ref<Platform::GameObject>& mirror, Platform::Tween& tween, float alpha, float delay);
    Platform::Tween runeFade_, championFade_;
};

}  // namespace Quarrystone::Drovn::Game
