#pragma once
// A mesh whose material scrolls its texture ("_Offset", the placeholder scroll shader's 0..1
// position along the texture's u axis): its triangles sampled at u + offset, the texture repeating
// along u. SDL's geometry samples inside 0..1 only, so each triangle is cut at the whole numbers
// its shifted u crosses and every piece is moved back into 0..1. Internal to the SDL2 backend.

#include <SDL.h>

#include <vector>

namespace Quarrystone::Platform {

// Appends the pieces of the triangles (three indices each into `vertices`) to `outVertices` and
// `outIndices`. A triangle spanning more than a few repeats keeps only its first few; a
// non-finite offset is no shift.
void ScrollTrianglesAlongU(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, float offset,
                           std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace Quarrystone::Platform
