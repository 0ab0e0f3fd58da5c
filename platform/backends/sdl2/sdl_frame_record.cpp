#include "platform/backends/sdl2/sdl_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/backends/sdl2/sdl_hidden_draws.h"
#include "platform/backends/sdl2/sdl_scroll_cache.h"

namespace Quarrystone::Platform {

// Vertices are compared as bytes: the structure has no padding.
static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));

namespace {

// What hides a drawing: the largest opaque drawings after it, at most so many of them, and each
// of at least a share of the screen; only a drawing as large is looked at.
constexpr size_t MostCovers = 64;
constexpr int LeastCoverShare = 64;
constexpr float Farthest = float{1 << 24};   // pixels: a drawing further out is not looked at

using Kind = SdlFrameRecord::Kind;
using Call = SdlFrameRecord::Call;

bool WholeNumber(float v) { return std::floor(v) == v && std::abs(v) < float{1 << 24}; }

// What the calls before a drawing have set: the clip (within the screen), the target, the draw
// colour's alpha and the draw blend.
struct DrawState {
    explicit DrawState(const SDL_Rect& screen) : screen(screen), clip(screen) {}
    // Takes in a call that sets state; false for a drawing.
    bool Take(const Call& c) {
        switch (c.kind) {
            case Kind::Clip: {
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                if (!SDL_IntersectRect(&r, &screen, &clip)) clip = {0, 0, 0, 0};
                return true;
            }
            case Kind::NoClip: clip = screen; return true;
            case Kind::DrawColor: alpha = c.i[3]; return true;
            case Kind::DrawBlend: blend = c.i[0]; return true;
            case Kind::Target: onScreen = c.texture == nullptr; return true;
            case Kind::TextureColor: return true;
            default: return false;
        }
    }
    // A fill now puts its colour down whatever was under it.
    bool Replaces() const { return blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && alpha == 255); }

    SDL_Rect screen, clip;
    bool onScreen = true;
    int alpha = -1, blend = -1;   // unknown until set
};

// The pixels a rectangle's drawing may touch: from the floor to the ceiling of its edges, which
// holds what every renderer's rounding of them covers.
bool Reach(const Call& c, SDL_Rect& out) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    switch (c.kind) {
        case Kind::FillRect: out = {c.i[0], c.i[1], c.i[2], c.i[3]}; return out.w > 0 && out.h > 0;
        case Kind::FillFRect:
        case Kind::Copy:
        case Kind::CopyWhole:
            x0 = std::min(c.f[0], c.f[0] + c.f[2]), x1 = std::max(c.f[0], c.f[0] + c.f[2]);
            y0 = std::min(c.f[1], c.f[1] + c.f[3]), y1 = std::max(c.f[1], c.f[1] + c.f[3]);
            break;
        default: return false;
    }
    if (!(std::abs(x0) < Farthest && std::abs(x1) < Farthest && std::abs(y0) < Farthest && std::abs(y1) < Farthest)) return false;
    out = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    out.w = static_cast<int>(std::ceil(x1)) - out.x;
    out.h = static_cast<int>(std::ceil(y1)) - out.y;
    return true;
}

// Cuts off the start or the end of the span [at, at + size) that [from, to) holds; whether it did.
bool Trim(int& at, int& size, int from, int to) {
    const int end = at + size;
    if (from <= at && to > at) {
        at = std::min(to, end);
        size = end - at;
        return true;
    }
    if (from < end && to >= end) {
        size = std::max(from, at) - at;
        return true;
    }
    return false;
}

// The pixels a drawing puts opaque colour on whatever was under them (within its clip): a fill
// that replaces, or a copy drawn without blending, on whole pixels, which every renderer covers
// alike.
std::optional<SDL_Rect> Covers(const Call& c, const DrawState& state) {
    SDL_Rect drawn{};
    if (c.kind == Kind::FillRect && state.Replaces()) {
        drawn = {c.i[0], c.i[1], c.i[2], c.i[3]};
    } else if ((c.kind == Kind::FillFRect && state.Replaces()) || ((c.kind == Kind::Copy || c.kind == Kind::CopyWhole) && c.opaque)) {
        if (!std::all_of(std::begin(c.f), std::end(c.f), WholeNumber)) return std::nullopt;
        drawn = {static_cast<int>(c.f[0]), static_cast<int>(c.f[1]), static_cast<int>(c.f[2]), static_cast<int>(c.f[3])};
    } else {
        return std::nullopt;
    }
    SDL_Rect shown;
    if (!SDL_IntersectRect(&drawn, &state.clip, &shown)) return std::nullopt;
    return shown;
}

}  // namespace

