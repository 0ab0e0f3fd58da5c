/*
 * Builds the prefabs of the unit effects: an effect id picks a template function, which returns a
 * prefab that builds a node tree on the object it is given. In that tree With adds the visualizer
 * component, Configure copies numbers from the look and from kEffectParts into it, and Bind ties
 * child nodes to its fields. Sizes and colours a caller may vary come from the look; the rest is
 * fixed in kEffectParts. The visualizers do the playing, moving and removing; here they are only
 * set up.
 */
#include "visuals/units/effects/unit_effect_templates.h"

#include <memory>
#include <string>

#include "battle/base/game_constants.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"
#include "visuals/capture/capture_point_templates.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/units/effects/unit_effect_visualizers.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

// What the look leaves to the templates: the boxes' shades and sizes, the bursts, the delays.
constexpr struct {
    float boxEndShade = 0.7f, boxSideShade = 0.85f;
    float shardsLifetime = 0.8f, shardsSize = 0.3f, shardsSpeed = 2.0f, shardsRadius = 0.6f;
    // Particles per burst: burstCount serves the one-shot bursts of towers and castles, the others
    // the portal, the breaking stone and the breaking ice.
    int burstCount = 16, portalCount = 24, stoneShards = 20, iceShards = 16;
    float wallHeight = 2.0f, wallThickness = 0.6f;
    float shieldMix = 0.5f;   // of the shield's colour, the rest the side's
    glm::vec3 canopySize{1.6f, 0.3f, 1.6f}, iceSize{1.2f, 1.4f, 1.2f}, holeSize{1.8f, 0.35f, 1.8f};
    int iceQueue = 3000;      // drawn after the unit it covers
    float petrifyBreakSeconds = 0.3f;
    float spatialBlend = 1.0f;
    float holeDestroyMargin = 0.5f;   // past the hole's sinking away
    float shieldDelay = 0.5f, fortifyDelay = 0.5f, effectDelay = 1.0f;
} kEffectParts;

// Every box here goes through this function, so the end and side shades are the same for all; with
// unlit materials they are what tells the faces apart.
Platform::MeshPtr EffectTemplatesBox(glm::vec3 size) {
    return Toolkit::BoxMesh("effect box", size, kEffectParts.boxEndShade, kEffectParts.boxSideShade);
}

// Looping motes round the unit, still until played.
Node EffectMotes(const char* name, glm::vec4 color) { return Node(name).Particles(Visuals::Presets.motes.Color(color)); }
// A single burst, still until played.
Toolkit::ParticleLook EffectShards(glm::vec4 color, int count) {
    // Starts from the shared burst preset and overrides only what is named here, so a change to
    // the preset's other settings reaches these bursts too.
    return Visuals::Presets.burst.Lifetime(kEffectParts.shardsLifetime).Size(kEffectParts.shardsSize).Speed(kEffectParts.shardsSpeed)
        .Radius(kEffectParts.shardsRadius).Burst(count).Color(color);
}

Platform::Prefab EffectTemplatesBurst(std::string name, glm::vec4 color) {
    // Unlike the shards bound to a visualizer, this burst has nobody to play it, so it must start
    // by itself as soon as the prefab is instantiated.
    return Toolkit::PrefabOf(Node(std::move(name)).Children(
        Node("Burst").Particles(EffectShards(color, kEffectParts.burstCount).PlayOnAwake())));
}

// Four walls round a square of the given side in one material, each as high as a fortification.
Platform::Prefab EffectTemplatesFortification(std::string name, float side, glm::vec4 color) {
    // Name, side and colour are captured by value because the prefab runs long after this call has
    // returned. The captures are not changed when it runs, so one prefab can build many
    // fortifications.
    return [name = std::move(name), side, color](Platform::GameObject& root) {
        // Made once per instance and shared by its four walls.
        const Platform::MaterialPtr material = Toolkit::MakeMaterial(Toolkit::Unlit(name, color));
        const float h = side / 2, t = kEffectParts.wallThickness, y = kEffectParts.wallHeight;
        // Wall centres lie on the square's edges, so the thickness spreads to both sides: side 6
        // puts them 3 from the middle, and with 0.6 thick walls the outer width is 6.6.
        const glm::vec3 at[4] = {{0, 0, -h}, {h, 0, 0}, {0, 0, h}, {-h, 0, 0}};
        std::vector<Node> walls;
        for (int i = 0; i < 4; ++i) {
            // Even walls stand at the z edges and run along x; odd ones stand at the x edges and
            // run along z. The long and thin sides of the box swap accordingly, and the order must
            // match the positions above.
            const bool across = i % 2 == 0;
            walls.push_back(Node("Wall" + std::to_string(i)).Position(at[i])
                                .Mesh(EffectTemplatesBox(across ? glm::vec3(side, y, t) : glm::vec3(t, y, side)), material));
        }
        Toolkit::BuildOn(root, Node(name).Children(Node("Walls").Children(std::move(walls))));
    };
}

