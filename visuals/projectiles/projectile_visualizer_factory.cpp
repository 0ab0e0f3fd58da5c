/*
 * Hands out projectile visuals from pools kept per player and per key, the key being a unit id or
 * its negative for a heavy shot. Each key has two lists, idle and in use: CreateVisualizer moves a
 * visual to the second, and Returned moves it back when the visual deactivates. Pools are made
 * ahead from both players' decks once a battle exists, or at a key's first shot, and double when
 * no idle visual is left. Both lists of a key are created together, and growing and returning rely
 * on that. A shot that cannot be served yields null and is logged once per key.
 */
#include "visuals/projectiles/projectile_visualizer_factory.h"

#include <algorithm>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/tank_attacks.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "rules/battle_ruleset.h"
#include "visuals/effects/effect_math.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Vector2FixedEngineExtensions::ToVector3;

// Why a shot goes undrawn, for logging each once per key: no template for player 0's or player
// 1's pool (the side may choose the template), or no pools for the player at all.
enum Reason : int32_t { NoTemplate = 0, NoPlayer = 2 };

// The side a player's things are drawn in, as the coordinator shows it (player 0 red and player 1
// blue without a coordinator).
int32_t SideOf(Platform::Engine& engine, int32_t playerIndex) {
    int32_t material = playerIndex == 0 ? 0 : 1;
    // The coordinator's material index replaces the default, so a player's side need not match the
    // player's index.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine); coordinator && (playerIndex == 0 || playerIndex == 1))
        material = coordinator->teamMaterialIndex[static_cast<size_t>(playerIndex)];
    return TeamSide(material);
}

int32_t UnitIdOf(const Unit& unit) {
    const UnitStatsModifier* stats = unit.unitStatsModifier.get();
    // Zero stands for missing stats and matches neither of the ids that PoolKeyOf tests.
    return stats && stats->unitStats ? stats->unitStats->unitId : 0;
}

// The pool key of a shot: its unit's id, negated for the heavy shot of the two units that have one.
int32_t PoolKeyOf(int32_t unitIdentifier, const Unit* source) {
    // The sign gives a heavy shot its own pool and template: unit 77 draws from key 77 with the
    // tank picture, or from -77 with the howitzer one when its attack reports a heavy shot. Unit
    // 85 changes from the small bullet to the rifle grenade in the same way.
    int32_t key = unitIdentifier;
    if (!source) return key;
    const int32_t ownId = UnitIdOf(*source);
    if (ownId == 77)
        if (const auto* attack = dynamic_cast<const SuperHeavyTankAttack*>(source->unitAttack); attack && attack->UseHeavyProjectile())
            key = -key;
    if (ownId == 85)
        if (const auto* attack = dynamic_cast<const ATGunnerAttack*>(source->unitAttack); attack && attack->UseHeavyProjectile())
            key = -key;
    return key;
}

}  // namespace

// Null for any player but 0 and 1. UnavailablePools is null for the same indexes, so callers test
// only one of the two.
ProjectileVisualizerFactory::Pools* ProjectileVisualizerFactory::AvailablePools(int32_t playerIndex) noexcept {
    return playerIndex == 0 ? &availablePoolP0 : playerIndex == 1 ? &availablePoolP1 : nullptr;
}

ProjectileVisualizerFactory::Pools* ProjectileVisualizerFactory::UnavailablePools(int32_t playerIndex) noexcept {
    return playerIndex == 0 ? &unavailablePoolP0 : playerIndex == 1 ? &unavailablePoolP1 : nullptr;
}

// Counts idle and in-use visuals together, so handing one out or taking it back does not change
// the result; zero for a key without a pool.
size_t ProjectileVisualizerFactory::PoolSize(int32_t unitIdentifier, int32_t playerIndex) const noexcept {
    const Pools* available = playerIndex == 0 ? &availablePoolP0 : playerIndex == 1 ? &availablePoolP1 : nullptr;
    const Pools* unavailable = playerIndex == 0 ? &unavailablePoolP0 : playerIndex == 1 ? &unavailablePoolP1 : nullptr;
    if (!available) return 0;
    size_t n = 0;
    if (auto it = available->find(unitIdentifier); it != available->end()) n += it->second.size();
    if (auto it = unavailable->find(unitIdentifier); it != unavailable->end()) n += it->second.size();
    return n;
}

