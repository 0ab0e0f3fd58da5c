/*
 * Builds the kingdom test's scenes from code: a camera, an action root full of unit spawners, and
 * a canvas that carries the loader. The setup function only registers builder callbacks under
 * scene numbers, and the objects come into being when a callback runs. The main builder makes the
 * world first, since the canvas step then hands the loader references to the finished groups,
 * heavy spawners and action root. The panel nodes are bound straight to the loader's fields and
 * handlers through member pointers. The scene numbers given to the loader and those used at
 * registration have to agree.
 */
#include "debugtools/graphics_test/graphics_test_scene.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "debugtools/graphics_test/graphics_test_camera.h"
#include "debugtools/graphics_test/graphics_test_kingdom_loader.h"
#include "debugtools/unit_tools/dev_controls.h"
#include "platform/render/camera.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;
using Toolkit::Role;
using L = GraphicsTestKingdomLoader;

namespace {

// The canvas's numbers: a landscape reference screen; the settings down the left side, the
// frame rate at the upper right.
constexpr struct {
    int order = 10;
    glm::vec2 reference{1280, 720};
    // The step of 54 against a control height of 44 leaves a gap of 10 between rows.
    float left = 20, top = -20, step = 54;
    glm::vec2 textSize{260, 44};
    glm::vec2 fpsAt{-20, -20}, frameTimeAt{-20, -70};
    glm::vec2 panelSize{560, 720};
    Platform::Color panel{0.05f, 0.06f, 0.1f, 0.85f};
    glm::vec2 toggleSize{44, 44};
    glm::vec2 checkInset{8, 8};
    Platform::Color toggleBack{0.26f, 0.3f, 0.4f, 1}, check{0.3f, 0.85f, 0.4f, 1};
    glm::vec2 toggleLabelAt{56, 0};
    glm::vec2 sliderSize{220, 30};
    Platform::Color sliderBack{0.26f, 0.3f, 0.4f, 1}, sliderFill{0.4f, 0.6f, 1.0f, 1};
    float sliderStart = 0.5f;
    glm::vec2 settingsAt{-20, -120};
} GT;
// The unit count choices (100 units a group) and the heavy-unit ones.
const std::vector<std::string> kGraphicsTestUnitCounts{"0", "100", "200", "300", "400"};
const std::vector<std::string> kGraphicsTestHeavyCounts{"0", "1", "2", "3", "4"};

// Rows count downwards from the top edge, so y gets more negative: row 3 is at -20 - 54 * 3 =
// -182. The last row in use, 10, starts at -560, within the panel's height of 720.
glm::vec2 GraphicsTestRow(int row, float x = GT.left) { return {x, GT.top - GT.step * static_cast<float>(row)}; }

// The name serves both as the node's name and as the visible label. The toggle starts off, and its
// check mark takes no hits, so a press on the mark still reaches the toggle behind it. The label
// starts at x 56, which is 12 past the 44 wide box.
Node GraphicsTestToggle(std::string name, glm::vec2 at, void (L::*changed)(bool), Platform::Ref<Platform::Toggle> L::*bound) {
    DevControlLook label;
    label.size = GT.textSize;
    return Node(name).Anchor(Toolkit::Anchor::TopLeft).At(at).Size(GT.toggleSize).Image(GT.toggleBack).Toggle(false)
               .OnValueChanged(changed).Bind(bound)
               .Children(Node("Check").Stretch({GT.checkInset.x, GT.checkInset.x, GT.checkInset.y, GT.checkInset.y})
                                       .Image(GT.check).Hits(false).Part(Role::CheckMark),
                                   DevText("Label", name, GT.toggleLabelAt, label).Anchor({0, 1}).Pivot({0, 1}));
}

Node GraphicsTestPanels(int32_t kingdoms) {
    const DevControlLook controls;
    DevControlLook texts;
    texts.size = GT.textSize;
    // Option k stands for kingdom k, the same order as the scene index list given to the loader.
    // With no kingdoms both dropdowns are empty.
    std::vector<std::string> kingdomNames;
    for (int32_t k = 0; k < kingdoms; ++k) kingdomNames.push_back("Kingdom " + std::to_string(k));

    // The only one of the three panels that starts active. Its rows are added from the lowest up,
    // so the upper dropdown is the last sibling.
    Node select = Node("KingdomSelect").Stretch().Bind(&L::kingdomSelectUI).Children(
        DevButton("Load", "Load", GraphicsTestRow(2), controls).OnClick(&L::LoadKingdoms),
        DevDropdown("RedKingdom", kingdomNames, 0, GraphicsTestRow(1), controls)
            .OnValueChanged(&L::RedKingdomChosen).Bind(&L::redKingdomDropdown),
        DevDropdown("BlueKingdom", kingdomNames, 0, GraphicsTestRow(0), controls)
            .OnValueChanged(&L::BlueKingdomChosen).Bind(&L::blueKingdomDropdown));
    Node loading = Node("Loading").Stretch().Active(false).Bind(&L::loadingUI).Children(DevText("Label", "Loading ...", GraphicsTestRow(0), texts));
    // Starts hidden and occupies the same upper left area as the kingdom choices. The two count
    // dropdowns share one handler, which can tell them apart only by reading the bound controls,
    // as the handler drops the chosen index. They are added last, after the rows that lie beneath
    // them.
    Node settings = Node("SettingsPanel").Anchor(Toolkit::Anchor::TopLeft).Size(GT.panelSize).Image(GT.panel).Active(false)
        .Bind(&L::settingsUI).Children(
            GraphicsTestToggle("NoSkin", GraphicsTestRow(2), &L::NoSkinChanged, &L::noSkinToggle),
            GraphicsTestToggle("Animate", GraphicsTestRow(3), &L::AnimateChanged, &L::animateToggle),
            GraphicsTestToggle("Spells", GraphicsTestRow(4), &L::SpellsChanged, &L::spellToggle),
            GraphicsTestToggle("HalfRes", GraphicsTestRow(5), &L::HalfResChanged, &L::halfResToggle),
            Node("ActionRoot").Anchor(Toolkit::Anchor::TopLeft).At(GraphicsTestRow(6)).Size(GT.sliderSize).Image(GT.sliderBack)
                .Slider(0, 1, GT.sliderStart).OnValueChanged(&L::ActionRootMoved).Bind(&L::actionRootSlider)
                .Children(Node("Fill").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Image(GT.sliderFill).Hits(false)
                                        .Part(Role::SliderFill)),
            DevButton("MaxAction", "Max action", GraphicsTestRow(7), controls).OnClick(&L::MaxAction),
            DevButton("NoAction", "No action", GraphicsTestRow(8), controls).OnClick(&L::NoAction),
            DevButton("Unload", "Unload", GraphicsTestRow(9), controls).OnClick(&L::UnloadKingdoms),
            DevButton("Close", "Close", GraphicsTestRow(10), controls).OnClick(&L::CloseSettings),
            DevDropdown("HeavyCount", kGraphicsTestHeavyCounts, 0, GraphicsTestRow(1), controls)
                .OnValueChanged(&L::UnitCountChosen).Bind(&L::ulmogCountDropdown),
            DevDropdown("UnitCount", kGraphicsTestUnitCounts, 0, GraphicsTestRow(0), controls)
                .OnValueChanged(&L::UnitCountChosen).Bind(&L::unitCountDropdown));
    // Empty until the loader writes to it through the bound reference. Right alignment keeps the
    // text's right edge in place as the number of digits changes.
    Node fps = DevText("Fps", "", GT.fpsAt, texts).Anchor(Toolkit::Anchor::TopRight).Bind(&L::fpsText);
    fps.Align(Platform::TextAnchor::MiddleRight);
    Node frame = DevText("FrameTime", "", GT.frameTimeAt, texts).Anchor(Toolkit::Anchor::TopRight).Bind(&L::frameTime);
    frame.Align(Platform::TextAnchor::MiddleRight);
    // Row 3 puts the load time just under the kingdom choices, which take rows 0 to 2.
    Node loadTime = DevText("LoadingTime", "", GraphicsTestRow(3), texts).Bind(&L::loadingTime);
    Node open = DevButton("Settings", "Settings", GT.settingsAt, controls).Anchor(Toolkit::Anchor::TopRight).OnClick(&L::OpenSettings);
    // The loader sits on the canvas root itself, because the bindings and handlers of the nodes
    // below point at members of that component. The child nodes are moved in, so the locals must
    // not be used after this.
    return Node("GraphicsTestUI").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, GT.order).Scaler(GT.reference, 0.5f)
               .With<L>().Children(std::move(fps), std::move(frame), std::move(loadTime), std::move(open), std::move(loading),
                                             std::move(select), std::move(settings));
}

