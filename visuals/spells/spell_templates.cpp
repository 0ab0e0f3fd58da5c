/*
 * Describes in code the object trees from which spell visualizations are copied, and fills the
 * visualizer factory's slots with them. A field effect such as a disc, a falling bomb, a strafing
 * wave or a carpet is wrapped in a visualization component that holds it as its template, together
 * with its linger time and sound. Colors, heights and sound names come from the caller's look, and
 * the remaining numbers from kSpellParts. The descriptions may run long after the functions here
 * have returned, so they carry the look by value and take the engine from the object being built.
 */
#include "visuals/spells/spell_templates.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"
#include "visuals/audio_clean_up.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/spells/moving_strike_visualizations.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_visualizer_factory.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Toolkit::Node;

// A disc has this many rim points and as many triangles, plus one vertex in the middle.
constexpr int SpellDiscSegments = 32;
constexpr int SpellGroundQueue = 1500;   // over the ground (1000), under the units (2000)

// Every number the look leaves to the templates.
constexpr struct {
    float hazeAlpha = 0.5f, streakHazeAlpha = 0.4f;
    float discHazeSize = 1.0f, bombHazeSize = 1.5f, streakHazeSize = 0.8f;
    glm::vec4 bombHaze{0.3f, 0.3f, 0.3f, 0.5f};
    glm::vec4 trailSmoke{0.8f, 0.8f, 0.8f, 0.6f};
    // A bomb of size 0.6 gets trail particles of 0.6 * 0.6 = 0.36.
    float trailSize = 0.6f;   // of the bomb's
    float trailRate = 10.0f, streakRate = 20.0f, carpetFireRate = 10.0f;
    float impactSize = 2.0f, streakSize = 1.2f, carpetFireSize = 2.0f;
    float craterMin = 1.5f, craterMax = 2.0f;
    float bombHitRadius = 2.0f, bombHitForce = 6.0f;
    glm::vec3 aircraftAt{0.0f, 4.0f, 0.0f}, aircraftHalf{1.5f, 0.3f, 1.0f};
    float flyAwaySeconds = 1.0f;
    glm::vec3 planeAt{0.0f, 8.0f, 0.0f}, planeHalf{2.0f, 0.4f, 1.2f};
    float markerScale = 1.5f;   // unscaled: a marker of 1.5 engine units
    // The last value is a share of the look's drop height: a bombDropHeight of 8 starts shells at
    // 6.
    float bombSize = 0.6f, shellSize = 0.4f, shellDropShare = 0.75f;
    // These become fieldEffectBaseRadius, the spell radius at which an effect keeps its modelled
    // size: a bomb card with a spellRadius of 3000 is drawn at 3 / 2 = 1.5.
    float bombRadius = 2.0f, baseRadius = 1.0f;
    // In degrees. The lower end has to stay above zero, because BombSpellVisualization takes a
    // range starting at zero as no offset.
    FloatRange rotationOffsetRange{5.0f, 15.0f};
    float barrageHitRadius = 1.5f, barrageHitForce = 4.0f;
    float loopSoundShare = 2.0f;   // of the sound seconds
    float rollingShakeDuration = 0.5f, rollingShakeShare = 0.5f;
    glm::vec4 friendly{0.3f, 0.7f, 1.0f, 1.0f};
} kSpellParts;

// The alpha replaces the color's own and is not multiplied with it.
glm::vec4 Faded(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// A box of half size `half` about the object's origin.
Platform::MeshPtr SpellBoxMesh(glm::vec3 half) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "spell box";
    // The bits of the index choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, a set bit
    // meaning the positive side. Vertex 5 (binary 101) is thus (+x, -y, +z). The triangle list
    // depends on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // One entry per vertex, to keep the two arrays the same length; the box has a plain color and
    // needs no real mapping.
    mesh->uv.assign(8, glm::vec2(0.0f));
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. The faces share the eight
    // corners.
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}
// The mesh goes on the given node itself, not on a child, and the same node is returned so that
// calls can be chained.
Node& SpellBox(Node& node, glm::vec3 half, glm::vec4 color) {
    return node.Mesh(SpellBoxMesh(half), Toolkit::Unlit("spell box", color));
}

