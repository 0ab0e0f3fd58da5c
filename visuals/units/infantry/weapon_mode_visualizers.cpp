/*
 * Drives the props, animator mode and effects of four infantry visuals, plus the charge that one
 * of them places. The simulation's Unit is only read: stats and attacks are looked up by
 * dynamic_cast, and a failed cast is treated as null and skips the part that depends on it. Init
 * chooses the starting pose, then the attack callbacks swap props through SetAttackMode or
 * ShowProp and hand over to UnitVisualizer. Effects that last longer than a callback run as
 * routines: the charge's fuse, the return of stealth and the air-strike line. The ids of the last
 * two are kept so that a later event can stop them.
 */
#include "visuals/units/infantry/weapon_mode_visualizers.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/commando_attack.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/radioman_attack.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_manager.h"
#include "visuals/spells/spell_visualization.h"
#include "visuals/units/animation_hashes.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Above the ground, so that the line and its dots are not hidden in it.
constexpr glm::vec3 kRadiomanLineLift{0.0f, 0.55f, 0.0f};
// Slightly lower than the line's lift: for a strike point at height 2 the reticle sits at 2.5 and
// the line's end at 2.55.
constexpr glm::vec3 kRadiomanReticleLift{0.0f, 0.5f, 0.0f};

// The unit's special stat when it is a T. Null covers a missing unit, modifier or stats as well as
// a stat of another kind, so callers need one check.
template <class T>
const T* WeaponModeStat(const Unit* unit) {
    if (!unit || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return nullptr;
    return dynamic_cast<const T*>(unit->unitStatsModifier->unitStats->ulmogStat.get());
}

// The unit's current attack as a T. It is looked up on every call rather than kept, so callers
// must test the result each time.
template <class T>
const T* WeaponModeAttack(const Unit* unit) {
    return unit ? dynamic_cast<const T*>(unit->unitAttack) : nullptr;
}

// Missing stats or a missing life stat count as not heavy, which leaves the AT gunner's grenade
// where it is.
bool WeaponModeTargetIsHeavy(const Unit& target) {
    if (!target.unitStatsModifier || !target.unitStatsModifier->unitStats) return false;
    const LifeStat* life = target.unitStatsModifier->unitStats->lifeStat.get();
    return life && life->isUlmog;
}

// Bounds-checked entry for a side: with two entries side 1 gives the second, while side 2 or -1
// gives null. The pointer refers into the list, so use it before the list changes.
template <class T>
const Platform::Ref<T>* WeaponModeEntry(const std::vector<Platform::Ref<T>>& list, int32_t side) {
    if (side < 0 || static_cast<size_t>(side) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(side)];
}

}  // namespace

// HasParameter guards the call, so a model without an animator or without this parameter is left
// alone and the props still swap.
void SetAnimModeParameter(UnitVisualizer& visual, float mode) {
    if (visual.modelAnimator && visual.modelAnimator->HasParameter("AnimMode"))
        visual.modelAnimator->SetFloat(UnitVisualizerHashes::Of(visual.engine()).animModeHash, mode);
}

void ShowProp(const Platform::Ref<Platform::GameObject>& prop, bool shown) {
    if (prop) prop->SetActive(shown);
}

// The flag belongs to the caller and is set before logging. A visual with several flags, such as
// the radioman, can therefore warn once for each kind of problem.
void WarnInfantryOnce(UnitVisualizer& visual, bool& warned, const std::string& text) {
    if (warned) return;
    warned = true;
    visual.engine().log().Warning(text + " (" + visual.object().name() + ")");
}

// ----- combat engineer -----

void CombatEngineerUnitVisualizer::SetAttackMode(int32_t attackIndex) {
    // Other indices keep the current pose, so an attack without a weapon of its own does not
    // disturb the props.
    if (attackIndex != 0 && attackIndex != 1) return;
    const bool rifle = attackIndex == 1;
    SetAnimModeParameter(*this, rifle ? 1.0f : 0.0f);
    ShowProp(rifleHand, rifle);
    ShowProp(rifleBack, !rifle);
    ShowProp(toolHand, !rifle);
    ShowProp(toolBack, rifle);
}

void CombatEngineerUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    SetAttackMode(1);
}

void CombatEngineerUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // The mode comes first, so the base class handles the attack with the new AnimMode and props
    // already in place.
    SetAttackMode(attackIndex);
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void CombatEngineerUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(rifleHand);
    visit(rifleBack);
    visit(toolHand);
    visit(toolBack);
}