// The index must be below the number of spell colours. With a rate of 0 and no looping, all
// particles come from the single burst, 24 by default, and the effect then runs out.
Node GraphicsTestSpellEffect(size_t i, const GraphicsTestLook& look) {
    const Toolkit::ParticleLook burst = Toolkit::ParticleLook{}.Seconds(look.spellSeconds).Looping(false).Burst(look.spellParticles)
                                            .Rate(0).Color(look.spellColors[i]).Speed(3).Size(0.6f);
    return Node("Spell" + std::to_string(i)).Particles(burst);
}

}  // namespace

void BuildGraphicsTestScene(Platform::Scene& scene, int32_t kingdoms, const GraphicsTestLook& look,
                            std::function<Platform::GameObject*(Platform::GameObject&)> staticMeshesOf) {
    Platform::GameObject& cameraRoot = scene.CreateRoot("Camera");
    cameraRoot.transform().SetLocalPosition(look.cameraAt);
    // A positive turn about x tips the +z view downwards. From height 26 and z -30, a pitch of 45
    // degrees meets the ground 26 further on, at z = -4, just short of the middle of the field.
    cameraRoot.transform().SetLocalRotation(glm::angleAxis(glm::radians(look.cameraPitch), glm::vec3(1, 0, 0)));
    auto& camera = cameraRoot.Add<Platform::Camera>();
    camera.isMain = true;
    camera.clearColor = look.clearColor;
    // The models' minimap quads are for the minimap's corner cameras only.
    camera.cullingMask &= ~(1u << look.unit.minimapLayer | 1u << look.heavy.minimapLayer);
    auto& free = cameraRoot.Add<GraphicsTestCamera>();
    free.theCamera = camera;

    // Groups and heavy spawners all hang below this root, so moving it moves the whole action at
    // once. The settings slider has the same node name but is a separate object in the canvas.
    Platform::GameObject& action = scene.CreateRoot("ActionRoot");
    std::vector<Platform::Ref<Platform::GameObject>> groups;
    const Platform::Prefab unit = RenderTestUnitTemplate("RenderTestUnit", look.unit);
    // The names tell which side is looked at, not which side looks: blue stands at negative z and
    // keeps the identity rotation to face +z, while red is turned half round to face -z.
    const glm::quat facingRed{1, 0, 0, 0};
    const glm::quat facingBlue = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    // Centres the columns on x = 0: 10 columns spaced by 2 give 2 * 9 / 2 = 9, so x runs from -9
    // to 9.
    const float halfWidth = look.columnSpacing * static_cast<float>(look.columns - 1) / 2;
    for (int g = 0; g < look.groups; ++g) {
        Platform::GameObject& group = action.AddChild("UnitGroup" + std::to_string(g));
        for (int side = 0; side < 2; ++side)
            for (int r = 0; r < look.rowsPerSide; ++r)
                for (int c = 0; c < look.columns; ++c) {
                    const bool blue = side == 0;
                    // The row number runs on across groups, so each group stands behind the one
                    // before it. Group 0 covers 1.5 to 5.9, group 1 starts at 1.5 + 1.1 * 5 = 7.0,
                    // and the last row of group 3 is at 22.4.
                    const float z = look.firstRowZ + look.rowSpacing * static_cast<float>(g * look.rowsPerSide + r);
                    // Numbers are unique within a group: blue takes 0 to 49 and red 50 to 99.
                    // Red's row 2, column 3 gives (5 + 2) * 10 + 3 = 73.
                    Platform::GameObject& at = group.AddChild("Spawner" + std::to_string((side * look.rowsPerSide + r) * look.columns + c));
                    at.transform().SetLocalPosition({look.columnSpacing * static_cast<float>(c) - halfWidth, 0, blue ? -z : z});
                    at.transform().SetLocalRotation(blue ? facingRed : facingBlue);
                    // The spawner only receives its template and side here. A unit appears when
                    // SpawnUnit is called, as a child that takes over this place and rotation.
                    auto& spawner = at.Add<RenderTestUnitSpawner>();
                    spawner.unitTemplate = unit;
                    spawner.blueTeam = blue;
                }
        groups.emplace_back(group);
    }
    std::vector<Platform::Ref<RenderTestUnitSpawner>> heavies;
    const Platform::Prefab heavy = RenderTestUnitTemplate("RenderTestHeavy", look.heavy);
    for (int h = 0; h < look.heavySpawners; ++h) {
        Platform::GameObject& at = action.AddChild("Heavy" + std::to_string(h));
        const bool blue = h % 2 == 0;
        // Spreads the heavy spawners evenly about the centre, on the line between the two fronts:
        // four of them at spacing 4 stand at x -6, -2, 2 and 6. Even numbers are blue, odd ones
        // red.
        at.transform().SetLocalPosition({look.heavySpacing * (static_cast<float>(h) - static_cast<float>(look.heavySpawners - 1) / 2), 0, 0});
        at.transform().SetLocalRotation(blue ? facingRed : facingBlue);
        auto& spawner = at.Add<RenderTestUnitSpawner>();
        spawner.unitTemplate = heavy;
        spawner.blueTeam = blue;
        heavies.emplace_back(spawner);
    }

    std::vector<Platform::Prefab> spells;
    for (size_t i = 0; i < look.spellColors.size(); ++i) spells.push_back(Toolkit::PrefabOf(GraphicsTestSpellEffect(i, look)));
    std::vector<int> indexes;
    // Entry k must be the number under which kingdom k's scene is registered, NoMansLandScene + k.
    // A change to either side has to be made to both.
    for (int32_t k = 0; k < kingdoms; ++k) indexes.push_back(5 + k);

    Node ui = GraphicsTestPanels(kingdoms);
    // Fills the loader fields that no node binding covers. The lists are captured by copy as they
    // stand here, so they must be complete before this point.
    ui.Configure<L>([groups, heavies, spells, indexes, staticMeshesOf, action = Platform::Ref<Platform::GameObject>(action)](L& loader) {
        loader.staticMeshesOf = staticMeshesOf;
        loader.unitGroups = groups;
        loader.ulmogSpawners = heavies;
        loader.spellEffects = spells;
        loader.sceneIndexesByKingdom = indexes;
        loader.actionRoot = action;
    });
    Toolkit::BuildOn(scene.CreateRoot("GraphicsTestUI"), ui);
}

