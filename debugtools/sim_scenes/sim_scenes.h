#pragma once
// The simulation test scenes of the development program (drovn-devscenes), built in code: a
// camera straight above the ground, placeholder discs for the objects (the mouse drags the
// obstacles, the search shapes and the facing test's target), the debug lines of the tests, and a
// small canvas of buttons for each scene's own controls.
//
//   avoidance  obstacles and avoiders in the test partition (Restart)
//   cone       a cone query over obstacles (Turn left, Turn right, Restart)
//   rectangle  a rectangle query over obstacles (Turn left, Turn right, Restart)
//   facing     a point turning and moving towards a target (Calculate, Turn, Move, Restart)
//
// Each setup registers build index 0 with the engine; the caller boots it.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "debugtools/sim_scenes/facing_test.h"
#include "debugtools/sim_scenes/search_tests.h"
#include "debugtools/sim_scenes/test_spatial.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace Quarrystone::Drovn::Game {

void SetUpAvoidanceScene(Platform::Engine& engine);
void SetUpConeScene(Platform::Engine& engine);
void SetUpRectangleScene(Platform::Engine& engine);
void SetUpFacingScene(Platform::Engine& engine);

// The scenes' numbers (world units on the ground unless noted), read by their tests too.
struct SimSceneNumbers {
    float cameraHeight = 20;
    float viewHalfHeight = 8;             // the orthographic camera's half view
    float pickRadius = 0.6f;              // a press this near a draggable's centre (or on its disc) takes it
    float turnStep = 15;                  // degrees per press of Turn left / Turn right
    glm::vec3 searcherAt{0, 0, -4};       // the cone's and the rectangle's object
    float searcherScale = 0.6f;
    // Obstacles of the search scenes: two inside the shapes, two outside.
    std::vector<glm::vec3> obstacles{{0, 0, 0}, {-1.5f, 0, 1.5f}, {5, 0, 0}, {-6, 0, 2}};
    int64_t coneRadius = 6000;
    int32_t coneLeftOffset = -30000, coneRightOffset = 30000;
    int64_t rectangleLength = 8000, rectangleWidth = 3000;
    // The avoidance scene: a wall of obstacles and two avoiders heading through it.
    std::vector<glm::vec3> wall{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    float wallScale = 1.5f;
    std::vector<glm::vec3> avoiders{{-0.5f, 0, -6}, {0.5f, 0, 6}};
    std::vector<glm::vec2> avoiderVelocities{{0, 1500}, {0, -1500}};   // milli-units per second
    int32_t avoiderMaxVelocity = 1500;
    // The facing scene.
    glm::vec3 facingAt{0, 0, 0};
    glm::vec3 targetAt{4, 0, 3};
    int64_t maximumRotationPerUpdate = 15000;
    int32_t movementSpeed = 500;
    float pointerLength = 1.5f;           // the facing and desired-rotation pointers
    // The buttons: along the top left, in pixels.
    glm::vec2 buttonSize{130, 36};
    glm::vec2 firstButtonAt{12, -12};     // from the top-left corner to the first button's
    float buttonStep = 142;
    float buttonFont = 18;
};
const SimSceneNumbers& SimSceneNumbersTable();

// Drags the scene's draggable objects over the ground with the mouse (or the first touch): a
// press on one (not on a button) takes it, moving the pointer moves it, a release lets it go.
class SceneDragger final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> draggables;
    Platform::Ref<Platform::Camera> camera;
    float pickRadius = 0.6f;
    Platform::GameObject* Held() const noexcept { return held_.get(); }

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(draggables);
        visit(camera);
        visit(held_);
    }

private:
    Platform::Ref<Platform::GameObject> held_;
    glm::vec3 grab_{0.0f};   // the held object's place less the pointer's ground point
};

// Keeps its object over the leader's place on the ground (its own height kept).
class SimSceneFollow final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> leader;

protected:
    void OnLateFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(leader); }
};

// The buttons' handlers.
class SimSceneControls final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> turned;   // the search scenes' searcher
    Platform::Ref<FacingTest> facing;
    float turnStep = 15;

    void TurnLeft();
    void TurnRight();
    void Calculate();
    void Turn();
    void Move();
    // Opens the scene afresh.
    void Restart();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(turned);
        visit(facing);
    }
};

}  // namespace Quarrystone::Drovn::Game
