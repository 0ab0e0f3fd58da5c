/*
 * Runs one io_context on a fixed set of threads; a work guard keeps idle threads inside `run()`
 * until Shutdown() drops it, stops the context and joins them.
 */
#include "platform/net/net_io.h"

#include <algorithm>

namespace Quarrystone::Platform {

NetIo::NetIo(int ioThreads) : work_(asio::make_work_guard(context_)) {
    const auto count = static_cast<std::size_t>(std::max(ioThreads, 1));
    threads_.reserve(count);
    ids_.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) {
            threads_.emplace_back([this] { context_.run(); });
            ids_.push_back(threads_.back().get_id());
        }
    } catch (...) {
        Shutdown();   // a thread that could not start must not leave the others unjoined
        throw;
    }
}

NetIo::~NetIo() {
    Shutdown();
}

bool NetIo::IsIoThread() const noexcept {
    const auto self = std::this_thread::get_id();
    return std::find(ids_.begin(), ids_.end(), self) != ids_.end();
}

void NetIo::Shutdown() {
    // The guard doubles as the flag for a shutdown already begun, so a second call returns before
    // touching context or threads.
    if (!work_) return;
    work_.reset();
    context_.stop();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace Quarrystone::Platform
