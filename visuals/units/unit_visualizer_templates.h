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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform {
class AudioSource;
}

namespace Quarrystone::Drovn::Game {

class UnitVisualizer;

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

// ----- the parts every unit template shares -----

// A flat rectangle at `height`, x from x0 to x1 and z from z0 to z1, its picture laid over it whole.
Platform::MeshPtr UnitFlatRect(std::string name, float height, float x0, float x1, float z0, float z1);
// A square of side 1 centred on its object at `height`.
Platform::MeshPtr UnitFlatSquare(std::string name, float height);

// A burst of particles in one colour that ends by itself.
struct UnitBurstLook {
    int count = 12;
    float seconds = 0.6f;
    float size = 0.4f;
    float speed = 2.0f;
    float radius = 0.5f;
};
Platform::Prefab UnitBurst(std::string name, glm::vec4 color, const UnitBurstLook& burst);

// The unit material of a side ("<name> red", "<name> blue"): the picture, the side colour, no
// flash, whole.
Platform::MaterialPtr UnitSideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture);
// The same, declaring its dissolve (at 1: whole) for a unit that fades out.
Platform::MaterialPtr UnitDissolvingSideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture);
using UnitSideMaterialMaker = Platform::MaterialPtr (*)(const std::string& name, int side, glm::vec4 sideColor,
                                                        Platform::TexturePtr picture);

// What differs between the templates in the shared parts.
struct UnitFrameLook {
    Platform::MeshPtr body{}, shadow{};   // the meshes of "Body" and "Shadow"
    const char* shadowMaterialName = "placeholder shadow";
    float targetHeight = 0.5f;   // of "Target" in the model
    UnitSideMaterialMaker material = UnitSideMaterial;
    bool buildingPicture = false;   // the side pictures of a building rather than of a unit
    // The side's spawn and death bursts ("<name>Spawn", "<name>Death"); none where empty.
    std::optional<UnitBurstLook> spawnBurst = UnitBurstLook{12, 0.6f};
    std::optional<UnitBurstLook> deathBurst = UnitBurstLook{16, 0.8f};
    // The model's animator (with AnimationHashes beside it); none where null.
    std::shared_ptr<const Platform::AnimatorController> controller{};
};

// A unit template's description in parts, for the template to add its own to before they are put
// together: the root "Unit<name>" with, in this order, UnitTeamColor (materials and bursts by
// side), the animator if any with AnimationHashes, and the spatial sound source (the template adds
// its visual, a UnitVisualizer, next, and then what else it needs); the children "Model" with
// "Body" (in the blue side's material) and "Target", then "Shadow" with its BlobShadow. The visual's
// team renderer, animator, sink, launch and target points and sound source are bound to them.
struct UnitFrameNodes {
    Toolkit::Node root, model, body, target, shadow;
    // Children after the frame's own: of "Body", of "Model", of the root.
    std::vector<Toolkit::Node> bodyParts, modelParts, rootParts;
    Toolkit::Node Assemble() &&;
};
UnitFrameNodes UnitFrame(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look,
                         const UnitFrameLook& frame);

// The visual's tones "<name>Spawn", "<name>Hit", "<name>Death" and, with `attack`, "<name>Attack".
std::function<void(UnitVisualizer&)> UnitSounds(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look,
                                                bool attack = true);

// Builds a unit template's description on the prefab's root: the shadow follows the model.
void BuildUnit(Platform::GameObject& root, const Toolkit::Node& unit);

// The unit id's template (its name from the shared unit names).
Platform::Prefab UnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look = {});
// Templates for unit ids 0 ... count - 1; id 0 (no unit) gets none.
std::vector<Platform::Prefab> UnitVisualizerTemplates(size_t count, const UnitTemplateLook& look = {});

// The template of a unit effect id (1 ... 41); an empty template for None and ids outside.
Platform::Prefab UnitEffectVisualizerTemplate(int32_t effectId);
// By UnitEffectId, None to DamageIncreaseBuilding.
std::vector<Platform::Prefab> UnitEffectVisualizerTemplates();

}  // namespace Quarrystone::Drovn::Game
