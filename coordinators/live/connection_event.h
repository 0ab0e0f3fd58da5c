#pragma once
// The events of a connection: the engine layer's one event type (safe to subscribe, unsubscribe
// and raise from any thread; a callback unsubscribed while the event is being raised is not
// called afterwards).

#include "platform/engine/event.h"

namespace Quarrystone::Drovn::Game {

template <class... Args>
using ConnectionEvent = Platform::Event<Args...>;

}  // namespace Quarrystone::Drovn::Game
