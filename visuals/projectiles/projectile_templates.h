#pragma once
// The projectile visuals of our own placeholder art, as the battle scene's factory holds them: one
// template per field of the factory's table, each a flat picture "projectiles/<name>/<side>"
// (platform/assets; side 0 red, 1 blue, 2 for shots both sides share) flying with a glow, a
// burst at the hit, a sound at the end of the flight and, for shells, smoke left on the ground.
// Tower, castle, howitzer and mortar shots fly arcs; rockets leave trails. And the grenade that
// the grenadier and war hero visuals throw.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

// Scene data of one projectile template.
struct ProjectileLook {
    std::string name;          // of the picture
    int side = 2;              // of the picture: 0 red, 1 blue, 2 shared
    float length = 0.4f;       // of the picture along the flight, engine units
    float width = 0.4f;
    bool isParabolic = false;
    float arcHeight = 0.5f;
    bool ignoreTargetOffsetY = false;
    float destroyDelay = 0.5f;
    glm::vec4 glowColor{1.0f, 0.85f, 0.4f, 1.0f};
    float glowSize = 0.3f;
    glm::vec4 hitColor{1.0f, 0.55f, 0.1f, 1.0f};
    float hitSize = 1.0f;
    bool trail = false;        // a smoke trail behind the shot
    bool placedSmoke = false;  // smoke left where it lands
    glm::vec3 camShake{0.0f};  // duration, speed, magnitude
    std::string explodeSound = "ProjectileHit";
};

// The table of the factory's templates, by field.
struct ProjectileLooks {
    ProjectileLook redKingdomTower{.name = "KingdomTower", .side = 0, .length = 0.6f, .width = 0.6f, .isParabolic = true,
                                   .arcHeight = 0.3f};
    ProjectileLook blueKingdomTower{.name = "KingdomTower", .side = 1, .length = 0.6f, .width = 0.6f, .isParabolic = true,
                                    .arcHeight = 0.3f};
    ProjectileLook kingdomCastle{.name = "KingdomCastle", .length = 0.8f, .width = 0.8f, .isParabolic = true, .arcHeight = 0.3f,
                                 .hitSize = 1.5f, .camShake = {0.2f, 20.0f, 0.05f}, .explodeSound = "ShellExplode"};
    ProjectileLook redSniper{.name = "Sniper", .side = 0, .length = 0.5f, .width = 0.15f};
    ProjectileLook blueSniper{.name = "Sniper", .side = 1, .length = 0.5f, .width = 0.15f};
    ProjectileLook bulletSmall{.name = "BulletSmall", .length = 0.3f, .width = 0.1f, .glowSize = 0.15f, .hitSize = 0.4f};
    ProjectileLook rocket{.name = "Rocket", .length = 0.6f, .width = 0.2f, .trail = true, .explodeSound = "ShellExplode"};
    ProjectileLook bunkerRocket{.name = "BunkerRocket", .length = 0.6f, .width = 0.2f, .trail = true,
                                .explodeSound = "ShellExplode"};
    ProjectileLook tank{.name = "Tank", .length = 0.5f, .width = 0.25f, .hitSize = 1.2f, .placedSmoke = true,
                        .explodeSound = "ShellExplode"};
    ProjectileLook howitzer{.name = "Howitzer", .length = 0.5f, .width = 0.3f, .isParabolic = true, .arcHeight = 0.6f,
                            .hitSize = 1.6f, .placedSmoke = true, .camShake = {0.25f, 25.0f, 0.08f},
                            .explodeSound = "ShellExplode"};
    ProjectileLook mortarSoldier{.name = "MortarSoldier", .length = 0.4f, .width = 0.25f, .isParabolic = true,
                                 .arcHeight = 0.8f, .hitSize = 1.2f, .placedSmoke = true, .explodeSound = "ShellExplode"};
    ProjectileLook rifleGrenadeAxis{.name = "RifleGrenade", .side = 0, .length = 0.3f, .width = 0.2f, .isParabolic = true,
                                    .arcHeight = 0.4f, .hitSize = 1.0f, .explodeSound = "ShellExplode"};
    ProjectileLook rifleGrenadeAllies{.name = "RifleGrenade", .side = 1, .length = 0.3f, .width = 0.2f, .isParabolic = true,
                                      .arcHeight = 0.4f, .hitSize = 1.0f, .explodeSound = "ShellExplode"};
};

// The sounds the templates play, for the audio manager's list.
std::vector<std::string> ProjectileSoundNames();

// A projectile visual of our own art: the root "Projectile<name>" with its ProjectileVisualizer; the
// children "Body" (the picture, hidden when the flight ends), "Glow" (the main effect), "Hit" (the
// hit effect), "Trail" when asked, and "Audio" (its source, with a clean-up that lets it play out).
Platform::Prefab ProjectileTemplate(const ProjectileLook& look);

// Root "ProjectileVisualizerFactory": the factory with a template of the table in each field (the
// rifle bullet as the fallback).
Platform::Prefab ProjectileVisualizerFactoryTemplate(const ProjectileLooks& looks = {});

// A grenade of the side: the root "Grenade" with its GrenadeVisualizer, a mesh root that rises and
// spins, one team colour mesh per side, fuse sparks, ground puffs at 0.6 and 0.85 of the flight and
// the explosion.
Platform::Prefab GrenadeTemplate();

}  // namespace Quarrystone::Drovn::Game