void ProjectileVisualizerFactory::LogOnce(int32_t reason, int32_t key, const std::string& text) {
    // The insertion succeeds only for a new pair of reason and key, so repeats stay silent.
    // CreateVisualizer also reads this set to give up early on a key without a template.
    if (logged_.emplace(reason, key).second) engine().log().Error(text);
}

// The result points into the factory's own fields, so it must not outlive the factory. Null means
// that neither the table nor the fallback has a template.
const Platform::Prefab* ProjectileVisualizerFactory::GetProjectileTemplate(int32_t unitIdentifier, int32_t playerIndex) {
    // Chosen by the side shown, not by the player index.
    const bool blue = SideOf(engine(), playerIndex) != 0;
    const Platform::Prefab* chosen = nullptr;
    switch (unitIdentifier) {
        case 20: chosen = blue ? &blueKingdomTowerProjectile : &redKingdomTowerProjectile; break;
        case 21: chosen = &kingdomCastleProjectile; break;
        case 36: chosen = blue ? &blueSniperProjectile : &redSniperProjectile; break;
        case 49:
        case 59:
        case 73:
        case 74:
        case 85: chosen = &bulletSmallProjectile; break;
        case 50: chosen = &rocketProjectile; break;
        case 52:
        case 56:
        case 68:
        case 72:
        case 77: chosen = &tankProjectile; break;
        case 53:
        // Negative ids are the heavy shots that PoolKeyOf marks.
        case -77: chosen = &howitzerProjectile; break;
        case 67: chosen = &mortarSoldierProjectile; break;
        case 78: chosen = &bunkerRocketProjectile; break;
        case -85: chosen = blue ? &rifleGrenadeProjectile_Allies : &rifleGrenadeProjectile_Axis; break;
        // A unit outside the table draws with the fallback, without an error: the battle rules
        // may bring shooters the table does not know.
        default: return fallbackVisualizerTemplate ? &fallbackVisualizerTemplate : nullptr;
    }
    // A listed unit whose field is empty is logged and then drawn with the fallback, if there is
    // one.
    if (*chosen) return chosen;
    engine().log().Error("Couldn't find projectile prefab for " + std::to_string(unitIdentifier));
    return fallbackVisualizerTemplate ? &fallbackVisualizerTemplate : nullptr;
}

// Returns null, with the copy destroyed, when the template's root yields no visualizer; callers
// skip such a result.
ProjectileVisualizer* ProjectileVisualizerFactory::MakeVisual(const Platform::Prefab& prefab, int32_t key, int32_t playerIndex) {
    // Built inactive, so that nothing of it runs (and nothing lists it) until it is handed out.
    Platform::GameObject& copy = engine().Instantiate(
        [&prefab](Platform::GameObject& root) {
            prefab(root);
            root.SetActive(false);
        },
        &transform());
    auto* visual = copy.Find<ProjectileVisualizer>();
    if (!visual) {
        engine().log().Error("ProjectileVisualizerFactory: the template for " + std::to_string(key) +
                             " makes no ProjectileVisualizer");
        engine().Destroy(copy);
        return nullptr;
    }
    // These fields let Returned find the visual's pool again, so the key must be the pool's key,
    // sign included. Until they are set, playerIndex is -1 and a deactivation during building
    // reports to no pool.
    visual->factory = *this;
    visual->playerIndex = playerIndex;
    visual->sourceUnitId = key;
    return visual;
}

