/*
 * Swaps a mesh's material and splat texture for painting and puts both back. Enabling saves the
 * renderer's material into bakedMaterial before it looks for a splat texture, so disabling also
 * cleans up after an enable that ended in the error. Calls go in pairs: disabling puts back
 * whatever bakedMaterial holds, and a second enable in a row would save the painting material
 * there.
 */
#include "debugtools/unit_tools/splat_map_painter.h"

#include <memory>

#include "platform/physics/physics.h"

namespace Quarrystone::Drovn::Game {

void SplatMapPainter::EnablePainting(Platform::MaterialPtr paintingMaterial) {
    Platform::MeshRenderer* renderer = targetMesh.get();
    if (renderer) {
        bakedMaterial = renderer->sharedMaterial();
        renderer->SetSharedMaterial(paintingMaterial);
    }
    // A splat property that holds no texture has nothing to copy: the same error as none.
    Platform::TexturePtr splat =
        paintingMaterial && paintingMaterial->HasProperty(SplatProperty) ? paintingMaterial->GetTexture(SplatProperty) : nullptr;
    if (!splat) {
        engine().log().Error("Object mesh must have SplatMap material assigned.");
        return;
    }
    targetMaterial = paintingMaterial;
    targetTexture = splat;
    // A separate texture object goes onto the material, so targetTexture still refers to the
    // original for the restore.
    auto copy = std::make_shared<Platform::Texture>();
    copy->name = splat->name;
    copy->width = splat->width;
    copy->height = splat->height;
    copy->filter = splat->filter;
    copy->wrap = splat->wrap;
    copy->pixels = splat->pixels;
    tempTexture = copy;
    targetMaterial->SetTexture(SplatProperty, tempTexture);
    if (auto* collider = object().Find<Platform::MeshCollider>()) collider->SetEnabled(true);
    toolEnabled = true;
}

void SplatMapPainter::DisablePainting() {
    toolEnabled = false;
    // This must precede the resets below, which drop both references.
    if (targetMaterial && targetTexture) targetMaterial->SetTexture(SplatProperty, targetTexture);
    targetMaterial.reset();
    targetTexture.reset();
    if (Platform::MeshRenderer* renderer = targetMesh.get()) renderer->SetSharedMaterial(bakedMaterial);
    tempTexture.reset();
    if (auto* collider = object().Find<Platform::MeshCollider>()) collider->SetEnabled(false);
}

}  // namespace Quarrystone::Drovn::Game
