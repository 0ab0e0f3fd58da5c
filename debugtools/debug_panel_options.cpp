/*
 * Supplies the debug panel with text options whose values are looked up live from the running
 * game. Current ties the per-engine instance to its engine, and the getters go from there to the
 * GameMaster or the current GameCoordinator. ShowOn walks the static option table, turns
 * annotations into a placement and hands the panel a callback for each entry.
 */
#include "debugtools/debug_panel_options.h"

#include "app/game_master.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"

namespace Quarrystone::Drovn::Game {

DebugPanelPlacement PlacementOf(std::string_view property, const DebugOptionAnnotations& annotations) {
    DebugPanelPlacement placement;
    placement.name = std::string(annotations.name ? annotations.name->Name : property);
    // Increment and range are independent: an option annotated with only one of them keeps the
    // placement's defaults for the other.
    if (annotations.increment) placement.range.increment = annotations.increment->Increment;
    if (annotations.range) {
        placement.range.min = annotations.range->Min;
        placement.range.max = annotations.range->Max;
    }
    if (annotations.sortPriority) placement.sortPriority = annotations.sortPriority->SortPriority;
    return placement;
}

DebugPanelOptions& DebugPanelOptions::Current(Platform::Engine& engine) {
    DebugPanelOptions& options = engine.Statics<DebugPanelOptions>();
    // The getters return an empty string while engine_ is null, so callers should obtain the
    // instance through Current.
    options.engine_ = &engine;
    return options;
}

void DebugPanelOptions::OnPropertyChanged(std::string_view propertyName) {
    if (PropertyChanged.HasSubscribers()) PropertyChanged.Raise(*this, propertyName);
}

std::string DebugPanelOptions::PlayerID() const {
    const GameMaster* master = engine_ ? GameMaster::instance(*engine_) : nullptr;
    if (!master || !master->pmc || !master->pmc->player) return {};
    // The profile id is optional, and a player without one also yields an empty string.
    return master->pmc->player->PublicProfileID.value_or("");
}

std::string DebugPanelOptions::MatchGUID() const {
    GameCoordinator* coordinator = engine_ ? GameCoordinator::instance(*engine_) : nullptr;
    // A dynamic_cast of a null coordinator gives null, so having no coordinator falls through both
    // branches to the empty result. So does a relay battle without a connector.
    if (auto* relay = dynamic_cast<BattleRelayGameCoordinator*>(coordinator)) {
        if (const BattleRelayConnector* connector = relay->battleRelayConnector()) return connector->matchGUID();
    } else if (auto* replay = dynamic_cast<ReplayGameCoordinator*>(coordinator)) {
        return replay->MatchGUID();
    }
    return {};
}

const std::array<DebugPanelOptions::TextOption, 4>& DebugPanelOptions::TextOptions() {
    const auto named = [](std::string_view name, int priority) {
        DebugOptionAnnotations annotations;
        annotations.name = DebugOptionName{name};
        annotations.sortPriority = DebugOptionSortPriority{priority};
        return annotations;
    };
    // Built once, on the first call. The string views point at literals, so they stay valid for
    // the whole run.
    static const std::array<TextOption, 4> options{{
        {"PlayerID", named("Player ID", 0), &DebugPanelOptions::PlayerID},
        {"SelectablePlayerID", named("Player ID (copy)", 1), &DebugPanelOptions::SelectablePlayerID},
        {"MatchGUID", named("Match GUID", 2), &DebugPanelOptions::MatchGUID},
        {"SelectableMatchGUID", named("Match GUID (copy)", 3), &DebugPanelOptions::SelectableMatchGUID},
    }};
    return options;
}

void DebugPanelOptions::ShowOn(Platform::DebugPanel& panel) {
    for (const TextOption& option : TextOptions()) {
        DebugPanelPlacement placement = PlacementOf(option.property, option.annotations);
        // The callback keeps this and a copy of the member pointer, so each call reads the current
        // value. This object must therefore outlive the panel's entry.
        panel.AddText(std::move(placement.name), [this, get = option.get] { return (this->*get)(); }, {},
                      placement.sortPriority);
    }
}

}  // namespace Quarrystone::Drovn::Game
