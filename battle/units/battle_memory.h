#pragma once
// The battle's memory: what its objects own (a unit's stats modifier and shared stat modifiers,
// its effect lists, a spell's shell lists) comes from blocks the battle keeps, so that deploying
// a unit or casting a spell in mid-battle takes nothing from the heap once the blocks hold the
// battle's population. A piece given back goes on the free list of its size class and serves
// the next request of that class; the blocks go back to the heap when the battle ends.
//
// Everything taken must be given back before the memory goes (the battle destroys its objects
// first); debug builds check it. Under the address sanitizer every piece is a heap allocation of
// its own, so that overruns and uses after the battle stay caught.
//
// `BattleAllocator`, `BattleOwned` and `MakeBattleShared` without a memory use the heap, for
// objects built outside a battle (tests, tools).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DROVN_BATTLE_MEMORY_FROM_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROVN_BATTLE_MEMORY_FROM_BLOCKS 0
#endif
#endif
#ifndef DROVN_BATTLE_MEMORY_FROM_BLOCKS
#define DROVN_BATTLE_MEMORY_FROM_BLOCKS 1
#endif

namespace Quarrystone::Drovn::Game {

class BattleMemory {
public:
    BattleMemory() = default;
    BattleMemory(const BattleMemory&) = delete;
    BattleMemory& operator=(const BattleMemory&) = delete;
    ~BattleMemory();

    // A piece of at least size bytes at the given alignment (a power of two); given back by
    // Give with the same size and alignment.
    void* Take(std::size_t size, std::size_t alignment);
    void Give(void* piece, std::size_t size, std::size_t alignment) noexcept;

    // Memory that stays until the battle ends and is never given back: the battle objects'.
    void* TakeForGood(std::size_t size, std::size_t alignment);

    // Pieces taken by Take and not yet given back.
    std::size_t Outstanding() const noexcept { return outstanding_; }

private:
    // Size classes 16, 32, … 4096 bytes at up to 16-byte alignment; larger or more aligned
    // pieces are heap allocations of their own.
    static constexpr std::size_t kSmallestClass = 16;
    static constexpr std::size_t kClassCount = 9;
    static constexpr std::size_t kClassAlignment = 16;
    static std::size_t ClassOf(std::size_t size) noexcept;
    static bool FromClasses(std::size_t size, std::size_t alignment) noexcept {
        return DROVN_BATTLE_MEMORY_FROM_BLOCKS && alignment <= kClassAlignment &&
               size <= (kSmallestClass << (kClassCount - 1));
    }

    struct FreePiece {
        FreePiece* next;
    };

    void* Bump(std::size_t size, std::size_t alignment);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    // The first block holds a whole battle of the bundled rules' size (its objects take about
    // 270 KiB), so that its deployments take nothing from the heap after the battle's start.
    std::size_t nextBlockSize_ = 512 * 1024;
    std::array<FreePiece*, kClassCount> freeLists_{};
    std::size_t outstanding_ = 0;
};

// A standard allocator on a battle's memory, or on the heap without one. Containers take it
// along when moved or assigned, so a list keeps the memory it was built with.
template <class T>
class BattleAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    BattleAllocator() noexcept = default;
    explicit BattleAllocator(BattleMemory* memory) noexcept : memory_(memory) {}
    template <class U>
    BattleAllocator(const BattleAllocator<U>& other) noexcept : memory_(other.memory()) {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if (memory_ == nullptr) return std::allocator<T>().allocate(n);
        return static_cast<T*>(memory_->Take(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (memory_ == nullptr)
            std::allocator<T>().deallocate(p, n);
        else
            memory_->Give(p, n * sizeof(T), alignof(T));
    }

    BattleMemory* memory() const noexcept { return memory_; }
    friend bool operator==(const BattleAllocator& a, const BattleAllocator& b) noexcept {
        return a.memory_ == b.memory_;
    }

private:
    BattleMemory* memory_ = nullptr;
};

template <class T>
using BattleList = std::vector<T, BattleAllocator<T>>;

// Deletes an object made by MakeBattleOwned: gives its piece back to the battle's memory, or
// to the heap. It keeps the size of the object made, so an owner of a base class (with a
// virtual destructor) gives back the whole piece. A std::unique_ptr's default deleter converts
// to it (the heap).
template <class T>
struct BattleDelete {
    BattleMemory* memory = nullptr;
    std::size_t size = sizeof(T);
    std::size_t alignment = alignof(T);

    BattleDelete() noexcept = default;
    explicit BattleDelete(BattleMemory* memory) noexcept : memory(memory) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    BattleDelete(std::default_delete<U>) noexcept {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    BattleDelete(const BattleDelete<U>& other) noexcept
        : memory(other.memory), size(other.size), alignment(other.alignment) {
        static_assert(std::is_same_v<T, U> || std::has_virtual_destructor_v<T>,
                      "a battle-owned object is deleted through a base without a virtual destructor");
    }

    void operator()(T* object) const noexcept {
        static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
        if (memory == nullptr) {
            delete object;
            return;
        }
        // The piece starts at the most derived object, wherever the base lies in it.
        void* piece;
        if constexpr (std::is_polymorphic_v<T>)
            piece = dynamic_cast<void*>(object);
        else
            piece = object;
        object->~T();
        memory->Give(piece, size, alignment);
    }
};

template <class T>
using BattleOwned = std::unique_ptr<T, BattleDelete<T>>;

template <class T, class... A>
BattleOwned<T> MakeBattleOwned(BattleMemory* memory, A&&... args) {
    if (memory == nullptr) return BattleOwned<T>(new T(std::forward<A>(args)...));
    void* piece = memory->Take(sizeof(T), alignof(T));
    try {
        return BattleOwned<T>(::new (piece) T(std::forward<A>(args)...), BattleDelete<T>(memory));
    } catch (...) {
        memory->Give(piece, sizeof(T), alignof(T));
        throw;
    }
}

// A shared object whose object and count share one piece of the battle's memory.
template <class T, class... A>
std::shared_ptr<T> MakeBattleShared(BattleMemory* memory, A&&... args) {
    return std::allocate_shared<T>(BattleAllocator<T>(memory), std::forward<A>(args)...);
}

// A list lent out of a spare one that its owner keeps (a service or the battle): empty when
// lent, used within one call and handed back with the capacity it reached, so that repeated
// calls stop allocating. A call made while an outer call holds the spare gets a list of its own.
template <class T>
class BorrowedList {
public:
    explicit BorrowedList(std::vector<T>& spare) noexcept : spare_(spare), list_(std::move(spare)) { list_.clear(); }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    ~BorrowedList() {
        if (list_.capacity() >= spare_.capacity()) {
            list_.clear();
            spare_ = std::move(list_);
        }
    }

    std::vector<T>& operator*() noexcept { return list_; }
    std::vector<T>* operator->() noexcept { return &list_; }

private:
    std::vector<T>& spare_;
    std::vector<T> list_;
};

}  // namespace Quarrystone::Drovn::Game
