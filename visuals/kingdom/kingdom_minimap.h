#pragma once
// The minimap's health display of one player's three buildings: coloured blocks lying in the
// ground plane whose filled part shrinks with each building's health. Two meshes: the south one
// fills each block from its south edge (lower z), the north one holds the same blocks turned half
// a turn, filling from the north edge. Buildings are numbered 0 castle, 1 back tower, 2 front
// tower. A change of fraction rebuilds both meshes once, on the next rendered frame.
//
// MinimapCameraAspectControl fixes the aspect of the camera on its object (1 / 7 by default: a
// view seven times taller than wide, the whole field in a narrow corner).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game::Visuals {

class KingdomMinimapVisualizer final : public Platform::Component {
public:
    // ----- scene data -----
    std::array<Platform::MaterialPtr, 2> teamMinimapMaterials;   // by team side
    std::array<float, 3> healthFractions{0.1f, 0.2f, 0.5f};
    std::array<float, 3> dotScales{21.0f, 9.0f, 9.0f};
    Platform::Ref<Platform::MeshFilter> southMeshFilter, northMeshFilter;
    Platform::Ref<Platform::MeshRenderer> southMeshRenderer, northMeshRenderer;

    // ----- state -----
    Platform::MeshPtr southHealthDisplayMesh, northHealthDisplayMesh;
    std::array<glm::vec3, 12> southMeshVerts{}, northMeshVerts{};
    std::array<int, 18> southMeshTriangles{}, northMeshTriangles{};
    std::array<glm::vec2, 12> southMeshUVs{}, northMeshUVs{};
    std::array<glm::vec3, 3> castleAndTowerLowerLefts{};
    bool updateMesh = false;
    bool southKingdom = true;

    // Builds both meshes for player 0's buildings (true) or player 1's (false).
    void InitializeForKingdom(bool southKingdom);
    // Stores the fraction of building minimapIndex when it differs; an index outside 0 to 2 is
    // ignored.
    void SetHealthFraction(int32_t minimapIndex, float lifeFraction);

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void ComputeCorners();
    void Upload();
};

class MinimapCameraAspectControl final : public Platform::Component {
public:
    float invertedAspectRatio = 7.0f;

protected:
    void OnStart() override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
