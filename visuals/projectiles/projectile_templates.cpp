/*
 * Describes shots, grenades and the shot factory as prefabs built from Toolkit nodes.
 * ProjectileTemplate and GrenadeTemplate return functions that run once for each copy, taking the
 * engine from the root they are given and building the node tree on it. In those trees Configure
 * writes the numbers into the visualizer and Bind hands it the child objects it will drive.
 * ProjectileVisualizerFactoryTemplate calls ProjectileTemplate once for each of the factory's
 * fields. The small helpers at the top supply the pictures and particle looks.
 */
#include "visuals/projectiles/projectile_templates.h"

#include <memory>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"
#include "visuals/audio_clean_up.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/projectiles/grenade_visualizer.h"
#include "visuals/projectiles/placed_effects.h"
#include "visuals/projectiles/projectile_visualizer.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

constexpr float BodyHeight = 0.5f;         // of a shot's picture above its path
constexpr float SoundSeconds = 0.4f;       // of the placeholder end-of-flight tones
constexpr float PlacedSmokeSeconds = 2.0f;
constexpr int ShotQueue = 2500;            // after the units (2000)
const glm::vec4 SmokeColor{0.35f, 0.33f, 0.3f, 0.8f};
const glm::vec4 TrailColor{0.8f, 0.8f, 0.75f, 0.7f};

// The rest of the shots' and grenades' numbers.
constexpr struct {
    float glowLifetime = 0.15f, glowRate = 30.0f;   // a shot's glow
    float hitSeconds = 0.3f;                          // a shot's hit
    // At 6 particles a second living 0.8 s each, about five are visible at once (6 × 0.8 = 4.8).
    float placedSmokeSize = 0.8f, placedSmokeRate = 6.0f, placedSmokeLifetime = 0.8f;
    float trailSeconds = 0.3f, trailVertexDistance = 0.1f;
    float grenadeHeightMax = 2.0f, grenadeFinalScale = 1.0f, flashDuration = 0.1f, flashDelay = 0.3f;
    // Fractions of the flight, not seconds: a 2 s throw puffs at 1.2 s and 1.7 s. Keep them
    // ascending, as GrenadeVisualizer tests only the next one.
    float impactTimes[2]{0.6f, 0.85f};
    // 720 degrees a second is two full turns each second.
    float meshLift = 0.15f, spinDegreesPerSecond = 720.0f, grenadeSize = 0.3f;
    glm::vec4 fuseColor{1.0f, 0.9f, 0.5f, 1.0f}, blastColor{1.0f, 0.5f, 0.1f, 1.0f};
    // blastDuration is also how long the grenade stays alive after exploding. At 0.6 s it outlasts
    // the 0.5 s life of a particle born at the start and the 0.4 s tone.
    float fuseSize = 0.15f, impactSize = 0.4f, blastSize = 2.0f, blastDuration = 0.6f, blastLifetime = 0.5f;
} kShotParts;

// A flat quad of size (width × length) lying at height y, centred on its object.
Platform::MeshPtr FlatQuad(float width, float length, float y) {
    // Half sizes keep the quad centred: 0.2 by 0.6 spans −0.1 to 0.1 across and −0.3 to 0.3 along.
    const float w = width / 2, l = length / 2;
    return Toolkit::FlatRectMesh("projectile picture", y, -w, w, -l, l);
}

// The path serves both as the material's name and as the key for loading its texture. White leaves
// the picture's own colours as they are.
Toolkit::MaterialLook PictureMaterial(Platform::Engine& engine, const std::string& path) {
    return {.shader = "Unlit/Texture", .name = path, .color = glm::vec4(1.0f), .queue = ShotQueue,
            .texture = Platform::PlaceholderAssets::Of(engine).Load(path)};
}

// A shot's looping glow and its hit, still until played.
Toolkit::ParticleLook Glow(glm::vec4 color, float size) {
    return Visuals::Presets.haze.Lifetime(kShotParts.glowLifetime).Rate(kShotParts.glowRate).Color(color).Size(size);
}
Toolkit::ParticleLook Hit(glm::vec4 color, float size) { return Visuals::Presets.puff.Seconds(kShotParts.hitSeconds).Color(color).Size(size); }

// Smoke where a shell landed: stopped after its delay by ParticleStopAfterDelay.
Platform::Prefab PlacedSmoke() {
    // Keep this a single childless object with just these components. PlacedEffects reuses a copy
    // only when it recognises everything on it; a child or another kind of component would mean a
    // new copy for each landing. The later Rate and Lifetime calls replace Glow's 30 a second and
    // 0.15 s.
    return Toolkit::PrefabOf(Node("PlacedSmoke")
        .Particles(Glow(SmokeColor, kShotParts.placedSmokeSize).PlayOnAwake().Rate(kShotParts.placedSmokeRate)
                       .Lifetime(kShotParts.placedSmokeLifetime))
        .With<Visuals::ParticleStopAfterDelay>());
}

}  // namespace

