#pragma once
// Unit visuals of one player and one unit id that share one set of clips: only the group's first
// member sounds them. Groups hold one member (each unit visual that asks gets a group of its own).

#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/ref.h"

namespace Quarrystone::Drovn::Game {

class UnitVisualizer;

struct AudioSourceGroup {
    std::vector<Platform::Ref<UnitVisualizer>> sources;
    std::vector<Platform::AudioClipPtr> clips;
    bool groupFull = false;

    // clips[index] once on the source's audio source, when the source is the group's first member.
    void PlaySound(UnitVisualizer& source, int index) const;
};

}  // namespace Quarrystone::Drovn::Game
