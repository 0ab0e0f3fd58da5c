#pragma once
// The kingdom graphics test's scenes, built in code. Scene 0 ("GraphicsTest"): the free camera
// ("Camera"), the action root ("ActionRoot") with four unit groups of 100 spawners ("UnitGroup0"
// to "UnitGroup3", half of each blue, half red) and four heavy-unit spawners ("Heavy0" to
// "Heavy3"), and the canvas "GraphicsTestUI" with the loader:
//   Fps, FrameTime, LoadingTime, Settings (button);
//   KingdomSelect: BlueKingdom, RedKingdom (dropdowns), Load;
//   Loading: Label;
//   SettingsPanel: UnitCount, HeavyCount (dropdowns), NoSkin, Animate, Spells, HalfRes (toggles),
//                  ActionRoot (slider), MaxAction, NoAction, Unload, Close.
// Each kingdom's scene, at 5 + its number, comes from the program (the battle's kingdom scenes);
// as in the client, scene 5 (loaded at the start, as the no-man's-land) is then kingdom 0's.
// Without them scene 5 is a ground of its own and the kingdom choices load nothing.

#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "debugtools/graphics_test/render_test_unit.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"

namespace Quarrystone::Drovn::Game {

struct GraphicsTestLook {
    glm::vec4 clearColor{0.55f, 0.7f, 0.85f, 1.0f};
    glm::vec4 noMansLandColor{0.32f, 0.38f, 0.26f, 1.0f};
    float noMansLandHalfWidth = 30, noMansLandHalfLength = 100, noMansLandStrip = 5;
    int noMansLandQueue = 1000;   // the background's render queue
    glm::vec3 cameraAt{0, 26, -30};
    float cameraPitch = 45;   // degrees down
    // The unit groups: per group and side, rows × columns of spawners, from the middle outwards.
    int groups = 4, rowsPerSide = 5, columns = 10;
    float columnSpacing = 2.0f, rowSpacing = 1.1f, firstRowZ = 1.5f;
    int heavySpawners = 4;
    float heavySpacing = 4.0f;
    RenderTestUnitLook unit{};
    RenderTestUnitLook heavy{.size = {1.6f, 2.4f, 1.6f}, .legacy = true};
    // The spell effects: a burst of particles of each colour.
    std::vector<glm::vec4> spellColors{{1.0f, 0.5f, 0.1f, 1.0f}, {0.4f, 0.8f, 1.0f, 1.0f}, {0.7f, 1.0f, 0.3f, 1.0f}};
    float spellSeconds = 1.2f;
    int spellParticles = 24;
};

struct GraphicsTestSetup {
    // Fills a kingdom's scene (the battle's kingdom scenes); none: the test loads no kingdom.
    std::function<void(Platform::Scene&, int32_t kingdom)> kingdomScene;
    // The static meshes' parent of the root of a kingdom scene that carries its asset tracker.
    std::function<Platform::GameObject*(Platform::GameObject& trackerRoot)> staticMeshesOf;
    int32_t kingdoms = 9;   // the kingdom choices, scenes 5 + 0 to 5 + kingdoms - 1
    GraphicsTestLook look{};
};

void BuildGraphicsTestScene(Platform::Scene& scene, int32_t kingdoms, const GraphicsTestLook& look = {},
                            std::function<Platform::GameObject*(Platform::GameObject&)> staticMeshesOf = {});
// Registers scene 0, scene 5 and the kingdoms' scenes.
void SetUpGraphicsTestScenes(Platform::Engine& engine, const GraphicsTestSetup& setup);

}  // namespace Quarrystone::Drovn::Game
