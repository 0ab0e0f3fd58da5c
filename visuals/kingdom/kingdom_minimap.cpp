/*
 * Turns three health fractions into two small meshes of three rectangles each.
 * InitializeForKingdom must come first: it fixes the block corners, creates the meshes with their
 * triangles and picks the materials. After that SetHealthFraction only stores a value and raises
 * updateMesh, and OnFrame recomputes corners and uploads them, so several changes in one frame
 * cost one rebuild. ComputeCorners writes the arrays and Upload copies them into the meshes.
 */
#include "visuals/kingdom/kingdom_minimap.h"

#include <memory>

#include "battle/base/game_constants.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/camera.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game::Visuals {

void KingdomMinimapVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(southMeshFilter);
    visit(northMeshFilter);
    visit(southMeshRenderer);
    visit(northMeshRenderer);
}

// Uses whatever fractions are stored at that moment, so health set before this call is already in
// the first meshes.
void KingdomMinimapVisualizer::InitializeForKingdom(bool south) {
    using Vector2FixedEngineExtensions::ToVector3;
    southKingdom = south;
    const float w0 = dotScales[0], w1 = dotScales[1], w2 = dotScales[2];
    if (south) {
        // No z offset here, unlike the blue castle: the castle block is w0 / 2 deep and reaches
        // from the castle's position toward the middle of the field. At width 21 red covers z to z
        // + 10.5, blue z - 10.5 to z. The towers are centred on their positions.
        castleAndTowerLowerLefts[0] = ToVector3(GameConstants::redCastlePosition) - glm::vec3(w0 / 2, 0, 0);
        castleAndTowerLowerLefts[1] = ToVector3(GameConstants::redBackTowerPosition) - glm::vec3(w1 / 2, 0, w1 / 2);
        castleAndTowerLowerLefts[2] = ToVector3(GameConstants::redFrontTowerPosition) - glm::vec3(w2 / 2, 0, w2 / 2);
    } else {
        castleAndTowerLowerLefts[0] = ToVector3(GameConstants::blueCastlePosition) - glm::vec3(w0 / 2, 0, w0 / 2);
        castleAndTowerLowerLefts[1] = ToVector3(GameConstants::blueBackTowerPosition) - glm::vec3(w1 / 2, 0, w1 / 2);
        castleAndTowerLowerLefts[2] = ToVector3(GameConstants::blueFrontTowerPosition) - glm::vec3(w2 / 2, 0, w2 / 2);
    }
    ComputeCorners();
    // Two triangles per block over its four corners, block k starting at vertex 4k. The vertex
    // count never changes, so the triangles are uploaded once and Upload leaves them alone.
    southMeshTriangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8};
    northMeshTriangles = southMeshTriangles;
    southHealthDisplayMesh = std::make_shared<Platform::Mesh>();
    southHealthDisplayMesh->name = "minimap south";
    northHealthDisplayMesh = std::make_shared<Platform::Mesh>();
    northHealthDisplayMesh->name = "minimap north";
    southHealthDisplayMesh->triangles.assign(southMeshTriangles.begin(), southMeshTriangles.end());
    northHealthDisplayMesh->triangles.assign(northMeshTriangles.begin(), northMeshTriangles.end());
    Upload();
    if (southMeshFilter) southMeshFilter->mesh = southHealthDisplayMesh;
    if (northMeshFilter) northMeshFilter->mesh = northHealthDisplayMesh;
    // The owner's side; without a coordinator, red south and blue north.
    Platform::MaterialPtr southMaterial = teamMinimapMaterials[0], northMaterial = teamMinimapMaterials[1];
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine())) {
        const int32_t side = TeamSide(coordinator->teamMaterialIndex[south ? 0 : 1]);
        southMaterial = northMaterial = teamMinimapMaterials[static_cast<size_t>(side)];
    }
    if (southMeshRenderer) southMeshRenderer->SetSharedMaterial(southMaterial);
    if (northMeshRenderer) northMeshRenderer->SetSharedMaterial(northMaterial);
    // The upload above already holds the current fractions, so an earlier request is settled.
    updateMesh = false;
}