// A flat disc of radius 1 lying on the ground.
Platform::MeshPtr SpellDiscMesh(float height) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "spell disc";
    // The middle is vertex 0, so rim point i is vertex 1 + i.
    mesh->vertices.push_back({0.0f, height, 0.0f});
    mesh->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i < SpellDiscSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / SpellDiscSegments;
        mesh->vertices.push_back({std::cos(a), height, std::sin(a)});
        // Maps the rim onto the circle inscribed in the texture: angle 0 lands at (1, 0.5), and
        // the middle is at (0.5, 0.5).
        mesh->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < SpellDiscSegments; ++i) {
        mesh->triangles.push_back(0);
        // The remainder closes the ring: for i = 31 it gives vertex 1 again, so the last triangle
        // is 0, 1, 32 and no rim point is stored twice.
        mesh->triangles.push_back(1 + (i + 1) % SpellDiscSegments);
        mesh->triangles.push_back(1 + i);
    }
    return mesh;
}
Node Disc(glm::vec4 color, float height) {
    return Node("Disc").Mesh(SpellDiscMesh(height), Toolkit::Unlit("spell disc", color, SpellGroundQueue));
}

// A lingering haze whose lifetime and duration the visualizations set from the card.
Node TimedHaze(glm::vec4 color, float size) {
    // The two modifiers go on the same node as the particles they are there to adjust.
    return Node("Haze").Particles(Visuals::Presets.haze.Color(color).Size(size))
               .With<ParticleLifetimeModifier>().With<ParticleDurationModifier>();
}

// Any field visualization V with the card's effect template, its delay and its sound.
template <class V>
Node Visualization(Platform::Engine& engine, const SpellVisualsLook& look, Platform::Prefab effect, std::function<void(V&)> more = {}) {
    // The clip is made now, from the engine passed in, while the assignments run when the node is
    // configured. The extra step comes last, so it can add to or override the common settings. An
    // empty effect is allowed and leaves the visualization with its sound alone.
    return std::move(Node("").With<V>().template Configure<V>(
        [effect = std::move(effect), delay = look.fieldEffectDestroyDelay, clip = PlaceholderClip(engine, look.fieldSound, look.soundSeconds),
         more = std::move(more)](V& v) {
            v.fieldEffectTemplate = effect;
            v.fieldEffectDestroyDelay = delay;
            v.fieldEffectAudioClip = clip;
            if (more) more(v);
        }));
}

// A template described anew for each copy (its sounds from the copy's engine).
Platform::Prefab Built(std::function<Node(Platform::Engine&)> describe) {
    // The description is called with the engine of the root being built, so one prefab can serve
    // more than one engine. Whatever it captures must be held by value, since it is called after
    // the template function has returned.
    return [describe = std::move(describe)](Platform::GameObject& root) { Toolkit::BuildOn(root, describe(root.engine())); };
}

// ----- field effects -----

// A disc of radius 1 on the ground with a haze timed by the card.
Platform::Prefab DiscEffect(const SpellVisualsLook& look, glm::vec4 color) {
    // Disc and base radius are both 1, so the scale equals the spell radius in engine units: a
    // spellRadius of 2500 gives a disc of radius 2.5.
    return Toolkit::PrefabOf(Node("").Children(Disc(color, look.discHeight),
                                               TimedHaze(Faded(color, kSpellParts.hazeAlpha), kSpellParts.discHazeSize)));
}

