#include "platform/backends/sdl2/sdl_scroll_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/backends/sdl2/sdl_hidden_draws.h"

namespace Quarrystone::Platform {

// Named apart: the backend's files are built together in batches.
namespace ScrollCache {

using Kind = SdlFrameRecord::Kind;
using Call = SdlFrameRecord::Call;
using Frame = SdlFrameRecord::Frame;

// Positions from the run's corner that differ by less are the same: what moving them leaves of
// an unchanged position's rounding.
constexpr float SamePosition = 1.0f / 64;
// A texture not copied for two seconds goes, and a run not seen for as long.
constexpr uint64_t KeptFrames = 90;
constexpr int MostPixels = 4096;   // a texture's side

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Where a drawing call starts: its rectangle's or line's first corner, its first vertex.
SDL_FPoint CornerOf(const Call& c, const Frame& f) {
    switch (c.kind) {
        case Kind::FillRect: return {static_cast<float>(c.i[0]), static_cast<float>(c.i[1])};
        case Kind::Geometry: return c.vertexCount > 0 ? f.vertices[c.vertexBegin].position : SDL_FPoint{};
        default: return {c.f[0], c.f[1]};
    }
}

int Whole(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

}  // namespace ScrollCache

SdlScrollCache::SdlScrollCache(SDL_Renderer* renderer) : renderer_(renderer) {
    runs_.reserve(16);
    uses_.reserve(2048);
    intoTexture_.reserve(2048);
    colours_.reserve(2048);
}

SdlScrollCache::~SdlScrollCache() {
    for (Entry& e : entries_) Release(e);
}

void SdlScrollCache::Release(Entry& e) noexcept {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.hasDrawn = false;
}

void SdlScrollCache::Age() {
    ++frame_;
    for (Entry& e : entries_) {
        if (e.texture && e.copiedFrame + ScrollCache::KeptFrames < frame_) Release(e);
    }
}

SdlScrollCache::Entry* SdlScrollCache::EntryOf(const SDL_Rect& clip, int ordinal) {
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
        if (e.hasPrevious && e.ordinal == ordinal && ScrollCache::SameRect(e.clip, clip)) return &e;
        // One seen in this replay belongs to another run of it.
        if (e.seenReplay != replay_ && (!oldest || e.seenReplay < oldest->seenReplay)) oldest = &e;
    }
    if (!oldest) return nullptr;
    Release(*oldest);
    oldest->clip = clip;
    oldest->ordinal = ordinal;
    oldest->hasPrevious = false;
    return oldest;
}

void SdlScrollCache::Plan(const SdlFrameRecord::Frame& frame, SdlHiddenDraws& hidden, int width, int height, bool texturesWritten) {
    using ScrollCache::Kind;
    ++replay_;
    copying_ = false;
    const size_t n = frame.calls.size();
    uses_.assign(n, static_cast<uint8_t>(Use::Issue));
    intoTexture_.assign(n, 0);
    colours_.assign(n, SDL_Color{});
    runs_.clear();

    // The runs: drawing calls under one clip, with nothing but the draw's state set between
    // them (a clip set again to the same counts as that). The clip as the calls set it; a
    // texture's target starts unclipped, and the screen's clip comes back with the screen.
    std::optional<SDL_Rect> clip, screenClip;
    bool into = false, colourKnown = false, blendKnown = false;
    SDL_Color colour{};
    Run open;
    size_t calls = 0;
    bool inRun = false;
    const auto close = [&] {
        if (inRun && calls >= FewestCalls && runs_.size() < runs_.capacity()) runs_.push_back(open);
        inRun = false;
    };
    for (size_t i = 0; i < n; ++i) {
        const SdlFrameRecord::Call& c = frame.calls[i];
        intoTexture_[i] = into ? 1 : 0;
        colours_[i] = colour;
        switch (c.kind) {
            case Kind::Clip: {
                const SDL_Rect r{c.i[0], c.i[1], c.i[2], c.i[3]};
                if (inRun && !(r.w > 0 && r.h > 0 && ScrollCache::SameRect(r, open.clip))) close();
                clip = r.w > 0 && r.h > 0 ? std::optional<SDL_Rect>(r) : std::nullopt;
                continue;
            }
            case Kind::NoClip:
                close();
                clip.reset();
                continue;
            case Kind::DrawColor:
                colour = {static_cast<Uint8>(c.i[0]), static_cast<Uint8>(c.i[1]), static_cast<Uint8>(c.i[2]), static_cast<Uint8>(c.i[3])};
                colours_[i] = colour;
                colourKnown = true;
                continue;
            case Kind::DrawBlend: blendKnown = true; continue;
            case Kind::TextureColor: continue;
            case Kind::Target:
                close();
                if (c.texture && !into) screenClip = clip;
                clip = c.texture ? std::nullopt : screenClip;
                into = c.texture != nullptr;
                continue;
            default: break;
        }
        if (!SdlFrameRecord::Draws(c.kind)) continue;
        // The draw's state must be known where a run starts: its texture is drawn from there.
        if (into || !clip || c.kind == Kind::Clear || !colourKnown || !blendKnown) {
            close();
            continue;
        }
        if (!inRun) {
            open = Run{i, i, *clip, nullptr};
            calls = 0;
            inRun = true;
        }
        open.last = i;
        ++calls;
    }
    close();

    Hidden lazy{hidden, width, height, false};
    for (size_t r = 0; r < runs_.size(); ++r) {
        int ordinal = 0;
        for (size_t before = 0; before < r; ++before)
            if (ScrollCache::SameRect(runs_[before].clip, runs_[r].clip)) ++ordinal;
        runs_[r].entry = EntryOf(runs_[r].clip, ordinal);
        if (runs_[r].entry) Decide(frame, lazy, runs_[r], texturesWritten);
    }
}

bool SdlScrollCache::BackdropOf(const SdlFrameRecord::Frame& frame, const SdlHiddenDraws& hidden, const Run& run,
                                SDL_Color& colour) const {
    const SdlHiddenDraws::Box clip{run.clip.x, run.clip.y, run.clip.x + run.clip.w, run.clip.y + run.clip.h};
    // Back from the run: the last call drawn on the screen inside the clip must write all of it.
    for (size_t j = run.first; j-- > 0;) {
        const SdlFrameRecord::Call& c = frame.calls[j];
        if (!SdlFrameRecord::Draws(c.kind) || intoTexture_[j] || hidden.Hidden(j)) continue;
        const SdlHiddenDraws::Box touched = hidden.Touched(j);
        const SdlHiddenDraws::Box both{std::max(touched.x0, clip.x0), std::max(touched.y0, clip.y0), std::min(touched.x1, clip.x1),
                                       std::min(touched.y1, clip.y1)};
        if (both.Empty()) continue;
        if (!clip.Within(hidden.Covers(j))) return false;
        colour = colours_[j];
        return true;
    }
    return false;
}

void SdlScrollCache::Decide(const SdlFrameRecord::Frame& frame, Hidden& lazy, Run& run, bool texturesWritten) {
    using ScrollCache::Whole;
    Entry& e = *run.entry;
    const SDL_FPoint at = ScrollCache::CornerOf(frame.calls[run.first], frame);
    Relative(frame, run, at, relative_);
    if (texturesWritten) e.hasDrawn = false;   // a texture it drew from may be another now
    const bool moved = e.hasPrevious && e.seenReplay + 1 == replay_ && (at.x != e.previousAt.x || at.y != e.previousAt.y);

    bool copy = false;
    SDL_Color backdrop{};
    int64_t drawn = 0;   // what the run draws inside the clip, against the copy's one pass over it
    if (moved) {
        if (!std::exchange(lazy.found, true)) lazy.calls.Find(frame, lazy.width, lazy.height);
        for (size_t k = run.first; k <= run.last; ++k)
            if (SdlFrameRecord::Draws(frame.calls[k].kind)) drawn += lazy.calls.Touched(k).Area();
    }
    if (moved && drawn >= int64_t{run.clip.w} * run.clip.h && BackdropOf(frame, lazy.calls, run, backdrop)) {
        // Where the texture's pixels stand now, drawn at drawnAt: a whole-pixel move of them.
        const auto inside = [&](const Entry& with) {
            const int sx = run.clip.x - with.area.x - Whole(at.x - with.drawnAt.x);
            const int sy = run.clip.y - with.area.y - Whole(at.y - with.drawnAt.y);
            return sx >= 0 && sy >= 0 && sx + run.clip.w <= with.area.w && sy + run.clip.h <= with.area.h;
        };
        if (e.hasDrawn && e.texture && ScrollCache::SameColour(e.backdrop, backdrop) && inside(e) && Similar(relative_, e.drawn)) {
            copy = true;
        } else if (Similar(relative_, e.previous)) {
            // It moved and stayed the same since the last replay: drawn into its texture now,
            // reaching a viewport further each way along which it moves.
            const int mx = at.x != e.previousAt.x ? std::min(run.clip.w, (ScrollCache::MostPixels - run.clip.w) / 2) : 0;
            const int my = at.y != e.previousAt.y ? std::min(run.clip.h, (ScrollCache::MostPixels - run.clip.h) / 2) : 0;
            const SDL_Rect area{run.clip.x - std::max(mx, 0), run.clip.y - std::max(my, 0), run.clip.w + 2 * std::max(mx, 0),
                                run.clip.h + 2 * std::max(my, 0)};
            if (e.texture && (e.area.w != area.w || e.area.h != area.h)) Release(e);
            if (!e.texture && area.w <= ScrollCache::MostPixels && area.h <= ScrollCache::MostPixels) {
                e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
                if (e.texture) {
                    // Opaque all over (the backdrop's colour under the content): copied as it is.
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeNearest);
                }
            }
            if (e.texture) {
                e.area = area;
                e.drawnAt = at;
                e.backdrop = backdrop;
                e.drawn = relative_;
                e.hasDrawn = true;
                e.redraw = true;
                copy = true;
            }
        }
    }
    std::swap(e.previous, relative_);
    e.previousAt = at;
    e.hasPrevious = true;
    e.seenReplay = replay_;
    if (!copy) {
        run.entry = nullptr;
        return;
    }
    uses_[run.first] = static_cast<uint8_t>(Use::Copy);
    for (size_t k = run.first + 1; k <= run.last; ++k)
        if (SdlFrameRecord::Draws(frame.calls[k].kind)) uses_[k] = static_cast<uint8_t>(Use::Skip);
    e.copiedFrame = frame_;
    copying_ = true;
}

