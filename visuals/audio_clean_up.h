#pragma once
// Keeps an object's positional sources in step with the audio manager: effect volume, pause and
// playback speed every frame; cross-fades to another clip over a second source; an optional
// looping source; and when the object is detached from its parent it lets the sound play on for
// a moment, fades it out (when so set) and destroys the object.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game::Visuals {

class AudioCleanUp;

// Takes back an object kept for reuse where its clean-up would destroy it (its sound faded out).
class AudioCleanUpKeeper {
public:
    virtual void SoundFaded(AudioCleanUp& cleanUp) = 0;

protected:
    ~AudioCleanUpKeeper() = default;
};

class AudioCleanUp final : public Platform::Component {
public:
    // ----- scene data -----
    float pauseBeforeDestruction = 0.65f;
    bool fadeOnDeath = false;
    bool automatic3DSoundSettings = true;
    bool shouldIgnoreDestruction = false;
    bool shouldCrossfade = false;
    float crossfadeLength = 1.0f;
    bool overrideGlobal3DSoundSettings = false;
    bool addLoopingAudioSource = false;
    std::string loopingOutput;

    // ----- state -----
    Platform::Ref<Platform::AudioSource> audioSource1, audioSource2;
    Platform::Ref<Platform::AudioSource> loopingSource;   // the created looping source
    std::vector<Platform::Ref<Platform::AudioSource>> extraSources;   // the owner's, paused and sped with the rest
    Platform::Ref<Platform::AudioSource> activeSource;   // the one the last cross-fade started
    bool isDead = false;
    double timeOfDeath = 0;
    float currentVolume = 0;
    bool destroyAudioSource = false;
    float currentVolume1 = 0, currentVolume2 = 0;
    double timeSinceCrossFadeStart = 0;
    bool switchAudioClip = false, switchToAudioSource1 = false, switchToAudioSource2 = false;
    float currentSpeed = 1;
    bool hasPaused = false;

    // ----- reuse -----
    // A component that is an AudioCleanUpKeeper; unset, the object is destroyed once faded.
    Platform::Ref<Platform::Component> keeper;
    // Back to the state of a new copy, before its first frame (its settings are kept).
    void ClearForReuse();

    // Fades the object's sound over to another clip (and mixer group); nothing without both sources.
    void Crossfade(const Platform::AudioClipPtr& newAudioClip);
    void Crossfade(const Platform::AudioClipPtr& newAudioClip, const std::string& newAudioMixer);
    void PauseAudio(bool pauseAudio);
    void ChangeAudioSpeed(float playbackSpeed);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Crossfade(const Platform::AudioClipPtr& clip, const std::string* mixer);
    template <class F>
    void EachSource(F&& f);
};

}  // namespace Quarrystone::Drovn::Game::Visuals