// Builds one set of motes for each side. Each set is bound to its own side's shield and
// play-on-add fields, but both go to the same stopOnRemove, so removal does not depend on the
// side.
Platform::Prefab DeathImmuneTemplate(const UnitEffectTemplateLook& look) {
    using V = DeathImmuneUnitEffectVisualizer;
    // The mix covers alpha as well: with the default look red becomes (0.925, 0.485, 0.185, 0.9),
    // halfway between the shield's gold and the side's red.
    const float mix = kEffectParts.shieldMix;
    return Toolkit::PrefabOf(Node("UnitEffectDeathImmune")
        .With<V>()
        .Configure<V>([look](V& visual) {
            // The look is captured by value, here and in the templates below: this runs when the
            // prefab is built, and the look passed in may be a default argument that is gone by
            // then.
            visual.shieldMinScale = look.shieldMinScale;
            visual.destroyVisualDelay = kEffectParts.shieldDelay;
        })
        .Children(EffectMotes("ShieldRed", look.shieldColor * mix + look.sideColors[0] * (1 - mix))
                      .Bind(&V::shieldEffectRed).Bind(&V::playOnAdd_Red).Bind(&V::stopOnRemove),
                  EffectMotes("ShieldBlue", look.shieldColor * mix + look.sideColors[1] * (1 - mix))
                      .Bind(&V::shieldEffectBlue).Bind(&V::playOnAdd_Blue).Bind(&V::stopOnRemove)));
}

// Written as a lambda rather than through PrefabOf because the same two materials are needed
// twice: in the visualizer's array and on the canopy's mesh.
Platform::Prefab ParachuteTemplate(const UnitEffectTemplateLook& look) {
    using V = ParachuteEffectVisualizer;
    return [look](Platform::GameObject& root) {
        std::array<Platform::MaterialPtr, 2> materials;
        // The index is the side, 0 red and 1 blue, as in sideColors; parachuteMaterials keeps that
        // order.
        for (size_t side = 0; side < 2; ++side)
            materials[side] = Toolkit::MakeMaterial(Toolkit::Unlit(side == 0 ? "parachute red" : "parachute blue", look.sideColors[side]));
        Toolkit::BuildOn(root, Node("UnitEffectParachute")
            .With<V>()
            .Configure<V>([look, materials](V& visual) {
                // The canopy mesh starts with the blue material; the visualizer holds both, so it
                // can give the mesh the other one.
                visual.fallHeightMin = look.fallHeightMin;
                visual.fallHeightMax = look.fallHeightMax;
                visual.driftDistMin = look.driftDistMin;
                visual.driftDistMax = look.driftDistMax;
                visual.destroyVisualDelay = 0.0f;
                visual.parachuteMaterials = materials;
            })
            // The canopy rides on the model's target point, so that it comes down with the model.
            .Children(Node("Parachute").Bind(&V::parentToEffectTransform).Children(
                Node("Canopy").Position({0.0f, look.canopyHeight, 0.0f}).Mesh(EffectTemplatesBox(kEffectParts.canopySize), materials[1])
                    .Bind(&V::parachuteMesh))));
    };
}

