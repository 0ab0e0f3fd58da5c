/*
 * Builds four small test scenes from node trees and handles their mouse and buttons. Each set-up
 * function registers a build under scene index 0; the build makes the world, then the button
 * canvas, and BuildSimScene joins the two through the refs collected on the way. From then on the
 * dragger moves objects over the ground, while the buttons go through SimSceneControls, which
 * turns an object, steps the facing test or loads index 0 again. Sizes and places come from one
 * shared table of numbers.
 */
#include "debugtools/sim_scenes/sim_scenes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "platform/ui/ui_system.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Color;
using Toolkit::Node;

// The scenes' colours.
constexpr struct {
    Color background{0.08f, 0.09f, 0.11f, 1};
    Color obstacle{0.55f, 0.55f, 0.6f, 1};
    Color avoider{0.95f, 0.55f, 0.15f, 1};
    Color searcher{1, 1, 1, 1};
    Color facing{1, 1, 1, 1};
    Color desired{1, 0.85f, 0.1f, 1};
    Color target{0.9f, 0.25f, 0.3f, 1};
    Color button{0.22f, 0.3f, 0.45f, 1};
    Color label{1, 1, 1, 1};
} SimSceneColours;

// The one table that the builders below read and SimSceneNumbersTable hands out. Being at
// namespace scope, it can be used in the scene lambdas without a capture.
const SimSceneNumbers N;

// A flat disc of diameter 1 on the ground, its centre at the object's origin.
Platform::MeshPtr SimSceneDisc() {
    // Built on the first call and shared by every disc after that, so changing this mesh would
    // change all of them. Size and colour belong to the node instead.
    static const Platform::MeshPtr disc = [] {
        auto mesh = std::make_shared<Platform::Mesh>();
        mesh->name = "SimSceneDisc";
        constexpr int segments = 24;
        // Vertex 0 is the centre and the rim takes 1 to 24; the triangle indices below rely on
        // this order.
        mesh->vertices.push_back({0, 0, 0});
        mesh->uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
            mesh->vertices.push_back({0.5f * std::cos(a), 0, 0.5f * std::sin(a)});
            mesh->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The remainder closes the disc: the last segment, i = 23, gives the triangle 0, 24, 1
        // instead of reaching for a vertex 25.
        for (int i = 0; i < segments; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % segments});
        return mesh;
    }();
    return disc;
}

// A thin strip from the object's origin along its forward (+z), a little above the discs.
Platform::MeshPtr SimScenePointer() {
    static const Platform::MeshPtr pointer = Toolkit::FlatRectMesh("SimScenePointer", 0.01f, -0.05f, 0.05f, 0, N.pointerLength);
    return pointer;
}

Node SimSceneCamera() {
    // The quarter turn about x points the camera straight down at the ground. With an orthographic
    // view an object's size on the screen doesn't depend on its height, so the small lifts that
    // keep the pointers above the discs don't show.
    return Node("Camera").Position({0, N.cameraHeight, 0}).Rotation(Toolkit::Turn(90, {1, 0, 0})).With<Platform::Camera>()
               .Configure<Platform::Camera>([](Platform::Camera& camera) {
                             camera.isMain = true;
                             camera.orthographic = true;
                             camera.orthographicSize = N.viewHalfHeight;
                             camera.clearColor = SimSceneColours.background;
               });
}

Node SimSceneDiscNode(std::string name, glm::vec3 at, float scale, Color colour) {
    // The disc mesh has diameter 1, so scale is the diameter on the ground: 0.6 gives a radius of
    // 0.3. SceneDragger counts on the same relation when it works out an object's reach.
    return Node(std::move(name)).Position(at).Scale({scale, scale, scale})
               .Mesh(SimSceneDisc(), Toolkit::Unlit("SimSceneDisc", colour));
}

