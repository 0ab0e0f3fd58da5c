/*
 * Builds the placeholder visuals of unit effects in code. A template function returns a prefab, a
 * closure that names the root it is given, adds the effect's visualizer component, copies tuning
 * values from the look into it and hangs boxes and particles below. Closures that need the look
 * capture it by value, so a prefab can run long after the caller's look is gone. The visualizer's
 * own lists, such as playOnAdd or playOnRemove, say which particles belong to which moment. The
 * two public functions at the end choose a template by effect id or give the one for buildings.
 */
#include "battle/view/visuals/units/effects/unit_effect_templates.h"

#include <memory>
#include <string>

#include "battle/base/game_constants.h"
#include "battle/view/visuals/capture/capture_point_templates.h"
#include "battle/view/visuals/effects/particle_modifiers.h"
#include "battle/view/visuals/units/effects/unit_effect_visualizers.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "battle/view/visuals/placeholder_box.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game {

namespace {

Platform::MaterialPtr EffectTemplatesMaterial(std::string name, glm::vec4 color) {
    return Visuals::PlaceholderColorMaterial(std::move(name), color);
}

Platform::MeshRenderer& EffectTemplatesAddBox(Platform::GameObject& o, glm::vec3 size, Platform::MaterialPtr material) {
    return Visuals::PlaceholderAddMesh(o, Visuals::PlaceholderBox("effect box", size, 0.7f, 0.85f), std::move(material));
}

// Particles on a child: looping motes round the unit, or a single burst.
Platform::ParticleSystem& EffectTemplatesParticles(Platform::GameObject& root, std::string name, glm::vec4 color, bool loop,
                                                   int burst = 0) {
    // A child object of its own for the particles lets one effect root carry several systems, as
    // the red and blue shields do.
    Platform::GameObject& child = root.AddChild(std::move(name));
    auto& particles = child.Add<Platform::ParticleSystem>();
    // Off, so that a system waits until something plays it; EffectTemplatesBurst is the one caller
    // that turns it on again.
    particles.playOnAwake = false;
    particles.loop = loop;
    particles.duration = 1.0f;
    particles.startLifetime = 0.8f;
    particles.startColor = color;
    particles.startSize = 0.3f;
    particles.startSpeed = loop ? 0.5f : 2.0f;
    particles.moveParticles = true;
    // Looping motes come at 10 a second and live 0.8 s, so about 8 are alive at once. Without
    // looping the rate is zero and the burst is the only source.
    particles.rateOverTime = loop ? 10.0f : 0.0f;
    // A system that neither loops nor has a burst count would emit nothing, so callers that pass
    // false for loop also give a count.
    if (burst > 0) particles.bursts = {{0.0f, burst}};
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    particles.shape.shapeType = Platform::ParticleSystem::ShapeType::Sphere;
    particles.shape.radius = 0.6f;
    return particles;
}

// Makes a self-starting effect: the helper leaves playOnAwake off and it is set here, so the burst
// plays when a copy wakes, with no visualizer needed to start it. The building and reinforce
// effects keep such prefabs in their fields.
Platform::Prefab EffectTemplatesBurst(std::string name, glm::vec4 color) {
    return [name = std::move(name), color](Platform::GameObject& root) {
        root.SetName(name);
        EffectTemplatesParticles(root, "Burst", color, false, 16).playOnAwake = true;
    };
}

// Four walls round a square of the given side, each as high as a fortification.
Platform::Prefab EffectTemplatesFortification(std::string name, float side, glm::vec4 color) {
    // The closure owns the name and only copies from it, so the same prefab can be run for any
    // number of copies.
    return [name = std::move(name), side, color](Platform::GameObject& root) {
        root.SetName(name);
        Platform::GameObject& walls = root.AddChild("Walls");
        // One material for the four walls of a copy, so a change to it shows on the whole
        // fortification.
        const Platform::MaterialPtr material = EffectTemplatesMaterial(name, color);
        // With a side of 4, h is 2 and the walls stand at z -2, x 2, z 2 and x -2, in index order
        // round the square.
        const float h = side / 2;
        const glm::vec3 at[4] = {{0, 0, -h}, {h, 0, 0}, {0, 0, h}, {-h, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            Platform::GameObject& wall = walls.AddChild("Wall" + std::to_string(i));
            wall.transform().SetLocalPosition(at[i]);
            // Walls 0 and 2 are the ones displaced along z, so their long edge runs along x; walls
            // 1 and 3 are the other way round. With a side of 4 that gives boxes of 4 by 0.6 and
            // 0.6 by 4, seen from above.
            const bool across = i % 2 == 0;
            EffectTemplatesAddBox(wall, across ? glm::vec3(side, 2.0f, 0.6f) : glm::vec3(0.6f, 2.0f, side), material);
        }
    };
}

// Puts the shields of both sides into every copy, because the template does not know whose unit it
// will be attached to; the red and blue lists keep them apart.
Platform::Prefab DeathImmuneTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectDeathImmune");
        auto& visual = root.Add<DeathImmuneUnitEffectVisualizer>();
        visual.shieldMinScale = look.shieldMinScale;
        visual.destroyVisualDelay = 0.5f;
        // An even mix of the shield's colour and the side's, alpha included: a channel of 0.8 in
        // one and 0.2 in the other gives 0.5.
        Platform::ParticleSystem& red = EffectTemplatesParticles(root, "ShieldRed", look.shieldColor * 0.5f + look.sideColors[0] * 0.5f, true);
        Platform::ParticleSystem& blue = EffectTemplatesParticles(root, "ShieldBlue", look.shieldColor * 0.5f + look.sideColors[1] * 0.5f, true);
        visual.shieldEffectRed = red;
        visual.shieldEffectBlue = blue;
        visual.playOnAdd_Red = {red};
        visual.playOnAdd_Blue = {blue};
        // Lists both shields, since either may be the one that was started.
        visual.stopOnRemove = {red, blue};
    };
}