// A bomb (or shell) that falls from above its mark onto it, then bursts and leaves a crater.
Platform::Prefab FallingEffect(const SpellVisualsLook& look, float bombSize, float height) {
    return Built([look, bombSize, height](Platform::Engine& engine) {
        // The height set here is where the fall begins, as BombDescentEffect reads the bomb's
        // local position when it starts. Bind fills the named member of that component, which sits
        // on the root this node is later placed under.
        Node bomb = Node("Bomb").Position({0.0f, height, 0.0f}).Bind(&BombDescentEffect::bombTransform);
        // These are half sizes, so the box is twice as long in z as it is wide: size 0.6 gives 0.6
        // by 0.6 by 1.2.
        SpellBox(bomb, glm::vec3(bombSize * 0.5f, bombSize * 0.5f, bombSize), look.bombColor).Bind(&BombDescentEffect::bombMesh);
        // Placed under the bomb so that the trail travels with it.
        bomb.Children(Node("Trail").Particles(Visuals::Presets.haze.Color(kSpellParts.trailSmoke).Size(bombSize * kSpellParts.trailSize)
                                                  .Rate(kSpellParts.trailRate))
                          .Bind(&BombDescentEffect::bombTrailEffect));
        // The decal spawner belongs on the same object as the descent, which looks for it there
        // when it starts. The visualizations built here carry none of their own, so a bomb leaves
        // its crater on impact and not at the cast.
        return Node("")
            .With<DecalSpawner>()
            .Configure<DecalSpawner>([](DecalSpawner& decals) {
                decals.decalType = DecalType::Crater;
                decals.decalMinSize = kSpellParts.craterMin;
                decals.decalMaxSize = kSpellParts.craterMax;
            })
            .With<BombDescentEffect>()
            .Configure<BombDescentEffect>([look, clip = PlaceholderClip(engine, look.impactSound, look.soundSeconds)](BombDescentEffect& descent) {
                // The shake is given for normal speed and adapted to the match when the descent
                // starts. The fall duration is left out because the visualization sets it from the
                // card; otherwise the component's default of 1 second holds.
                descent.cameraShakeDuration = look.shakeDuration;
                descent.cameraShakeSpeed = look.shakeSpeed;
                descent.cameraShakeMagnitude = look.shakeMagnitude;
                descent.destructibleHitRadius = kSpellParts.bombHitRadius;
                descent.physicsHitForce = kSpellParts.bombHitForce;
                descent.hitImpactAudioClip = clip;
            })
            .Children(std::move(bomb),
                      Node("Impact").Particles(Visuals::Presets.puff.Color(look.impactColor).Size(kSpellParts.impactSize))
                          .Bind(&BombDescentEffect::impactEffect),
                      TimedHaze(kSpellParts.bombHaze, kSpellParts.bombHazeSize));
    });
}

// One wave of a strafing run: its streak of fire at the root, the aircraft above it.
Platform::Prefab StrafingWave(const SpellVisualsLook& look) {
    // Built as a separate node so that it can carry its own clip while the streak stays on the
    // root at ground level.
    Node aircraft = Node("Aircraft").Position(kSpellParts.aircraftAt);
    // The clip is set to run once, so the aircraft leaves and does not loop back.
    SpellBox(aircraft, kSpellParts.aircraftHalf, look.bombColor).With<Platform::ClipAnimation>().Configure<Platform::ClipAnimation>(
        [](Platform::ClipAnimation& clips) { clips.AddClip("FlyAway", kSpellParts.flyAwaySeconds, 0, Platform::ClipAnimation::Wrap::Once); });
    return Toolkit::PrefabOf(Node("")
        .Particles(Visuals::Presets.haze.Color(look.streakColor).Size(kSpellParts.streakSize).Rate(kSpellParts.streakRate))
        .Children(TimedHaze(Faded(look.streakColor, kSpellParts.streakHazeAlpha), kSpellParts.streakHazeSize), std::move(aircraft)));
}

// The rolling carpet: a band across the field with its fire.
Platform::Prefab CarpetEffect(const SpellVisualsLook& look) {
    // The depth is split evenly around the origin: a carpetDepth of 3 runs from -1.5 to 1.5 in z,
    // while carpetHalfWidth is already a half and is used as it is.
    const float halfZ = look.carpetDepth * 0.5f;
    return Toolkit::PrefabOf(Node("")
        .Particles(Visuals::Presets.haze.Color(look.impactColor).Size(kSpellParts.carpetFireSize).PlayOnAwake().Rate(kSpellParts.carpetFireRate))
        .Children(Node("Carpet").Mesh(Toolkit::FlatRectMesh("ground rectangle", look.discHeight, -look.carpetHalfWidth, look.carpetHalfWidth, -halfZ, halfZ),
                                      Toolkit::Unlit("spell ground rectangle", look.carpetColor, SpellGroundQueue))));
}

// ----- visualizations -----

Platform::Prefab RadiusTemplate(const SpellVisualsLook& look, glm::vec4 color, bool withEffect) {
    return Built([look, color, withEffect](Platform::Engine& engine) {
        // With no effect the template stays empty, and RadiusSpellVisualization then skips the
        // scaling. Cards without a spell radius can use this form without a warning; the card
        // sound still plays.
        return Visualization<RadiusSpellVisualization>(engine, look, withEffect ? DiscEffect(look, color) : nullptr,
                                                       [](RadiusSpellVisualization& v) { v.fieldEffectBaseRadius = kSpellParts.baseRadius; });
    });
}

