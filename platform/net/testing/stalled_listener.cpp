/*
 * Binds a listening socket to a free loopback port and then starts non-blocking connects to it
 * from the same process until its queue has no room. The constructor does all the work; afterwards
 * the object just holds the descriptors, which the destructor closes.
 */
#include "platform/net/testing/stalled_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Quarrystone::Platform::Testing {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

StalledListener::StalledListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("stalled listener: no socket");
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one back into
    // address.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener_);
        // A constructor that throws gets no destructor call, so the socket had to be closed by
        // hand before this.
        throw std::runtime_error("stalled listener: bind or listen failed");
    }
    port_ = ntohs(address.sin_port);

    // A backlog of 0 still takes one connection; a few more make sure the queue is full.
    const sockaddr_in target = Loopback(port_);
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so that a connect which the full queue leaves unanswered returns at once
        // instead of hanging the constructor.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (filler < 0) break;
        ::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof target);
        fillers_.push_back(filler);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));   // let the handshakes land
}

StalledListener::~StalledListener() {
    for (int filler : fillers_) ::close(filler);
    ::close(listener_);
}

}  // namespace Quarrystone::Platform::Testing
