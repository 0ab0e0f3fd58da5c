#pragma once
// OrderedSet: a hash-indexed set that keeps its items in the order of their addition, with
// queue operations: Enqueue and Dequeue make a first-in first-out queue that holds each item
// at most once. An item added while present is refused and keeps its place; an item removed
// and added again goes to the end.
//
// As with the ordered dictionary, the engine's operations (Add, Enqueue, Dequeue, Remove,
// Contains, Count, CopyTo) stand beside the standard container members (insert, erase,
// contains, size, begin, end). Adding, removing, dequeuing or clearing during a walk makes the
// walk's next step throw InvalidOperationException.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <span>
#include <unordered_set>
#include <utility>

#include "lockstep/collections/collection_support.h"
#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Collections {

template <class T, class Hash = DefaultHash<T>, class Equal = std::equal_to<>>
class OrderedSet {
    using List = std::list<T>;
    using NodeIt = typename List::iterator;

    struct IndexHash {
        using is_transparent = void;
        [[no_unique_address]] Hash hash;
        size_t operator()(const NodeIt& node) const { return hash(*node); }
        template <class Q>
        size_t operator()(const Q& item) const {
            return hash(item);
        }
    };
    struct IndexEqual {
        using is_transparent = void;
        [[no_unique_address]] Equal equal;
        bool operator()(const NodeIt& a, const NodeIt& b) const { return equal(*a, *b); }
        template <class Q>
        bool operator()(const Q& item, const NodeIt& node) const {
            return equal(item, *node);
        }
        template <class Q>
        bool operator()(const NodeIt& node, const Q& item) const {
            return equal(*node, item);
        }
    };
    using Index = std::unordered_set<NodeIt, IndexHash, IndexEqual>;

public:
    using value_type = T;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using pointer = const T*;

        const_iterator() = default;
        const T& operator*() const { return *it_; }
        const T* operator->() const { return &*it_; }
        const_iterator& operator++() {
            if (owner_ != nullptr && owner_->version_ != version_)
                throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.it_ == b.it_; }

    private:
        friend class OrderedSet;
        const_iterator(const OrderedSet* owner, typename List::const_iterator it)
            : owner_(owner), it_(it), version_(owner->version_) {}

        const OrderedSet* owner_ = nullptr;
        typename List::const_iterator it_{};
        uint64_t version_ = 0;
    };
    using iterator = const_iterator;

    OrderedSet() = default;
    explicit OrderedSet(Hash hash, Equal equal = Equal())
        : index_(0, IndexHash{std::move(hash)}, IndexEqual{std::move(equal)}) {}
    OrderedSet(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    OrderedSet(const OrderedSet& other) : index_(0, other.index_.hash_function(), other.index_.key_eq()) {
        index_.reserve(other.list_.size());
        for (const T& item : other.list_) Append(item);
    }
    OrderedSet(OrderedSet&& other) noexcept : list_(std::move(other.list_)), index_(std::move(other.index_)) {
        other.list_.clear();
        other.index_.clear();
    }
    OrderedSet& operator=(OrderedSet other) noexcept {
        list_.swap(other.list_);
        index_.swap(other.index_);
        ++version_;
        return *this;
    }
    ~OrderedSet() = default;

    // ---- the engine's operations -------------------------------------------------------------

    int32_t Count() const noexcept { return static_cast<int32_t>(index_.size()); }

    // False, changing nothing, when the item is present; otherwise appends it.
    bool Add(T item) {
        Detail::ThrowIfEmptyReference(item, "item");
        if (index_.find(item) != index_.end()) return false;
        Append(std::move(item));
        return true;
    }
    bool Enqueue(T item) { return Add(std::move(item)); }

    // Removes and returns the oldest item; InvalidOperationException on an empty set.
    T Dequeue() {
        if (list_.empty()) throw InvalidOperationException("The set is empty.");
        const NodeIt front = list_.begin();
        // The index hashes the node's item: erase it there before the item leaves the node.
        index_.erase(front);
        T item = std::move(*front);
        list_.erase(front);
        ++version_;
        return item;
    }

    template <class Q>
    bool Remove(const Q& item) {
        Detail::ThrowIfEmptyReference(item, "item");
        const auto found = index_.find(item);
        if (found == index_.end()) return false;
        const NodeIt node = *found;
        index_.erase(found);
        list_.erase(node);
        ++version_;
        return true;
    }

    template <class Q>
    bool Contains(const Q& item) const {
        Detail::ThrowIfEmptyReference(item, "item");
        return index_.find(item) != index_.end();
    }

    void Clear() noexcept {
        if (!list_.empty()) ++version_;
        list_.clear();
        index_.clear();
    }

    void CopyTo(std::span<T> array, int32_t arrayIndex) const {
        Detail::CheckCopyDestination(array.size(), arrayIndex, list_.size());
        size_t at = static_cast<size_t>(arrayIndex);
        for (const T& item : list_) array[at++] = item;
    }

    // ---- the standard container members ----------------------------------------------------

    size_t size() const noexcept { return list_.size(); }
    bool empty() const noexcept { return list_.empty(); }
    const_iterator begin() const noexcept { return const_iterator(this, list_.begin()); }
    const_iterator end() const noexcept { return const_iterator(this, list_.end()); }
    template <class Q>
    bool contains(const Q& item) const {
        return Contains(item);
    }
    bool insert(T item) { return Add(std::move(item)); }
    template <class Q>
    bool erase(const Q& item) {
        return Remove(item);
    }
    void clear() noexcept { Clear(); }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.list_ == b.list_; }

private:
    void Append(T item) {
        list_.push_back(std::move(item));
        try {
            index_.insert(std::prev(list_.end()));
        } catch (...) {
            list_.pop_back();
            throw;
        }
        ++version_;
    }

    List list_;
    Index index_;
    uint64_t version_ = 0;
};

}  // namespace Quarrystone::Lockstep::Collections
