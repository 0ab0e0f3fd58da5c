#pragma once
// Sound as state: clips by name, sources on objects, one listener.
//
// A source plays its clip (looping or not) and any number of one-shots over it, on real time
// scaled by its pitch; `IsPlaying` holds while either sounds. What starts and stops goes to the
// engine's audio output: the recorder by default, so that a headless run or a test can read what
// was heard.

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

class AudioListener;
class AudioSource;

// A clip's samples: given as they are, or made by a function when they are first read (a clip that
// is never played into a mixer never computes them: a headless run only records its sounds). Their
// count is known before they are made. Reads from several threads are safe; writing (clips made by
// hand) makes deferred samples first.
class AudioSamples {
public:
    using value_type = int16_t;
    using const_iterator = std::vector<int16_t>::const_iterator;
    using iterator = const_iterator;
    // Writes the samples into their span, which holds zeros.
    using Maker = std::function<void(std::span<int16_t>)>;

    AudioSamples() noexcept;
    AudioSamples(std::vector<int16_t> values) noexcept;
    // `count` samples that `make` writes at the first read.
    AudioSamples(size_t count, Maker make);
    AudioSamples(const AudioSamples& other);
    AudioSamples& operator=(const AudioSamples& other);
    AudioSamples(AudioSamples&&) noexcept;
    AudioSamples& operator=(AudioSamples&&) noexcept;
    ~AudioSamples();

    // Made first if deferred.
    const std::vector<int16_t>& values() const;
    // True while deferred samples have not been read.
    bool Deferred() const noexcept;

    size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    const int16_t* data() const { return values().data(); }
    const_iterator begin() const { return values().begin(); }
    const_iterator end() const { return values().end(); }
    int16_t front() const { return values().front(); }
    int16_t back() const { return values().back(); }
    int16_t operator[](size_t i) const { return values()[i]; }

    int16_t& operator[](size_t i) { return Writable()[i]; }
    void resize(size_t count) { Writable().resize(count); }

    friend bool operator==(const AudioSamples& a, const AudioSamples& b) { return a.values() == b.values(); }

private:
    struct Pending;
    std::vector<int16_t>& Writable();

    mutable std::vector<int16_t> values_;
    std::unique_ptr<Pending> deferred_;
};

struct AudioClip {
    std::string name;
    float length = 0;          // seconds
    int frequency = 44'100;
    int channels = 1;
    AudioSamples samples;      // interleaved; may be empty for a clip known by length only
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound as reported: its names are views, valid while it is being reported (a source's record
// views its clip's and its object's names); the recorder keeps records with names of its own.
struct AudioRecord {
    enum class Kind { Play, OneShot, Stop, Pause, UnPause };
    Kind kind = Kind::Play;
    std::string_view clip;
    std::string_view source;   // the source's object
    float volume = 1;          // the source's volume (× the one-shot's scale), before the listener
    float pitch = 1;
    float spatialBlend = 0;    // 0: 2D, 1: fully positional
    glm::vec3 position{0.0f};
    int64_t frame = 0;
};

// Where sources report their sounds.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void Report(const AudioRecord& record) = 0;
    // Readies a clip ahead of its first sound (a mixer converts it to its format then, not as it
    // first plays); one that only records needs nothing.
    virtual void Prepare(const AudioClipPtr& clip) { (void)clip; }
};

// Keeps the last `capacity` records. Their names are the recorder's own, each name kept once: a
// sound whose names were heard before is recorded without taking anything from the heap. At most MostNames names are kept; past that, those
// no record holds are let go of.
class AudioRecorder final : public IAudioOutput {
public:
    static constexpr size_t MostNames = 4096;