Platform::Prefab SpawnMarkerTemplate(const SpellVisualsLook& look) {
    return Built([look](Platform::Engine& engine) {
        // The scale sits on the disc inside the effect, because this visualization never sets a
        // scale on the effect's root.
        return Visualization<SpawnMultiUnitsSpellVisualization>(
            engine, look, Toolkit::PrefabOf(Node("").Children(Disc(look.markerColor, look.discHeight).Scale(glm::vec3(kSpellParts.markerScale)))));
    });
}

Platform::Prefab BombTemplate(const SpellVisualsLook& look, bool byPositionX) {
    return Built([look, byPositionX](Platform::Engine& engine) {
        // The base radius of 2 goes with the card's spell radius, so the falling bomb, its burst
        // and its haze all grow or shrink with it as one tree.
        return Visualization<BombSpellVisualization>(engine, look, FallingEffect(look, kSpellParts.bombSize, look.bombDropHeight),
                                                     [byPositionX](BombSpellVisualization& v) {
                                                         v.fieldEffectBaseRadius = kSpellParts.bombRadius;
                                                         v.rotationBasedOnPositionX = byPositionX;
                                                         // Set only together with the flag, since the
                                                         // visualization reads the range only when it turns
                                                         // by position.
                                                         if (byPositionX) v.rotationOffsetRange = kSpellParts.rotationOffsetRange;
                                                     });
    });
}

Platform::Prefab BarrageTemplate(const SpellVisualsLook& look, bool withPlane) {
    return Built([look, withPlane](Platform::Engine& engine) {
        // Each shell strikes the scenery twice: the visualization does so with radius 1.5 as the
        // shot is fired, and the shell's own descent does so with radius 2 when it lands.
        Node v = Visualization<ArtilleryBarrageVisualization>(
            engine, look, FallingEffect(look, kSpellParts.shellSize, look.bombDropHeight * kSpellParts.shellDropShare),
            [](ArtilleryBarrageVisualization& barrage) {
                barrage.fieldEffectBaseRadius = kSpellParts.baseRadius;
                barrage.destructibleHitRadius = kSpellParts.barrageHitRadius;
                barrage.physicsHitForce = kSpellParts.barrageHitForce;
            });
        // A barrage has either the aircraft or the looping sound. The visualization starts the
        // loop only when no aircraft is bound, so a loop beside one would stay silent.
        if (withPlane) {
            Node plane = Node("Plane").Position(kSpellParts.planeAt).Bind(&ArtilleryBarrageVisualization::plane);
            SpellBox(plane, kSpellParts.planeHalf, look.bombColor);
            // Children hands back a reference to the local node, and moving from it gives the
            // caller the tree without a copy.
            return std::move(v.Children(std::move(plane)));
        }
        // Nothing is set here to start the sound: the first shot does that. It is a node of its
        // own so that it can be detached when the shells are removed and fade out through
        // AudioCleanUp.
        return std::move(v.Children(Node("Loop")
            .With<Platform::AudioSource>()
            .Configure<Platform::AudioSource>([clip = PlaceholderClip(engine, look.loopSound, look.soundSeconds * kSpellParts.loopSoundShare)](
                                                  Platform::AudioSource& source) {
                source.clip = clip;
                source.loop = true;
            })
            .With<AudioCleanUp>()
            .Configure<AudioCleanUp>([](AudioCleanUp& cleanUp) { cleanUp.fadeOnDeath = true; })
            .Bind(&ArtilleryBarrageVisualization::loopingAudioSource)));
    });
}

Platform::Prefab StrafingTemplate(const SpellVisualsLook& look) {
    // No extra step is given, so settings beyond the template, linger and sound keep the
    // component's defaults.
    return Built([look](Platform::Engine& engine) { return Visualization<StrafingRunVisualization>(engine, look, StrafingWave(look)); });
}