// The effect object has no delay after removal, as there are no closing particles or sounds to
// wait for.
Platform::Prefab ParachuteTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectParachute");
        auto& visual = root.Add<ParachuteEffectVisualizer>();
        visual.fallHeightMin = look.fallHeightMin;
        visual.fallHeightMax = look.fallHeightMax;
        visual.driftDistMin = look.driftDistMin;
        visual.driftDistMax = look.driftDistMax;
        visual.destroyVisualDelay = 0.0f;
        // Index 0 is red and 1 is blue, as in sideColors. The loop must come before the canopy is
        // made, because the canopy starts with material 1 and would otherwise be given a null one.
        for (size_t side = 0; side < 2; ++side)
            visual.parachuteMaterials[side] = EffectTemplatesMaterial(side == 0 ? "parachute red" : "parachute blue", look.sideColors[side]);
        // The canopy rides on the model's target point, so that it comes down with the model.
        Platform::GameObject& holder = root.AddChild("Parachute");
        // The canopy is a child of the holder, and only the holder is handed over for parenting.
        // The height set on the canopy is therefore kept wherever the holder is placed.
        Platform::GameObject& canopy = holder.AddChild("Canopy");
        canopy.transform().SetLocalPosition({0.0f, look.canopyHeight, 0.0f});
        visual.parachuteMesh = EffectTemplatesAddBox(canopy, {1.6f, 0.3f, 1.6f}, visual.parachuteMaterials[1]);
        visual.parentToEffectTransform = {holder};
    };
}

// The burst is listed under playOnTick, so it belongs to the effect's tick and not to its start.
// Its particles live 0.8 s, which fits in the 1 s the object stays after removal.
Platform::Prefab PortalTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectPortalSpawn");
        auto& visual = root.Add<PortalUnitEffectVisualizer>();
        visual.riseDepthGround = look.riseDepthGround;
        visual.riseDepthFlying = look.riseDepthFlying;
        visual.destroyVisualDelay = 1.0f;
        visual.playOnTick = {EffectTemplatesParticles(root, "Portal", look.portalColor, false, 24)};
    };
}

