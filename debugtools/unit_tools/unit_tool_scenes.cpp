/*
 * Builds three development scenes in code: rows of units under a top-down camera, one animated
 * unit, and a terrain whose splat map can be painted. Each builder creates root objects on the
 * scene it is given, then describes its meshes and controls as Toolkit nodes, which become objects
 * when BuildOn is called. Components are added before the step that looks them up, because the
 * results of Find are dereferenced unchecked. The set-up functions register a builder with the
 * engine, and the two button handlers at the end pass presses on to the splat painter.
 */
#include "debugtools/unit_tools/unit_tool_scenes.h"

#include <glm/gtc/quaternion.hpp>

#include "debugtools/unit_tools/brute_test_controller.h"
#include "debugtools/unit_tools/dev_controls.h"
#include "debugtools/unit_tools/unit_test_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;

namespace {

// The canvases' numbers: a landscape reference screen, the controls down its left side.
constexpr struct {
    int order = 10;
    glm::vec2 reference{1280, 720};
    // Rows go downwards, so top is negative and step is subtracted once per row.
    float left = 20, top = -20, step = 56;
    glm::vec2 textSize{360, 44};
    float groundHalf = 40;
} UT;

// Returns the root rather than the camera, so a caller can Find the Camera and change its
// projection afterwards.
Platform::GameObject& UnitToolCamera(Platform::Scene& scene, glm::vec3 at, glm::quat turn, glm::vec4 clear) {
    Platform::GameObject& root = scene.CreateRoot("Camera");
    root.transform().SetLocalPosition(at);
    root.transform().SetLocalRotation(turn);
    auto& camera = root.Add<Platform::Camera>();
    camera.isMain = true;
    camera.clearColor = clear;
    return root;
}

Platform::GameObject& UnitToolGround(Platform::Scene& scene, const char* name, float half, glm::vec4 color) {
    Platform::GameObject& root = scene.CreateRoot(name);
    Toolkit::BuildOn(root, Node(name).Mesh(Toolkit::FlatRectMesh(std::string(name) + " quad", 0, -half, half, -half, half),
                                           Toolkit::Unlit(name, color)));
    return root;
}

// A positive turn about x swings +z towards -y: 90 degrees sends it to (0, -1, 0), straight down,
// and 45 to about (0, -0.71, 0.71). From the default side camera position (0, 10, -10) that second
// direction passes through the origin.
glm::quat UnitToolLookDown(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

Node UnitToolCanvas(std::string name) {
    return Node(std::move(name)).Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, UT.order).Scaler(UT.reference, 0.5f);
}

// Row 0 is at (20, -20) and row 3 at (20, -20 - 56 * 3) = (20, -188).
glm::vec2 UnitToolRow(int row) { return {UT.left, UT.top - UT.step * static_cast<float>(row)}; }

}  // namespace

std::vector<DevUnitModel> PlaceholderUnitModels(const UnitToolsLook& look) {
    std::vector<DevUnitModel> models;
    for (size_t i = 0; i < look.placeholderColors.size(); ++i) {
        const std::string name = "Box" + std::to_string(i);
        // The name, colour and size are captured by value: look may be a default argument that
        // dies with the caller's expression, while the prefab can run much later.
        models.push_back({name, [name, color = look.placeholderColors[i], size = look.placeholderSize](Platform::GameObject& root) {
                              Toolkit::BuildOn(root, Node("").Children(Node("Body").Mesh(Toolkit::BoxMesh(name, size, 0.8f, 0.6f),
                                                                                          Toolkit::Unlit(name, color))));
                          }});
    }
    return models;
}

