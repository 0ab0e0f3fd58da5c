#pragma once
// The option set the debug options panel shows: the player's public id and the id of the match
// under way, each also as a "selectable" copy whose writing does nothing, so that the panel shows
// it in a field to select and copy. One instance per engine, made when first asked for.
//
//   DebugPanelOptions& options = DebugPanelOptions::Current(engine);
//   options.ShowOn(Platform::DebugPanel::Of(engine));   // read-only text options, by annotation
//
// Each option carries annotations that place it on the panel: its display name, its increment
// and range (numbers), and its sort priority.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/debugpanel/debug_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace Quarrystone::Drovn::Game {

struct DebugOptionName {
    std::string_view Name;
};
struct DebugOptionIncrement {
    double Increment = 1.0;
};
struct DebugOptionRange {
    double Min = 0.0;
    double Max = 0.0;
};
struct DebugOptionSortPriority {
    int SortPriority = 0;
};

struct DebugOptionAnnotations {
    std::optional<DebugOptionName> name;
    std::optional<DebugOptionIncrement> increment;
    std::optional<DebugOptionRange> range;
    std::optional<DebugOptionSortPriority> sortPriority;
};

// Where an option goes on the panel: the annotated name (the property's own without one), the
// increment and range, and the priority.
struct DebugPanelPlacement {
    std::string name;
    Platform::DebugNumberRange range;
    int sortPriority = 0;
};
DebugPanelPlacement PlacementOf(std::string_view property, const DebugOptionAnnotations& annotations);

class DebugPanelOptions {
public:
    static DebugPanelOptions& Current(Platform::Engine& engine);

    // (sender, propertyName)
    Platform::Event<DebugPanelOptions&, std::string_view> PropertyChanged;
    void OnPropertyChanged(std::string_view propertyName);

    // The player's PublicProfileID; empty without a controller or a player record.
    std::string PlayerID() const;
    std::string SelectablePlayerID() const { return PlayerID(); }
    void SetSelectablePlayerID(std::string_view) {}
    // The relay connector's match id in a relay battle, the replayed battle's in a replay, else empty.
    std::string MatchGUID() const;
    std::string SelectableMatchGUID() const { return MatchGUID(); }
    void SetSelectableMatchGUID(std::string_view) {}

    struct TextOption {
        std::string_view property;
        DebugOptionAnnotations annotations;
        std::string (DebugPanelOptions::*get)() const;
    };
    static const std::array<TextOption, 4>& TextOptions();

    // Every option on the panel, read-only (the panel copies them); again: replaced in place.
    void ShowOn(Platform::DebugPanel& panel);

private:
    Platform::Engine* engine_ = nullptr;
};

}  // namespace Quarrystone::Drovn::Game
