#pragma once
// Small effect parts for the effect components' tests, on any backend: a streak template, a line,
// a scrolled mesh and materials that carry the shader properties the effects write.

#include <glm/vec4.hpp>

#include <memory>

#include "platform/render/material.h"
#include "visuals/effects/line_effects.h"
#include "visuals/effects/trail_emitter.h"

namespace Quarrystone::Drovn::Game::Testing {

// A material of the effects' placeholder shader: "_Color" and, when asked, "_ScrollTimeOffset"
// and "_Offset".
inline Platform::MaterialPtr EffectMaterial(glm::vec4 color, bool scrollPhase = false, bool offset = false) {
    auto m = std::make_shared<Platform::Material>("Effects/Unlit");
    m->SetColor(color);
    if (scrollPhase) m->SetFloat(Platform::MaterialProperty::ScrollTimeOffset, 0.0f);
    if (offset) m->SetFloat(Platform::MaterialProperty::Offset, 0.0f);
    return m;
}

// A trail emitter on `parent` with its streak template as a child (a trail renderer of the colour
// on the streak's own object). The emitter builds its pool when it starts, in the next frame.
inline Visuals::TrailEmitter& AddTrailEmitter(Platform::GameObject& parent, int32_t pool, float perSecond,
                                              Visuals::FloatRange lifeTime, glm::vec4 color = glm::vec4(1.0f)) {
    Platform::GameObject& streak = parent.AddChild("Streak");
    auto& renderer = streak.Add<Platform::TrailRenderer>();
    renderer.SetSharedMaterial(EffectMaterial(color));
    renderer.minVertexDistance = 0.0f;
    auto& trail = streak.Add<Visuals::TrailEmitterTrail>();
    auto& emitter = parent.Add<Visuals::TrailEmitter>();
    emitter.trailTemplate = trail;
    emitter.maxTrails = pool;
    emitter.trailsPerSecond = perSecond;
    emitter.trailLifeTime = lifeTime;
    emitter.radiusOffset = {1.0f, 1.0f};
    return emitter;
}

// A targeted line on a new child of `parent`: a line renderer of the colour and the component.
inline Visuals::TargetedLineRenderer& AddTargetedLine(Platform::GameObject& parent, glm::vec4 color, float lifeTime = 1.0f) {
    Platform::GameObject& o = parent.AddChild("Line");
    auto& renderer = o.Add<Platform::LineRenderer>();
    renderer.SetSharedMaterial(EffectMaterial(color, true));
    auto& line = o.Add<Visuals::TargetedLineRenderer>();
    line.lineLifeTime = lifeTime;
    return line;
}

}  // namespace Quarrystone::Drovn::Game::Testing
