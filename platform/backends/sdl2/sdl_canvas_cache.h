#pragma once
// The interface's canvases that only move, drawn once into a texture of their own and copied
// where they stand while they move: a menu page swiped across the screen costs one copy a frame
// instead of all its items. A canvas's run of items (the consecutive items of one canvas below a
// root canvas, in the draw list's order) is recorded apart; it takes a texture when it starts
// with an opaque rectangle (its backdrop) that holds everything else it draws where that shows,
// and its calls, seen from the backdrop's corner, are those of the frame before while the
// backdrop moved. The texture is drawn again whenever those calls change (a text, a colour, a
// picture, a scroll inside it, a texture it draws let go of); a run that stands still is drawn as it
// is, so a frame at rest shows exactly what drawing it directly shows. Only a run held between
// whole pixels right after moving (a page under a finger that pauses mid-swipe) goes on coming
// from its texture, for at most a second. A run that moves before its texture holds it is drawn
// into its texture a part a frame (about two screens' pixels each), drawn as it is meanwhile, so
// that no frame draws a whole page besides what it shows; and a run that has stood for a second
// is drawn into its texture ahead, in a frame that draws nothing new (DrawAhead), so that the
// first frame it moves in only copies, its texture kept while it is seen. Internal to the SDL2
// backend.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backends/sdl2/sdl_frame_record.h"

namespace Quarrystone::Platform {

class SdlCanvasCache {
public:
    SdlCanvasCache(SDL_Renderer* renderer, SdlFrameRecord& record);
    ~SdlCanvasCache();
    SdlCanvasCache(const SdlCanvasCache&) = delete;
    SdlCanvasCache& operator=(const SdlCanvasCache&) = delete;

    // A run of `key`'s items begins: the record's calls go apart until End. `outer` is the clip
    // of the masks above the canvas (none: no clip), within `screen`; the calls recorded clip by
    // the masks inside it only, not cut by the screen's edges.
    void Begin(const void* key, const std::optional<SDL_Rect>& outer, const SDL_Rect& screen);
    bool Recording() const noexcept { return key_ != nullptr; }
    const void* Key() const noexcept { return key_; }
    // The run's calls into the frame: a copy of its texture, or the calls as they are with the
    // outer clip on each; nothing when none of it shows.
    void End();
    // After the frame's runs: textures not copied for a while go.
    void EndFrame();
    // After EndFrame, in a frame that draws nothing new (the screen shows it already): one run of
    // the frame that has stood for a while and whose texture does not hold it as it stands is
    // drawn into it, straight to the renderer (the frame, which draws the run directly, is not
    // replayed).
    void DrawAhead();
    // A texture is about to go (its address may come back as another's): what was drawn from it
    // is drawn again.
    void Forget(const SDL_Texture* texture) noexcept;

    // Runs drawn from their textures so far, and textures drawn (for the tests and benchmarks).
    uint64_t Copies() const noexcept { return copies_; }
    uint64_t Redraws() const noexcept { return redraws_; }

private:
    struct Entry {
        const void* key = nullptr;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SdlFrameRecord::Frame previous, drawn;   // seen from the backdrop's corner
        SDL_FPoint previousAt{};
        bool hasPrevious = false, hasDrawn = false;
        // At rest in its frame for a while, its texture not holding it as it stands: DrawAhead
        // draws it (from `previous`, the frame's calls) at this size.
        bool ahead = false;
        int aheadWidth = 0, aheadHeight = 0;
        // Its texture holds it exactly as it stood in usedFrame: kept while it is seen.
        bool upToDate = false;
        // Calls of `drawn` in the texture so far while it is drawn a part a frame (0: none, or all).
        size_t built = 0;
        // stillFrame: the frame since which it has stood exactly as it stands.
        uint64_t usedFrame = 0, copiedFrame = 0, movedFrame = 0, stillFrame = 0;
    };
    Entry& EntryOf(const void* key);
    // The run's calls as drawn, each clipped by the outer clip too.
    void AddDirect();
    // The run's calls moved by -at into `out` (clips by the whole pixels of `at`).
    void Relative(SDL_FPoint at, SdlFrameRecord::Frame& out) const;
    static bool Similar(const SdlFrameRecord::Frame& a, const SdlFrameRecord::Frame& b);
    // Where the part of the calls from `from` that is drawn in one frame ends.
    static size_t PartEnd(const SdlFrameRecord::Frame& f, size_t from);
    // The entry's texture at this size (made, or made again at another): null when it cannot be.
    SDL_Texture* TextureOf(Entry& e, int width, int height);

    SDL_Renderer* renderer_;
    SdlFrameRecord& record_;
    const void* key_ = nullptr;
    std::optional<SDL_Rect> outer_;
    SDL_Rect screen_{};
    SdlFrameRecord::Frame side_, relative_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t frame_ = 0, copies_ = 0, redraws_ = 0;
};

}  // namespace Quarrystone::Platform