void SetUpGraphicsTestScenes(Platform::Engine& engine, const GraphicsTestSetup& setup) {
    Platform::Scenes& scenes = engine.scenes();
    // Without a scene builder the count drops to 0 whatever the setup asks for, so the dropdowns
    // offer no scene that was never registered.
    const int32_t kingdoms = setup.kingdomScene ? setup.kingdoms : 0;
    // The callback keeps its own copies of the look and the function, as it may run after the
    // caller's setup is gone.
    scenes.Register(0, "GraphicsTest", [kingdoms, look = setup.look, statics = setup.staticMeshesOf](Platform::Scene& scene) {
        BuildGraphicsTestScene(scene, kingdoms, look, statics);
    });
    // Nine kingdoms take scenes 5 to 13. Scene 5 is registered in either branch, here as kingdom
    // 0, so the count must be at least 1 when a builder is given.
    if (setup.kingdomScene) {
        for (int32_t k = 0; k < setup.kingdoms; ++k)
            scenes.Register(L::NoMansLandScene + k, "Kingdom" + std::to_string(k),
                            [build = setup.kingdomScene, k](Platform::Scene& scene) { build(scene, k); });
    } else {
        // The ground in strips across the field, so that the ones behind the camera drop out
        // whole rather than taking the ones in view with them; drawn before what stands on it.
        scenes.Register(L::NoMansLandScene, "NoMansLand", [look = setup.look](Platform::Scene& scene) {
            const Platform::MaterialPtr ground =
                Toolkit::MakeMaterial(Toolkit::Unlit("no man's land", look.noMansLandColor, look.noMansLandQueue));
            std::vector<Node> strips;
            // The defaults give 200 / 5 = 40 strips. The strip length must be above 0 or the loop
            // would not end, and a length that does not divide the field evenly lets the last
            // strip reach past its end.
            for (float z = -look.noMansLandHalfLength; z < look.noMansLandHalfLength; z += look.noMansLandStrip)
                strips.push_back(Node("Strip").Mesh(Toolkit::FlatRectMesh("no man's land", 0, -look.noMansLandHalfWidth,
                                                                                    look.noMansLandHalfWidth, z, z + look.noMansLandStrip),
                                                              ground));
            Toolkit::BuildOn(scene.CreateRoot("Ground"), Node("Ground").Children(std::move(strips)));
        });
    }
}

}  // namespace Quarrystone::Drovn::Game
