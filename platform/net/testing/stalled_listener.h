#pragma once
// A TCP port on 127.0.0.1 where a connect never completes: the socket listens with the
// smallest backlog, never accepts, and its queue is filled at once by connections of its own,
// so that the kernel drops every further handshake. A client's connect hangs there until its
// own time-out, which is what the connect time-outs are tested against, without leaving the
// machine.

#include <vector>

namespace Quarrystone::Platform::Testing {

class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    int Port() const noexcept { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace Quarrystone::Platform::Testing
