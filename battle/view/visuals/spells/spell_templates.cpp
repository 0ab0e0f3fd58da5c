/*
 * Builds the prefabs for the spells' visuals from one look: flat discs and bands, boxes, particle
 * clouds and named tones. The closures nest three deep: the factory's holds one prefab per spell,
 * each of those adds a visualization component and sets its fieldEffectTemplate, and that template
 * builds the geometry and particles when it is run in turn. Every closure that needs the look
 * carries its own copy, so no level depends on the caller's object. Tones are shared through the
 * engine's audio by name, and the small Add helpers put meshes and clouds on whichever object they
 * are given.
 */
#include "battle/view/visuals/spells/spell_templates.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>

#include "battle/view/visuals/audio_clean_up.h"
#include "battle/view/visuals/destruction/destruction_manager.h"
#include "battle/view/visuals/effects/particle_modifiers.h"
#include "battle/view/visuals/spells/moving_strike_visualizations.h"
#include "battle/view/visuals/spells/radius_spell_visualizations.h"
#include "battle/view/visuals/spells/spell_visualizer_factory.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// With 32 segments the rim's straight edges dip to cos(pi / 32), about 0.995 of the radius, so the
// disc still reads as round when scaled up.
constexpr int SpellDiscSegments = 32;
constexpr int SpellGroundQueue = 1500;   // over the ground (1000), under the units (2000)

// The default queue is the units' own, which the boxes use; ground shapes pass SpellGroundQueue so
// that units are drawn over them.
Platform::MaterialPtr SpellColorMaterial(const std::string& name, glm::vec4 color, int queue = 2000) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->name = name;
    material->SetColor(color);
    material->renderQueue = queue;
    return material;
}

void AddSpellMesh(Platform::GameObject& object, std::shared_ptr<Platform::Mesh> mesh, Platform::MaterialPtr material) {
    // FallingEffect looks up the MeshRenderer added here on its bomb, so each object given a mesh
    // by this helper must keep one.
    object.Add<Platform::MeshFilter>().mesh = std::move(mesh);
    Platform::MeshRenderer& renderer = object.Add<Platform::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    renderer.castShadows = false;
}

// A flat rectangle on the ground, half extents (x, z).
void AddGroundRect(Platform::GameObject& object, float halfX, float halfZ, float height, glm::vec4 color) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "ground rectangle";
    // The height goes into the vertices, not the transform, so the object's own position stays
    // free for the caller. Half extents 2 and 0.5 give a rectangle of 4 × 1.
    mesh->vertices = {{-halfX, height, -halfZ}, {-halfX, height, halfZ}, {halfX, height, halfZ},
                      {halfX, height, -halfZ}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    AddSpellMesh(object, mesh, SpellColorMaterial("spell ground rectangle", color, SpellGroundQueue));
}

// A box of half size `half` about the object's origin.
void AddSpellBox(Platform::GameObject& object, glm::vec3 half, glm::vec4 color) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "spell box";
    // The bits of i choose the corner's signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
    // (binary 101) is +x, -y, +z. The triangle list below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    mesh->uv.assign(8, glm::vec2(0.0f));
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x. The four corners of a face share
    // one bit: 0, 2, 4 and 6 have bit 0 clear and make the -x face.
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    AddSpellMesh(object, mesh, SpellColorMaterial("spell box", color));
}

// A cloud of particles (the painter draws it as one soft square) that the effect's own play starts.
Platform::ParticleSystem& AddSpellCloud(Platform::GameObject& object, glm::vec4 color, float size, bool playOnAwake) {
    Platform::ParticleSystem& ps = object.Add<Platform::ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.startColor = color;
    ps.startSize = size;
    ps.startLifetime = 0.6f;
    ps.duration = 1.0f;
    // The default is one puff: six particles at the start and none over time. A caller that wants
    // a stream sets loop and a rate on the returned system and clears the bursts, or the puff
    // would come on top of the stream.
    ps.loop = false;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 6}};
    return ps;
}