Platform::Prefab PortalTemplate(const UnitEffectTemplateLook& look) {
    using V = PortalUnitEffectVisualizer;
    return Toolkit::PrefabOf(Node("UnitEffectPortalSpawn")
        .With<V>()
        .Configure<V>([look](V& visual) {
            // Separate depths for ground and flying units, by default 1.5 and 4.
            visual.riseDepthGround = look.riseDepthGround;
            visual.riseDepthFlying = look.riseDepthFlying;
            // Leaves the portal's shards time to fade: they live 0.8 s, and this delay is 1 s.
            visual.destroyVisualDelay = kEffectParts.effectDelay;
        })
        .Children(Node("Portal").Particles(EffectShards(look.portalColor, kEffectParts.portalCount)).Bind(&V::playOnTick)));
}

Platform::Prefab PetrifyTemplate(const UnitEffectTemplateLook& look) {
    using V = PetrifyUnitEffectVisualizer;
    // A lambda because the break sound comes from the engine's placeholder assets, and the engine
    // is known only once there is a root object. The clip is made while the prefab is being built,
    // then captured for the visualizer.
    return [look](Platform::GameObject& root) {
        Toolkit::BuildOn(root, Node("UnitEffectPetrify")
            .With<V>()
            .Configure<V>([look, clip = Platform::PlaceholderAssets::Of(root.engine()).Tone("PetrifyBreak", kEffectParts.petrifyBreakSeconds)](V& visual) {
                // The flag and the colour go together, as for the frozen effect: the unit's meshes
                // take the stone colour while its animation is paused.
                visual.changeUnitColor = true;
                visual.meshColor = look.stoneColor;
                visual.pauseUnitAnimation = true;
                visual.maxShakeMagnitude = look.petrifyShake;
                // Outlasts both the 0.3 s break sound and the shards' 0.8 s lifetime, which belong
                // to this object and would be cut off with it.
                visual.destroyVisualDelay = kEffectParts.effectDelay;
                visual.onRemoveAudioClip = clip;
            })
            .With<Platform::AudioSource>()
            .Configure<Platform::AudioSource>([](Platform::AudioSource& source) { source.spatialBlend = kEffectParts.spatialBlend; })
            .Bind(&V::audioSource)
            .Children(Node("Shards").Particles(EffectShards(look.stoneColor, kEffectParts.stoneShards)).Bind(&V::playOnRemove)));
    };
}

// The ice block and its shards take the same colour from the look. The block is bound as iceEffect
// and the shards to playOnRemove, so they burst when the effect ends.
Platform::Prefab FrozenTemplate(const UnitEffectTemplateLook& look) {
    using V = FrozenUnitEffectVisualizer;
    return Toolkit::PrefabOf(Node("UnitEffectFrozen")
        .With<V>()
        .Configure<V>([look](V& visual) {
            visual.changeUnitColor = true;
            visual.meshColor = look.iceColor;
            visual.pauseUnitAnimation = true;
            visual.iceScaleDuration = look.iceScaleDuration;
            visual.destroyVisualDelay = kEffectParts.effectDelay;
        })
        .Children(Node("Ice").Mesh(EffectTemplatesBox(kEffectParts.iceSize), Toolkit::Unlit("ice", look.iceColor, kEffectParts.iceQueue))
                      .Bind(&V::iceEffect),
                  Node("IceShards").Particles(EffectShards(look.iceColor, kEffectParts.iceShards)).Bind(&V::playOnRemove)));
}

// Two movements meet here: the unit's sinking and the hole's rising are set on the visualizer, the
// hole's later sinking on its own component.
Platform::Prefab FoxholeTemplate(const UnitEffectTemplateLook& look) {
    using V = FoxholeUnitEffectVisualizer;
    return Toolkit::PrefabOf(Node("UnitEffectFoxhole")
        .With<V>()
        .Configure<V>([look](V& visual) {
            visual.sinkDepth = look.sinkDepth;
            visual.sinkDuration = look.sinkDuration;
            visual.holeRiseDepth = look.holeRiseDepth;
            visual.holeRiseDuration = look.holeRiseDuration;
            // Long enough for the hole to sink away before the effect object goes.
            visual.destroyVisualDelay = look.holeSinkDelay + look.holeSinkDuration + kEffectParts.holeDestroyMargin;
        })
        .Children(Node("Foxhole")
                      .Mesh(EffectTemplatesBox(kEffectParts.holeSize), Toolkit::Unlit("foxhole", look.holeColor))
                      .With<Visuals::SinkAfterDelay>()
                      .Configure<Visuals::SinkAfterDelay>([look](Visuals::SinkAfterDelay& sink) {
                          // By default waiting and sinking take 0.5 + 1.0 = 1.5 s, and the margin
                          // brings the visualizer's delay to 2.0 s. Both read the same look
                          // fields, so they stay in step when the look changes.
                          sink.destroyDelay = look.holeSinkDelay;
                          sink.sinkDuration = look.holeSinkDuration;
                          sink.sinkSpeed = look.holeSinkSpeed;
                      })
                      .Bind(&V::foxholeTransform)
                      .Bind(&V::foxholeSink)));
}

