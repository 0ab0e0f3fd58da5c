#pragma once
// Every simulated battlefield object of the game: troops, castles, towers, destructible
// obstacles and capture points. There is no subclass per kind of unit: the unit builders
// install one component per behaviour (life, death, target finding, movement, attack, damage,
// facing) and the unit ties them together in its three frame steps. It is a simulant, a hash
// contributor and a spatial object through its GameUnit base.
//
// Ownership. Units, their components, their effects and the replacement components that
// effects install are battle objects: the battle context owns them (BattlefieldContext::
// Spawn) until the battle ends, so the unit's slots, lists and stacks only refer to them and
// every reference to a dead unit stays valid. The unit owns its stats modifier.
//
// Effects. Three ordered lists: unitEffects (ordinary and intrinsic effects, updated only
// while the unit is alive), enterPlayEffects (run instead of the entering-play countdown) and
// alwaysUpdateEffects (updated whether or not the unit is alive). Every list is walked by
// index with its size read anew at each step: an effect appended during the walk is updated
// in the same pass, and a removal steps the index back. A unit's death undoes every effect of
// unitEffects but leaves them listed; an effect is undone at most once, so removing it later
// (an aura letting go of a dead unit, an expiry in the same frame) does not undo it again.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/components/unit_effect.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/unit/game_unit.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class IFindTarget;
class IUnitAttack;
class IUnitDamage;
class IUnitDeath;
class IUnitFacing;
class IUnitLife;
class IUnitMovement;
class IUnitMovementVisualizer;
class IUnitVisualizer;
class NavigationBlocker;
class VisualizerEffect;
struct UnitStatsModifier;
enum class UnitEffectId : int32_t;

class Unit : public Lockstep::Unit::GameUnit {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // unitIndexNumber: the factory's running number (1 for the first unit of a battle). The
    // unit's lists live in memory, when given (its battle's).
    Unit(Lockstep::Avoidance::AvoidanceAgentParameters& avoidanceAgentParameters, int32_t unitIndexNumber,
         BattleMemory* memory = nullptr);
    ~Unit() override;

    // ---- Set-up (the unit factory) ------------------------------------------------------

    // Initialises life, target, movement, attack, damage and facing in that order, files the
    // unit's spatial flags, asks for its visualizer, joins the simulation, takes the battle
    // clock's end-game speed (when the battle has a clock) and joins the tracker. Needs the
    // context, the modifier with its spatial and life modifiers, and every component but death.
    void Initialize();
    // Radius and flag words from the spatial modifier. Castles and towers are on all layers
    // and in play at once; every other unit starts walking in (doAvoidance false).
    void InitializeSpatialObject();
    // Starts the life record's entering-play delay, if it has one: the unit is not alive and
    // cannot be targeted until the delay has run out. Draws from the battle's generator only
    // when the record gives a random offset.
    void SetEnteringPlayDelay();
    // Ends the entering-play delay: flags restored, alive again, always-update effects dropped
    // without being told. Nothing happens once the unit is leaving the simulation.
    void RemoveEnteringPlayStatus();

    // ---- Queries ------------------------------------------------------------------------

    // The current owner (the modifier's), which changes with ChangeUnitTeam.
    int32_t playerIndex() const;
    int32_t GetUnitNumber() const noexcept { return unitIndexNumber; }
    // What the unit seeks, when that is a unit.
    Unit* GetCurrentSeekTarget() const;
    Vector2Fixed GetSeekPoint() const noexcept { return SeekPoint; }
    // The enemy castle: blue for player 0, red for anyone else.
    Unit* GetDefaultTarget() const;
    // The own castle: red for player 0, blue for anyone else.
    Unit* GetHomeBase() const;
    int32_t GetAvoidancePriority() const noexcept { return AvoidancePriority; }
    void SetAvoidancePriority(int32_t priority) noexcept { AvoidancePriority = priority; }
    void SetFacingParameters(int32_t turnSpeed) noexcept { TurnSpeed = turnSpeed; }
    // The damage-dealt multiplier as a factor; for display only.
    double currentDmgMultDisplay() const noexcept { return static_cast<double>(currentDamageDealtMultiplier) / 1000.0; }

    // ---- Layers (team bits kept unless said otherwise) ----------------------------------

    // Team bits only; avoids wisps.
    void MoveToWispLayer();
    void MoveToFoxholeLayer();
    // Filed in the air; avoidance unchanged.
    void MoveToInAirLayer();
    void MoveToFlying();
    void MoveToGround();
    // Untargetable: team bits cleared, avoidance unchanged.
    void RemoveTeamFlags();
    // The spatial modifier's flags on every layer; avoidance unchanged.
    void MoveToAllLayers();
    // Both words back to the spatial modifier's.
    void MoveToDefaultLayer();

