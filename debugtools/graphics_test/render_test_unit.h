#pragma once
// The unit models of the kingdom graphics test: a RenderTestUnit plays its attack on cue, shows
// its skinned body or a plain idle pose, and takes its side's materials; a RenderTestUnitSpawner
// stands one copy of its unit template at its place. The models are placeholder boxes whose
// animation is clip state only (an animator, or a legacy clip animation).

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/engine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {

// The animator ids of the render test units, turned from names into ids once per engine.
struct RenderTestUnitHashes {
    bool hashesSet = false;
    int32_t animVariationHash = 0, animAttackHash = 0, animIdleHash = 0, animCycleHash = 0;
};

// Marks the blob shadow of a render test model: the side colours leave its renderer alone.
class RenderTestUnitShadow final : public Platform::Component {};

class RenderTestUnit final : public Platform::Component {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::Renderer> mesh;              // the skinned body
    Platform::Ref<Platform::Animator> modelAnimator;     // may be absent
    Platform::Ref<Platform::ClipAnimation> legacyAnimation;   // may be absent
    Platform::MaterialPtr blueMaterial, redMaterial, blueMinimapMaterial, redMinimapMaterial;
    Platform::Ref<Platform::Renderer> minimapRenderer;
    Platform::Ref<Platform::Renderer> noSkinIdle;        // the idle pose, unskinned; may be absent
    bool noSkin = false;

    static RenderTestUnitHashes& Hashes(Platform::Engine& engine) { return engine.Statics<RenderTestUnitHashes>(); }

    // The animator's "Variation" at 0 or 1 at random and its "Attack" fired; a legacy animation
    // cross-fades to "Attack" over 0.25 s.
    void AnimateAttack();
    // True: the idle pose shown and the skinned body hidden; false: the other way (each where present).
    void SetNoSkin(bool value);
    // The side's materials on the body, on every mesh renderer below the unit but the shadow's,
    // and the side's minimap material on the minimap renderer.
    void SetTeamColor(bool blueTeam);

protected:
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class RenderTestUnitSpawner final : public Platform::Component {
public:
    Platform::Prefab unitTemplate;   // a RenderTestUnit at its root
    bool blueTeam = false;
    Platform::Ref<RenderTestUnit> spawnedUnit;

    // A new copy of the template as its child at its place (the previous one destroyed), in the
    // spawner's side colour.
    void SpawnUnit();
    void DespawnUnit();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(spawnedUnit); }
};

struct RenderTestUnitLook {
    glm::vec3 size{0.8f, 1.4f, 0.8f};
    glm::vec4 blue{0.15f, 0.35f, 0.95f, 1.0f}, red{0.9f, 0.15f, 0.12f, 1.0f};
    glm::vec4 idleShade{0.7f, 0.7f, 0.7f, 1.0f};   // the idle pose's tint of the side colour
    glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.4f};
    float shadowScale = 1.3f;                       // of the shadow against the body's width
    int minimapLayer = 8;
    float attackSeconds = 0.6f, idleSeconds = 1.0f;
    bool legacy = false;   // a legacy clip animation instead of an animator
};

// The animator controller of the render test units: Idle and Attack (its trigger; back to Idle
// at its end), the float "Variation" and "Cycle", the trigger "Idle".
std::shared_ptr<const Platform::AnimatorController> RenderTestUnitController(const RenderTestUnitLook& look = {});
// A render test unit's template: the root "RenderTestUnit" with the unit and its animation,
// children "Skin" (the body), "NoSkinIdle", "Shadow" and "Minimap".
Platform::Prefab RenderTestUnitTemplate(std::string name, const RenderTestUnitLook& look = {});

}  // namespace Quarrystone::Drovn::Game
