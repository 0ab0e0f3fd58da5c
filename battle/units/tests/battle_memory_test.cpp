// The battle's memory: pieces that never overlap and keep their alignment, reuse of what was
// given back, the count of what is still held, and the owners built on it.

#include "battle/units/battle_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Quarrystone::Drovn::Game;

namespace {

struct Piece {
    std::byte* at;
    std::size_t size;
    std::size_t alignment;
    std::byte fill;
};

TEST(BattleMemory, PiecesOfEverySizeAndAlignmentAreAlignedAndNeverOverlap) {
    BattleMemory memory;
    std::vector<Piece> pieces;
    // Sizes across every class, the largest class, beyond it; alignments up to past the classes'.
    const std::size_t sizes[] = {1, 8, 15, 16, 17, 24, 100, 128, 1000, 4095, 4096, 4097, 70000};
    const std::size_t alignments[] = {1, 4, 8, 16, 32, 64};
    int round = 0;
    for (int repeat = 0; repeat < 3; ++repeat)
        for (std::size_t size : sizes)
            for (std::size_t alignment : alignments) {
                auto* at = static_cast<std::byte*>(memory.Take(size, alignment));
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0u) << size << " at " << alignment;
                const auto fill = static_cast<std::byte>(++round);
                std::memset(at, static_cast<int>(fill), size);
                pieces.push_back({at, size, alignment, fill});
                // Give every third piece back at once, so that later ones reuse its place.
                if (round % 3 == 0) {
                    memory.Give(at, size, alignment);
                    pieces.pop_back();
                }
            }
    for (const Piece& piece : pieces)
        for (std::size_t i = 0; i < piece.size; ++i)
            ASSERT_EQ(piece.at[i], piece.fill) << "a piece of " << piece.size << " was overwritten at " << i;
    EXPECT_EQ(memory.Outstanding(), pieces.size());
    for (const Piece& piece : pieces) memory.Give(piece.at, piece.size, piece.alignment);
    EXPECT_EQ(memory.Outstanding(), 0u);
}

TEST(BattleMemory, APieceGivenBackServesTheNextRequestOfItsSizeClass) {
    if (!DROVN_BATTLE_MEMORY_FROM_BLOCKS) GTEST_SKIP() << "the address sanitizer's build gives every piece a heap allocation of its own, "
                        "so that the sanitizer sees each one; the size classes are tested in the other builds";
    BattleMemory memory;
    void* first = memory.Take(40, 8);
    memory.Give(first, 40, 8);
    EXPECT_EQ(memory.Take(64, 16), first);  // 40 and 64 share the 64-byte class
    void* other = memory.Take(40, 8);
    EXPECT_NE(other, first);
}

TEST(BattleMemory, ListsOnTheMemoryGiveBackWhatTheyHeldAndKeepTheirMemoryWhenMoved) {
    BattleMemory memory;
    {
        BattleList<int64_t> list{BattleAllocator<int64_t>(&memory)};
        for (int64_t i = 0; i < 1000; ++i) list.push_back(i);
        EXPECT_EQ(memory.Outstanding(), 1u);  // the grown list holds one piece; the smaller ones went back

        BattleList<int64_t> moved;
        moved = std::move(list);
        EXPECT_EQ(moved.get_allocator().memory(), &memory);
        EXPECT_EQ(moved.back(), 999);
    }
    EXPECT_EQ(memory.Outstanding(), 0u);

    // Without a memory, the heap.
    BattleList<int64_t> onHeap;
    onHeap.assign(100, 7);
    EXPECT_EQ(onHeap.get_allocator().memory(), nullptr);
    EXPECT_EQ(memory.Outstanding(), 0u);
}

struct Counted {
    explicit Counted(int& alive, bool fail = false) : alive(alive) {
        if (fail) throw std::runtime_error("cannot build");
        ++alive;
    }
    ~Counted() { --alive; }
    int& alive;
};

TEST(BattleMemory, SharedObjectsHoldTheirPieceWhileAWeakReferenceRemains) {
    BattleMemory memory;
    int alive = 0;
    std::weak_ptr<Counted> weak;
    {
        auto shared = MakeBattleShared<Counted>(&memory, alive);
        weak = shared;
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(memory.Outstanding(), 1u);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(memory.Outstanding(), 1u);  // the count is in the same piece
    weak.reset();
    EXPECT_EQ(memory.Outstanding(), 0u);
}

TEST(BattleMemory, OwnedObjectsGiveTheirPieceBackAndAFailedConstructionLeavesNothingHeld) {
    BattleMemory memory;
    int alive = 0;
    {
        BattleOwned<Counted> owned = MakeBattleOwned<Counted>(&memory, alive);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(memory.Outstanding(), 1u);
        // A heap object takes the same place (tests build their units' stats that way).
        owned = std::make_unique<Counted>(alive);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(memory.Outstanding(), 0u);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_THROW(MakeBattleOwned<Counted>(&memory, alive, true), std::runtime_error);
    EXPECT_EQ(memory.Outstanding(), 0u);
}

struct BattleMemoryBase {
    virtual ~BattleMemoryBase() = default;
    int64_t base = 1;
};
struct BattleMemoryOther {
    virtual ~BattleMemoryOther() = default;
    int64_t other = 2;
};
// Other lies past the start of the object: an owner of Other points into the middle of its piece.
struct BattleMemoryDerived : BattleMemoryBase, BattleMemoryOther {
    explicit BattleMemoryDerived(int& alive) : alive(alive) { ++alive; }
    ~BattleMemoryDerived() override { --alive; }
    std::array<int64_t, 20> payload{};
    int& alive;
};

TEST(BattleMemory, AnOwnerOfABaseGivesBackTheWholePieceOfTheObjectMade) {
    BattleMemory memory;
    int alive = 0;
    void* made = nullptr;
    {
        BattleOwned<BattleMemoryDerived> derived = MakeBattleOwned<BattleMemoryDerived>(&memory, alive);
        made = derived.get();
        BattleOwned<BattleMemoryOther> asOther = std::move(derived);
        EXPECT_NE(static_cast<void*>(asOther.get()), made);
        EXPECT_EQ(memory.Outstanding(), 1u);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(memory.Outstanding(), 0u);
    if (DROVN_BATTLE_MEMORY_FROM_BLOCKS) {
        // The piece went back to the class of the whole object, from its start.
        BattleOwned<BattleMemoryDerived> again = MakeBattleOwned<BattleMemoryDerived>(&memory, alive);
        EXPECT_EQ(static_cast<void*>(again.get()), made);
    }
}

TEST(BorrowedList, RepeatedBorrowsReuseTheSpareAndANestedBorrowGetsAListOfItsOwn) {
    std::vector<int> spare;
    {
        BorrowedList<int> outer(spare);
        outer->assign(50, 1);
        {
            BorrowedList<int> inner(spare);
            EXPECT_TRUE(inner->empty());
            inner->push_back(2);
            EXPECT_EQ(outer->size(), 50u);  // the nested borrow did not take the outer list
        }
        EXPECT_EQ(outer->size(), 50u);
    }
    // The larger of the two came back, empty.
    EXPECT_TRUE(spare.empty());
    EXPECT_GE(spare.capacity(), 50u);
    const int* kept = spare.data();
    {
        BorrowedList<int> again(spare);
        EXPECT_TRUE(again->empty());
        EXPECT_EQ(again->data(), kept);
    }
}

}  // namespace