void SdlScrollCache::IssueCopy(size_t n, const SdlFrameRecord::Frame& frame, const SdlFrameRecord::IssueState& state) {
    using ScrollCache::Whole;
    const auto run = std::find_if(runs_.begin(), runs_.end(), [n](const Run& r) { return r.first == n && r.entry; });
    if (run == runs_.end()) return;
    Entry& e = *run->entry;
    if (e.redraw) {
        e.redraw = false;
        // The run's own calls, moved by whole pixels onto the texture over the backdrop's colour,
        // from the state the run starts in; the screen's clip comes back with the screen.
        Relative(frame, *run, {static_cast<float>(e.area.x), static_cast<float>(e.area.y)}, moved_);
        SDL_SetRenderTarget(renderer_, e.texture);
        SDL_SetRenderDrawColor(renderer_, e.backdrop.r, e.backdrop.g, e.backdrop.b, e.backdrop.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, state.colour.r, state.colour.g, state.colour.b, state.colour.a);
        SdlFrameRecord::IssueState into = state;
        for (const SdlFrameRecord::Call& c : moved_.calls) SdlFrameRecord::Issue(renderer_, c, moved_, into);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, state.colour.r, state.colour.g, state.colour.b, state.colour.a);
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(state.blend));
        ++redraws_;
    }
    const SDL_FPoint at = ScrollCache::CornerOf(frame.calls[run->first], frame);
    const SDL_Rect source{run->clip.x - e.area.x - Whole(at.x - e.drawnAt.x), run->clip.y - e.area.y - Whole(at.y - e.drawnAt.y),
                          run->clip.w, run->clip.h};
    const SDL_FRect destination{static_cast<float>(run->clip.x), static_cast<float>(run->clip.y), static_cast<float>(run->clip.w),
                                static_cast<float>(run->clip.h)};
    SDL_RenderCopyF(renderer_, e.texture, &source, &destination);
    ++copies_;
}

