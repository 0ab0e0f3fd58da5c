#include "platform/backends/sdl2/sdl_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quarrystone::Platform {

// Vertices are compared as bytes: the structure has no padding.
static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));

namespace {

// What a hidden clear is looked for in: the largest opaque drawings, at most so many of them.
constexpr size_t MostCovers = 64;
constexpr int LeastCoverShare = 64;   // of the screen's area

bool WholeNumber(float v) { return std::floor(v) == v && std::abs(v) < float{1 << 24}; }

}  // namespace

SdlFrameRecord::SdlFrameRecord(SDL_Renderer* renderer) : renderer_(renderer) {
    // Room for a busy battle's frame from the start, so that its first crowded moments do not
    // grow the buffers mid-battle.
    for (Frame* f : {&now_, &shown_}) {
        f->calls.reserve(2048);
        f->vertices.reserve(8192);
        f->indices.reserve(12288);
    }
    covers_.reserve(MostCovers + 1);
    edges_.reserve(2 * MostCovers + 2);
    spans_.reserve(MostCovers);
}

void SdlFrameRecord::Begin() {
    now_.Clear();
    into_ = &now_;
}

SdlFrameRecord::Call& SdlFrameRecord::Add(Kind kind, SDL_Texture* texture) {
    Call& call = into_->calls.emplace_back();
    call.kind = kind;
    call.texture = texture;
    return call;
}

void SdlFrameRecord::Clip(const SDL_Rect* rect) {
    if (!rect) {
        Add(Kind::NoClip);
        return;
    }
    Call& call = Add(Kind::Clip);
    call.i[0] = rect->x, call.i[1] = rect->y, call.i[2] = rect->w, call.i[3] = rect->h;
}

void SdlFrameRecord::DrawColor(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Call& call = Add(Kind::DrawColor);
    call.i[0] = r, call.i[1] = g, call.i[2] = b, call.i[3] = a;
}

void SdlFrameRecord::DrawBlend(SDL_BlendMode mode) { Add(Kind::DrawBlend).i[0] = static_cast<int>(mode); }

void SdlFrameRecord::Clear() { Add(Kind::Clear); }

void SdlFrameRecord::Line(float x1, float y1, float x2, float y2) {
    Call& call = Add(Kind::Line);
    call.f[0] = x1, call.f[1] = y1, call.f[2] = x2, call.f[3] = y2;
}

void SdlFrameRecord::Fill(const SDL_Rect& rect) {
    Call& call = Add(Kind::FillRect);
    call.i[0] = rect.x, call.i[1] = rect.y, call.i[2] = rect.w, call.i[3] = rect.h;
}

void SdlFrameRecord::Fill(const SDL_FRect& rect) {
    Call& call = Add(Kind::FillFRect);
    call.f[0] = rect.x, call.f[1] = rect.y, call.f[2] = rect.w, call.f[3] = rect.h;
}

void SdlFrameRecord::TextureColor(SDL_Texture* texture, SDL_Color color) {
    Call& call = Add(Kind::TextureColor, texture);
    call.i[0] = color.r, call.i[1] = color.g, call.i[2] = color.b, call.i[3] = color.a;
}

void SdlFrameRecord::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, bool opaque) {
    Call& call = Add(source ? Kind::Copy : Kind::CopyWhole, texture);
    call.opaque = opaque;
    if (source) call.i[0] = source->x, call.i[1] = source->y, call.i[2] = source->w, call.i[3] = source->h;
    call.f[0] = destination.x, call.f[1] = destination.y, call.f[2] = destination.w, call.f[3] = destination.h;
}

void SdlFrameRecord::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                              int indexCount) {
    if (count <= 0) return;
    Frame& into = *into_;
    Call& call = Add(Kind::Geometry, texture);
    call.vertexBegin = static_cast<uint32_t>(into.vertices.size());
    call.vertexCount = static_cast<uint32_t>(count);
    into.vertices.insert(into.vertices.end(), vertices, vertices + count);
    call.indexBegin = static_cast<uint32_t>(into.indices.size());
    if (indices && indexCount > 0) {
        call.indexCount = static_cast<uint32_t>(indexCount);
        into.indices.insert(into.indices.end(), indices, indices + indexCount);
    }
}

void SdlFrameRecord::Target(SDL_Texture* texture) { Add(Kind::Target, texture); }

void SdlFrameRecord::Add(const Call& call, const Frame& from) {
    if (call.kind != Kind::Geometry) {
        into_->calls.push_back(call);
        return;
    }
    Geometry(call.texture, from.vertices.data() + call.vertexBegin, static_cast<int>(call.vertexCount),
             call.indexCount > 0 ? from.indices.data() + call.indexBegin : nullptr, static_cast<int>(call.indexCount));
}

bool SdlFrameRecord::Changed() const {
    if (!shownValid_ || texturesWritten_) return true;
    const auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return now_.calls != shown_.calls || !same(now_.vertices, shown_.vertices) || !same(now_.indices, shown_.indices);
}

