/*
 * Splits the stretch from startZ to endZ into equal zones below this object, then on a timer sorts
 * the tracked units into them and has each zone choose its sound. A pass must clear, count and
 * choose in that order, since the choice reads the fresh counts. The zone vectors run in parallel:
 * index i means the same zone in each. The timer routine only raises a flag; the frame does the
 * work and starts the next wait.
 */
#include "visuals/ambience/sound_setup.h"

#include "visuals/ambience/sound_territory.h"
#include "visuals/audio_manager.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {

// A tie is no peak: with counts 3, 5, 5, 1 neither 5 exceeds the other, so no zone peaks and all
// play ambience. An index past the end is no peak either.
bool SoundSetup::IsPeak(std::span<const int32_t> counts, size_t i) noexcept {
    if (i >= counts.size()) return false;
    const bool overLeft = i == 0 || counts[i] > counts[i - 1];
    const bool overRight = i + 1 == counts.size() || counts[i] > counts[i + 1];
    return overLeft && overRight;
}

void SoundSetup::VisitRefs(Platform::RefVisitor& visit) {
    visit(soundTerritoryObjects);
    visit(soundTerritoryScripts);
}

void SoundSetup::OnStart() {
    // The cheer of an earlier battle is not this one's end.
    if (AudioManager* manager = AudioManager::instance(engine())) manager->ClearVictoryCheer();
    // Must be set before InitilizeSounds, which moves currentB on by range for each zone.
    currentB = startZ;
    // No zones: nothing is made, and nothing is divided by their number.
    range = numberOfSoundTerritory > 0 ? (endZ - startZ) / static_cast<float>(numberOfSoundTerritory) : 0.0f;
    InitilizeSounds();
    StartRoutine(refreshRate());
}

void SoundSetup::InitilizeSounds() {
    for (int32_t i = 0; i < numberOfSoundTerritory; ++i) {
        Platform::GameObject& zone = engine().Instantiate(soundTerritoryTemplate, &transform());
        // The zone sits at its middle: from -72 with a range of 24 the first centre is -72 + 12 =
        // -60.
        zone.transform().SetPosition({0.0f, Y, currentB + range / 2});
        zone.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        soundTerritoryObjects.emplace_back(zone);
        SoundTerritory* territory = zone.Find<SoundTerritory>();
        // A copy without the script still gets an empty entry, so the indices stay in step with
        // the bounds.
        soundTerritoryScripts.emplace_back(territory ? Platform::Ref<SoundTerritory>(*territory) : Platform::Ref<SoundTerritory>());
        if (territory) territory->zStart = currentB;
        soundTerritoryZMin.push_back(currentB);
        currentB += range;
        if (territory) territory->zEnd = currentB;
        soundTerritoryZMax.push_back(currentB);
    }
}

Platform::Routine SoundSetup::refreshRate() {
    co_await Platform::WaitSeconds(refreshRateInSeconds);
    refreshSounds = true;
}

void SoundSetup::OnFrame() {
    if (!refreshSounds) return;
    refreshSounds = false;
    ClearValues();
    CheckValues();
    PlaySounds();
    StartRoutine(refreshRate());
}

void SoundSetup::ClearValues() {
    for (const auto& zone : soundTerritoryScripts)
        if (zone) zone->unitsAttacking = zone->unitsMoving = 0;
}

void SoundSetup::CheckValues() {
    AudioManager* manager = AudioManager::instance(engine());
    // Leaving here keeps the zeros from ClearValues, which PlaySounds then turns into ambience.
    if (!manager || manager->playingVictoryCheer()) return;
    const size_t n = soundTerritoryScripts.size();
    for (const UnitVisualizer* unit : manager->units) {
        if (!unit) continue;
        const float z = unit->transform().Position().z;
        for (size_t i = 0; i < n; ++i) {
            SoundTerritory* zone = soundTerritoryScripts[i].get();
            if (!zone) continue;
            if (unit->isAttacking) {
                // With an overlap of 3 and a boundary at -48, an attacker at -47 counts in both
                // zones, as it lies below -45 and above -51. A moving unit there counts only in
                // the second.
                if (z > soundTerritoryZMin[i] - soundTerritoryOverlap && z < soundTerritoryZMax[i] + soundTerritoryOverlap)
                    ++zone->unitsAttacking;
            } else if (unit->isMoving && z > soundTerritoryZMin[i] && z < soundTerritoryZMax[i]) {
                ++zone->unitsMoving;
            }
        }
    }
}

void SoundSetup::PlaySounds() {
    std::vector<int32_t>& counts = attackCounts_;
    counts.clear();
    for (const auto& zone : soundTerritoryScripts) counts.push_back(zone ? zone->unitsAttacking : 0);
    for (size_t i = 0; i < soundTerritoryScripts.size(); ++i) {
        SoundTerritory* zone = soundTerritoryScripts[i].get();
        if (!zone) continue;
        if (IsPeak(counts, i)) zone->ChooseSound();
        else zone->ChooseSound(true);
    }
}

}  // namespace Quarrystone::Drovn::Game::Visuals
