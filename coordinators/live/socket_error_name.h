#pragma once
// The name of a socket error code in the connection's error texts ("ConnectionRefused",
// "ConnectionReset", ...), after the socket error names that peers and logs know.

#include <string>
#include <system_error>

namespace Quarrystone::Drovn::Game {

std::string SocketErrorName(const std::error_code& error);

}  // namespace Quarrystone::Drovn::Game