// A lingering haze whose lifetime and duration the visualizations set from the card.
void AddTimedHaze(Platform::GameObject& root, glm::vec4 color, float size) {
    Platform::GameObject& haze = root.AddChild("Haze");
    Platform::ParticleSystem& ps = AddSpellCloud(haze, color, size, false);
    ps.loop = true;
    ps.rateOverTime = 4.0f;
    ps.bursts.clear();
    // Both modifiers sit on the same object as the particle system they are meant for. Until they
    // change it, the haze has AddSpellCloud's 0.6 s lifetime, which at 4 particles a second keeps
    // two or three alive.
    haze.Add<ParticleLifetimeModifier>();
    haze.Add<ParticleDurationModifier>();
}

Platform::AudioClipPtr SpellTone(Platform::Engine& engine, const std::string& name, float seconds) {
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(engine);
    // The name alone decides which clip comes back; the seconds count only when the tone is first
    // made. Two callers that share a name but ask for different lengths both get the first one's
    // length.
    if (Platform::AudioClipPtr known = audio.Find(name)) return known;
    Platform::AudioClipPtr tone = Platform::PlaceholderAssets::Of(engine).Tone(name, seconds);
    audio.Register(tone);
    return tone;
}

// ----- field effects -----

// A disc of radius 1 on the ground with a haze timed by the card.
Platform::Prefab DiscEffect(const SpellVisualsLook& look, glm::vec4 color) {
    return [look, color](Platform::GameObject& root) {
        // The disc keeps the colour's own alpha, while the haze takes the same colour at 0.5. The
        // radius of 1 goes with the fieldEffectBaseRadius of 1 in RadiusTemplate, so change them
        // together.
        AddGroundDisc(root.AddChild("Disc"), color, look.discHeight);
        AddTimedHaze(root, glm::vec4(color.r, color.g, color.b, 0.5f), 1.0f);
    };
}

// A bomb (or shell) that falls from above its mark onto it, then bursts and leaves a crater.
Platform::Prefab FallingEffect(const SpellVisualsLook& look, float bombSize, float height) {
    return [look, bombSize, height](Platform::GameObject& root) {
        Platform::GameObject& bomb = root.AddChild("Bomb");
        // The effect's root is the mark itself and the bomb starts `height` above it.
        bomb.transform().SetLocalPosition({0.0f, height, 0.0f});
        // These are half sizes, so a bombSize of 0.6 makes a box 0.6 wide and high and 1.2 long in
        // z.
        AddSpellBox(bomb, glm::vec3(bombSize * 0.5f, bombSize * 0.5f, bombSize), look.bombColor);
        // The trail hangs below the bomb and falls with it. Impact and the haze hang below the
        // root instead, so they stay at the mark wherever the bomb is.
        Platform::GameObject& trail = bomb.AddChild("Trail");
        const glm::vec4 smoke{0.8f, 0.8f, 0.8f, 0.6f};
        Platform::ParticleSystem& trailPs = AddSpellCloud(trail, smoke, bombSize * 0.6f, false);
        trailPs.loop = true;
        trailPs.rateOverTime = 10.0f;
        trailPs.bursts.clear();
        Platform::GameObject& impact = root.AddChild("Impact");
        Platform::ParticleSystem& impactPs = AddSpellCloud(impact, look.impactColor, 2.0f, false);
        AddTimedHaze(root, glm::vec4(0.3f, 0.3f, 0.3f, 0.5f), 1.5f);

        DecalSpawner& decals = root.Add<DecalSpawner>();
        decals.decalType = DecalType::Crater;
        decals.decalMinSize = 1.5f;
        decals.decalMaxSize = 2.0f;

        BombDescentEffect& descent = root.Add<BombDescentEffect>();
        descent.bombTransform = bomb;
        // The result is dereferenced without a check, which relies on AddSpellBox above having put
        // a MeshRenderer on the bomb.
        descent.bombMesh = *bomb.Find<Platform::MeshRenderer>();
        descent.bombTrailEffect = trailPs;
        descent.impactEffect = impactPs;
        descent.cameraShakeDuration = look.shakeDuration;
        descent.cameraShakeSpeed = look.shakeSpeed;
        descent.cameraShakeMagnitude = look.shakeMagnitude;
        descent.destructibleHitRadius = 2.0f;
        descent.physicsHitForce = 6.0f;
        // The impact tone is fetched when the effect itself is run, not with the spell's
        // visualization, which fetches the field sound.
        descent.hitImpactAudioClip = SpellTone(root.engine(), look.impactSound, look.soundSeconds);
    };
}

