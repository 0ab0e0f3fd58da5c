#pragma once
// The loading and matchmaking screen between the menu and a battle: the local player's banner,
// a progress bar and a tip; in a battle against another player it follows the relay
// coordinator's states (connecting, waiting with a cancel button, setting up, the opponent
// getting ready), shows both banners once the opponent is known and closes a pair of gates over
// itself before the battle shows. The back key cancels matchmaking. The first copy made is the
// instance.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

class LoadingScreen final : public LoadingUI {
public:
    using CoordinatorState = BattleRelayGameCoordinator::CoordinatorState;

    // ----- set in the scene -----
    // (LoadingUI::canvas: the screen shows exactly while it is enabled.)
    Platform::Ref<Platform::GameObject> reconnectingMsg;
    std::vector<Platform::Ref<Platform::RawImage>> loadingEnergy;
    float scrollspeed = 0.25f, scrollspeed2 = -0.4f;     // texture widths per second
    Platform::AnimationCurve animateCurve;               // a strip's vertical scale over time
    Platform::Ref<Platform::Text> vsText, loadingText;
    Platform::Ref<Platform::Image> loadingFill;
    glm::vec2 loadingFillRange{0.0f, 1.0f};              // fill amounts at 0 % and 100 %
    std::vector<Platform::Ref<Platform::GameObject>> opponentInfoObjects;
    Platform::Ref<Platform::Image> opponentClanBackground, opponentClanBorder, opponentClanIcon, opponentFlag,
        opponentLevelIcon;
    Platform::Ref<Platform::Text> opponentName, opponentClan, opponentVPText, opponentLevelText;
    Platform::Ref<RuneProgressEntryUI> opponentRune;
    Platform::Ref<Platform::Image> myClanBackground, myClanBorder, myClanIcon, myFlag;
    Platform::Ref<Platform::Text> myName, myClan, myVPText, myLevelText;
    Platform::Ref<RuneProgressEntryUI> myRune;
    Platform::Ref<Platform::GameObject> cancelMatchButton, battleABotButton;
    Platform::Ref<Platform::Text> connectionStatusValueText;
    Platform::Ref<Platform::RectTransform> gates, leftGate, rightGate;
    std::string gatesSfx;
    Platform::Ref<Platform::Text> tipsAndTricks;
    int32_t tipsAndTricksCount = 0;

    // ----- state -----
    int32_t tipId = 0;   // the next tip; 0 before the first
    bool gatesAnimating = false;
    CoordinatorState lastCoordinatorState = CoordinatorState::StartingUp;
    float lastPercent = 0;
    float percent = 0;

    // "n%" for n = 0 to 100; an index outside is clamped.
    const std::string& PercentString(double fraction) const;

    // ----- LoadingUI -----
    void ShowInitialLoad(float loadPercent) override;
    void ShowLoadPercent(float loadPercent) override;
    void DisplayMyLoadingScreen() override;
    void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles,
                         int32_t playerIndex) override;
    void CloseUI() override;
    Platform::Routine GameGatesClosing() override;
    void EndGameGatesClosing() override;
    

    void PrepareTipsAndTricks();
    void HideOpponentInfo();
    void ShowOpponentInfo();
    void CancelMatchmaking();
    bool Shown() const { return canvas && canvas->Enabled(); }
    void StartGateClosingAnimation() { StartRoutine(GameGatesClosing()); }
    // The bot button stays hidden; its click does nothing.
    void BattleABotButtonClick() {}

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetCanvas(bool enabled);
    // The tutorial's skip button hides while the screen loads and comes back when it goes.
    void SetSkipTutorialShown(bool shown);
    void SetStatus(std::string_view key);
    // A banner's rune tile: shown for a rune id from 1 when the rules show runes, and filled when
    // the season knows the rune.
    void ShowRune(const Platform::Ref<RuneProgressEntryUI>& tile, int32_t runeId, int32_t level);
    void HandleRelayState(BattleRelayGameCoordinator& relay);
    void AnimateEnergy();
    std::string Localized(std::string_view key);

    std::array<std::string, 101> percentStrings_;
};

}  // namespace Quarrystone::Drovn::Game
