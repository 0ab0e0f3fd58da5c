/*
 * Turns keyboard and controller state into per-player tables of named battle inputs. The rows of
 * kButtons and kAxes serve twice: they build the virtual input names and tell the polling which
 * table entry each name fills. On a frame, players may first claim a controller, then keys,
 * buttons and axes are polled into tables_, and the queries answer from there without asking a
 * device. OnCreate has to run before the first poll, since it computes the names the polling
 * reads; after that a claim is what recomputes them.
 */
#include "ui/battle/game_input_manager.h"

#include <array>
#include <string_view>

#include "platform/engine/instance.h"
#include "platform/input/controller_input.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::KeyCode;

constexpr std::array<std::string_view, 11> kButtonNames{"None", "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS"};
// Indexed by the value of ControllerAxisDirectionalCode, 0 to 18, so the order must follow the
// enum. The endings _POS and _NEG must stay four characters long, because AxisName cuts them out
// by position.
constexpr std::array<std::string_view, 19> kAxisNames{
    "None",         "DPad_XAxis_POS", "DPad_XAxis_NEG", "DPad_YAxis_POS", "DPad_YAxis_NEG", "L_XAxis_POS",
    "L_XAxis_NEG",  "L_YAxis_POS",    "L_YAxis_NEG",    "R_XAxis_POS",    "R_XAxis_NEG",    "R_YAxis_POS",
    "R_YAxis_NEG",  "TiggersR_POS",   "TiggersR_NEG",   "TiggersL_POS",   "TiggersL_NEG",   "MouseScrollWheel_POS",
    "MouseScrollWheel_NEG"};

constexpr size_t I(InputKey key) noexcept { return static_cast<size_t>(key); }
constexpr size_t I(InputButton button) noexcept { return static_cast<size_t>(button); }

// A binding's virtual button: the value's name and the suffix.
std::string ButtonName(ControllerButtonCode code, const std::string& suffix) { return NameOf(code) + suffix; }
// A binding's virtual axis: the value's name and the suffix, less the four characters that begin
// six before the end ("_POS" or "_NEG"), so that both directions of one axis read the same one.
std::string AxisName(ControllerAxisDirectionalCode code, const std::string& suffix) {
    // For example, DPad_XAxis_NEG with suffix _2 has 16 characters, so four are erased from
    // position 10 and DPad_XAxis_2 remains. This counts on a suffix of exactly two characters.
    // None with _2 shrinks to _2 alone, but CheckAxisState passes None bindings over.
    std::string name = NameOf(code) + suffix;
    if (name.size() >= 6) name.erase(name.size() - 6, 4);
    return name;
}

// Each player's own key of the key entries 0 to 18.
std::array<KeyCode, 19> OwnKeys(const PlayerInputConfig& c) {
    // The position in this list is the InputKey value, so a key added or moved here must match the
    // enum: playCardKey is the eighth and lands in entry 7, PlayCard. Entries 19 to 24 (camera
    // rotation, raise and lower) have no key of a player's own.
    return {c.spawnUnit1Key,        c.spawnUnit2Key,           c.spawnUnit3Key,      c.spawnUnit4Key,
            c.selectCard1Key,       c.selectCard2Key,          c.selectCard3Key,     c.playCardKey,
            c.cancelCardActivationKey, c.moveCameraUpKey,      c.moveCameraDownKey,  c.moveCameraLeftKey,
            c.moveCameraRightKey,   c.fullManaKey,             c.increaseGameSpeedKey, c.endGameKey,
            c.increaseP1UnitDamageKey, c.increaseP2UnitDamageKey, c.mulliganHandKey};
}

