#pragma once
// The buttons that start server requests: while a request is pending, every one of them that is
// interactable is switched off at once, and the next enabling pass switches on again exactly those.
// There is no nesting count: after two disabling passes one enabling pass switches every
// remembered button on.
//
//   button.object().Add<ButtonLimiter>();            // on each server button
//   ButtonLimiter::DisableServerButtons(engine, url);  // the request base, as a request starts
//   ButtonLimiter::EnableServerButtons(engine);        // and as it ends

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace Quarrystone::Drovn::Game {

class ButtonLimiter : public Platform::Component {
public:
    // Each limiter of the collection, in list order, whose button is interactable: made
    // non-interactable, its onUninteractible run, remembered. Buttons already off are left alone
    // and not remembered. `reason` (the request's address) is not used.
    static void DisableServerButtons(Platform::Engine& engine, std::string_view reason);
    // Each remembered limiter: its button made interactable, its onInteractible run; then none is
    // remembered.
    static void EnableServerButtons(Platform::Engine& engine);

    // Every live limiter, and those the last disabling passes switched off.
    static const std::vector<Platform::Ref<ButtonLimiter>>& ButtonCollection(Platform::Engine& engine);
    static const std::vector<Platform::Ref<ButtonLimiter>>& DisabledButtons(Platform::Engine& engine);

    Platform::Ref<Platform::Button> myButton;   // the button on the same object, found at creation
    std::function<void()> onInteractible, onUninteractible;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace Quarrystone::Drovn::Game