std::shared_ptr<const Platform::AnimatorController> BruteTestAnimatorController() {
    // Built on the first call and shared by all callers after that, hence the pointer to const.
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        using Platform::AnimatorCondition;
        using Platform::AnimatorParameterType;
        auto c = std::make_shared<Platform::AnimatorController>();
        // None of the transitions below tests AttackSide; it is a value that can be set without
        // changing the state.
        c->parameters = {{"Walk", AnimatorParameterType::Bool},
                         {"AttackSide", AnimatorParameterType::Float, 1.0f},
                         {"Entrance", AnimatorParameterType::Trigger},
                         {"Attack", AnimatorParameterType::Trigger}};
        // The transitions name states by position in this list: 0 Idle, 1 Walk, 2 Entrance, 3
        // Attack. Inserting or reordering a state means renumbering them.
        c->states = {{"Idle", 1.0f, 1.0f, true, "", {}},
                     {"Walk", 0.8f, 1.0f, true, "", {}},
                     {"Entrance", 1.5f, 1.0f, false, "", {}},
                     {"Attack", 0.6f, 1.0f, false, "", {}}};
        const auto when = [](int from, int to, AnimatorCondition condition) {
            Platform::AnimatorTransition t;
            t.from = from;
            t.to = to;
            t.conditions = {std::move(condition)};
            // Matters for the transitions from any state: a new Attack trigger may restart Attack
            // while it is already playing.
            t.canTransitionToSelf = true;
            return t;
        };
        // Has no condition, just an exit time, so a one-off state plays out and returns to Idle.
        // If Walk is still set by then, the 0 to 1 transition leads on from Idle.
        const auto back = [](int from) {
            Platform::AnimatorTransition t;
            t.from = from;
            t.to = 0;
            t.hasExitTime = true;
            return t;
        };
        c->transitions = {when(Platform::AnimatorTransition::kAnyState, 3, {"Attack", AnimatorCondition::Mode::If, 0}),
                          when(Platform::AnimatorTransition::kAnyState, 2, {"Entrance", AnimatorCondition::Mode::If, 0}),
                          when(0, 1, {"Walk", AnimatorCondition::Mode::If, 0}),
                          when(1, 0, {"Walk", AnimatorCondition::Mode::IfNot, 0}),
                          back(2),
                          back(3)};
        return c;
    }();
    return controller;
}

// Makes a new texture and material on each call, so two materials never share painted pixels.
Platform::MaterialPtr SplatPaintingMaterial(int size, glm::vec4 color) {
    auto splat = std::make_shared<Platform::Texture>();
    splat->name = "Splat";
    splat->width = splat->height = size;
    // Four channels per pixel, multiplied as size_t so that a large size does not overflow int. A
    // size of 16 gives 16 * 16 * 4 = 1024 values, of which the loop below sets 256.
    splat->pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (size_t i = 0; i < splat->pixels.size(); i += 4) splat->pixels[i] = 255;   // all the first ground
    // The property takes its id and name from SplatMapPainter's own constant, so both sides refer
    // to the same texture slot.
    auto material = std::make_shared<Platform::Material>(
        "SplatMap", std::vector<Platform::Material::Property>{{Platform::PropertyToId(SplatMapPainter::SplatProperty),
                                                              SplatMapPainter::SplatProperty, Platform::TexturePtr(splat)}});
    material->name = "SplatMap";
    material->SetColor(color);
    return material;
}

// The models are taken by value so that an empty list can be replaced here by the placeholders.
void BuildUnitTestScene(Platform::Scene& scene, std::vector<DevUnitModel> models, const UnitToolsLook& look) {
    if (models.empty()) models = PlaceholderUnitModels(look);
    // unitCameraOver holds x and z, so its y goes into the third coordinate: the defaults put the
    // camera at (2, 60, -1).
    Platform::GameObject& camera = UnitToolCamera(scene, {look.unitCameraOver.x, look.unitCameraHeight, look.unitCameraOver.y},
                                                  UnitToolLookDown(90), look.clearColor);
    auto& cam = *camera.Find<Platform::Camera>();
    cam.orthographic = true;
    // Half the view's height: 26 shows 52 units from top to bottom, whatever the camera's height.
    cam.orthographicSize = look.unitCameraSize;
    UnitToolGround(scene, "Ground", UT.groundHalf, look.groundColor);

    Platform::GameObject& templates = scene.CreateRoot("UnitTemplates");
    std::vector<Platform::Ref<Platform::GameObject>> units;
    std::vector<std::string> names;
    for (const DevUnitModel& m : models) {
        Platform::GameObject& unit = templates.AddChild(m.name);
        // A model without a prefab still gets its bare object and its name, which keeps units and
        // names the same length. Option i of the Unit dropdown therefore stands for units[i].
        if (m.model) m.model(unit);
        units.emplace_back(unit);
        names.push_back(m.name);
    }

    std::vector<std::string> counts;
    // Asks for choices 0, 1, 2 and so on until a count is not positive, so an option's index is
    // also the number that CountOfChoice takes.
    for (int32_t v = 0; UnitTestManager::CountOfChoice(v) > 0; ++v) counts.push_back(std::to_string(UnitTestManager::CountOfChoice(v)));
    const DevControlLook controls;
    DevControlLook texts;
    texts.size = UT.textSize;
    // Positions come from the row numbers, not from the order of the children: Unit is listed last
    // but stands at the top, in row 0.
    Node ui = UnitToolCanvas("UnitTestUI").With<UnitTestManager>().Children(
        DevText("FrameTime", "", UnitToolRow(3), texts).Bind(&UnitTestManager::avgFrameTime),
        DevText("FrameRate", "", UnitToolRow(4), texts).Bind(&UnitTestManager::frameRate),
        DevDropdown("Material", {"Default"}, 0, UnitToolRow(2), controls)
            .OnValueChanged(&UnitTestManager::UnitMaterialChosen).Bind(&UnitTestManager::unitMaterialDropdown),
        DevDropdown("Count", counts, 0, UnitToolRow(1), controls)
            .OnValueChanged(&UnitTestManager::UnitCountChosen).Bind(&UnitTestManager::unitCountDropdown),
        DevDropdown("Unit", names, 0, UnitToolRow(0), controls)
            .OnValueChanged(&UnitTestManager::UnitChosen).Bind(&UnitTestManager::unitDropdown));
    // The references are copied into the callback, so it does not depend on this function's local
    // list.
    ui.Configure<UnitTestManager>([units](UnitTestManager& manager) { manager.testUnits = units; });
    Toolkit::BuildOn(scene.CreateRoot("UnitTestUI"), ui);
}

