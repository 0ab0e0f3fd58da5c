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
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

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
    };

    explicit SdlFrameRecord(SDL_Renderer* renderer);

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
    // page's copy under the menu's footer).
    void Replay();
    // The screen no longer shows the last replayed frame (exposed, resized): the next differs.
    void Forget() noexcept { shownValid_ = false; }
    // Replayed frames whose clear was left out.
    uint64_t ClearsLeftOut() const noexcept { return clearsLeftOut_; }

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
};

}  // namespace Quarrystone::Platform
