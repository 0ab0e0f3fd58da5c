/*
 * Drives a battlefield unit through its installed components: Initialize demands and starts them,
 * and three frame steps then call them in a fixed order. The pre-update walks a new unit onto the
 * field and prepares its movement, the update runs countdowns, effects and the attack, and the
 * post-update turns and moves the unit. Alive and doAvoidance are the shared switches that decide
 * how much of each step runs. Death and unsummoning undo the attached effects, take the unit out
 * of the tracker and let go of the visualizer.
 */
#include "battle/units/unit.h"

#include <algorithm>
#include <string>

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_facing.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit_tracker.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::FNVIncrementalHash;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;

namespace {

// Beyond this distance from the centre line a unit walking in keeps heading for the enemy
// castle without avoidance; a unit pushed past it is held just inside.
constexpr int64_t kUnitFieldEndY = GameConstants::enableAvoidanceY;
// One step inside the line, so a unit held here no longer passes the "beyond the end" tests, which
// use a strict comparison.
constexpr int64_t kFieldEndLimitY = kUnitFieldEndY - 1;

// Builds the message string out of line, so the inlined check in UnitRequired costs its callers
// one comparison and a call that is rarely taken.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowMissing(const char* what) {
    throw InvalidOperationException(std::string("The unit has no ") + what + ".");
}

// Inline: every frame reads a unit's components through it; the throw stays out of line.
template <class T>
inline T& UnitRequired(T* component, const char* what) {
    if (component == nullptr) [[unlikely]]
        ThrowMissing(what);
    return *component;
}

// Removes one occurrence and keeps the order of the rest. The result tells the caller whether the
// item was listed, which the Remove methods use to decide whether the effect is told.
template <class T>
bool UnitEraseFirst(BattleList<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The stack discipline shared by the three replaceable components.
template <class T>
void Overwrite(T*& slot, BattleList<T*>& stack, T& replacement) {
    // The old component is stacked before the slot changes, otherwise it would be lost. An empty
    // slot is stacked as null, and a later revert then brings null back instead of throwing.
    stack.push_back(slot);
    slot = &replacement;
}

template <class T>
void Revert(T*& slot, BattleList<T*>& stack, T& replaced, const char* what) {
    // With A installed, then overwritten by B and C, the slot holds C and the stack is A, B.
    // Reverting B first leaves C in place and the stack at A; reverting C then brings back A.
    // Reverts may therefore come in any order.
    if (slot == &replaced) {
        if (stack.empty())
            throw InvalidOperationException(std::string("Nothing to bring back under the unit's ") + what + ".");
        slot = stack.back();
        stack.pop_back();
        return;
    }
    // The result is ignored: reverting a component that is neither current nor stacked changes
    // nothing.
    UnitEraseFirst(stack, &replaced);
}

}  // namespace

// All seven lists share the one memory source. The component slots and the context stay null here
// and have to be filled in before Initialize is called.
Unit::Unit(Lockstep::Avoidance::AvoidanceAgentParameters& avoidanceAgentParameters, int32_t unitIndexNumber,
           BattleMemory* memory)
    : GameUnit(avoidanceAgentParameters),
      unitIndexNumber(unitIndexNumber),
      unitEffects(BattleAllocator<IUnitEffect*>(memory)),
      enterPlayEffects(BattleAllocator<IUnitEffect*>(memory)),
      alwaysUpdateEffects(BattleAllocator<IUnitEffect*>(memory)),
      overwrittenAttacks(BattleAllocator<IUnitAttack*>(memory)),
      overwrittenMovement(BattleAllocator<IUnitMovement*>(memory)),
      overwrittenFacing(BattleAllocator<IUnitFacing*>(memory)),
      undoneEffects(BattleAllocator<IUnitEffect*>(memory)) {}

// Defined here because the header merely forward-declares UnitStatsModifier, and destroying the
// owned modifier needs the complete type.
Unit::~Unit() = default;

BattlefieldContext& Unit::Context() const { return UnitRequired(gameSimulationContext, "battle context"); }

UnitStatsModifier& Unit::Stats() const { return UnitRequired(unitStatsModifier.get(), "stats"); }

// Reads the modifier's flags, not the unit's current word, so layer moves made since do not show
// in the result.
int32_t Unit::SpatialObjectFlags() const {
    return UnitRequired(Stats().spatialStat.get(), "spatial stats").unitObjectFlags;
}

