#pragma once
// The battle presentation as the coordinators and the controller reach it: the audio manager,
// the battle camera control, the battlefield loader and asset tracker, the visualizer factories
// with their dummy visuals, and the engine position of a simulated one. The simulation's own
// views (IUnitVisualizer and the rest) are in battle/view; the headless stand-ins below
// implement them by recording every call.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/view/projectile_visualizer_factory.h"
#include "battle/view/spell_visualizer.h"
#include "battle/view/spell_visualizer_factory.h"
#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/math/vector2_fixed.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "presentation/call_log.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct CardRule;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayUI;
class NavigationBlocker;

using Camera = Platform::Camera;

// Between the simulation's milli-units and the engine's units: the simulation's Y is the engine's
// z, the engine's y (height) is 0 on the battlefield. Each coordinate is divided (or multiplied)
// in single precision.
namespace Vector2FixedEngineExtensions {
// (X / 1000, 0, Y / 1000).
glm::vec3 ToVector3(Lockstep::Math::Vector2Fixed vector) noexcept;
// (X / 1000, Y / 1000).
glm::vec2 ToVector2(Lockstep::Math::Vector2Fixed vector) noexcept;
// (x × 1000, z × 1000), each truncated toward zero; the height is dropped. A coordinate beyond
// the 64-bit range (or not a number) gives the nearest end of the range (0 for not a number).
Lockstep::Math::Vector2Fixed ToVector2Fixed(glm::vec3 vector) noexcept;
}  // namespace Vector2FixedEngineExtensions

// The side a player's things are drawn in, from the coordinator's team material index of that
// player: 0 stays 0 (red), any other value is 1 (blue). Every per-side colour, material and
// effect list is indexed by it.
constexpr int32_t TeamSide(int32_t teamMaterialIndex) noexcept { return teamMaterialIndex == 0 ? 0 : 1; }

// ----- interfaces -----

// The game's audio; may be absent.
class AudioManager : public Platform::Component {
public:
    static AudioManager* instance(Platform::Engine& engine) { return InstanceOf<AudioManager>(engine); }

    virtual void PauseAudio(bool shouldBePaused) = 0;
    // Fades music and interface sounds toward the card-mute level over half of `duration`
    // seconds and back over the other half; a new call replaces a running fade.
    virtual void MuteNonCardAudio(float duration) = 0;
    // Refills the name-to-clip lookup from the registered audio lists.
    virtual void RebuildAudioDictionary() = 0;
};

// A scene component driving one camera; the base does nothing.
class BaseCameraControl : public Platform::Component {
public:
    // Switches the control on for the view of player playerIndex, off for the other's.
    virtual void AssignPlayerIndex(int32_t /*playerIndex*/) {}
    // Shakes the camera for duration seconds; speed sets how fast it wobbles, magnitude how far.
    virtual void PlayShake(float /*duration*/, float /*speed*/, float /*magnitude*/) {}

    Platform::Ref<Camera> theCamera;   // the camera this control drives
};

// The battle camera of one end of the field, as the coordinators, the battle interface, the menu
// and the tutorial reach it. Its camera is on only while a battle interface is registered.
class DrovnCameraControl : public BaseCameraControl {
public:
    // Reports that the view has come to a placed card's point: (position, cardId, rule).
    using PositionCallback = std::function<void(glm::vec3, int32_t, const SharedDataDefinitions::CardRule*)>;

    // Class-wide: slot 0 the main camera's control (the view of player 0), slot 1 the other's;
    // each is filled when its control first becomes active and is never cleared, so test a slot
    // for a live control before using it.
    static std::array<Platform::Ref<DrovnCameraControl>, 2>& drovnCameras(Platform::Engine& engine) {
        return engine.Statics<CameraSlots>().slots;
    }
    // Shakes every live control of the slots whose object is active.
    static void ShakeCameras(Platform::Engine& engine, float duration, float speed, float magnitude);

    virtual void RegisterGameplayUI(GameplayUI* gameplayUI) = 0;
    // Player drags and the wheel are ignored while scrolling is disabled.
    virtual void SetScrollingState(bool /*enabled*/) {}
    // Edge scrolling of the battle interface (one rendered frame's worth).
    virtual void ScrollUp() {}
    virtual void ScrollDown() {}
    // Eases the view to a fixed depth of the field over duration seconds, then calls onDone.
    virtual void MoveToPlayerCastle(float /*duration*/, std::function<void()> /*onDone*/) {}
    virtual void MoveToOpponentCastle(float /*duration*/, std::function<void()> /*onDone*/) {}
    virtual void MoveToPlayerTowers(float /*duration*/, std::function<void()> /*onDone*/) {}
    virtual void MoveToOpponentTowers(float /*duration*/, std::function<void()> /*onDone*/) {}
    virtual void MoveToCenter(float /*duration*/, std::function<void()> /*onDone*/) {}
    // Brings a battlefield point into view; with a callback, reports once the view is there.
    virtual void SetChaseObjectPosition(glm::vec3 /*position*/, int32_t /*cardId*/,
                                        const SharedDataDefinitions::CardRule* /*rule*/,
                                        PositionCallback /*positionCallback*/) {}

