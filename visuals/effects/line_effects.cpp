/*
 * Draws lines that live for a while: one that runs to a target or fixed point and may fade, one
 * that collapses towards an end, and one whose points follow anchors. A targeted line goes from
 * Play, perhaps through a delay, to StartLine; OnFrame then keeps its points current while
 * isVisible holds, and the Fade routine colours it and finally calls Stop. The trail runs its
 * whole collapse in one routine, while the mover just copies anchor positions each frame.
 */
#include "visuals/effects/line_effects.h"

#include <glm/geometric.hpp>

#include "platform/render/material.h"
#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {
constexpr std::string_view LineEffectsLayer = "Effects";
constexpr float AheadDistance = 0.1f;          // of a line with neither a target nor a fixed end
constexpr float ParticleWarmUp = 0.01f;        // end-point particles start this far in
constexpr float ScrollPhaseRange = 3.0f;       // "_ScrollTimeOffset" is drawn in 0..3
}  // namespace

// ---- the targeted line -----------------------------------------------------------------------

Platform::AnimationCurve TargetedLineRenderer::ConstantFade() { return ConstantOneCurve(); }

void TargetedLineRenderer::OnCreate() {
    if (auto* line = object().Find<Platform::LineRenderer>()) lineRenderer = *line;
}

void TargetedLineRenderer::OnStart() {
    if (Platform::LineRenderer* line = lineRenderer.get()) {
        // The colours serve Fade alone, which runs only with a positive lifetime. The faded colour
        // keeps the same red, green and blue with alpha 0, so the line turns transparent without
        // changing hue.
        if (lineLifeTime > 0) {
            const Platform::Material* material = line->material();
            startColor = material ? material->color() : glm::vec4(1.0f);
            fadeColor = glm::vec4(glm::vec3(startColor), 0.0f);
        }
        // Hidden before a possible Play, which would otherwise be undone here.
        line->SetEnabled(false);
    }
    if (playOnStart) Play();
}

void TargetedLineRenderer::Play() {
    if (startDelay > 0) StartRoutine(DelayedStart(startDelay));
    else StartLine();
}

Platform::Routine TargetedLineRenderer::DelayedStart(float delay) {
    co_await Platform::WaitSeconds(delay);
    StartLine();
}

void TargetedLineRenderer::StartLine() {
    // A line played before: its fade ends, and Stop drops a fixed end point set since.
    if (lineSequence) {
        // The old fade has to end first, or it would go on writing colours and stop the new line
        // when its own time ran out.
        StopRoutine(lineSequence);
        Stop();
    }
    isVisible = true;
    Platform::LineRenderer* line = lineRenderer.get();
    if (line) {
        Platform::Material* material = line->material();
        // The random offset gives lines started together different scroll phases.
        if (material && material->HasProperty(Platform::MaterialProperty::ScrollTimeOffset))
            material->SetFloat(Platform::MaterialProperty::ScrollTimeOffset, engine().random().Range(0.0f, ScrollPhaseRange));
        // The three points must exist before PlacePoints writes indices 0 to 2.
        line->SetPositionCount(3);
        line->useWorldSpace = true;
        PlacePoints();
        if (overrideLineWidth) line->widthMultiplier = lineWidth;
        line->SetEnabled(true);
    }
    // Placed now so that the effect does not wait for the next OnFrame, which also turns it.
    if (Platform::GameObject* effect = endPointEffect.get()) effect->transform().SetPosition(GetEndPointPosition());
    if (Platform::ParticleSystem* particles = endPointParticles.get()) {
        particles->Simulate(ParticleWarmUp, true, true);
        particles->Play();
    }
    // With a lifetime of zero or less the line stays until Stop is called. The test also protects
    // Fade, which divides by the lifetime.
    if (lineLifeTime > 0) lineSequence = StartRoutine(Fade());
}

void TargetedLineRenderer::PlacePoints() {
    Platform::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    const glm::vec3 start = transform().Position();
    const glm::vec3 end = GetEndPointPosition();
    line->SetPosition(0, start);
    line->SetPosition(1, (start + end) * 0.5f);
    line->SetPosition(2, end);
}

// A fixed point wins over a target, and a target over the short stub straight ahead. With the line
// at (0, 0, 0), a target centre at (10, 0, 0) and an offset of 2, the end is (8, 0, 0).
glm::vec3 TargetedLineRenderer::GetEndPointPosition() const {
    if (useFixedEndPoint) return fixedEndPoint;
    const glm::vec3 own = transform().Position();
    if (const Platform::GameObject* aim = target.get()) {
        const glm::vec3 centre = aim->transform().Position();
        const glm::vec3 towards = own - centre;
        const float length = glm::length(towards);
        // On the rim facing the line's start (at the centre when the two coincide).
        return length > 1e-5f ? centre + towards / length * endPointOffset : centre;
    }
    return own + Forward(transform()) * AheadDistance;
}