int32_t Unit::SpatialAvoidanceFlags() const {
    return UnitRequired(Stats().spatialStat.get(), "spatial stats").avoidanceSearchFlags;
}

// Taken from the current flag word. Once the team bits have been cleared, the layer moves built on
// this have no team to carry over.
int32_t Unit::TeamBits() const noexcept { return gameUnitObjectFlags & ObjectFlags::TeamMask; }

// ---- Set-up ---------------------------------------------------------------------------

void Unit::Initialize() {
    // Each component is checked just before it is started, so a missing one throws after those
    // above it have already been initialised. The death component is not checked here.
    UnitRequired(unitLife, "life component").Initialize(*this);
    UnitRequired(unitTarget, "target finder").Initialize(*this);
    UnitRequired(unitMovement, "movement component").Initialize(*this);
    UnitRequired(unitAttack, "attack component").Initialize(*this);
    UnitRequired(unitDamage, "damage component").Initialize(*this);
    UnitRequired(unitFacing, "facing component").Initialize(*this);
    // Radius and flags are set before AddToSimulation below, so the unit joins with its final
    // layers and size.
    InitializeSpatialObject();

    BattlefieldContext& context = Context();
    // Without a factory the visualizer stays null, which is why each later use of it tests for
    // null first.
    if (context.services.unitVisualizerFactory != nullptr) {
        const UnitStats& stats = UnitRequired(Stats().unitStats.get(), "stat records");
        unitVisualizer =
            context.services.unitVisualizerFactory->CreateVisualizer(stats.unitId, *this, stats.playerIndex);
    }
    AddToSimulation(context);
    // A unit joining during the end game is as fast as the units already there.
    context.UnitSpawned(*this);
    UnitRequired(context.services.unitTracker.get(), "unit tracker in its battle").UnitCreated(*this);
}

void Unit::InitializeSpatialObject() {
    const SpatialStatModifier& spatial = UnitRequired(Stats().spatialStat.get(), "spatial stats");
    RadiusFixed = spatial.unitRadius;
    gameUnitObjectFlags = spatial.unitObjectFlags;
    avoidanceSearchFlags = spatial.avoidanceSearchFlags;
    requiredSearchFlags = ObjectFlags::OnGround | ObjectFlags::InAir;

    const LifeStat& life = UnitRequired(UnitRequired(Stats().unitStats.get(), "stat records").lifeStat.get(), "life record");
    // Returning early leaves canEnterPlay at its default of false and doAvoidance as the base set
    // it, so the walk-in branch of SimulationPreUpdate is never taken for a castle or tower set up
    // here.
    if (life.isCastle || life.isTower) {
        MoveToAllLayers();
        return;
    }
    // These two values together select the walk-in branch of SimulationPreUpdate, which sets
    // doAvoidance once the unit is within the field end.
    canEnterPlay = true;
    doAvoidance = false;
}

void Unit::SetEnteringPlayDelay() {
    const LifeStat& life = UnitRequired(UnitRequired(Stats().unitStats.get(), "stat records").lifeStat.get(), "life record");
    if (life.enterPlayfieldMilliseconds <= 0) return;

    // Stays zero without a draw when the record has no random part. The generator belongs to the
    // battle, so an additional draw would shift the numbers that later callers get.
    int64_t offset = 0;
    if (life.enterPlayfieldMaxOffset > 0) {
        // The generator takes a 32-bit bound, as the record's value was read.
        offset = UnitRequired(Context().services.randomSystem.get(), "random generator in its battle")
                     .genrand_intToN(static_cast<int32_t>(life.enterPlayfieldMaxOffset));
    }
    // A delay of 1000 with a drawn offset of 250 gives 1250. At 100 ms per update, 50 is left
    // after twelve updates, and the thirteenth reaches -50 and ends the delay.
    enteringPlayMillisecondsRemaining = WrapAdd(life.enterPlayfieldMilliseconds, offset);
    gameUnitObjectFlags = SpatialObjectFlags() & ~ObjectFlags::TeamMask;
    // Stops the later part of SimulationUpdate and makes AddEffect drop what it is given. The
    // countdown still runs, since it stands above the Alive check there.
    Alive = false;
    // The team bits were cleared two lines up, so MoveToWispLayer finds none to keep and the
    // object flags become zero. Calling it earlier would leave the team bit set.
    if (life.noAvoidanceOnSpawn) MoveToWispLayer();
}