// The refs a scene's two builds hand back, wired to one another as an editor's fields would be.
struct SimSceneRefs {
    // The world build fills system, dragger and camera for every scene. The rest are filled only
    // where a node binds them; BuildSimScene tests cone, rectangle and facing, but takes target
    // and indicator for granted once facing is there.
    Platform::Ref<TestSpatialSystem> system;
    Platform::Ref<SceneDragger> dragger;
    Platform::Ref<Platform::Camera> camera;
    Platform::Ref<ConeTest> cone;
    Platform::Ref<RectangleTest> rectangle;
    Platform::Ref<FacingTest> facing;
    Platform::Ref<TestSpatialObject> target;
    Platform::Ref<Platform::GameObject> indicator;
    Platform::Ref<Platform::GameObject> turned;
};

// Obstacle i of a list, bound into the system and the dragger.
Node SimSceneObstacle(const std::string& name, glm::vec3 at, float scale) {
    // One object goes into two lists: the system's, which makes it part of the simulation, and the
    // dragger's, which lets the mouse move it.
    return SimSceneDiscNode(name, at, scale, SimSceneColours.obstacle).With<TestSpatialObject>()
               .Bind(&TestSpatialSystem::sceneSpatialObjects).Bind(&SceneDragger::draggables);
}

std::vector<Node> SimSceneObstacles(const std::vector<glm::vec3>& places, float scale) {
    std::vector<Node> nodes;
    for (size_t i = 0; i < places.size(); ++i) nodes.push_back(SimSceneObstacle("Obstacle" + std::to_string(i), places[i], scale));
    return nodes;
}

// The world of a scene: the system and the dragger on the root, the camera, the objects.
Node SimSceneWorld(std::string name, std::vector<Node> objects) {
    Node root(std::move(name));
    // Both components sit on the root, above the objects whose nodes bind themselves into their
    // lists.
    root.With<TestSpatialSystem>().Bind<SimSceneRefs>(&SimSceneRefs::system).With<SceneDragger>().Bind<SimSceneRefs>(&SimSceneRefs::dragger)
        .Configure<SceneDragger>([](SceneDragger& dragger) { dragger.pickRadius = N.pickRadius; });
    objects.insert(objects.begin(), SimSceneCamera().Bind<SimSceneRefs>(&SimSceneRefs::camera));
    return std::move(root.Children(std::move(objects)));
}

Node SimSceneButton(std::string name, size_t slot, void (SimSceneControls::*handler)()) {
    // Buttons form a row to the right: slot 0 lies at firstButtonAt, slot 2 two steps of
    // buttonStep further along.
    const glm::vec2 at = N.firstButtonAt + glm::vec2(N.buttonStep * static_cast<float>(slot), 0);
    // Copied before name is moved into the node below. Only this copy gets its underscores turned
    // into spaces, so "Turn_left" stays the node's name and "Turn left" is what the button shows.
    std::string label = name;
    for (char& c : label)
        if (c == '_') c = ' ';
    return Node(std::move(name)).Anchor(Toolkit::Anchor::TopLeft).At(at).Size(N.buttonSize).Image(SimSceneColours.button)
               .Button().OnClick(handler)
               .Children(Node("Label").Stretch().Text(label).FontSize(N.buttonFont).Color(SimSceneColours.label)
                                       .Align(Platform::TextAnchor::MiddleCenter).Hits(false));
}

struct SimSceneButtonLine {
    const char* name;   // "_" shows as a space
    void (SimSceneControls::*handler)();
};

Node SimSceneControlsCanvas(std::vector<SimSceneButtonLine> buttons) {
    std::vector<Node> nodes;
    for (size_t i = 0; i < buttons.size(); ++i) nodes.push_back(SimSceneButton(buttons[i].name, i, buttons[i].handler));
    // SimSceneControls sits on the canvas itself, above the buttons whose handlers are its
    // methods.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay).With<SimSceneControls>()
               .Configure<SimSceneControls>([](SimSceneControls& controls) { controls.turnStep = N.turnStep; })
               .Children(std::move(nodes));
}

