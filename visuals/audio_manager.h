#pragma once
// The game's sound hub: two music sources that cross-fade, the interface, victory cheer and card
// sources, the name-to-clip dictionary every screen plays by, the effect and music volumes, the
// duck of all other sound under a card sound, pause and playback speed, and the per-frame queue
// of positional sounds, thinned so that one clip does not play from many places in one frame.
// It lives from the boot scene to the end of the run (kept across loads).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/engine/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Platform {
class Preferences;
}

namespace Quarrystone::Drovn::Game {
class UnitVisualizer;
struct AudioSourceGroup;
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game::Visuals {

// A clip under its lookup name.
struct AudioIndex {
    std::string description = "<insert description>";
    Platform::AudioClipPtr clip;
    AudioIndex() = default;
    AudioIndex(std::string desc, Platform::AudioClipPtr cp) : description(std::move(desc)), clip(std::move(cp)) {}
};

// A category of named clips; clipNum and foldoutBool only serve the scene editor.
struct AudioIndexList {
    std::string listDesc = "<insert description>";
    std::vector<AudioIndex> clipList;
    int clipNum = 0;
    bool foldoutBool = false;
    AudioIndexList() = default;
    AudioIndexList(std::string lDesc, std::vector<AudioIndex> cl, int cn, bool fb)
        : listDesc(std::move(lDesc)), clipList(std::move(cl)), clipNum(cn), foldoutBool(fb) {}
};

// The object that carries the scene's listener; positional sounds measure their distance to it.
class AudioListenerSingleton final : public Platform::Component {
public:
    static AudioListenerSingleton* instance(Platform::Engine& engine) {
        return engine.Statics<Platform::InstanceSlot<AudioListenerSingleton>>().live.get();
    }

protected:
    void OnCreate() override { engine().Statics<Platform::InstanceSlot<AudioListenerSingleton>>().live = *this; }
};

// On the camera rig: moves the listener's object to its own position every frame.
class AudioListenerPositioner final : public Platform::Component {
protected:
    void OnLateFrame() override;
    int ExecutionOrder() const override { return Platform::ExecutionBand::Camera; }
};

class AudioManager final : public Game::AudioManager {
public:
    // A positional sound of this frame.
    struct AudioRequest {
        Platform::AudioClipPtr Clip;
        Platform::Ref<Platform::AudioSource> Source;
        float distanceToCamera = 0;
        AudioRequest(Platform::AudioClipPtr clip, Platform::Ref<Platform::AudioSource> source, float distance)
            : Clip(std::move(clip)), Source(source), distanceToCamera(distance) {}
        // A one-shot on the source, when it still exists.
        void Play() const;
    };

    static constexpr size_t RequestCapacity = 100;

    // The volumes are read from `prefs` at creation and by each duck (none: 1.0 both).
    explicit AudioManager(Platform::Preferences* prefs = nullptr) : prefs_(prefs) {}

    // The live manager (the last one created), or null.
    static AudioManager* instance(Platform::Engine& engine) {
        return dynamic_cast<AudioManager*>(Game::AudioManager::instance(engine));
    }
    // Nothing maps a unit to a card here: 0 for every id.
    static int GetCardIdFromUnitId(int unitId);

    // ----- scene data -----
    std::vector<AudioIndexList> audioIndexList;
    Platform::Ref<Platform::AudioSource> cardAudioSource;
    bool ByPass3DAudioOptimizations = false;
    float crossfadeLength = 1.0f;
    std::string musicMixer = "Music";
    // The battle's music is the seam's `inGameMusic` (the battle display plays it through the seam).
    std::string mainMenuMusic, victoryMusic, defeatMusic, victoryCheer;
    bool use3DSound = true;
    float minDistance = 5, maxDistance = 500, spread = 180, dopplerEffect = 1;
    float cardMuteLevel = 0.25f;
    Platform::AnimationCurve cardMuteCurveIn = Platform::AnimationCurve::Linear();
    Platform::AnimationCurve cardMuteCurveOut = Platform::AnimationCurve::Linear();

    // ----- state (read by the clean-up components and the options screen) -----
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    bool shouldPause = false;
    float playbackSpeed = 1.0f;
    bool playingVictoryCheer() const noexcept { return playingVictoryCheer_; }
    // A new battle's ambience: the cheer of the one before is over.
    void ClearVictoryCheer() noexcept { playingVictoryCheer_ = false; }

    Platform::Ref<Platform::AudioSource> musicAudioSource1, musicAudioSource2, uiAudioSource, victoryCheerAudioSource;
    double timeSinceCrossFadeStart = 0;
    bool switchToMusicSource1 = false, switchToMusicSource2 = false, switchMusicClip = false;
    float currentVolume1 = 0, currentVolume2 = 0;
    Platform::Sequence cardMuteSequence;

    // ----- clip names -----
    Platform::AudioClipPtr FindAudioClipByName(std::string_view name) override;
    void RebuildAudioDictionary() override;
    void AddClipsToDictionary(const std::vector<AudioIndex>& audioIndexes);
    size_t DictionarySize() const noexcept { return audioClipDictionary_.size(); }

    // ----- volumes and music -----
    void RefreshSFXVol();
    void RefreshMusicVol();
    void SetSFXVolume(float volume) override {
        sfxVolume = volume;
        RefreshSFXVol();
    }
    void SetMusicVolume(float volume) override {
        musicVolume = volume;
        RefreshMusicVol();
    }
    void PlayNewMusic(const std::string& musicName) override;

    // ----- 2D sounds -----
    void PlayUISound(const std::string& name, float pitch) override;
    void PlayUISound(std::string_view name, bool playIfPlaying) override;
    void PlayCardAudio(const Platform::AudioClipPtr& clip, bool muteNonCardAudio = true);
    void MuteNonCardAudio(float duration) override;
    void PlayVictoryCheer() override;

    // ----- pause and speed -----
    void PauseAudio(bool shouldBePaused) override;
    void ChangeAudioSpeed(int playbackSpeedPercent);

    // ----- positional sounds -----
    void Play3DAudio(Platform::AudioSource* source, const Platform::AudioClipPtr& clip);
    const std::vector<AudioRequest>& audioRequests() const noexcept { return audioRequests_; }
    // A copy of `audio` at the placement's position without rotation (under its child "Audio"
    // when it has one), with a clean-up component; the copy.
    Platform::GameObject& AddAudioObject(const Platform::Prefab& audio, Platform::Transform& placement);

    // ----- the unit visuals (audio_manager_units.cpp) -----
    // The unit's spawn sound for player 0 or 1, unless the same clip already plays for that player.
    void PlaySpawnSound(UnitVisualizer& unitVizualizer, int playerId);
    void TrackUnit(UnitVisualizer& u);
    void UnTrackUnit(UnitVisualizer& u);
    // A group for u's unit id and player (0 or 1): null for another player, a unit visual without
    // unit, or no application controller.
    std::shared_ptr<AudioSourceGroup> AddToAudioGroup(UnitVisualizer& u, int playerId,
                                                      const std::vector<Platform::AudioClipPtr>& clips);
    void RemoveUnitFromAudioGroup(UnitVisualizer& u);
    std::vector<std::string> p1ActiveSpawnSounds, p2ActiveSpawnSounds;
    // The unit visuals alive in the battle, in registration order.
    std::vector<UnitVisualizer*> units;
    std::vector<std::shared_ptr<AudioSourceGroup>> filledAudioGroups;
    std::map<int32_t, std::shared_ptr<AudioSourceGroup>> p1UnfilledAudioGroups, p2UnfilledAudioGroups;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;
    // The positional queue plays after every other component's frame.
    int ExecutionOrder() const override { return Platform::ExecutionBand::LateAudio; }

private:
    Platform::Routine RemoveSoundOnFinish(std::string name, float seconds, int playerId);
    float StoredVolume(const char* key) const;
    void UpdateMusicFade();
    void KeepMusicVolume();

    Platform::Preferences* prefs_;
    bool playingVictoryCheer_ = false;
    std::map<std::string, Platform::AudioClipPtr, std::less<>> audioClipDictionary_;
    std::vector<AudioRequest> audioRequests_;
};

// A scene's own clips, added to the manager when a scene event calls AddClips.
class AddClipsToAudioManager final : public Platform::Component {
public:
    std::vector<AudioIndex> clips;
    void AddClips();
};

}  // namespace Quarrystone::Drovn::Game::Visuals
