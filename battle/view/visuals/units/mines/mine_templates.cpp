/*
 * Builds the prefabs for the landmine, the anti-tank mine and the barbed wire. The template
 * function picks one of two builders by unit id and returns it as a callable, so nothing is added
 * to a scene until that callable runs on a root object. Both builders take the same steps: the
 * shared frame of model, body, shadow and audio source, then the visualizer component, then its
 * wiring to the frame, then the model fit. The meshes are made once per template and shared by its
 * copies, while the frame makes new materials for each root.
 */
#include "battle/view/visuals/units/mines/mine_templates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/view/visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "battle/view/visuals/units/mines/landmine_unit_visualizer.h"
#include "platform/assets/assets.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Precondition: unitId is a valid index into the name table, since it is used with no range check.
// The template function meets this by turning away other ids before it asks for the name.
std::string MineTemplateName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    return std::string(names[static_cast<size_t>(unitId)]);
}

Platform::MeshPtr MineFlatSquare(const char* name, float height) { return UnitFlatRect(name, height, -0.5f, 0.5f, -0.5f, 0.5f); }

// The material of a side: the picture, the side colour, no flash, whole.
Platform::MaterialPtr MineMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture) {
    using Platform::MaterialProperty::Color, Platform::MaterialProperty::TeamColor, Platform::MaterialProperty::DamageColor,
        Platform::MaterialProperty::RimColor, Platform::MaterialProperty::DissolveAmount;
    // Stores the property's id and its readable name from the same constant, so the two cannot
    // drift apart.
    const auto declared = [](std::string_view n, Platform::Material::Value v) {
        return Platform::Material::Property{Platform::PropertyToId(n), std::string(n), std::move(v)};
    };
    auto material = std::make_shared<Platform::Material>(
        "Custom/Unit", std::vector<Platform::Material::Property>{declared(Color, glm::vec4(1.0f)), declared(TeamColor, sideColor),
                                                                 declared(DamageColor, glm::vec4(0, 0, 0, 1)),
                                                                 declared(RimColor, sideColor), declared(DissolveAmount, 1.0f)});
    material->name = name + (side == 0 ? " red" : " blue");
    // With no picture the material keeps only its colours; the main texture is then not set at
    // all.
    if (picture) material->SetMainTexture(std::move(picture));
    return material;
}

// The blink of a triggered mine: still until the mine plays it.
Platform::ParticleSystem& MineTriggeredEffect(Platform::GameObject& model, const char* name, glm::vec4 color) {
    Platform::GameObject& child = model.AddChild(name);
    child.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    Platform::ParticleSystem& particles = child.Add<Platform::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = true;
    particles.duration = 0.5f;
    particles.startLifetime = 0.25f;
    particles.startColor = color;
    particles.startSize = 0.35f;
    particles.startSpeed = 0.0f;
    // At 4 particles a second one appears every 0.25 s, which is also how long each lives, so
    // about one is visible at a time.
    particles.rateOverTime = 4.0f;
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    return particles;
}

// The parts every obstacle shares; the visualizer is added by the caller.
UnitFrame AddMineParts(Platform::GameObject& root, const std::string& name, const Platform::MeshPtr& bodyMesh,
                       const Platform::MeshPtr& shadowMesh, const UnitTemplateLook& look) {
    // No animation controller is set here, and AddUnitFrame adds an Animator only when there is
    // one, so obstacles are built without it.
    UnitFrameLook frame;
    frame.body = bodyMesh;
    frame.shadow = shadowMesh;
    frame.shadowMaterialName = "placeholder mine shadow";
    frame.targetHeight = 0.3f;
    // Passed as a function: AddUnitFrame calls it once for side 0 and once for side 1, with that
    // side's colour and picture.
    frame.material = MineMaterial;
    frame.spawnBurst = UnitBurstLook{8, 0.5f, 0.3f, 1.5f, 0.4f};
    frame.deathBurst = UnitBurstLook{12, 0.6f, 0.3f, 1.5f, 0.4f};
    return AddUnitFrame(root, name, look, frame);
}

