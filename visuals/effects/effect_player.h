#pragma once
// An effect as one thing that code starts and stops: the effect player plays and stops the parts an
// artist assembled under it (particle systems, scrolling-texture meshes, trail emitters and
// targeted lines) and hands its target to the lines. ScrollTexture scrolls a mesh's texture once
// (or in a loop) through its material's "_Offset". All times are game seconds, so a faster game
// speeds effects up with it.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/effects/line_effects.h"
#include "visuals/effects/trail_emitter.h"

namespace Quarrystone::Drovn::Game::Visuals {

class ScrollTexture final : public Platform::Component {
public:
    // ----- scene data -----
    bool playOnStart = false;
    bool loop = false;   // again each time a scroll ends (after startDelay each time)
    float startDelay = 0;
    Platform::Ref<Platform::MeshRenderer> mesh;
    float scrollTime = 0.5f;

    // ----- state -----
    bool meshValid = false;   // the mesh and a material with "_Offset"; set when it starts
    bool scrolling = false;
    float scrollProgress = 0;
    Platform::MaterialPtr mat;   // the mesh's own material

    void Play();
    // Starts a scroll (over again when one runs).
    void StartScroll();
    // Hides the mesh; "_Offset" keeps its value until the next scroll writes it.
    void Stop();

protected:
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(mesh); }

private:
    Platform::Routine DelayedStart(float delay);
};

class EffectPlayer final : public Platform::Component {
public:
    // ----- scene data -----
    bool playOnStart = false;
    float startDelay = 0;
    std::vector<Platform::Ref<Platform::ParticleSystem>> particleSystems;
    std::vector<Platform::Ref<ScrollTexture>> textureScrollers;
    std::vector<Platform::Ref<TrailEmitter>> trailEmitters;
    std::vector<Platform::Ref<TargetedLineRenderer>> targetedLineRenderers;
    // Set by the caller before Play: where the lines run to, and how far from its centre they end.
    Platform::Ref<Platform::GameObject> targetTransform;
    float targetRadius = 0;

    // After startDelay (each call its own wait, which Stop does not cancel) the parts start.
    void Play();
    // Particles, scrollers, emitters, then the lines: those with a target, or with a fixed end.
    void StartEffects();
    // Lines are stopped only with a target: a line played for a fixed end ends by its lifetime.
    void Stop();

protected:
    void OnStart() override;
    // After the parts' own start in the same frame (their pools and materials are ready).
    int ExecutionOrder() const override { return Platform::ExecutionBand::Default + 1; }
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(particleSystems);
        visit(textureScrollers);
        visit(trailEmitters);
        visit(targetedLineRenderers);
        visit(targetTransform);
    }

private:
    Platform::Routine DelayedStart(float delay);
};

}  // namespace Quarrystone::Drovn::Game::Visuals