    // Moves the unit to newTeam: out of the tracker under the old player, new player index and
    // team bit, into the tracker under the new one, its searches turned on the new enemy,
    // attacks interrupted, visualizer told. A team other than 0 or 1 leaves the unit without
    // team bit, untracked and searching for nobody.
    void ChangeUnitTeam(int32_t newTeam);

    // ---- Life notifications (the life component) ----------------------------------------

    // Damage the unit survived.
    void HandleDamage();
    void HandleHealthChange();
    // Called by the death component after it has cleared Alive: credits the attacker, removes
    // the navigation blocker if it goes with the unit, undoes every unit effect, leaves the
    // tracker and tells and drops the visualizer.
    virtual void HandleDeath();
    // Takes the unit out of the battle without a death: no attacker credited, no death
    // component.
    void HandleUnsummon();

    // ---- Effects ------------------------------------------------------------------------

    // Attached whatever the unit's state.
    void AddIntrinsicEffect(IUnitEffect& effect);
    // Attached only while the unit is in play and alive; otherwise dropped without any call.
    void AddEffect(IUnitEffect& effect);
    void AddEnterPlayEffect(IUnitEffect& effect);
    void AddAlwaysUpdateEffect(IUnitEffect& effect);
    // Take out the first occurrence; only an effect that was there is told (and, on
    // unitEffects, only if it has not been undone already).
    void RemoveEffect(IUnitEffect& effect);
    void RemoveEnterPlayEffect(IUnitEffect& effect);
    void RemoveAlwaysUpdateEffect(IUnitEffect& effect);
    // RemoveEffect for each, in order.
    void RemoveEffects(const std::vector<IUnitEffect*>& effects);

    const BattleList<IUnitEffect*>& GetUnitEffects() const noexcept { return unitEffects; }
    const BattleList<IUnitEffect*>& GetEnterPlayEffects() const noexcept { return enterPlayEffects; }
    const BattleList<IUnitEffect*>& GetAlwaysUpdateEffects() const noexcept { return alwaysUpdateEffects; }
    // Every unit effect that is a T (subclasses included), in list order.
    template <class T>
    std::vector<T*> GetUnitEffects() const {
        std::vector<T*> found;
        for (IUnitEffect* effect : unitEffects)
            if (T* typed = dynamic_cast<T*>(effect)) found.push_back(typed);
        return found;
    }
    // The first unit effect that is a T, or null.
    template <class T>
    T* GetUnitEffect() const {
        return FirstOf<T>(unitEffects);
    }
    // The first always-update effect that is a T, or null.
    template <class T>
    T* GetAlwaysUpdateEffect() const {
        return FirstOf<T>(alwaysUpdateEffects);
    }
    // The first unit effect that is a VisualizerEffect showing id, or null.
    VisualizerEffect* GetVisualizerEffect(UnitEffectId id) const;

    // ---- Damage dealt (per mille) -------------------------------------------------------

    void AddDamageMultiplier(int64_t multiplier) noexcept;
    void SubtractDamageMultiplier(int64_t multiplier) noexcept;
    // damage untouched at exactly 1000, otherwise damage * multiplier / 1000.
    int64_t AdjustDamageDealt(int64_t damage) const noexcept;
    // The multiplier of one damage stat: damageVsBuilding for damageType 1, damageVsUlmog for
    // 2, damage for any other type. A unit without damage stats is left alone.
    void AddTypeSpecificDamageMultiplier(int64_t multiplier, int32_t damageType);
    void SubtractTypeSpecificDamageMultiplier(int64_t multiplier, int32_t damageType);

    // ---- Replaced components ------------------------------------------------------------
    // Overwrite pushes the current object and installs the new one; reverting the current
    // object brings back the one below it, reverting one that is no longer current only takes
    // it off the stack. Callers pair every overwrite with one revert of the same object.
    // Reverting the current object with nothing below it is an InvalidOperationException.

    void OverwriteAttackVerb(IUnitAttack& newAttack);
    void RevertAttackVerb(IUnitAttack& attack);
    void OverwriteMovementVerb(IUnitMovement& newMovement);
    void RevertMovementVerb(IUnitMovement& movement);
    void OverwriteFacingVerb(IUnitFacing& newFacing);
    void RevertFacingVerb(IUnitFacing& facing);

    // ---- Frame steps (Alive and doAvoidance of the base decide what runs) ---------------