void SdlScrollCache::Relative(const SdlFrameRecord::Frame& frame, const Run& run, SDL_FPoint at, SdlFrameRecord::Frame& out) {
    using ScrollCache::Kind;
    out.Clear();
    for (size_t k = run.first; k <= run.last; ++k) {
        SdlFrameRecord::Call c = frame.calls[k];
        SdlFrameRecord::Move(c, at);
        switch (c.kind) {
            case Kind::Clip: continue;   // the run's clip: the copy's
            case Kind::Geometry: {
                const auto vertexBegin = static_cast<uint32_t>(out.vertices.size());
                for (uint32_t v = c.vertexBegin; v < c.vertexBegin + c.vertexCount; ++v) {
                    SDL_Vertex moved = frame.vertices[v];
                    moved.position.x -= at.x;
                    moved.position.y -= at.y;
                    out.vertices.push_back(moved);
                }
                const auto indexBegin = static_cast<uint32_t>(out.indices.size());
                out.indices.insert(out.indices.end(), frame.indices.begin() + c.indexBegin,
                                   frame.indices.begin() + c.indexBegin + c.indexCount);
                c.vertexBegin = vertexBegin;
                c.indexBegin = indexBegin;
                break;
            }
            default: break;
        }
        out.calls.push_back(c);
    }
}