void Unit::RemoveEnteringPlayStatus() {
    Lockstep::Simulation::ILockstepSimulation* loop = Context().lockstepSimulation;
    // A unit already on its way out must not become alive again. When there is no simulation the
    // question is skipped and the status is removed.
    if (loop != nullptr && loop->SimulantPendingRemoval(this)) return;
    enteringPlayMillisecondsRemaining = 0;
    // Both words are read afresh from the spatial modifier, which also undoes a move to the wisp
    // layer made when the delay began.
    gameUnitObjectFlags = SpatialObjectFlags();
    avoidanceSearchFlags = SpatialAvoidanceFlags();
    requiredSearchFlags = ObjectFlags::OnGround | ObjectFlags::InAir;
    Alive = true;
    // When the countdown in SimulationUpdate leads here, the list is emptied before that same
    // update would walk it, so these effects get no last update.
    alwaysUpdateEffects.clear();
}

// ---- Queries --------------------------------------------------------------------------

int32_t Unit::playerIndex() const { return Stats().playerIndex; }

Unit* Unit::GetCurrentSeekTarget() const { return FastCast<Unit>(SeekOther); }

// Stores the visualizer along with the answer, so a null answer is remembered too and the cast is
// not repeated until unitVisualizer changes.
void Unit::FindMovementVisualizer() const {
    movementVisualizerOf_ = unitVisualizer;
    movementVisualizer_ = dynamic_cast<IUnitMovementVisualizer*>(unitVisualizer);
}

// Player 0 gets entry 1 and every other index gets entry 0. The index is read on each call, so the
// answer flips as soon as ChangeUnitTeam has stored the new player.
Unit* Unit::GetDefaultTarget() const {
    const BattlefieldContext& context = Context();
    return playerIndex() == 0 ? context.battlefield.castleUnits[1] : context.battlefield.castleUnits[0];
}

Unit* Unit::GetHomeBase() const {
    const BattlefieldContext& context = Context();
    return playerIndex() == 0 ? context.battlefield.castleUnits[0] : context.battlefield.castleUnits[1];
}

// ---- Layers ---------------------------------------------------------------------------

void Unit::MoveToWispLayer() {
    // Leaves no layer bit set, just the team, so the unit is filed on none of the layers.
    gameUnitObjectFlags = TeamBits();
    avoidanceSearchFlags = ObjectFlags::WispPhase;
}

void Unit::MoveToFoxholeLayer() {
    gameUnitObjectFlags = TeamBits() | ObjectFlags::Foxhole;
    avoidanceSearchFlags = ObjectFlags::Foxhole;
}

void Unit::MoveToInAirLayer() { gameUnitObjectFlags = TeamBits() | ObjectFlags::InAir; }

void Unit::MoveToFlying() {
    gameUnitObjectFlags = TeamBits() | ObjectFlags::InAir;
    avoidanceSearchFlags = ObjectFlags::InAir;
}

void Unit::MoveToGround() {
    gameUnitObjectFlags = TeamBits() | ObjectFlags::OnGround;
    avoidanceSearchFlags = ObjectFlags::OnGround;
}

// Layer moves that keep the current team bits will not bring the team back after this.
// MoveToDefaultLayer, MoveToAllLayers and ChangeUnitTeam write team bits anew.
void Unit::RemoveTeamFlags() { gameUnitObjectFlags &= ~ObjectFlags::TeamMask; }

// Starts from the modifier's word, so whatever layer the unit was moved to before is replaced, not
// added to.
void Unit::MoveToAllLayers() { gameUnitObjectFlags = SpatialObjectFlags() | ObjectFlags::LayerMask; }

void Unit::MoveToDefaultLayer() {
    gameUnitObjectFlags = SpatialObjectFlags();
    avoidanceSearchFlags = SpatialAvoidanceFlags();
}

