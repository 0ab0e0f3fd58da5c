/*
 * Resolves names, connects TCP sockets within a time limit, probes them for a closed peer and sets
 * up UDP sockets, reporting socket failures as error codes or text. The blocking connect puts the
 * socket in non-blocking mode and waits in `poll`; the asynchronous one runs a connect against a
 * timer, both sharing one strand and one heap-held state. Either way an expired wait closes the
 * socket and comes out as `timed_out`.
 */
#include "platform/net/sockets.h"

#include <asio/bind_executor.hpp>
#include <asio/error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace Quarrystone::Platform {

std::string SocketErrorName(const std::error_code& error) {
    namespace e = asio::error;
    struct Name {
        std::error_code code;
        const char* name;
    };
    const Name names[] = {
        {e::connection_refused, "ConnectionRefused"},
        {e::timed_out, "TimedOut"},
        {e::connection_reset, "ConnectionReset"},
        {e::connection_aborted, "ConnectionAborted"},
        {e::host_unreachable, "HostUnreachable"},
        {e::network_unreachable, "NetworkUnreachable"},
        {e::network_down, "NetworkDown"},
        {e::network_reset, "NetworkReset"},
        {e::not_connected, "NotConnected"},
        {e::already_connected, "IsConnected"},
        {e::already_started, "AlreadyInProgress"},
        {e::in_progress, "InProgress"},
        {e::would_block, "WouldBlock"},
        {e::shut_down, "Shutdown"},
        {e::operation_aborted, "OperationAborted"},
        {e::address_in_use, "AddressAlreadyInUse"},
        {e::address_family_not_supported, "AddressFamilyNotSupported"},
        {e::access_denied, "AccessDenied"},
        {e::message_size, "MessageSize"},
        {e::no_buffer_space, "NoBufferSpaceAvailable"},
        {e::bad_descriptor, "NotSocket"},
        {e::not_socket, "NotSocket"},
        {e::invalid_argument, "InvalidArgument"},
        {e::host_not_found, "HostNotFound"},
        {e::host_not_found_try_again, "TryAgain"},
        {e::no_data, "NoData"},
        {e::no_recovery, "NoRecovery"},
        {e::eof, "ConnectionReset"},
    };
    if (!error) return "Success";
    // Codes compare by category as well as value, and the first match wins. An end of file shares
    // its name with a reset, and a code outside the table gets the general name below.
    for (const Name& name : names) {
        if (error == name.code) return name.name;
    }
    return "SocketError";
}

ResolvedHost ResolveHost(asio::io_context& context, const std::string& host) {
    ResolvedHost result;
    std::error_code error;
    const asio::ip::address literal = asio::ip::make_address(host, error);
    if (!error) {
        result.addresses.push_back(literal);
        return result;
    }
    asio::ip::tcp::resolver resolver(context);
    const auto entries = resolver.resolve(host, "", error);
    if (error) {
        result.error = error.message();
        return result;
    }
    for (const auto& entry : entries) {
        const asio::ip::address address = entry.endpoint().address();
        // The resolver may list an address more than once, for instance once per socket type, so
        // repeats are dropped while the order is kept.
        if (std::find(result.addresses.begin(), result.addresses.end(), address) == result.addresses.end()) {
            result.addresses.push_back(address);
        }
    }
    return result;
}

std::error_code ConnectWithTimeout(asio::ip::tcp::socket& socket, const asio::ip::tcp::endpoint& endpoint,
                                   std::chrono::milliseconds timeout) {
    std::error_code error;
    std::error_code ignored;
    if (socket.is_open()) socket.close(ignored);
    socket.open(endpoint.protocol(), error);
    // Must come before the connect: on a blocking socket the call below would itself wait for the
    // handshake and `timeout` would have no effect.
    if (!error) socket.non_blocking(true, error);
    if (error) {
        socket.close(ignored);
        return error;
    }
    // Straight to the system: Asio's own blocking connect waits for the handshake without end.
    if (::connect(socket.native_handle(), endpoint.data(), static_cast<socklen_t>(endpoint.size())) != 0) {
        error = std::error_code(errno, asio::error::get_system_category());
    }
    // An interrupted connect goes on in the background just like one in progress, so it is waited
    // for and not started again.
    if (error == asio::error::in_progress || error == asio::error::would_block || error == asio::error::interrupted) {
        pollfd watch{socket.native_handle(), POLLOUT, 0};
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int ready = 0;
        for (;;) {
            // The deadline is fixed, so a signal does not extend the wait: with 500 ms allowed and
            // a signal after 200, the next poll gets about 300. The clamp to 0 matters because a
            // negative time makes `poll` wait without limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            ready = ::poll(&watch, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
            if (ready >= 0 || errno != EINTR) break;
        }
        if (ready == 0) {
            error = asio::error::timed_out;
        } else if (ready < 0) {
            error = std::error_code(errno, asio::error::get_system_category());
        } else {
            // Writable only means that the connect has ended, not that it succeeded; SO_ERROR
            // holds its outcome, 0 for a connection.
            int pending = 0;
            socklen_t size = sizeof pending;
            if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_ERROR, &pending, &size) != 0) pending = errno;
            error = pending == 0 ? std::error_code{} : std::error_code(pending, asio::error::get_system_category());
        }
    }
    if (error) socket.close(ignored);
    return error;
}

