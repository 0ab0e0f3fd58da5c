#include "platform/backends/sdl2/sdl_canvas_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Quarrystone::Platform {

namespace {

using Kind = SdlFrameRecord::Kind;
using Call = SdlFrameRecord::Call;
using Frame = SdlFrameRecord::Frame;

// Positions seen from the backdrop's corner that differ by less are the same: what the
// translation's rounding leaves of an unchanged position.
constexpr float SamePosition = 1.0f / 64;
// A clip's edges are whole pixels of a moving rectangle: seen from the corner they step by one.
constexpr int SameClip = 1;
// What lies within this of the backdrop's edges covers none of the pixels outside it.
constexpr float EdgeSlack = 0.49f;
// A texture not copied for two seconds goes, and an entry not seen for as long.
constexpr uint64_t KeptFrames = 90;
// How long a run held still between whole pixels goes on coming from its texture (a second), and
// how long one stands as it is before it is drawn into its texture ahead (as long).
constexpr uint64_t HeldFrames = 45;
constexpr uint64_t AheadFrames = 45;
constexpr int MostPixels = 4096;   // on a side
// A run drawn into its texture while it moves is drawn a part a frame, each costing about as many
// pixels as two 540 by 960 screens (a drawing call counting as so many besides those it reaches):
// a share of a frame's time, whatever the window's size.
constexpr int64_t PartPixels = 2 * 540 * 960;
constexpr int64_t CallPixels = 4096;

struct Box {
    float x0, y0, x1, y1;
    bool Empty() const noexcept { return !(x0 < x1 && y0 < y1); }
};

constexpr float Far = std::numeric_limits<float>::max();

Box BoxOf(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x) + static_cast<float>(r.w),
            static_cast<float>(r.y) + static_cast<float>(r.h)};
}