// ----- the commando's charge -----

void CommandoExplosiveVisualizer::ExplodeInSeconds(float delay) { StartRoutine(Explode(delay)); }

// Runs in two waits: the fuse, then the length of the explosion effect. Everything between them
// happens in one go, so the bang, the sound and the hidden parts coincide.
Platform::Routine CommandoExplosiveVisualizer::Explode(float explodeDelay) {
    Visuals::AudioManager* audio = Visuals::AudioManager::instance(engine());
    if (audio && audioClipOnStart && audioSource) audio->Play3DAudio(audioSource.get(), audioClipOnStart);
    co_await Platform::WaitSeconds(explodeDelay);
    // Detached before exploding, so the explosion stays in place and no longer moves with the
    // target.
    transform().SetParent(nullptr, true);
    if (fuseEffect) fuseEffect->Stop();
    if (explodeEffect) explodeEffect->Play();
    for (const auto& part : disableOnExplode) ShowProp(part, false);
    // Looked up again instead of reusing the pointer from before the wait, because the manager may
    // have changed or gone during the fuse.
    audio = Visuals::AudioManager::instance(engine());
    // The empty check has to come before the random pick, which is used directly as an index into
    // the list.
    if (audio && !audioClipOnExplode.empty() && audioSource) {
        const auto pick = engine().random().Range(0, static_cast<int32_t>(audioClipOnExplode.size()));
        if (const Platform::AudioClipPtr& clip = audioClipOnExplode[static_cast<size_t>(pick)])
            audio->Play3DAudio(audioSource.get(), clip);
    }
    exploded_ = true;
    // Without an explosion effect the wait is 0 seconds and the object goes right after its parts
    // are hidden.
    co_await Platform::WaitSeconds(explodeEffect ? explodeEffect->duration : 0.0f);
    engine().Destroy(object());
}

void CommandoExplosiveVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(fuseEffect);
    visit(explodeEffect);
    visit(disableOnExplode);
    visit(audioSource);
}

// ----- commando -----

void CommandoUnitVisualizer::SetAttackMode(int32_t attackIndex) {
    if (attackIndex != 0 && attackIndex != 1) return;
    const bool charge = attackIndex == 1;
    SetAnimModeParameter(*this, charge ? 1.0f : 0.0f);
    ShowProp(explosiveInHand, charge);
    ShowProp(smgInHand, !charge);
    // Gun mode ends stealth, but charge mode does not start it; Init and ReEnableStealth do that
    // themselves.
    if (!charge) SetStealth(false);
}

// Asks the attack each time whether the charge is still there, so stealth cannot be switched on
// once hasExplosives() turns false.
const CommandoAttack* CommandoUnitVisualizer::ArmedAttack() const {
    const auto* attack = WeaponModeAttack<CommandoAttack>(unit);
    return attack && attack->hasExplosives() ? attack : nullptr;
}

void CommandoUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    if (const auto* stat = WeaponModeStat<CommandoStat>(unit)) {
        hasStats_ = true;
        // The stats hold whole thousandths: a fuse of 1500 becomes 1.5 seconds and an alpha of 350
        // becomes 0.35.
        explosiveDelay = static_cast<float>(stat->explosiveFuseDuration) / 1000.0f;
        stealthUnhideDuration = static_cast<float>(stat->stealthUnhideDuration) / 1000.0f;
        stealthAlpha = static_cast<float>(stat->stealthAlpha) / 1000.0f;
    } else {
        hasStats_ = false;
        WarnInfantryOnce(*this, warnedStats_, "CommandoUnitVisualizer: the unit has no commando stats; no stealth is shown");
    }
    // Must follow the stat lookup, since SetStealth(true) needs hasStats_ and stealthAlpha.
    // Without stats he still gets the charge pose.
    SetAttackMode(1);
    SetStealth(true);
}

// Changes the alpha alone and keeps the colour read from the material. A material that lacks the
// property is given white with this alpha.
void CommandoUnitVisualizer::SetStealthAlpha(float alpha) {
    const int32_t color = UnitVisualizerHashes::Of(engine()).colorHash;
    const auto apply = [&](Platform::Renderer* renderer) {
        if (!renderer) return;
        Platform::Material* m = renderer->material();
        if (!m) return;
        glm::vec4 c = m->HasProperty(color) ? m->GetColor(color) : glm::vec4(1.0f);
        c.a = alpha;
        m->SetColor(color, c);
    };
    apply(teamRenderer.get());
    for (const auto& mesh : stealthMeshes) apply(mesh.get());
}

