#include "platform/services/frame_queue.h"

#include <iterator>

namespace Quarrystone::Platform {

void FrameQueue::Post(std::function<void()> work) {
    if (work) queued_.push_back(std::move(work));
}

void FrameQueue::Pump() {
    if (pumping_) return;
    pumping_ = true;
    running_.clear();
    running_.swap(queued_);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        auto work = std::move(running_[i]);
        try {
            work();
        } catch (...) {
            // The rest of this frame's work runs at the next Pump, ahead of what came since.
            queued_.insert(queued_.begin(), std::make_move_iterator(running_.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                           std::make_move_iterator(running_.end()));
            running_.clear();
            pumping_ = false;
            throw;
        }
    }
    running_.clear();
    pumping_ = false;
}

}  // namespace Quarrystone::Platform
