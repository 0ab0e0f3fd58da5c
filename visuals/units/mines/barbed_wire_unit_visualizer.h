#pragma once
// A coil of barbed wire of a random size and turn that rises out of the ground after a delay:
// its sink transform starts spawnOffsetY below its rest, waits spawnRiseDelay seconds from the
// first frame, rises to the local origin over spawnRiseDuration seconds and is put back at rest.
// The size and turn come from the engine's random source, never the battle's.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

class BarbedWireUnitVisualizer final : public UnitVisualizer {
public:
    // ----- set on the template -----
    float spawnOffsetY = -1.0f;
    float spawnRiseDuration = 0.5f;
    float spawnRiseDelay = 0.3f;
    float randomRotationMax = 180.0f;   // degrees
    glm::vec2 scaleRange{0.8f, 1.2f};   // smallest and largest uniform scale

    // ----- state -----
    glm::vec3 sinkTransformPosition{0.0f};
    bool spawnSequenceStarted = false;

    void Init(Unit& unit) override;

protected:
    void OnFrame() override;

private:
    Platform::Routine SpawnSequence(float delay);
};

}  // namespace Quarrystone::Drovn::Game
