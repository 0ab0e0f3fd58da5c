#pragma once
// Array-backed min-heaps. Position 0 is the root; the children of p are 2p + 1 and 2p + 2.
// No entry compares lower than its parent; an entry equal to its parent stays below it and one
// equal to a child stays above it, so the heap is fully determined by the order of the calls
// and by the comparison.
//
// - PriorityQueue<T>: records every entry's heap position in a hash map, so that an entry can
//   be tested for membership and re-positioned (Update) after its priority changed.
// - HasIndexPriorityQueue<T>: keeps the position inside the entries (HasIndex::Index, -1 while
//   the entry is in no queue) and orders them by their own comparison.
// - PrioritySet<T>: a PriorityQueue that refuses an entry already queued.
//
// Entries are object references (pointers); a pointer entry is ordered by what it points to.
// An empty reference is refused with ArgumentNullException. Pop and Peek of an empty queue
// answer the empty value.

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lockstep/collections/collection_support.h"
#include "lockstep/collections/ordered_set.h"
#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Collections::Heaps {

// The position an entry holds in the queue that holds it; -1 while in none.
struct HasIndex {
    int32_t Index = -1;
};

namespace Detail {

template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int32_t>;
};

template <class T>
constexpr const auto& Referent(const T& entry) {
    if constexpr (Collections::Detail::IsReference<T>) {
        return *entry;
    } else {
        return entry;
    }
}

}  // namespace Detail

// Three-way: negative when a comes first, zero when equal, positive when after. Through a
// CompareTo member when the entry has one, else through its operators.
struct NaturalOrder {
    template <class T>
    int32_t operator()(const T& a, const T& b) const {
        const auto& x = Detail::Referent(a);
        const auto& y = Detail::Referent(b);
        using Value = std::remove_cvref_t<decltype(x)>;
        if constexpr (Detail::HasCompareTo<Value>) {
            return x.CompareTo(y);
        } else {
            static_assert(std::totally_ordered<Value>,
                          "Value Typte T must implement IComparable, or an IComparer<T> must be supplied");
            return x < y ? -1 : (y < x ? 1 : 0);
        }
    }
};

namespace Detail {

// Positions kept in a hash map from entry to position.
template <class T>
class MapPositions {
public:
    void Set(const T& entry, int32_t index) { map_.insert_or_assign(entry, index); }
    int32_t Get(const T& entry) const {
        const auto found = map_.find(entry);
        return found == map_.end() ? -1 : found->second;
    }
    void Clear(const T& entry) { map_.erase(entry); }

private:
    std::unordered_map<T, int32_t> map_;
};

// Positions kept in the entries themselves.
template <class T>
class IntrusivePositions {
public:
    static void Set(const T& entry, int32_t index) { Field(entry) = index; }
    static int32_t Get(const T& entry) { return Field(entry); }
    static void Clear(const T& entry) { Field(entry) = -1; }

private:
    static int32_t& Field(const T& entry) {
        static_assert(Collections::Detail::IsReference<T>, "HasIndex entries are references");
        return static_cast<HasIndex&>(*entry).Index;
    }
};

template <class T, class Compare, class Positions>
class Heap {
public:
    Heap() = default;
    explicit Heap(Compare comparer) : comparer_(std::move(comparer)) {}

    void Push(T entry) {
        Collections::Detail::ThrowIfEmptyReference(entry, "entry");
        innerList_.push_back(std::move(entry));
        const int32_t position = static_cast<int32_t>(innerList_.size()) - 1;
        positions_.Set(innerList_.back(), position);
        HeapUp(position);
    }

    // The root, removed; the empty value when the queue is empty.
    T Pop() {
        if (innerList_.empty()) return T{};
        T result = std::move(innerList_.front());
        if (innerList_.size() > 1) {
            innerList_.front() = std::move(innerList_.back());
            positions_.Set(innerList_.front(), 0);
        }
        innerList_.pop_back();
        HeapDown(0);
        positions_.Clear(result);
        return result;
    }

