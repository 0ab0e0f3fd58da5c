#pragma once
// Where the water begins along the field's long axis, for the visualizers that treat units and
// vehicles in the water differently, and the ground marker of no-man's-land. Both are scene data
// of a battlefield; a field without a water-line manager has no water.

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/render/texture.h"

namespace Quarrystone::Drovn::Game::Visuals {

class WaterlineManager final : public Platform::Component {
public:
    // The most recently created manager, or null (no water: skip every test).
    static WaterlineManager* instance(Platform::Engine& engine) {
        return engine.Statics<Platform::InstanceSlot<WaterlineManager>>().live.get();
    }

    float destructionWaterline = 0;   // no decals or lasting smoke at a greater z
    float splashWaterline = 0;        // a unit at this z or more is in the water and splashes
    float tankTreadsWaterline = 0;    // no tread effects or tracks at a greater z
    Platform::Prefab soldierSplashEffect;   // copied onto a unit the first time it is in the water

protected:
    void OnCreate() override { engine().Statics<Platform::InstanceSlot<WaterlineManager>>().live = *this; }
};

// Marks the field's ground; its blends do nothing.
class NoMansLandVisualizer final : public Platform::Component {
public:
    static NoMansLandVisualizer* instance(Platform::Engine& engine) {
        return engine.Statics<Platform::InstanceSlot<NoMansLandVisualizer>>().live.get();
    }
    Platform::Ref<Platform::GameObject> groundMesh;   // scene data, not read

    void SetRedSideBlend(const Platform::TexturePtr& /*blendTex*/) {}
    void SetBlueSideBlend(const Platform::TexturePtr& /*blendTex*/) {}

protected:
    void OnCreate() override { engine().Statics<Platform::InstanceSlot<NoMansLandVisualizer>>().live = *this; }
};

}  // namespace Quarrystone::Drovn::Game::Visuals
