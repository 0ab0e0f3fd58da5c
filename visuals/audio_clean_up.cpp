/*
 * Follows the audio manager from frame to frame and runs two fades of its own: the cross-fade
 * between two sources and the fade-out of an object that has lost its parent. OnStart finds the
 * first source and adds the others, and Crossfade only starts a clip and sets flags that OnFrame
 * then works through. Pause and speed go to the sources only when the manager's values change.
 * Destruction, or the hand-over to the keeper, comes last, once the fade has reached zero.
 */
#include "visuals/audio_clean_up.h"

#include <algorithm>
#include <cmath>

#include "visuals/audio_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Platform::AudioSource;

// The tolerance grows with the values: 1 and 0.9999995 count as equal. The tiny floor is for two
// zeros, where a purely relative limit would be 0 and the strict comparison would fail.
bool Approximately(float a, float b) noexcept {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}

void CopySpatial(const AudioSource& from, AudioSource& to) {
    to.spatialBlend = from.spatialBlend;
    to.minDistance = from.minDistance;
    to.maxDistance = from.maxDistance;
    to.spread = from.spread;
    to.dopplerLevel = from.dopplerLevel;
}

}  // namespace

void AudioCleanUp::OnStart() {
    AudioSource* one = object().Find<AudioSource>();
    if (one) audioSource1 = *one;
    AudioManager* manager = AudioManager::instance(engine());
    if (!manager || !one) return;
    one->volume = manager->sfxVolume;
    // The level the fade-out starts from. Without fadeOnDeath it stays 0, so the first fading
    // frame silences the source at once.
    if (fadeOnDeath) currentVolume = one->volume;
    if (!overrideGlobal3DSoundSettings) {
        if (manager->use3DSound) {
            one->spatialBlend = 1;
            if (automatic3DSoundSettings) {
                one->minDistance = manager->minDistance;
                one->maxDistance = manager->maxDistance;
                one->spread = manager->spread;
                one->dopplerLevel = manager->dopplerEffect;
            }
        } else {
            one->spatialBlend = 0;
        }
    }
    // The second source takes over the group, looping and spatial settings of the first, so a
    // cross-fade changes the clip and not the way it is heard.
    if (shouldCrossfade) {
        AudioSource& two = object().Add<AudioSource>();
        two.volume = manager->sfxVolume;
        two.outputGroup = one->outputGroup;
        two.loop = one->loop;
        CopySpatial(*one, two);
        audioSource2 = two;
    }
    if (addLoopingAudioSource) {
        AudioSource& looping = object().Add<AudioSource>();
        looping.volume = manager->sfxVolume;
        looping.outputGroup = loopingOutput;
        looping.loop = true;
        CopySpatial(*one, looping);
        loopingSource = looping;
    }
}