    // The root; the empty value when the queue is empty.
    T Peek() const { return innerList_.empty() ? T{} : innerList_.front(); }

    // Re-positions a queued entry after its priority changed: up when it improved, else down.
    void Update(const T& entry) {
        const int32_t position = positions_.Get(entry);
        if (position < 0) return;
        if (HeapUp(position) == position) HeapDown(position);
    }

    bool Contains(const T& entry) const { return positions_.Get(entry) != -1; }

    void Clear() {
        for (const T& entry : innerList_) positions_.Clear(entry);
        innerList_.clear();
    }

    int32_t Count() const noexcept { return static_cast<int32_t>(innerList_.size()); }
    // The heap itself, in heap order.
    const std::vector<T>& getInnerList() const noexcept { return innerList_; }

private:
    int32_t CompareAt(int32_t i, int32_t j) const {
        return comparer_(innerList_[static_cast<size_t>(i)], innerList_[static_cast<size_t>(j)]);
    }

    void SwitchElements(int32_t i, int32_t j) {
        std::swap(innerList_[static_cast<size_t>(i)], innerList_[static_cast<size_t>(j)]);
        positions_.Set(innerList_[static_cast<size_t>(i)], i);
        positions_.Set(innerList_[static_cast<size_t>(j)], j);
    }

    int32_t HeapUp(int32_t child) {
        while (child > 0) {
            const int32_t parent = (child - 1) / 2;
            if (CompareAt(child, parent) >= 0) break;
            SwitchElements(child, parent);
            child = parent;
        }
        return child;
    }

    int32_t HeapDown(int32_t parent) {
        const int32_t count = Count();
        for (;;) {
            const int32_t left = 2 * parent + 1;
            const int32_t right = left + 1;
            int32_t target;
            if (left < count && CompareAt(parent, left) > 0) {
                target = right < count && CompareAt(left, right) > 0 ? right : left;
            } else if (right < count && CompareAt(parent, right) > 0) {
                target = right;
            } else {
                return parent;
            }
            SwitchElements(target, parent);
            parent = target;
        }
    }

    std::vector<T> innerList_;
    Positions positions_;
    [[no_unique_address]] Compare comparer_;
};

}  // namespace Detail

template <class T, class Compare = NaturalOrder>
class PriorityQueue : public Detail::Heap<T, Compare, Detail::MapPositions<T>> {
    using Detail::Heap<T, Compare, Detail::MapPositions<T>>::Heap;
};

// Entries derive from HasIndex; they are ordered by their own comparison.
template <class T>
class HasIndexPriorityQueue : public Detail::Heap<T, NaturalOrder, Detail::IntrusivePositions<T>> {};

template <class T, class Compare = NaturalOrder>
class PrioritySet {
public:
    PrioritySet() = default;
    explicit PrioritySet(Compare comparer) : queue_(std::move(comparer)) {}

    // Nothing when the entry is queued already.
    void Push(T entry) {
        Collections::Detail::ThrowIfEmptyReference(entry, "entry");
        if (set_.Contains(entry)) return;
        set_.Add(entry);
        queue_.Push(std::move(entry));
    }
    T Pop() {
        if (queue_.Count() == 0) return T{};
        T entry = queue_.Pop();
        set_.Remove(entry);
        return entry;
    }
    T Peek() const { return queue_.Peek(); }
    void Update(const T& entry) { queue_.Update(entry); }
    bool Contains(const T& entry) const { return set_.Contains(entry); }
    void Clear() {
        queue_.Clear();
        set_.Clear();
    }
    int32_t Count() const noexcept { return queue_.Count(); }
    const std::vector<T>& getInnerList() const noexcept { return queue_.getInnerList(); }

private:
    OrderedSet<T> set_;
    PriorityQueue<T, Compare> queue_;
};

}  // namespace Quarrystone::Lockstep::Collections::Heaps
