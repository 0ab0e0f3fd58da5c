/*
 * Hands out memory from large blocks by moving a pointer forward, and recycles returned pieces
 * through one free list per power-of-two size class. Requests that are too large or too strictly
 * aligned for the classes go to the heap, but are counted in the same way. Size and alignment
 * alone decide the route, so both must be the same when a piece is given back.
 */
#include "battle/units/battle_memory.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace Quarrystone::Drovn::Game {

BattleMemory::~BattleMemory() {
    // A piece still held now would be used after its battle's end.
    assert(outstanding_ == 0 && "battle memory outlived by what it holds");
}

// The index of the smallest class that fits: 40 bytes round up to 64, and 6 - 4 gives class 2,
// which is 16 << 2 = 64. Sizes from 0 to 16 share class 0.
std::size_t BattleMemory::ClassOf(std::size_t size) noexcept {
    const std::size_t rounded = std::bit_ceil(std::max(size, kSmallestClass));
    return static_cast<std::size_t>(std::countr_zero(rounded) - std::countr_zero(kSmallestClass));
}

void* BattleMemory::Take(std::size_t size, std::size_t alignment) {
    if (!FromClasses(size, alignment)) {
        void* piece = alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? ::operator new(size, std::align_val_t(alignment))
                                                                   : ::operator new(size);
        ++outstanding_;
        return piece;
    }
    const std::size_t sizeClass = ClassOf(size);
    void* piece;
    if (FreePiece* free = freeLists_[sizeClass]) {
        freeLists_[sizeClass] = free->next;
        piece = free;
    } else {
        // The full class size is taken, not the requested one, so that the piece can later serve
        // any request of its class.
        piece = Bump(kSmallestClass << sizeClass, kClassAlignment);
    }
    ++outstanding_;
    return piece;
}

void BattleMemory::Give(void* piece, std::size_t size, std::size_t alignment) noexcept {
    if (piece == nullptr) return;
    --outstanding_;
    if (!FromClasses(size, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(piece, std::align_val_t(alignment));
        else
            ::operator delete(piece);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    // The link is written into the returned piece itself, so its old contents are lost and the
    // list needs no memory of its own.
    freeLists_[sizeClass] = ::new (piece) FreePiece{freeLists_[sizeClass]};
}

void* BattleMemory::TakeForGood(std::size_t size, std::size_t alignment) { return Bump(size, alignment); }

void* BattleMemory::Bump(std::size_t size, std::size_t alignment) {
    auto padding = [&] {
        // Bytes up to the next multiple of the alignment: an address ending in 9 with alignment 8
        // gives 7. The mask works just for powers of two.
        return static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
    };
    if (next_ == nullptr || padding() + size > left_) {
        // The extra alignment bytes leave room for padding whatever address the new block starts
        // at. What was left of the previous block is not used again.
        const std::size_t blockSize = std::max(nextBlockSize_, size + alignment);
        if (blocks_.empty()) blocks_.reserve(32);
        blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[blockSize]));
        next_ = blocks_.back().get();
        left_ = blockSize;
        // Each block twice the last, up to a megabyte: a battle needs a few.
        nextBlockSize_ = std::min<std::size_t>(2 * nextBlockSize_, std::size_t{1} << 20);
    }
    const std::size_t pad = padding();
    std::byte* memory = next_ + pad;
    next_ = memory + size;
    left_ -= pad + size;
    return memory;
}

}  // namespace Quarrystone::Drovn::Game
