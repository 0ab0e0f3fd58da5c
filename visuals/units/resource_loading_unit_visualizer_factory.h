#pragma once
// The battle scene's other unit visualizer factory: instead of holding every unit's template it
// holds a resource path per unit id and loads a unit's template only when the battle preloads that
// unit (LoadUnitResources), which also prepares the projectile visualizer pools first. No resource
// folder exists here: a path resolves through a registry of template builders of our own, which the
// unit visuals fill (UnitTemplateRegistry::Register).
//
// A missing resource is reported when the unit is preloaded, a unit never preloaded when it is
// created: both as errors in the engine's log, the creation answered with null (nothing drawn),
// so that a gap in the application's data never ends the battle on this device alone.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "visuals/units/unit_visual_pool.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

// Unit visualizer templates by resource path ("units/Rifleman", say): the application's resources.
class UnitTemplateRegistry {
public:
    // Registers (or replaces) the template at path; an empty template unregisters it.
    void Register(std::string path, Platform::Prefab prefab);
    // The template at path, or null when nothing is registered there.
    const Platform::Prefab* Load(std::string_view path) const;
    size_t Count() const noexcept { return templates_.size(); }

private:
    std::map<std::string, Platform::Prefab, std::less<>> templates_;
};

class ResourceLoadingUnitVisualizerFactory final : public Platform::Component, public IUnitVisualizerFactory, public IUnitVisualKeeper {
public:
    // The effect ids from None (0) to DamageIncreaseBuilding (41).
    static constexpr size_t UnitEffectIdCount = 42;

    // paths: the resource path of each unit id's template ("" where a unit has none); registry:
    // where the paths resolve.
    ResourceLoadingUnitVisualizerFactory(std::vector<std::string> paths, std::shared_ptr<const UnitTemplateRegistry> registry);
    ResourceLoadingUnitVisualizerFactory(const ResourceLoadingUnitVisualizerFactory&) = delete;
    ~ResourceLoadingUnitVisualizerFactory() override;

    // The preloaded template's copy at the unit's engine position, unrotated and bound; null (and
    // the error "Tried to intantiate a unit of type <id>, but no visualizer was preloaded for that
    // unit") when the id was never preloaded.
    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    // As the plain factory: null quietly for an empty slot or a unit without a visual.
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;
    // Prepares the projectile pools (when the battle's projectile factory is ours), then loads the
    // unit's template by its path; the error "Tried to load the resource for Unit <name>, but got a
    // null resource, the path was \"<path>\"" when nothing is there.
    // The unit's ready copies follow when its kind is kept for reuse (UnitVisualPool).
    void LoadUnitResources(int32_t unitIdentifier) override;
    // A kept visual at its end (UnitVisualPool::TakeBack).
    bool TakeBack(UnitVisualizer& visualizer) override;
    bool PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) override;
    const UnitVisualPool& pool() const noexcept { return pool_; }

    // ----- set in the scene -----
    glm::vec4 deathColor{0.1f, 0.1f, 0.1f, 1.0f};
    std::array<glm::vec4, 2> damageColor{glm::vec4{1.0f, 0.3f, 0.3f, 1.0f}, glm::vec4{1.0f, 0.3f, 0.3f, 1.0f}};
    std::array<glm::vec4, 2> towerFlashColor{glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}, glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}};
    Platform::MaterialPtr unspawnMaterial;
    // By unit id.
    const std::vector<std::string> unitVisualizerTemplatePaths;
    // By UnitEffectId; an empty template: the effect has no visual.
    std::vector<Platform::Prefab> unitEffectVisualizers;

    // ----- state -----
    // The loaded templates by unit id, as long as the paths; empty until preloaded.
    std::vector<Platform::Prefab> unitVisualizers;

protected:
    void OnEnabled() override { pool_.Start(); }
    void OnDisabled() override { pool_.Stop(); }
    void OnDestroyed() override { pool_.OwnerGoing(); }

private:
    UnitVisualPool pool_{*this};
    std::shared_ptr<const UnitTemplateRegistry> registry_;
};

// "units/<name>" for each unit id of the shared unit name table ("" for id 0, no unit): where the
// unit visuals register their templates.
std::vector<std::string> DefaultUnitTemplatePaths();

// Root "UnitVisualizerFactory": the resource-loading factory over the registry, with the paths.
Platform::Prefab ResourceLoadingUnitVisualizerFactoryTemplate(std::shared_ptr<const UnitTemplateRegistry> registry,
                                                              std::vector<std::string> paths = DefaultUnitTemplatePaths());

}  // namespace Quarrystone::Drovn::Game