bool SdlScrollCache::Similar(const SdlFrameRecord::Frame& a, const SdlFrameRecord::Frame& b) {
    using ScrollCache::Kind;
    using ScrollCache::SamePosition;
    if (a.calls.size() != b.calls.size() || a.vertices.size() != b.vertices.size() || a.indices.size() != b.indices.size())
        return false;
    const auto near = [](float x, float y) { return std::abs(x - y) <= SamePosition; };
    for (size_t n = 0; n < a.calls.size(); ++n) {
        const SdlFrameRecord::Call &x = a.calls[n], &y = b.calls[n];
        if (x.kind != y.kind || x.texture != y.texture || x.vertexBegin != y.vertexBegin || x.vertexCount != y.vertexCount ||
            x.indexBegin != y.indexBegin || x.indexCount != y.indexCount)
            return false;
        // Positions within a rounding of the same; sizes, sources, colours and a whole-pixel
        // rectangle's corner (moved by the corner's whole pixels) exactly the same.
        const bool placed = x.kind == Kind::Line || x.kind == Kind::FillFRect || x.kind == Kind::Copy || x.kind == Kind::CopyWhole;
        for (int k = 0; k < 4; ++k) {
            if (x.i[k] != y.i[k]) return false;
            if (placed && (k < 2 || x.kind == Kind::Line) ? !near(x.f[k], y.f[k]) : x.f[k] != y.f[k]) return false;
        }
    }
    for (size_t n = 0; n < a.vertices.size(); ++n) {
        const SDL_Vertex &x = a.vertices[n], &y = b.vertices[n];
        if (!near(x.position.x, y.position.x) || !near(x.position.y, y.position.y) || x.tex_coord.x != y.tex_coord.x ||
            x.tex_coord.y != y.tex_coord.y || !ScrollCache::SameColour(x.color, y.color))
            return false;
    }
    return std::equal(a.indices.begin(), a.indices.end(), b.indices.begin());
}

}  // namespace Quarrystone::Platform