void Unit::ChangeUnitTeam(int32_t newTeam) {
    UnitTracker& tracker = UnitRequired(Context().services.unitTracker.get(), "unit tracker in its battle");
    // Has to come before the index changes, because the tracker is handed the unit itself and must
    // still find the old player on it.
    tracker.UnitRemovedForTeamChange(*this);
    // From here playerIndex() returns the new team, and with it the default target, the home base
    // and the field end limit in SimulationPostUpdate switch sides.
    Stats().playerIndex = newTeam;
    gameUnitObjectFlags &= ~ObjectFlags::TeamMask;
    if (newTeam == 1) {
        gameUnitObjectFlags |= ObjectFlags::Team2;
        tracker.UnitAddedForTeamChange(*this);
    } else if (newTeam == 0) {
        gameUnitObjectFlags |= ObjectFlags::Team1;
        tracker.UnitAddedForTeamChange(*this);
    }
    if (TargetSearchStatModifier* search = Stats().targetSearchStat.get()) search->SetTeam(newTeam);
    // Comes after the search has been turned to the new team, so an attack interrupted here does
    // not leave the unit searching on behalf of its former side.
    UnitRequired(unitAttack, "attack component").InterruptAttacks(*this);
    if (unitVisualizer != nullptr) unitVisualizer->HandleTeamChange(playerIndex());
}

// ---- Life notifications ---------------------------------------------------------------

void Unit::HandleDamage() {
    // Regeneration after a delay waits out the whole delay again.
    if (auto* regeneration = GetUnitEffect<RegenerateAfterDelayEffect>()) regeneration->currentDelay = 0;
    // The attack component hears of health changes through damage; HandleHealthChange of the unit
    // itself passes the news to the visualizer alone.
    UnitRequired(unitAttack, "attack component").HandleHealthChange(*this);
    if (unitVisualizer != nullptr) unitVisualizer->HandleDamage();
}

void Unit::HandleHealthChange() {
    if (unitVisualizer != nullptr) unitVisualizer->HandleHealthChange();
}

void Unit::HandleDeath() {
    // Comes before the effects are undone, so the killer's attack component still sees the victim
    // with its effects applied. A unit without a recorded attacker credits nobody.
    if (currentAttacker != nullptr)
        UnitRequired(currentAttacker->unitAttack, "attack component on its attacker").KilledEnemy(*currentAttacker, *this);
    if (navigationBlocker != nullptr && destroyNavBlockerOnDeath) {
        UnitRequired(Context().lockstepSimulation, "simulation").RemoveSimulant(*navigationBlocker);
    }
    UndoEveryUnitEffect();
    UnitRequired(Context().services.unitTracker.get(), "unit tracker in its battle").UnitDestroyed(*this);
    if (unitVisualizer != nullptr) {
        unitVisualizer->HandleDeath();
        // The unit merely lets go of the pointer. MovementVisualizer then notices the change and
        // looks again, which gives null.
        unitVisualizer = nullptr;
    }
}

void Unit::HandleUnsummon() {
    // Cleared first so that AddEffect refuses new effects while the old ones are being undone.
    Alive = false;
    UndoEveryUnitEffect();
    // Unlike HandleDeath, this path takes the unit out of the simulation itself.
    RemoveFromSimulation();
    UnitRequired(Context().services.unitTracker.get(), "unit tracker in its battle").UnitDestroyed(*this);
    if (unitVisualizer != nullptr) {
        unitVisualizer->HandleUnspawn();
        unitVisualizer = nullptr;
    }
}

// ---- Effects --------------------------------------------------------------------------

void Unit::Undo(IUnitEffect& effect) {
    // Covers an effect that was undone while still listed and is now being removed: it leaves the
    // list without a second EffectRemoved.
    if (std::find(undoneEffects.begin(), undoneEffects.end(), &effect) != undoneEffects.end()) return;
    // Only a unit that is gone keeps effects listed after undoing them.
    if (!Alive) undoneEffects.push_back(&effect);
    // While the unit is alive nothing is recorded, so the same effect object can be attached,
    // removed and attached again, and is told each time.
    effect.EffectRemoved(*this);
}

void Unit::UndoEveryUnitEffect() {
    // In list order, by index with the size read anew: an effect whose removal adds another
    // has that one undone too. Should a removal take an earlier effect off the list, the
    // index walk would step over one; the pass then repeats until nothing is left to undo.
    for (bool undoneSome = true; undoneSome;) {
        // Take A, B and C, where undoing B removes A. The list shrinks to B, C while the index
        // moves on to 2, so C is passed over. This pass has undone something, so another one runs
        // and finds C; a further pass finds nothing and ends the loop.
        undoneSome = false;
        for (std::size_t i = 0; i < unitEffects.size(); ++i) {
            IUnitEffect* effect = unitEffects[i];
            if (std::find(undoneEffects.begin(), undoneEffects.end(), effect) != undoneEffects.end()) continue;
            // Recorded before the call, so an effect that removes itself from within EffectRemoved
            // is not told twice.
            undoneEffects.push_back(effect);
            effect->EffectRemoved(*this);
            undoneSome = true;
        }
    }
}

