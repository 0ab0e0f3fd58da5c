#pragma once
// The battle scene's projectile visualizer factory: pools of ready-made shot visuals, one pool per
// owning player and pool key, so that a battle full of rifles and cannons makes no scene object per
// shot. A pool key is the firing unit's id, negated for the heavy shot of a unit that has two kinds
// (the super heavy tank's shell, the AT gunner's rifle grenade). A pool starts with 32 visuals,
// made inactive and listed as available; a visual handed out is listed as unavailable until it
// deactivates, when it goes back to available; a pool that runs dry doubles and never shrinks. The
// visuals are children of the factory's object and go with its scene.
//
// The pools of the units that both decks can bring are made while the battle's unit resources are
// loaded (InitializePools); towers, castles and the heavy shots get theirs at their first shot.
//
// Shots nothing can draw are answered with null (the projectile then skips every call on its
// visual), each reason logged once per pool key: a key with no template (an empty template, or a
// key outside the table, with no fallback either), and a firing unit owned by neither player.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "battle/view/projectile_visualizer_factory.h"
#include "platform/engine/engine.h"
#include "visuals/projectiles/projectile_visualizer.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class ProjectileVisualizerFactory final : public Platform::Component, public IProjectileVisualizerFactory {
public:
    static constexpr int32_t PROJECTILE_POOL_MIN_SIZE = 32;

    using Pool = std::vector<Platform::Ref<ProjectileVisualizer>>;
    using Pools = std::map<int32_t, Pool>;

    // ----- set in the scene: the templates, each a ProjectileVisualizer at its root -----
    Platform::Prefab redKingdomTowerProjectile, blueKingdomTowerProjectile;
    Platform::Prefab kingdomCastleProjectile;
    Platform::Prefab redSniperProjectile, blueSniperProjectile;
    Platform::Prefab bulletSmallProjectile;
    Platform::Prefab rocketProjectile, bunkerRocketProjectile;
    Platform::Prefab tankProjectile, howitzerProjectile, mortarSoldierProjectile;
    Platform::Prefab rifleGrenadeProjectile_Axis, rifleGrenadeProjectile_Allies;   // side 0, side 1
    Platform::Prefab fallbackVisualizerTemplate;

    // ----- the pools, by pool key: player 0's and player 1's -----
    Pools availablePoolP0, availablePoolP1;
    Pools unavailablePoolP0, unavailablePoolP1;

    // Takes a visual from the firing unit's pool (making or doubling the pool as needed) and places
    // it at the launch point, turned toward the aim point; null when nothing can draw the shot.
    IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) override;

    // Makes the pools of every unit the two players' decks can bring, in deck order (player 0's
    // troops, then spells, then player 1's); existing pools are left alone. The battle's context
    // is the coordinator's; when the coordinator has none yet (the battle is being set up), the
    // pools are made as soon as it has, before the battle's first shot is drawn.
    void InitializePools();
    // InitializePools on the battle coordinator's projectile factory, where it is one of this
    // kind (a factory of another kind has no pools to prepare): what a unit visualizer factory
    // does as the battle loads its units, so that no pool is made at a unit's first shot.
    static void InitializePoolsOf(Platform::Engine& engine);
    // As InitializePools, from the given battle's rules and players.
    void InitializePools(const GameSimulationContext& context);
    // The two lists of key for player 0 or 1 with 32 new visuals, unless they exist or the key has
    // no template.
    void CreatePool(int32_t unitIdentifier, int32_t playerIndex);
    // Doubles an existing pool of player 0 or 1.
    void IncrementPool(int32_t unitIdentifier, int32_t playerIndex);
    // The template for a pool key (the side's where the table says so), the fallback when the
    // chosen one is empty (logged) and, quietly, for a key outside the table; null without one.
    const Platform::Prefab* GetProjectileTemplate(int32_t unitIdentifier, int32_t playerIndex);

    // The lists of player 0 or 1 (null for any other index).
    Pools* AvailablePools(int32_t playerIndex) noexcept;
    Pools* UnavailablePools(int32_t playerIndex) noexcept;
    // Visuals in both lists of a key.
    size_t PoolSize(int32_t unitIdentifier, int32_t playerIndex) const noexcept;

    // From a visual that deactivates: out of the unavailable list of its key, into the available
    // one (only when it was handed out, so that a visual is never listed twice).
    void Returned(ProjectileVisualizer& visual);

protected:
    void OnFrame() override;

private:
    // The pools InitializePools asked for, once the coordinator has the battle's context.
    void MakeDuePools();
    // A new inactive visual of the template, listed nowhere yet.
    ProjectileVisualizer* MakeVisual(const Platform::Prefab& prefab, int32_t key, int32_t playerIndex);
    // Logs text once for (reason, key).
    void LogOnce(int32_t reason, int32_t key, const std::string& text);

    bool poolsDue_ = false;
    std::set<std::pair<int32_t, int32_t>> logged_;
};

}  // namespace Quarrystone::Drovn::Game