    // The list has room for its capacity from the start (up to ReservedRecords records), so that
    // recording takes nothing from the heap as sounds come; a larger capacity grows past that.
    static constexpr size_t ReservedRecords = 4096;
    explicit AudioRecorder(size_t capacity = 4096);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;   // the records view the recorder's names
    AudioRecorder& operator=(const AudioRecorder&) = delete;
    void Report(const AudioRecord& record) override;
    const std::vector<AudioRecord>& Records() const noexcept { return records_; }
    // The clip names of the records of one kind, in order.
    std::vector<std::string> Clips(AudioRecord::Kind kind = AudioRecord::Kind::OneShot) const;
    void Clear() noexcept { records_.clear(); }
    // Keeps a name ahead of its first sound (a clip as it is registered).
    void KeepName(std::string_view name) { Kept(name); }
    size_t NamesKept() const noexcept;

private:
    std::string_view Kept(std::string_view name);
    void ForgetUnheardNames();

    size_t capacity_;
    std::vector<AudioRecord> records_;
    // The names, in a store whose room is made at once: a name first heard in a battle (a sound
    // of a unit first deployed) takes nothing from the heap until the store's room is spent.
    struct NameStore;
    std::unique_ptr<NameStore> names_;
};

class AudioSystem {
public:
    static AudioSystem& Of(Engine& engine);
    explicit AudioSystem(Engine& engine);

    // Clips by name; a later one of the same name replaces the earlier.
    void Register(AudioClipPtr clip);
    AudioClipPtr Find(std::string_view name) const;
    size_t ClipCount() const noexcept { return clips_.size(); }

    // Readies a registered clip for the output ahead of its first sound (at a battle's set-up).
    void Prepare(const AudioClipPtr& clip) {
        if (clip) output_->Prepare(clip);
    }

    // The output (the recorder unless set); null goes back to the recorder.
    void SetOutput(IAudioOutput* output) noexcept { output_ = output ? output : &recorder_; }
    IAudioOutput& output() noexcept { return *output_; }
    AudioRecorder& recorder() noexcept { return recorder_; }

    // The listener: the last one enabled that is still enabled.
    AudioListener* Listener() const noexcept { return listeners_.empty() ? nullptr : listeners_.back(); }
    float listenerVolume = 1.0f;   // over every source
    bool paused = false;           // every source holds still

    Engine& engine() noexcept { return engine_; }

private:
    friend class AudioListener;
    Engine& engine_;
    std::vector<AudioClipPtr> clips_;   // sorted by name
    AudioRecorder recorder_;
    IAudioOutput* output_ = &recorder_;
    std::vector<AudioListener*> listeners_;
};

class AudioListener final : public Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override { OnDisabled(); }

private:
    bool listed_ = false;
};

class AudioSource final : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // the speed of playback, negative plays nothing
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;    // plays its clip on its first frame
    float spatialBlend = 0.0f;   // 0: 2D, 1: 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float spread = 0.0f;
    float dopplerLevel = 1.0f;
    std::string outputGroup;     // the mixer group's name

    void Play();
    void PlayDelayed(float seconds);   // real seconds
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Stop();                       // the clip and every one-shot
    void Pause();
    void UnPause();

    bool IsPlaying() const noexcept;
    bool IsPaused() const noexcept { return paused_; }
    float Time() const noexcept { return time_; }    // into the clip, seconds
    void SetTime(float seconds) noexcept;
    size_t OneShotsPlaying() const noexcept { return shotCount_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Report(AudioRecord::Kind kind, const AudioClip* clip, float scale);
    struct OneShot {
        AudioClipPtr clip;
        float left = 0;
    };
    // The one-shots sounding: the first few held in the source itself, so that a source's start
    // and its first sounds take nothing from the heap, the rest beyond them in a list.
    static constexpr size_t kShotsHeld = 4;
    OneShot& Shot(size_t i) noexcept { return i < kShotsHeld ? heldShots_[i] : moreShots_[i - kShotsHeld]; }
    void AddShot(OneShot shot);
    void RemoveShot(size_t i);   // the last takes its place
    void ClearShots() noexcept;
    std::array<OneShot, kShotsHeld> heldShots_{};
    std::vector<OneShot> moreShots_;
    size_t shotCount_ = 0;
    float time_ = 0;
    float delay_ = -1;      // real seconds until a delayed play starts; < 0 none
    bool playing_ = false;  // the clip
    bool paused_ = false;
    bool played_ = false;
};

}  // namespace Quarrystone::Platform