// The effect is listed before it is told, so a lookup made from EffectAdded already finds it.
void Unit::AddIntrinsicEffect(IUnitEffect& effect) {
    unitEffects.push_back(&effect);
    effect.EffectAdded(*this);
}

void Unit::AddEffect(IUnitEffect& effect) {
    // Refuses effects on a unit that is still walking in, waiting out its entering-play delay, or
    // dead. The caller gets no sign of the refusal.
    if (!doAvoidance || !Alive) return;
    unitEffects.push_back(&effect);
    effect.EffectAdded(*this);
}

// While this list has an entry, SimulationUpdate runs it in place of the countdown, so the
// remaining delay stands still.
void Unit::AddEnterPlayEffect(IUnitEffect& effect) {
    enterPlayEffects.push_back(&effect);
    effect.EffectAdded(*this);
}

void Unit::AddAlwaysUpdateEffect(IUnitEffect& effect) {
    alwaysUpdateEffects.push_back(&effect);
    effect.EffectAdded(*this);
}

void Unit::RemoveEffect(IUnitEffect& effect) {
    // The effect is off the list before it is told, so removing it again from inside EffectRemoved
    // finds nothing. The unit's death may have undone it already, and Undo checks for that.
    if (UnitEraseFirst(unitEffects, &effect)) Undo(effect);
}

void Unit::RemoveEnterPlayEffect(IUnitEffect& effect) {
    // Calls the effect directly, since undoing on death covers unitEffects and not this list.
    if (UnitEraseFirst(enterPlayEffects, &effect)) effect.EffectRemoved(*this);
}

void Unit::RemoveAlwaysUpdateEffect(IUnitEffect& effect) {
    if (UnitEraseFirst(alwaysUpdateEffects, &effect)) effect.EffectRemoved(*this);
}

void Unit::RemoveEffects(const std::vector<IUnitEffect*>& effects) {
    for (std::size_t i = 0; i < effects.size(); ++i) RemoveEffect(*effects[i]);
}

// A dead unit keeps its undone effects listed, so they can still be returned here.
VisualizerEffect* Unit::GetVisualizerEffect(UnitEffectId id) const {
    for (IUnitEffect* effect : unitEffects) {
        auto* visual = dynamic_cast<VisualizerEffect*>(effect);
        if (visual != nullptr && visual->effectId == id) return visual;
    }
    return nullptr;
}

// ---- Damage dealt ---------------------------------------------------------------------

void Unit::AddDamageMultiplier(int64_t multiplier) noexcept {
    // Multipliers add up and do not compound: two additions of 500 to the initial 1000 give 2000,
    // not 2250. Each addition needs a subtraction of the same amount to get back to 1000.
    currentDamageDealtMultiplier = WrapAdd(currentDamageDealtMultiplier, multiplier);
}

void Unit::SubtractDamageMultiplier(int64_t multiplier) noexcept {
    currentDamageDealtMultiplier = WrapSub(currentDamageDealtMultiplier, multiplier);
}

int64_t Unit::AdjustDamageDealt(int64_t damage) const noexcept {
    // Skips the multiplication, so at the neutral value even a damage too large to be multiplied
    // by 1000 comes back unchanged.
    if (currentDamageDealtMultiplier == 1000) return damage;
    // Division truncates toward zero: 333 at 1500 is 499500 / 1000 = 499. A product beyond 64 bits
    // wraps in a defined way, the same on every machine.
    return WrapMul(damage, currentDamageDealtMultiplier) / 1000;
}

namespace {
// Returns a pointer into the unit's own modifier, so the callers below change the live stat. Null
// makes both of them do nothing.
LongModifier* DamageStatOfType(UnitStatsModifier& stats, int32_t damageType) {
    DamageStatModifier* damage = stats.damageStat.get();
    if (damage == nullptr) return nullptr;
    if (damageType == 1) return &damage->damageVsBuilding;
    if (damageType == 2) return &damage->damageVsUlmog;
    return &damage->damage;
}
}  // namespace