    // Entering play, movement preparation, then the base step (seeking, filing).
    void SimulationPreUpdate(int64_t elapsedMilliseconds) override;
    // Entering-play countdown or effects, always-update effects, then while alive the attack,
    // the unit effects and (throttled to one frame in four) the avoidance.
    void SimulationUpdate(int64_t elapsedMilliseconds) override;
    // Last position and rotation, then while alive facing, the base move, the movement and the
    // field end limit.
    void SimulationPostUpdate(int64_t elapsedMilliseconds) override;
    // The base unit's contribution, then the current life.
    uint64_t ContributeToHash(uint64_t hashValue) override;

    // ---- State --------------------------------------------------------------------------

    BattlefieldContext* gameSimulationContext = nullptr;
    BattleOwned<UnitStatsModifier> unitStatsModifier;

    IUnitLife* unitLife = nullptr;
    IUnitDeath* unitDeath = nullptr;
    IFindTarget* unitTarget = nullptr;
    IUnitMovement* unitMovement = nullptr;
    IUnitAttack* unitAttack = nullptr;
    IUnitDamage* unitDamage = nullptr;
    IUnitFacing* unitFacing = nullptr;

    // Null when nothing is drawn, and after death or unspawn.
    IUnitVisualizer* unitVisualizer = nullptr;
    // unitVisualizer seen as a movement visualizer (null when it is none); the movement asks
    // every frame, so the answer is kept for the visualizer it was found for (inline: the kept
    // answer is one comparison; a new visualizer is looked at out of line).
    IUnitMovementVisualizer* MovementVisualizer() const {
        if (unitVisualizer != movementVisualizerOf_) [[unlikely]]
            FindMovementVisualizer();
        return movementVisualizer_;
    }

    // Position and rotation at the start of the current frame's post-update, for interpolation.
    Vector2Fixed lastSimulationPosition = Vector2Fixed::Zero;
    int64_t lastSimulationRotation = 0;

    int64_t enteringPlayMillisecondsRemaining = 0;
    // Whether the unit walks in before it plays (false for castles and towers).
    bool canEnterPlay = false;
    int32_t unitIndexNumber = 0;

    // Per mille, applied to the damage the unit deals.
    int64_t currentDamageDealtMultiplier = 1000;
    // The last unit that damaged this one.
    Unit* currentAttacker = nullptr;
    // The obstacle a destructible places, removed from the simulation at the unit's death when
    // destroyNavBlockerOnDeath is set.
    NavigationBlocker* navigationBlocker = nullptr;
    bool destroyNavBlockerOnDeath = false;

private:
    template <class T>
    static T* FirstOf(const BattleList<IUnitEffect*>& effects) {
        for (IUnitEffect* effect : effects)
            if (T* typed = dynamic_cast<T*>(effect)) return typed;
        return nullptr;
    }

    BattlefieldContext& Context() const;
    UnitStatsModifier& Stats() const;
    int32_t SpatialObjectFlags() const;
    int32_t SpatialAvoidanceFlags() const;
    int32_t TeamBits() const noexcept;
    // The walks of the frame's update over each effect list (by index, the size read anew).
    [[gnu::noinline]] void UpdateEnterPlayEffects(int64_t elapsedMilliseconds);
    [[gnu::noinline]] void UpdateAlwaysUpdateEffects(int64_t elapsedMilliseconds);
    [[gnu::noinline]] void UpdateUnitEffects(int64_t elapsedMilliseconds);
    // EffectRemoved once per effect of unitEffects.
    void Undo(IUnitEffect& effect);
    void UndoEveryUnitEffect();

    // Keeps unitVisualizer and what it is as a movement visualizer.
    void FindMovementVisualizer() const;
    // What MovementVisualizer found, and for which visualizer.
    mutable IUnitVisualizer* movementVisualizerOf_ = nullptr;
    mutable IUnitMovementVisualizer* movementVisualizer_ = nullptr;

    // In the battle's memory when the unit has one.
    BattleList<IUnitEffect*> unitEffects;
    BattleList<IUnitEffect*> enterPlayEffects;
    BattleList<IUnitEffect*> alwaysUpdateEffects;
    BattleList<IUnitAttack*> overwrittenAttacks;
    BattleList<IUnitMovement*> overwrittenMovement;
    BattleList<IUnitFacing*> overwrittenFacing;
    // unitEffects already undone (by the death or the unsummon that left them listed).
    BattleList<IUnitEffect*> undoneEffects;
};

}  // namespace Quarrystone::Drovn::Game