// The closing sound and shards play from the effect object itself, so it has to outlast them: the
// tone takes 0.3 s and the shards 0.8 s, both within the destroy delay of 1 s.
Platform::Prefab PetrifyTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectPetrify");
        auto& visual = root.Add<PetrifyUnitEffectVisualizer>();
        visual.changeUnitColor = true;
        visual.meshColor = look.stoneColor;
        visual.pauseUnitAnimation = true;
        visual.maxShakeMagnitude = look.petrifyShake;
        visual.destroyVisualDelay = 1.0f;
        auto& source = root.Add<Platform::AudioSource>();
        // Fully positional, so that the sound comes from the unit's place.
        source.spatialBlend = 1.0f;
        visual.audioSource = source;
        // The engine is reached through the root because there is none at hand when the template
        // is created, only when a copy is built.
        visual.onRemoveAudioClip = Platform::PlaceholderAssets::Of(root.engine()).Tone("PetrifyBreak", 0.3f);
        visual.playOnRemove = {EffectTemplatesParticles(root, "Shards", look.stoneColor, false, 20)};
    };
}

// Like the petrified look it colours the unit and pauses its animation, but it adds a block of ice
// round it. The 1 s destroy delay leaves the ice shards their 0.8 s.
Platform::Prefab FrozenTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectFrozen");
        auto& visual = root.Add<FrozenUnitEffectVisualizer>();
        visual.changeUnitColor = true;
        visual.meshColor = look.iceColor;
        visual.pauseUnitAnimation = true;
        visual.iceScaleDuration = look.iceScaleDuration;
        visual.destroyVisualDelay = 1.0f;
        // The block has its own object beside the shards' one, so scaling or hiding the ice does
        // not touch the particles that play at removal.
        Platform::GameObject& ice = root.AddChild("Ice");
        auto& block = EffectTemplatesAddBox(ice, {1.2f, 1.4f, 1.2f}, EffectTemplatesMaterial("ice", look.iceColor));
        block.sharedMaterial()->renderQueue = 3000;
        visual.iceEffect = ice;
        visual.playOnRemove = {EffectTemplatesParticles(root, "IceShards", look.iceColor, false, 16)};
    };
}

Platform::Prefab FoxholeTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectFoxhole");
        auto& visual = root.Add<FoxholeUnitEffectVisualizer>();
        visual.sinkDepth = look.sinkDepth;
        visual.sinkDuration = look.sinkDuration;
        visual.holeRiseDepth = look.holeRiseDepth;
        visual.holeRiseDuration = look.holeRiseDuration;
        // Long enough for the hole to sink away before the effect object goes.
        visual.destroyVisualDelay = look.holeSinkDelay + look.holeSinkDuration + 0.5f;
        Platform::GameObject& hole = root.AddChild("Foxhole");
        EffectTemplatesAddBox(hole, {1.8f, 0.35f, 1.8f}, EffectTemplatesMaterial("foxhole", look.holeColor));
        // Sits on the hole and not on the root, so that only the hole goes down. These are the
        // same delay and duration that the destroy delay above adds up, so they must be changed
        // together with it.
        auto& sink = hole.Add<Visuals::SinkAfterDelay>();
        sink.destroyDelay = look.holeSinkDelay;
        sink.sinkDuration = look.holeSinkDuration;
        sink.sinkSpeed = look.holeSinkSpeed;
        visual.foxholeTransform = hole;
        visual.foxholeSink = sink;
    };
}

