/*
 * Lets a battle run without sound or picture: audio and camera calls end in the log, kingdom
 * loading takes a set number of frames, and the simulation gets visuals that answer at once. The
 * audio manager, camera control and kingdom loader reach the engine through engine(), while the
 * visualizer and the factories are handed an engine reference and keep it. A factory asks its
 * RecordingVisualizers for a visual, and from then on the simulation calls that visual directly.
 * The factory must therefore outlive every use of the visuals it returned, and the engine must
 * outlive both.
 */
#pragma once
// The headless stand-ins of presentation/battle_presentation.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include "presentation/battle_presentation.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

// Keeps no state: pausing, muting and music each leave a log line and nothing that can be asked
// back later.
class HeadlessAudioManager final : public AudioManager, public StandIn {
public:
    HeadlessAudioManager() : StandIn("AudioManager") {}
    void PauseAudio(bool shouldBePaused) override { Record(engine(), "PauseAudio", shouldBePaused); }
    // The duration is just logged; no timer starts, so nothing happens when it would run out.
    void MuteNonCardAudio(float duration) override { Record(engine(), "MuteNonCardAudio", duration); }
    void RebuildAudioDictionary() override { Record(engine(), "RebuildAudioDictionary"); }
    void PlayUISound(const std::string& name, float pitch) override { Record(engine(), "PlayUISound", name, pitch); }
    // Both overloads log as PlayUISound; the last argument tells them apart, a pitch there and a
    // flag here.
    void PlayUISound(std::string_view name, bool playIfPlaying) override {
        Record(engine(), "PlayUISound", name, playIfPlaying);
    }
    void PlayNewMusic(const std::string& name) override { Record(engine(), "PlayNewMusic", name); }

protected:
    // Registered under the AudioManager interface, so code that looks up that type gets this
    // object without knowing the class.
    void OnCreate() override { RegisterInstance<AudioManager>(*this); }
};

// Makes no RegisterInstance call here, unlike the audio manager and the kingdom loader.
class HeadlessDrovnCameraControl final : public DrovnCameraControl, public StandIn {
public:
    HeadlessDrovnCameraControl() : StandIn("DrovnCameraControl") {}
    // Records the call; a control of a side (0 or 1) is then on only for that side's player, as
    // the real one is.
    void AssignPlayerIndex(int32_t playerIndex) override {
        this->playerIndex = playerIndex;
        Record(engine(), "AssignPlayerIndex", playerIndex);
        // With side 1, index 1 turns the object on and index 0 or -1 turns it off. With side -1
        // the object's active state is left as it was.
        if (side >= 0) object().SetActive(playerIndex == side);
    }
    void RegisterGameplayUI(GameplayUI* ui) override;
    // The callback is neither kept nor called, so a caller gets no position back through it.
    void SetChaseObjectPosition(glm::vec3 position, int32_t cardId, const SharedDataDefinitions::CardRule*,
                                PositionCallback) override {
        Record(engine(), "SetChaseObjectPosition", position.x, position.y, position.z, cardId);
    }
    void ScrollUp() override { Record(engine(), "ScrollUp"); }
    void ScrollDown() override { Record(engine(), "ScrollDown"); }

    // The index last assigned, -1 until the first AssignPlayerIndex.
    int32_t playerIndex = -1;
    // Read when an index is assigned, so set it before; a later change takes effect at the next
    // AssignPlayerIndex.
    int32_t side = -1;   // -1: on for either
};

// Loads in `loadFrames` frames; unloads in `unloadFrames`.
class HeadlessKingdomLoader final : public KingdomLoader, public StandIn {
public:
    HeadlessKingdomLoader() : StandIn("KingdomLoader") {}
    // The end of loading is told through kingdomsLoaded, which may be empty.
    void LoadKingdoms(GameSimulationContext& gameSimulationContext, std::function<void()> kingdomsLoaded) override;
    // The id is that of the unloading routine, the caller's handle on work that can last several
    // frames.
    Platform::RoutineId UnloadKingdoms() override;

    // Tested before each wait, so 0 or less awaits no frame and 2 awaits two.
    int loadFrames = 1;
    int unloadFrames = 1;

protected:
    void OnCreate() override { RegisterInstance<KingdomLoader>(*this); }

private:
    // Both routines read members after each wait, so the loader must still exist when they resume.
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
    // The name becomes the prefix of this visual's log lines; RecordingVisualizers::Make passes a
    // numbered one.
    RecordingVisualizer(Platform::Engine& engine, std::string name) : StandIn(std::move(name)), engine_(engine) {}