// Builds a scene: its world, then its controls, wired.
void BuildSimScene(Platform::Scene& scene, const Node& world, std::vector<SimSceneButtonLine> buttons) {
    // The world comes first because its build returns the refs that the wiring below hands to the
    // dragger, the tests and the controls.
    SimSceneRefs refs = Toolkit::BuildOn<SimSceneRefs>(scene.CreateRoot("World"), world);
    Platform::GameObject& canvas = scene.CreateRoot("Controls");
    Toolkit::BuildOn(canvas, SimSceneControlsCanvas(std::move(buttons)));
    // Without a camera SceneDragger::OnFrame returns at once and nothing can be dragged.
    refs.dragger->camera = refs.camera;
    if (refs.cone) refs.cone->spatialSystem = refs.system;
    if (refs.rectangle) refs.rectangle->testSpatialSystem = refs.system;
    if (refs.facing) {
        refs.facing->targetObject = refs.target;
        refs.facing->desiredRotationIndicator = refs.indicator;
        // A scene with a facing test must bind an indicator that carries SimSceneFollow, as
        // neither is checked here.
        refs.indicator->Find<SimSceneFollow>()->leader = Platform::Ref<Platform::GameObject>(refs.facing->object());
    }
    SimSceneControls* controls = canvas.Find<SimSceneControls>();
    // Either ref may be empty: turned is set only in the cone and rectangle scenes, facing only in
    // the facing scene. The handlers test for that and then do nothing.
    controls->turned = refs.turned;
    controls->facing = refs.facing;
}

void SimSceneRegister(Platform::Engine& engine, std::string name, std::function<void(Platform::Scene&)> build) {
    // Index 0 is the one SimSceneControls::Restart loads, so a scene registered under another
    // index would not come back on a restart.
    engine.scenes().Register(0, std::move(name), std::move(build));
}

}  // namespace

const SimSceneNumbers& SimSceneNumbersTable() { return N; }

// ----- the scenes -----

void SetUpAvoidanceScene(Platform::Engine& engine) {
    SimSceneRegister(engine, "AvoidanceTest", [](Platform::Scene& scene) {
        std::vector<Node> objects = SimSceneObstacles(N.wall, N.wallScale);
        // Places and velocities are matched by position, so avoiderVelocities needs at least as
        // many entries as avoiders. Avoiders are not bound to the dragger and can't be moved with
        // the mouse.
        for (size_t i = 0; i < N.avoiders.size(); ++i) {
            const glm::vec2 v = N.avoiderVelocities[i];
            objects.push_back(
                SimSceneDiscNode("Avoider" + std::to_string(i), N.avoiders[i], 1, SimSceneColours.avoider).With<TestAvoidanceObject>()
                    .Configure<TestAvoidanceObject>([v](TestAvoidanceObject& avoider) {
                        // The casts cut any fraction towards zero, so 1.9 becomes 1. The velocity
                        // is captured by value because v ends with each pass of the loop.
                        avoider.DesiredVelocity = {static_cast<int64_t>(v.x), static_cast<int64_t>(v.y)};
                        avoider.MaxVelocityFixed = N.avoiderMaxVelocity;
                    })
                    .Bind(&TestSpatialSystem::testAvoidanceObjects));
        }
        BuildSimScene(scene, SimSceneWorld("AvoidanceTest", std::move(objects)), {{"Restart", &SimSceneControls::Restart}});
    });
}

void SetUpConeScene(Platform::Engine& engine) {
    SimSceneRegister(engine, "ConeTest", [](Platform::Scene& scene) {
        std::vector<Node> objects = SimSceneObstacles(N.obstacles, 1);
        // The same object is bound as the cone, as the one the turn buttons act on, and as a
        // draggable. ConeTest reads its transform every frame, so neither a turn nor a drag has to
        // tell it anything.
        objects.push_back(SimSceneDiscNode("Cone", N.searcherAt, N.searcherScale, SimSceneColours.searcher).With<ConeTest>()
                              .Configure<ConeTest>([](ConeTest& cone) {
                                            cone.coneRadius = N.coneRadius;
                                            cone.leftHeadingOffset = N.coneLeftOffset;
                                            cone.rightHeadingOffset = N.coneRightOffset;
                              })
                              .Bind<SimSceneRefs>(&SimSceneRefs::cone).Bind<SimSceneRefs>(&SimSceneRefs::turned)
                              .Bind(&SceneDragger::draggables));
        BuildSimScene(scene, SimSceneWorld("ConeTest", std::move(objects)),
                      {{"Turn_left", &SimSceneControls::TurnLeft}, {"Turn_right", &SimSceneControls::TurnRight},
                       {"Restart", &SimSceneControls::Restart}});
    });
}

