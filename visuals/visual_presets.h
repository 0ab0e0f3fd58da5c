#pragma once
// The particle set-ups the visual templates share, in one table: a template takes an entry and
// changes what its own table says (colour, size, count), as in
//
//   Node("Shards").Particles(Presets.burst.Color(N.stone).Burst(20))
//
// and the sounds of our placeholder art. (Its one-colour materials, shaded boxes and flat
// rectangles are the builder's Unlit, BoxMesh and FlatRectMesh.)

#include <string>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "ui/toolkit/builder_world.h"

namespace Quarrystone::Drovn::Game::Visuals {

struct ParticlePresets {
    using Look = Toolkit::ParticleLook;
    using Mode = Look::RenderMode;
    using Shape = Look::ShapeType;

    // Motes thrown out of a sphere at once, still until played: a capture point changing hands,
    // a unit's spawn and death, the shards of an effect's end, an explosion.
    Look burst{.duration = 1.0f, .loop = false, .startLifetime = 1.0f, .startSpeed = 2.5f, .startSize = 0.4f,
               .playOnAwake = false, .rateOverTime = 0.0f, .burst = 20, .renderMode = Mode::Billboard,
               .moveParticles = true, .shape = Shape::Sphere, .radius = 1.0f};
    // Motes drifting out of a sphere round a unit while an effect lasts.
    Look motes{.duration = 1.0f, .startLifetime = 0.8f, .startSpeed = 0.5f, .startSize = 0.3f, .playOnAwake = false,
               .rateOverTime = 10.0f, .renderMode = Mode::Billboard, .moveParticles = true, .shape = Shape::Sphere,
               .radius = 0.6f};
    // A machine's looping stream from a point: tread dust, smoke, ground fire.
    Look stream{.duration = 1.0f, .startLifetime = 0.6f, .startSpeed = 1.0f, .startSize = 0.3f, .playOnAwake = false,
                .rateOverTime = 10.0f, .renderMode = Mode::Billboard, .moveParticles = true};
    // A gun's fire: short fast sparks.
    Look muzzleFire = stream.Lifetime(0.15f).Size(0.15f).Rate(30.0f).Speed(6.0f);
    // A soldier's looping jet from a point: a flame, a fuse, a machine gun.
    Look jet{.duration = 1.0f, .startLifetime = 0.3f, .startSpeed = 3.0f, .startSize = 0.3f, .playOnAwake = false,
             .rateOverTime = 20.0f, .renderMode = Mode::Billboard, .moveParticles = true, .radius = 0.1f};
    // A light that blinks where it is: a triggered mine.
    Look blink{.duration = 0.5f, .startLifetime = 0.25f, .startSpeed = 0.0f, .startSize = 0.35f, .playOnAwake = false,
               .rateOverTime = 4.0f, .renderMode = Mode::Billboard};
    // A puff of six drawn as one soft square (the painter's cloud): a spell's impact, a shot's hit.
    Look puff{.duration = 1.0f, .loop = false, .startLifetime = 0.6f, .playOnAwake = false, .rateOverTime = 0.0f,
              .burst = 6};
    // The same, lingering: a spell's haze, a shot's glow, a bomb's trail.
    Look haze = puff.Looping().Rate(4.0f).NoBurst();
};
inline const ParticlePresets Presets;

// The clip the engine's audio knows by `name`; a placeholder tone of that name and length,
// registered with it and readied for its output (a window's mixer converts it), the first time:
// the battle's set-up, not its first sound.
inline Platform::AudioClipPtr PlaceholderClip(Platform::Engine& engine, const std::string& name, float seconds) {
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(engine);
    if (Platform::AudioClipPtr known = audio.Find(name)) return known;
    Platform::AudioClipPtr tone = Platform::PlaceholderAssets::Of(engine).Tone(name, seconds);
    audio.Register(tone);
    audio.Prepare(tone);
    return tone;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