// One wave of a strafing run: its streak of fire at the root, the aircraft above it.
Platform::Prefab StrafingWave(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        // The streak sits on the root, so the wave's root object is itself a particle system; the
        // haze and the aircraft are children.
        Platform::ParticleSystem& streak = AddSpellCloud(root, look.streakColor, 1.2f, false);
        streak.loop = true;
        streak.rateOverTime = 20.0f;
        streak.bursts.clear();
        AddTimedHaze(root, glm::vec4(look.streakColor.r, look.streakColor.g, look.streakColor.b, 0.4f), 0.8f);
        Platform::GameObject& aircraft = root.AddChild("Aircraft");
        aircraft.transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
        AddSpellBox(aircraft, {1.5f, 0.3f, 1.0f}, look.bombColor);
        aircraft.Add<Platform::ClipAnimation>().AddClip("FlyAway", 1.0f, 0, Platform::ClipAnimation::Wrap::Once);
    };
}

// The rolling carpet: a band across the field with its fire.
Platform::Prefab CarpetEffect(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        // This cloud plays on awake, unlike the others here, which wait to be started.
        Platform::ParticleSystem& fire = AddSpellCloud(root, look.impactColor, 2.0f, true);
        fire.loop = true;
        fire.rateOverTime = 10.0f;
        fire.bursts.clear();
        // The look gives the width as a half but the depth in full, so only the depth is halved. A
        // half width of 5 and a depth of 3 make a band of 10 × 3.
        AddGroundRect(root.AddChild("Carpet"), look.carpetHalfWidth, look.carpetDepth * 0.5f, look.discHeight,
                      look.carpetColor);
    };
}

// ----- visualizations -----

Platform::Prefab RadiusTemplate(const SpellVisualsLook& look, glm::vec4 color, bool withEffect) {
    return [look, color, withEffect](Platform::GameObject& root) {
        RadiusSpellVisualization& v = root.Add<RadiusSpellVisualization>();
        // Without the effect the template field keeps its default and the colour goes unused; the
        // delay and the sound are set either way.
        if (withEffect) v.fieldEffectTemplate = DiscEffect(look, color);
        v.fieldEffectBaseRadius = 1.0f;
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.fieldSound, look.soundSeconds);
    };
}

Platform::Prefab SpawnMarkerTemplate(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        SpawnMultiUnitsSpellVisualization& v = root.Add<SpawnMultiUnitsSpellVisualization>();
        // Unscaled: a marker of 1.5 engine units.
        v.fieldEffectTemplate = [look](Platform::GameObject& effect) {
            Platform::GameObject& disc = effect.AddChild("Disc");
            AddGroundDisc(disc, look.markerColor, look.discHeight);
            // The scale is on the disc child, so the effect's root keeps its own scale. It
            // stretches all three axes: the radius becomes 1.5, and the height baked into the mesh
            // grows by half too, from 0.02 to 0.03 for example.
            disc.transform().SetLocalScale(glm::vec3(1.5f));
        };
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.fieldSound, look.soundSeconds);
    };
}