    // The battle interface registered with this camera (read).
    Platform::Ref<GameplayUI> gameplayUI;

private:
    struct CameraSlots {
        std::array<Platform::Ref<DrovnCameraControl>, 2> slots;
    };
};

// Which navigation blockers the battlefield shows.
class KingdomAssetTracker : public Platform::Component {
public:
    std::vector<NavigationBlocker*> navigationBlockers;   // written by the coordinators
};

// Loads and unloads both players' battlefield scenes.
class KingdomLoader : public Platform::Component {
public:
    static KingdomLoader* instance(Platform::Engine& engine) { return InstanceOf<KingdomLoader>(engine); }

    // Starts loading the battlefields of the context's players over the coming frames, then runs
    // `kingdomsLoaded` (the current coordinator's KingdomsLoaded).
    virtual void LoadKingdoms(GameSimulationContext& gameSimulationContext, std::function<void()> kingdomsLoaded) = 0;
    // Starts unloading the battlefield scenes; the caller waits for the routine it names.
    virtual Platform::RoutineId UnloadKingdoms() = 0;
};

// A unit visualizer factory that also makes template copies to warm before a battle (the relay
// coordinator's preloading; the battle scene's UnitVisualizerFactory is one).
class IDummyUnitVisualizerFactory : public IUnitVisualizerFactory {
public:
    // The visual of a unit without a simulated object, or null when there is none.
    virtual Platform::GameObject* CreateDummyVisualizer(int32_t unitIdentifier) = 0;
};

class SpellVisualizerFactory : public ISpellVisualizerFactory {
public:
    virtual Platform::GameObject* CreateDummyVisualizer(int32_t cardId) = 0;
};

// ----- headless stand-ins -----

class HeadlessAudioManager final : public AudioManager, public StandIn {
public:
    HeadlessAudioManager() : StandIn("AudioManager") {}
    void PauseAudio(bool shouldBePaused) override { Record(engine(), "PauseAudio", shouldBePaused); }
    void MuteNonCardAudio(float duration) override { Record(engine(), "MuteNonCardAudio", duration); }
    void RebuildAudioDictionary() override { Record(engine(), "RebuildAudioDictionary"); }

protected:
    void OnCreate() override { RegisterInstance<AudioManager>(*this); }
};

class HeadlessDrovnCameraControl final : public DrovnCameraControl, public StandIn {
public:
    HeadlessDrovnCameraControl() : StandIn("DrovnCameraControl") {}
    void AssignPlayerIndex(int32_t playerIndex) override {
        this->playerIndex = playerIndex;
        Record(engine(), "AssignPlayerIndex", playerIndex);
    }
    void RegisterGameplayUI(GameplayUI* ui) override;

    int32_t playerIndex = -1;
};

// Loads in `loadFrames` frames; unloads in `unloadFrames`.
class HeadlessKingdomLoader final : public KingdomLoader, public StandIn {
public:
    HeadlessKingdomLoader() : StandIn("KingdomLoader") {}
    void LoadKingdoms(GameSimulationContext& gameSimulationContext, std::function<void()> kingdomsLoaded) override;
    Platform::RoutineId UnloadKingdoms() override;

    int loadFrames = 1;
    int unloadFrames = 1;

protected:
    void OnCreate() override { RegisterInstance<KingdomLoader>(*this); }

private:
    Platform::Routine Loading(std::function<void()> kingdomsLoaded);
    Platform::Routine Unloading();
};

