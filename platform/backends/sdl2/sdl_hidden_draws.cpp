#include "platform/backends/sdl2/sdl_hidden_draws.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quarrystone::Platform {

// Named apart: the backend's files are built together in batches.
namespace HiddenDraws {

using Kind = SdlFrameRecord::Kind;
using Call = SdlFrameRecord::Call;
using Box = SdlHiddenDraws::Box;

// Pixel numbers are kept well inside an int: a coordinate beyond is as far as this.
constexpr float Far = 1 << 28;
constexpr Box Everywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
constexpr Box Nowhere{};

int Whole(float v) { return static_cast<int>(std::clamp(v, -Far, Far)); }

Box Both(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Every pixel a drawing between these corners may touch, however the renderer rounds (its
// nearest pixel centres, or the whole pixels its coordinates truncate to), with a pixel more.
Box Outward(float x0, float y0, float x1, float y1) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return Everywhere;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {Whole(std::floor(x0)) - 1, Whole(std::floor(y0)) - 1, Whole(std::ceil(x1)) + 1, Whole(std::ceil(y1)) + 1};
}

// The pixels along one axis that a filled span from `at`, `size` long, surely writes, however the
// renderer rounds it: the pixels whose centres it holds (a centre on its edge left to the
// renderer's rule), and those of its corner and size truncated or rounded to whole pixels.
std::pair<int, int> Surely(float at, float size) {
    const double a = at, s = size, end = a + s;
    const double from = std::max({std::floor(a - 0.5) + 1, std::trunc(a), std::round(a)});
    const double to = std::min({std::ceil(end - 0.5), std::trunc(a) + std::trunc(s), std::round(a) + std::round(s)});
    return {static_cast<int>(from), static_cast<int>(to)};
}

// The pixels a filled rectangle surely writes.
Box Inward(float x, float y, float w, float h) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) return Nowhere;
    if (std::abs(x) > Far || std::abs(y) > Far || w > Far || h > Far) return Nowhere;
    const auto [x0, x1] = Surely(x, w);
    const auto [y0, y1] = Surely(y, h);
    return {x0, y0, x1, y1};
}

}  // namespace HiddenDraws

SdlHiddenDraws::SdlHiddenDraws() {
    hidden_.reserve(2048);
    touched_.reserve(2048);
    covers_.reserve(2048);
    later_.reserve(MostCovers);
}

