#pragma once
// The battle presentation as the coordinators and the controller reach it: the audio manager,
// the battle camera control, the battlefield loader and asset tracker, the visualizer factories
// with their dummy visuals, and the engine position of a simulated one. The simulation's own
// views (IUnitVisualizer and the rest) are in battle/view; the headless stand-ins in
// presentation/headless/ implement them by recording every call.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"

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
    // Plays a named interface sound once on the interface channel.
    virtual void PlayUISound(const std::string& /*name*/, float /*pitch*/) {}
    // The same, not restarted while the interface channel plays when playIfPlaying is false.
    virtual void PlayUISound(std::string_view /*name*/, bool /*playIfPlaying*/) {}
    // The options' volumes (0 to 1), applied at once to what plays.
    virtual void SetSFXVolume(float /*volume*/) {}
    virtual void SetMusicVolume(float /*volume*/) {}
    // The named clip (its length is how long a sound of it lasts); none when unknown.
    virtual Platform::AudioClipPtr FindAudioClipByName(std::string_view /*name*/) { return nullptr; }
    // Cross-fades to the named music clip.
    virtual void PlayNewMusic(const std::string& /*name*/) {}
    // The crowd's cheer at a battle's end, whatever its outcome.
    virtual void PlayVictoryCheer() {}

    std::string inGameMusic = "InGameMusic";       // the battle's music clip
    std::string mainMenuMusic = "MainMenuMusic";   // the menu's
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
    // The visual of a spell card for aiming (its target reticle's radius), or null when the card
    // has none.
    virtual ISpellVisualizer* GetSpellVisualizer(int32_t /*cardId*/) { return nullptr; }
};

// The ring laid on a capture point, castle or tower while a card that may land there is staged.
// SetColor tints every renderer below it with colors[colorIndex], keeping each one's alpha; an
// index outside the list is refused with a warning. colorIndex keeps the last one set (-1: none).
class CapturePointHighlight : public Platform::Component {
public:
    virtual void SetColor(int32_t index);

    std::vector<glm::vec4> colors;
    int32_t colorIndex = -1;
};

// What a mana-boost spark is made of: its particle effects, set by its template.
class ManaBoostEffect : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> primaryStartEffect;
    Platform::Ref<Platform::ParticleSystem> trailEffect;
    Platform::Ref<Platform::ParticleSystem> endEffect;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(primaryStartEffect);
        visit(trailEffect);
        visit(endEffect);
    }
};

// What a castle's visual reports when its castle takes damage: every battle display registered
// with a battle camera hears it once (each flashes only for its own side).
void ReportCastleDamaged(Platform::Engine& engine, int32_t damagedPlayerIndex);

}  // namespace Quarrystone::Drovn::Game
