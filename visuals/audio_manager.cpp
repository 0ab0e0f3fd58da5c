/*
 * Holds the volumes, pause state and speed that the positional sources read, and plays music,
 * interface, card and cheer sounds on sources of its own. Clips are found by name in a dictionary
 * built at creation, to which other components can add. Music changes by a cross-fade between two
 * sources that OnFrame carries on. Positional requests are gathered during the frame, thinned by
 * clip and distance, and played together in the late frame.
 */
#include "visuals/audio_manager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/prefs/preferences.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"
#include "visuals/audio_clean_up.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Platform::AudioSource;

// Equal within about one millionth of the larger, as the volume checks compare.
bool VolumesClose(float a, float b) noexcept {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}

// Returns a reference, so the text for a null clip has to be static; otherwise the name lives as
// long as its clip.
const std::string& ClipName(const Platform::AudioClipPtr& clip) {
    static const std::string none = "null";
    return clip ? clip->name : none;
}

}  // namespace

// Copies the position only; the listener keeps its own rotation.
void AudioListenerPositioner::OnLateFrame() {
    if (AudioListenerSingleton* listener = AudioListenerSingleton::instance(engine()))
        listener->transform().SetPosition(transform().Position());
}

void AudioManager::AudioRequest::Play() const {
    // The source is resolved at play time, so a request whose reference has become empty since it
    // was queued plays nothing.
    if (AudioSource* source = Source.get()) source->PlayOneShot(Clip);
}

int AudioManager::GetCardIdFromUnitId(int) { return 0; }

float AudioManager::StoredVolume(const char* key) const {
    // The preferences file is outside input: anything but a number in 0..1 is brought into it.
    const float stored = prefs_ ? prefs_->GetFloat(key, 1.0f) : 1.0f;
    // Tested before the clamp, because both comparisons in a clamp are false for NaN and would let
    // it through.
    if (std::isnan(stored)) return 1.0f;
    return std::clamp(stored, 0.0f, 1.0f);
}

void AudioManager::OnCreate() {
    // A later manager replaces an earlier one.
    engine().Statics<Platform::InstanceSlot<Game::AudioManager>>().live = Platform::Ref<Game::AudioManager>(*this);
    // Clearing the vector in the late frame keeps its capacity, so queueing allocates again only
    // if a frame goes past this number.
    audioRequests_.reserve(RequestCapacity);
    sfxVolume = StoredVolume("sfxVolume");
    musicVolume = StoredVolume("musicVolume");
    RebuildAudioDictionary();
}

void AudioManager::OnStart() {
    // Each source on a child of its own: the engine's audio output tells sources apart by their
    // object, so a stop of the old music must not stop the interface sounds with it.
    auto make = [&](const char* name, float volume, bool loop, const std::string& group) {
        AudioSource& source = object().AddChild(name).Add<AudioSource>();
        source.volume = volume;
        source.loop = loop;
        source.spatialBlend = 0;
        source.outputGroup = group;
        return Platform::Ref<AudioSource>(source);
    };
    musicAudioSource1 = make("MusicSource1", musicVolume, true, musicMixer);
    musicAudioSource2 = make("MusicSource2", musicVolume, true, musicMixer);
    uiAudioSource = make("UISource", sfxVolume, false, {});
    victoryCheerAudioSource = make("VictoryCheerSource", sfxVolume, false, {});
    if (AudioSource* card = cardAudioSource.get()) card->volume = sfxVolume;
}

void AudioManager::OnDestroyed() {
    // The tweens hold this manager's address and must end before it goes.
    cardMuteSequence.Kill();
    auto& slot = engine().Statics<Platform::InstanceSlot<Game::AudioManager>>();
    // A later manager may already have taken the slot, and its entry must stay.
    if (slot.live.get() == this) slot.live.reset();
}

// ----- clip names -----

void AudioManager::RebuildAudioDictionary() {
    // Starting from empty also drops the names that came in through AddClipsToDictionary. Within
    // the lists the first entry of a name wins, and any repeat is logged, even one with the same
    // clip.
    audioClipDictionary_.clear();
    for (const AudioIndexList& list : audioIndexList)
        for (const AudioIndex& entry : list.clipList) {
            if (audioClipDictionary_.contains(entry.description)) {
                engine().log().Error("AudioManager: Audio clip " + entry.description +
                                     " tried to be put into dictionary twice");
                continue;
            }
            audioClipDictionary_.emplace(entry.description, entry.clip);
        }
}

