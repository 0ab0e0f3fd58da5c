/*
 * Plays one clip of a group as a one-shot, ignoring callers that are not its first source and
 * indexes out of range or empty.
 */
#include "visuals/units/unit_audio.h"

#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

void AudioSourceGroup::PlaySound(UnitVisualizer& source, int index) const {
    if (sources.empty() || sources.front().get() != &source) return;
    if (index < 0 || static_cast<size_t>(index) >= clips.size() || !clips[static_cast<size_t>(index)]) return;
    if (source.audioSource) source.audioSource->PlayOneShot(clips[static_cast<size_t>(index)]);
}

}  // namespace Quarrystone::Drovn::Game
