/*
 * Shifts each triangle's u, cuts it into bands one texture repeat wide, and appends each band as a
 * small fan of triangles. Every band is clipped afresh from the shifted triangle, first at its
 * lower edge and then at its upper one. Output indices count from the current end of the output
 * vertices, so earlier contents stay valid.
 */
#include "platform/backends/sdl2/uv_scroll.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quarrystone::Platform {

namespace {

constexpr int MaxRepeats = 8;   // bands of one triangle

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    const auto byte = [&](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::clamp(std::lround(mix(static_cast<float>(x), static_cast<float>(y))), 0L, 255L));
    };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b), byte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// The part of a convex polygon on one side of u = edge (keepAbove: u >= edge), in order.
template <size_t N>
size_t ClipU(const std::array<SDL_Vertex, N>& in, size_t count, float edge, bool keepAbove, std::array<SDL_Vertex, N>& out) {
    size_t n = 0;
    const auto inside = [&](const SDL_Vertex& v) { return keepAbove ? v.tex_coord.x >= edge : v.tex_coord.x <= edge; };
    for (size_t i = 0; i < count; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % count];
        const bool ia = inside(a), ib = inside(b);
        if (ia && n < N) out[n++] = a;
        if (ia != ib && n < N) {
            const float du = b.tex_coord.x - a.tex_coord.x;
            // With the edge at 1, a corner at u 0.5 and the next at 1.5 give t = 0.5, the
            // midpoint.
            out[n++] = Between(a, b, du != 0 ? (edge - a.tex_coord.x) / du : 0.0f);
        }
    }
    return n;
}

}  // namespace

void ScrollTrianglesAlongU(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, float offset,
                           std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    if (!std::isfinite(offset)) offset = 0;
    const int count = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Each of the two cuts adds at most one corner to a convex shape, so a triangle ends with
        // five at most and eight places suffice.
        std::array<SDL_Vertex, 8> tri{};
        bool valid = true;
        float lo = 0, hi = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int i = indices[t + k];
            if (i < 0 || i >= count) {
                valid = false;
                break;
            }
            tri[k] = vertices[static_cast<size_t>(i)];
            tri[k].tex_coord.x += offset;
            lo = k == 0 ? tri[k].tex_coord.x : std::min(lo, tri[k].tex_coord.x);
            hi = k == 0 ? tri[k].tex_coord.x : std::max(hi, tri[k].tex_coord.x);
        }
        if (!valid || !std::isfinite(lo) || !std::isfinite(hi)) continue;
        const float first = std::floor(lo);
        // Shifted u from 0.25 to 1.5 gives two bands. A triangle with all corners at u = 2 would
        // give none, so the minimum of 1 keeps it.
        const int bands = std::clamp(static_cast<int>(std::ceil(hi) - first), 1, MaxRepeats);
        for (int b = 0; b < bands; ++b) {
            const float band = first + static_cast<float>(b);
            std::array<SDL_Vertex, 8> above{}, piece{};
            const size_t na = ClipU(tri, 3, band, true, above);
            const size_t n = ClipU(above, na, band + 1, false, piece);
            if (n < 3) continue;
            const int base = static_cast<int>(outVertices.size());
            for (size_t k = 0; k < n; ++k) {
                SDL_Vertex v = piece[k];
                // Subtracting the band, not taking the fraction, keeps a cut at u = 1 as 1 in the
                // left piece and 0 in the right. The clamp absorbs rounding at the cuts.
                v.tex_coord.x = std::clamp(v.tex_coord.x - band, 0.0f, 1.0f);
                outVertices.push_back(v);
            }
            for (int k = 1; k + 1 < static_cast<int>(n); ++k) outIndices.insert(outIndices.end(), {base, base + k, base + k + 1});
        }
    }
}

}  // namespace Quarrystone::Platform
