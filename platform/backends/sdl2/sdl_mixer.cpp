#include "platform/backends/sdl2/sdl_mixer.h"

#include "platform/dynload/shared_library.h"

#include <algorithm>
#include <cstring>

namespace Quarrystone::Platform {

// The SDL2_mixer functions the output calls, taken from the library as it opens. The types are
// those of the installed headers; its errors are SDL's (SDL_GetError).
struct MixerApi {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
};

namespace {
constexpr int MixerChannels = 32;

// SDL's audio, once started, stays up for the process's life, as its video does: a window opened
// after another reuses it, and asks again for a device that would not open before. Its shutdown
// waits for the device watch of some drivers (ALSA's wakes every tenth of a second), which
// neither a start whose device failed nor a window's close should wait for.
bool sdlAudioStarted = false;

// The table, or null with `error` saying what is missing.
std::unique_ptr<const MixerApi> LoadMixer(const char* soname, std::string& error) {
    SharedLibrary library(soname);
    auto api = std::make_unique<MixerApi>();
    bool bound = library.Loaded();
    // Binds every function, so that the error names all that are missing.
    auto bind = [&](auto*& function, const char* name) { bound = library.Bind(function, name) && bound; };
    bind(api->OpenAudio, "Mix_OpenAudio");
    bind(api->QuerySpec, "Mix_QuerySpec");
    bind(api->AllocateChannels, "Mix_AllocateChannels");
    bind(api->CloseAudio, "Mix_CloseAudio");
    bind(api->PlayChannelTimed, "Mix_PlayChannelTimed");
    bind(api->HaltChannel, "Mix_HaltChannel");
    bind(api->Pause, "Mix_Pause");
    bind(api->Resume, "Mix_Resume");
    bind(api->Playing, "Mix_Playing");
    bind(api->GetChunk, "Mix_GetChunk");
    bind(api->Volume, "Mix_Volume");
    if (!bound) {
        error = library.Error();
        return nullptr;
    }
    return api;
}
}  // namespace

SdlMixerOutput::SdlMixerOutput(AudioSystem& audio, Logger& log, const char* mixerLibrary) : audio_(audio), log_(log) {
    std::string error;
    std::unique_ptr<const MixerApi> mix = LoadMixer(mixerLibrary, error);
    if (!mix) {
        log_.Warning("No mixer library, sounds are only recorded: " + error);
        return;
    }
    if (!sdlAudioStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("No audio device, sounds are only recorded: ") + SDL_GetError());
        return;
    }
    sdlAudioStarted = true;
    if (mix->OpenAudio(44'100, AUDIO_S16SYS, 2, 1024) != 0) {
        log_.Warning(std::string("The mixer did not open, sounds are only recorded: ") + SDL_GetError());
        return;
    }
    mix->QuerySpec(&frequency_, &format_, &channels_);
    mix->AllocateChannels(MixerChannels);
    channelUse_.assign(MixerChannels, {});
    mix_ = std::move(mix);
    open_ = true;
}

SdlMixerOutput::~SdlMixerOutput() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->CloseAudio();
}

int SdlMixerOutput::ChannelsPlaying() const { return open_ ? mix_->Playing(-1) : 0; }

Mix_Chunk* SdlMixerOutput::ChunkOf(const AudioClipPtr& clip) {
    // Chunks of clips that are gone are dropped first (a channel still playing one is halted).
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second->clip.expired()) {
            for (int c = 0; c < static_cast<int>(channelUse_.size()); ++c)
                if (mix_->GetChunk(c) == &it->second->chunk) mix_->HaltChannel(c);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return &it->second->chunk;
    if (clip->samples.empty() || clip->channels < 1 || clip->channels > 8 || clip->frequency <= 0) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->frequency, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        log_.Warning("Clip " + clip->name + " cannot be converted for the mixer: " + SDL_GetError());
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    chunk->clip = clip;
    const size_t inBytes = clip->samples.size() * sizeof(int16_t);
    chunk->bytes.resize(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(chunk->bytes.data(), clip->samples.data(), inBytes);
    size_t outBytes = inBytes;
    if (cvt.needed) {
        cvt.buf = chunk->bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log_.Warning("Clip " + clip->name + " cannot be converted for the mixer: " + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    chunk->bytes.resize(outBytes);
    chunk->chunk.allocated = 0;
    chunk->chunk.abuf = chunk->bytes.data();
    chunk->chunk.alen = static_cast<Uint32>(outBytes);
    chunk->chunk.volume = MIX_MAX_VOLUME;
    Mix_Chunk* out = &chunk->chunk;
    chunks_.emplace(clip.get(), std::move(chunk));
    return out;
}

template <class Each>
void SdlMixerOutput::ForChannelsOf(std::string_view source, Each&& each) {
    for (int c = 0; c < static_cast<int>(channelUse_.size()); ++c)
        if (channelUse_[static_cast<size_t>(c)].source == source && mix_->Playing(c)) each(c, channelUse_[static_cast<size_t>(c)]);
}

void SdlMixerOutput::Play(const AudioRecord& record) {
    const AudioClipPtr clip = audio_.Find(record.clip);
    if (!clip) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    // A source's clip replaces what its clip played before; one-shots sound over it.
    const bool isClip = record.kind == AudioRecord::Kind::Play;
    const MixerApi& mix = *mix_;
    if (isClip) ForChannelsOf(record.source, [&mix](int c, const ChannelUse& use) { if (use.clip) mix.HaltChannel(c); });
    const int channel = mix.PlayChannelTimed(-1, chunk, 0, -1);   // no time limit
    if (channel < 0) return;   // every channel busy: the sound is dropped, as a phone's mixer does
    ChannelUse& use = channelUse_[static_cast<size_t>(channel)];
    use.source.assign(record.source);   // into the room the channel's name already has
    use.clip = isClip;
    const float volume = std::clamp(record.volume * audio_.listenerVolume, 0.0f, 1.0f);
    mix.Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

void SdlMixerOutput::Prepare(const AudioClipPtr& clip) {
    if (open_ && clip) ChunkOf(clip);
}

void SdlMixerOutput::Report(const AudioRecord& record) {
    if (open_) {
        const MixerApi& mix = *mix_;
        switch (record.kind) {
            case AudioRecord::Kind::Play:
            case AudioRecord::Kind::OneShot: Play(record); break;
            case AudioRecord::Kind::Stop: ForChannelsOf(record.source, [&mix](int c, const ChannelUse&) { mix.HaltChannel(c); }); break;
            case AudioRecord::Kind::Pause: ForChannelsOf(record.source, [&mix](int c, const ChannelUse&) { mix.Pause(c); }); break;
            case AudioRecord::Kind::UnPause: ForChannelsOf(record.source, [&mix](int c, const ChannelUse&) { mix.Resume(c); }); break;
        }
    }
    audio_.recorder().Report(record);
}

}  // namespace Quarrystone::Platform