void BuildBruteTestScene(Platform::Scene& scene, const UnitToolsLook& look) {
    UnitToolCamera(scene, look.sideCameraAt, UnitToolLookDown(45), look.clearColor);
    UnitToolGround(scene, "Ground", UT.groundHalf, look.groundColor);
    Platform::GameObject& unit = scene.CreateRoot("BruteUnit");
    const std::vector<DevUnitModel> models = PlaceholderUnitModels(look);
    // Uses the first placeholder alone; with no placeholder colours the unit has no mesh but is
    // still animated and controlled.
    if (!models.empty()) models.front().model(unit);
    unit.Add<Platform::Animator>().SetController(BruteTestAnimatorController());
    auto& brute = unit.Add<DrovnBruteTestController>();
    brute.animator = *unit.Find<Platform::Animator>();
}

void BuildSplatPainterScene(Platform::Scene& scene, const UnitToolsLook& look) {
    UnitToolCamera(scene, look.sideCameraAt, UnitToolLookDown(45), look.clearColor);
    Platform::GameObject& terrain = UnitToolGround(scene, "Terrain", look.terrainHalfSize, look.terrainColor);
    terrain.Add<Platform::MeshCollider>().SetEnabled(false);
    auto& painter = terrain.Add<SplatMapPainter>();
    // Relies on UnitToolGround having built the mesh on the root itself, not on a child.
    painter.targetMesh = *terrain.Find<Platform::MeshRenderer>();

    Node ui = UnitToolCanvas("SplatPainterUI").With<SplatPainterControls>().Children(
        DevButton("Paint", "Paint", UnitToolRow(0)).OnClick(&SplatPainterControls::Paint),
        DevButton("Done", "Done", UnitToolRow(1)).OnClick(&SplatPainterControls::Done));
    // The material is made once, here, and the same one is handed over at every press of Paint.
    // The painter is held as a Ref, which the handlers check before use.
    ui.Configure<SplatPainterControls>([material = SplatPaintingMaterial(look.splatSize, look.paintingColor),
                                        target = Platform::Ref<SplatMapPainter>(painter)](SplatPainterControls& controls) {
        controls.paintingMaterial = material;
        controls.painter = target;
    });
    Toolkit::BuildOn(scene.CreateRoot("SplatPainterUI"), ui);
}

void SetUpBruteTestScene(Platform::Engine& engine) {
    // The lambda supplies the default look, since default arguments are not part of a function's
    // type. Both set-ups take index 0, so they are alternatives for a program, not a pair.
    engine.scenes().Register(0, "BruteTest", [](Platform::Scene& scene) { BuildBruteTestScene(scene); });
}

void SetUpSplatPainterScene(Platform::Engine& engine) {
    engine.scenes().Register(0, "SplatPainter", [](Platform::Scene& scene) { BuildSplatPainterScene(scene); });
}

void SplatPainterControls::Paint() {
    // Paint acts while the tool is off and Done while it is on, so repeated presses of the same
    // button do nothing. An empty painter reference makes both do nothing.
    if (SplatMapPainter* p = painter.get(); p && !p->toolEnabled) p->EnablePainting(paintingMaterial);
}

void SplatPainterControls::Done() {
    if (SplatMapPainter* p = painter.get(); p && p->toolEnabled) p->DisablePainting();
}

}  // namespace Quarrystone::Drovn::Game