// The two grenade names are spelt out again in GrenadeTemplate, while shots take theirs from
// explodeSound in their look, so a rename has to be made in each place.
std::vector<std::string> ProjectileSoundNames() {
    return {"ProjectileHit", "ShellExplode", "GrenadeThrow", "GrenadeExplode"};
}

// Each call makes its own smoke set, so two templates built from the same look do not share one.
// The set is null when the look has no placed smoke.
Platform::Prefab ProjectileTemplate(const ProjectileLook& look) {
    // One set of kept ground smokes for all the template's copies.
    std::shared_ptr<PlacedEffects> placed = look.placedSmoke ? std::make_shared<PlacedEffects>(PlacedSmoke()) : nullptr;
    // Captures by value, because the returned function outlives the look reference. The shared
    // pointer is passed on to each visualizer, so the set lives as long as the template or any
    // copy still holds it.
    return [look, placed](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        const glm::vec3 above{0.0f, BodyHeight, 0.0f};
        Node shot = Node("Projectile" + look.name)
            .With<ProjectileVisualizer>()
            .Configure<ProjectileVisualizer>([look, placed, clip = Visuals::PlaceholderClip(engine, look.explodeSound, SoundSeconds)](ProjectileVisualizer& visual) {
                visual.isParabolic = look.isParabolic;
                visual.arcHeight = look.arcHeight;
                visual.ignoreTargetOffsetY = look.ignoreTargetOffsetY;
                visual.destroyDelay = look.destroyDelay;
                visual.camShakeOnExplode = look.camShake;
                // Without placed smoke these three members keep their defaults.
                if (look.placedSmoke) {
                    visual.placedParticleSystem = PlacedSmoke();
                    visual.placedEffects = placed;
                    visual.placedParticleSystemDuration = PlacedSmokeSeconds;
                }
                visual.audioClipOnExplode = {clip};
            })
            .Children(Node("Body")
                          .Mesh(FlatQuad(look.width, look.length, BodyHeight),
                                PictureMaterial(engine, "projectiles/" + look.name + "/" + std::to_string(look.side)))
                          .Bind(&ProjectileVisualizer::deactivateOnExplode),
                      Node("Glow").Position(above).Particles(Glow(look.glowColor, look.glowSize)).Bind(&ProjectileVisualizer::mainEffect),
                      Node("Hit").Position(above).Particles(Hit(look.hitColor, look.hitSize)).Bind(&ProjectileVisualizer::hitEffect));
        // The end colour repeats the start colour's red, green and blue with alpha 0, so the tail
        // fades without changing hue while its width tapers to nothing.
        if (look.trail) {
            shot.Children(Node("Trail").Position(above).Trail(
                {.time = kShotParts.trailSeconds, .minVertexDistance = kShotParts.trailVertexDistance, .startWidth = look.width,
                 .endWidth = 0.0f, .startColor = TrailColor, .endColor = glm::vec4(TrailColor.r, TrailColor.g, TrailColor.b, 0.0f),
                 .material = {.shader = "Effects/Unlit", .color = glm::vec4(1.0f), .queue = ShotQueue}}));
        }
        // The source has a child of its own beside Body. Only Body is bound to
        // deactivateOnExplode, so hiding the picture at the hit does not switch off the object
        // that plays the sound.
        shot.Children(Node("Audio")
                          .With<Platform::AudioSource>()
                          .With<Visuals::AudioCleanUp>()
                          .Configure<Visuals::AudioCleanUp>([](Visuals::AudioCleanUp& cleanUp) { cleanUp.shouldIgnoreDestruction = true; })
                          .Bind(&ProjectileVisualizer::audioSource));
        // The root is first changed here; everything above only describes the tree.
        Toolkit::BuildOn(root, shot);
    };
}

// The looks are copied into the function, so the caller's object need not outlive this call.
Platform::Prefab ProjectileVisualizerFactoryTemplate(const ProjectileLooks& looks) {
    return Toolkit::PrefabOf(Node("").With<ProjectileVisualizerFactory>().Configure<ProjectileVisualizerFactory>(
        [looks](ProjectileVisualizerFactory& factory) {
            // The templates are made while a factory is being configured, so all shots from one
            // field share that field's smoke set, and another factory gets sets of its own.
            factory.redKingdomTowerProjectile = ProjectileTemplate(looks.redKingdomTower);
            factory.blueKingdomTowerProjectile = ProjectileTemplate(looks.blueKingdomTower);
            factory.kingdomCastleProjectile = ProjectileTemplate(looks.kingdomCastle);
            factory.redSniperProjectile = ProjectileTemplate(looks.redSniper);
            factory.blueSniperProjectile = ProjectileTemplate(looks.blueSniper);
            factory.bulletSmallProjectile = ProjectileTemplate(looks.bulletSmall);
            factory.rocketProjectile = ProjectileTemplate(looks.rocket);
            factory.bunkerRocketProjectile = ProjectileTemplate(looks.bunkerRocket);
            factory.tankProjectile = ProjectileTemplate(looks.tank);
            factory.howitzerProjectile = ProjectileTemplate(looks.howitzer);
            factory.mortarSoldierProjectile = ProjectileTemplate(looks.mortarSoldier);
            factory.rifleGrenadeProjectile_Axis = ProjectileTemplate(looks.rifleGrenadeAxis);
            factory.rifleGrenadeProjectile_Allies = ProjectileTemplate(looks.rifleGrenadeAllies);
            // Uses the same look as bulletSmallProjectile but is a separate template.
            factory.fallbackVisualizerTemplate = ProjectileTemplate(looks.bulletSmall);
        }));
}

