#pragma once
// The game controllers of one engine as the input settings name them: up to four controllers,
// each with the buttons A, B, X, Y, LB, RB, Back, Start, LS, RS and the axes DPad_XAxis,
// DPad_YAxis, L_XAxis, L_YAxis, R_XAxis, R_YAxis, TiggersR, TiggersL and MouseScrollWheel. A
// virtual input's name is the button's or axis's name followed by the controller's suffix, "_1"
// to "_4": "A_1", "Back_3", "DPad_XAxis_2". Axes read -1 to 1 (up and right positive; triggers 0
// to 1); MouseScrollWheel reads the mouse wheel's vertical turn of the frame on every controller.
//
// A backend (or a test's script) posts what the controllers did since the last frame; the event
// phase takes it in at the start of the next frame, right after the interface's input, so that a
// button "went down" in exactly one frame, as keys do. An attached controller takes the lowest
// free number; a fifth one is ignored. The attached controllers' names, in the order they were
// attached, also go to the interface's input (Input::JoystickNames) whenever the list changes.
//
//   ControllerInput& pads = ControllerInput::Of(engine);
//   pads.Post({.kind = ControllerEvent::Kind::Attached, .device = 7, .name = "XBOX 360 Pad"});
//   pads.Post({.kind = ControllerEvent::Kind::ButtonDown, .device = 7, .button = ControllerButton::A});
//   ... next frame: pads.GetButtonDown("A_1") is true.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

enum class ControllerButton : uint8_t { A, B, X, Y, LB, RB, Back, Start, LS, RS };
inline constexpr int ControllerButtonCount = 10;

enum class ControllerAxis : uint8_t { DPad_XAxis, DPad_YAxis, L_XAxis, L_YAxis, R_XAxis, R_YAxis, TiggersR, TiggersL, MouseScrollWheel };
inline constexpr int ControllerAxisCount = 9;

std::string_view NameOf(ControllerButton button) noexcept;
std::string_view NameOf(ControllerAxis axis) noexcept;

// One thing a controller did. `device` is the backend's own id of the controller (SDL's instance
// id, a test's number); the controller's number 1 to 4 is given at attachment.
struct ControllerEvent {
    enum class Kind { Attached, Detached, ButtonDown, ButtonUp, Axis };
    Kind kind = Kind::ButtonDown;
    int device = 0;
    ControllerButton button = ControllerButton::A;
    ControllerAxis axis = ControllerAxis::L_XAxis;
    float value = 0.0f;   // Axis: clamped to -1 ... 1
    std::string name;     // Attached: what the controller reports
};

class ControllerInput final : public IFramePump {
public:
    static constexpr int MaxControllers = 4;
    // Right after the interface's input in the event phase.
    static constexpr int PumpPlace = PumpOrder::Input + 10;

    static ControllerInput& Of(Engine& engine);
    explicit ControllerInput(Engine& engine);
    ~ControllerInput() override;
    ControllerInput(const ControllerInput&) = delete;
    ControllerInput& operator=(const ControllerInput&) = delete;

    // By the virtual input's name; false or 0 for a name the settings do not define and for a
    // controller that is not attached.
    bool GetButton(std::string_view name) const noexcept;
    bool GetButtonDown(std::string_view name) const noexcept;
    bool GetButtonUp(std::string_view name) const noexcept;
    float GetAxis(std::string_view name) const noexcept;

    // By controller number (1 to 4).
    bool GetButton(int controller, ControllerButton button) const noexcept;
    bool GetButtonDown(int controller, ControllerButton button) const noexcept;
    bool GetButtonUp(int controller, ControllerButton button) const noexcept;
    float GetAxis(int controller, ControllerAxis axis) const noexcept;

    // The attached controllers' names in the order they were attached.
    std::vector<std::string> ControllerNames() const;
    // The number of the controller with this device id, or none.
    std::optional<int> ControllerOf(int device) const noexcept;

    // From a backend: taken in at the next frame's event phase.
    void Post(ControllerEvent event) { posted_.push_back(std::move(event)); }
    // From a test's script: one batch per frame, in order.
    void Script(std::vector<ControllerEvent> batch) { scripted_.push_back(std::move(batch)); }

    void Pump() override;

    // A virtual input's name split into its controller (1 to 4) and button or axis; none for a
    // name the settings do not define.
    struct Parsed {
        int controller = 0;
        std::optional<ControllerButton> button;
        std::optional<ControllerAxis> axis;
    };
    static std::optional<Parsed> Parse(std::string_view name) noexcept;

private:
    struct Pad {
        bool attached = false;
        int device = 0;
        uint64_t attachedAt = 0;   // attachment order
        std::string name;
        std::array<bool, ControllerButtonCount> held{}, down{}, up{};
        std::array<float, ControllerAxisCount> axes{};
    };
    void Apply(const ControllerEvent& e, bool& namesChanged);
    Pad* PadOf(int device) noexcept;
    const Pad* PadAt(int controller) const noexcept;

    Engine& engine_;
    std::array<Pad, MaxControllers> pads_{};
    uint64_t attachCount_ = 0;
    std::vector<ControllerEvent> posted_;
    std::deque<std::vector<ControllerEvent>> scripted_;
};

}  // namespace Quarrystone::Platform