struct ButtonBinding {
    InputButton entry;
    ControllerButtonCode PlayerInputConfig::*code;
    std::string ComputedPlayerInputConfig::*name;
};
// kButtons and kAxes share out the 18 InputButton entries, with none in both. The button tables
// therefore stay false for card selection and camera movement, and the axis table stays 0 for the
// entries listed here.
constexpr std::array<ButtonBinding, 11> kButtons{{
    {InputButton::SpawnUnit1, &PlayerInputConfig::spawnUnit1Button, &ComputedPlayerInputConfig::spawnUnit1Button},
    {InputButton::SpawnUnit2, &PlayerInputConfig::spawnUnit2Button, &ComputedPlayerInputConfig::spawnUnit2Button},
    {InputButton::SpawnUnit3, &PlayerInputConfig::spawnUnit3Button, &ComputedPlayerInputConfig::spawnUnit3Button},
    {InputButton::SpawnUnit4, &PlayerInputConfig::spawnUnit4Button, &ComputedPlayerInputConfig::spawnUnit4Button},
    {InputButton::PlayCard, &PlayerInputConfig::playCardButton, &ComputedPlayerInputConfig::playCardButton},
    {InputButton::CancelCardActivation, &PlayerInputConfig::cancelCardActivationButton,
     &ComputedPlayerInputConfig::cancelCardActivationButton},
    {InputButton::FullManaCheat, &PlayerInputConfig::fullManaButton, &ComputedPlayerInputConfig::fullManaButton},
    {InputButton::IncreaseGameSpeedCheat, &PlayerInputConfig::increaseGameSpeedButton,
     &ComputedPlayerInputConfig::increaseGameSpeedButton},
    {InputButton::EndGameCheat, &PlayerInputConfig::endGameButton, &ComputedPlayerInputConfig::endGameButton},
    {InputButton::IncreaseP1UnitDamageCheat, &PlayerInputConfig::increaseP1UnitDamageButton,
     &ComputedPlayerInputConfig::increaseP1UnitDamageButton},
    {InputButton::IncreaseP2UnitDamageCheat, &PlayerInputConfig::increaseP2UnitDamageButton,
     &ComputedPlayerInputConfig::increaseP2UnitDamageButton},
}};

struct AxisBinding {
    InputButton entry;
    ControllerAxisDirectionalCode PlayerInputConfig::*code;
    std::string ComputedPlayerInputConfig::*name;
};
constexpr std::array<AxisBinding, 7> kAxes{{
    {InputButton::SelectCard1, &PlayerInputConfig::selectCard1Axis, &ComputedPlayerInputConfig::selectCard1Axis},
    {InputButton::SelectCard2, &PlayerInputConfig::selectCard2Axis, &ComputedPlayerInputConfig::selectCard2Axis},
    {InputButton::SelectCard3, &PlayerInputConfig::selectCard3Axis, &ComputedPlayerInputConfig::selectCard3Axis},
    {InputButton::MoveCameraUp, &PlayerInputConfig::moveCameraUpAxis, &ComputedPlayerInputConfig::moveCameraUpAxis},
    {InputButton::MoveCameraDown, &PlayerInputConfig::moveCameraDownAxis, &ComputedPlayerInputConfig::moveCameraDownAxis},
    {InputButton::MoveCameraLeft, &PlayerInputConfig::moveCameraLeftAxis, &ComputedPlayerInputConfig::moveCameraLeftAxis},
    {InputButton::MoveCameraRight, &PlayerInputConfig::moveCameraRightAxis, &ComputedPlayerInputConfig::moveCameraRightAxis},
}};

}  // namespace

std::string NameOf(ControllerButtonCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kButtonNames.size() ? std::string(kButtonNames[i]) : std::string();
}
std::string NameOf(ControllerAxisDirectionalCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kAxisNames.size() ? std::string(kAxisNames[i]) : std::string();
}

// Names are built for None bindings too; the polling goes by the code when it decides whether to
// read. The names are a snapshot: after a binding changes, the old name stays until the config is
// computed again.
ComputedPlayerInputConfig::ComputedPlayerInputConfig(const PlayerInputConfig& inputConfig, const std::string& controllerSuffix) {
    for (const ButtonBinding& b : kButtons) this->*b.name = ButtonName(inputConfig.*b.code, controllerSuffix);
    for (const AxisBinding& a : kAxes) this->*a.name = AxisName(inputConfig.*a.code, controllerSuffix);
}

GameInputManager* GameInputManager::instance(Platform::Engine& engine) { return Platform::InstanceOf<GameInputManager>(engine); }

// The tables are cleared so that entries the polling skips read as false or 0. The suffixes are
// set before the names that contain them: player index 0 starts with _2, so a binding to A becomes
// A_2.
void GameInputManager::OnCreate() {
    Platform::ClaimInstance<GameInputManager>(*this);
    tables_ = {};
    playerInputSuffix = {CONTROLLER_2_SUFFIX, CONTROLLER_1_SUFFIX};
    p1ComputedInputConfig = ComputedPlayerInputConfig(p1InputConfig, playerInputSuffix[0]);
    p2ComputedInputConfig = ComputedPlayerInputConfig(p2InputConfig, playerInputSuffix[1]);
}

void GameInputManager::OnFrame() {
    CheckForControllerReset();
    CheckKeyDownState();
    CheckKeyUpState();
    CheckKeyState();
    CheckButtonDownState();
    CheckButtonUpState();
    CheckButtonState();
    CheckAxisState();
}

// ----- polling -----

