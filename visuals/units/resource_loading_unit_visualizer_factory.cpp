/*
 * Turns unit ids into visualizers in two stages: a preload resolves the id's path in the registry
 * and stores the prefab in a slot, and creation later works from that slot without asking the
 * registry. A successful preload also warms the pool, and creation asks the pool for a kept visual
 * before it instantiates a new copy. On both routes Init binds the visualizer to its unit before
 * it is returned. Effect visuals have slots of their own and do not go through the pool.
 */
#include "visuals/units/resource_loading_unit_visualizer_factory.h"

#include <string>

#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "rules/names.h"
#include "ui/toolkit/builder.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Vector2FixedEngineExtensions::ToVector3;

// The unit's name from the shared table; its id for one beyond the table.
std::string UnitName(int32_t unitIdentifier) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    if (unitIdentifier >= 0 && static_cast<size_t>(unitIdentifier) < names.size())
        return std::string(names[static_cast<size_t>(unitIdentifier)]);
    return std::to_string(unitIdentifier);
}

Platform::GameObject& CopyAt(Platform::Engine& engine, const Platform::Prefab& prefab, glm::vec3 position) {
    Platform::GameObject& copy = engine.Instantiate(prefab);
    copy.transform().SetPosition(position);
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

}  // namespace

void UnitTemplateRegistry::Register(std::string path, Platform::Prefab prefab) {
    if (!prefab) {
        // Erasing instead of storing an empty prefab keeps the rule that whatever Load finds can
        // be instantiated.
        templates_.erase(path);
        return;
    }
    templates_[std::move(path)] = std::move(prefab);
}

// The pointer leads into the map. Map nodes do not move, so it outlives other registrations, but
// it dangles once its own path is unregistered. LoadUnitResources copies the prefab at once for
// its slot.
const Platform::Prefab* UnitTemplateRegistry::Load(std::string_view path) const {
    const auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

// Members are initialised in the order the class declares them, so the paths are already in place
// when unitVisualizers takes its size from them. Moving unitVisualizers above the paths in the
// class would break that.
ResourceLoadingUnitVisualizerFactory::ResourceLoadingUnitVisualizerFactory(std::vector<std::string> paths,
                                                                           std::shared_ptr<const UnitTemplateRegistry> registry)
    : unitVisualizerTemplatePaths(std::move(paths)),
      unitEffectVisualizers(UnitEffectIdCount),
      unitVisualizers(unitVisualizerTemplatePaths.size()),
      registry_(std::move(registry)) {}

ResourceLoadingUnitVisualizerFactory::~ResourceLoadingUnitVisualizerFactory() = default;

// The pool makes the decision here and in PlayEffect; the factory only passes the call and its
// answer along.
bool ResourceLoadingUnitVisualizerFactory::TakeBack(UnitVisualizer& visualizer) { return pool_.TakeBack(visualizer); }

bool ResourceLoadingUnitVisualizerFactory::PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) {
    return pool_.PlayEffect(visualizer, prefab, at, rotation);
}

void ResourceLoadingUnitVisualizerFactory::LoadUnitResources(int32_t unitIdentifier) {
    // The projectile pools first, so that they exist before the first unit does.
    ProjectileVisualizerFactory::InitializePoolsOf(engine());

    const bool inTable = unitIdentifier >= 0 && static_cast<size_t>(unitIdentifier) < unitVisualizerTemplatePaths.size();
    const std::string path = inTable ? unitVisualizerTemplatePaths[static_cast<size_t>(unitIdentifier)] : std::string();
    const Platform::Prefab* loaded = registry_ ? registry_->Load(path) : nullptr;
    // The slot is written on failure too, so preloading an id whose template has since been
    // unregistered empties it, and CreateVisualizer then refuses that id.
    if (inTable) unitVisualizers[static_cast<size_t>(unitIdentifier)] = loaded ? *loaded : Platform::Prefab();
    if (!loaded)
        engine().log().Error("Tried to load the resource for Unit " + UnitName(unitIdentifier) +
                             ", but got a null resource, the path was \"" + path + "\"");
    else if (inTable)
        pool_.Warm(unitIdentifier, unitVisualizers[static_cast<size_t>(unitIdentifier)]);
}