void AsyncConnectWithTimeout(asio::ip::tcp::socket& socket, const asio::ip::tcp::endpoint& endpoint,
                             std::chrono::milliseconds timeout, std::function<void(std::error_code)> done) {
    // The connect's and the timer's completions run on one strand, so that the one that comes
    // second sees what the first did.
    struct Attempt {
        // The timer is built from the strand, so the strand must stay declared before it: members
        // are initialised in declaration order.
        explicit Attempt(const asio::any_io_executor& executor) : strand(executor), timer(strand) {}
        asio::strand<asio::any_io_executor> strand;
        asio::steady_timer timer;
        bool finished = false;
        bool timedOut = false;
        std::function<void(std::error_code)> done;
    };
    // Each handler holds a share of the attempt, which therefore outlives this call and goes away
    // with the last handler. The socket is held by reference only.
    auto attempt = std::make_shared<Attempt>(socket.get_executor());
    attempt->done = std::move(done);

    std::error_code error;
    if (!socket.is_open()) socket.open(endpoint.protocol(), error);
    if (error) {
        // Posted even though the failure is already known, so that `done` does not run inside the
        // caller's own call.
        asio::post(attempt->strand, [attempt, error] { attempt->done(error); });
        return;
    }
    // Both begin on the strand too: a time-out already due must not close the socket while the
    // connect is still being started on this thread.
    asio::post(attempt->strand, [attempt, &socket, endpoint, timeout] {
        attempt->timer.expires_after(timeout);
        attempt->timer.async_wait(asio::bind_executor(attempt->strand, [attempt, &socket](std::error_code waited) {
            // A cancelled wait arrives with an error. `finished` covers the other case: the timer
            // had expired and its handler was already queued when the connect completed, too late
            // for the cancel, and the connected socket must not be closed then.
            if (waited || attempt->finished) return;
            attempt->timedOut = true;
            std::error_code ignored;
            socket.close(ignored);   // the connect completes with "aborted"
        }));
        socket.async_connect(endpoint, asio::bind_executor(attempt->strand, [attempt](std::error_code result) {
            attempt->finished = true;
            attempt->timer.cancel();
            // The flag outranks the result. Even a connect that succeeded just before the time-out
            // ran is reported as timed out, because its socket has been closed by then.
            attempt->done(attempt->timedOut ? std::error_code(asio::error::timed_out) : result);
        }));
    });
}

bool PeerHasClosed(asio::ip::tcp::socket& socket) {
    if (!socket.is_open()) return true;
    char byte = 0;
    // MSG_PEEK leaves the byte for the next real read, and MSG_DONTWAIT keeps the call from
    // blocking. Zero bytes is the peer's orderly close; the errors that mean "nothing yet" or
    // "interrupted" count as open.
    const ssize_t got = ::recv(socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) return false;
    if (got == 0) return true;
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

std::error_code OpenUdpChannel(asio::ip::udp::socket& socket, asio::ip::udp protocol, unsigned short localPort,
                               int receiveBufferBytes, const asio::ip::udp::endpoint& remote) {
    std::error_code error;
    std::error_code ignored;
    if (socket.is_open()) socket.close(ignored);
    socket.open(protocol, error);
    // Each step runs only if those before it succeeded, so `error` keeps the first failure. The
    // bind precedes the connect, which would otherwise pick a local port itself; a `localPort` of
    // 0 leaves the choice to the system.
    if (!error) socket.bind(asio::ip::udp::endpoint(protocol, localPort), error);
    if (!error) socket.set_option(asio::socket_base::receive_buffer_size(receiveBufferBytes), error);
    if (!error) socket.connect(remote, error);
    if (!error) socket.non_blocking(true, error);
    if (error) socket.close(ignored);
    return error;
}

}  // namespace Quarrystone::Platform