void Unit::AddTypeSpecificDamageMultiplier(int64_t multiplier, int32_t damageType) {
    if (LongModifier* stat = DamageStatOfType(Stats(), damageType)) stat->AddMutiplier(multiplier);
}

void Unit::SubtractTypeSpecificDamageMultiplier(int64_t multiplier, int32_t damageType) {
    if (LongModifier* stat = DamageStatOfType(Stats(), damageType)) stat->SubtractMultiplier(multiplier);
}

// ---- Replaced components --------------------------------------------------------------

void Unit::OverwriteAttackVerb(IUnitAttack& newAttack) { Overwrite(unitAttack, overwrittenAttacks, newAttack); }
void Unit::RevertAttackVerb(IUnitAttack& attack) { Revert(unitAttack, overwrittenAttacks, attack, "attack"); }
void Unit::OverwriteMovementVerb(IUnitMovement& newMovement) {
    Overwrite(unitMovement, overwrittenMovement, newMovement);
}
void Unit::RevertMovementVerb(IUnitMovement& movement) {
    Revert(unitMovement, overwrittenMovement, movement, "movement");
}
void Unit::OverwriteFacingVerb(IUnitFacing& newFacing) { Overwrite(unitFacing, overwrittenFacing, newFacing); }
void Unit::RevertFacingVerb(IUnitFacing& facing) { Revert(unitFacing, overwrittenFacing, facing, "facing"); }

// ---- Frame steps ----------------------------------------------------------------------

void Unit::SimulationPreUpdate(int64_t elapsedMilliseconds) {
    if (Alive) {
        IUnitMovement& movement = UnitRequired(unitMovement, "movement component");
        // True for units that walk in. Until doAvoidance is set, the unit does not attack and
        // AddEffect turns effects away.
        if (!doAvoidance && canEnterPlay) {
            // Far behind its castle line a new unit heads straight for the enemy castle.
            if (Lockstep::Math::IntExtensions::Abs(Position.Y) > kUnitFieldEndY)
                movement.ApproachTarget(*this, GetDefaultTarget());
            else
                doAvoidance = true;
        }
        // Runs after the walk-in choice above, so an approach ordered in this frame is already in
        // place.
        movement.ApplyDesiredMovement(*this);
        movement.PreMove(*this, elapsedMilliseconds);
    }
    // The base step also runs for a unit that is not alive.
    GameUnit::SimulationPreUpdate(elapsedMilliseconds);
}

void Unit::UpdateEnterPlayEffects(int64_t elapsedMilliseconds) {
    for (std::size_t i = 0; i < enterPlayEffects.size(); ++i) {
        IUnitEffect& effect = *enterPlayEffects[i];
        if (!effect.UpdateEffect(*this, elapsedMilliseconds)) {
            // Searches for the effect instead of erasing at the index, so the right one goes even
            // if its update moved the list around.
            RemoveEnterPlayEffect(effect);
            --i;  // wraps to the first index again when i was 0
        }
    }
}

void Unit::UpdateAlwaysUpdateEffects(int64_t elapsedMilliseconds) {
    for (std::size_t i = 0; i < alwaysUpdateEffects.size(); ++i) {
        IUnitEffect& effect = *alwaysUpdateEffects[i];
        if (!effect.UpdateEffect(*this, elapsedMilliseconds)) {
            RemoveAlwaysUpdateEffect(effect);
            // When B expires in A, B, C the list becomes A, C and the index drops from 1 to 0. The
            // loop's increment then lands on C, which would otherwise miss its update.
            --i;
        }
    }
}