Platform::Prefab ReinforceTemplate(const UnitEffectTemplateLook& look) {
    using V = ReinforceUnitEffectVisualizer;
    return Toolkit::PrefabOf(Node("UnitEffectReinforce").With<V>().Configure<V>([look](V& visual) {
        // These fields hold prefabs, not objects: nothing is built until the visualizer
        // instantiates one. Tower and castle differ in the side of the square, by default 6 and
        // 18; wall height and thickness are the same.
        visual.towerFortification = EffectTemplatesFortification("tower fortification", look.towerFortificationSize, look.fortificationColor);
        visual.castleFortification = EffectTemplatesFortification("castle fortification", look.castleFortificationSize, look.fortificationColor);
        visual.towerSpawnEffect = EffectTemplatesBurst("TowerFortify", look.fortificationColor);
        visual.castleSpawnEffect = EffectTemplatesBurst("CastleFortify", look.fortificationColor);
        visual.fortificationSinkDepth = look.fortificationSinkDepth;
        visual.fortificationSinkDuration = look.fortificationSinkDuration;
        // Rise and sink each have a curve of their own, so one can be reshaped without the other.
        visual.fortificationRiseCurve = Platform::AnimationCurve::EaseInOut();
        visual.fortificationSinkCurve = Platform::AnimationCurve::EaseInOut();
        visual.destroyVisualDelay = kEffectParts.fortifyDelay;
    }));
}

// Takes no look because it has no art: the object carries only the visualizer.
Platform::Prefab SpawnAndDieTemplate() {
    return Toolkit::PrefabOf(Node("UnitEffectSpawnAndDie").With<SpawnUnitAndDieVisualizer>().Configure<SpawnUnitAndDieVisualizer>(
        [](SpawnUnitAndDieVisualizer& visual) { visual.destroyVisualDelay = 0.0f; }));
}

}  // namespace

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
        // The capture point templates are built elsewhere and take no look, so changes to the look
        // do not reach them.
        case UnitEffectId::CapturePoint: return CapturePointEffectVisualizerTemplate();
        case UnitEffectId::CapturePointUnit: return CapturePointUnitEffectVisualizerTemplate();
        // An empty prefab, not one that builds nothing: callers must test for it before
        // instantiating.
        default: return nullptr;
    }
}

Platform::Prefab BuildingUnitEffectVisualizerTemplate(const UnitEffectTemplateLook& look) {
    using V = BuildingUnitEffectVisualizer;
    // Only the two side colours are captured, as nothing else of the look is used. The eight
    // bursts differ just in name and colour; tower and castle, start and end share one shape.
    return Toolkit::PrefabOf(Node("UnitEffectBuilding").With<V>().Configure<V>([red = look.sideColors[0], blue = look.sideColors[1]](V& visual) {
        visual.towerEffectRed = EffectTemplatesBurst("TowerEffectRed", red);
        visual.towerEffectBlue = EffectTemplatesBurst("TowerEffectBlue", blue);
        visual.towerEndEffectRed = EffectTemplatesBurst("TowerEndRed", red);
        visual.towerEndEffectBlue = EffectTemplatesBurst("TowerEndBlue", blue);
        visual.castleEffectRed = EffectTemplatesBurst("CastleEffectRed", red);
        visual.castleEffectBlue = EffectTemplatesBurst("CastleEffectBlue", blue);
        visual.castleEndEffectRed = EffectTemplatesBurst("CastleEndRed", red);
        visual.castleEndEffectBlue = EffectTemplatesBurst("CastleEndBlue", blue);
    }));
}

}  // namespace Quarrystone::Drovn::Game
