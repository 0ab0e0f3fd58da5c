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
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

class SdlHiddenDraws;
class SdlScrollCache;

class SdlFrameRecord {
public:
    enum class Kind : uint8_t { Clip, NoClip, DrawColor, DrawBlend, Clear, Line, FillRect, FillFRect, TextureColor, Copy, CopyWhole, Geometry, Target };
    struct Call {
        Kind kind{};
        // A copy of a texture drawn without blending: it covers its pixels whatever was under them.
        bool opaque = false;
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
        // The same calls with the same geometry, bit for bit.
        bool SameAs(const Frame& other) const noexcept;
    };

    // The renderer's draw colour and blend as the calls issued so far have set them.
    struct IssueState {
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
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, bool opaque = false);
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
    // Issues the frame's calls to the renderer; it becomes the frame the screen shows. What
    // opaque drawings after it cover is not drawn, for it would show nowhere: a clear they cover
    // everywhere is left out, and a large drawing is clipped to the part of it they leave (a
    // page's copy under the menu's footer). Scrolled content that only moved comes from its
    // texture (see sdl_scroll_cache.h).
    void Replay();
    // The screen no longer shows the last replayed frame (exposed, resized): the next differs.
    void Forget() noexcept { shownValid_ = false; }
    // Replayed frames whose clear was left out.
    uint64_t ClearsLeftOut() const noexcept { return clearsLeftOut_; }

    // Scrolled runs copied from their textures so far, and textures drawn.
    uint64_t ScrollCopies() const noexcept;
    uint64_t ScrollRedraws() const noexcept;

    // Whether a call of this kind puts pixels down (the others set state).
    static constexpr bool Draws(Kind kind) noexcept {
        switch (kind) {
            case Kind::Clear:
            case Kind::Line:
            case Kind::FillRect:
            case Kind::FillFRect:
            case Kind::Copy:
            case Kind::CopyWhole:
            case Kind::Geometry: return true;
            default: return false;
        }
    }
    // Moves a drawing's own place by -at (a whole-pixel rectangle by the whole pixels of `at`,
    // rounded half up); a clip and a geometry's vertices are the caller's.
    static void Move(Call& call, SDL_FPoint at) noexcept;

    // Issues one call of `from` to the renderer, keeping `state`. A rectangle filled at full alpha
    // is filled unblended: the same pixels, without reading those under it.
    static void Issue(SDL_Renderer* renderer, const Call& call, const Frame& from, IssueState& state);

private:
    Call& Add(Kind kind, SDL_Texture* texture = nullptr);
    // An opaque drawing on the screen (its call's place, the pixels it covers): what is under it
    // before it does not show there.
    struct Cover {
        uint32_t call = 0;
        SDL_Rect rect{};
    };
    // The shown frame's largest opaque drawings on the screen after its first drawing, in order.
    void GatherCovers(const SDL_Rect& screen);
    // Whether the covers after a call leave no pixel of the screen uncovered.
    bool Covered(uint32_t after, const SDL_Rect& screen);
    // Narrows the pixels a call reaches by the covers after it that hold one of its edges
    // whole; whether it narrowed them (to nothing, when it is hidden).
    bool Narrow(uint32_t after, SDL_Rect& reach) const;

    SDL_Renderer* renderer_;
    Frame now_, shown_;
    Frame* into_ = &now_;
    bool shownValid_ = false;
    bool texturesWritten_ = false;
    uint64_t clearsLeftOut_ = 0;
    std::vector<Cover> covers_;
    std::vector<int> edges_;                   // their left and right edges
    std::vector<std::pair<int, int>> spans_;   // their rows across one column of the screen
    // The calls' reach and covers, which the scroll cache reads to find scrolled content.
    std::unique_ptr<SdlHiddenDraws> hidden_;
    std::unique_ptr<SdlScrollCache> scroll_;
};

}  // namespace Quarrystone::Platform