// A copy stays where it is until GrenadeVisualizer::Initialize is called on it with the durations,
// target and side.
Platform::Prefab GrenadeTemplate() {
    return [](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        // One flash for both sides' pictures.
        const Platform::MaterialPtr flash = Toolkit::MakeMaterial(Toolkit::Unlit("grenade flash", glm::vec4(1.0f)));
        std::vector<Node> sides;
        // The order matters: Initialize shows the mesh whose index equals teamSide, so side 0 has
        // to be bound before side 1.
        for (int side = 0; side < 2; ++side)
            sides.push_back(Node(side == 0 ? "Axis" : "Allies")
                                .Mesh(FlatQuad(kShotParts.grenadeSize, kShotParts.grenadeSize, 0.0f),
                                                PictureMaterial(engine, "projectiles/Grenade/" + std::to_string(side)))
                                .CastShadows(true)
                                .Bind(&GrenadeVisualizer::teamColorMeshes));
        // Movement is split over nested nodes: MeshRoot is raised and scaled, Spin below it turns
        // and is laid flat on landing, and the pictures hang under Spin. That way the turning
        // never tilts the direction of the rise. MeshRoot is also what vanishes at the explosion;
        // the effects and the sound are its siblings, so they carry on.
        Toolkit::BuildOn(root, Node("Grenade")
            .With<GrenadeVisualizer>()
            .Configure<GrenadeVisualizer>([flash, start = Visuals::PlaceholderClip(engine, "GrenadeThrow", SoundSeconds), explode = Visuals::PlaceholderClip(engine, "GrenadeExplode", SoundSeconds)](GrenadeVisualizer& grenade) {
                // The end slopes of 4 and −4 around a flat top make this the parabola 4t(1 − t). A
                // quarter of the way it gives 0.75, so the mesh is at 0.15 + 2 × 0.75 = 1.65. The
                // ground curve is not set here and stays linear, giving an even pace over the
                // ground.
                grenade.yMoveCurve = Platform::AnimationCurve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
                grenade.moveHeightMax = kShotParts.grenadeHeightMax;
                grenade.scaleCurve = Platform::AnimationCurve::Linear();
                // At a final scale of 1 the size works out as 1 + (1 − 1) × curve = 1, so the
                // scale curve shows only once this number is changed.
                grenade.finalScale = kShotParts.grenadeFinalScale;
                grenade.flashDuration = kShotParts.flashDuration;
                grenade.flashDelay = kShotParts.flashDelay;
                grenade.impactEffectTimes = {kShotParts.impactTimes[0], kShotParts.impactTimes[1]};
                // One entry for each side's mesh, since ShowMaterials looks the flash up by mesh
                // index; both point to the same material.
                grenade.flashMaterials = {flash, flash};
                grenade.audioClipOnStart = start;
                grenade.audioClipOnExplode = {explode};
            })
            .With<Visuals::DecalSpawner>()
            .Children(Node("MeshRoot")
                          .Position({0.0f, kShotParts.meshLift, 0.0f})
                          .Bind(&GrenadeVisualizer::meshRoot)
                          .Bind(&GrenadeVisualizer::disableOnExplode)
                          .Children(Node("Spin")
                                        .With<Visuals::RotateObject>()
                                        .Configure<Visuals::RotateObject>(
                                            [](Visuals::RotateObject& rotate) { rotate.rotationSpeed = kShotParts.spinDegreesPerSecond; })
                                        .Bind(&GrenadeVisualizer::rotateTransform)
                                        .Bind(&GrenadeVisualizer::rotateComponent)
                                        .Children(std::move(sides))),
                      Node("Fuse").Particles(Glow(kShotParts.fuseColor, kShotParts.fuseSize).PlayOnAwake()).Bind(&GrenadeVisualizer::fuseEffect),
                      Node("Impact").Particles(Hit(SmokeColor, kShotParts.impactSize)).Bind(&GrenadeVisualizer::impactEffect),
                      Node("Explode")
                          .Particles(Hit(kShotParts.blastColor, kShotParts.blastSize).Duration(kShotParts.blastDuration)
                                         .Lifetime(kShotParts.blastLifetime))
                          .Bind(&GrenadeVisualizer::explodeEffect),
                      Node("Audio").With<Platform::AudioSource>().Bind(&GrenadeVisualizer::audioSource)));
    };
}

}  // namespace Quarrystone::Drovn::Game
