#pragma once
// Prepares a terrain mesh for painting its splat map (the texture that blends its ground
// materials) by hand, and restores it afterwards. The strokes themselves are an editor tool's:
// this only swaps in the painting material with a working copy of the splat texture.

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace Quarrystone::Drovn::Game {

class SplatMapPainter final : public Platform::Component {
public:
    static constexpr const char* SplatProperty = "_Tex_Splat";

    // ----- set in the scene -----
    Platform::Ref<Platform::MeshRenderer> targetMesh;

    // ----- state -----
    bool toolEnabled = false;
    Platform::MaterialPtr targetMaterial;   // the painting material
    Platform::TexturePtr targetTexture;     // its splat texture as it was
    Platform::TexturePtr tempTexture;       // the working copy on it while painting
    Platform::MaterialPtr bakedMaterial;    // the renderer's material before painting

    // The renderer's material saved and the painting material put on; with a splat texture on
    // it, the texture's working copy in its place, the mesh collider (if any) on, and the tool on.
    void EnablePainting(Platform::MaterialPtr paintingMaterial);
    // The tool off, the splat texture and the saved material back, the working copy gone, the
    // mesh collider (if any) off.
    void DisablePainting();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(targetMesh); }
};

}  // namespace Quarrystone::Drovn::Game
