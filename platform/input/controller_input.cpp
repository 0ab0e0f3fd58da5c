/*
 * Keeps the state of up to four game controllers and answers queries about it by number or by
 * virtual input name. Once a frame Pump clears the down and up marks, gathers the posted events
 * and then one scripted batch, and has Apply work them into pads_. It then copies the mouse wheel
 * to the attached pads. Queries only read pads_, so what they report changes from one Pump to the
 * next and not at the moment of Post.
 */
#include "platform/input/controller_input.h"

#include <algorithm>
#include <memory>

#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

namespace {

// Listed in the order of the ControllerButton enumerators, because NameOf indexes by the
// enumerator and Parse casts the index back: "LB" is at 4, as is ControllerButton::LB.
constexpr std::array<std::string_view, ControllerButtonCount> kButtonNames{"A",  "B",    "X",     "Y",  "LB",
                                                                           "RB", "Back", "Start", "LS", "RS"};
// In the order of ControllerAxis, for the same reason. Parse compares these exact spellings,
// TiggersR and TiggersL included, so changing one changes the name callers have to pass.
constexpr std::array<std::string_view, ControllerAxisCount> kAxisNames{
    "DPad_XAxis", "DPad_YAxis", "L_XAxis", "L_YAxis", "R_XAxis", "R_YAxis", "TiggersR", "TiggersL", "MouseScrollWheel"};

struct Holder {
    std::unique_ptr<ControllerInput> input;
};

}  // namespace

// There is no range check: the argument must be one of the declared enumerators.
std::string_view NameOf(ControllerButton button) noexcept { return kButtonNames[static_cast<size_t>(button)]; }
std::string_view NameOf(ControllerAxis axis) noexcept { return kAxisNames[static_cast<size_t>(axis)]; }

// The instance is made on the first request for an engine and kept in that engine's Holder, so
// later calls return the same object.
ControllerInput& ControllerInput::Of(Engine& engine) {
    Holder& holder = engine.Statics<Holder>();
    if (!holder.input) holder.input = std::make_unique<ControllerInput>(engine);
    return *holder.input;
}

ControllerInput::ControllerInput(Engine& engine) : engine_(engine) {
    // The interface's input first: the wheel's turn of this frame is read from it.
    UiSystem::Of(engine_);
    engine_.AddPump(FramePhase::Events, *this, PumpPlace);
}

// The engine was handed a reference to this object, so it has to be taken off the pump list before
// the object is gone.
ControllerInput::~ControllerInput() { engine_.RemovePump(*this); }

// Only the last two characters are the suffix, so underscores inside a name do no harm:
// "DPad_XAxis_2" gives controller 2 and "DPad_XAxis". A result has either button or axis set,
// never both. Matching is case-sensitive.
std::optional<ControllerInput::Parsed> ControllerInput::Parse(std::string_view name) noexcept {
    // "<input>_<n>", n from 1 to 4.
    if (name.size() < 3 || name[name.size() - 2] != '_') return std::nullopt;
    const char digit = name.back();
    if (digit < '1' || digit > '4') return std::nullopt;
    const std::string_view input = name.substr(0, name.size() - 2);
    Parsed parsed;
    parsed.controller = digit - '0';
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == input) {
            parsed.button = static_cast<ControllerButton>(i);
            return parsed;
        }
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == input) {
            parsed.axis = static_cast<ControllerAxis>(i);
            return parsed;
        }
    return std::nullopt;
}

// Callers count from 1, pads_ from 0. An empty slot gives null just as a number out of range does,
// which is how the getters come to read false or 0 for both.
const ControllerInput::Pad* ControllerInput::PadAt(int controller) const noexcept {
    if (controller < 1 || controller > MaxControllers) return nullptr;
    const Pad& pad = pads_[static_cast<size_t>(controller - 1)];
    return pad.attached ? &pad : nullptr;
}

// The attached test matters: an empty slot has device 0, which may also be a real device's id.
ControllerInput::Pad* ControllerInput::PadOf(int device) noexcept {
    for (Pad& pad : pads_)
        if (pad.attached && pad.device == device) return &pad;
    return nullptr;
}

std::optional<int> ControllerInput::ControllerOf(int device) const noexcept {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i].attached && pads_[i].device == device) return static_cast<int>(i) + 1;
    return std::nullopt;
}

bool ControllerInput::GetButton(int controller, ControllerButton button) const noexcept {
    const Pad* pad = PadAt(controller);
    return pad && pad->held[static_cast<size_t>(button)];
}
bool ControllerInput::GetButtonDown(int controller, ControllerButton button) const noexcept {
    const Pad* pad = PadAt(controller);
    return pad && pad->down[static_cast<size_t>(button)];
}
bool ControllerInput::GetButtonUp(int controller, ControllerButton button) const noexcept {
    const Pad* pad = PadAt(controller);
    return pad && pad->up[static_cast<size_t>(button)];
}
float ControllerInput::GetAxis(int controller, ControllerAxis axis) const noexcept {
    const Pad* pad = PadAt(controller);
    return pad ? pad->axes[static_cast<size_t>(axis)] : 0.0f;
}

