/*
 * Replaces the program's global operator new and delete, so that allocations made through the
 * forms defined here pass one counter before malloc or aligned_alloc serves them. While a trace
 * file is open, each of them also appends its size and call stack to it. The counter and the file
 * descriptor are atomics shared by all threads. Direct malloc calls are not counted.
 */
#include "bench/alloc_counter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
// -1 means no trace file is open, so the descriptor is also the on/off switch.
std::atomic<int> g_traceFile{-1};
thread_local bool t_tracing = false;   // the stack's own writing may allocate: not traced

void TraceStack(std::size_t size) {
    const int file = g_traceFile.load(std::memory_order_relaxed);
    // An allocation made while a stack is being written comes back here and returns at once
    // instead of recursing; it has already been counted.
    if (file < 0 || t_tracing) return;
    t_tracing = true;
    void* frames[48];
    const int count = backtrace(frames, 48);
    char head[48];
    const int length = std::snprintf(head, sizeof head, "=== alloc %zu\n", size);
    // backtrace_symbols_fd writes straight to the descriptor, without the malloc'd array that
    // backtrace_symbols returns.
    if (length > 0 && ::write(file, head, static_cast<std::size_t>(length)) >= 0) backtrace_symbols_fd(frames, count, file);
    t_tracing = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceStack(size);
    // malloc(0) may return null, which would be taken for failure below.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // Size 20 at alignment 16 gives 35 / 16 * 16 = 32; size 0 rounds to 0, so one whole alignment
    // is requested.
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

uint64_t Drovn::Bench::AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

void Drovn::Bench::TraceAllocations(bool on) noexcept {
    const char* path = std::getenv("DROVN_ALLOC_TRACE");
    // A repeated on keeps the open file; a failed open stores -1, so the next on tries again.
    if (on && path && *path && g_traceFile.load() < 0) {
        const int file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        g_traceFile.store(file);
    } else if (!on) {
        // The exchange hands the descriptor to one caller only, so two offs cannot close it twice.
        const int file = g_traceFile.exchange(-1);
        if (file >= 0) ::close(file);
    }
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The nothrow forms too (the standard library's temporary buffers use them): otherwise the
// library's own nothrow new hands out memory that the free above releases, a mismatch under the
// address sanitizer, and those allocations go uncounted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
