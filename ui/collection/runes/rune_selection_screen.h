#pragma once
// The season rune screen: every rune of the season as a tile in four rank columns (rank one, two,
// three and clan), the season's title and end countdown, the player's rune points, per rank its
// unlock state with an info button while locked and the award for completing it. Menu mode (a
// close button) or battle mode (a battle button that runs the pending battle, a return button that
// leaves without one). The rank unlock requirements, the one-time presentation of a newly unlocked
// rank and the award popups with their collect buttons work on the same fields.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/tween_behaviours.h"

namespace Quarrystone::Drovn::Game {

class RuneProgressEntry;

class RuneSelectionScreen final : public RuneSelectionUI {
public:
    static constexpr size_t Ranks = 4;          // indexed by the RuneRank value
    static constexpr size_t Requirements = 6;   // indexed by RuneUnlockType
    enum class RuneUnlockType : int32_t {
        ReachTier = 0, SpendRunePoints = 1, DonateCards = 2, UnlockRuneRank = 3, ReachRuneLevel = 4, JoinClan = 5
    };

    // ----- the screen -----
    void Show(bool battlePending, std::function<void()> closeCallback) override;
    void RefreshRunes(bool destroyOldEntries) override;
    void RefreshSelectedRune() override;
    void Hide() override;
    // The three ways out: the close button (menu mode), the battle button and the return button
    // (battle mode).
    void HideWithFadeOut();
    void HideWithCallback();
    void HideWithLoadingExit();
    // The back key: the way out that shows, the close button's or (battle mode) the return button's.
    void OnBackPress() { battlePending ? HideWithLoadingExit() : HideWithFadeOut(); }
    void PlayOpenSequence();
    void PlayCloseSequence(bool fadeToBlack);
    void OnHelpPress();
    void OnCloseHelpPress();
    void CloseRankInfo();

    // ----- rank unlocks and awards -----
    // The rank whose unlock is to be presented now (every newly unlocked rank marked seen), or -1.
    int32_t CheckRankUnlockSeen();
    void OnRankInfoPress(int32_t index) override;
    void OnCloseRankInfoPress();
    void PlayOpenRankUnlockSequence();
    void PlayCloseRankUnlockSequence();
    void PlayRankUnlockSequence(int32_t rank);
    void OnRankAwardPress(int32_t index);
    void ShowRankAwardPopup(int32_t index);
    void OnRankAwardCollectPress(int32_t index);

    // ----- the layout (set by the template) -----
    Platform::Ref<PopupHandler> helpDisabler;
    Platform::Prefab progressPrefab;   // the rune tile (a RuneProgressEntry at its root)
    std::array<Platform::Ref<Platform::RectTransform>, Ranks> runeContainers;   // per rank
    std::array<Platform::Ref<Platform::Text>, Ranks> rankLabels;                // per rank; clan: clanRuneLabel
    Platform::Ref<Platform::Text> clanRuneSpacerLabel;
    Platform::Ref<Platform::Text> seasonTitleLabel;
    Platform::Ref<Platform::RichText> seasonCountdownLabel, purchasedOpsLabel;
    Platform::Ref<Platform::Button> battleButtonComponent;
    Platform::Ref<Platform::GameObject> battleButton, closeButton, rankInfoPopup, returnButton;
    std::array<Platform::Ref<Platform::GameObject>, Requirements> runeUnlockRequirement;
    std::array<Platform::Ref<Platform::GameObject>, Ranks> runeInfoButtons, collectButton, rankAwardPopup, rankAwardContainer,
        collectedLabel;
    Platform::Ref<Platform::Text> runeInfoTitle, runePointsLabel, unlockRankText, unlockRuneLevelsText;
    std::array<Platform::Ref<Platform::Text>, Requirements> runeUnlockLabel;
    std::array<Platform::Ref<Platform::Text>, Ranks> rankRewardAmount, rankRewardNameLabel;
    Platform::Ref<Platform::Text> runeRequirementTierLabel;
    Platform::Ref<Platform::Image> runeRequirementTier;
    std::array<Platform::Ref<Platform::Image>, Requirements> runeRequirementBox;
    // The decorative images of each column, greyed while its rank is locked.
    std::vector<Platform::Ref<Platform::Image>> clanRankImages, rankOneImages, rankTwoImages, rankThreeImages;
    std::array<Platform::Ref<Platform::Image>, Ranks> rankAwardImage, rankAwardGlowImage, rankAwardIcon;
    std::array<Platform::Ref<ChestUI>, Ranks> chestAwards;
    std::string checkSprite, xSprite;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup;
    Platform::Ref<Platform::Image> faderImage;
    float showScaleOffset = 0.9f, showMoveOffset = -60, showFadeDuration = 0.25f, hideFadeDuration = 0.2f;
    float runeFadeDuration = 0.2f, runeFadeDelay = 0.08f, runeFadeOffset = 0.05f, runePunchScale = 0.1f, runePunchDuration = 0.3f;
    Platform::Ref<Platform::Image> rankUnlockDimmer;
    Platform::Ref<Platform::RectTransform> rankUnlockRect;
    float rankUnlockShowDuration = 0.25f, rankUnlockHideDuration = 0.2f;
    Platform::Ease rankUnlockShowEase = Platform::Ease::OutBack, rankUnlockHideEase = Platform::Ease::InQuad;
    std::array<Platform::Ref<Platform::Image>, Ranks> rankUnlockIcons;
    std::array<Platform::Ref<Platform::RectTransform>, Ranks> rankUnlockTargets;
    std::string rankLockSprite, rankUnlockSprite;
    float checkmarkPunchDuration = 0.3f, checkmarkPunchScale = 0.3f, rankUnlockFadeDuration = 0.2f, rankUnlockScaleDuration = 0.3f;
    float rankUnlockPunchScale = 0.3f, rankUnlockPunchDuration = 0.3f, rankUnlockShakeStrength = 12, rankUnlockShakeDuration = 0.3f;
    int rankUnlockShakeVibrato = 20;
    Platform::Ref<Platform::GameObject> rankUnlockEffect;   // the unlock burst, shown while it plays
    std::array<Platform::Ref<UIScaler>, Ranks> rankAwardScalers;
    std::string unlockRankCheckSound, unlockRankSound;

    // ----- run-time state -----
    Platform::Ref<Platform::Canvas> canv;
    std::function<void()> closeCallback;
    std::map<int32_t, Platform::Ref<RuneProgressEntry>> runeEntryUIs;   // by rune id
    bool popupEnabledTrigger = false;
    bool openSequencePending = false;
    glm::vec2 rootAnchoredPosition{0.0f};
    Platform::Sequence openSequence, closeSequence, rankUnlockOpenSequence, rankUnlockCloseSequence, rankUnlockSequence;
    // What the sequences were built of, last built first cleared (for the tests).
    std::vector<Toolkit::TimelineStep> openSteps, unlockSteps;

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void FillAwardSlot(size_t rank, const SharedDataDefinitions::MetaRuleset& meta, const SharedDataDefinitions::Player& player);
    void SetRankImagesGrey(size_t rank, bool grey);
    std::vector<Platform::Ref<Platform::Image>>& RankImages(size_t rank);
    bool RequirementRow(const SharedDataDefinitions::RuneRankUnlockRequirement& requirement, int32_t shownRank,
                        const SharedDataDefinitions::MetaRuleset& meta, const SharedDataDefinitions::Player& player);
    void SetBox(RuneUnlockType row, bool met);
    void SeasonEndWarning(int64_t ticksLeft);
    void UnlockBurst(int32_t rank);
};

}  // namespace Quarrystone::Drovn::Game