// Walls and bursts are stored as prefabs, not built as children, so a fresh effect object shows
// nothing of them. One template can therefore serve towers and castles, which differ in wall size.
Platform::Prefab ReinforceTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectReinforce");
        auto& visual = root.Add<ReinforceUnitEffectVisualizer>();
        visual.towerFortification = EffectTemplatesFortification("tower fortification", look.towerFortificationSize, look.fortificationColor);
        visual.castleFortification = EffectTemplatesFortification("castle fortification", look.castleFortificationSize, look.fortificationColor);
        visual.towerSpawnEffect = EffectTemplatesBurst("TowerFortify", look.fortificationColor);
        visual.castleSpawnEffect = EffectTemplatesBurst("CastleFortify", look.fortificationColor);
        visual.fortificationSinkDepth = look.fortificationSinkDepth;
        visual.fortificationSinkDuration = look.fortificationSinkDuration;
        // Rise and sink use the same easing, slow at both ends.
        visual.fortificationRiseCurve = Platform::AnimationCurve::EaseInOut();
        visual.fortificationSinkCurve = Platform::AnimationCurve::EaseInOut();
        visual.destroyVisualDelay = 0.5f;
    };
}

// Takes no look, since nothing is drawn: the component alone is the effect, and the object goes
// without delay when the effect is removed.
Platform::Prefab SpawnAndDieTemplate() {
    return [](Platform::GameObject& root) {
        root.SetName("UnitEffectSpawnAndDie");
        root.Add<SpawnUnitAndDieVisualizer>().destroyVisualDelay = 0.0f;
    };
}

}  // namespace

// An id that is not listed gives an empty prefab, which the caller must test before running it. A
// new effect needs its case here as well as its template function.
Platform::Prefab SpecificUnitEffectVisualizerTemplate(int32_t effectId, const UnitEffectTemplateLook& look) {
    switch (static_cast<UnitEffectId>(effectId)) {
        case UnitEffectId::DeathImmune: return DeathImmuneTemplate(look);
        case UnitEffectId::Parachute: return ParachuteTemplate(look);
        case UnitEffectId::PortalSpawn: return PortalTemplate(look);
        case UnitEffectId::Petrify: return PetrifyTemplate(look);
        case UnitEffectId::Frozen: return FrozenTemplate(look);
        case UnitEffectId::Foxhole: return FoxholeTemplate(look);
        // The reinforced tower or castle: its walls rise while it reflects damage.
        case UnitEffectId::ReverseDamage: return ReinforceTemplate(look);
        case UnitEffectId::SpawnAndDie: return SpawnAndDieTemplate();
        case UnitEffectId::CapturePoint: return CapturePointEffectVisualizerTemplate();
        case UnitEffectId::CapturePointUnit: return CapturePointUnitEffectVisualizerTemplate();
        default: return nullptr;
    }
}

// Fills eight prefab fields: tower or castle, start or end, red or blue. They differ only in name
// and colour, and none is built until a copy of it is asked for. The destroy delay is not set, so
// the component's own default holds.
Platform::Prefab BuildingUnitEffectVisualizerTemplate(const UnitEffectTemplateLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectBuilding");
        auto& visual = root.Add<BuildingUnitEffectVisualizer>();
        const glm::vec4 red = look.sideColors[0], blue = look.sideColors[1];
        visual.towerEffectRed = EffectTemplatesBurst("TowerEffectRed", red);
        visual.towerEffectBlue = EffectTemplatesBurst("TowerEffectBlue", blue);
        visual.towerEndEffectRed = EffectTemplatesBurst("TowerEndRed", red);
        visual.towerEndEffectBlue = EffectTemplatesBurst("TowerEndBlue", blue);
        visual.castleEffectRed = EffectTemplatesBurst("CastleEffectRed", red);
        visual.castleEffectBlue = EffectTemplatesBurst("CastleEffectBlue", blue);
        visual.castleEndEffectRed = EffectTemplatesBurst("CastleEndRed", red);
        visual.castleEndEffectBlue = EffectTemplatesBurst("CastleEndBlue", blue);
    };
}

}  // namespace Quarrystone::Drovn::Game
