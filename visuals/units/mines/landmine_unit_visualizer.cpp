/*
 * Shows a mine for a moment by fading its model and shadow from whole to gone and then hiding it,
 * and keeps it in full view with an effect and a repeating sound once it is triggered. ShowUnit
 * runs the fade as a coroutine, and its id in showRoutine lets a later showing or the trigger
 * replace it. The activated flag bars new fades and keeps the sound loop going. In offline mode,
 * hiding and unhiding change render layers and do not reach the base class.
 */
#include "visuals/units/mines/landmine_unit_visualizer.h"

#include <glm/common.hpp>

#include <algorithm>

#include "app/game_master.h"
#include "visuals/audio_manager.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/units/unit_effect_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr glm::vec4 LandmineClear{0.0f, 0.0f, 0.0f, 0.0f};

int32_t LandmineDissolveId() { return Platform::PropertyToId(Platform::MaterialProperty::DissolveAmount); }
int32_t LandmineColorId() { return Platform::PropertyToId(Platform::MaterialProperty::Color); }

}  // namespace

int LandmineUnitVisualizer::LayerOf(Platform::Engine& engine, std::string_view name) {
    if (name == "Default") return 0;
    int32_t side = -1;
    if (name == "MinimapPlayer1") side = 0;
    if (name == "MinimapPlayer2") side = 1;
    if (side < 0) return -1;
    // The minimap layer of the view of the side's player: south for player 0, north for player 1.
    int32_t player = side;
    // The layer follows the player's seat, not the side number: if player 0 is on side 1, the name
    // for side 0 finds player 1 and gives the north layer. If neither player matches, the side
    // number is used as the player.
    for (int32_t p = 0; p < 2; ++p)
        if (UnitTeamSideOf(engine, p) == side) {
            player = p;
            break;
        }
    return player == 0 ? Visuals::MinimapSouthLayer : Visuals::MinimapNorthLayer;
}

bool LandmineUnitVisualizer::OfflineMode() const {
    const GameMaster* master = GameMaster::instance(engine());
    return master && master->offlineMode;
}

void LandmineUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(triggeredEffects);
    visit(shadow);
    visit(triggeredEffect);
}

void LandmineUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    if (shadow)
        if (const Platform::Material* m = shadow->material()) shadowColor = m->GetColor(LandmineColorId());
    triggeredEffect = {};
    // A side outside the list leaves triggeredEffect empty, which is why its users test it first.
    if (TeamSide >= 0 && static_cast<size_t>(TeamSide) < triggeredEffects.size())
        triggeredEffect = triggeredEffects[static_cast<size_t>(TeamSide)];
    // Must come after shadowColor is read, because the fade is mixed from that colour.
    if (TeamSide == 0 || OfflineMode()) ShowUnit(spawnShowTime);
    // A mine has no health bar.
    hideHealthBar = true;
}

void LandmineUnitVisualizer::SetLook(float dissolve, glm::vec4 shadowLook) {
    if (teamRenderer)
        if (Platform::Material* m = teamRenderer->material()) m->SetFloat(LandmineDissolveId(), dissolve);
    if (shadow)
        if (Platform::Material* m = shadow->material()) m->SetColor(LandmineColorId(), shadowLook);
}

void LandmineUnitVisualizer::ShowUnit(float showDuration) {
    // A fade ends in HideUnit, so one started after the trigger would hide a mine that has to stay
    // visible.
    if (activated) return;
    // Two fades at once would both write the look each frame, and the older one would hide the
    // mine too early.
    if (showRoutine) StopRoutine(showRoutine);
    showRoutine = StartRoutine(ShowUnitForDuration(showDuration));
}

Platform::Routine LandmineUnitVisualizer::ShowUnitForDuration(float d) {
    UnhideUnit();
    float progress = 0.0f;
    while (progress <= d) {
        progress += engine().time().Delta();
        // A show time of nothing is over at once (and divides nothing).
        const float t = d > 0.0f ? std::clamp(progress / d, 0.0f, 1.0f) : 1.0f;
        // In a 2 s showing, 0.5 s gives t 0.25, so the dissolve amount is 0.75 and the shadow
        // keeps three quarters of its colour and alpha.
        SetLook(1.0f - t, glm::mix(LandmineClear, shadowColor, 1.0f - t));
        co_await Platform::NextFrame();
    }
    HideUnit();
    // Whole again, ready for the next showing.
    SetLook(1.0f, shadowColor);
    // Cleared so that a later caller does not try to stop a routine that has already ended.
    showRoutine = {};
}

void LandmineUnitVisualizer::MoveToLayer(std::string_view name) {
    const int layer = LayerOf(engine(), name);
    if (layer < 0) return;
    if (teamRenderer) teamRenderer->object().SetLayer(layer);
    if (shadow) shadow->object().SetLayer(layer);
}

void LandmineUnitVisualizer::HideUnit() {
    // Offline the objects stay active, so the early return skips both the base hide and switching
    // off the shadow.
    if (OfflineMode()) {
        MoveToLayer(TeamSide == 1 ? "MinimapPlayer2" : "MinimapPlayer1");
        return;
    }
    UnitVisualizer::HideUnit();
    if (shadow) shadow->object().SetActive(false);
}

void LandmineUnitVisualizer::UnhideUnit() {
    if (OfflineMode()) {
        MoveToLayer("Default");
        return;
    }
    UnitVisualizer::UnhideUnit();
    if (shadow) shadow->object().SetActive(true);
}

void LandmineUnitVisualizer::SetAnimationMode(int32_t) {
    UnhideUnit();
    if (triggeredEffect) triggeredEffect->Play();
    // Set before the sound loop is started, since the loop runs only while this holds.
    activated = true;
    // Triggered again: one warning loop, not two (the first would outlive the death's stop).
    if (triggeredAudioRoutine) StopRoutine(triggeredAudioRoutine);
    triggeredAudioRoutine = StartRoutine(PlayTriggeredAudio(triggeredAudioLoopDuration));
    if (showRoutine) {
        StopRoutine(showRoutine);
        showRoutine = {};
    }
    // A stopped fade does not reach its own reset, so a mine triggered halfway through would
    // otherwise stay half dissolved.
    SetLook(1.0f, shadowColor);
}

Platform::Routine LandmineUnitVisualizer::PlayTriggeredAudio(float loopDuration) {
    while (activated) {
        if (auto* audio = Visuals::AudioManager::instance(engine())) audio->Play3DAudio(audioSource.get(), triggeredAudioClip);
        // A wait of nothing still yields a frame: one warning a frame at most.
        co_await Platform::WaitSeconds(loopDuration);
    }
}

void LandmineUnitVisualizer::HandleDamage() {
    // The viewing player's own mine is always in plain view online; a mine never flashes.
    if (TeamSide == 1 && !OfflineMode()) return;
    ShowUnit(damageShowTime);
}

void LandmineUnitVisualizer::PlayCelebration(bool winner) {
    UnitVisualizer::PlayCelebration(winner);
    // The warning stops at its next turn.
    activated = false;
    if (triggeredEffect) triggeredEffect->Stop();
}

void LandmineUnitVisualizer::RunDeathSequence() {
    HideUnit();
    if (triggeredEffect) triggeredEffect->Stop();
    // The loop's condition, activated, is not cleared here, so the loop has to be stopped by its
    // id.
    if (triggeredAudioRoutine) {
        StopRoutine(triggeredAudioRoutine);
        triggeredAudioRoutine = {};
    }
    UnitVisualizer::RunDeathSequence();
}

}  // namespace Quarrystone::Drovn::Game