// Does for obstacles what WireUnitVisual does for other units, but sets no animator, no attack
// clips and no death animation flag. The hit tone borrows the attack sound's length.
void SetMineVisual(UnitVisualizer& visual, const UnitFrame& parts, const std::string& name, const UnitTemplateLook& look,
                   Platform::PlaceholderAssets& assets) {
    visual.teamRenderer = *parts.renderer;
    visual.sinkTransform = *parts.model;
    visual.projectileTargetTransform = *parts.target;
    visual.projectileLaunchTransform = *parts.target;
    visual.audioSource = *parts.source;
    visual.onSpawnAudioClips = {assets.Tone(name + "Spawn", look.spawnSoundSeconds)};
    visual.onHitAudioClips = {assets.Tone(name + "Hit", look.attackSoundSeconds)};
    visual.onDeathAudioClips = {assets.Tone(name + "Death", look.deathSoundSeconds)};
}

// Hands the body to the component that scales it to the unit's width. Its Fit looks for a
// UnitVisualizer on the same object, so the visualizer belongs on this root too.
void FitMineModel(Platform::GameObject& root, const UnitFrame& parts, const UnitTemplateLook& look) {
    PlaceholderUnitModel& fit = root.Add<PlaceholderUnitModel>();
    fit.body = *parts.body;
    fit.minimumSize = look.minimumSize;
}

}  // namespace

Platform::Prefab MineUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look, const MineTemplateLook& mine) {
    // An empty prefab means the id is not an obstacle; UnitVisualizerTemplate relies on that to go
    // on to the infantry templates.
    if (unitId != LandmineUnitId && unitId != AntiTankMineUnitId && unitId != BarbedWireUnitId) return nullptr;
    const std::string name = MineTemplateName(unitId);
    // Made outside the builders so that copies share them. The builders capture name, looks and
    // meshes by value because they run after this function has returned.
    const Platform::MeshPtr body = MineFlatSquare("placeholder obstacle", look.height);
    const Platform::MeshPtr shadow = MineFlatSquare("placeholder obstacle shadow", look.shadowHeight);
    if (unitId == BarbedWireUnitId)
        return [name, body, shadow, look, mine](Platform::GameObject& root) {
            const UnitFrame parts = AddMineParts(root, name, body, shadow, look);
            auto& wire = root.Add<BarbedWireUnitVisualizer>();
            SetMineVisual(wire, parts, name, look, Platform::PlaceholderAssets::Of(root.engine()));
            wire.spawnOffsetY = mine.wireSpawnOffsetY;
            wire.spawnRiseDelay = mine.wireRiseDelay;
            wire.spawnRiseDuration = mine.wireRiseDuration;
            wire.randomRotationMax = mine.wireRotationMax;
            wire.scaleRange = mine.wireScaleRange;
            FitMineModel(root, parts, look);
        };
    return [name, body, shadow, look, mine](Platform::GameObject& root) {
        Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
        const UnitFrame parts = AddMineParts(root, name, body, shadow, look);
        auto& landmine = root.Add<LandmineUnitVisualizer>();
        SetMineVisual(landmine, parts, name, look, assets);
        landmine.shadow = *parts.shadow;
        landmine.spawnShowTime = mine.spawnShowTime;
        landmine.damageShowTime = mine.damageShowTime;
        landmine.triggeredAudioLoopDuration = mine.triggeredAudioLoopDuration;
        landmine.triggeredAudioClip = assets.Tone(name + "Warning", mine.warningSeconds);
        // Two separate child objects under the model, so they move with it. Both get the same
        // triggeredColor; only their names differ.
        landmine.triggeredEffects = {MineTriggeredEffect(*parts.model, "TriggeredRed", mine.triggeredColor),
                                     MineTriggeredEffect(*parts.model, "TriggeredBlue", mine.triggeredColor)};
        FitMineModel(root, parts, look);
    };
}

}  // namespace Quarrystone::Drovn::Game