Platform::Prefab BombTemplate(const SpellVisualsLook& look, bool byPositionX) {
    return [look, byPositionX](Platform::GameObject& root) {
        BombSpellVisualization& v = root.Add<BombSpellVisualization>();
        v.fieldEffectTemplate = FallingEffect(look, 0.6f, look.bombDropHeight);
        v.fieldEffectBaseRadius = 2.0f;
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.fieldSound, look.soundSeconds);
        v.rotationBasedOnPositionX = byPositionX;
        // The offset range is set only together with the turn by x position; otherwise it keeps
        // the component's default.
        if (byPositionX) v.rotationOffsetRange = {5.0f, 15.0f};
    };
}

Platform::Prefab BarrageTemplate(const SpellVisualsLook& look, bool withPlane) {
    return [look, withPlane](Platform::GameObject& root) {
        ArtilleryBarrageVisualization& v = root.Add<ArtilleryBarrageVisualization>();
        // Barrage shells are smaller than BombTemplate's bombs (0.4 against 0.6) and start at
        // three quarters of the drop height: 9 for a look that says 12.
        v.fieldEffectTemplate = FallingEffect(look, 0.4f, look.bombDropHeight * 0.75f);
        v.fieldEffectBaseRadius = 1.0f;
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.fieldSound, look.soundSeconds);
        v.destructibleHitRadius = 1.5f;
        v.physicsHitForce = 4.0f;
        // A barrage gets either a plane or a looping sound, not both, so one of v.plane and
        // v.loopingAudioSource keeps its default.
        if (withPlane) {
            Platform::GameObject& plane = root.AddChild("Plane");
            plane.transform().SetLocalPosition({0.0f, 8.0f, 0.0f});
            // Half sizes again: the plane measures 4 × 0.8 × 2.4 and hangs 8 above the root.
            AddSpellBox(plane, {2.0f, 0.4f, 1.2f}, look.bombColor);
            v.plane = plane;
        } else {
            Platform::GameObject& loop = root.AddChild("Loop");
            Platform::AudioSource& source = loop.Add<Platform::AudioSource>();
            source.clip = SpellTone(root.engine(), look.loopSound, look.soundSeconds * 2);
            source.loop = true;
            AudioCleanUp& cleanUp = loop.Add<AudioCleanUp>();
            cleanUp.fadeOnDeath = true;
            v.loopingAudioSource = source;
        }
    };
}

Platform::Prefab StrafingTemplate(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        StrafingRunVisualization& v = root.Add<StrafingRunVisualization>();
        v.fieldEffectTemplate = StrafingWave(look);
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.fieldSound, look.soundSeconds);
    };
}

Platform::Prefab CarpetTemplate(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        Platform::GameObject& sound = root.AddChild("CarpetSound");
        Platform::AudioSource& source = sound.Add<Platform::AudioSource>();
        source.loop = true;
        AudioCleanUp& cleanUp = sound.Add<AudioCleanUp>();
        cleanUp.fadeOnDeath = true;
        CarpetBombVisualization& v = root.Add<CarpetBombVisualization>();
        v.fieldEffectTemplate = CarpetEffect(look);
        v.fieldEffectDestroyDelay = look.fieldEffectDestroyDelay;
        // The source is set to loop but gets no clip here; the visualization receives source and
        // clip as separate fields.
        v.fieldEffectAudioSource = source;
        v.fieldEffectAudioClip = SpellTone(root.engine(), look.carpetSound, look.soundSeconds * 2);
        v.rollingCameraShake = {0.5f, look.shakeSpeed, look.shakeMagnitude * 0.5f};
        // The reticle takes the band's half width, so it reaches as far to each side as the carpet
        // drawn by CarpetEffect.
        v.targetReticleRadius = look.carpetHalfWidth;
    };
}

}  // namespace

