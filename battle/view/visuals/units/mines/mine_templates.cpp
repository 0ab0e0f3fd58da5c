#include "battle/view/visuals/units/mines/mine_templates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/view/visuals/units/blob_shadow.h"
#include "battle/view/visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "battle/view/visuals/units/mines/landmine_unit_visualizer.h"
#include "battle/view/visuals/units/unit_team_color.h"
#include "platform/assets/assets.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

std::string MineTemplateName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    return std::string(names[static_cast<size_t>(unitId)]);
}

Platform::MeshPtr MineFlatSquare(const char* name, float height) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = name;
    mesh->vertices = {{-0.5f, height, -0.5f}, {-0.5f, height, 0.5f}, {0.5f, height, 0.5f}, {0.5f, height, -0.5f}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The material of a side: the picture, the side colour, no flash, whole.
Platform::MaterialPtr MineMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture) {
    using Platform::MaterialProperty::Color, Platform::MaterialProperty::TeamColor, Platform::MaterialProperty::DamageColor,
        Platform::MaterialProperty::RimColor, Platform::MaterialProperty::DissolveAmount;
    const auto declared = [](std::string_view n, Platform::Material::Value v) {
        return Platform::Material::Property{Platform::PropertyToId(n), std::string(n), std::move(v)};
    };
    auto material = std::make_shared<Platform::Material>(
        "Custom/Unit", std::vector<Platform::Material::Property>{declared(Color, glm::vec4(1.0f)), declared(TeamColor, sideColor),
                                                                 declared(DamageColor, glm::vec4(0, 0, 0, 1)),
                                                                 declared(RimColor, sideColor), declared(DissolveAmount, 1.0f)});
    material->name = name + (side == 0 ? " red" : " blue");
    if (picture) material->SetMainTexture(std::move(picture));
    return material;
}

Platform::Prefab MineBurst(std::string name, glm::vec4 color, int count, float seconds) {
    return [name = std::move(name), color, count, seconds](Platform::GameObject& root) {
        root.SetName(name);
        Platform::ParticleSystem& particles = root.Add<Platform::ParticleSystem>();
        particles.loop = false;
        particles.duration = seconds;
        particles.startLifetime = seconds;
        particles.startColor = color;
        particles.startSize = 0.3f;
        particles.startSpeed = 1.5f;
        particles.moveParticles = true;
        particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
        particles.rateOverTime = 0;
        particles.bursts = {{0.0f, count}};
        particles.shape.shapeType = Platform::ParticleSystem::ShapeType::Sphere;
        particles.shape.radius = 0.4f;
    };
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
    particles.rateOverTime = 4.0f;
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    return particles;
}

struct MineParts {
    Platform::Ref<Platform::MeshRenderer> body, shadow;
    Platform::Ref<Platform::GameObject> model, target;
    Platform::Ref<Platform::AudioSource> source;
};

