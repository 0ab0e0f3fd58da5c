#pragma once
// Infantry with two kinds of weapon: the visual swaps the props in the soldier's hands and on his
// back and sets the animator's "AnimMode" when an attack of the other kind starts.
//
// - CombatEngineerUnitVisualizer: rifle (mode 1) or repair tool (mode 0).
// - CommandoUnitVisualizer: submachine gun (0) or explosive charge (1). Translucent from his
//   creation while he still carries the charge; a hit shows him (stealth returns a while after
//   the last hit while he still has it), opening fire with the gun and his death end it. The
//   charge he places sits on the target's rim on his side and explodes by itself
//   (CommandoExplosiveVisualizer).
// - RadiomanUnitVisualizer: radio (0) or pistol (1). Calling air support draws a line in his
//   side's colour from him to the strike point over the simulated call's duration at the match's
//   speed, dots at both ends, held a while, and a reticle at the strike point when the call goes out.
// - ATGunnerUnitVisualizer: the anti-tank grenade on his back while he carries it, on the rifle
//   when it is about to be used (a grenade attack, or a heavy-class target), gone once fired.
//
// Stats or attacks of another kind than a visual reads (a unit of other rules in the template)
// skip that visual with one warning per visual; nothing here reaches the simulation.

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

class CommandoAttack;
class RadiomanAttack;
class ATGunnerAttack;

// Sets "AnimMode" on the visual's animator when its controller has it.
void SetAnimModeParameter(UnitVisualizer& visual, float mode);
// Shows or hides a prop that may be missing.
void ShowProp(const Platform::Ref<Platform::GameObject>& prop, bool shown);
// One warning per visual (its flag) for stats or attacks of another kind than it reads.
void WarnInfantryOnce(UnitVisualizer& visual, bool& warned, const std::string& text);

class CombatEngineerUnitVisualizer final : public UnitVisualizer {
public:
    Platform::Ref<Platform::GameObject> rifleHand, rifleBack, toolHand, toolBack;

    // 1: the rifle in his hands, the tool on his back; 0 the other way round; others change nothing.
    void SetAttackMode(int32_t attackIndex);

    void Init(Unit& unit) override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The charge placed on a target: its fuse burns (the template plays it from creation), then it
// leaves the target where it is, explodes and goes once the explosion has played.
class CommandoExplosiveVisualizer final : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> fuseEffect, explodeEffect;
    std::vector<Platform::Ref<Platform::GameObject>> disableOnExplode;
    Platform::AudioClipPtr audioClipOnStart;
    std::vector<Platform::AudioClipPtr> audioClipOnExplode;
    Platform::Ref<Platform::AudioSource> audioSource;

    void ExplodeInSeconds(float delay);
    Platform::Routine Explode(float explodeDelay);

    bool exploded() const noexcept { return exploded_; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool exploded_ = false;
};

class CommandoUnitVisualizer final : public UnitVisualizer {
public:
    // ----- set on the template -----
    Platform::Prefab explosiveTemplate;   // of a CommandoExplosiveVisualizer; optional
    Platform::Ref<Platform::GameObject> explosiveInHand, smgInHand;
    std::vector<Platform::Ref<Platform::Renderer>> stealthMeshes;

    // ----- state (from the commando's stats at Init) -----
    float stealthUnhideDuration = 0.0f;   // seconds
    float stealthAlpha = 1.0f;            // 0 to 1
    float explosiveDelay = 0.0f;          // seconds

    // 1: the charge in his hands; 0: the gun, and stealth ends.
    void SetAttackMode(int32_t attackIndex);
    // On: translucent (alpha stealthAlpha on the body and the extra meshes), no health bar, no
    // shadow, only while he still carries the charge. Off: all back.
    void SetStealth(bool stealthOn);
    bool stealthOn() const noexcept { return stealthOn_; }
    bool reStealthPending() const noexcept { return static_cast<bool>(reStealth_); }

    void Init(Unit& unit) override;
    void HandleDamage() override;
    void HandleDeath() override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    // The unit's attack while it still carries its charge; null otherwise.
    const CommandoAttack* ArmedAttack() const;
    Platform::Routine ReEnableStealth();
    void StopReStealth();
    void SetStealthAlpha(float alpha);

    bool stealthOn_ = false;
    bool hasStats_ = false;
    bool warnedStats_ = false;
    Platform::RoutineId reStealth_;
};

class RadiomanUnitVisualizer final : public UnitVisualizer {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::GameObject> pistol, radio;
    std::vector<glm::vec4> airStrikeEffectColors;   // by team side
    Platform::Ref<Platform::ParticleSystem> airStrikeReticle;
    Platform::Ref<Platform::LineRenderer> airStrikeLine;
    float airStrikeLineHideDelay = 1.0f;   // seconds the finished line stays
    Platform::Ref<Platform::GameObject> airStrikeStartDot, airStrikeEndDot;
    std::vector<Platform::MaterialPtr> airStrikeDotMaterials;   // by team side

    // 0: the radio in his hands; 1: the pistol.
    void SetAttackMode(int32_t attackIndex);
    Platform::Routine AirStrikeLine(glm::vec3 startPos, glm::vec3 targetPos);

    // The unit's attack when it is a radioman's; null otherwise.
    const RadiomanAttack* radiomanAttack() const;

    void Init(Unit& unit) override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void HideAirStrikeLine();
    // Seconds the line takes to draw: the air-support attack's current duration at the match's speed.
    float AirStrikeDrawSeconds() const;

    Platform::RoutineId lineDrawing_;
    bool warnedAttack_ = false, warnedDurations_ = false;
};

class ATGunnerUnitVisualizer final : public UnitVisualizer {
public:
    // By team side: the grenade on the rifle and on the back.
    std::vector<Platform::Ref<Platform::GameObject>> teamColorGrenades, teamColorBackGrenades;
    Platform::Ref<Platform::GameObject> grenade, backGrenade;

    void ShowRifleGrenade();
    // The unit's attack when it is an AT gunner's; null otherwise.
    const ATGunnerAttack* atGunnerAttack() const;

    void Init(Unit& unit) override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool warnedAttack_ = false;
};

}  // namespace Quarrystone::Drovn::Game
