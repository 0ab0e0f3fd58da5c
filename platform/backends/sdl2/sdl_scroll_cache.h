#pragma once
// Scrolled content copied from a texture while it moves: a list in a masked viewport (the deck
// page's cards) costs one copy of the viewport a frame instead of all its items. Found in the
// frame's calls as a run of drawing calls under one clip (the viewport's) that draws what the run
// of the last replayed frame drew, moved; and only where an opaque rectangle (the page's
// backdrop, or the clear) lies under the whole clip just before the run, so that the texture,
// cleared to that colour and drawn with the run's own calls moved by whole pixels, holds exactly
// the pixels a direct drawing leaves inside the clip. The texture reaches a viewport further on
// each side the content moves along, and is copied at the content's whole-pixel offset from where
// it was drawn; it is drawn again when the content's calls change (a text, a colour, an item
// shown, hidden or moved within the list), when a texture may have changed under its address,
// or when the content moves past its edge. A run that stands still is drawn as it is, and the
// frame after a copied one is always replayed, so that a list at rest shows exactly what drawing
// it directly shows. Internal to the SDL2 backend.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backends/sdl2/sdl_frame_record.h"

namespace Quarrystone::Platform {

class SdlHiddenDraws;

class SdlScrollCache {
public:
    explicit SdlScrollCache(SDL_Renderer* renderer);
    ~SdlScrollCache();
    SdlScrollCache(const SdlScrollCache&) = delete;
    SdlScrollCache& operator=(const SdlScrollCache&) = delete;

    // Finds the frame's scrolled runs and which of them are copied in this replay (the frame's
    // hidden calls, on a screen of width × height, found into `hidden` only once a run moved);
    // `texturesWritten`: a texture was made or written since the last replay.
    void Plan(const SdlFrameRecord::Frame& frame, SdlHiddenDraws& hidden, int width, int height, bool texturesWritten);
    // What becomes of call n of the planned frame: issued, left out (a drawing call of a copied
    // run), or the copy of its run issued in its place (the run's first drawing call).
    enum class Use : uint8_t { Issue, Skip, Copy };
    Use At(size_t n) const noexcept { return n < uses_.size() ? static_cast<Use>(uses_[n]) : Use::Issue; }
    // Issues the copy of the run whose first drawing call is n, drawn into its texture first when
    // it must be; the renderer's draw colour and blend are left as `state` has them.
    void IssueCopy(size_t n, const SdlFrameRecord::Frame& frame, const SdlFrameRecord::IssueState& state);
    // Whether the planned frame copies a run (what it shows is then the content to within its
    // rounding to whole pixels, not exactly its direct drawing).
    bool Copying() const noexcept { return copying_; }
    // A frame drawn (replayed or not): textures not copied for a while go.
    void Age();

    // Runs copied from their textures so far, and textures drawn (for the tests and benchmarks).
    uint64_t Copies() const noexcept { return copies_; }
    uint64_t Redraws() const noexcept { return redraws_; }

private:
    // A scrolled run kept between replays, by its clip and its place among the runs of that clip.
    struct Entry {
        SDL_Rect clip{};
        int ordinal = 0;
        SdlFrameRecord::Frame previous, drawn;   // the run's calls from its first drawing call's corner
        SDL_FPoint previousAt{}, drawnAt{};      // that corner in the last replay, and when drawn
        SDL_Color backdrop{};                    // the colour under the clip when drawn
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};                         // the texture's place on the screen when drawn
        bool hasPrevious = false, hasDrawn = false, redraw = false;
        uint64_t seenReplay = 0, copiedFrame = 0;
    };
    // A run of this frame: its first and last drawing calls, its clip and entry.
    struct Run {
        size_t first = 0, last = 0;
        SDL_Rect clip{};
        Entry* entry = nullptr;
    };
    Entry* EntryOf(const SDL_Rect& clip, int ordinal);
    // The run's calls (its clip's own left out) moved by -at into `out`.
    static void Relative(const SdlFrameRecord::Frame& frame, const Run& run, SDL_FPoint at, SdlFrameRecord::Frame& out);
    static bool Similar(const SdlFrameRecord::Frame& a, const SdlFrameRecord::Frame& b);
    // Whether the run's first drawing call has an opaque rectangle under the whole clip just
    // before it, and that rectangle's colour.
    bool BackdropOf(const SdlFrameRecord::Frame& frame, const SdlHiddenDraws& hidden, const Run& run, SDL_Color& colour) const;
    // `hidden` is found for the frame the first time a run needs it (one that moved).
    struct Hidden {
        SdlHiddenDraws& calls;
        int width, height;
        bool found;
    };
    void Decide(const SdlFrameRecord::Frame& frame, Hidden& hidden, Run& run, bool texturesWritten);
    void Release(Entry& e) noexcept;

    // At most this many runs are kept; a run needs this many drawing calls to be worth a texture.
    static constexpr size_t MostEntries = 4;
    static constexpr size_t FewestCalls = 8;

    SDL_Renderer* renderer_;
    std::array<Entry, MostEntries> entries_{};
    std::vector<Run> runs_;
    std::vector<uint8_t> uses_;
    std::vector<uint8_t> intoTexture_;   // per call: drawn into a texture
    std::vector<SDL_Color> colours_;     // per call: the draw colour it is drawn with
    SdlFrameRecord::Frame relative_, moved_;
    bool copying_ = false;
    uint64_t replay_ = 0, frame_ = 0, copies_ = 0, redraws_ = 0;
};

}  // namespace Quarrystone::Platform
