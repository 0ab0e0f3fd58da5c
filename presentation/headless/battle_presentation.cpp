/*
 * Answers the battle's presentation calls by logging them and doing the least their callers depend
 * on. Kingdom loading and unloading run as routines that count frames and then log their end. The
 * factories have their own RecordingVisualizers make a visual, log the creation under that
 * visual's name and return a pointer they do not give up ownership of. Dummy visuals take another
 * path: they are plain objects created through the engine.
 */
#include "presentation/headless/battle_presentation.h"

#include <string>

#include "presentation/headless/battle_interface.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Writes the stored components as they are; no scaling from fixed point is applied here.
std::string VectorText(Lockstep::Math::Vector2Fixed v) {
    return "(" + std::to_string(v.X) + ", " + std::to_string(v.Y) + ")";
}

// The cast finds the log name behind the interface, such as "UnitVisualizer#3"; a visual of
// another class has none and becomes "{}".
std::string VisualText(const IUnitVisualizer* visual) {
    if (!visual) return "null";
    if (const auto* recorded = dynamic_cast<const RecordingVisualizer*>(visual)) return recorded->standInName();
    return "{}";
}

}  // namespace

void HeadlessDrovnCameraControl::RegisterGameplayUI(GameplayUI* ui) {
    // The Ref is built from a reference, so a null pointer has to become an empty Ref instead of
    // being dereferenced.
    gameplayUI = ui ? Platform::Ref<GameplayUI>(*ui) : Platform::Ref<GameplayUI>();
    Record(engine(), "RegisterGameplayUI", ObjectText(ui, "GameplayUI"));
}

void HeadlessKingdomLoader::LoadKingdoms(GameSimulationContext&, std::function<void()> kingdomsLoaded) {
    Record(engine(), "LoadKingdoms", RecordText{"{GameSimulationContext}"});
    StartRoutine(Loading(std::move(kingdomsLoaded)));
}

Platform::RoutineId HeadlessKingdomLoader::UnloadKingdoms() {
    Record(engine(), "UnloadKingdoms");
    return StartRoutine(Unloading());
}

// The callback is a by-value parameter, so the coroutine holds it itself while it waits across
// frames.
Platform::Routine HeadlessKingdomLoader::Loading(std::function<void()> kingdomsLoaded) {
    for (int i = 0; i < loadFrames; ++i) co_await Platform::NextFrame();
    Record(engine(), "KingdomsLoaded");
    // Runs after the log line, so anything the callback records follows KingdomsLoaded. An empty
    // std::function would throw if called, hence the test.
    if (kingdomsLoaded) kingdomsLoaded();
}

Platform::Routine HeadlessKingdomLoader::Unloading() {
    for (int i = 0; i < unloadFrames; ++i) co_await Platform::NextFrame();
    Record(engine(), "KingdomsUnloaded");
}

void RecordingVisualizer::ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed direction, int32_t knockbackDuration,
                                                   int32_t knockbackSpeed) {
    Record(engine_, "ApplyVisualizerKnockback", RecordText{VectorText(direction)}, knockbackDuration, knockbackSpeed);
}

void RecordingVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    Record(engine_, "AttackStarted", attackIndex, RecordText{VisualText(otherUnit)});
}

void RecordingVisualizer::AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    Record(engine_, "AttackHitTarget", attackIndex, RecordText{VisualText(otherUnit)});
}

void RecordingVisualizer::InitializeFieldEffect(const CardStat&, Lockstep::Math::Vector2Fixed origin) {
    Record(engine_, "InitializeFieldEffect", RecordText{"{CardStat}"}, RecordText{VectorText(origin)});
}

RecordingVisualizer& RecordingVisualizers::Make(std::string_view kind) {
    std::string name(kind);
    // The number is taken before the push and counts visuals of every kind: a unit, an effect and
    // another unit from one factory become "UnitVisualizer#1", "UnitEffectVisualizer#2" and
    // "UnitVisualizer#3".
    name.append("#").append(std::to_string(created_.size() + 1));
    created_.push_back(std::make_unique<RecordingVisualizer>(engine_, std::move(name)));
    return *created_.back();
}

IUnitVisualizer* HeadlessUnitVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Unit&,
                                                                 int32_t playerIndex) {
    RecordingVisualizer& visual = visuals_.Make("UnitVisualizer");
    RecordAnswer(engine_, visual.standInName(), "CreateVisualizer", unitIdentifier, RecordText{"{Unit}"}, playerIndex);
    return &visual;
}

IUnitEffectVisualizer* HeadlessUnitVisualizerFactory::CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) {
    RecordingVisualizer& visual = visuals_.Make("UnitEffectVisualizer");
    RecordAnswer(engine_, visual.standInName(), "CreateEffectVisualizer", effectIdentifier, RecordText{"{Unit}"});
    // Init logs itself under the visual's name, so its line comes right after the creation line.
    visual.Init(unit);
    return &visual;
}

IProjectileVisualizer* HeadlessUnitVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Projectile&) {
    RecordingVisualizer& visual = visuals_.Make("ProjectileVisualizer");
    // Logged under a name of its own, which tells it from the unit overload of CreateVisualizer.
    RecordAnswer(engine_, visual.standInName(), "CreateProjectileVisualizer", unitIdentifier, RecordText{"{Projectile}"});
    return &visual;
}

Platform::GameObject* HeadlessUnitVisualizerFactory::CreateDummyVisualizer(int32_t unitIdentifier) {
    Record(engine_, "CreateDummyVisualizer", unitIdentifier);
    // Bypasses visuals_, so a dummy does not advance the numbering.
    return &engine_.CreateObject("Dummy unit " + std::to_string(unitIdentifier));
}

ISpellVisualizer* HeadlessSpellVisualizerFactory::CreateVisualizer(int32_t cardId, Spell&) {
    RecordingVisualizer& visual = visuals_.Make("SpellVisualizer");
    RecordAnswer(engine_, visual.standInName(), "CreateVisualizer", cardId, RecordText{"{Spell}"});
    return &visual;
}

Platform::GameObject* HeadlessSpellVisualizerFactory::CreateDummyVisualizer(int32_t cardId) {
    Record(engine_, "CreateDummyVisualizer", cardId);
    return &engine_.CreateObject("Dummy spell " + std::to_string(cardId));
}

}  // namespace Quarrystone::Drovn::Game