// The parts every obstacle shares; the visualizer is added by the caller.
MineParts AddMineParts(Platform::GameObject& root, const std::string& name, const Platform::MeshPtr& bodyMesh,
                       const Platform::MeshPtr& shadowMesh, const UnitTemplateLook& look) {
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
    root.SetName("Unit" + name);
    MineParts parts;
    Platform::GameObject& model = root.AddChild("Model");
    Platform::GameObject& body = model.AddChild("Body");
    body.Add<Platform::MeshFilter>().mesh = bodyMesh;
    Platform::MeshRenderer& renderer = body.Add<Platform::MeshRenderer>();
    Platform::GameObject& target = model.AddChild("Target");
    target.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});

    Platform::GameObject& shadowObject = root.AddChild("Shadow");
    shadowObject.Add<Platform::MeshFilter>().mesh = shadowMesh;
    Platform::MeshRenderer& shadowRenderer = shadowObject.Add<Platform::MeshRenderer>();
    auto shadowMaterial = std::make_shared<Platform::Material>("Unlit/Color");
    shadowMaterial->name = "placeholder mine shadow";
    shadowMaterial->SetColor(look.shadowColor);
    shadowMaterial->renderQueue = 1500;
    shadowRenderer.SetSharedMaterial(shadowMaterial);
    shadowRenderer.castShadows = false;
    BlobShadow& blob = shadowObject.Add<BlobShadow>();
    blob.horizontalTarget = model;
    blob.verticalTarget = shadowObject;

    UnitTeamColor& team = root.Add<UnitTeamColor>();
    for (int side = 0; side < 2; ++side) {
        const glm::vec4 color = look.sideColors[static_cast<size_t>(side)];
        team.teamMaterial.push_back(MineMaterial(name, side, color, assets.Unit(name, side)));
        team.spawnEffect.push_back(MineBurst(name + "Spawn", color, 8, 0.5f));
        team.deathEffect.push_back(MineBurst(name + "Death", glm::vec4(0.3f, 0.3f, 0.3f, 0.8f) * 0.5f + color * 0.5f, 12, 0.6f));
    }
    renderer.SetSharedMaterial(team.teamMaterial[1]);

    Platform::AudioSource& source = root.Add<Platform::AudioSource>();
    source.spatialBlend = 1.0f;
    parts.body = renderer;
    parts.shadow = shadowRenderer;
    parts.model = model;
    parts.target = target;
    parts.source = source;
    return parts;
}

void SetMineVisual(UnitVisualizer& visual, const MineParts& parts, const std::string& name, const UnitTemplateLook& look,
                   Platform::PlaceholderAssets& assets) {
    visual.teamRenderer = parts.body;
    visual.sinkTransform = parts.model;
    visual.projectileTargetTransform = parts.target;
    visual.projectileLaunchTransform = parts.target;
    visual.audioSource = parts.source;
    visual.onSpawnAudioClips = {assets.Tone(name + "Spawn", look.spawnSoundSeconds)};
    visual.onHitAudioClips = {assets.Tone(name + "Hit", look.attackSoundSeconds)};
    visual.onDeathAudioClips = {assets.Tone(name + "Death", look.deathSoundSeconds)};
}

void FitMineModel(Platform::GameObject& root, const MineParts& parts, const UnitTemplateLook& look) {
    PlaceholderUnitModel& fit = root.Add<PlaceholderUnitModel>();
    fit.body = parts.body->object();
    fit.minimumSize = look.minimumSize;
}

}  // namespace

Platform::Prefab MineUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look, const MineTemplateLook& mine) {
    if (unitId != LandmineUnitId && unitId != AntiTankMineUnitId && unitId != BarbedWireUnitId) return nullptr;
    const std::string name = MineTemplateName(unitId);
    const Platform::MeshPtr body = MineFlatSquare("placeholder obstacle", look.height);
    const Platform::MeshPtr shadow = MineFlatSquare("placeholder obstacle shadow", look.shadowHeight);
    if (unitId == BarbedWireUnitId)
        return [name, body, shadow, look, mine](Platform::GameObject& root) {
            const MineParts parts = AddMineParts(root, name, body, shadow, look);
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
        const MineParts parts = AddMineParts(root, name, body, shadow, look);
        auto& landmine = root.Add<LandmineUnitVisualizer>();
        SetMineVisual(landmine, parts, name, look, assets);
        landmine.shadow = parts.shadow;
        landmine.spawnShowTime = mine.spawnShowTime;
        landmine.damageShowTime = mine.damageShowTime;
        landmine.triggeredAudioLoopDuration = mine.triggeredAudioLoopDuration;
        landmine.triggeredAudioClip = assets.Tone(name + "Warning", mine.warningSeconds);
        landmine.triggeredEffects = {MineTriggeredEffect(*parts.model, "TriggeredRed", mine.triggeredColor),
                                     MineTriggeredEffect(*parts.model, "TriggeredBlue", mine.triggeredColor)};
        FitMineModel(root, parts, look);
    };
}

}  // namespace Quarrystone::Drovn::Game
