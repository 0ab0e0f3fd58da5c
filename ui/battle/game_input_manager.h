#pragma once
// The keyboard and up to four game controllers as the battle's named inputs for two players on
// one device: deploy troop 1 to 4, select hand card 1 to 3, play or cancel the card, move the
// camera, and the debug entries. Each player binds keys, controller buttons and stick directions
// (PlayerInputConfig); the free camera adds camera keys. A player's controller bindings become
// the names of the controller input's virtual buttons and axes for the controller that player
// uses (platform/input: "A_2", "DPad_XAxis_1"); player index 0 reads controller 2 and player
// index 1 controller 1 until a player claims one with Back + LB (index 0) or Back + RB (index
// 1). Each frame the manager polls into per-player tables, and the queries read those tables.
//
// The debug entries (full mana, game speed, end game, unit damage, mulligan) are read like the
// others and trigger nothing here.

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/input.h"

namespace Quarrystone::Drovn::Game {

enum class InputKey : int32_t {
    SpawnUnit1, SpawnUnit2, SpawnUnit3, SpawnUnit4, SelectCard1, SelectCard2, SelectCard3, PlayCard,
    CancelCardActivation, MoveCameraUp, MoveCameraDown, MoveCameraLeft, MoveCameraRight, FullManaCheat,
    IncreaseGameSpeedCheat, EndGameCheat, IncreaseP1UnitDamageCheat, IncreaseP2UnitDamageCheat, MulliganHandCheat,
    RotateCamera1, RotateCamera2, RotateCamera3, RotateCamera4, RaiseCamera, LowerCamera, MAX
};
// The first 18 entries of InputKey under the same names.
enum class InputButton : int32_t {
    SpawnUnit1, SpawnUnit2, SpawnUnit3, SpawnUnit4, SelectCard1, SelectCard2, SelectCard3, PlayCard,
    CancelCardActivation, MoveCameraUp, MoveCameraDown, MoveCameraLeft, MoveCameraRight, FullManaCheat,
    IncreaseGameSpeedCheat, EndGameCheat, IncreaseP1UnitDamageCheat, IncreaseP2UnitDamageCheat, MAX
};
using InputAxis = InputButton;

enum class ControllerButtonCode : int32_t { None, A, B, X, Y, LB, RB, Back, Start, LS, RS };
// Every even value from 2 to 18 is a negative direction.
enum class ControllerAxisDirectionalCode : int32_t {
    None, DPad_XAxis_POS, DPad_XAxis_NEG, DPad_YAxis_POS, DPad_YAxis_NEG, L_XAxis_POS, L_XAxis_NEG, L_YAxis_POS,
    L_YAxis_NEG, R_XAxis_POS, R_XAxis_NEG, R_YAxis_POS, R_YAxis_NEG, TiggersR_POS, TiggersR_NEG, TiggersL_POS,
    TiggersL_NEG, MouseScrollWheel_POS, MouseScrollWheel_NEG
};

std::string NameOf(ControllerButtonCode code);
std::string NameOf(ControllerAxisDirectionalCode code);

// One player's bindings (scene data; nothing set by default).
struct PlayerInputConfig {
    using Key = Platform::KeyCode;
    using Button = ControllerButtonCode;
    using Axis = ControllerAxisDirectionalCode;
    Key spawnUnit1Key{}, spawnUnit2Key{}, spawnUnit3Key{}, spawnUnit4Key{};
    Button spawnUnit1Button{}, spawnUnit2Button{}, spawnUnit3Button{}, spawnUnit4Button{};
    Key selectCard1Key{}, selectCard2Key{}, selectCard3Key{};
    Axis selectCard1Axis{}, selectCard2Axis{}, selectCard3Axis{};
    Key playCardKey{};
    Button playCardButton{};
    Key cancelCardActivationKey{};
    Button cancelCardActivationButton{};
    Key moveCameraUpKey{}, moveCameraDownKey{}, moveCameraLeftKey{}, moveCameraRightKey{};
    Axis moveCameraUpAxis{}, moveCameraDownAxis{}, moveCameraLeftAxis{}, moveCameraRightAxis{};
    Key fullManaKey{};
    Button fullManaButton{};
    Key increaseGameSpeedKey{};
    Button increaseGameSpeedButton{};
    Key endGameKey{};
    Button endGameButton{};
    Key increaseP1UnitDamageKey{}, increaseP2UnitDamageKey{};
    Button increaseP1UnitDamageButton{}, increaseP2UnitDamageButton{};
    Key mulliganHandKey{};
};

// The free camera's keys (scene data).
struct FreeCameraConfig {
    using Key = Platform::KeyCode;
    Key rotateCamera1Key{}, rotateCamera2Key{}, rotateCamera3Key{}, rotateCamera4Key{};
    Key moveCameraUpKey{}, moveCameraDownKey{}, moveCameraLeftKey{}, moveCameraRightKey{};
    Key raiseCameraKey{}, lowerCameraKey{};
};

// The virtual input names of one player's controller bindings.
struct ComputedPlayerInputConfig {
    ComputedPlayerInputConfig() = default;
    ComputedPlayerInputConfig(const PlayerInputConfig& inputConfig, const std::string& controllerSuffix);