void Unit::UpdateUnitEffects(int64_t elapsedMilliseconds) {
    for (std::size_t i = 0; i < unitEffects.size(); ++i) {
        IUnitEffect& effect = *unitEffects[i];
        if (!effect.UpdateEffect(*this, elapsedMilliseconds)) {
            // Taken out at the walk's index, whichever effect stands there now.
            if (i >= unitEffects.size())
                throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.");
            unitEffects.erase(unitEffects.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            // If the update ended the unit, HandleDeath or HandleUnsummon has already undone the
            // listed effects.
            if (Alive) Undo(effect);
        }
    }
}

void Unit::SimulationUpdate(int64_t elapsedMilliseconds) {
    // Most units have no effect in any of the lists: the walks are out of line, entered only
    // for a list with something in it.
    if (enterPlayEffects.empty()) {
        // Zero means no delay is running, so a unit without one never calls
        // RemoveEnteringPlayStatus from here.
        if (enteringPlayMillisecondsRemaining > 0) {
            enteringPlayMillisecondsRemaining = WrapSub(enteringPlayMillisecondsRemaining, elapsedMilliseconds);
            if (enteringPlayMillisecondsRemaining <= 0) RemoveEnteringPlayStatus();
        }
    } else {
        // Nothing at this point ends the entering-play status. Once the last of these effects is
        // gone, the next update resumes any countdown that is left.
        UpdateEnterPlayEffects(elapsedMilliseconds);
    }

    if (!alwaysUpdateEffects.empty()) UpdateAlwaysUpdateEffects(elapsedMilliseconds);

    // Checked after the countdown, so a unit whose delay ran out above carries on with the rest of
    // this same update.
    if (!Alive) return;

    IUnitMovement& movement = UnitRequired(unitMovement, "movement component");
    // A unit that is being moved by something else, or is still walking in, does not attack.
    if (doAvoidance && movement.unitSelfControlled()) UnitRequired(unitAttack, "attack component").Attack(*this, elapsedMilliseconds);

    if (!unitEffects.empty()) UpdateUnitEffects(elapsedMilliseconds);

    // Ordinary units recompute their avoidance one frame in four, staggered by their number;
    // ulmogs and units being pushed every frame.
    const int64_t frame = UnitRequired(Context().lockstepSimulation, "simulation").SimulationFrame();
    // The low 32 bits are enough, since the test below uses the last two.
    const int32_t frameLow = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(frame)));
    const bool isUlmog = UnitRequired(Stats().lifeStat.get(), "life stats").isUlmog;
    // The attack may have replaced the movement; read the current one.
    IUnitMovement& currentMovement = UnitRequired(unitMovement, "movement component");
    // The unit's turn comes when the last two bits of its number and of the frame agree. Unit 5
    // ends in 01, so it gets through on frames 1, 5, 9 and so on.
    if (((unitIndexNumber ^ frameLow) & 3) != 0 && !isUlmog && currentMovement.unitSelfControlled()) return;
    // Refreshed just on frames that get this far, so an ordinary unit regaining control may keep
    // the old value until its next turn, up to three frames later.
    isForcedMovement = !currentMovement.unitSelfControlled();
    GameUnit::SimulationUpdate(elapsedMilliseconds);
}

void Unit::SimulationPostUpdate(int64_t elapsedMilliseconds) {
    // Saved before the Alive check and before any movement of this step. A unit that is not alive
    // returns right after, with its last and current values equal.
    lastSimulationPosition = Position;
    lastSimulationRotation = Rotation;
    if (!Alive) return;

    // Facing is given the velocity as it stands before the base step below runs.
    UnitRequired(unitFacing, "facing component").DoFacing(*this, elapsedMilliseconds, SeekBehavior, Velocity);
    GameUnit::SimulationPostUpdate(elapsedMilliseconds);
    UnitRequired(unitMovement, "movement component").Move(*this, elapsedMilliseconds);

    // Read after the move, so the limit applies to the position the unit ends the frame with.
    const int32_t player = playerIndex();
    // Each player is limited at one end: player 0 at positive Y, player 1 at negative Y. Were the
    // field end 10000, a player 0 unit at 10250 would be set to 9999, while one at -10250 would be
    // left alone.
    if (player == 0 && Position.Y > kUnitFieldEndY) {
        Position.Y = kFieldEndLimitY;
    } else if (player == 1 && Position.Y < -kUnitFieldEndY) {
        Position.Y = -kFieldEndLimitY;
    }
}

uint64_t Unit::ContributeToHash(uint64_t hashValue) {
    const uint64_t hash = GameUnit::ContributeToHash(hashValue);
    // An incremental hash depends on the order of its input, so swapping the life with the base's
    // contribution would give a different value for the same state.
    return FNVIncrementalHash::CalculateIncrementalHash(UnitRequired(unitLife, "life component").currentLife(), hash);
}

}  // namespace Quarrystone::Drovn::Game
