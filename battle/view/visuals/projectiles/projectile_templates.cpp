/*
 * Builds the prefabs for shots and thrown grenades in code, out of flat textured quads, particle
 * systems and named tones. Each template function returns a closure, with the look copied in where
 * it takes one, and nothing exists until that closure runs on a root object. It then adds the
 * visualizer component and hangs the children below the root, storing references to them in the
 * visualizer's fields. The factory's closure only stores one nested prefab per projectile kind, so
 * running it builds no projectile. Clips are shared between runs through the engine's audio, where
 * they stay registered by name.
 */
#include "battle/view/visuals/projectiles/projectile_templates.h"

#include <memory>

#include "battle/view/visuals/audio_clean_up.h"
#include "battle/view/visuals/destruction/destruction_manager.h"
#include "battle/view/visuals/effects/particle_modifiers.h"
#include "battle/view/visuals/projectiles/grenade_visualizer.h"
#include "battle/view/visuals/projectiles/projectile_visualizer.h"
#include "battle/view/visuals/projectiles/projectile_visualizer_factory.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game {

namespace {

// FlatQuad bakes this height into the picture's vertices, while Glow, Hit and Trail get it as a
// local position. Both must use the same value, or the effects come loose from the picture.
constexpr float BodyHeight = 0.5f;         // of a shot's picture above its path
constexpr float SoundSeconds = 0.4f;       // of the placeholder end-of-flight tones
constexpr float PlacedSmokeSeconds = 2.0f;
constexpr int ShotQueue = 2500;            // after the units (2000)
const glm::vec4 SmokeColor{0.35f, 0.33f, 0.3f, 0.8f};
const glm::vec4 TrailColor{0.8f, 0.8f, 0.75f, 0.7f};

// The clip the engine's audio knows by name; a placeholder tone of that name the first time.
Platform::AudioClipPtr ClipOf(Platform::Engine& engine, const std::string& name) {
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(engine);
    // Looking the name up first keeps it to one tone per name: the first call registers it and
    // later prefab runs get the same clip back. A clip already registered under the name also wins
    // over the placeholder.
    if (Platform::AudioClipPtr known = audio.Find(name)) return known;
    Platform::AudioClipPtr tone = Platform::PlaceholderAssets::Of(engine).Tone(name, SoundSeconds);
    audio.Register(tone);
    return tone;
}

// A flat quad of size (width × length) lying at height y, centred on its object.
Platform::MeshPtr FlatQuad(float width, float length, float y) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "projectile picture";
    const float w = width / 2, l = length / 2;
    // Both triangles turn the same way, with (b - a) × (c - a) pointing to +y, and the picture's v
    // axis runs along +z. Width 0.4 and length 1 give x from -0.2 to 0.2 and z from -0.5 to 0.5.
    // Reordering the corners would flip the face or turn its picture.
    mesh->vertices = {{-w, y, -l}, {-w, y, l}, {w, y, l}, {w, y, -l}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The path is both the asset key and the material's name. Each call makes a new material, so
// changing one shot's material leaves the others alone.
Platform::MaterialPtr PictureMaterial(Platform::Engine& engine, const std::string& path) {
    auto material = std::make_shared<Platform::Material>("Unlit/Texture");
    material->name = path;
    material->SetColor(glm::vec4(1.0f));
    material->SetMainTexture(Platform::PlaceholderAssets::Of(engine).Load(path));
    material->renderQueue = ShotQueue;
    return material;
}

// A particle system that waits to be played.
Platform::ParticleSystem& AddEffect(Platform::GameObject& o, glm::vec4 color, float size, bool loop) {
    auto& ps = o.Add<Platform::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = loop;
    ps.startColor = color;
    ps.startSize = size;
    // A looping effect is a steady stream: 30 particles a second living 0.15 s keep about 4 or 5
    // alive. The other kind emits nothing over time and throws six at its start instead. Callers
    // that want other figures must set them after this call, since it writes all these fields.
    if (loop) {
        ps.duration = 1.0f;
        ps.startLifetime = 0.15f;
        ps.rateOverTime = 30.0f;
    } else {
        ps.duration = 0.3f;
        ps.startLifetime = 0.3f;
        ps.rateOverTime = 0.0f;
        ps.bursts = {{0.0f, 6}};
    }
    return ps;
}

// Smoke where a shell landed: stopped after its delay by ParticleStopAfterDelay.
Platform::Prefab PlacedSmoke() {
    return [](Platform::GameObject& root) {
        root.SetName("PlacedSmoke");
        auto& ps = AddEffect(root, SmokeColor, 0.8f, true);
        // The system loops and so has no end of its own; the component added last is what stops
        // it. At 6 particles a second living 0.8 s, about five puffs hang in the air at once.
        ps.playOnAwake = true;
        ps.rateOverTime = 6.0f;
        ps.startLifetime = 0.8f;
        ps.duration = 1.0f;
        root.Add<Visuals::ParticleStopAfterDelay>();
    };
}

}  // namespace

// The two grenade names must match the strings GrenadeTemplate passes to ClipOf. A look's
// explodeSound is not checked against this list, so a look with a new sound needs its name added
// here too.
std::vector<std::string> ProjectileSoundNames() {
    return {"ProjectileHit", "ShellExplode", "GrenadeThrow", "GrenadeExplode"};
}

// The closure owns its copy of the look, so the prefab stays usable after the caller's look is
// gone, and later changes to that look do not reach it.
Platform::Prefab ProjectileTemplate(const ProjectileLook& look) {
    return [look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        root.SetName("Projectile" + look.name);
        auto& visual = root.Add<ProjectileVisualizer>();
        visual.isParabolic = look.isParabolic;
        visual.arcHeight = look.arcHeight;
        visual.ignoreTargetOffsetY = look.ignoreTargetOffsetY;
        visual.destroyDelay = look.destroyDelay;
        visual.camShakeOnExplode = look.camShake;

        Platform::GameObject& body = root.AddChild("Body");
        body.Add<Platform::MeshFilter>().mesh = FlatQuad(look.width, look.length, BodyHeight);
        auto& renderer = body.Add<Platform::MeshRenderer>();
        // The picture's path comes from the look's name and side: a look named "Shell" with side 1
        // loads "projectiles/Shell/1".
        renderer.SetSharedMaterial(PictureMaterial(engine, "projectiles/" + look.name + "/" + std::to_string(look.side)));
        renderer.castShadows = false;
        // Only Body is listed. Glow, Hit, Trail and Audio are its siblings, not its children, so
        // switching Body off leaves them active and the hit burst can still show.
        visual.deactivateOnExplode = {Platform::Ref<Platform::GameObject>(body)};

        Platform::GameObject& glow = root.AddChild("Glow");
        glow.transform().SetLocalPosition({0.0f, BodyHeight, 0.0f});
        visual.mainEffect = AddEffect(glow, look.glowColor, look.glowSize, true);
        Platform::GameObject& hit = root.AddChild("Hit");
        hit.transform().SetLocalPosition({0.0f, BodyHeight, 0.0f});
        visual.hitEffect = AddEffect(hit, look.hitColor, look.hitSize, false);

        if (look.trail) {
            Platform::GameObject& trail = root.AddChild("Trail");
            trail.transform().SetLocalPosition({0.0f, BodyHeight, 0.0f});
            auto& t = trail.Add<Platform::TrailRenderer>();
            // A piece of trail lasts 0.3 s, so at 10 units a second the trail is about 3 units
            // long. It narrows from the shot's width to nothing while its alpha falls from 0.7 to
            // 0, so the tail has no hard end.
            t.time = 0.3f;
            t.startWidth = look.width;
            t.endWidth = 0.0f;
            t.startColor = TrailColor;
            t.endColor = glm::vec4(TrailColor.r, TrailColor.g, TrailColor.b, 0.0f);
            t.minVertexDistance = 0.1f;
            auto trailMaterial = std::make_shared<Platform::Material>("Effects/Unlit");
            trailMaterial->SetColor(glm::vec4(1.0f));
            trailMaterial->renderQueue = ShotQueue;
            t.SetSharedMaterial(trailMaterial);
        }
        if (look.placedSmoke) {
            // This stores the smoke's prefab without running it. Without placedSmoke both fields
            // keep the visualizer's defaults.
            visual.placedParticleSystem = PlacedSmoke();
            visual.placedParticleSystemDuration = PlacedSmokeSeconds;
        }

        Platform::GameObject& audio = root.AddChild("Audio");
        visual.audioSource = audio.Add<Platform::AudioSource>();
        audio.Add<Visuals::AudioCleanUp>().shouldIgnoreDestruction = true;
        visual.audioClipOnExplode = {ClipOf(engine, look.explodeSound)};
    };
}

Platform::Prefab ProjectileVisualizerFactoryTemplate(const ProjectileLooks& looks) {
    return [looks](Platform::GameObject& root) {
        auto& factory = root.Add<ProjectileVisualizerFactory>();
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
        // Same look as bulletSmallProjectile, in a prefab of its own.
        factory.fallbackVisualizerTemplate = ProjectileTemplate(looks.bulletSmall);
    };
}

Platform::Prefab GrenadeTemplate() {
    return [](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        root.SetName("Grenade");
        auto& grenade = root.Add<GrenadeVisualizer>();
        // Each key is time, value, in tangent, out tangent. Slopes of 4, 0 and -4 make the curve
        // the parabola 4t(1 - t): 0.75 at t = 0.25, 1 at the middle and 0 again at the end. Moving
        // a key without its tangents breaks that shape.
        grenade.yMoveCurve = Platform::AnimationCurve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
        grenade.moveHeightMax = 2.0f;
        grenade.scaleCurve = Platform::AnimationCurve::Linear();
        grenade.finalScale = 1.0f;
        grenade.flashDuration = 0.1f;
        grenade.flashDelay = 0.3f;
        grenade.impactEffectTimes = {0.6f, 0.85f};

        Platform::GameObject& mesh = root.AddChild("MeshRoot");
        mesh.transform().SetLocalPosition({0.0f, 0.15f, 0.0f});
        grenade.meshRoot = mesh;
        // The nesting splits the work: MeshRoot holds the lift of 0.15, Spin below it takes the
        // rotation, and the two team pictures hang below Spin and turn with it.
        Platform::GameObject& spin = mesh.AddChild("Spin");
        grenade.rotateTransform = spin;
        auto& rotate = spin.Add<Visuals::RotateObject>();
        rotate.rotationSpeed = 720.0f;
        grenade.rotateComponent = rotate;
        auto flash = std::make_shared<Platform::Material>("Unlit/Color");
        flash->name = "grenade flash";
        flash->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
        // Side 0 is Axis and 1 is Allies, in the picture's path as well as in both lists. The
        // lists grow together, so an index means the same side in each; both flash entries point
        // to the one shared material.
        for (int side = 0; side < 2; ++side) {
            Platform::GameObject& team = spin.AddChild(side == 0 ? "Axis" : "Allies");
            // Height 0 keeps the quad on Spin's origin, so it turns about its own centre instead
            // of circling it.
            team.Add<Platform::MeshFilter>().mesh = FlatQuad(0.3f, 0.3f, 0.0f);
            auto& renderer = team.Add<Platform::MeshRenderer>();
            renderer.SetSharedMaterial(PictureMaterial(engine, "projectiles/Grenade/" + std::to_string(side)));
            grenade.teamColorMeshes.emplace_back(team);
            grenade.flashMaterials.push_back(flash);
        }
        Platform::GameObject& fuse = root.AddChild("Fuse");
        auto& sparks = AddEffect(fuse, {1.0f, 0.9f, 0.5f, 1.0f}, 0.15f, true);
        sparks.playOnAwake = true;
        grenade.fuseEffect = sparks;
        Platform::GameObject& impact = root.AddChild("Impact");
        grenade.impactEffect = AddEffect(impact, SmokeColor, 0.4f, false);
        Platform::GameObject& explode = root.AddChild("Explode");
        auto& blast = AddEffect(explode, {1.0f, 0.5f, 0.1f, 1.0f}, 2.0f, false);
        // These replace the 0.3 s that AddEffect has just set, so they have to follow it.
        blast.duration = 0.6f;
        blast.startLifetime = 0.5f;
        grenade.explodeEffect = blast;
        // Switching MeshRoot off takes Spin and both team pictures with it, while Fuse, Impact,
        // Explode and Audio sit beside it and stay active.
        grenade.disableOnExplode = {Platform::Ref<Platform::GameObject>(mesh)};
        root.Add<Visuals::DecalSpawner>();

        Platform::GameObject& audio = root.AddChild("Audio");
        grenade.audioSource = audio.Add<Platform::AudioSource>();
        grenade.audioClipOnStart = ClipOf(engine, "GrenadeThrow");
        grenade.audioClipOnExplode = {ClipOf(engine, "GrenadeExplode")};
    };
}

}  // namespace Quarrystone::Drovn::Game