// Start and end are read anew each frame, so the line follows both its own object and a moving
// target.
void TargetedLineRenderer::OnFrame() {
    if (!lineRenderer || !isVisible) return;
    PlacePoints();
    if (Platform::GameObject* effect = endPointEffect.get()) {
        effect->transform().SetPosition(GetEndPointPosition());
        // The effect faces back along the line, towards its start; it must be moved first, as the
        // direction is taken from its new position.
        LookAt(effect->transform(), transform().Position());
    }
}

Platform::Routine TargetedLineRenderer::Fade() {
    lineProgress = 0;
    float stopFraction = 0;
    if (const Platform::ParticleSystem* particles = endPointParticles.get())
        stopFraction = Clamp01((1.0f - particles->duration) / lineLifeTime);
    // Progress is tested before it grows, so the last pass reaches fraction 1. With a lifetime of
    // 0.5 and frames of 0.2 the passes see 0.2, 0.4 and 0.6, and Stop follows one frame later.
    while (lineProgress <= lineLifeTime) {
        lineProgress += engine().time().Delta();
        const float fraction = FractionOf(lineProgress, lineLifeTime);
        if (Platform::ParticleSystem* particles = endPointParticles.get())
            if (particles->IsPlaying() && fraction >= stopFraction) particles->Stop();
        // A curve value of 1 gives the full start colour and 0 the transparent one. The references
        // are fetched again each frame because the objects may go while the routine waits.
        if (Platform::LineRenderer* line = lineRenderer.get())
            if (Platform::Material* material = line->material())
                material->SetColor(LerpColor(fadeColor, startColor, lineFadeCurve.Evaluate(fraction)));
        co_await Platform::NextFrame();
    }
    Stop();
}

// Leaves a running Fade alone: it goes on and calls Stop again at its end. The fixed end point is
// forgotten, so it must be set again before each play that needs it.
void TargetedLineRenderer::Stop() {
    useFixedEndPoint = false;
    isVisible = false;
    if (Platform::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
    if (Platform::ParticleSystem* particles = endPointParticles.get()) particles->Stop();
}

// Passing true also ends the fade, so no later colour change or second Stop comes from it.
void TargetedLineRenderer::Stop(bool stopFade) {
    if (stopFade && lineSequence) StopRoutine(lineSequence);
    Stop();
}

// ---- the collapsing trail --------------------------------------------------------------------

void CollapsingTrail::StartCollapse(glm::vec3 end) {
    endPoint = end;
    if (auto* line = object().Find<Platform::LineRenderer>()) {
        lineRenderer = *line;
        line->sortingLayerName = LineEffectsLayer;
        // Shown for this collapse (the last one left it off).
        line->SetEnabled(true);
    } else {
        // Forgets a line found by an earlier call; the routine still runs its time but draws
        // nothing.
        lineRenderer.reset();
    }
    StartRoutine(Collapse());
}

Platform::Routine CollapsingTrail::Collapse() {
    collapseProgress = 0;
    if (Platform::LineRenderer* line = lineRenderer.get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
    }
    // A duration of zero still gives one pass, since 0 <= 0, and the fraction is then 1.
    while (collapseProgress <= collapseDuration) {
        collapseProgress += engine().time().Delta();
        // The curve may be read past its end: progress 0.6 of a duration of 0.5 gives 1.2. Only
        // the resulting weight is clamped.
        const float w = collapseCurve.Evaluate(RawFractionOf(collapseProgress, collapseDuration));
        if (Platform::LineRenderer* line = lineRenderer.get()) {
            const glm::vec3 here = transform().Position();
            line->SetPosition(0, here);
            // Weight 0 puts the far point on endPoint, and weight 1 draws it in to the object,
            // leaving a line of no length.
            line->SetPosition(1, endPoint + (here - endPoint) * Clamp01(w));
        }
        co_await Platform::NextFrame();
    }
    if (Platform::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
}

// ---- the line mover --------------------------------------------------------------------------

void LineRendererMover::OnCreate() {
    if (auto* line = object().Find<Platform::LineRenderer>()) lr = *line;
}

// Call this before AddPosition, with a count that covers each index to be set.
void LineRendererMover::SetMaxPositions(int positionCount) {
    if (Platform::LineRenderer* line = lr.get()) line->SetPositionCount(positionCount);
}

// Anchors are appended, and OnFrame takes their place in the list as the point index. They must
// therefore be added in the order 0, 1, 2, or a point jumps to another anchor on the next frame.
// The starting position is used as given, without the vertical offset.
void LineRendererMover::AddPosition(int positionIndex, const Platform::Ref<Platform::GameObject>& positionAnchor,
                                    glm::vec3 startingPosition) {
    positions.push_back(positionAnchor);
    if (Platform::LineRenderer* line = lr.get()) line->SetPosition(positionIndex, startingPosition);
}

void LineRendererMover::OnFrame() {
    Platform::LineRenderer* line = lr.get();
    if (!line) return;
    // An anchor that has gone keeps its slot, so the other indices do not shift and its point
    // stays where it was last.
    for (size_t i = 0; i < positions.size(); ++i)
        if (const Platform::GameObject* anchor = positions[i].get())
            line->SetPosition(static_cast<int>(i), anchor->transform().Position() + glm::vec3(0, verticleOffset, 0));
}

}  // namespace Quarrystone::Drovn::Game::Visuals