void SdlHiddenDraws::Find(const SdlFrameRecord::Frame& frame, int width, int height) {
    using HiddenDraws::Both, HiddenDraws::Call, HiddenDraws::Everywhere, HiddenDraws::Far,
        HiddenDraws::Inward, HiddenDraws::Kind, HiddenDraws::Nowhere, HiddenDraws::Outward;
    const size_t n = frame.calls.size();
    hidden_.assign(n, 0);
    touched_.assign(n, Nowhere);
    covers_.assign(n, Nowhere);
    count_ = 0;
    const Box screen{0, 0, std::max(width, 0), std::max(height, 0)};

    // Forward: what each call may touch and surely writes, from the state the calls before set.
    // A clip has two readings: at most (what a draw may reach) and at least (what a rectangle
    // surely writes); an empty clip's is left to the renderer, so it is read as none at most and
    // as all at least. The state the frame starts in is unknown.
    Box most = Everywhere, least = Everywhere, savedMost = Everywhere, savedLeast = Everywhere;
    int alpha = -1, blend = -1;
    bool intoTexture = false;
    for (size_t i = 0; i < n; ++i) {
        const Call& c = frame.calls[i];
        switch (c.kind) {
            case Kind::Clip:
                if (c.i[2] > 0 && c.i[3] > 0) most = least = Box{c.i[0], c.i[1], c.i[0] + c.i[2], c.i[1] + c.i[3]};
                else most = Everywhere, least = Nowhere;
                continue;
            case Kind::NoClip: most = least = Everywhere; continue;
            case Kind::DrawColor: alpha = c.i[3]; continue;
            case Kind::DrawBlend: blend = c.i[0]; continue;
            case Kind::Target:
                // A texture's target starts unclipped; the screen's clip comes back with the screen.
                if (c.texture && !intoTexture) savedMost = most, savedLeast = least;
                if (!c.texture && intoTexture) most = savedMost, least = savedLeast;
                else if (c.texture) most = least = Everywhere;
                intoTexture = c.texture != nullptr;
                continue;
            default: break;
        }
        if (!SdlFrameRecord::Draws(c.kind)) continue;
        if (intoTexture) {
            hidden_[i] = Drawn;
            continue;
        }
        // A rectangle is opaque when it replaces what is under it: unblended, or blended at full alpha.
        const bool opaqueFill = blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && alpha == 255);
        Box touched = Everywhere, covers = Nowhere;
        switch (c.kind) {
            case Kind::Clear:   // the whole target, whatever the clip
                touched = covers = screen;
                break;
            case Kind::Line: touched = Both(Outward(c.f[0], c.f[1], c.f[2], c.f[3]), most); break;
            case Kind::FillRect: {
                const auto x = static_cast<float>(c.i[0]), y = static_cast<float>(c.i[1]);
                touched = Both(Outward(x, y, x + static_cast<float>(c.i[2]), y + static_cast<float>(c.i[3])), most);
                if (opaqueFill) covers = Both(Inward(x, y, static_cast<float>(c.i[2]), static_cast<float>(c.i[3])), least);
                break;
            }
            case Kind::FillFRect:
                touched = Both(Outward(c.f[0], c.f[1], c.f[0] + c.f[2], c.f[1] + c.f[3]), most);
                if (opaqueFill) covers = Both(Inward(c.f[0], c.f[1], c.f[2], c.f[3]), least);
                break;
            case Kind::Copy:
            case Kind::CopyWhole: {
                touched = Both(Outward(c.f[0], c.f[1], c.f[0] + c.f[2], c.f[1] + c.f[3]), most);
                // A whole texture copied unblended replaces what is under it.
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                if (c.kind == Kind::CopyWhole && c.texture && SDL_GetTextureBlendMode(c.texture, &mode) == 0 &&
                    mode == SDL_BLENDMODE_NONE)
                    covers = Both(Inward(c.f[0], c.f[1], c.f[2], c.f[3]), least);
                break;
            }
            case Kind::Geometry: {
                float left = Far, top = Far, right = -Far, bottom = -Far;
                bool finite = true;
                for (uint32_t v = c.vertexBegin; v < c.vertexBegin + c.vertexCount && v < frame.vertices.size(); ++v) {
                    const SDL_FPoint p = frame.vertices[v].position;
                    finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                    left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
                }
                touched = finite ? Both(Outward(left, top, right, bottom), most) : most;
                break;
            }
            default: break;
        }
        touched = Both(touched, screen);   // nothing outside the screen shows
        touched_[i] = touched;
        covers_[i] = covers;
        if (touched.Empty()) hidden_[i] = Left;   // nothing of it inside its clip
    }

    // Backward: a call all of whose pixels a later opaque rectangle writes is hidden; the
    // largest rectangles are kept.
    later_.clear();
    for (size_t i = n; i-- > 0;) {
        const Call& c = frame.calls[i];
        if (!SdlFrameRecord::Draws(c.kind) || hidden_[i] == Drawn) continue;
        if (hidden_[i] != Left)
            for (const Box& cover : later_)
                if (touched_[i].Within(cover)) {
                    hidden_[i] = Left;
                    break;
                }
        if (hidden_[i] == Left) {
            ++count_;
            continue;
        }
        const Box& cover = covers_[i];
        if (cover.Empty()) continue;
        if (later_.size() < MostCovers) {
            later_.push_back(cover);
            continue;
        }
        const auto smallest = std::min_element(later_.begin(), later_.end(),
                                               [](const Box& a, const Box& b) { return a.Area() < b.Area(); });
        if (smallest->Area() < cover.Area()) *smallest = cover;
    }
}

}  // namespace Quarrystone::Platform
