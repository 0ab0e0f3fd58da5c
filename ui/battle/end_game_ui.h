#pragma once
// The end-of-battle screen: one scripted sequence of "Match Over", the surrender notice when the
// opponent gave up, both players' banners, the shields each side won, the outcome with its sound,
// the victory points, the chest and gold won (or why none came) and last the close button, whose
// action leaves the battle at once or through the victory reward animation.
//
// Each step the sequence plays is also written to `timeline` (what, when it starts, how long),
// which the screen's log and tests read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/battle_interface.h"
#include "rules/session_payloads.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ChestUI;
class GameSimulationContext;
class GameplayHud;

class EndGameUI : public Platform::Component, public IEndGameUI {
public:
    enum class WinState : int32_t { Win = 0, Loss = 1, Draw = 2 };

    using Step = Toolkit::TimelineStep;

    void Initialize(GameplayHud* parentUI, GameSimulationContext* context, int32_t playerId, WinState winState,
                    const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload);
    // The shield row of one side: empty for no points.
    Platform::Sequence GetShieldDisplaySequence(int32_t objectiveComplete, Platform::CanvasGroup* towerLeft,
                                                Platform::CanvasGroup* towerRight, Platform::CanvasGroup* castle,
                                                bool isPlayer);
    void PlayOutcomeSound(WinState winState);
    // The close button's action.
    void CloseEndGameUI();
    void ExitBattle() override;

    // ----- the scene's references and settings -----
    Platform::Ref<Platform::Image> background;
    Platform::Ref<Platform::RectTransform> outcomeContainer;
    float outcomeContainerStartY = 0;
    Platform::Ref<Platform::RectTransform> playerInfoContainer, playerNameContainer, playerNamePlate;
    Platform::Ref<Platform::Text> playerNameLabel, playerClanLabel;
    Platform::Ref<Platform::Image> playerClanIcon, playerClanBorder, playerClanBackground, playerFlag;
    Platform::Ref<Platform::CanvasGroup> victoryPointsGroup;
    Platform::Ref<Platform::RectTransform> victoryPointsRect;
    Platform::Ref<Platform::Text> victoryPointsLabel;
    Platform::Color vpLabelColorWin{0.3f, 0.85f, 0.3f, 1}, vpLabelColorLoss{0.9f, 0.25f, 0.2f, 1},
        vpLabelColorDraw{1, 1, 1, 1};
    Platform::Ref<Platform::RectTransform> opponentInfoContainer, opponentNamePlate;
    Platform::Ref<Platform::Text> opponentNameLabel, opponentClanLabel;
    Platform::Ref<Platform::Image> opponentClanIcon, opponentClanBorder, opponentClanBackground, opponentFlag;
    Platform::Ref<Platform::Text> outcomeLabel;          // its object carries a group
    Platform::Ref<Platform::Text> surrenderedLabel;      // likewise
    Platform::Ref<Platform::GameObject> emoteDimmer;
    float playerInfoSlideOffset = 600, playerInfoSlideDuration = 0.4f;
    Platform::Ease playerInfoSlideEase = Platform::Ease::OutCubic;
    Platform::Ref<Platform::CanvasGroup> playerTowerLeft, playerTowerRight, playerCastle;
    Platform::Ref<Platform::ParticleSystem> playerTowerLeftEffect, playerTowerRightEffect, playerCastleEffect;
    Platform::Ref<Platform::CanvasGroup> opponentTowerLeft, opponentTowerRight, opponentCastle;
    Platform::Ref<Platform::ParticleSystem> opponentTowerLeftEffect, opponentTowerRightEffect, opponentCastleEffect;
    float shieldFadeDuration = 0.3f, shieldScaleStart = 2.0f;
    Platform::Ease shieldScaleEase = Platform::Ease::OutBack;
    float towerShieldOffset1 = 60, towerShieldOffset2 = 120;
    Platform::Ref<Platform::CanvasGroup> chestWarning, chestRewardGroup;
    Platform::Ref<Platform::Text> chestLabel;
    Platform::Ref<ChestUI> chestUI;
    Platform::Ref<Platform::CanvasGroup> goldRewardGroup;
    Platform::Ref<Platform::GameObject> goldRewardContainer, goldRewardCapObject;
    Platform::Ref<Platform::Text> goldRewardCapText, goldRewardAmount;
    Platform::Ref<Platform::Image> goldImage;
    float rewardFadeDuration = 0.3f;
    Platform::Ref<Platform::CanvasGroup> closeButtonGroup;
    Platform::Ref<Platform::Button> closeButton;   // runs CloseEndGameUI
    std::string endGameSound = "EndGame", towerShieldBlueSound = "TowerShieldBlue",
                towerShieldRedSound = "TowerShieldRed", castleShieldBlueSound = "CastleShieldBlue",
                castleShieldRedSound = "CastleShieldRed", victorySound = "Victory", defeatSound = "Defeat",
                drawSound = "Draw";

    // ----- state -----
    int32_t objectivesComplete = 0;
    int32_t rewardChestId = 0;
    GameplayHud* gamePlayUI = nullptr;
    Platform::Sequence endGameSequence;
    WinState _winState = WinState::Win;
    // The outcome shown (the victory points may override the win state).
    WinState shownOutcome = WinState::Win;
    std::vector<Step> timeline;

private:
    void FillBanner(const SharedDataDefinitions::PlayerProfile* profile, Platform::Text* name, Platform::Text* clan,
                    Platform::Image* border, Platform::Image* clanBackground, Platform::Image* icon, Platform::Image* flag,
                    Platform::RectTransform* plate);
    void PlaySound(const std::string& name);
    std::string Localized(const std::string& key) const;
    void ShowRewards(Toolkit::Timeline& builder, const SharedDataDefinitions::PlayerBattleRewardPayload& reward);

    // Where GetShieldDisplaySequence writes its steps (the row's own times).
    std::vector<Step>* rowLog_ = nullptr;
    // A won tutorial match's fixed reward (the reply given is replaced by it).
    std::unique_ptr<SharedDataDefinitions::PlayerBattleRewardPayload> tutorialReward_;
};

// The battle display's end of the battle: the end screen's copy made for each battle under the
// display's main rectangle, whether it shows, and its exit. It lives on the display's root beside
// the hub (GameplayHud); the clock shows the screen when the battle ends.
class EndOfBattle final : public Platform::Component {
public:
    // The set-up's share: the last battle's screen destroyed, a new copy made in place.
    void MakeEndScreen();
    // The end-of-battle screen is up (the clock showed it, the next battle's set-up hides it).
    bool EndGameShown() const;
    // Leaves the battle (the end screen's exit).
    void RestartGameClick();

    Platform::Ref<GameplayHud> hub;

    // The end screen: its template, and the object of the copy made for the battle (it carries an
    // EndGameUI).
    Platform::Prefab endGameUITemplate;
    Platform::Ref<Platform::GameObject> endGameUI;
};

}  // namespace Quarrystone::Drovn::Game
