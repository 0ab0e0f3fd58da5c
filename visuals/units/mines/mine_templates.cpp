/*
 * Builds the prefabs of the two mines and the barbed wire as closures, each laying out one copy of
 * the obstacle under the root object it is given. MineUnitVisualizerTemplate checks the id, makes
 * the meshes and captures the looks by value. On each build MineFrame sets up the common frame
 * with the visualizer type, the settings are copied into that visualizer, and FitMine adds the
 * size fit. The frame is assembled last, because that step takes it over by move.
 */
#include "visuals/units/mines/mine_templates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/assets/assets.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"
#include "ui/toolkit/builder.h"
#include "visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "visuals/units/mines/landmine_unit_visualizer.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The table is indexed directly, so the id must already have passed the check in
// MineUnitVisualizerTemplate.
std::string MineTemplateName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    return std::string(names[static_cast<size_t>(unitId)]);
}

using Toolkit::Node;

// The target height and the bursts go to mines and wire alike through MineFrame; triggeredAt
// serves only the mines.
constexpr struct {
    float targetHeight = 0.3f;
    glm::vec3 triggeredAt{0.0f, 0.2f, 0.0f};   // the blink above the model
    UnitBurstLook spawnBurst{8, 0.5f, 0.3f, 1.5f, 0.4f}, deathBurst{12, 0.6f, 0.3f, 1.5f, 0.4f};
} kMineParts;

// The frame every obstacle shares, its visual V with the sounds it has and the fit; the rest is the caller's.
template <class V>
UnitFrameNodes MineFrame(Platform::Engine& engine, const std::string& name, const Platform::MeshPtr& bodyMesh,
                         const Platform::MeshPtr& shadowMesh, const UnitTemplateLook& look) {
    UnitFrameNodes f = UnitFrame(engine, name, look,
                                 {.body = bodyMesh, .shadow = shadowMesh, .shadowMaterialName = "placeholder mine shadow",
                                  .targetHeight = kMineParts.targetHeight, .material = UnitDissolvingSideMaterial,
                                  .spawnBurst = kMineParts.spawnBurst, .deathBurst = kMineParts.deathBurst});
    f.root.template With<V>().template Configure<V>(UnitSounds(engine, name, look, false));
    // This binds to a PlaceholderUnitModel, which FitMine adds to the root, so a template that
    // uses MineFrame needs FitMine too.
    f.body.Bind(&PlaceholderUnitModel::body);
    return f;
}

// The fit, after the visual's own settings.
Node& FitMine(Node& root, const UnitTemplateLook& look) {
    // Only the size is copied into the closure, so it holds no reference to look.
    return root.With<PlaceholderUnitModel>().Configure<PlaceholderUnitModel>(
        [size = look.minimumSize](PlaceholderUnitModel& fit) { fit.minimumSize = size; });
}

// The blink of a triggered mine: still until the mine plays it.
Node MineTriggeredEffect(const char* name, glm::vec4 color) {
    return Node(name).Position(kMineParts.triggeredAt).Particles(Visuals::Presets.blink.Color(color)).Bind(&LandmineUnitVisualizer::triggeredEffects);
}

}  // namespace

Platform::Prefab MineUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look, const MineTemplateLook& mine) {
    if (unitId != LandmineUnitId && unitId != AntiTankMineUnitId && unitId != BarbedWireUnitId) return nullptr;
    const std::string name = MineTemplateName(unitId);
    // Both meshes are made once per template and captured by the closures, so the copies built
    // from one prefab share them.
    const Platform::MeshPtr body = UnitFlatSquare("placeholder obstacle", look.height);
    const Platform::MeshPtr shadow = UnitFlatSquare("placeholder obstacle shadow", look.shadowHeight);
    if (unitId == BarbedWireUnitId)
        return [name, body, shadow, look, mine](Platform::GameObject& root) {
            UnitFrameNodes f = MineFrame<BarbedWireUnitVisualizer>(root.engine(), name, body, shadow, look);
            // These values replace the visualizer's own defaults: without a custom look the wire
            // starts at -0.6, not at -1.
            f.root.Configure<BarbedWireUnitVisualizer>([mine](BarbedWireUnitVisualizer& wire) {
                wire.spawnOffsetY = mine.wireSpawnOffsetY;
                wire.spawnRiseDelay = mine.wireRiseDelay;
                wire.spawnRiseDuration = mine.wireRiseDuration;
                wire.randomRotationMax = mine.wireRotationMax;
                wire.scaleRange = mine.wireScaleRange;
            });
            FitMine(f.root, look);
            BuildUnit(root, std::move(f).Assemble());
        };
    return [name, body, shadow, look, mine](Platform::GameObject& root) {
        UnitFrameNodes f = MineFrame<LandmineUnitVisualizer>(root.engine(), name, body, shadow, look);
        // With the default look, a 0.15 s warning tone starts about every 0.5 s, which leaves
        // roughly 0.35 s of quiet between two tones.
        f.root.Configure<LandmineUnitVisualizer>(
            [mine, warning = Platform::PlaceholderAssets::Of(root.engine()).Tone(name + "Warning", mine.warningSeconds)](
                LandmineUnitVisualizer& landmine) {
                landmine.spawnShowTime = mine.spawnShowTime;
                landmine.damageShowTime = mine.damageShowTime;
                landmine.triggeredAudioLoopDuration = mine.triggeredAudioLoopDuration;
                landmine.triggeredAudioClip = warning;
            });
        FitMine(f.root, look);
        f.shadow.Bind(&LandmineUnitVisualizer::shadow);
        // Red goes before blue because the visualizer picks from triggeredEffects by side, 0 for
        // red and 1 for blue. Both blink in the same colour.
        f.modelParts.push_back(MineTriggeredEffect("TriggeredRed", mine.triggeredColor));
        f.modelParts.push_back(MineTriggeredEffect("TriggeredBlue", mine.triggeredColor));
        BuildUnit(root, std::move(f).Assemble());
    };
}

}  // namespace Quarrystone::Drovn::Game
