#pragma once
// What the small interface behaviours reach of the application: the controller's menu-scene
// notifications, where the battle coordinator's battle stands and the audio manager's interface
// sounds. The toolkit sees the engine layer only, so the application installs a host over its
// controller, coordinator and audio manager (app/toolkit_hosts); without a host the behaviours act
// as when none of them exists.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace Quarrystone::Drovn::Game {

class BehaviourHost {
public:
    virtual ~BehaviourHost() = default;

    // The live application controller and its notifications, sent when the menu scene is made
    // active again after a battle and when a battle scene deactivates it. The events live as long
    // as the controller does.
    struct Controller {
        Platform::Ref<Platform::Component> instance;
        Platform::Event<>* menuSceneActivated = nullptr;
        Platform::Event<>* menuSceneDeactivated = nullptr;
    };
    // None while there is no controller.
    virtual std::optional<Controller> ApplicationController() = 0;

    enum class Battle {
        None,      // no battle coordinator, or one without a simulation context
        Waiting,   // a context that is neither running nor complete
        Started,   // its battle is running or complete
    };
    virtual Battle BattleState() = 0;

    // Plays a named interface sound when the audio manager exists.
    virtual void PlayUISound(std::string_view name, float pitch) = 0;

    // The engine's host (null: none). The application sets it once its controller is live.
    static BehaviourHost* Of(Platform::Engine& engine) { return engine.Statics<Slot>().host.get(); }
    static void Set(Platform::Engine& engine, std::shared_ptr<BehaviourHost> host) {
        engine.Statics<Slot>().host = std::move(host);
    }

private:
    struct Slot {
        std::shared_ptr<BehaviourHost> host;
    };
};

}  // namespace Quarrystone::Drovn::Game
