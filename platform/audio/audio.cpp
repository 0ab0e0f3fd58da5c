/*
 * Tracks which sounds are playing and turns calls that start, pause, resume or stop them into
 * records. A source holds the playback state, moves it on once a frame, and sends its records
 * through the engine's audio system to the current output. The recorder, the default output,
 * copies names into its own store, because an incoming record only views them. Sample data stands
 * apart: it is filled in at its first read, and playback here goes by a clip's length alone.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory_resource>
#include <mutex>

namespace Quarrystone::Platform {

// Kept behind a pointer because a once_flag and an atomic cannot be moved, while AudioSamples can.
// It stays after the samples are made, until a write or a copy assignment drops it.
struct AudioSamples::Pending {
    Pending(size_t n, Maker m) : count(n), make(std::move(m)) {}
    const size_t count;
    Maker make;
    std::once_flag once;
    std::atomic<bool> made{false};
};

AudioSamples::AudioSamples(size_t count, Maker make) : deferred_(std::make_unique<Pending>(count, std::move(make))) {}

AudioSamples::AudioSamples() noexcept = default;
AudioSamples::AudioSamples(std::vector<int16_t> values) noexcept : values_(std::move(values)) {}
// Reading the other's values makes its deferred samples, so the copy is never deferred itself.
AudioSamples::AudioSamples(const AudioSamples& other) : values_(other.values()) {}
AudioSamples::AudioSamples(AudioSamples&&) noexcept = default;
AudioSamples& AudioSamples::operator=(AudioSamples&&) noexcept = default;
AudioSamples::~AudioSamples() = default;

AudioSamples& AudioSamples::operator=(const AudioSamples& other) {
    if (this != &other) {
        values_ = other.values();
        // Left in place, the old Pending would keep size() at its count and could overwrite the
        // copied values at the next read.
        deferred_.reset();
    }
    return *this;
}

const std::vector<int16_t>& AudioSamples::values() const {
    if (deferred_ && !deferred_->made.load(std::memory_order_acquire)) {
        // If the maker throws, the flag stays unset and the next read starts again from zeros. The
        // release store pairs with the acquire load above, so a thread that sees `made` also sees
        // the filled vector.
        std::call_once(deferred_->once, [this] {
            values_.assign(deferred_->count, 0);
            if (deferred_->make) deferred_->make(values_);
            deferred_->make = nullptr;   // what it held goes with it
            deferred_->made.store(true, std::memory_order_release);
        });
    }
    return values_;
}

// Takes the count from Pending, so it needs neither the samples made nor a look at a vector
// another thread may be filling.
size_t AudioSamples::size() const noexcept { return deferred_ ? deferred_->count : values_.size(); }

bool AudioSamples::Deferred() const noexcept { return deferred_ && !deferred_->made.load(std::memory_order_acquire); }

std::vector<int16_t>& AudioSamples::Writable() {
    values();
    // From here size() follows the vector; otherwise growing 2 deferred samples to 3 would still
    // report 2.
    deferred_.reset();
    return values_;
}

struct AudioRecorder::NameStore {
    // Room for some 1,500 names of a usual length; past it the store takes more from the heap.
    static constexpr size_t kRoom = 128 * 1024;
    // The transparent comparator lets a string_view be looked up without building a string. Set
    // nodes never move, so views of the names survive later inserts.
    NameStore() : room(std::make_unique<std::byte[]>(kRoom)), arena(room.get(), kRoom), names(&arena) {}
    std::unique_ptr<std::byte[]> room;
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::set<std::pmr::string, std::less<>> names;   // last: it goes before its room
};

AudioRecorder::AudioRecorder(size_t capacity) : capacity_(capacity), names_(std::make_unique<NameStore>()) {
    records_.reserve(std::min(capacity_, ReservedRecords));
}

AudioRecorder::~AudioRecorder() = default;

size_t AudioRecorder::NamesKept() const noexcept { return names_->names.size(); }

void AudioRecorder::Report(const AudioRecord& record) {
    if (capacity_ == 0) return;
    AudioRecord kept = record;   // first: `record` may be one of the records moved below
    kept.clip = Kept(record.clip);
    kept.source = Kept(record.source);
    // Leaves one place free: with a capacity of 3 and 3 records held, one goes.
    if (records_.size() >= capacity_) records_.erase(records_.begin(), records_.begin() + (records_.size() - capacity_ + 1));
    // Doubles the room but not past the capacity: with a capacity of 4596, a full list of 4096
    // grows to 4596, not 8192.
    if (records_.size() == records_.capacity()) records_.reserve(std::min(capacity_, std::max<size_t>(64, 2 * records_.capacity())));
    records_.push_back(kept);
}

std::string_view AudioRecorder::Kept(std::string_view name) {
    if (name.empty()) return {};
    auto& names = names_->names;
    if (auto found = names.find(name); found != names.end()) return *found;
    if (names.size() >= MostNames) {
        const std::string copy(name);   // the name may be one of those let go of
        ForgetUnheardNames();
        // Goes through names_ again because `names` refers to the store just replaced.
        return *names_->names.emplace(copy).first;
    }
    return *names.emplace(name).first;
}

void AudioRecorder::ForgetUnheardNames() {
    // Into a fresh store: the old one's room is given back whole as it goes.
    auto held = std::make_unique<NameStore>();
    // Each view is pointed at its copy in the new store while the old one, which it still reads
    // from, is alive; the swap must come last.
    for (AudioRecord& r : records_)
        for (std::string_view* name : {&r.clip, &r.source})
            if (!name->empty()) *name = *held->names.emplace(*name).first;
    names_ = std::move(held);
}

std::vector<std::string> AudioRecorder::Clips(AudioRecord::Kind kind) const {
    std::vector<std::string> names;
    for (const AudioRecord& r : records_)
        if (r.kind == kind) names.emplace_back(r.clip);
    return names;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<AudioSystem> system;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.system) slot.system = std::make_unique<AudioSystem>(engine);
    return *slot.system;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::Register(AudioClipPtr clip) {
    if (!clip) return;
    const auto at = std::lower_bound(clips_.begin(), clips_.end(), clip->name,
                                     [](const AudioClipPtr& c, const std::string& n) { return c->name < n; });
    recorder_.KeepName(clip->name);   // its first sound then takes nothing from the heap
    // An equal name is replaced in place, which keeps the list sorted and free of duplicates.
    // Sources holding the earlier clip keep it alive through their own pointer.
    if (at != clips_.end() && (*at)->name == clip->name) *at = std::move(clip);
    else clips_.insert(at, std::move(clip));
}

AudioClipPtr AudioSystem::Find(std::string_view name) const {
    const auto at = std::lower_bound(clips_.begin(), clips_.end(), name,
                                     [](const AudioClipPtr& c, std::string_view n) { return c->name < n; });
    // The search gives the first name not less than the one asked for, so "Hi" lands on "Hit" and
    // must be compared.
    return at != clips_.end() && (*at)->name == name ? *at : nullptr;
}

void AudioListener::OnEnabled() {
    auto& list = AudioSystem::Of(engine()).listeners_;
    if (!listed_) list.push_back(this);
    listed_ = true;
}

void AudioListener::OnDisabled() {
    // Destruction also comes through here, so a listener already taken off the list returns early.
    if (!listed_) return;
    std::erase(AudioSystem::Of(engine()).listeners_, this);
    listed_ = false;
}

void AudioSource::Report(AudioRecord::Kind kind, const AudioClip* played, float scale) {
    AudioRecord r;
    r.kind = kind;
    r.clip = played ? std::string_view(played->name) : std::string_view();
    r.source = object().name();
    // Only the source's volume is clamped; a one-shot scale above 1 can lift the result past 1. A
    // muted source still reports, at volume 0.
    r.volume = std::clamp(volume, 0.0f, 1.0f) * scale * (mute ? 0.0f : 1.0f);
    r.pitch = pitch;
    r.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    r.position = transform().Position();
    r.frame = engine().time().FrameCount();
    AudioSystem::Of(engine()).output().Report(r);
}

void AudioSource::Play() {
    delay_ = -1;
    paused_ = false;
    if (!clip) return;
    time_ = 0;
    playing_ = true;
    played_ = true;
    Report(AudioRecord::Kind::Play, clip.get(), 1.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip) return;
    played_ = true;
    // Written as a negation so that NaN also plays at once.
    if (!(seconds > 0)) {
        Play();
        return;
    }
    playing_ = false;
    delay_ = seconds;
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    if (!shot) return;
    played_ = true;
    AddShot({shot, shot->length});
    Report(AudioRecord::Kind::OneShot, shot.get(), std::max(volumeScale, 0.0f));
}

void AudioSource::Stop() {
    // Read before the resets below, which would make it false.
    const bool was = IsPlaying() || delay_ >= 0;
    playing_ = false;
    paused_ = false;
    delay_ = -1;
    time_ = 0;
    ClearShots();
    if (was) Report(AudioRecord::Kind::Stop, clip.get(), 1.0f);
}

void AudioSource::Pause() {
    if (paused_ || !IsPlaying()) return;
    paused_ = true;
    Report(AudioRecord::Kind::Pause, clip.get(), 1.0f);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Report(AudioRecord::Kind::UnPause, clip.get(), 1.0f);
}

bool AudioSource::IsPlaying() const noexcept { return !paused_ && (playing_ || shotCount_ > 0); }

void AudioSource::AddShot(OneShot shot) {
    if (shotCount_ < kShotsHeld) heldShots_[shotCount_] = std::move(shot);
    else moreShots_.push_back(std::move(shot));
    ++shotCount_;
}

// Shots fill slots 0 to shotCount_ - 1 without gaps, the first four in the array. With six held,
// removing slot 1 moves slot 5 there and shortens the list from two to one. At least one shot must
// be held.
void AudioSource::RemoveShot(size_t i) {
    const size_t last = shotCount_ - 1;
    if (i != last) Shot(i) = std::move(Shot(last));
    if (last >= kShotsHeld) moreShots_.pop_back();
    else heldShots_[last] = {};   // its clip let go of
    --shotCount_;
}

void AudioSource::ClearShots() noexcept {
    for (size_t i = 0; i < std::min(shotCount_, kShotsHeld); ++i) heldShots_[i] = {};
    moreShots_.clear();
    shotCount_ = 0;
}

void AudioSource::SetTime(float seconds) noexcept {
    const float length = clip ? clip->length : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::OnStart() {
    // Its name is kept as it starts (a battle's sources at its set-up), not at its first sound.
    AudioSystem::Of(engine()).recorder().KeepName(object().name());
    // Any play call that took effect before the start sets played_, and the clip is then not
    // started here.
    if (playOnAwake && !played_) Play();
}

void AudioSource::OnFrame() {
    AudioSystem& system = AudioSystem::Of(engine());
    if (paused_ || system.paused) return;
    const float real = engine().time().UnscaledDelta();
    if (delay_ >= 0) {
        delay_ -= real;
        if (delay_ > 0) return;
        // Saved before Play() resets the delay and the time. A 0.25 s delay at 0.1 s a frame ends
        // 0.05 s late on the third frame, so at pitch 1 the clip begins 0.05 s in.
        const float late = -delay_;
        Play();
        time_ = late * std::max(pitch, 0.0f);
        return;
    }
    const float dt = real * std::max(pitch, 0.0f);
    if (playing_ && clip) {
        time_ += dt;
        if (time_ >= clip->length) {
            // A zero length would make fmod return NaN, so such a clip ends even when looping. At
            // 1.2 s a 1 s loop wraps to 0.2 s. A clip that runs out reports no Stop.
            if (loop && clip->length > 0) {
                time_ = std::fmod(time_, clip->length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (size_t i = 0; i < shotCount_;) {
        Shot(i).left -= dt;
        // The index stays put after a removal, since the last shot now sits there and has not been
        // counted down yet.
        if (Shot(i).left <= 0) RemoveShot(i);
        else ++i;
    }
}

void AudioSource::OnDisabled() {
    // A source on an object switched off falls silent, as a phone's mixer would stop it.
    if (IsPlaying() || delay_ >= 0) Stop();
}

}  // namespace Quarrystone::Platform
