#pragma once
// The audio output of the SDL2 backend: what the sources report is played by SDL2_mixer, then
// handed on to the audio recorder, so that the debug panel and tests still read what was heard.
// Clips are converted once to the mixer's format and kept while their clip lives. Internal.
//
// SDL2_mixer is loaded when the output opens, not at the program's start: a run without a window
// never loads it nor its decoders and synthesiser. Without it sounds are only recorded.

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace Quarrystone::Platform {

struct MixerApi;

class SdlMixerOutput final : public IAudioOutput {
public:
    // The soname of the system's SDL2_mixer, the one the build's headers describe.
    static constexpr const char* DefaultMixerLibrary = "libSDL2_mixer-2.0.so.0";

    // Loads the mixer and opens it on SDL's audio device; Open() tells whether that worked.
    SdlMixerOutput(AudioSystem& audio, Logger& log, const char* mixerLibrary = DefaultMixerLibrary);
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    bool Open() const noexcept { return open_; }
    void Report(const AudioRecord& record) override;
    // Converts the clip now (while the mixer is open): its first sound then takes nothing from
    // the heap.
    void Prepare(const AudioClipPtr& clip) override;
    int ChannelsPlaying() const;

private:
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> bytes;   // in the mixer's format
        Mix_Chunk chunk{};
    };
    Mix_Chunk* ChunkOf(const AudioClipPtr& clip);
    void Play(const AudioRecord& record);
    template <class Each>
    void ForChannelsOf(std::string_view source, Each&& each);

    AudioSystem& audio_;
    Logger& log_;
    std::unique_ptr<const MixerApi> mix_;   // while open
    bool open_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    struct ChannelUse {
        std::string source;   // the source it last played for
        bool clip = false;    // its clip, else a one-shot
    };
    std::vector<ChannelUse> channelUse_;
};

}  // namespace Quarrystone::Platform