const SdlFrameRecord::Call* SdlFrameRecord::HiddenClear() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    const SDL_Rect screen{0, 0, w, h};
    const int64_t least = int64_t{w} * h / LeastCoverShare;
    SDL_Rect clip = screen;
    bool onScreen = true;
    int alpha = -1, blend = -1;   // unknown until set
    const Call* clear = nullptr;
    covers_.clear();
    for (const Call& c : shown_.calls) {
        SDL_Rect drawn{};
        switch (c.kind) {
            case Kind::Clip: {
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                if (!SDL_IntersectRect(&r, &screen, &clip)) clip = {0, 0, 0, 0};
                continue;
            }
            case Kind::NoClip: clip = screen; continue;
            case Kind::DrawColor: alpha = c.i[3]; continue;
            case Kind::DrawBlend: blend = c.i[0]; continue;
            case Kind::Target: onScreen = c.texture == nullptr; continue;
            case Kind::TextureColor: continue;
            default: break;
        }
        if (!clear) {   // the first drawing
            if (c.kind != Kind::Clear || !onScreen) return nullptr;
            clear = &c;
            continue;
        }
        if (!onScreen) continue;
        // Opaque: a fill that replaces what is under it, or a copy drawn without blending, on
        // whole pixels (which every renderer covers alike).
        const bool replaces = blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && alpha == 255);
        if (c.kind == Kind::Clear) return clear;   // a later clear covers it
        if (c.kind == Kind::FillRect && replaces) {
            drawn = {c.i[0], c.i[1], c.i[2], c.i[3]};
        } else if ((c.kind == Kind::FillFRect && replaces) || ((c.kind == Kind::Copy || c.kind == Kind::CopyWhole) && c.opaque)) {
            if (!std::all_of(std::begin(c.f), std::end(c.f), WholeNumber)) continue;
            drawn = {static_cast<int>(c.f[0]), static_cast<int>(c.f[1]), static_cast<int>(c.f[2]), static_cast<int>(c.f[3])};
        } else {
            continue;
        }
        SDL_Rect shown;
        if (!SDL_IntersectRect(&drawn, &clip, &shown) || int64_t{shown.w} * shown.h < least) continue;
        covers_.push_back(shown);
        if (covers_.size() > MostCovers) return nullptr;
    }
    return clear && Covered(w, h) ? clear : nullptr;
}

bool SdlFrameRecord::Covered(int w, int h) {
    // Column by column between the rectangles' edges, the rows of those that span the column
    // must reach from the top to the bottom without a gap.
    edges_.clear();
    edges_.push_back(0);
    for (const SDL_Rect& r : covers_) {
        edges_.push_back(r.x);
        edges_.push_back(r.x + r.w);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    for (size_t k = 0; k < edges_.size() && edges_[k] < w; ++k) {
        const int left = edges_[k], right = k + 1 < edges_.size() ? edges_[k + 1] : w;
        spans_.clear();
        for (const SDL_Rect& r : covers_)
            if (r.x <= left && r.x + r.w >= right) spans_.emplace_back(r.y, r.y + r.h);
        std::sort(spans_.begin(), spans_.end());
        int reached = 0;
        for (const auto& [top, bottom] : spans_) {
            if (top > reached) break;
            reached = std::max(reached, bottom);
        }
        if (reached < h) return false;
    }
    return true;
}

void SdlFrameRecord::Replay() {
    std::swap(now_, shown_);
    shownValid_ = true;
    texturesWritten_ = false;
    const Call* hidden = HiddenClear();
    if (hidden) ++clearsLeftOut_;
    // The draw blend as recorded and as given to the renderer: an opaque fill is given none,
    // which puts the same pixels down as blending them at full alpha, without reading what was
    // under them (a full-screen backdrop costs the rasteriser a third as much).
    int blend = -1, alpha = -1, given = -1;   // unknown until set
    const auto blendFor = [&](bool fill) {
        if (blend < 0) return;
        const int wanted = fill && blend == SDL_BLENDMODE_BLEND && alpha == 255 ? SDL_BLENDMODE_NONE : blend;
        if (wanted == given) return;
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(wanted));
        given = wanted;
    };
    for (const Call& c : shown_.calls) {
        switch (c.kind) {
            case Kind::Clip: {
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                SDL_RenderSetClipRect(renderer_, &r);
                break;
            }
            case Kind::NoClip: SDL_RenderSetClipRect(renderer_, nullptr); break;
            case Kind::DrawColor:
                SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]),
                                       static_cast<Uint8>(c.i[2]), static_cast<Uint8>(c.i[3]));
                alpha = c.i[3];
                break;
            case Kind::DrawBlend: blend = c.i[0]; break;
            case Kind::Clear:
                if (&c != hidden) SDL_RenderClear(renderer_);
                break;
            case Kind::Line:
                blendFor(false);
                SDL_RenderDrawLineF(renderer_, c.f[0], c.f[1], c.f[2], c.f[3]);
                break;
            case Kind::FillRect: {
                blendFor(true);
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                SDL_RenderFillRect(renderer_, &r);
                break;
            }
            case Kind::FillFRect: {
                blendFor(true);
                const SDL_FRect r{c.f[0], c.f[1], c.f[2], c.f[3]};
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
            case Kind::TextureColor:
                SDL_SetTextureColorMod(c.texture, static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]),
                                       static_cast<Uint8>(c.i[2]));
                SDL_SetTextureAlphaMod(c.texture, static_cast<Uint8>(c.i[3]));
                break;
            case Kind::Copy:
            case Kind::CopyWhole: {
                const SDL_Rect source{c.i[0], c.i[1], c.i[2], c.i[3]};
                const SDL_FRect destination{c.f[0], c.f[1], c.f[2], c.f[3]};
                SDL_RenderCopyF(renderer_, c.texture, c.kind == Kind::Copy ? &source : nullptr, &destination);
                break;
            }
            case Kind::Geometry:
                if (!c.texture) blendFor(false);
                SDL_RenderGeometry(renderer_, c.texture, shown_.vertices.data() + c.vertexBegin, static_cast<int>(c.vertexCount),
                                   c.indexCount > 0 ? shown_.indices.data() + c.indexBegin : nullptr,
                                   static_cast<int>(c.indexCount));
                break;
            case Kind::Target: SDL_SetRenderTarget(renderer_, c.texture); break;
        }
    }
    blendFor(false);   // the renderer left with the blend the frame set last
}

}  // namespace Quarrystone::Platform