void ProjectileVisualizerFactory::CreatePool(int32_t unitIdentifier, int32_t playerIndex) {
    Pools* available = AvailablePools(playerIndex);
    Pools* unavailable = UnavailablePools(playerIndex);
    // An existing pool is left as it is, so several cards that spawn the same unit share one.
    if (!available || available->count(unitIdentifier) || unavailable->count(unitIdentifier)) return;
    const Platform::Prefab* prefab = GetProjectileTemplate(unitIdentifier, playerIndex);
    if (!prefab) return;
    Pool made;
    made.reserve(PROJECTILE_POOL_MIN_SIZE);
    for (int32_t i = 0; i < PROJECTILE_POOL_MIN_SIZE; ++i)
        if (ProjectileVisualizer* visual = MakeVisual(*prefab, unitIdentifier, playerIndex)) made.emplace_back(*visual);
    if (made.empty()) return;   // the template makes no visual (logged)
    // The in-use list is created empty beside the idle one; without it Returned and IncrementPool
    // would find no pair and do nothing. Its reserve covers the whole pool, so handing visuals out
    // need not allocate until the pool grows.
    Pool& inUse = (*unavailable)[unitIdentifier];
    inUse.reserve(made.size());
    (*available)[unitIdentifier] = std::move(made);
}

void ProjectileVisualizerFactory::IncrementPool(int32_t unitIdentifier, int32_t playerIndex) {
    Pools* available = AvailablePools(playerIndex);
    Pools* unavailable = UnavailablePools(playerIndex);
    if (!available) return;
    const auto a = available->find(unitIdentifier);
    const auto u = unavailable->find(unitIdentifier);
    if (a == available->end() || u == unavailable->end()) return;
    const Platform::Prefab* prefab = GetProjectileTemplate(unitIdentifier, playerIndex);
    if (!prefab) return;
    // Doubles the pool by its total size, not by its idle count: with 0 idle and 4 in use, 4 more
    // are made, 8 in all. CreatePool never stores an empty pool, so the total is above zero.
    const size_t n = a->second.size() + u->second.size();
    // Either list may at some time hold the whole pool, so both get room for the doubled size.
    a->second.reserve(2 * n);
    u->second.reserve(2 * n);
    for (size_t i = 0; i < n; ++i)
        if (ProjectileVisualizer* visual = MakeVisual(*prefab, unitIdentifier, playerIndex)) a->second.emplace_back(*visual);
}

void ProjectileVisualizerFactory::Returned(ProjectileVisualizer& visual) {
    Pools* available = AvailablePools(visual.playerIndex);
    Pools* unavailable = UnavailablePools(visual.playerIndex);
    if (!available) return;
    const auto u = unavailable->find(visual.sourceUnitId);
    const auto a = available->find(visual.sourceUnitId);
    if (u == unavailable->end() || a == available->end()) return;
    Pool& inUse = u->second;
    // Matched by address. A visual that is not listed as in use is ignored, so a repeated
    // deactivation cannot enter it twice in the idle list.
    const auto it = std::find_if(inUse.begin(), inUse.end(), [&visual](const auto& ref) { return ref.get() == &visual; });
    if (it == inUse.end()) return;
    inUse.erase(it);
    // Added at the back, while CreateVisualizer takes from the front, so the visual that has been
    // idle longest is reused first.
    a->second.emplace_back(visual);
}

