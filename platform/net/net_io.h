#pragma once
// The socket layer's I/O threads: one io_context run by the number of threads the relay
// transport asks for. Completions of asynchronous socket operations run on those threads;
// whatever the main thread must react to travels back through a `LockedQueue` (or atomic
// flags) and is drained by the owner's per-frame pump. Sockets polled on the main thread use
// the same context without running on it.
//
// Sockets and timers made on `Context()` must be closed and destroyed before the NetIo.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

class NetIo {
public:
    explicit NetIo(int ioThreads = 2);   // at least one thread
    ~NetIo();
    NetIo(const NetIo&) = delete;
    NetIo& operator=(const NetIo&) = delete;

    asio::io_context& Context() noexcept { return context_; }
    int ThreadCount() const noexcept { return static_cast<int>(threads_.size()); }
    bool IsIoThread() const noexcept;

    // Stops the threads and waits for them: a handler already running finishes, no other runs
    // afterwards. Idempotent; the destructor does it too.
    void Shutdown();

private:
    asio::io_context context_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ids_;
};

// A queue filled on any thread and drained on another, each side under one lock.
template <typename T>
class LockedQueue {
public:
    void Push(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

    // Every item queued now, in order; the lock is held only to take them.
    std::deque<T> TakeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }

    // Hands the items one by one to `handle` in order while the lock is held, as a transport
    // does whose handlers must not interleave with a later fill; items pushed by `handle`
    // itself would deadlock, so it must not push to this queue.
    template <typename Handle>
    void DrainLocked(Handle&& handle) {
        std::lock_guard lock(mutex_);
        while (!items_.empty()) {
            T item = std::move(items_.front());
            items_.pop_front();
            handle(std::move(item));
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace Quarrystone::Platform