IUnitVisualizer* ResourceLoadingUnitVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t) {
    const bool inTable = unitIdentifier >= 0 && static_cast<size_t>(unitIdentifier) < unitVisualizers.size();
    // The slot is empty both for an id that was not preloaded and for one whose preload found
    // nothing, so the two cases share this error.
    if (!inTable || !unitVisualizers[static_cast<size_t>(unitIdentifier)]) {
        engine().log().Error("Tried to intantiate a unit of type " + std::to_string(unitIdentifier) +
                             ", but no visualizer was preloaded for that unit");
        return nullptr;
    }
    const Platform::Prefab& prefab = unitVisualizers[static_cast<size_t>(unitIdentifier)];
    // A kept visual goes through Init again for its new unit, so a visualizer's Init has to reset
    // whatever state an earlier unit left in it.
    if (UnitVisualizer* kept = pool_.Take(unitIdentifier, prefab, ToVector3(unit.Position))) {
        kept->Init(unit);
        return kept;
    }
    Platform::GameObject& copy = CopyAt(engine(), prefab, ToVector3(unit.Position));
    IUnitVisualizer* visualizer = copy.Find<IUnitVisualizer>();
    if (!visualizer) {
        engine().log().Error("ResourceLoadingUnitVisualizerFactory.CreateVisualizer: the template of unit id " +
                             std::to_string(unitIdentifier) + " makes no unit visualizer");
        // The copy is already in the scene at this point, so it is destroyed here; returning null
        // alone would leave it behind with no owner.
        engine().Destroy(copy);
        return nullptr;
    }
    visualizer->Init(unit);
    return visualizer;
}

std::vector<std::string> DefaultUnitTemplatePaths() {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    std::vector<std::string> paths(names.size());
    // Starts at 1 so that the path of id 0 stays empty; the path of id 48 is "units/" followed by
    // entry 48 of the name table.
    for (size_t id = 1; id < names.size(); ++id) paths[id] = "units/" + std::string(names[id]);
    return paths;
}

Platform::Prefab ResourceLoadingUnitVisualizerFactoryTemplate(std::shared_ptr<const UnitTemplateRegistry> registry,
                                                              std::vector<std::string> paths) {
    return Toolkit::PrefabOf(Toolkit::Node("").With<ResourceLoadingUnitVisualizerFactory>(std::move(paths), std::move(registry)));
}

IUnitEffectVisualizer* ResourceLoadingUnitVisualizerFactory::CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) {
    if (effectIdentifier < 0 || static_cast<size_t>(effectIdentifier) >= unitEffectVisualizers.size()) {
        engine().log().Error("ResourceLoadingUnitVisualizerFactory.CreateEffectVisualizer: no unit effect id " +
                             std::to_string(effectIdentifier));
        return nullptr;
    }
    const Platform::Prefab& prefab = unitEffectVisualizers[static_cast<size_t>(effectIdentifier)];
    // An id outside the slots is an error, but an empty slot is an ordinary case: the constructor
    // makes 42 empty ones, and an effect without a visual leaves its slot so.
    if (unit.unitVisualizer == nullptr || !prefab) return nullptr;
    Platform::GameObject& copy = CopyAt(engine(), prefab, ToVector3(unit.Position));
    IUnitEffectVisualizer* visualizer = copy.Find<IUnitEffectVisualizer>();
    if (!visualizer) {
        engine().log().Error("ResourceLoadingUnitVisualizerFactory.CreateEffectVisualizer: the template of unit effect id " +
                             std::to_string(effectIdentifier) + " makes no unit effect visualizer");
        engine().Destroy(copy);
        return nullptr;
    }
    // Init runs only after the copy is known to hold an effect visualizer, so a failed creation
    // does not touch the unit.
    visualizer->Init(unit);
    return visualizer;
}

}  // namespace Quarrystone::Drovn::Game