void AudioCleanUp::OnFrame() {
    AudioManager* manager = AudioManager::instance(engine());
    AudioSource* one = audioSource1.get();
    AudioSource* two = audioSource2.get();
    if (!manager || !one || (shouldCrossfade && !two)) return;
    const float sfx = manager->sfxVolume;
    const double now = engine().time().Now();

    if (manager->shouldPause && !hasPaused) {
        PauseAudio(true);
        hasPaused = true;
    } else if (!manager->shouldPause && hasPaused) {
        PauseAudio(false);
        hasPaused = false;
    }
    if (!Approximately(manager->playbackSpeed, currentSpeed)) {
        ChangeAudioSpeed(manager->playbackSpeed);
        currentSpeed = manager->playbackSpeed;
    }
    // Losing the parent is noted once and stays noted, so timeOfDeath keeps the first moment and a
    // later parent does not bring the object back.
    if (!object().parent() && !isDead && !shouldIgnoreDestruction) {
        isDead = true;
        timeOfDeath = now;
    }
    if (isDead && now - timeOfDeath > pauseBeforeDestruction) {
        // Fifteen sixteenths and a little less each frame: 31 frames from full level.
        const float v = currentVolume * 15 * 0.0625f - 0.01f;
        // The steps go by frames, not seconds: from 1 the level falls to 0.9275, then to about
        // 0.8595. From 0 the result is -0.01, which ends the fade.
        if (v > 0) {
            currentVolume = v;
            one->volume = v * sfx;
        } else {
            destroyAudioSource = true;
            currentVolume = 0;
            one->volume = 0;
        }
    }
    // Provisional while a cross-fade runs, which writes its own share further down in the same
    // frame.
    if (!isDead) one->volume = sfx;
    // Both conditions are needed: a volume of 0 can also come from the player's effect volume, and
    // that alone must not remove the object.
    if (Approximately(one->volume, 0) && destroyAudioSource) {
        if (auto* k = dynamic_cast<AudioCleanUpKeeper*>(keeper.get())) k->SoundFaded(*this);
        else engine().Destroy(object());
        return;
    }
    if (!switchAudioClip) {
        if (!isDead) {
            if (one->IsPlaying()) one->volume = sfx;
            else if (two && two->IsPlaying()) two->volume = sfx;
        }
        return;
    }
    if (!two) return;
    // A length of zero or less completes on the first frame.
    const float f = crossfadeLength > 0 ? static_cast<float>((now - timeSinceCrossFadeStart) / crossfadeLength) : 1.0f;
    // A quarter of the way through, the incoming source has 0.25 of the effect volume and the
    // outgoing one 0.75.
    AudioSource& in = switchToAudioSource1 ? *one : *two;
    AudioSource& out = switchToAudioSource1 ? *two : *one;
    (switchToAudioSource1 ? currentVolume1 : currentVolume2) = f;
    (switchToAudioSource1 ? currentVolume2 : currentVolume1) = 1 - f;
    if (f < 1) {
        in.volume = f * sfx;
        out.volume = (1 - f) * sfx;
        return;
    }
    in.volume = sfx;
    out.volume = 0;
    // The next Crossfade picks its target by whether source one is playing, so the outgoing source
    // has to be stopped and not just silent.
    out.Stop();
    out.clip = nullptr;
    switchAudioClip = false;
    switchToAudioSource1 = false;
    switchToAudioSource2 = false;
}

// Empties the references without touching the sources themselves. OnFrame does nothing until
// OnStart has found the first source again. The keeper stays set.
void AudioCleanUp::ClearForReuse() {
    audioSource1 = {};
    audioSource2 = {};
    loopingSource = {};
    extraSources.clear();
    activeSource = {};
    isDead = false;
    timeOfDeath = 0;
    currentVolume = 0;
    destroyAudioSource = false;
    currentVolume1 = currentVolume2 = 0;
    timeSinceCrossFadeStart = 0;
    switchAudioClip = switchToAudioSource1 = switchToAudioSource2 = false;
    currentSpeed = 1;
    hasPaused = false;
}

void AudioCleanUp::Crossfade(const Platform::AudioClipPtr& newAudioClip) { Crossfade(newAudioClip, nullptr); }

void AudioCleanUp::Crossfade(const Platform::AudioClipPtr& newAudioClip, const std::string& newAudioMixer) {
    Crossfade(newAudioClip, &newAudioMixer);
}

// Plays on source two if source one is busy, else on source one. A null mixer leaves the target's
// group as it was. The target starts at volume 0, so nothing is heard at full level before OnFrame
// raises it.
void AudioCleanUp::Crossfade(const Platform::AudioClipPtr& clip, const std::string* mixer) {
    AudioSource* one = audioSource1.get();
    AudioSource* two = audioSource2.get();
    if (!one || !two) return;
    const bool toTwo = one->IsPlaying();
    AudioSource& target = toTwo ? *two : *one;
    target.clip = clip;
    if (mixer) target.outputGroup = *mixer;
    target.volume = 0;
    target.Play();
    activeSource = target;
    timeSinceCrossFadeStart = engine().time().Now();
    switchAudioClip = true;
    switchToAudioSource2 = toTwo;
    switchToAudioSource1 = !toTwo;
}

template <class F>
void AudioCleanUp::EachSource(F&& f) {
    // The active source is also one of the first two and so is visited twice; f must give the same
    // result when repeated.
    for (AudioSource* s : {audioSource1.get(), audioSource2.get(), activeSource.get(), loopingSource.get()})
        if (s) f(*s);
    for (const auto& extra : extraSources)
        if (AudioSource* s = extra.get()) f(*s);
}

void AudioCleanUp::PauseAudio(bool pauseAudio) {
    EachSource([&](AudioSource& s) {
        if (pauseAudio) s.Pause();
        else s.UnPause();
        s.mute = pauseAudio;
    });
}

void AudioCleanUp::ChangeAudioSpeed(float playbackSpeed) {
    EachSource([&](AudioSource& s) { s.pitch = playbackSpeed; });
}

}  // namespace Quarrystone::Drovn::Game::Visuals
