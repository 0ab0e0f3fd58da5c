#pragma once
// Work handed to the next frame. Pump() runs, in order, what was posted before it started;
// what those calls post runs at the following Pump, so an answer never arrives inside the
// call that asked for it. A Pump from inside a running Pump does nothing. Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

namespace Quarrystone::Platform {

class FrameQueue {
public:
    void Post(std::function<void()> work);
    void Pump();
    std::size_t Pending() const noexcept { return queued_.size(); }

private:
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> running_;
    bool pumping_ = false;
};

}  // namespace Quarrystone::Platform