Platform::Prefab CarpetTemplate(const SpellVisualsLook& look) {
    return Built([look](Platform::Engine& engine) {
        // Written out instead of going through Visualization, because this one uses carpetSound at
        // twice the usual length in place of the field sound.
        return Node("")
            .With<CarpetBombVisualization>()
            .Configure<CarpetBombVisualization>([look, effect = CarpetEffect(look),
                                                 clip = PlaceholderClip(engine, look.carpetSound, look.soundSeconds * kSpellParts.loopSoundShare)](
                                                    CarpetBombVisualization& v) {
                v.fieldEffectTemplate = effect;
                v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
                v.fieldEffectAudioClip = clip;
                // The rolling shake takes the look's speed but only half its magnitude: 0.4
                // becomes 0.2.
                v.rollingCameraShake = {kSpellParts.rollingShakeDuration, look.shakeSpeed, look.shakeMagnitude * kSpellParts.rollingShakeShare};
                v.targetReticleRadius = look.carpetHalfWidth;
            })
            .Children(Node("CarpetSound")
                          .With<Platform::AudioSource>()
                          .Configure<Platform::AudioSource>([](Platform::AudioSource& source) { source.loop = true; })
                          .With<AudioCleanUp>()
                          .Configure<AudioCleanUp>([](AudioCleanUp& cleanUp) { cleanUp.fadeOnDeath = true; })
                          .Bind(&CarpetBombVisualization::fieldEffectAudioSource));
    });
}

}  // namespace

void AddGroundDisc(Platform::GameObject& root, glm::vec4 color, float height) {
    // The mesh is put on the root itself, and its radius of 1 means that the root's scale is the
    // disc's radius.
    Toolkit::BuildOn(root, Node("").Mesh(SpellDiscMesh(height), Toolkit::Unlit("spell disc", color, SpellGroundQueue)));
}

std::vector<std::string> SpellSoundNames(const SpellVisualsLook& look) {
    // Lists the four sounds from which the templates above make clips; a template that uses a
    // further sound of the look needs its name added here.
    return {look.fieldSound, look.impactSound, look.loopSound, look.carpetSound};
}

Platform::Prefab SpellVisualizerFactoryTemplate(const SpellVisualsLook& look) {
    return Toolkit::PrefabOf(Node("").With<SpellVisualizerFactory>().Configure<SpellVisualizerFactory>([look](SpellVisualizerFactory& f) {
        // One prefab serves all five placed obstacles, which therefore share the same marker and
        // sound.
        const Platform::Prefab marker = SpawnMarkerTemplate(look);
        f.landminesVisualizer = marker;
        f.barbedWireVisualizer = marker;
        f.tankTrapsVisualizer = marker;
        f.antiArmorMinesVisualizer = marker;
        f.dragonsTeethVisualizer = marker;
        // The paratroopers' stats place units: a radius visualization without a scaled effect.
        f.paratroopersVisualizer = RadiusTemplate(look, look.fieldColor, false);
        // The bombing run is a barrage with an aircraft; the two below it use the looping sound.
        f.bombingRunVisualizer = BarrageTemplate(look, true);
        f.artilleryBarrageVisualizer = BarrageTemplate(look, false);
        f.whitePhosphorousVisualizer = BarrageTemplate(look, false);
        f.strafingRunVisualizer = StrafingTemplate(look);
        // The fire bomb keeps the plain turn for player 1, while the three after it face by their
        // side of the field with a random offset.
        f.fireBombVisualizer = BombTemplate(look, false);
        f.rocketStrikeVisualizer = BombTemplate(look, true);
        f.diveBombVisualizer = BombTemplate(look, true);
        f.bunkerBusterVisualizer = BombTemplate(look, true);
        f.carpetBombVisualizer = CarpetTemplate(look);
        const glm::vec4 friendly = kSpellParts.friendly;
        f.radioTowerVisualizer = RadiusTemplate(look, friendly, true);
        f.watchTowerVisualizer = RadiusTemplate(look, friendly, true);
        f.chargeVisualizer = RadiusTemplate(look, friendly, true);
        f.fortifyVisualizer = RadiusTemplate(look, friendly, true);
        f.lastStandVisualizer = RadiusTemplate(look, friendly, true);
        f.foxholeVisualizer = RadiusTemplate(look, look.markerColor, true);
        f.bunkerRocketsVisualizer = RadiusTemplate(look, look.fieldColor, true);
        // A bare visualization with no template and no sound, so a card given this one lays no
        // field effect.
        f.nullVisualizer = Toolkit::PrefabOf(Node("").With<RadiusSpellVisualization>());
    }));
}

}  // namespace Quarrystone::Drovn::Game::Visuals