// Adding the same name and clip again is accepted silently, so several components can bring the
// same list. A different clip under a known name is logged and the first one stays. An entry
// without a clip is passed over without a message.
void AudioManager::AddClipsToDictionary(const std::vector<AudioIndex>& audioIndexes) {
    for (const AudioIndex& entry : audioIndexes) {
        if (entry.description.empty()) {
            engine().log().Error("AudioManager: Attempted to add an audio clip without a name to the dictionary");
            continue;
        }
        if (!entry.clip) continue;
        auto found = audioClipDictionary_.find(entry.description);
        if (found == audioClipDictionary_.end()) {
            audioClipDictionary_.emplace(entry.description, entry.clip);
        } else if (found->second != entry.clip) {
            engine().log().Error("AudioManager: Audio clip " + entry.description + " was in dictionary as " +
                                 ClipName(found->second) + " but tried to add " + ClipName(entry.clip) +
                                 " as the same name");
        }
    }
}

// An empty name means no sound and is not logged; an unknown one is. Even a name that is found can
// give null, since RebuildAudioDictionary stores clips unchecked, so callers test the result.
Platform::AudioClipPtr AudioManager::FindAudioClipByName(std::string_view name) {
    if (name.empty()) return nullptr;
    auto found = audioClipDictionary_.find(name);
    if (found == audioClipDictionary_.end()) {
        engine().log().Error("AudioManager: Tried to look up clip " + std::string(name) + " but it was not found");
        return nullptr;
    }
    return found->second;
}

// ----- volumes and music -----

void AudioManager::RefreshSFXVol() {
    // Positional sources are not in this list: their AudioCleanUp reads sfxVolume itself in
    // OnFrame.
    for (AudioSource* s : {uiAudioSource.get(), victoryCheerAudioSource.get(), cardAudioSource.get()})
        if (s) s->volume = sfxVolume;
}

void AudioManager::RefreshMusicVol() {
    for (AudioSource* s : {musicAudioSource1.get(), musicAudioSource2.get()})
        if (s) s->volume = musicVolume;
}

// The new track goes to whichever source is free, judged by source one, and starts silent. An
// unknown name leaves the target without a clip, but the fade still runs and takes the old track
// out.
void AudioManager::PlayNewMusic(const std::string& musicName) {
    AudioSource* one = musicAudioSource1.get();
    AudioSource* two = musicAudioSource2.get();
    if (!one || !two) return;
    const bool toTwo = one->IsPlaying();
    AudioSource& target = toTwo ? *two : *one;
    target.clip = FindAudioClipByName(musicName);
    target.volume = 0;
    target.Play();
    timeSinceCrossFadeStart = engine().time().Now();
    switchToMusicSource2 = toTwo;
    switchToMusicSource1 = !toTwo;
    switchMusicClip = true;
}

void AudioManager::OnFrame() {
    if (switchMusicClip) UpdateMusicFade();
    else KeepMusicVolume();
}

void AudioManager::UpdateMusicFade() {
    AudioSource* one = musicAudioSource1.get();
    AudioSource* two = musicAudioSource2.get();
    if (!one || !two) return;
    // A length of zero or less is a cut: the fade completes on its first frame.
    const float f = crossfadeLength > 0
                        ? static_cast<float>((engine().time().Now() - timeSinceCrossFadeStart) / crossfadeLength)
                        : 1.0f;
    // With a length of 2 seconds and a music volume of 0.8, half a second in gives f = 0.25: the
    // new track is at 0.2 and the old one at 0.6.
    AudioSource& in = switchToMusicSource1 ? *one : *two;
    AudioSource& out = switchToMusicSource1 ? *two : *one;
    (switchToMusicSource1 ? currentVolume1 : currentVolume2) = f;
    (switchToMusicSource1 ? currentVolume2 : currentVolume1) = 1 - f;
    if (f < 1) {
        in.volume = f * musicVolume;
        out.volume = (1 - f) * musicVolume;
        return;
    }
    in.volume = musicVolume;
    out.volume = 0;
    // Without the stop, KeepMusicVolume would find the old track still playing and lift it back to
    // the music volume.
    out.Stop();
    switchMusicClip = false;
    switchToMusicSource1 = false;
    switchToMusicSource2 = false;
}

// Runs only outside a cross-fade, where both sources may not be forced to the same level. It
// corrects one source a frame and writes nothing when the volume is already close.
void AudioManager::KeepMusicVolume() {
    for (AudioSource* s : {musicAudioSource1.get(), musicAudioSource2.get()})
        if (s && s->IsPlaying() && !VolumesClose(s->volume, musicVolume)) {
            s->volume = musicVolume;
            return;
        }
}

