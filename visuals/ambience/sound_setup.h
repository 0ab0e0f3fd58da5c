#pragma once
// The battle's ambience: the field's long axis (world Z from startZ to endZ) in equal zones, one
// SoundTerritory each. Every refreshRateInSeconds of game time it counts the attacking unit
// visuals the audio manager tracks in each zone (a unit within soundTerritoryOverlap of a
// boundary counts on both sides), and the zones where the fighting peaks (strictly more attackers
// than each neighbour) play battle noise by their count while the rest play ambience. After the
// victory cheer every zone plays ambience.
//
// A battle's set-up clears the cheer of the battle before it when it is created. A single zone
// has no neighbour and is a peak; no zones make nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace Quarrystone::Drovn::Game::Visuals {

class SoundTerritory;

class SoundSetup final : public Platform::Component {
public:
    // ----- set in the scene -----
    float startZ = -60, endZ = 60;
    float Y = 0;
    int32_t numberOfSoundTerritory = 4;
    float soundTerritoryOverlap = 3;
    // A SoundTerritory, its audio source and an AudioCleanUp that cross-fades.
    Platform::Prefab soundTerritoryTemplate;
    float refreshRateInSeconds = 2.0f;

    // ----- state -----
    float currentB = 0;
    float range = 0;
    std::vector<Platform::Ref<Platform::GameObject>> soundTerritoryObjects;
    std::vector<Platform::Ref<SoundTerritory>> soundTerritoryScripts;
    std::vector<float> soundTerritoryZMin, soundTerritoryZMax;
    bool refreshSounds = false;

    // Whether zone i of these counts has strictly more than each of its neighbours.
    static bool IsPeak(std::span<const int32_t> counts, size_t i) noexcept;

protected:
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void InitilizeSounds();
    void ClearValues();
    void CheckValues();
    void PlaySounds();
    Platform::Routine refreshRate();

    std::vector<int32_t> attackCounts_;   // PlaySounds' counts by zone, kept between refreshes
};

}  // namespace Quarrystone::Drovn::Game::Visuals
