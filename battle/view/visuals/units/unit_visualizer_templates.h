#pragma once
// The unit and unit effect visual templates of our own placeholder art, one per unit id and per
// unit effect id of the battle rules.
//
// A unit: the root with its UnitVisualizer, side colours (UnitTeamColor), animator, sound source
// and sounds (placeholder tones named after the unit), spawn and death bursts per side; the child
// "Model" (what sinks after death) holds "Body", a flat square with the unit's placeholder picture
// in the side's colour, sized to the unit's radius once the visual is bound, and "Target", the
// point effects and projectiles aim at; the child "Shadow" is a dark blob under the model.
//
// An effect: a UnitEffectVisualizer (or its side, aura or building kind) with a burst of
// particles in the effect's colour, some of which tint, hide or freeze the unit while they last.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/animator.h"

namespace Quarrystone::Drovn::Game {

struct UnitTemplateLook {
    // By team side: 0 red, 1 blue.
    std::array<glm::vec4, 2> sideColors{glm::vec4{0.85f, 0.12f, 0.12f, 1.0f}, glm::vec4{0.12f, 0.35f, 0.95f, 1.0f}};
    float minimumSize = 1.0f;   // engine units across
    float height = 0.05f;       // of the body above the ground
    float shadowHeight = 0.02f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    float spawnSoundSeconds = 0.4f;
    float attackSoundSeconds = 0.15f;
    float deathSoundSeconds = 0.5f;
};

// Sizes the placeholder model to the unit: "Body" as wide as the unit (at least minimumSize).
class PlaceholderUnitModel final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> body;
    float minimumSize = 1.0f;
    // Sizes the body now; the visual calls nothing, so it is also done on the first frame.
    void Fit();

protected:
    void OnStart() override { Fit(); }
    void VisitRefs(Platform::RefVisitor& visit) override { visit(body); }
};

// The animator controller of the placeholder units: the parameters the unit visual drives and
// the states idle, run, attack, death and celebration.
std::shared_ptr<const Platform::AnimatorController> PlaceholderUnitAnimatorController();

// The unit id's template (its name from the shared unit names).
Platform::Prefab UnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look = {});
// Templates for unit ids 0 ... count - 1; id 0 (no unit) gets none.
std::vector<Platform::Prefab> UnitVisualizerTemplates(size_t count, const UnitTemplateLook& look = {});

// The template of a unit effect id (1 ... 41); an empty template for None and ids outside.
Platform::Prefab UnitEffectVisualizerTemplate(int32_t effectId);
// By UnitEffectId, None to DamageIncreaseBuilding.
std::vector<Platform::Prefab> UnitEffectVisualizerTemplates();

}  // namespace Quarrystone::Drovn::Game