    std::string spawnUnit1Button, spawnUnit2Button, spawnUnit3Button, spawnUnit4Button;
    std::string selectCard1Axis, selectCard2Axis, selectCard3Axis;
    std::string playCardButton, cancelCardActivationButton;
    std::string moveCameraUpAxis, moveCameraDownAxis, moveCameraLeftAxis, moveCameraRightAxis;
    std::string fullManaButton, increaseGameSpeedButton, endGameButton, increaseP1UnitDamageButton,
        increaseP2UnitDamageButton;
};

class GameInputManager final : public Platform::Component {
public:
    static constexpr size_t KeyCount = static_cast<size_t>(InputKey::MAX);
    static constexpr size_t ButtonCount = static_cast<size_t>(InputButton::MAX);
    static constexpr const char* CONTROLLER_1_SUFFIX = "_1";
    static constexpr const char* CONTROLLER_2_SUFFIX = "_2";
    static constexpr const char* CONTROLLER_3_SUFFIX = "_3";
    static constexpr const char* CONTROLLER_4_SUFFIX = "_4";

    // The last manager made.
    static GameInputManager* instance(Platform::Engine& engine);

    // ----- scene data -----
    PlayerInputConfig p1InputConfig, p2InputConfig;
    FreeCameraConfig freeCameraConfig;

    ComputedPlayerInputConfig p1ComputedInputConfig, p2ComputedInputConfig;
    std::array<std::string, 2> playerInputSuffix{CONTROLLER_2_SUFFIX, CONTROLLER_1_SUFFIX};

    // ----- polling (each fills both players' tables) -----
    void CheckKeyDownState();
    void CheckKeyUpState();
    void CheckKeyState();
    void CheckButtonDownState();
    void CheckButtonUpState();
    void CheckButtonState();
    void CheckAxisState();
    void CheckForControllerReset();

    // ----- queries (tables only; false or 0 for a player other than 0 and 1) -----
    bool GetKeyDown(InputKey key, int32_t playerId) const noexcept;
    bool GetKeyUp(InputKey key, int32_t playerId) const noexcept;
    bool GetKey(InputKey key, int32_t playerId) const noexcept;
    bool GetButtonDown(InputButton button, int32_t playerId) const noexcept;
    bool GetButtonUp(InputButton button, int32_t playerId) const noexcept;
    bool GetButton(InputButton button, int32_t playerId) const noexcept;
    float GetAxis(InputAxis axis, int32_t playerId) const noexcept;
    // The axis entry pushed in the binding's direction; any playerId but 0 reads player index 1.
    bool GetAxisDirectionalPressed(InputAxis axis, int32_t playerId) const noexcept;
    ControllerAxisDirectionalCode GetInputCodeFromInputAxis(InputAxis axis, int32_t playerId) const noexcept;

protected:
    void OnCreate() override;
    // Polls once per frame, the claims first, so that every reader of the frame sees one state.
    void OnFrame() override;

private:
    struct Tables {
        std::array<bool, KeyCount> keyDown{}, keyUp{}, key{};
        std::array<bool, ButtonCount> buttonDown{}, buttonUp{}, button{};
        std::array<float, ButtonCount> axis{};
    };
    const PlayerInputConfig& Config(size_t player) const noexcept { return player == 0 ? p1InputConfig : p2InputConfig; }
    const ComputedPlayerInputConfig& Computed(size_t player) const noexcept {
        return player == 0 ? p1ComputedInputConfig : p2ComputedInputConfig;
    }
    template <class Read>
    void PollKeys(std::array<bool, KeyCount> Tables::*table, Read read, bool cameraFromFreeCamera);
    template <class Read>
    void PollButtons(std::array<bool, ButtonCount> Tables::*table, Read read);
    void Claim(size_t player, const char* suffix);

    std::array<Tables, 2> tables_{};
};

}  // namespace Quarrystone::Drovn::Game
