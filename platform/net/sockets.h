#pragma once
// What the live connections need of TCP and UDP beyond what Asio offers: name resolution with
// a text for its failure, connects that cannot hang for minutes (a blocking one for the
// connection polled on the main thread, an asynchronous one for the I/O threads), a check for
// a peer that closed a polled connection, the UDP side channel, and the names of socket
// error codes that the connections put into their error texts.

#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace Quarrystone::Platform {

// A name such as "ConnectionRefused", "TimedOut" or "ConnectionReset" for a socket error.
std::string SocketErrorName(const std::error_code& error);

struct ResolvedHost {
    std::vector<asio::ip::address> addresses;   // in the resolver's order, each address once
    std::string error;                          // the resolver's message when it failed
};

// Blocking lookup of a host name or literal address (a literal needs no lookup).
ResolvedHost ResolveHost(asio::io_context& context, const std::string& host);

// Opens `socket` for the endpoint's family and connects it on the calling thread, waiting at
// most `timeout`; a connect still pending then fails with asio::error::timed_out and the
// socket is closed, as it is after every failure. On success the socket is left non-blocking,
// ready to be polled.
std::error_code ConnectWithTimeout(asio::ip::tcp::socket& socket, const asio::ip::tcp::endpoint& endpoint,
                                   std::chrono::milliseconds timeout);

// Starts an asynchronous connect (opening the socket for the endpoint's family when it is
// closed) that fails with asio::error::timed_out once `timeout` has passed. `done` runs once,
// on an I/O thread of the socket's context; the socket must stay alive, and be left alone by
// the caller, until it has run.
void AsyncConnectWithTimeout(asio::ip::tcp::socket& socket, const asio::ip::tcp::endpoint& endpoint,
                             std::chrono::milliseconds timeout, std::function<void(std::error_code)> done);

// For a connected non-blocking socket with no bytes waiting: true when the peer has closed its
// side or the connection has failed, false while it is open (nothing is consumed).
bool PeerHasClosed(asio::ip::tcp::socket& socket);

// Opens the UDP side channel: a socket of `protocol` bound to `localPort` on any address, with
// a receive buffer of `receiveBufferBytes`, connected to `remote` so that it exchanges
// datagrams with that peer only, and non-blocking for polling.
std::error_code OpenUdpChannel(asio::ip::udp::socket& socket, asio::ip::udp protocol, unsigned short localPort,
                               int receiveBufferBytes, const asio::ip::udp::endpoint& remote);

}  // namespace Quarrystone::Platform
