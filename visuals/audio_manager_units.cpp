// The audio manager's part for the unit visuals: the list of unit visuals alive in the battle,
// spawn sounds limited to one per clip and player at a time, and the shared audio groups.

#include <algorithm>

#include "app/game_master.h"
#include "visuals/audio_manager.h"
#include "visuals/units/unit_audio.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// Maps player 0 or 1 to its list of spawn sounds now playing, and gives null for other ids, on
// which both callers do nothing. The pointer leads into the manager, so changes through it are
// changes to the manager's own list.
std::vector<std::string>* SpawnSoundsOf(AudioManager& manager, int playerId) {
    if (playerId == 0) return &manager.p1ActiveSpawnSounds;
    if (playerId == 1) return &manager.p2ActiveSpawnSounds;
    return nullptr;
}

// The clip's name, or its place in memory for a clip without one (two unnamed clips stay apart).
std::string NameOf(const Platform::AudioClipPtr& clip) {
    return clip->name.empty() ? "#" + std::to_string(reinterpret_cast<uintptr_t>(clip.get())) : clip->name;
}

}  // namespace

// A name stays in the player's list for the length of its clip. With a clip of 2 seconds started
// for player 0 at time 0, a second request at 1 second is dropped and one at 3 seconds plays.
// Player 1 has a separate list and is not held back by it.
void AudioManager::PlaySpawnSound(UnitVisualizer& unitVizualizer, int playerId) {
    const Platform::AudioClipPtr clip = unitVizualizer.GetSpawnAudio();
    if (!clip) return;
    std::vector<std::string>* playing = SpawnSoundsOf(*this, playerId);
    if (!playing) return;
    std::string name = NameOf(clip);
    if (std::find(playing->begin(), playing->end(), name) != playing->end()) return;
    unitVizualizer.PlaySpawnAudio(clip);
    playing->push_back(name);
    // The name is moved into the routine, so the list must have taken its copy first.
    StartRoutine(RemoveSoundOnFinish(std::move(name), clip->length, playerId));
}

Platform::Routine AudioManager::RemoveSoundOnFinish(std::string name, float seconds, int playerId) {
    co_await Platform::WaitSeconds(seconds);
    // The entry is searched for again after the wait, because the list may have grown or shrunk
    // meanwhile and an earlier position would be stale.
    if (std::vector<std::string>* playing = SpawnSoundsOf(*this, playerId)) {
        const auto found = std::find(playing->begin(), playing->end(), name);
        if (found != playing->end()) playing->erase(found);
    }
}

// Keeps a plain pointer and owns nothing, so a visual has to be untracked before it is destroyed.
// Duplicates are not filtered out.
void AudioManager::TrackUnit(UnitVisualizer& u) { units.push_back(&u); }

// Removes one entry and keeps the order of the others; a visual that is not listed changes
// nothing.
void AudioManager::UnTrackUnit(UnitVisualizer& u) {
    const auto found = std::find(units.begin(), units.end(), &u);
    if (found != units.end()) units.erase(found);
}

// With a capacity of 1 a new group goes straight to the filled list. A unit that joins an open
// group shares the clips given by the first member, and its own `clips` argument is not used. The
// caller gets the group back and u.audioGroup is not set here, though RemoveUnitFromAudioGroup
// relies on that field.
std::shared_ptr<AudioSourceGroup> AudioManager::AddToAudioGroup(UnitVisualizer& u, int playerId,
                                                                const std::vector<Platform::AudioClipPtr>& clips) {
    if (!u.unit || !GameMaster::instance(engine())) return nullptr;
    if (playerId != 0 && playerId != 1) return nullptr;
    const int32_t key = u.unitId();
    auto& open = playerId == 0 ? p1UnfilledAudioGroups : p2UnfilledAudioGroups;
    // A group is full with one member.
    constexpr size_t kCapacity = 1;
    if (const auto found = open.find(key); found != open.end()) {
        std::shared_ptr<AudioSourceGroup> group = found->second;
        group->sources.emplace_back(u);
        if (group->sources.size() >= kCapacity) {
            group->groupFull = true;
            // Erasing the entry makes the next unit of this id start a new group. The local shared
            // pointer keeps this one alive.
            open.erase(found);
            filledAudioGroups.push_back(group);
        }
        return group;
    }
    auto group = std::make_shared<AudioSourceGroup>();
    group->clips = clips;
    group->sources.emplace_back(u);
    if (group->sources.size() < kCapacity) {
        open[key] = group;
    } else {
        group->groupFull = true;
        filledAudioGroups.push_back(group);
    }
    return group;
}

// The local shared pointer holds the group while its last member goes and the filled list drops
// it.
void AudioManager::RemoveUnitFromAudioGroup(UnitVisualizer& u) {
    const std::shared_ptr<AudioSourceGroup> group = u.audioGroup;
    if (!group) return;
    std::erase_if(group->sources, [&](const Platform::Ref<UnitVisualizer>& s) { return s.get() == &u; });
    if (group->sources.empty()) std::erase(filledAudioGroups, group);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
