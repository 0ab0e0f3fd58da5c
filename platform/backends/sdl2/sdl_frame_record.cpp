#include "platform/backends/sdl2/sdl_frame_record.h"

#include <cstring>
#include <utility>

#include "platform/backends/sdl2/sdl_hidden_draws.h"
#include "platform/backends/sdl2/sdl_scroll_cache.h"

namespace Quarrystone::Platform {

// Vertices are compared as bytes: the structure has no padding.
static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));

SdlFrameRecord::SdlFrameRecord(SDL_Renderer* renderer)
    : renderer_(renderer), hidden_(std::make_unique<SdlHiddenDraws>()), scroll_(std::make_unique<SdlScrollCache>(renderer)) {
    // Room for a busy battle's frame from the start, so that its first crowded moments do not
    // grow the buffers mid-battle.
    for (Frame* f : {&now_, &shown_}) {
        f->calls.reserve(2048);
        f->vertices.reserve(8192);
        f->indices.reserve(12288);
    }
}

SdlFrameRecord::~SdlFrameRecord() = default;

size_t SdlFrameRecord::LeftOut() const noexcept { return hidden_->Count(); }
uint64_t SdlFrameRecord::ScrollCopies() const noexcept { return scroll_->Copies(); }
uint64_t SdlFrameRecord::ScrollRedraws() const noexcept { return scroll_->Redraws(); }

void SdlFrameRecord::Begin() {
    scroll_->Age();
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

void SdlFrameRecord::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination) {
    Call& call = Add(source ? Kind::Copy : Kind::CopyWhole, texture);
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
    // A frame that copied scrolled content is followed by one drawn as it is.
    if (!shownValid_ || texturesWritten_ || scroll_->Copying()) return true;
    const auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return now_.calls != shown_.calls || !same(now_.vertices, shown_.vertices) || !same(now_.indices, shown_.indices);
}

void SdlFrameRecord::Replay() {
    std::swap(now_, shown_);
    shownValid_ = true;
    const bool written = std::exchange(texturesWritten_, false);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    hidden_->Find(shown_, width, height);
    scroll_->Plan(shown_, *hidden_, written);
    DrawState state;
    for (size_t n = 0; n < shown_.calls.size(); ++n) {
        switch (scroll_->At(n)) {
            case SdlScrollCache::Use::Skip: continue;
            case SdlScrollCache::Use::Copy: scroll_->IssueCopy(n, shown_, state); continue;
            case SdlScrollCache::Use::Issue: break;
        }
        if (!hidden_->Hidden(n)) Issue(renderer_, shown_.calls[n], shown_, state);
    }
}

void SdlFrameRecord::Issue(SDL_Renderer* renderer, const Call& c, const Frame& from, DrawState& state) {
    switch (c.kind) {
        case Kind::Clip: {
            const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
            SDL_RenderSetClipRect(renderer, &r);
            break;
        }
        case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
        case Kind::DrawColor:
            state.colour = {static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]), static_cast<Uint8>(c.i[2]),
                            static_cast<Uint8>(c.i[3])};
            state.colourKnown = true;
            SDL_SetRenderDrawColor(renderer, state.colour.r, state.colour.g, state.colour.b, state.colour.a);
            break;
        case Kind::DrawBlend:
            state.blend = c.i[0];
            SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.i[0]));
            break;
        case Kind::Clear: SDL_RenderClear(renderer); break;
        case Kind::Line: SDL_RenderDrawLineF(renderer, c.f[0], c.f[1], c.f[2], c.f[3]); break;
        case Kind::FillRect:
        case Kind::FillFRect: {
            const bool unblended = state.blend == SDL_BLENDMODE_BLEND && state.colourKnown && state.colour.a == 255;
            if (unblended) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            if (c.kind == Kind::FillRect) {
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                SDL_RenderFillRect(renderer, &r);
            } else {
                const SDL_FRect r{c.f[0], c.f[1], c.f[2], c.f[3]};
                SDL_RenderFillRectF(renderer, &r);
            }
            if (unblended) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case Kind::TextureColor:
            SDL_SetTextureColorMod(c.texture, static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]), static_cast<Uint8>(c.i[2]));
            SDL_SetTextureAlphaMod(c.texture, static_cast<Uint8>(c.i[3]));
            break;
        case Kind::Copy:
        case Kind::CopyWhole: {
            const SDL_Rect source{c.i[0], c.i[1], c.i[2], c.i[3]};
            const SDL_FRect destination{c.f[0], c.f[1], c.f[2], c.f[3]};
            SDL_RenderCopyF(renderer, c.texture, c.kind == Kind::Copy ? &source : nullptr, &destination);
            break;
        }
        case Kind::Geometry:
            SDL_RenderGeometry(renderer, c.texture, from.vertices.data() + c.vertexBegin, static_cast<int>(c.vertexCount),
                               c.indexCount > 0 ? from.indices.data() + c.indexBegin : nullptr, static_cast<int>(c.indexCount));
            break;
        case Kind::Target: SDL_SetRenderTarget(renderer, c.texture); break;
    }
}

}  // namespace Quarrystone::Platform
