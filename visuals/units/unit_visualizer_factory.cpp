/*
 * Answers requests for visuals by looking an id up in a prefab table, copying the entry into the
 * scene and returning the component found on the copy. Unit visuals are first sought in the reuse
 * pool, and a new copy is made only when the pool gives none. Both ways end in Init, so the caller
 * receives a visual already bound to its unit. A unit needs its own visual before effects are
 * requested for it, because the effect path checks unit.unitVisualizer first.
 */
#include "visuals/units/unit_visualizer_factory.h"

#include <string>

#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class T>
T* FindOnRoot(Platform::GameObject& copy) {
    return copy.Find<T>();
}

}  // namespace

// The effect table gets its full size here, so ids 0 to 41 index existing, empty slots before the
// scene fills them; the unit table starts with no slots.
UnitVisualizerFactory::UnitVisualizerFactory() : unitEffectVisualizers(UnitEffectIdCount) {}
UnitVisualizerFactory::~UnitVisualizerFactory() = default;

const Platform::Prefab* UnitVisualizerFactory::UnitTemplate(int32_t unitIdentifier, const char* operation) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index. With ten
    // templates, 0 to 9 pass and 10 is refused.
    if (unitIdentifier >= 0 && static_cast<size_t>(unitIdentifier) < unitVisualizers.size() &&
        unitVisualizers[static_cast<size_t>(unitIdentifier)])
        return &unitVisualizers[static_cast<size_t>(unitIdentifier)];
    engine().log().Error(std::string("UnitVisualizerFactory.") + operation + ": no visualizer template for unit id " +
                         std::to_string(unitIdentifier));
    return nullptr;
}

Platform::GameObject& UnitVisualizerFactory::Copy(const Platform::Prefab& prefab, glm::vec3 position) {
    Platform::GameObject& copy = engine().Instantiate(prefab);
    copy.transform().SetPosition(position);
    // glm::quat takes w first, so this is the identity rotation.
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

IUnitVisualizer* UnitVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t) {
    const Platform::Prefab* prefab = UnitTemplate(unitIdentifier, "CreateVisualizer");
    if (!prefab) return nullptr;
    const glm::vec3 at = Vector2FixedEngineExtensions::ToVector3(unit.Position);
    // A pooled visual skips the copying but still needs Init, because it is not yet bound to this
    // unit.
    if (UnitVisualizer* kept = pool_.Take(unitIdentifier, *prefab, at)) {
        kept->Init(unit);
        return kept;
    }
    Platform::GameObject& copy = Copy(*prefab, at);
    IUnitVisualizer* visualizer = FindOnRoot<IUnitVisualizer>(copy);
    if (!visualizer) {
        engine().log().Error("UnitVisualizerFactory.CreateVisualizer: the template of unit id " +
                             std::to_string(unitIdentifier) + " makes no unit visualizer");
        // The copy already exists in the scene at this point, so it is removed before null is
        // returned; nobody would hold it otherwise.
        engine().Destroy(copy);
        return nullptr;
    }
    visualizer->Init(unit);
    return visualizer;
}

IUnitEffectVisualizer* UnitVisualizerFactory::CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) {
    if (effectIdentifier < 0 || static_cast<size_t>(effectIdentifier) >= unitEffectVisualizers.size()) {
        engine().log().Error("UnitVisualizerFactory.CreateEffectVisualizer: no unit effect id " +
                             std::to_string(effectIdentifier));
        return nullptr;
    }
    const Platform::Prefab& prefab = unitEffectVisualizers[static_cast<size_t>(effectIdentifier)];
    if (unit.unitVisualizer == nullptr || !prefab) return nullptr;
    Platform::GameObject& copy = Copy(prefab, Vector2FixedEngineExtensions::ToVector3(unit.Position));
    IUnitEffectVisualizer* visualizer = FindOnRoot<IUnitEffectVisualizer>(copy);
    if (!visualizer) {
        engine().log().Error("UnitVisualizerFactory.CreateEffectVisualizer: the template of unit effect id " +
                             std::to_string(effectIdentifier) + " makes no unit effect visualizer");
        engine().Destroy(copy);
        return nullptr;
    }
    visualizer->Init(unit);
    return visualizer;
}

// The projectile pools are requested whatever the id is; only the warming depends on it. An id
// outside the table is passed over without a log entry, unlike in UnitTemplate.
void UnitVisualizerFactory::LoadUnitResources(int32_t unitIdentifier) {
    ProjectileVisualizerFactory::InitializePoolsOf(engine());
    if (unitIdentifier >= 0 && static_cast<size_t>(unitIdentifier) < unitVisualizers.size())
        pool_.Warm(unitIdentifier, unitVisualizers[static_cast<size_t>(unitIdentifier)]);
}

bool UnitVisualizerFactory::TakeBack(UnitVisualizer& visualizer) { return pool_.TakeBack(visualizer); }

bool UnitVisualizerFactory::PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) {
    return pool_.PlayEffect(visualizer, prefab, at, rotation);
}

// Goes past the pool and makes a new copy on each call.
Platform::GameObject* UnitVisualizerFactory::CreateDummyVisualizer(int32_t unitIdentifier) {
    const Platform::Prefab* prefab = UnitTemplate(unitIdentifier, "CreateDummyVisualizer");
    if (!prefab) return nullptr;
    return &Copy(*prefab, glm::vec3(0.0f));
}

}  // namespace Quarrystone::Drovn::Game
