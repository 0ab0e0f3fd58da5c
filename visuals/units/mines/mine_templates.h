#pragma once
// The templates of the placed obstacles of our own placeholder art: the landmine and the
// anti-tank mine (a LandmineUnitVisualizer) and the barbed wire (a BarbedWireUnitVisualizer).
//
// Each is laid out as the other unit templates are: the root with its visualizer, side colours,
// sound source and sounds, the child "Model" (the sink transform) holding "Body", the unit's
// picture in the side's colour sized to the unit's radius, and "Target"; the child "Shadow", a
// dark blob. The mines' material dissolves ("_DissolveAmount", 1 whole, 0 gone) and their model
// holds a blinking triggered effect per side ("TriggeredRed", "TriggeredBlue"); the warning is a
// tone of their own.

#include <cstdint>

#include "platform/engine/engine.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {

// Unit ids of the bundled rules drawn by these templates.
inline constexpr int32_t LandmineUnitId = 48;
inline constexpr int32_t BarbedWireUnitId = 54;
inline constexpr int32_t AntiTankMineUnitId = 65;

struct MineTemplateLook {
    float spawnShowTime = 3.0f, damageShowTime = 2.0f;
    float triggeredAudioLoopDuration = 0.5f, warningSeconds = 0.15f;
    glm::vec4 triggeredColor{1.0f, 0.2f, 0.1f, 1.0f};
    // The wire: lowered this far, rising after the delay over the duration; its scale and turn.
    float wireSpawnOffsetY = -0.6f, wireRiseDelay = 0.3f, wireRiseDuration = 0.6f;
    float wireRotationMax = 180.0f;
    glm::vec2 wireScaleRange{0.8f, 1.2f};
};

// The template of a mine or wire unit id; null for any other id.
Platform::Prefab MineUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look = {},
                                            const MineTemplateLook& mine = {});

}  // namespace Quarrystone::Drovn::Game