// ----- 2D sounds -----

void AudioManager::PlayUISound(const std::string& name, float pitch) {
    Platform::AudioClipPtr clip = FindAudioClipByName(name);
    AudioSource* ui = uiAudioSource.get();
    if (!clip || !ui) return;
    // The pitch stays on the shared source, so it also applies to later sounds from the other
    // overload until something sets it again.
    ui->pitch = pitch;
    ui->PlayOneShot(clip);
}

void AudioManager::PlayUISound(std::string_view name, bool playIfPlaying) {
    AudioSource* ui = uiAudioSource.get();
    // Checked before the lookup, so a sound that is skipped never logs an unknown name.
    if (!ui || (!playIfPlaying && ui->IsPlaying())) return;
    if (Platform::AudioClipPtr clip = FindAudioClipByName(name)) ui->PlayOneShot(clip);
}

void AudioManager::PlayCardAudio(const Platform::AudioClipPtr& clip, bool muteNonCardAudio) {
    if (!clip) return;
    if (AudioSource* card = cardAudioSource.get()) card->PlayOneShot(clip);
    // The length of the clip sets the length of the mute, down and up together. A null clip has
    // returned before this and mutes nothing.
    if (muteNonCardAudio) MuteNonCardAudio(clip->length);
}

// Lowers the other sounds for the first half of the duration and raises them for the second: a
// clip of 3 seconds gives 1.5 down and 1.5 up. With a stored volume of 0.8 and a cardMuteLevel of
// 0.25, the low point is 0.2.
void AudioManager::MuteNonCardAudio(float duration) {
    // A mute still running would write the same volumes as the new one.
    cardMuteSequence.Kill();
    const float h = duration / 2;
    // The stored volumes are the level to return to. The live sfxVolume may be half lowered by an
    // earlier card, and taking it as normal would leave the effects quieter after each overlap.
    const float s = StoredVolume("sfxVolume");
    const float m = StoredVolume("musicVolume");
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The sources are named by their members (set once, at the set-up): the tweens hold the
    // manager's address and the member's, where a copy of a handle would go to the heap on every card.
    using SourceMember = Platform::Ref<AudioSource> AudioManager::*;
    auto volumeOf = [&](SourceMember source, float end, const Platform::AnimationCurve& curve) {
        return Toolkit::TweenVolumeOf(*this, source, end, h).SetEase(curve);
    };
    auto effect = [&](float end, const Platform::AnimationCurve& curve) {
        return Toolkit::TweenMemberOf(*this, &AudioManager::sfxVolume, end, h).SetEase(curve);
    };
    Toolkit::Timeline mute{tweens};
    cardMuteSequence = mute.sequence;
    cardMuteSequence.SetTarget(*this);
    // Tweening sfxVolume itself carries the positional sounds along, as each AudioCleanUp reads it
    // in its own frame. The interface and music sources hold their own volumes and need tweens of
    // their own.
    mute.Append(effect(cardMuteLevel * s, cardMuteCurveIn), "effects down");
    mute.Join(volumeOf(&AudioManager::musicAudioSource1, cardMuteLevel * m, cardMuteCurveIn), "music 1 down");
    mute.Join(volumeOf(&AudioManager::musicAudioSource2, cardMuteLevel * m, cardMuteCurveIn), "music 2 down");
    mute.Join(volumeOf(&AudioManager::uiAudioSource, cardMuteLevel * s, cardMuteCurveIn), "interface down");
    mute.Append(effect(s, cardMuteCurveOut), "effects up");
    mute.Join(volumeOf(&AudioManager::musicAudioSource1, m, cardMuteCurveIn), "music 1 up");
    mute.Join(volumeOf(&AudioManager::musicAudioSource2, m, cardMuteCurveIn), "music 2 up");
    mute.Join(volumeOf(&AudioManager::uiAudioSource, s, cardMuteCurveIn), "interface up");
}

void AudioManager::PlayVictoryCheer() {
    // A cheer already sounding is not started over. The flag below is set even if there is no
    // source or clip, so the ambience changes either way.
    if (AudioSource* cheer = victoryCheerAudioSource.get(); cheer && !cheer->IsPlaying())
        if (Platform::AudioClipPtr clip = FindAudioClipByName(victoryCheer)) cheer->PlayOneShot(clip);
    // Left set: the ambience reads it as the end of the fighting.
    playingVictoryCheer_ = true;
}