// One visual of every kind the simulation talks to; every call becomes a line under its name
// ("UnitVisualizer#3.HandleDeath()").
class RecordingVisualizer final : public IUnitVisualizer,
                                  public IUnitMovementVisualizer,
                                  public IUnitAttackVisualizer,
                                  public IUnitEffectVisualizer,
                                  public IProjectileVisualizer,
                                  public ISpellVisualizer,
                                  public StandIn {
public:
    RecordingVisualizer(Platform::Engine& engine, std::string name) : StandIn(std::move(name)), engine_(engine) {}

    void HandleAttackSpeedChange(int64_t multiplier) override { Record(engine_, "HandleAttackSpeedChange", multiplier); }
    void HandleDeath() override { Record(engine_, "HandleDeath"); }
    void HandleUnspawn() override { Record(engine_, "HandleUnspawn"); }
    void HandleDamage() override { Record(engine_, "HandleDamage"); }
    void HandleHealthChange() override { Record(engine_, "HandleHealthChange"); }
    void HandleTeamChange(int32_t newTeamIndex) override { Record(engine_, "HandleTeamChange", newTeamIndex); }
    void HandleForcedMovement(int64_t duration) override { Record(engine_, "HandleForcedMovement", duration); }
    void PlayCelebration(bool winner) override { Record(engine_, "PlayCelebration", winner); }
    void SetAnimationMode(int32_t mode) override { Record(engine_, "SetAnimationMode", mode); }
    void EstablishExistingVisualizerConnection(int32_t objectId) override {
        Record(engine_, "EstablishExistingVisualizerConnection", objectId);
    }

    void AnimateIdle() override { Record(engine_, "AnimateIdle"); }
    void AnimateRun() override { Record(engine_, "AnimateRun"); }
    void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed direction, int32_t knockbackDuration,
                                  int32_t knockbackSpeed) override;

    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override { Record(engine_, "AttackInterrupted", attackIndex); }

    void Init(Unit&) override { Record(engine_, "Init", RecordText{"{Unit}"}); }
    void RemoveEffect() override { Record(engine_, "RemoveEffect"); }
    void UpdateEffect(Unit&, int64_t accumulatedMilliseconds) override {
        Record(engine_, "UpdateEffect", RecordText{"{Unit}"}, accumulatedMilliseconds);
    }
    void TickEffect() override { Record(engine_, "TickEffect"); }
    void SetEffectParameter(int64_t parameterValue) override { Record(engine_, "SetEffectParameter", parameterValue); }

    void ProjectileLaunched() override { Record(engine_, "ProjectileLaunched"); }
    void ApplyHitEffect() override { Record(engine_, "ApplyHitEffect"); }
    void DestroyVisualizer() override { Record(engine_, "DestroyVisualizer"); }

    void InitializeFieldEffect(const CardStat&, Lockstep::Math::Vector2Fixed origin) override;
    void InitializeUnitEffect(Unit&) override { Record(engine_, "InitializeUnitEffect", RecordText{"{Unit}"}); }
    void RemoveFieldEffectNow() override { Record(engine_, "RemoveFieldEffectNow"); }
    void RemoveUnitEffectNow(Unit&) override { Record(engine_, "RemoveUnitEffectNow", RecordText{"{Unit}"}); }
    int64_t GetTargetReticleRadius() override {
        Record(engine_, "GetTargetReticleRadius");
        return reticleRadius;
    }

    int64_t reticleRadius = 1000;   // the answer of GetTargetReticleRadius

private:
    Platform::Engine& engine_;
};

// Owns the recording visuals a factory made, named "<Kind>#<n>" in creation order.
class RecordingVisualizers {
public:
    explicit RecordingVisualizers(Platform::Engine& engine) : engine_(engine) {}
    RecordingVisualizer& Make(std::string_view kind);
    const std::vector<std::unique_ptr<RecordingVisualizer>>& created() const noexcept { return created_; }

private:
    Platform::Engine& engine_;
    std::vector<std::unique_ptr<RecordingVisualizer>> created_;
};

// Units ("UnitVisualizer#n"), their effects ("UnitEffectVisualizer#n") and projectiles
// ("ProjectileVisualizer#n"); a dummy visual is an object "Dummy unit <id>" of the active scene.
class HeadlessUnitVisualizerFactory final : public IDummyUnitVisualizerFactory,
                                            public IProjectileVisualizerFactory,
                                            public StandIn {
public:
    explicit HeadlessUnitVisualizerFactory(Platform::Engine& engine)
        : StandIn("UnitVisualizerFactory"), engine_(engine), visuals_(engine) {}

    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;
    void LoadUnitResources(int32_t unitIdentifier) override { Record(engine_, "LoadUnitResources", unitIdentifier); }
    IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) override;
    Platform::GameObject* CreateDummyVisualizer(int32_t unitIdentifier) override;

    const RecordingVisualizers& visuals() const noexcept { return visuals_; }

private:
    Platform::Engine& engine_;
    RecordingVisualizers visuals_;
};

// Spells ("SpellVisualizer#n"); a dummy visual is an object "Dummy spell <id>".
class HeadlessSpellVisualizerFactory final : public SpellVisualizerFactory, public StandIn {
public:
    explicit HeadlessSpellVisualizerFactory(Platform::Engine& engine)
        : StandIn("SpellVisualizerFactory"), engine_(engine), visuals_(engine) {}

    ISpellVisualizer* CreateVisualizer(int32_t cardId, Spell& spell) override;
    Platform::GameObject* CreateDummyVisualizer(int32_t cardId) override;

    const RecordingVisualizers& visuals() const noexcept { return visuals_; }

private:
    Platform::Engine& engine_;
    RecordingVisualizers visuals_;
};

}  // namespace Quarrystone::Drovn::Game