    void HandleAttackSpeedChange(int64_t multiplier) override { Record(engine_, "HandleAttackSpeedChange", multiplier); }
    // Death changes nothing in the object, and later calls are recorded just the same.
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

    // The effect factory calls this itself while creating an effect visual. The unit is logged as
    // fixed text, so the line does not tell which unit it was.
    void Init(Unit&) override { Record(engine_, "Init", RecordText{"{Unit}"}); }
    void RemoveEffect() override { Record(engine_, "RemoveEffect"); }
    void UpdateEffect(Unit&, int64_t accumulatedMilliseconds) override {
        Record(engine_, "UpdateEffect", RecordText{"{Unit}"}, accumulatedMilliseconds);
    }
    void TickEffect() override { Record(engine_, "TickEffect"); }
    void SetEffectParameter(int64_t parameterValue) override { Record(engine_, "SetEffectParameter", parameterValue); }

    void ProjectileLaunched() override { Record(engine_, "ProjectileLaunched"); }
    void ApplyHitEffect() override { Record(engine_, "ApplyHitEffect"); }
    // Logs without freeing anything: the RecordingVisualizers that made the visual still owns it,
    // so pointers to it stay valid and later calls are still logged.
    void DestroyVisualizer() override { Record(engine_, "DestroyVisualizer"); }

    void InitializeFieldEffect(const CardStat&, Lockstep::Math::Vector2Fixed origin) override;
    void InitializeUnitEffect(Unit&) override { Record(engine_, "InitializeUnitEffect", RecordText{"{Unit}"}); }
    void RemoveFieldEffectNow() override { Record(engine_, "RemoveFieldEffectNow"); }
    void RemoveUnitEffectNow(Unit&) override { Record(engine_, "RemoveUnitEffectNow", RecordText{"{Unit}"}); }
    // A query that is logged too, so each time the simulation asks adds a line.
    int64_t GetTargetReticleRadius() override {
        Record(engine_, "GetTargetReticleRadius");
        return reticleRadius;
    }

    // Held per visual: changing it affects the answers of this one alone.
    int64_t reticleRadius = 1000;   // the answer of GetTargetReticleRadius

private:
    Platform::Engine& engine_;
};

// Owns the recording visuals a factory made, named "<Kind>#<n>" in creation order.
class RecordingVisualizers {
public:
    explicit RecordingVisualizers(Platform::Engine& engine) : engine_(engine) {}
    // The reference stays valid as long as this object lives: elements are held by unique_ptr, so
    // growth of the vector moves the pointers and not the visuals, and no method removes one.
    RecordingVisualizer& Make(std::string_view kind);
    // In creation order, so the visual named "#n" is at index n - 1, whatever its kind.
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

    // The factory keeps ownership of the visual, so the caller must not delete the pointer.
    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;
    // Loads nothing, and no Create method here checks for it, so visuals can be made without this
    // call.
    void LoadUnitResources(int32_t unitIdentifier) override { Record(engine_, "LoadUnitResources", unitIdentifier); }
    // Chosen over the unit overload by the Projectile argument and the lack of a player index.
    IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) override;
    Platform::GameObject* CreateDummyVisualizer(int32_t unitIdentifier) override;

    const RecordingVisualizers& visuals() const noexcept { return visuals_; }

private:
    Platform::Engine& engine_;
    // One list for units, effects and projectiles, which therefore share a single run of numbers.
    RecordingVisualizers visuals_;
};

// Spells ("SpellVisualizer#n"); a dummy visual is an object "Dummy spell <id>".
class HeadlessSpellVisualizerFactory final : public SpellVisualizerFactory, public StandIn {
public:
    explicit HeadlessSpellVisualizerFactory(Platform::Engine& engine)
        : StandIn("SpellVisualizerFactory"), engine_(engine), visuals_(engine) {}

    // The visual belongs to this factory and lasts until the factory is destroyed, even after the
    // spell has ended.
    ISpellVisualizer* CreateVisualizer(int32_t cardId, Spell& spell) override;
    Platform::GameObject* CreateDummyVisualizer(int32_t cardId) override;

    const RecordingVisualizers& visuals() const noexcept { return visuals_; }

private:
    Platform::Engine& engine_;
    // Separate from the unit factory's list: the first spell is "SpellVisualizer#1" however many
    // units came before it.
    RecordingVisualizers visuals_;
};

}  // namespace Quarrystone::Drovn::Game
