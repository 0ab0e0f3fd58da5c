#pragma once
// The victory reward overlay: it carries a battle's result from the end screen onto the battle
// page. Before a battle it takes a snapshot of the record (Initialize); the end screen's close
// action shows it and has it take the won shields and chest over from the end screen before the
// battle is left (AnimateEndGame); back in the menu the battle page finds it visible and has it
// fly the shields, rune points and chest onto the page and count victory points and gold up from
// the snapshot (AnimateRewards), after which it hides.
//
// The overlay lives beside the main menu (not under it: the menu is switched off during a
// battle) on a canvas of its own that covers the same area as the battle display's, so that
// anchored positions taken from the end screen hold in the overlay. Each step its sequences play
// is also written to `timeline` (what, when it starts, how long), which tests read. A step that
// finds something missing (no record, no slot, no target) logs its warning and hides the overlay;
// a step on the battle page also ends the page's reward sequence.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/battle_interface.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ChestUI;
class EndGameUI;
class MainMenuUI;

class VictoryRewardOverlay final : public VictoryRewardUI {
public:
    using Step = Toolkit::TimelineStep;

    void Initialize(const SharedDataDefinitions::Player& player) override;
    void ShowUI() override;
    void HideUI() override;
    void AnimateEndGame(IEndGameUI& endGameUI, int32_t playerObjectivesComplete, int32_t chestId) override;
    void AnimateRewards(BattleScreenUI& battleScreenUI) override;

    // ----- the scene's references and settings -----
    Platform::Ref<Platform::Image> dimmer;
    Platform::Ref<Platform::CanvasGroup> loadingText;
    Platform::Ref<Platform::CanvasGroup> towerLeftShield, towerRightShield, castleShield;
    // One rune point icon (inactive): its first child is an image, and it holds a particle effect.
    Platform::Ref<Platform::RectTransform> runeTemplate;
    float runeDestroyDelay = 0.3f;
    Platform::Ref<ChestUI> chestUI;
    float endGameMoveDuration = 0.5f;
    Platform::Ease endGameMoveEase = Platform::Ease::OutCubic;
    Platform::Ease endGameChestYMoveEase = Platform::Ease::OutQuad;
    Platform::Ease endGameChestXMoveEase = Platform::Ease::InOutQuad;
    float battleScreenMoveDuration = 0.6f;
    Platform::Ease battleScreenMoveEase = Platform::Ease::InOutCubic;
    Platform::Ease battleScreenScaleEase = Platform::Ease::InCubic;
    Platform::Ease battleScreenMoveEaseX = Platform::Ease::InQuad;
    Platform::Ease battleScreenMoveEaseY = Platform::Ease::OutQuad;
    glm::vec2 shieldTargetScale{60, 60};
    // Markers under the overlay that turn a place on the battle page into the overlay's space.
    Platform::Ref<Platform::RectTransform> shieldTargetRect, chestTargetRect, runePointTargetRect;

    // ----- kept by the overlay -----
    Platform::Ref<Platform::RectTransform> towerLeftShieldRect, towerRightShieldRect, castleShieldRect, chestUIRect;
    glm::vec2 towerLeftShieldStartPos{0}, towerRightShieldStartPos{0}, castleShieldStartPos{0}, chestUIStartPos{0};
    glm::vec3 towerLeftShieldStartSize{0}, towerRightShieldStartSize{0};
    glm::vec2 castleShieldStartSize{0};
    glm::vec3 chestUIStartSize{1};
    int32_t objectivesComplete = 0;
    bool chestReceived = false;

    // ----- AnimateRewards' state -----
    int32_t objectiveRuneShare = 0;   // what each rune icon carries
    int32_t lastRuneShare = 0;        // what the last one carries
    bool challengeProgressShowing = false;
    struct RuneIcon {
        Platform::Ref<Platform::RectTransform> rect;
        int32_t share = 0;
        bool last = false;
    };
    std::vector<RuneIcon> runeIcons;

    Platform::Sequence endGameSequence, rewardSequence;
    std::vector<Step> timeline;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    // The start values, captured once (the overlay may be set up before it is ever shown).
    void CaptureStart();
    // The end-screen steps (3 and 4) that need the end screen's own parts.
    void TakeOverShields(EndGameUI& endGame, Toolkit::Timeline& b);
    void TakeOverChest(EndGameUI& endGame, Toolkit::Timeline& b);
    void LeaveBattle(IEndGameUI& endGameUI);
    // A place on the battle page, in the overlay's anchored space (the marker goes under `under`
    // at `at`, then back under the overlay keeping its place).
    glm::vec2 OverlayPositionOf(Platform::RectTransform& marker, Platform::RectTransform& under, glm::vec2 at);
    // A rune icon made from the template at `at`, carrying `share`.
    RuneIcon& AddRuneIcon(glm::vec2 at, int32_t share, bool last);
    Platform::Tween MoveTo(Platform::RectTransform& rect, glm::vec2 target, float duration, Platform::Ease ease);
    // Runs a scheduled step: a fault logs `message` with its text and hides the overlay, and for
    // the page's steps also ends the page's reward sequence.
    void Guarded(const char* message, BattleScreenUI* page, const std::function<void()>& step);
    void Fail(const char* message, const std::exception& error, BattleScreenUI* page);
    MainMenuUI* Menu();

    bool startCaptured_ = false;
};

}  // namespace Quarrystone::Drovn::Game