SdlFrameRecord::SdlFrameRecord(SDL_Renderer* renderer)
    : renderer_(renderer), hidden_(std::make_unique<SdlHiddenDraws>()), scroll_(std::make_unique<SdlScrollCache>(renderer)) {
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

SdlFrameRecord::~SdlFrameRecord() = default;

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

bool SdlFrameRecord::Frame::SameAs(const Frame& other) const noexcept {
    const auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return calls == other.calls && same(vertices, other.vertices) && same(indices, other.indices);
}

bool SdlFrameRecord::Changed() const {
    // A frame that copied scrolled content is followed by one drawn as it is.
    if (!shownValid_ || texturesWritten_ || scroll_->Copying()) return true;
    return !now_.SameAs(shown_);
}

void SdlFrameRecord::GatherCovers(const SDL_Rect& screen) {
    covers_.clear();
    const int64_t least = int64_t{screen.w} * screen.h / LeastCoverShare;
    DrawState state(screen);
    bool first = true;
    for (uint32_t n = 0; n < shown_.calls.size(); ++n) {
        const Call& c = shown_.calls[n];
        if (state.Take(c) || !state.onScreen) continue;
        if (std::exchange(first, false)) continue;   // the first drawing: only what comes after it
        std::optional<SDL_Rect> covered = c.kind == Kind::Clear ? std::optional(screen) : Covers(c, state);
        if (!covered || int64_t{covered->w} * covered->h < least) continue;
        if (covers_.size() == MostCovers) {   // a crowded frame: its smallest cover goes
            const auto smallest = std::min_element(covers_.begin(), covers_.end(), [](const Cover& a, const Cover& b) {
                return int64_t{a.rect.w} * a.rect.h < int64_t{b.rect.w} * b.rect.h;
            });
            if (int64_t{smallest->rect.w} * smallest->rect.h >= int64_t{covered->w} * covered->h) continue;
            covers_.erase(smallest);
        }
        covers_.push_back({n, *covered});
    }
}

bool SdlFrameRecord::Covered(uint32_t after, const SDL_Rect& screen) {
    // Column by column between the rectangles' edges, the rows of those that span the column
    // must reach from the top to the bottom without a gap.
    edges_.clear();
    edges_.push_back(0);
    for (const Cover& c : covers_)
        if (c.call > after) {
            edges_.push_back(c.rect.x);
            edges_.push_back(c.rect.x + c.rect.w);
        }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    for (size_t k = 0; k < edges_.size() && edges_[k] < screen.w; ++k) {
        const int left = edges_[k], right = k + 1 < edges_.size() ? edges_[k + 1] : screen.w;
        spans_.clear();
        for (const Cover& c : covers_)
            if (c.call > after && c.rect.x <= left && c.rect.x + c.rect.w >= right) spans_.emplace_back(c.rect.y, c.rect.y + c.rect.h);
        std::sort(spans_.begin(), spans_.end());
        int reached = 0;
        for (const auto& [top, bottom] : spans_) {
            if (top > reached) break;
            reached = std::max(reached, bottom);
        }
        if (reached < screen.h) return false;
    }
    return true;
}

bool SdlFrameRecord::Narrow(uint32_t after, SDL_Rect& reach) const {
    bool narrowed = false;
    for (bool again = true; again && reach.w > 0 && reach.h > 0;) {
        again = false;
        for (const Cover& c : covers_) {
            if (c.call <= after) continue;
            const SDL_Rect& o = c.rect;
            bool trimmed = false;
            if (o.x <= reach.x && o.x + o.w >= reach.x + reach.w) trimmed = Trim(reach.y, reach.h, o.y, o.y + o.h);       // across its width
            else if (o.y <= reach.y && o.y + o.h >= reach.y + reach.h) trimmed = Trim(reach.x, reach.w, o.x, o.x + o.w);  // down its height
            again = again || trimmed;
            narrowed = narrowed || trimmed;
            if (reach.w <= 0 || reach.h <= 0) break;
        }
    }
    return narrowed;
}

void SdlFrameRecord::Replay() {
    std::swap(now_, shown_);
    shownValid_ = true;
    const bool written = std::exchange(texturesWritten_, false);
    int w = 0, h = 0;
    const bool sized = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    scroll_->Plan(shown_, *hidden_, sized ? w : 0, sized ? h : 0, written);
    const SDL_Rect screen{0, 0, w, h};
    const int64_t least = int64_t{w} * h / LeastCoverShare;
    if (sized) GatherCovers(screen);
    else covers_.clear();
    // The first drawing, when it clears the screen and what comes after it covers every pixel,
    // is left out: it would show nowhere.
    const Call* hidden = nullptr;
    {
        DrawState state(screen);
        for (uint32_t n = 0; n < shown_.calls.size() && sized; ++n) {
            const Call& c = shown_.calls[n];
            if (state.Take(c)) continue;
            if (c.kind == Kind::Clear && state.onScreen && Covered(n, screen)) hidden = &c;
            break;
        }
    }
    if (hidden) ++clearsLeftOut_;
    // The draw blend as recorded and as given to the renderer: an opaque fill is given none,
    // which puts the same pixels down as blending them at full alpha, without reading what was
    // under them (a full-screen backdrop costs the rasteriser a third as much).
    DrawState state(screen);
    int given = -1;   // unknown until set
    const auto blendFor = [&](bool fill) {
        if (state.blend < 0) return;
        const int wanted = fill && state.Replaces() ? SDL_BLENDMODE_NONE : state.blend;
        if (wanted == given) return;
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(wanted));
        given = wanted;
    };
    const Call* clipCall = nullptr;   // the clip last set
    const auto setClip = [&](const Call* c) {
        if (c && c->kind == Kind::Clip) {
            const SDL_Rect r{c->i[0], c->i[1], c->i[2], c->i[3]};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    };
    IssueState issued;   // the draw colour and blend as recorded, which a scrolled run's texture starts from
    for (uint32_t n = 0; n < shown_.calls.size(); ++n) {
        const Call& c = shown_.calls[n];
        state.Take(c);
        if (c.kind == Kind::DrawColor) {
            issued.colour = {static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]), static_cast<Uint8>(c.i[2]), static_cast<Uint8>(c.i[3])};
            issued.colourKnown = true;
        } else if (c.kind == Kind::DrawBlend) {
            issued.blend = c.i[0];
        }
        // A drawing of scrolled content that only moved: its run comes from its texture, copied
        // in place of the run's first drawing; the copy leaves the renderer's blend as recorded.
        if (const SdlScrollCache::Use use = scroll_->At(n); use != SdlScrollCache::Use::Issue) {
            if (use == SdlScrollCache::Use::Copy) {
                blendFor(false);   // the run's texture is drawn from the blend as recorded
                scroll_->IssueCopy(n, shown_, issued);
                given = issued.blend;
            }
            continue;
        }
        // A large drawing on the screen whose edge opaque drawings after it cover is drawn only
        // where it shows (clipped to the rest), or not at all.
        SDL_Rect bounds{}, reach{};
        bool narrowed = false;
        if (state.onScreen && Reach(c, bounds) && SDL_IntersectRect(&bounds, &state.clip, &reach) &&
            int64_t{reach.w} * reach.h >= least && !covers_.empty() && covers_.back().call > n) {
            narrowed = Narrow(n, reach);
            if (reach.w <= 0 || reach.h <= 0) continue;
            if (narrowed) SDL_RenderSetClipRect(renderer_, &reach);
        }
        switch (c.kind) {
            case Kind::Clip:
            case Kind::NoClip:
                clipCall = &c;
                setClip(clipCall);
                break;
            case Kind::DrawColor:
                SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]),
                                       static_cast<Uint8>(c.i[2]), static_cast<Uint8>(c.i[3]));
                break;
            case Kind::DrawBlend: break;   // given with the drawing that needs it
            case Kind::Clear:
                if (&c != hidden) SDL_RenderClear(renderer_);
                break;
            case Kind::Line:
                blendFor(false);
                Issue(renderer_, c, shown_, issued);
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
            case Kind::Geometry:
                if (!c.texture) blendFor(false);
                Issue(renderer_, c, shown_, issued);
                break;
            case Kind::TextureColor:
            case Kind::Copy:
            case Kind::CopyWhole:
            case Kind::Target: Issue(renderer_, c, shown_, issued); break;
        }
        if (narrowed) setClip(clipCall);
    }
    blendFor(false);   // the renderer left with the blend the frame set last
}

void SdlFrameRecord::Move(Call& c, SDL_FPoint at) noexcept {
    switch (c.kind) {
        case Kind::FillRect:
            c.i[0] -= static_cast<int>(std::floor(at.x + 0.5f));
            c.i[1] -= static_cast<int>(std::floor(at.y + 0.5f));
            break;
        case Kind::Line:
            c.f[2] -= at.x;
            c.f[3] -= at.y;
            [[fallthrough]];
        case Kind::FillFRect:
        case Kind::Copy:
        case Kind::CopyWhole:
            c.f[0] -= at.x;
            c.f[1] -= at.y;
            break;
        default: break;
    }
}

void SdlFrameRecord::Issue(SDL_Renderer* renderer, const Call& c, const Frame& from, IssueState& state) {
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