void AddGroundDisc(Platform::GameObject& root, glm::vec4 color, float height) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "spell disc";
    // Vertex 0 is the hub and the rim follows from index 1, 33 vertices in all. The triangle
    // loop's 1 + i counts on the hub coming first.
    mesh->vertices.push_back({0.0f, height, 0.0f});
    mesh->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i < SpellDiscSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / SpellDiscSegments;
        mesh->vertices.push_back({std::cos(a), height, std::sin(a)});
        // The texture's inscribed circle is laid over the disc. At i = 8 the angle is a quarter
        // turn, so the vertex is (0, height, 1) and its uv (0.5, 1).
        mesh->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < SpellDiscSegments; ++i) {
        mesh->triangles.push_back(0);
        // The remainder closes the ring: for i = 31 the next rim vertex is 1 + 32 % 32 = 1, the
        // first again. Taking the next vertex before the current one makes the disc turn the same
        // way as AddGroundRect's triangles, facing +y.
        mesh->triangles.push_back(1 + (i + 1) % SpellDiscSegments);
        mesh->triangles.push_back(1 + i);
    }
    AddSpellMesh(root, mesh, SpellColorMaterial("spell disc", color, SpellGroundQueue));
}

// These are the look's names that the templates here pass to SpellTone, so a new sound field needs
// an entry as well. A name the look uses twice is listed twice.
std::vector<std::string> SpellSoundNames(const SpellVisualsLook& look) {
    return {look.fieldSound, look.impactSound, look.loopSound, look.carpetSound};
}

Platform::Prefab SpellVisualizerFactoryTemplate(const SpellVisualsLook& look) {
    return [look](Platform::GameObject& root) {
        SpellVisualizerFactory& f = root.Add<SpellVisualizerFactory>();
        // The five placed obstacles share one marker prefab, so a change to SpawnMarkerTemplate
        // shows on all of them.
        const Platform::Prefab marker = SpawnMarkerTemplate(look);
        f.landminesVisualizer = marker;
        f.barbedWireVisualizer = marker;
        f.tankTrapsVisualizer = marker;
        f.antiArmorMinesVisualizer = marker;
        f.dragonsTeethVisualizer = marker;
        // The paratroopers' stats place units: a radius visualization without a scaled effect.
        f.paratroopersVisualizer = RadiusTemplate(look, look.fieldColor, false);
        // The flag picks the variant: true gives this one a plane overhead, while the two barrages
        // below get the looping sound instead.
        f.bombingRunVisualizer = BarrageTemplate(look, true);
        f.artilleryBarrageVisualizer = BarrageTemplate(look, false);
        f.whitePhosphorousVisualizer = BarrageTemplate(look, false);
        f.strafingRunVisualizer = StrafingTemplate(look);
        // The fire bomb alone passes false and keeps the default rotation settings; the three
        // strikes below it turn by their x position.
        f.fireBombVisualizer = BombTemplate(look, false);
        f.rocketStrikeVisualizer = BombTemplate(look, true);
        f.diveBombVisualizer = BombTemplate(look, true);
        f.bunkerBusterVisualizer = BombTemplate(look, true);
        f.carpetBombVisualizer = CarpetTemplate(look);
        // One blue for the five effects below; the foxhole and the bunker rockets take their
        // colours from the look.
        const glm::vec4 friendly{0.3f, 0.7f, 1.0f, 1.0f};
        f.radioTowerVisualizer = RadiusTemplate(look, friendly, true);
        f.watchTowerVisualizer = RadiusTemplate(look, friendly, true);
        f.chargeVisualizer = RadiusTemplate(look, friendly, true);
        f.fortifyVisualizer = RadiusTemplate(look, friendly, true);
        f.lastStandVisualizer = RadiusTemplate(look, friendly, true);
        f.foxholeVisualizer = RadiusTemplate(look, look.markerColor, true);
        f.bunkerRocketsVisualizer = RadiusTemplate(look, look.fieldColor, true);
        // A bare visualization with no effect, clip or delay set, so it needs nothing from the
        // look and captures nothing.
        f.nullVisualizer = [](Platform::GameObject& nullRoot) { nullRoot.Add<RadiusSpellVisualization>(); };
    };
}

}  // namespace Quarrystone::Drovn::Game::Visuals