template <class Read>
void GameInputManager::PollKeys(std::array<bool, KeyCount> Tables::*table, Read read, bool cameraFromFreeCamera) {
    // Fills one of the three key tables, chosen by the member pointer, for both players. With
    // cameraFromFreeCamera false, the camera movement comes from each player's own keys and
    // entries 19 to 24 are not written, so they stay false.
    const FreeCameraConfig& cam = freeCameraConfig;
    for (size_t player = 0; player < 2; ++player) {
        std::array<bool, KeyCount>& entries = tables_[player].*table;
        const std::array<KeyCode, 19> own = OwnKeys(Config(player));
        for (size_t i = 0; i < own.size(); ++i) {
            const bool camera = i >= I(InputKey::MoveCameraUp) && i <= I(InputKey::MoveCameraRight);
            if (camera && cameraFromFreeCamera) continue;
            entries[i] = read(own[i]);
        }
        if (!cameraFromFreeCamera) continue;
        // The held camera keys are the free camera's, the same for both players.
        entries[I(InputKey::MoveCameraUp)] = read(cam.moveCameraUpKey);
        entries[I(InputKey::MoveCameraDown)] = read(cam.moveCameraDownKey);
        entries[I(InputKey::MoveCameraLeft)] = read(cam.moveCameraLeftKey);
        entries[I(InputKey::MoveCameraRight)] = read(cam.moveCameraRightKey);
        entries[I(InputKey::RotateCamera1)] = read(cam.rotateCamera1Key);
        entries[I(InputKey::RotateCamera2)] = read(cam.rotateCamera2Key);
        entries[I(InputKey::RotateCamera3)] = read(cam.rotateCamera3Key);
        entries[I(InputKey::RotateCamera4)] = read(cam.rotateCamera4Key);
        entries[I(InputKey::RaiseCamera)] = read(cam.raiseCameraKey);
        entries[I(InputKey::LowerCamera)] = read(cam.lowerCameraKey);
    }
}

void GameInputManager::CheckKeyDownState() {
    const Platform::Input& in = Platform::UiSystem::Of(engine()).input();
    PollKeys(&Tables::keyDown, [&in](KeyCode k) { return in.GetKeyDown(k); }, false);
}
void GameInputManager::CheckKeyUpState() {
    const Platform::Input& in = Platform::UiSystem::Of(engine()).input();
    PollKeys(&Tables::keyUp, [&in](KeyCode k) { return in.GetKeyUp(k); }, false);
}
// The held state is the one poll that takes the camera from freeCameraConfig. If a player's
// moveCameraUpKey differs from the free camera's, pressing it shows in GetKeyDown but not in
// GetKey.
void GameInputManager::CheckKeyState() {
    const Platform::Input& in = Platform::UiSystem::Of(engine()).input();
    PollKeys(&Tables::key, [&in](KeyCode k) { return in.GetKey(k); }, true);
}

template <class Read>
void GameInputManager::PollButtons(std::array<bool, ButtonCount> Tables::*table, Read read) {
    // The code is taken from the scene's config but the name from the computed one, which is why
    // Claim has to rebuild the names when a player changes controller.
    for (size_t player = 0; player < 2; ++player)
        for (const ButtonBinding& b : kButtons)
            if (Config(player).*b.code != ControllerButtonCode::None)
                (tables_[player].*table)[I(b.entry)] = read(Computed(player).*b.name);
}

void GameInputManager::CheckButtonDownState() {
    const Platform::ControllerInput& pads = Platform::ControllerInput::Of(engine());
    PollButtons(&Tables::buttonDown, [&pads](const std::string& name) { return pads.GetButtonDown(name); });
}
void GameInputManager::CheckButtonUpState() {
    const Platform::ControllerInput& pads = Platform::ControllerInput::Of(engine());
    PollButtons(&Tables::buttonUp, [&pads](const std::string& name) { return pads.GetButtonUp(name); });
}
void GameInputManager::CheckButtonState() {
    const Platform::ControllerInput& pads = Platform::ControllerInput::Of(engine());
    PollButtons(&Tables::button, [&pads](const std::string& name) { return pads.GetButton(name); });
}

// Stores the signed axis value, not a pressed state. With MoveCameraLeft on L_XAxis_NEG and
// MoveCameraRight on L_XAxis_POS both entries read the same axis and hold the same number;
// GetAxisDirectionalPressed tells them apart.
void GameInputManager::CheckAxisState() {
    const Platform::ControllerInput& pads = Platform::ControllerInput::Of(engine());
    for (size_t player = 0; player < 2; ++player)
        for (const AxisBinding& a : kAxes)
            if (Config(player).*a.code != ControllerAxisDirectionalCode::None)
                tables_[player].axis[I(a.entry)] = pads.GetAxis(Computed(player).*a.name);
}