Box Both(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box Grown(const Box& b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

bool Inside(const Box& what, const Box& in) {
    return what.x0 >= in.x0 - EdgeSlack && what.y0 >= in.y0 - EdgeSlack && what.x1 <= in.x1 + EdgeSlack &&
           what.y1 <= in.y1 + EdgeSlack;
}

Box Span(float x, float y, float w, float h) {
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// Where a drawing call's pixels can be (screen pixels).
Box Bounds(const Call& c, const Frame& f) {
    switch (c.kind) {
        case Kind::Line:
            return {std::min(c.f[0], c.f[2]), std::min(c.f[1], c.f[3]), std::max(c.f[0], c.f[2]), std::max(c.f[1], c.f[3])};
        case Kind::FillRect:
            return Span(static_cast<float>(c.i[0]), static_cast<float>(c.i[1]), static_cast<float>(c.i[2]),
                        static_cast<float>(c.i[3]));
        case Kind::FillFRect:
        case Kind::Copy:
        case Kind::CopyWhole: return Span(c.f[0], c.f[1], c.f[2], c.f[3]);
        case Kind::Geometry: {
            Box b{Far, Far, -Far, -Far};
            for (uint32_t v = c.vertexBegin; v < c.vertexBegin + c.vertexCount; ++v) {
                const SDL_FPoint p = f.vertices[v].position;
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
            return b;
        }
        default: return {-Far, -Far, Far, Far};
    }
}

bool NearF(float a, float b) { return std::abs(a - b) <= SamePosition; }

bool Whole(SDL_FPoint p) { return NearF(p.x, std::round(p.x)) && NearF(p.y, std::round(p.y)); }

}  // namespace

SdlCanvasCache::SdlCanvasCache(SDL_Renderer* renderer, SdlFrameRecord& record) : renderer_(renderer), record_(record) {}

SdlCanvasCache::~SdlCanvasCache() {
    for (const auto& e : entries_)
        if (e->texture) SDL_DestroyTexture(e->texture);
}

void SdlCanvasCache::Begin(const void* key, const std::optional<SDL_Rect>& outer, const SDL_Rect& screen) {
    if (key_) End();
    key_ = key;
    outer_ = outer;
    screen_ = screen;
    side_.Clear();
    record_.Divert(&side_);
}

SdlCanvasCache::Entry& SdlCanvasCache::EntryOf(const void* key) {
    for (const auto& e : entries_)
        if (e->key == key) return *e;
    auto& made = entries_.emplace_back(std::make_unique<Entry>());
    made->key = key;
    return *made;
}

void SdlCanvasCache::End() {
    if (!key_) return;
    record_.Divert(nullptr);
    const void* key = std::exchange(key_, nullptr);
    Entry* known = nullptr;
    for (const auto& e : entries_)
        if (e->key == key) known = e.get();

    // What the run draws: whether any of it shows through the outer clip, and whether it is a
    // backdrop (its first drawing, an opaque rectangle that its clip leaves whole) with the rest on it.
    const Box outer = BoxOf(outer_ ? *outer_ : screen_);
    std::optional<SDL_Rect> clip;
    int alpha = -1;   // of the draw colour; unknown before the run sets it
    // The blend the run starts with is the painter's usual one: every call that changes it puts it back.
    auto blend = static_cast<int>(SDL_BLENDMODE_BLEND);
    const Call* backdrop = nullptr;
    Box back{};
    bool shows = false, holds = true;
    for (const Call& c : side_.calls) {
        switch (c.kind) {
            case Kind::Clip: clip = SDL_Rect{c.i[0], c.i[1], c.i[2], c.i[3]}; continue;
            case Kind::NoClip: clip.reset(); continue;
            case Kind::DrawColor: alpha = c.i[3]; continue;
            case Kind::DrawBlend: blend = c.i[0]; continue;
            case Kind::Target: holds = false; continue;
            default: break;
        }
        if (!SdlFrameRecord::Draws(c.kind)) continue;
        Box b = Bounds(c, side_);
        if (clip) b = Both(b, BoxOf(*clip));
        if (b.Empty()) continue;
        const bool seen = !Both(Grown(b, 1), outer).Empty();
        shows = shows || seen;
        if (!backdrop) {
            const bool rectangle = c.kind == Kind::FillFRect || c.kind == Kind::FillRect;
            const bool opaque = alpha == 255 && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_NONE);
            back = Bounds(c, side_);
            if (rectangle && opaque && (!clip || Inside(back, BoxOf(*clip)))) backdrop = &c;
            else holds = false;
            continue;
        }
        if (seen && !Inside(b, back)) holds = false;
    }
    if (known) known->ahead = known->upToDate = false;
    if (!shows) {   // every call falls outside what shows: nothing to draw
        if (known) known->hasPrevious = false;
        return;
    }
    SDL_FPoint at{};
    int width = 0, height = 0;
    if (holds && backdrop) {
        at = {back.x0, back.y0};
        width = static_cast<int>(std::lround(back.x1 - back.x0));
        height = static_cast<int>(std::lround(back.y1 - back.y0));
        holds = width >= 1 && height >= 1 && width <= MostPixels && height <= MostPixels &&
                std::abs(back.x1 - back.x0 - static_cast<float>(width)) < 0.01f &&
                std::abs(back.y1 - back.y0 - static_cast<float>(height)) < 0.01f;
    }
    if (!holds || !backdrop) {
        if (known) known->hasPrevious = false;
        AddDirect();
        return;
    }

    Relative(at, relative_);
    Entry& e = known ? *known : EntryOf(key);
    e.usedFrame = frame_;
    const bool moved = e.hasPrevious && (at.x != e.previousAt.x || at.y != e.previousAt.y);
    if (moved) e.movedFrame = e.stillFrame = frame_;
    // Held still between whole pixels a moment after moving (a finger holding a page mid-swipe),
    // copied the frame before: it goes on coming from its texture, where it stood while it moved.
    // At a whole pixel, or once it has stood for a while, it is drawn as it stands.
    const bool held = !moved && e.hasPrevious && e.copiedFrame + 1 == frame_ && !Whole(at) &&
                      frame_ - e.movedFrame <= HeldFrames;
    bool copy = (moved || held) && e.hasDrawn && e.texture && e.width == width && e.height == height &&
                Similar(relative_, e.drawn);
    if (!copy && moved && Similar(relative_, e.previous) && TextureOf(e, width, height)) {
        // It moved and stayed the same since the frame before: drawn into its texture, a part a
        // frame (from the calls of the frame the first part was drawn in, which the run stays
        // like, else begun again), and drawn as it is until the last part is in.
        if (e.built == 0 || !Similar(relative_, e.drawn)) {
            e.drawn = relative_;
            e.built = 0;
            e.hasDrawn = e.upToDate = false;
        }
        const size_t end = PartEnd(e.drawn, e.built);
        // The texture's pixels change under the same address: the frame differs from the one shown.
        record_.TextureWritten();
        record_.Target(e.texture);
        record_.Clip(nullptr);
        for (size_t n = e.built; n < end; ++n) record_.Add(e.drawn.calls[n], e.drawn);
        record_.Target(nullptr);
        e.built = end;
        if (end == e.drawn.calls.size()) {
            e.built = 0;
            e.hasDrawn = true;
            ++redraws_;
            copy = true;
        }
    }
    if (copy) {
        record_.Clip(outer_ ? &*outer_ : nullptr);
        record_.Copy(e.texture, nullptr,
                     {std::floor(at.x + 0.5f), std::floor(at.y + 0.5f), static_cast<float>(width), static_cast<float>(height)},
                     true);
        e.copiedFrame = frame_;
        ++copies_;
    } else {
        AddDirect();
        if (!moved) {
            // At rest: its texture is kept while it holds the run exactly as it stands, and drawn
            // ahead when it does not and the run has stood for a while (one that changes often
            // would be drawn ahead for nothing).
            if (!e.hasPrevious || !relative_.SameAs(e.previous)) e.stillFrame = frame_;
            e.upToDate = e.hasDrawn && e.texture && e.width == width && e.height == height && relative_.SameAs(e.drawn);
            e.ahead = !e.upToDate && frame_ - e.stillFrame >= AheadFrames;
            e.aheadWidth = width;
            e.aheadHeight = height;
        }
    }
    std::swap(e.previous, relative_);
    e.previousAt = at;
    e.hasPrevious = true;
}

SDL_Texture* SdlCanvasCache::TextureOf(Entry& e, int width, int height) {
    if (e.texture && (e.width != width || e.height != height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        // Opaque all over (the backdrop): copied without blending.
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
        e.width = width;
        e.height = height;
        e.hasDrawn = e.upToDate = false;
        e.built = 0;
    }
    return e.texture;
}

size_t SdlCanvasCache::PartEnd(const Frame& f, size_t from) {
    // What a call costs, as pixels: those it may reach within its clip, and a share for the call.
    std::optional<SDL_Rect> clip;
    int64_t cost = 0;
    for (size_t n = from; n < f.calls.size(); ++n) {
        const Call& c = f.calls[n];
        if (c.kind == Kind::Clip || c.kind == Kind::NoClip) {
            if (n > from && cost >= PartPixels) return n;   // each part ends before an item's clip
            if (c.kind == Kind::Clip) clip = SDL_Rect{c.i[0], c.i[1], c.i[2], c.i[3]};
            else clip.reset();
            continue;
        }
        if (!SdlFrameRecord::Draws(c.kind)) continue;
        Box b = Bounds(c, f);
        if (clip) b = Both(b, BoxOf(*clip));
        b = Both(b, {0, 0, static_cast<float>(MostPixels), static_cast<float>(MostPixels)});
        cost += CallPixels + (b.Empty() ? 0 : static_cast<int64_t>((b.x1 - b.x0) * (b.y1 - b.y0)));
    }
    return f.calls.size();
}

void SdlCanvasCache::DrawAhead() {
    // One of the runs at rest in the frame just ended.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [this](const std::unique_ptr<Entry>& e) { return e->ahead && e->usedFrame + 1 == frame_; });
    if (found == entries_.end()) return;
    Entry& e = **found;
    e.ahead = false;
    SDL_Texture* texture = TextureOf(e, e.aheadWidth, e.aheadHeight);
    if (!texture) return;
    // The calls as the frame's replay gives them to its texture: from the painter's usual blend,
    // unclipped; the next replay sets every state it draws with again.
    SDL_SetRenderTarget(renderer_, texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SdlFrameRecord::IssueState state;
    state.blend = SDL_BLENDMODE_BLEND;
    for (const Call& c : e.previous.calls) SdlFrameRecord::Issue(renderer_, c, e.previous, state);
    // Drawn now, in this frame: a renderer that draws when it must (a GL one) finishes the texture
    // to read a pixel of it back, rather than in the frame that first copies it.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    SDL_SetRenderTarget(renderer_, nullptr);
    e.drawn = e.previous;
    e.built = 0;
    e.hasDrawn = e.upToDate = true;
    ++redraws_;
}

void SdlCanvasCache::AddDirect() {
    bool hidden = false;   // the current clip and the outer one have nothing in common
    const SDL_Rect& outer = outer_ ? *outer_ : screen_;
    for (const Call& c : side_.calls) {
        if (c.kind == Kind::Clip) {
            const SDL_Rect inner{c.i[0], c.i[1], c.i[2], c.i[3]};
            SDL_Rect both;
            hidden = !SDL_IntersectRect(&inner, &outer, &both);
            if (!hidden) record_.Clip(&both);
            continue;
        }
        if (c.kind == Kind::NoClip) {
            hidden = false;
            record_.Clip(outer_ ? &*outer_ : nullptr);
            continue;
        }
        if (hidden && SdlFrameRecord::Draws(c.kind)) continue;
        record_.Add(c, side_);
    }
}

void SdlCanvasCache::Relative(SDL_FPoint at, Frame& out) const {
    const auto wholeX = static_cast<int>(std::floor(at.x + 0.5f)), wholeY = static_cast<int>(std::floor(at.y + 0.5f));
    out.calls.assign(side_.calls.begin(), side_.calls.end());
    out.vertices.assign(side_.vertices.begin(), side_.vertices.end());
    out.indices.assign(side_.indices.begin(), side_.indices.end());
    for (Call& c : out.calls) {
        if (c.kind == Kind::Clip) {
            c.i[0] -= wholeX;
            c.i[1] -= wholeY;
        }
        SdlFrameRecord::Move(c, at);
    }
    for (SDL_Vertex& v : out.vertices) {
        v.position.x -= at.x;
        v.position.y -= at.y;
    }
}

bool SdlCanvasCache::Similar(const Frame& a, const Frame& b) {
    if (a.calls.size() != b.calls.size() || a.vertices.size() != b.vertices.size() || a.indices.size() != b.indices.size())
        return false;
    for (size_t n = 0; n < a.calls.size(); ++n) {
        const Call &x = a.calls[n], &y = b.calls[n];
        if (x.kind != y.kind || x.texture != y.texture || x.vertexBegin != y.vertexBegin || x.vertexCount != y.vertexCount ||
            x.indexBegin != y.indexBegin || x.indexCount != y.indexCount)
            return false;
        const bool clipLike = x.kind == Kind::Clip || x.kind == Kind::FillRect;
        const bool placed = x.kind == Kind::Line || x.kind == Kind::FillFRect || x.kind == Kind::Copy || x.kind == Kind::CopyWhole;
        for (int k = 0; k < 4; ++k) {
            if (clipLike ? std::abs(x.i[k] - y.i[k]) > SameClip : x.i[k] != y.i[k]) return false;
            if (placed ? !NearF(x.f[k], y.f[k]) : x.f[k] != y.f[k]) return false;
        }
    }
    for (size_t n = 0; n < a.vertices.size(); ++n) {
        const SDL_Vertex &x = a.vertices[n], &y = b.vertices[n];
        if (!NearF(x.position.x, y.position.x) || !NearF(x.position.y, y.position.y) || x.tex_coord.x != y.tex_coord.x ||
            x.tex_coord.y != y.tex_coord.y || x.color.r != y.color.r || x.color.g != y.color.g || x.color.b != y.color.b ||
            x.color.a != y.color.a)
            return false;
    }
    return std::equal(a.indices.begin(), a.indices.end(), b.indices.begin());
}

void SdlCanvasCache::Forget(const SDL_Texture* texture) noexcept {
    for (const auto& e : entries_)
        if ((e->hasDrawn || e->built > 0) && std::any_of(e->drawn.calls.begin(), e->drawn.calls.end(),
                                                         [texture](const Call& c) { return c.texture == texture; })) {
            e->hasDrawn = e->upToDate = false;
            e->built = 0;
        }
}

void SdlCanvasCache::EndFrame() {
    End();
    for (const auto& e : entries_)
        if (e->texture && e->copiedFrame + KeptFrames < frame_ && !((e->upToDate || e->built > 0) && e->usedFrame == frame_)) {
            SDL_DestroyTexture(e->texture);
            e->texture = nullptr;
            e->hasDrawn = e->upToDate = false;
            e->built = 0;
        }
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (e->usedFrame + KeptFrames >= frame_) return false;
        if (e->texture) SDL_DestroyTexture(e->texture);
        return true;
    });
    ++frame_;
}

}  // namespace Quarrystone::Platform
