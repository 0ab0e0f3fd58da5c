#pragma once
// The scenes of the unit and terrain tools, built in code:
//   "UnitTest":     rows of copies of a unit model under a camera looking down, with the
//                   UnitTestManager's canvas (root "UnitTestUI": dropdowns Unit, Count, Material;
//                   texts FrameTime, FrameRate);
//   "BruteTest":    one animated unit model driven from the keyboard (root "BruteUnit");
//   "SplatPainter": a terrain quad and its painter (root "Terrain"), with the buttons Paint and
//                   Done (root "SplatPainterUI").
// The unit models come from the program (the battle's unit visuals); without them each scene
// stands placeholder boxes of its own.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "debugtools/unit_tools/splat_map_painter.h"

namespace Quarrystone::Drovn::Game {

struct DevUnitModel {
    std::string name;
    Platform::Prefab model;   // builds the model on the root it is given
};

struct UnitToolsLook {
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};
    glm::vec4 groundColor{0.3f, 0.34f, 0.28f, 1.0f};
    // The placeholder models' colours, one model each.
    std::vector<glm::vec4> placeholderColors{{0.9f, 0.5f, 0.1f, 1.0f}, {0.2f, 0.8f, 0.9f, 1.0f}, {0.8f, 0.2f, 0.7f, 1.0f}};
    glm::vec3 placeholderSize{0.8f, 1.2f, 0.8f};
    // The camera over the unit rows: its height, the point below it, its view's height.
    float unitCameraHeight = 60;
    glm::vec2 unitCameraOver{2.0f, -1.0f};   // x, z
    float unitCameraSize = 26;               // orthographic half height
    // The brute's and the terrain's cameras: behind and above, looking down at 45 degrees.
    glm::vec3 sideCameraAt{0, 10, -10};
    glm::vec4 terrainColor{0.45f, 0.4f, 0.3f, 1.0f};
    glm::vec4 paintingColor{0.2f, 0.65f, 0.3f, 1.0f};
    float terrainHalfSize = 8;
    int splatSize = 16;   // the splat texture's pixels each way
};

// The placeholder models ("Box0", "Box1", ...).
std::vector<DevUnitModel> PlaceholderUnitModels(const UnitToolsLook& look = {});
// The brute test model's animator controller: Idle, Walk (while the bool "Walk"), Entrance and
// Attack (their triggers), the float "AttackSide".
std::shared_ptr<const Platform::AnimatorController> BruteTestAnimatorController();
// A splat map painting material ("SplatMap", its "_Tex_Splat" a blank texture of `size` pixels
// each way).
Platform::MaterialPtr SplatPaintingMaterial(int size, glm::vec4 color);

void BuildUnitTestScene(Platform::Scene& scene, std::vector<DevUnitModel> models = {}, const UnitToolsLook& look = {});
void BuildBruteTestScene(Platform::Scene& scene, const UnitToolsLook& look = {});
void BuildSplatPainterScene(Platform::Scene& scene, const UnitToolsLook& look = {});

// Each registers its scene as scene 0 (the development scenes program's set-ups).
void SetUpBruteTestScene(Platform::Engine& engine);
void SetUpSplatPainterScene(Platform::Engine& engine);

// The splat painter scene's buttons: Paint puts the painting material on, Done restores.
class SplatPainterControls final : public Platform::Component {
public:
    Platform::MaterialPtr paintingMaterial;
    Platform::Ref<SplatMapPainter> painter;
    void Paint();
    void Done();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(painter); }
};

}  // namespace Quarrystone::Drovn::Game