// ----- pause and speed -----

void AudioManager::PauseAudio(bool shouldBePaused) {
    // Positional sources learn of the pause from this flag, through AudioCleanUp::OnFrame. The
    // three sources below have no such component and are paused directly; the music is not among
    // them and plays on.
    shouldPause = shouldBePaused;
    for (AudioSource* s : {cardAudioSource.get(), uiAudioSource.get(), victoryCheerAudioSource.get()}) {
        if (!s) continue;
        if (shouldBePaused) s->Pause();
        else s->UnPause();
        s->mute = shouldBePaused;
    }
}

void AudioManager::ChangeAudioSpeed(int playbackSpeedPercent) {
    // 50 gives a speed of 0.5. Anything below 1 pauses and keeps the last speed, so the pitch
    // never becomes 0; lifting that pause takes a call of PauseAudio(false).
    if (playbackSpeedPercent < 1) PauseAudio(true);
    else if (playbackSpeedPercent == 100) playbackSpeed = 1;
    else playbackSpeed = static_cast<float>(playbackSpeedPercent) / 100.0f;
    for (AudioSource* s : {cardAudioSource.get(), uiAudioSource.get(), victoryCheerAudioSource.get()})
        if (s) s->pitch = playbackSpeed;
}

// ----- positional sounds -----

void AudioManager::Play3DAudio(AudioSource* source, const Platform::AudioClipPtr& clip) {
    AudioListenerSingleton* listener = AudioListenerSingleton::instance(engine());
    if (!clip || !source || !listener) return;
    source->volume = sfxVolume;
    const float d = glm::distance(source->transform().Position(), listener->transform().Position());
    // In this mode each request is kept, in the order of the calls and whatever its distance.
    if (ByPass3DAudioOptimizations) {
        audioRequests_.emplace_back(clip, Platform::Ref<AudioSource>(*source), d);
        return;
    }
    auto& queue = audioRequests_;
    auto sameClip = [&](const AudioRequest& r) { return r.Clip == clip; };
    size_t q = queue.size();   // the first queued request of the clip, once seen
    for (size_t p = 0; p < queue.size(); ++p) {
        // Strictly farther, so at equal distance the request queued first stays in front.
        if (queue[p].distanceToCamera > d) {
            // Nearer than this one: in it goes, and the next request of the clip after it leaves.
            queue.emplace(queue.begin() + static_cast<std::ptrdiff_t>(p), clip, Platform::Ref<AudioSource>(*source), d);
            auto later = std::find_if(queue.begin() + static_cast<std::ptrdiff_t>(p) + 1, queue.end(), sameClip);
            if (later != queue.end()) queue.erase(later);
            return;
        }
        if (q == queue.size() && sameClip(queue[p])) q = p;
    }
    if (q == queue.size()) {
        queue.emplace_back(clip, Platform::Ref<AudioSource>(*source), d);
        return;
    }
    // Reached when nothing queued is farther and the clip is already there: the new request is
    // dropped, and so is the clip's second one, if it has one.
    auto later = std::find_if(queue.begin() + static_cast<std::ptrdiff_t>(q) + 1, queue.end(), sameClip);
    if (later != queue.end()) queue.erase(later);
}

void AudioManager::OnLateFrame() {
    if (audioRequests_.empty()) return;
    // Played only now, so that all requests of the frame have competed by distance first.
    for (const AudioRequest& request : audioRequests_) request.Play();
    audioRequests_.clear();
}

Platform::GameObject& AudioManager::AddAudioObject(const Platform::Prefab& audio, Platform::Transform& placement) {
    Platform::GameObject& copy = engine().Instantiate(audio);
    copy.transform().SetPosition(placement.Position());
    copy.transform().SetRotation(glm::quat(1, 0, 0, 0));
    for (size_t i = 0; i < placement.ChildCount(); ++i)
        if (Platform::Transform& child = placement.Child(i); child.object().name() == "Audio") {
            copy.transform().SetParent(&child, true);
            break;
        }
    // AudioCleanUp takes an object without a parent as one to fade out and remove. A copy that
    // found an "Audio" child is attached by now and stays; one left without a parent goes once its
    // pause and fade are over.
    copy.Add<AudioCleanUp>();
    return copy;
}

void AddClipsToAudioManager::AddClips() {
    // Without a manager the clips are not kept for a later one; AddClips has to be called again.
    if (AudioManager* manager = AudioManager::instance(engine())) manager->AddClipsToDictionary(clips);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