void GameInputManager::Claim(size_t player, const char* suffix) {
    playerInputSuffix[player] = suffix;
    if (player == 0) p1ComputedInputConfig = ComputedPlayerInputConfig(p1InputConfig, suffix);
    else p2ComputedInputConfig = ComputedPlayerInputConfig(p2InputConfig, suffix);
}

// Looks at held buttons, so a claim repeats on each frame the combination is down, with the same
// result. If controllers 1 and 3 both hold Back and LB, player index 0 is set to _1, then to _3,
// and keeps _3.
void GameInputManager::CheckForControllerReset() {
    const Platform::ControllerInput& pads = Platform::ControllerInput::Of(engine());
    static constexpr std::array<const char*, 4> suffixes{CONTROLLER_1_SUFFIX, CONTROLLER_2_SUFFIX, CONTROLLER_3_SUFFIX,
                                                         CONTROLLER_4_SUFFIX};
    using Platform::ControllerButton;
    // Controllers 1 to 4 in order: the highest holding the combination wins.
    for (int c = 1; c <= 4; ++c)
        if (pads.GetButton(c, ControllerButton::Back) && pads.GetButton(c, ControllerButton::LB))
            Claim(0, suffixes[static_cast<size_t>(c - 1)]);
    // A separate pass, so one controller holding Back, LB and RB claims itself for both players in
    // the same frame.
    for (int c = 1; c <= 4; ++c)
        if (pads.GetButton(c, ControllerButton::Back) && pads.GetButton(c, ControllerButton::RB))
            Claim(1, suffixes[static_cast<size_t>(c - 1)]);
}

// ----- queries -----

namespace {
// The default returned for a bad index is false for the bool tables and 0 for the axis table. The
// size check also turns away MAX, which equals the table's size.
template <class Table>
auto Entry(const Table& table, size_t index, int32_t playerId) noexcept -> typename Table::value_type {
    if ((playerId != 0 && playerId != 1) || index >= table.size()) return {};
    return table[index];
}
}  // namespace

// The player is tested before tables_ is indexed, because that index is evaluated before Entry can
// check anything, and -1 would become a huge size_t. The queries down to GetAxis keep to this
// pattern.
bool GameInputManager::GetKeyDown(InputKey key, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].keyDown, I(key), p);
}
bool GameInputManager::GetKeyUp(InputKey key, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].keyUp, I(key), p);
}
bool GameInputManager::GetKey(InputKey key, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].key, I(key), p);
}
bool GameInputManager::GetButtonDown(InputButton b, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].buttonDown, I(b), p);
}
bool GameInputManager::GetButtonUp(InputButton b, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].buttonUp, I(b), p);
}
bool GameInputManager::GetButton(InputButton b, int32_t p) const noexcept {
    return (p == 0 || p == 1) && Entry(tables_[static_cast<size_t>(p)].button, I(b), p);
}
float GameInputManager::GetAxis(InputAxis a, int32_t p) const noexcept {
    return (p == 0 || p == 1) ? Entry(tables_[static_cast<size_t>(p)].axis, I(a), p) : 0.0f;
}

// Searches the rows of kAxes, so an entry that has no axis row, such as PlayCard, gives None just
// as an unset binding does.
ControllerAxisDirectionalCode GameInputManager::GetInputCodeFromInputAxis(InputAxis axis, int32_t p) const noexcept {
    if (p != 0 && p != 1) return ControllerAxisDirectionalCode::None;
    for (const AxisBinding& a : kAxes)
        if (a.entry == axis) return Config(static_cast<size_t>(p)).*a.code;
    return ControllerAxisDirectionalCode::None;
}

bool GameInputManager::GetAxisDirectionalPressed(InputAxis axis, int32_t p) const noexcept {
    const auto code = static_cast<int32_t>(GetInputCodeFromInputAxis(axis, p));
    const size_t index = I(axis);
    if (index >= ButtonCount) return false;
    const float value = tables_[p == 0 ? 0 : 1].axis[index];
    // The binding's direction decides which sign counts. DPad_XAxis_NEG is 2, even, so -0.7 is
    // pressed and 0.7 is not; for DPad_XAxis_POS, 1, it is the reverse. No dead zone is applied
    // here: the smallest value on the right side counts, and exactly 0 is pressed for neither
    // direction.
    const bool negative = code >= 2 && code <= 18 && code % 2 == 0;
    return negative ? value < 0.0f : value > 0.0f;
}

}  // namespace Quarrystone::Drovn::Game
