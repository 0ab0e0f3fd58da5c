#pragma once
// The state of a client connection that carries length-prefixed records: the relay's
// SerializedConnection and the clan chat's TcpClientSerializedConnection share it.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

enum class ConnectionState : int32_t {
    Unconnected = 0,
    Connecting = 1,
    Connected = 2,
    Disconnecting = 3,  // no operation enters it
    Error = 4,
};

}  // namespace Quarrystone::Drovn::Game