void SetUpRectangleScene(Platform::Engine& engine) {
    SimSceneRegister(engine, "RectangleTest", [](Platform::Scene& scene) {
        std::vector<Node> objects = SimSceneObstacles(N.obstacles, 1);
        // Wired like the cone. Turning swings the rectangle about its near side, since the object
        // marks where the rectangle starts and not its centre.
        objects.push_back(
            SimSceneDiscNode("Rectangle", N.searcherAt, N.searcherScale, SimSceneColours.searcher).With<RectangleTest>()
                .Configure<RectangleTest>([](RectangleTest& rectangle) {
                    rectangle.length = N.rectangleLength;
                    rectangle.width = N.rectangleWidth;
                })
                .Bind<SimSceneRefs>(&SimSceneRefs::rectangle).Bind<SimSceneRefs>(&SimSceneRefs::turned).Bind(&SceneDragger::draggables));
        BuildSimScene(scene, SimSceneWorld("RectangleTest", std::move(objects)),
                      {{"Turn_left", &SimSceneControls::TurnLeft}, {"Turn_right", &SimSceneControls::TurnRight},
                       {"Restart", &SimSceneControls::Restart}});
    });
}

void SetUpFacingScene(Platform::Engine& engine) {
    SimSceneRegister(engine, "FacingTest", [](Platform::Scene& scene) {
        std::vector<Node> objects;
        // Only the target can be dragged here. FacingTest::OnFrame puts the facing object back at
        // its simulated place each frame, so a drag on that one would not last.
        objects.push_back(SimSceneDiscNode("Target", N.targetAt, 1, SimSceneColours.target).With<TestSpatialObject>()
                              .Bind<SimSceneRefs>(&SimSceneRefs::target).Bind(&SceneDragger::draggables));
        objects.push_back(
            SimSceneDiscNode("Facing", N.facingAt, 0.6f, SimSceneColours.facing).With<FacingTest>()
                .Configure<FacingTest>([](FacingTest& facing) {
                    facing.maximumRotationPerUpdate = N.maximumRotationPerUpdate;
                    facing.movementSpeed = N.movementSpeed;
                })
                .Bind<SimSceneRefs>(&SimSceneRefs::facing)
                .Children(Node("Pointer").Mesh(SimScenePointer(), Toolkit::Unlit("SimScenePointer", SimSceneColours.facing))));
        // Not a child of the facing object, whose turns would turn it too: it follows its place.
        objects.push_back(Node("DesiredRotation").Position(N.facingAt + glm::vec3(0, 0.01f, 0))
                              .Mesh(SimScenePointer(), Toolkit::Unlit("SimSceneDesired", SimSceneColours.desired))
                              .With<SimSceneFollow>().Bind<SimSceneRefs>(&SimSceneRefs::indicator));
        BuildSimScene(scene, SimSceneWorld("FacingTest", std::move(objects)),
                      {{"Calculate", &SimSceneControls::Calculate}, {"Turn", &SimSceneControls::Turn}, {"Move", &SimSceneControls::Move},
                       {"Restart", &SimSceneControls::Restart}});
    });
}

// ----- the dragger -----

