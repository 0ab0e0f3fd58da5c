#pragma once
// The castles and towers of a kingdom scene, as scenery: each shows its building's damage in the
// levels of its level-of-detail group (0 intact, the last destroyed), throws its debris, plays
// its damage, attack and destruction effects and sounds, and a tower flashes its highlight colour
// on request. The simulation never reaches them: the castle and tower unit visualizers
// (kingdom_unit_visualizers.h) find them in the kingdom's asset tracker and drive them.
//
// At start each gathers its debris pieces, debris generators and level-limited colliders from its
// descendants; the kingdom loader then calls Initialize once, with the owner's player index.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/destruction/damage_level_display.h"

namespace Quarrystone::Drovn::Game {
class GameSimulationContext;
class IUnitVisualizer;
class Unit;
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game::Visuals {

// Parts of a building in the material set of its owner's side.
class KingdomTeamColorMesh final : public Platform::Component {
public:
    std::vector<Platform::MaterialPtr> blueMaterials, redMaterials;

    // blueMaterials when the player's side (the coordinator's team material index) is not 0,
    // else redMaterials; without a coordinator, blue for a player index other than 0.
    void SetTeamColor(int32_t playerIndex);

protected:
    void OnCreate() override;

private:
    Platform::Ref<Platform::MeshRenderer> meshRenderer_;
};

// What the castle and the tower share; the damage levels as the destructible scenery's.
class KingdomBuildingVisualizer : public DamageLevelDisplay {
public:
    // ----- scene data -----
    Platform::Ref<Platform::GameObject> projectileLaunchTransform, projectileTargetTransform;
    Platform::Prefab destructionEffectTemplate;
    Platform::Prefab attackEffectTemplate;                  // its root (or a child) carries a ParticleSystem
    Platform::Ref<Platform::AudioSource> audioSource;
    std::vector<Platform::AudioClipPtr> attackClips;
    glm::vec2 attackAudioPitchRange{1.0f, 1.0f};

    // ----- state -----
    std::vector<Platform::Ref<Platform::ParticleSystem>> attackEffects;   // empty until the first attack
    std::vector<Platform::Ref<Platform::AudioSource>> attackAudioSources;
    Unit* parentUnit = nullptr;   // known from the first attack on

    // Prepares the building for its owner: the team colour meshes, the levels read and level 0
    // shown, out-of-range debris levels brought to the last level.
    virtual void Initialize(int32_t playerIndex);
    // One effect (and looping sound source, when the building can play sound) per attack of the
    // unit's multiple-attack stats, placed at the attack's offset at the launch point's height.
    void SetupAttackEffects(Unit& unit);
    // Aims and starts one attack's effect and sound, unless it is playing already.
    void DisplayAttack(int32_t attackIndex, IUnitVisualizer* otherUnit);
    void StopAttackEffects();
    virtual void DisplayDeath() = 0;
    virtual glm::vec3 GetProjectileOffset(int32_t damageIndex) = 0;
    glm::vec3 GetProjectileTargetOffset();

protected:
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

    // The mixer group of the per-attack sources: the audio source's for a castle, the clean-up's
    // looping output for a tower.
    virtual std::string AttackOutputGroup(const std::string& cleanUpLoopingOutput) const = 0;
    // The per-frame upkeep of attack effect i after its first 0.25 s: stop it, aim it, or leave it.
    virtual void KeepAttack(size_t index, Unit* target) = 0;
    void StopAttack(size_t index);
    void AimAttack(size_t index, const IUnitVisualizer* target);
    void PlayClip(const Platform::AudioClipPtr& clip);

    std::vector<double> attackStarted_;   // scaled time at which each attack effect was started
    const GameSimulationContext* parentContext_ = nullptr;   // the battle parentUnit belongs to
    bool gathered_ = false;

private:
    void Gather();
};

class KingdomCastleVisualizer final : public KingdomBuildingVisualizer {
public:
    Platform::Ref<Platform::GameObject> deathEffectPositioner;
    Platform::AudioClipPtr deathEffectClip;

    void DisplayDeath() override;
    // The launch point's world position minus the castle's; damageIndex is ignored.
    glm::vec3 GetProjectileOffset(int32_t damageIndex) override;

protected:
    // Debris is pushed away from the death effect positioner.
    glm::vec3 DebrisOrigin() override;
    std::string AttackOutputGroup(const std::string&) const override { return audioSource ? audioSource->outputGroup : ""; }
    // Stopped once the target is missing or dead.
    void KeepAttack(size_t index, Unit* target) override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class KingdomTowerVisualizer final : public KingdomBuildingVisualizer {
public:
    // ----- scene data -----
    Platform::Ref<Platform::GameObject> redTowerEffect, blueTowerEffect;
    // Plays its clip "Destroy" at animSpeed when the tower is destroyed.
    Platform::Ref<Platform::ClipAnimation> anim;
    float animSpeed = 0.3f;
    std::vector<Platform::Ref<Platform::ParticleSystem>> playOnDestroy;
    std::vector<Platform::Ref<Platform::GameObject>> disableOnDestroy;
    std::vector<Platform::Ref<Platform::Rigidbody>> physicsObjects;
    Platform::Ref<Platform::GameObject> explosionCenter;
    float explosionForce = 0, explosionRadius = 0;
    std::vector<Platform::Ref<Platform::MeshRenderer>> flashMeshes;   // their material has "_FlashColor"
    std::vector<Platform::AudioClipPtr> damageClips;                  // by damage level
    Platform::AudioClipPtr deathClip;

    // ----- state -----
    int32_t playerIndex = 0;
    glm::vec4 flashColor{0, 0, 0, 1};
    bool hasDied = false;

    // Also: the side decoration of the owner's side, the flash colour of the side from the
    // coordinator's unit visualizer factory (black without one).
    void Initialize(int32_t playerIndex) override;
    // Shown once.
    void DisplayDeath() override;
    // The launch point's local position; damageIndex is ignored.
    glm::vec3 GetProjectileOffset(int32_t damageIndex) override;
    // "_FlashColor" of every flash mesh's own material to flashColor; black again after resetDelay
    // seconds (each flash has its own reset).
    void FlashColor(float resetDelay);
    Platform::Routine ResetFlashColor(float delay);

protected:
    std::string AttackOutputGroup(const std::string& cleanUpLoopingOutput) const override { return cleanUpLoopingOutput; }
    // Aimed while the target lives within the unit's attack range, else stopped.
    void KeepAttack(size_t index, Unit* target) override;
    // The level's damage clip.
    void OnDamageEffectShown(int level) override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
