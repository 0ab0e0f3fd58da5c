#pragma once
// The debug options panel of one engine: a list of named options that a developer reads, copies
// and changes at run time. Each option carries its display name, a sort priority (lower first,
// then the order added) and, for numbers, an increment and a range. The panel is state only: a
// drawing backend shows it while `visible` (the SDL2 backend on Dear ImGui) and hands changes back
// through Set*; headless runs and tests call Set* directly.
//
//   DebugPanel& panel = DebugPanel::Of(engine);
//   panel.AddText("Player ID", [&] { return profile.id; });                  // read and copy only
//   panel.AddNumber("Speed", [&] { return speed; }, [&](double v) { speed = v; },
//                   {.increment = 0.5, .min = 0, .max = 10});
//   panel.AddToggle("Show grid", [&] { return grid; }, [&](bool on) { grid = on; });
//   panel.AddButton("Reload", [&] { Reload(); });
//
// An option's name is its key: adding one under a name in use replaces it in place. Main thread
// only; the getters and setters must outlive the option (remove it first).

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

struct DebugNumberRange {
    double increment = 1.0;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

class DebugPanel {
public:
    enum class Kind { Text, Number, Toggle, Button };
    struct Option {
        std::string name;
        Kind kind = Kind::Text;
        int sortPriority = 0;
        std::function<std::string()> getText;
        std::function<void(const std::string&)> setText;   // empty: read and copy only
        std::function<double()> getNumber;
        std::function<void(double)> setNumber;
        DebugNumberRange range;
        std::function<bool()> getToggle;
        std::function<void(bool)> setToggle;
        std::function<void()> press;
        bool ReadOnly() const noexcept;
    };

    static DebugPanel& Of(Engine& engine) { return engine.Statics<DebugPanel>(); }

    bool visible = false;
    std::string title = "Debug";

    void AddText(std::string name, std::function<std::string()> get,
                 std::function<void(const std::string&)> set = {}, int sortPriority = 0);
    void AddNumber(std::string name, std::function<double()> get, std::function<void(double)> set = {},
                   DebugNumberRange range = {}, int sortPriority = 0);
    void AddToggle(std::string name, std::function<bool()> get, std::function<void(bool)> set = {},
                   int sortPriority = 0);
    void AddButton(std::string name, std::function<void()> press, int sortPriority = 0);
    bool Remove(std::string_view name);
    void Clear() noexcept { options_.clear(); }

    // In display order: by sort priority, then the order added.
    const std::vector<Option>& Options() const noexcept { return options_; }
    const Option* Find(std::string_view name) const noexcept;

    // The value as text, as the panel shows and copies it (numbers in their shortest exact form,
    // toggles "true" or "false", buttons their name).
    std::string Read(std::string_view name) const;
    // From the panel or a test: false, and nothing changes, when the option is missing, of another
    // kind or read-only. A number is clamped to its range; a number that is not a number is refused.
    bool SetText(std::string_view name, const std::string& value);
    bool SetNumber(std::string_view name, double value);
    // One increment up (steps > 0) or down, clamped.
    bool Step(std::string_view name, int steps);
    bool SetToggle(std::string_view name, bool on);
    bool Press(std::string_view name);

private:
    void Put(Option option);
    Option* FindMutable(std::string_view name) noexcept;
    std::vector<Option> options_;
};

}  // namespace Quarrystone::Platform