void SceneDragger::OnFrame() {
    Platform::UiSystem& ui = Platform::UiSystem::Of(engine());
    const Platform::Input& input = ui.input();
    const Platform::Camera* eye = camera.get();
    if (!eye) return;
    // Letting go ends the drag. The frame goes on only if a press also began in it, so a press and
    // release within one frame still picks an object, which the next frame drops.
    if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) {
        held_ = {};
        if (!input.GetMouseButtonDown(0)) return;
    }
    const std::optional<glm::vec3> ground = eye->ScreenPointToGround(input.MousePosition());
    // Off the ground the held object stays where it is and stays held, so the drag resumes once
    // the pointer is back over ground.
    if (!ground) return;
    if (input.GetMouseButtonDown(0)) {
        held_ = {};
        // Because held_ is already cleared, a press that starts on the interface drags nothing,
        // even if the pointer then slides off the button.
        if (!ui.Raycast(input.MousePosition()).empty()) return;   // a press on a button
        float nearest = 0;
        for (const Platform::Ref<Platform::GameObject>& d : draggables) {
            Platform::GameObject* object = d.get();
            if (!object || !object->ActiveInHierarchy()) continue;
            const glm::vec3 at = object->transform().Position();
            // At least pickRadius, so small discs are easy to catch, and otherwise the disc's own
            // radius: an object scaled to 4 can be caught up to 2 from its centre.
            const float reach = std::max(pickRadius, 0.5f * std::abs(object->transform().LossyScale().x));
            const float distance = std::hypot(at.x - ground->x, at.z - ground->z);
            // The nearest centre wins where discs overlap, and at equal distance the earlier one
            // in the list. The test of held_ lets the first match in, whatever nearest holds.
            if (distance <= reach && (!held_ || distance < nearest)) {
                held_ = Platform::Ref<Platform::GameObject>(*object);
                nearest = distance;
                // Keeps the object from jumping to the pointer: pressed at x 3 with its centre at
                // 3.2, the offset is 0.2, and a pointer at 5 puts the centre at 5.2.
                grab_ = at - *ground;
            }
        }
        return;
    }
    if (Platform::GameObject* object = held_.get()) {
        const glm::vec3 at = object->transform().Position();
        // Only x and z follow the pointer; the object keeps its height and with it its place in
        // the stack of flat meshes.
        object->transform().SetPosition({ground->x + grab_.x, at.y, ground->z + grab_.z});
    }
}

// ----- the follower -----

void SimSceneFollow::OnLateFrame() {
    const Platform::GameObject* lead = leader.get();
    if (!lead) return;
    const glm::vec3 at = lead->transform().Position();
    const glm::vec3 own = transform().Position();
    // Taken in the late frame, after OnFrame has placed the leader, so the follower doesn't trail
    // a frame behind. Its own height is kept, as is its turn, which CalculateDesiredRotation sets.
    transform().SetPosition({at.x, own.y, at.z});
}

// ----- the controls -----

void SimSceneControls::TurnLeft() {
    // The heading is read in millidegrees and set in degrees: 30000 with a turnStep of 15 becomes
    // 30 - 15 = 15. It works on the transform alone, so it suits objects that read their heading
    // from there, as the cone and the rectangle do.
    if (Platform::GameObject* object = turned.get())
        SimSceneTurn(object->transform(), static_cast<float>(SimSceneHeading(object->transform())) / 1000.0f - turnStep);
}

void SimSceneControls::TurnRight() {
    if (Platform::GameObject* object = turned.get())
        SimSceneTurn(object->transform(), static_cast<float>(SimSceneHeading(object->transform())) / 1000.0f + turnStep);
}

void SimSceneControls::Calculate() {
    if (FacingTest* f = facing.get()) f->CalculateDesiredRotation();
}

void SimSceneControls::Turn() {
    // Takes over whatever was last calculated. Pressed again without a new Calculate it changes
    // nothing, and before the first one it sets the starting value of 0.
    if (FacingTest* f = facing.get()) f->TurnToDesiredRotation();
}

void SimSceneControls::Move() {
    // The step goes straight to the target whichever way the object faces, so it needs neither
    // Calculate nor Turn before it.
    if (FacingTest* f = facing.get()) f->MoveForward();
}

// Loads the scene anew in place of the running one, so drags, turns and steps are undone. This
// component goes with the old scene, so no code that uses it should follow the call.
void SimSceneControls::Restart() { engine().scenes().Load(0, Platform::LoadMode::Single); }

}  // namespace Quarrystone::Drovn::Game
