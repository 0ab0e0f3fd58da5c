#pragma once
// The battle presentation as the coordinators and the controller reach it: the audio manager,
// the battle camera control, the battlefield loader and asset tracker, the visualizer factories
// with their dummy visuals, and the engine position of a simulated one. The simulation's own
// views (IUnitVisualizer and the rest) are in battle/view; the headless stand-ins in
// presentation/headless/ implement them by recording every call.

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
#include "platform/engine/instance.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayUI;
class NavigationBlocker;

// The engine has no camera type of its own yet: a camera is the object that carries it.
using Camera = Platform::GameObject;

namespace Vector2FixedEngineExtensions {
// (X / 1000, 0, Y / 1000) as an engine position.
glm::vec3 ToVector3(Lockstep::Math::Vector2Fixed vector) noexcept;
}  // namespace Vector2FixedEngineExtensions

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
    // Cross-fades to the named music clip.
    virtual void PlayNewMusic(const std::string& /*name*/) {}

    std::string inGameMusic = "InGameMusic";   // the battle's music clip
};

// The battle camera of one side.
class DrovnCameraControl : public Platform::Component {
public:
    virtual void AssignPlayerIndex(int32_t playerIndex) = 0;
    virtual void RegisterGameplayUI(GameplayUI* gameplayUI) = 0;
    // Pans to a world point; once within a unit of it the landing reticle of the card shows
    // there.
    virtual void SetChaseObjectPosition(glm::vec3 /*position*/, int32_t /*cardId*/) {}
    // One frame's scroll toward the far or the own end of the field (a drag at a screen edge).
    virtual void ScrollUp() {}
    virtual void ScrollDown() {}

    // Class-wide: the battle cameras by side (entry 0 and 1), each empty when none.
    struct Shared {
        std::array<Platform::Ref<DrovnCameraControl>, 2> drovnCameras;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    Platform::Ref<Camera> theCamera;
    // The battle interface registered with this camera (read).
    Platform::Ref<GameplayUI> gameplayUI;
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

// The unit visualizer factory with its dummy visuals (assets loaded before a battle).
class UnitVisualizerFactory : public IUnitVisualizerFactory {
public:
    // The visual of a unit without a simulated object, or null when there is none.
    virtual Platform::GameObject* CreateDummyVisualizer(int32_t unitIdentifier) = 0;
};

class SpellVisualizerFactory : public ISpellVisualizerFactory {
public:
    virtual Platform::GameObject* CreateDummyVisualizer(int32_t cardId) = 0;
};

}  // namespace Quarrystone::Drovn::Game
