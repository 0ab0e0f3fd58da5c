#pragma once
// A first-in first-out queue in one ring of slots that doubles when full and never shrinks:
// a queue that fills and empties at a steady rate stops allocating once the ring holds its
// longest run. A taken element's slot is left empty (moved from, then reset), so that the ring
// keeps nothing alive that has left the queue.

#include <cstddef>
#include <utility>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Collections {

template <class T>
class RingQueue {
public:
    RingQueue() = default;
    explicit RingQueue(std::size_t capacity) { slots_.resize(capacity); }

    bool empty() const noexcept { return count_ == 0; }
    std::size_t size() const noexcept { return count_; }
    std::size_t capacity() const noexcept { return slots_.size(); }

    void push_back(T value) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(value);
        ++count_;
    }

    // The oldest element. InvalidOperationException when the queue is empty.
    T& front() {
        if (count_ == 0) throw InvalidOperationException("Queue empty.");
        return slots_[head_];
    }

    // Removes and returns the oldest element. InvalidOperationException when the queue is empty.
    T pop_front() {
        T value = std::move(front());
        slots_[head_] = T();
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return value;
    }

    void clear() {
        while (count_ > 0) pop_front();
        head_ = 0;
    }

private:
    // Unrolls the ring into a list twice as long, oldest first.
    void Grow() {
        std::vector<T> grown(slots_.empty() ? 8 : 2 * slots_.size());
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(grown);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace Quarrystone::Lockstep::Collections