// stealthOn_ makes repeated calls harmless in both directions. Switching off does not ask for the
// charge, so a commando who has already placed it can still be made visible.
void CommandoUnitVisualizer::SetStealth(bool on) {
    if (on) {
        // Without his stats the commando has no alpha to show: he stays as he is.
        if (stealthOn_ || !hasStats_ || !ArmedAttack()) return;
        stealthOn_ = true;
        SetStealthAlpha(stealthAlpha);
        hideHealthBar = true;
        HideShadows();
        return;
    }
    if (!stealthOn_) return;
    stealthOn_ = false;
    SetStealthAlpha(1.0f);
    hideHealthBar = false;
    ShowShadows();
}

// Clears the id as well as stopping the routine, because reStealthPending() reads the id.
void CommandoUnitVisualizer::StopReStealth() {
    if (!reStealth_) return;
    StopRoutine(reStealth_);
    reStealth_ = {};
}

// Each hit restarts the countdown: with 3 seconds to wait, hits at 0 and 2 seconds bring stealth
// back at 5, not at 3. The old routine is stopped first, otherwise it would hide him at 3.
void CommandoUnitVisualizer::HandleDamage() {
    SetStealth(false);
    StopReStealth();
    if (unit && unit->Alive && ArmedAttack()) reStealth_ = StartRoutine(ReEnableStealth());
    UnitVisualizer::HandleDamage();
}

Platform::Routine CommandoUnitVisualizer::ReEnableStealth() {
    co_await Platform::WaitSeconds(stealthUnhideDuration);
    // Cleared as soon as the wait is over, so a later StopReStealth does not act on a routine that
    // is finishing. The conditions are then tested afresh, with following() before unit is read.
    reStealth_ = {};
    // The battle may have ended meanwhile: its units are then gone.
    if (following() && BattleRunning() && unit->Alive && ArmedAttack()) SetStealth(true);
}

void CommandoUnitVisualizer::HandleDeath() {
    // The pending return is stopped before the base class handles the death, so a dead commando
    // does not turn translucent.
    StopReStealth();
    SetStealth(false);
    UnitVisualizer::HandleDeath();
}

void CommandoUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // Only the gun changes the pose here; attack 1 uses the charge pose set by Init.
    if (attackIndex == 0) SetAttackMode(0);
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void CommandoUnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    UnitVisualizer::FireAttack(attackIndex, otherUnit);
    if (attackIndex != 1) return;
    // Hidden before the checks below, so his hand empties even when there is no template or target
    // to place a charge on.
    ShowProp(explosiveInHand, false);
    auto* target = dynamic_cast<IEngineUnitVisualizer*>(otherUnit);
    if (!explosiveTemplate || !target) return;
    Platform::GameObject& charge = engine().Instantiate(explosiveTemplate);
    const glm::vec3 centre = target->transform().Position();
    const glm::vec3 away = Component::transform().Position() - centre;
    // A commando standing on the target's centre has no side: the charge sits on the centre.
    const float length = glm::length(away);
    // One target radius from the centre towards the commando. With the centre at (0, 0, 0), the
    // commando at (3, 0, 4) and radius 1, the length is 5 and the charge sits at (0.6, 0, 0.8).
    // The length test avoids a division by zero.
    const glm::vec3 rim = length > 0.0f ? centre + away / length * target->unitRadius() : centre;
    charge.transform().SetPosition(rim);
    // Parented after it is positioned, so the charge travels with the target until Explode
    // detaches it.
    charge.transform().SetParent(&target->transform(), true);
    if (auto* explosive = charge.Find<CommandoExplosiveVisualizer>()) explosive->ExplodeInSeconds(explosiveDelay);
}

void CommandoUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(explosiveInHand);
    visit(smgInHand);
    visit(stealthMeshes);
}

// ----- radioman -----

void RadiomanUnitVisualizer::SetAttackMode(int32_t attackIndex) {
    if (attackIndex != 0 && attackIndex != 1) return;
    const bool pistolOut = attackIndex == 1;
    SetAnimModeParameter(*this, pistolOut ? 1.0f : 0.0f);
    ShowProp(radio, !pistolOut);
    ShowProp(pistol, pistolOut);
}

const RadiomanAttack* RadiomanUnitVisualizer::radiomanAttack() const { return WeaponModeAttack<RadiomanAttack>(unit); }

void RadiomanUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    SetAttackMode(0);
    if (!radiomanAttack())
        WarnInfantryOnce(*this, warnedAttack_, "RadiomanUnitVisualizer: the unit's attack is not a radioman's; no air-strike line is drawn");
    // A side outside the list keeps the template's colours; the dot materials are bounds-checked
    // separately because that list may have another length.
    if (TeamSide >= 0 && static_cast<size_t>(TeamSide) < airStrikeEffectColors.size()) {
        const glm::vec4 c = airStrikeEffectColors[static_cast<size_t>(TeamSide)];
        if (airStrikeReticle) airStrikeReticle->startColor = c;
        if (airStrikeLine) {
            airStrikeLine->startColor = c;
            airStrikeLine->endColor = c;
        }
    }
    if (TeamSide >= 0 && static_cast<size_t>(TeamSide) < airStrikeDotMaterials.size())
        for (const auto* dot : {&airStrikeStartDot, &airStrikeEndDot})
            if (*dot)
                if (auto* mesh = (*dot)->Find<Platform::MeshRenderer>())
                    mesh->SetSharedMaterial(airStrikeDotMaterials[static_cast<size_t>(TeamSide)]);
    // AirStrikeLine passes the line the same world positions as the dots, so the line must not
    // read them relative to the soldier.
    if (airStrikeLine) airStrikeLine->useWorldSpace = true;
    HideAirStrikeLine();
}

void RadiomanUnitVisualizer::HideAirStrikeLine() {
    if (airStrikeLine) airStrikeLine->object().SetActive(false);
    ShowProp(airStrikeStartDot, false);
    ShowProp(airStrikeEndDot, false);
}

float RadiomanUnitVisualizer::AirStrikeDrawSeconds() const {
    const auto* attackStat =
        unit && unit->unitStatsModifier ? dynamic_cast<const MultipleAttackStatModifier*>(unit->unitStatsModifier->attackStat.get())
                                        : nullptr;
    if (!attackStat || attackStat->attackDurations.empty()) return -1.0f;
    const int32_t milliseconds = attackStat->attackDurations.front();
    return static_cast<float>(milliseconds) / 1000.0f / Visuals::MatchSpeed(engine());
}

void RadiomanUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    SetAttackMode(attackIndex);
    if (attackIndex == 0 && unit)
        if (const RadiomanAttack* attack = radiomanAttack()) {
            // Both ends are fixed now and passed by value, so the line does not follow the soldier
            // or a strike point that changes later.
            const glm::vec3 start = Vector2FixedEngineExtensions::ToVector3(unit->Position) + kRadiomanLineLift;
            const glm::vec3 target = Vector2FixedEngineExtensions::ToVector3(attack->nextAirStrikePosition()) + kRadiomanLineLift;
            // A line still drawing or held goes on: the new one takes the line from it.
            lineDrawing_ = StartRoutine(AirStrikeLine(start, target));
        }
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

Platform::Routine RadiomanUnitVisualizer::AirStrikeLine(glm::vec3 startPos, glm::vec3 targetPos) {
    // Read once, so a change of match speed while the line is drawn does not alter its pace.
    const float draw = AirStrikeDrawSeconds();
    if (draw < 0.0f) {
        WarnInfantryOnce(*this, warnedDurations_,
                         "RadiomanUnitVisualizer: the unit's attack stats have no attack durations; no air-strike line is drawn");
        co_return;
    }
    if (airStrikeLine) {
        airStrikeLine->object().SetActive(true);
        airStrikeLine->SetPositionCount(2);
    }
    ShowProp(airStrikeStartDot, true);
    // Moves the dots and the line's tip; blend 0 puts the tip on the start and 1 on the target.
    // Each part is optional, and the end dot is placed while still hidden.
    const auto place = [&](float blend) {
        if (airStrikeStartDot) airStrikeStartDot->transform().SetPosition(startPos);
        if (airStrikeEndDot) airStrikeEndDot->transform().SetPosition(targetPos);
        if (airStrikeLine) {
            airStrikeLine->SetPosition(0, startPos);
            airStrikeLine->SetPosition(1, startPos + (targetPos - startPos) * blend);
        }
    };
    float progress = 0.0f;
    // The inclusive test gives at least one pass even when draw is 0, where the blend goes
    // straight to 1. With draw at 2 seconds, progress 0.5 gives a quarter of the line.
    while (progress <= draw) {
        place(draw > 0.0f ? std::clamp(progress / draw, 0.0f, 1.0f) : 1.0f);
        progress += engine().time().Delta();
        co_await Platform::NextFrame();
    }
    // Shown only now that the line arrives; the loop above has already put it at the target, so it
    // does not flash up elsewhere.
    ShowProp(airStrikeEndDot, true);
    // Goes on with the same counter, so 2 seconds of drawing and a delay of 1 hide the line at
    // about 3. Placing at 1 also closes the small gap that the last drawing frame can leave.
    while (progress < draw + airStrikeLineHideDelay) {
        place(1.0f);
        progress += engine().time().Delta();
        co_await Platform::NextFrame();
    }
    HideAirStrikeLine();
}

