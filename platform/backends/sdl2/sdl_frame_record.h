#pragma once
// What one frame draws, kept as the renderer's calls in their order rather than issued at once:
// a frame that would draw exactly what the screen already shows is then neither rasterised nor
// presented, and a frame that differs is issued as it was recorded (the same calls, the same
// pixels). Textures are told apart by address; a texture made or filled during the frame makes
// the frame differ, since a new texture may take the address of one that is gone. Its buffers
// are kept between frames: a steady frame takes nothing from the heap. Internal to the SDL2
// backend.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarrystone::Platform {

class SdlHiddenDraws;
class SdlScrollCache;

class SdlFrameRecord {
public:
    enum class Kind : uint8_t { Clip, NoClip, DrawColor, DrawBlend, Clear, Line, FillRect, FillFRect, TextureColor, Copy, CopyWhole, Geometry, Target };
    struct Call {
        Kind kind{};
        SDL_Texture* texture = nullptr;
        float f[4]{};
        int i[4]{};
        uint32_t vertexBegin = 0, vertexCount = 0, indexBegin = 0, indexCount = 0;
        bool operator==(const Call&) const = default;
    };
    // Calls in their order, with the vertices and indices of their geometry.
    struct Frame {
        std::vector<Call> calls;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() noexcept {
            calls.clear();
            vertices.clear();
            indices.clear();
        }
    };

    // The renderer's draw colour and blend as the calls issued so far have set them.
    struct DrawState {
        SDL_Color colour{};
        int blend = -1;   // unknown before a call sets it
        bool colourKnown = false;
    };

    explicit SdlFrameRecord(SDL_Renderer* renderer);
    ~SdlFrameRecord();
    SdlFrameRecord(const SdlFrameRecord&) = delete;
    SdlFrameRecord& operator=(const SdlFrameRecord&) = delete;

    // A new frame: the calls recorded since the last replay are dropped.
    void Begin();
    void Clip(const SDL_Rect* rect);
    void DrawColor(Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    void DrawBlend(SDL_BlendMode mode);
    void Clear();
    void Line(float x1, float y1, float x2, float y2);
    void Fill(const SDL_Rect& rect);
    void Fill(const SDL_FRect& rect);
    // The texture's colour and alpha modulation.
    void TextureColor(SDL_Texture* texture, SDL_Color color);
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination);
    // Without indices (null) the vertices are taken three by three.
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
    // What the calls after it draw into: a texture made as a target, or the screen (null).
    void Target(SDL_Texture* texture);
    // A call as another record holds it (its geometry read from `from`), added to this frame.
    void Add(const Call& call, const Frame& from);
    // A texture was made or its pixels written: the frame differs from the one shown.
    void TextureWritten() noexcept { texturesWritten_ = true; }
    // The calls after it go into `side` (null: into the frame again), for the caller to look at
    // and hand on by Add.
    void Divert(Frame* side) noexcept { into_ = side ? side : &now_; }

    // Whether this frame draws other than the frame last replayed (always before the first).
    bool Changed() const;
    // Issues the frame's calls to the renderer, but those whose pixels are all outside their clip
    // or all written over by a later opaque rectangle, and scrolled content from its texture (see
    // sdl_scroll_cache.h); it becomes the frame the screen shows.
    void Replay();
    // The screen no longer shows the last replayed frame (exposed, resized): the next differs.
    void Forget() noexcept { shownValid_ = false; }

    // Drawing calls the last replay left out, since they change no pixel that shows.
    size_t LeftOut() const noexcept;
    // Scrolled runs copied from their textures so far, and textures drawn.
    uint64_t ScrollCopies() const noexcept;
    uint64_t ScrollRedraws() const noexcept;

    // Issues one call of `from` to the renderer, keeping `state`. A rectangle filled at full alpha
    // is filled unblended: the same pixels, without reading those under it.
    static void Issue(SDL_Renderer* renderer, const Call& call, const Frame& from, DrawState& state);

private:
    Call& Add(Kind kind, SDL_Texture* texture = nullptr);

    SDL_Renderer* renderer_;
    Frame now_, shown_;
    Frame* into_ = &now_;
    bool shownValid_ = false;
    bool texturesWritten_ = false;
    std::unique_ptr<SdlHiddenDraws> hidden_;
    std::unique_ptr<SdlScrollCache> scroll_;
};

}  // namespace Quarrystone::Platform