// An axis name asked for as a button parses but has no button, so it reads false; GetAxis treats a
// button name likewise and reads 0.
bool ControllerInput::GetButton(std::string_view name) const noexcept {
    const auto parsed = Parse(name);
    return parsed && parsed->button && GetButton(parsed->controller, *parsed->button);
}
bool ControllerInput::GetButtonDown(std::string_view name) const noexcept {
    const auto parsed = Parse(name);
    return parsed && parsed->button && GetButtonDown(parsed->controller, *parsed->button);
}
bool ControllerInput::GetButtonUp(std::string_view name) const noexcept {
    const auto parsed = Parse(name);
    return parsed && parsed->button && GetButtonUp(parsed->controller, *parsed->button);
}
float ControllerInput::GetAxis(std::string_view name) const noexcept {
    const auto parsed = Parse(name);
    return parsed && parsed->axis ? GetAxis(parsed->controller, *parsed->axis) : 0.0f;
}

// Slot order is not attachment order, since a later controller may fill a lower slot that was
// freed. Sorting by attachedAt restores the order.
std::vector<std::string> ControllerInput::ControllerNames() const {
    std::vector<const Pad*> attached;
    for (const Pad& pad : pads_)
        if (pad.attached) attached.push_back(&pad);
    std::sort(attached.begin(), attached.end(), [](const Pad* a, const Pad* b) { return a->attachedAt < b->attachedAt; });
    std::vector<std::string> names;
    names.reserve(attached.size());
    for (const Pad* pad : attached) names.push_back(pad->name);
    return names;
}

// Sets namesChanged but never clears it, so Pump can pass one flag through a whole batch and send
// the names once.
void ControllerInput::Apply(const ControllerEvent& e, bool& namesChanged) {
    using Kind = ControllerEvent::Kind;
    if (e.kind == Kind::Attached) {
        if (PadOf(e.device)) return;   // told twice
        for (Pad& pad : pads_) {
            if (pad.attached) continue;
            pad = Pad{};
            pad.attached = true;
            pad.device = e.device;
            // The count only grows, so a controller that is detached and attached again goes to
            // the end of the name list.
            pad.attachedAt = ++attachCount_;
            pad.name = e.name;
            namesChanged = true;
            return;
        }
        engine_.log().Warning("A fifth game controller is attached (\"" + e.name + "\"); only four are read");
        return;
    }
    Pad* pad = PadOf(e.device);
    // Events from a device without a slot end here, which covers a fifth controller and one
    // already detached.
    if (!pad) return;
    switch (e.kind) {
        case Kind::Detached:
            *pad = Pad{};
            // The reset above also drops held buttons without marking them as up, so a button held
            // at detachment never reports GetButtonUp.
            namesChanged = true;
            break;
        case Kind::ButtonDown: {
            const auto b = static_cast<size_t>(e.button);
            if (b >= ControllerButtonCount) break;
            // Only a change of state marks the button, so a repeated ButtonDown gives no second
            // press. A press and release in one batch leave down and up both true and held false.
            if (!pad->held[b]) pad->down[b] = true;
            pad->held[b] = true;
            break;
        }
        case Kind::ButtonUp: {
            const auto b = static_cast<size_t>(e.button);
            if (b >= ControllerButtonCount) break;
            if (pad->held[b]) pad->up[b] = true;
            pad->held[b] = false;
            break;
        }
        case Kind::Axis: {
            const auto a = static_cast<size_t>(e.axis);
            // The wheel is not a controller's to report: Pump writes that axis itself.
            if (a >= ControllerAxisCount || e.axis == ControllerAxis::MouseScrollWheel) break;
            // NaN reads as rest.
            pad->axes[a] = e.value == e.value ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            break;
        }
        case Kind::Attached:
            break;
    }
}

void ControllerInput::Pump() {
    // Cleared before new events are applied, so a mark lasts exactly until the next Pump. Held
    // buttons and axes stay, so a stick keeps its last value until another event arrives.
    for (Pad& pad : pads_) {
        pad.down.fill(false);
        pad.up.fill(false);
    }
    bool namesChanged = false;
    std::vector<ControllerEvent> batch = std::move(posted_);
    // A moved-from vector has no guaranteed content; clearing it makes it empty for the next
    // posts.
    posted_.clear();
    if (!scripted_.empty()) {
        for (ControllerEvent& e : scripted_.front()) batch.push_back(std::move(e));
        scripted_.pop_front();
    }
    for (const ControllerEvent& e : batch) Apply(e, namesChanged);

    Input& input = UiSystem::Of(engine_).input();
    // Read after the events are applied, so that a controller attached in this frame gets the
    // wheel too. A turn of -3 becomes -1.
    const float wheel = std::clamp(input.MouseScrollDelta().y, -1.0f, 1.0f);
    for (Pad& pad : pads_)
        if (pad.attached) pad.axes[static_cast<size_t>(ControllerAxis::MouseScrollWheel)] = wheel;
    if (namesChanged) input.SetJoystickNames(ControllerNames());
}

}  // namespace Quarrystone::Platform
