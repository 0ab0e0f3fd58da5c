#pragma once
// Straight-line effects drawn with a line renderer:
//   - TargetedLineRenderer: a three-point line from its object to an end point (a fixed point, a
//     target's rim, or just ahead of the object), with an optional end-point effect and particles,
//     fading out over its lifetime;
//   - CollapsingTrail: a two-point line whose far end slides from a given point back onto its
//     object;
//   - LineRendererMover: keeps a line's points on a list of anchors, raised by a height.
// All times are game seconds.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/lines.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"

namespace Quarrystone::Drovn::Game::Visuals {

class TargetedLineRenderer final : public Platform::Component {
public:
    // ----- scene data -----
    bool playOnStart = false;
    float startDelay = 0;
    float lineLifeTime = 1;   // > 0: fades over this time, then stops; otherwise stays until stopped
    // Colour weight by life fraction: 1 the start colour, 0 transparent.
    Platform::AnimationCurve lineFadeCurve = ConstantFade();
    Platform::Ref<Platform::GameObject> target;
    Platform::Ref<Platform::GameObject> endPointEffect;   // placed at the end point, turned to the start
    Platform::Ref<Platform::ParticleSystem> endPointParticles;
    float endPointOffset = 0;   // from the target's centre towards the line's start
    bool useFixedEndPoint = false;
    glm::vec3 fixedEndPoint{0.0f};
    bool overrideLineWidth = false;
    float lineWidth = 1;

    // ----- state -----
    bool isVisible = false;
    Platform::Ref<Platform::LineRenderer> lineRenderer;   // on this object, taken at creation
    glm::vec4 startColor{1.0f};
    glm::vec4 fadeColor{1.0f, 1.0f, 1.0f, 0.0f};
    float lineProgress = 0;
    Platform::RoutineId lineSequence;   // the latest fade routine; kept after it ends

    void Play();
    void StartLine();
    // Hides the line and stops its particles; drops a fixed end point. A running fade goes on.
    void Stop();
    // With true, also ends the fade routine.
    void Stop(bool stopFade);
    glm::vec3 GetEndPointPosition() const;

    static Platform::AnimationCurve ConstantFade();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(target);
        visit(endPointEffect);
        visit(endPointParticles);
        visit(lineRenderer);
    }

private:
    void PlacePoints();
    Platform::Routine DelayedStart(float delay);
    Platform::Routine Fade();
};

class CollapsingTrail final : public Platform::Component {
public:
    // ----- scene data -----
    float collapseDuration = 0.5f;
    Platform::AnimationCurve collapseCurve = Platform::AnimationCurve::Linear();

    // ----- state -----
    bool active = false;   // kept for callers; never set here
    glm::vec3 endPoint{0.0f};
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    float collapseProgress = 0;

    // The far end starts at `end` and slides onto the object over the collapse.
    void StartCollapse(glm::vec3 end);

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(lineRenderer); }

private:
    Platform::Routine Collapse();
};

class LineRendererMover final : public Platform::Component {
public:
    // ----- scene data -----
    std::vector<Platform::Ref<Platform::GameObject>> positions;   // one anchor per line point, by list index
    float verticleOffset = 1;

    // ----- state -----
    Platform::Ref<Platform::LineRenderer> lr;   // on this object, taken at creation

    void SetMaxPositions(int positionCount);
    // Appends the anchor and sets line point `positionIndex` to the starting position (the anchor
    // then drives the point of its list index).
    void AddPosition(int positionIndex, const Platform::Ref<Platform::GameObject>& positionAnchor, glm::vec3 startingPosition);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(positions);
        visit(lr);
    }
};

}  // namespace Quarrystone::Drovn::Game::Visuals