// Finds or makes a pool for the shot, takes an idle visual and sets its first pose. A null result
// means that the shot flies undrawn.
IProjectileVisualizer* ProjectileVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) {
    // Covers a shot that is fired after the battle began but before this object's next frame.
    MakeDuePools();
    Unit* source = projectile.sourceUnit();
    const int32_t key = PoolKeyOf(unitIdentifier, source);
    // A shot without a source unit gets player -1 and so ends in the branch without pools.
    const int32_t player = source ? source->playerIndex() : -1;
    Pools* available = AvailablePools(player);
    if (!available) {
        LogOnce(NoPlayer, key, "ProjectileVisualizerFactory: a unit of player " + std::to_string(player) +
                                   " fired a shot of " + std::to_string(key) + "; no pools serve that player, the shot is not drawn");
        return nullptr;
    }
    // A key found to have no template stays undrawn (it was logged).
    if (logged_.count({NoTemplate + player, key})) return nullptr;
    auto list = available->find(key);
    if (list == available->end()) {
        CreatePool(key, player);
        // Looked up again because the key was absent before. Growing a pool adds no key, so the
        // other branch can keep its iterator.
        list = available->find(key);
    } else if (list->second.empty()) {
        IncrementPool(key, player);
    }
    if (list == available->end() || list->second.empty()) {
        LogOnce(NoTemplate + player, key, "ProjectileVisualizerFactory: no projectile template for " + std::to_string(key) +
                                     "; its shots are not drawn");
        return nullptr;
    }

    // The reference is to the component itself, so it stays good after its list entry is erased on
    // the next line.
    ProjectileVisualizer& visual = *list->second.front();
    list->second.erase(list->second.begin());
    // Bound before activation, so that whatever activation starts already sees the new shot and
    // not that of the last flight.
    visual.Bind(projectile);
    visual.object().SetActive(true);
    (*UnavailablePools(player))[key].emplace_back(visual);

    // The same sum that ProjectileLaunched sets later; placing the visual here gives it a proper
    // pose from the moment it is handed out.
    glm::vec3 launch = ToVector3(projectile.Position);
    if (source && source->unitVisualizer)
        if (auto* from = dynamic_cast<IProjectileUnitVisualizer*>(source->unitVisualizer))
            launch += from->GetProjectileOffset(projectile.damageIndex());
    glm::vec3 aim = ToVector3(projectile.targetPosition());
    if (Unit* target = projectile.targetUnit()) {
        // A target unit's current position replaces the shot's target point, and the aim offset is
        // added only for a unit whose visual offers one.
        aim = ToVector3(target->Position);
        if (target->unitVisualizer)
            if (auto* to = dynamic_cast<IProjectileUnitVisualizer*>(target->unitVisualizer)) aim += to->GetProjectileTargetOffset();
    }
    visual.transform().SetPosition(launch);
    Visuals::LookAlong(visual.transform(), aim - launch);
    return &visual;
}

void ProjectileVisualizerFactory::InitializePools() {
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    if (coordinator && coordinator->gameSimulationContext) {
        InitializePools(*coordinator->gameSimulationContext);
        return;
    }
    // Without a battle there are no decks to read, so the request is remembered and MakeDuePools
    // retries it.
    poolsDue_ = true;
}

void ProjectileVisualizerFactory::InitializePoolsOf(Platform::Engine& engine) {
    // Reaches the factory through the coordinator and does nothing when the coordinator, its
    // factory object or the component is absent.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine); coordinator && coordinator->projectileVisualizerFactory)
        if (auto* projectiles = coordinator->projectileVisualizerFactory->Find<ProjectileVisualizerFactory>())
            projectiles->InitializePools();
}

void ProjectileVisualizerFactory::InitializePools(const GameSimulationContext& context) {
    // Cleared before the checks below, so a battle without a ruleset is not retried every frame;
    // its pools are then made at the first shots.
    poolsDue_ = false;
    if (!context.ruleset) return;
    for (int32_t player = 0; player < 2; ++player) {
        const auto& profile = context.playerProfiles[static_cast<size_t>(player)];
        if (!profile || !profile->ActiveDeck) continue;
        // Both kinds of card are searched, since the rule of either may spawn a unit.
        for (const auto* cards : {&profile->ActiveDeck->TroopCards, &profile->ActiveDeck->SpellCards}) {
            if (!*cards) continue;
            for (const SharedDataDefinitions::PublicCard& card : **cards) {
                const SharedDataDefinitions::CardRule* rule = context.ruleset->GetCardRule(card.CardId);
                // Zero means that the card spawns no unit. The id is passed on unchanged, so a
                // deck with unit 77 prepares pool 77, while -77 waits for the first heavy shot.
                if (rule && rule->SpawnsUnit != 0) CreatePool(rule->SpawnsUnit, player);
            }
        }
    }
}

void ProjectileVisualizerFactory::MakeDuePools() {
    if (!poolsDue_) return;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // While there is still no battle the flag stays set, and the next frame or shot tries again.
    if (coordinator && coordinator->gameSimulationContext) InitializePools(*coordinator->gameSimulationContext);
}

// Polling each frame usually has the pools built before a shot needs them, which keeps that work
// out of the moment of firing.
void ProjectileVisualizerFactory::OnFrame() { MakeDuePools(); }

}  // namespace Quarrystone::Drovn::Game