void RadiomanUnitVisualizer::AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    UnitVisualizer::AttackHitTarget(attackIndex, otherUnit);
    // The strike point is asked for again here, so the reticle marks the attack's position at this
    // moment, not the one stored for the line.
    if (attackIndex != 0 || !airStrikeReticle) return;
    if (const RadiomanAttack* attack = radiomanAttack()) {
        airStrikeReticle->transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(attack->nextAirStrikePosition()) + kRadiomanReticleLift);
        airStrikeReticle->Play();
    }
}

// Applies to whichever attack was interrupted. A stopped routine never reaches its own hide at the
// end, so the line and dots must be hidden here.
void RadiomanUnitVisualizer::AttackInterrupted(int32_t) {
    if (lineDrawing_) {
        StopRoutine(lineDrawing_);
        lineDrawing_ = {};
    }
    HideAirStrikeLine();
}

void RadiomanUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(pistol);
    visit(radio);
    visit(airStrikeReticle);
    visit(airStrikeLine);
    visit(airStrikeStartDot);
    visit(airStrikeEndDot);
}

// ----- AT gunner -----

const ATGunnerAttack* ATGunnerUnitVisualizer::atGunnerAttack() const { return WeaponModeAttack<ATGunnerAttack>(unit); }

// Moves the grenade from back to rifle by showing one prop and hiding the other. Repeating it
// changes nothing, which lets OnFrame call it every frame.
void ATGunnerUnitVisualizer::ShowRifleGrenade() {
    ShowProp(grenade, true);
    ShowProp(backGrenade, false);
}

void ATGunnerUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    if (!atGunnerAttack())
        WarnInfantryOnce(*this, warnedAttack_, "ATGunnerUnitVisualizer: the unit's attack is not an AT gunner's; its grenade is not shown");
    const auto* front = WeaponModeEntry(teamColorGrenades, TeamSide);
    const auto* back = WeaponModeEntry(teamColorBackGrenades, TeamSide);
    // A side without an entry gets an empty Ref, which ShowProp ignores, so no prop from an
    // earlier Init is left in use.
    grenade = front ? *front : Platform::Ref<Platform::GameObject>();
    backGrenade = back ? *back : Platform::Ref<Platform::GameObject>();
    // The props of all sides are hidden before the chosen one is shown; the other way round would
    // hide that one too.
    for (const auto& g : teamColorGrenades) ShowProp(g, false);
    for (const auto& g : teamColorBackGrenades) ShowProp(g, false);
    ShowRifleGrenade();
}

// Readies the grenade before the attack starts, as soon as the current target is heavy. It never
// moves the grenade back; AttackStarted does that when attack 0 begins.
void ATGunnerUnitVisualizer::OnFrame() {
    UnitVisualizer::OnFrame();
    if (!following() || !BattleRunning()) return;
    const ATGunnerAttack* attack = atGunnerAttack();
    if (!attack || !attack->hasGrenade) return;
    if (const Unit* target = attack->currentTarget(); target && WeaponModeTargetIsHeavy(*target)) ShowRifleGrenade();
}

void ATGunnerUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    if (attackIndex == 1) {
        ShowRifleGrenade();
    } else if (attackIndex == 0) {
        // The rifle is cleared in any case, but the back grenade returns only while the attack
        // still has one, so a spent grenade does not reappear.
        ShowProp(grenade, false);
        const ATGunnerAttack* attack = atGunnerAttack();
        if (attack && attack->hasGrenade) ShowProp(backGrenade, true);
    }
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void ATGunnerUnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // The prop disappears as the shot goes off, before the base class handles the firing.
    if (attackIndex == 1) ShowProp(grenade, false);
    UnitVisualizer::FireAttack(attackIndex, otherUnit);
}

void ATGunnerUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(teamColorGrenades);
    visit(teamColorBackGrenades);
    // The chosen pair is visited besides the lists because these are Refs of their own, not
    // positions in the lists.
    visit(grenade);
    visit(backGrenade);
}

}  // namespace Quarrystone::Drovn::Game