// With a tower of width 9 at fraction 0.5, the south mesh covers c.z to c.z + 4.5 and the north
// mesh c.z + 9 down to c.z + 4.5. At fraction 0 a block shrinks to no area.
void KingdomMinimapVisualizer::ComputeCorners() {
    for (size_t k = 0; k < 3; ++k) {
        const float w = dotScales[k];
        const float height = k == 0 ? w / 2 : w;
        const float f = healthFractions[k];
        const glm::vec3 c = castleAndTowerLowerLefts[k];
        const size_t v = 4 * k;
        southMeshVerts[v + 0] = c;
        southMeshVerts[v + 1] = c + glm::vec3(0, 0, f * height);
        southMeshVerts[v + 2] = c + glm::vec3(w, 0, f * height);
        southMeshVerts[v + 3] = c + glm::vec3(w, 0, 0);
        // The corners start from the opposite corner of the block, which is the south order turned
        // by half a turn; the winding stays the same and one triangle list serves both meshes.
        northMeshVerts[v + 0] = c + glm::vec3(w, 0, height);
        northMeshVerts[v + 1] = c + glm::vec3(w, 0, height - f * height);
        northMeshVerts[v + 2] = c + glm::vec3(0, 0, height - f * height);
        northMeshVerts[v + 3] = c + glm::vec3(0, 0, height);
        // The castle uses one half of the texture: the south mesh of the south kingdom and the
        // north mesh of the north kingdom the right half.
        for (int mesh = 0; mesh < 2; ++mesh) {
            std::array<glm::vec2, 12>& uvs = mesh == 0 ? southMeshUVs : northMeshUVs;
            if (k == 0) {
                const float o = (mesh == 0) == southKingdom ? 0.5f : 0.0f;
                // The texture is cut off with the block instead of being squeezed: u runs along
                // the filling direction. A castle at 0.1 in the right half uses u from 0.5 to
                // 0.55, a tower at 0.5 uses 0 to 0.5.
                uvs[v + 0] = {o, 0};
                uvs[v + 1] = {o + f / 2, 0};
                uvs[v + 2] = {o + f / 2, 1};
                uvs[v + 3] = {o, 1};
            } else {
                uvs[v + 0] = {0, 0};
                uvs[v + 1] = {f, 0};
                uvs[v + 2] = {f, 1};
                uvs[v + 3] = {0, 1};
            }
        }
    }
}

void KingdomMinimapVisualizer::Upload() {
    southHealthDisplayMesh->vertices.assign(southMeshVerts.begin(), southMeshVerts.end());
    southHealthDisplayMesh->uv.assign(southMeshUVs.begin(), southMeshUVs.end());
    northHealthDisplayMesh->vertices.assign(northMeshVerts.begin(), northMeshVerts.end());
    northHealthDisplayMesh->uv.assign(northMeshUVs.begin(), northMeshUVs.end());
}

void KingdomMinimapVisualizer::SetHealthFraction(int32_t minimapIndex, float lifeFraction) {
    if (minimapIndex < 0 || minimapIndex > 2) return;
    float& stored = healthFractions[static_cast<size_t>(minimapIndex)];
    // An unchanged value raises no rebuild. The fraction is not clamped here, so a value above 1
    // would draw past the block's end.
    if (stored == lifeFraction) return;
    stored = lifeFraction;
    updateMesh = true;
}

void KingdomMinimapVisualizer::OnFrame() {
    // Before InitializeForKingdom there are no meshes; the request is left standing rather than
    // dropped.
    if (!updateMesh || !southHealthDisplayMesh || !northHealthDisplayMesh) return;
    updateMesh = false;
    ComputeCorners();
    Upload();
}

void MinimapCameraAspectControl::OnStart() {
    // The default of 7 gives an aspect of about 0.143. The ratio must not be 0.
    if (auto* camera = object().Find<Platform::Camera>()) camera->SetAspect(1.0f / invertedAspectRatio);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
