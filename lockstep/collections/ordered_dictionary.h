#pragma once
// OrderedDictionary: a hash-indexed dictionary that remembers the order in which its keys
// came in, for deterministic iteration. A hash index finds an entry's node in a linked list;
// the list gives the order. A new key goes to the end, writing a present key keeps its place,
// and a key removed and added again goes to the end.
//
// Two spellings of one container: the engine's operations (Add, Remove, ContainsKey,
// TryGetValue, Keys, Values, CopyTo, Count) and the standard container members that generic
// code and the JSON records use (find, at, insert_or_assign, erase, size, begin, end).
//
// Walks:
// - begin()/end() walk the pairs. Adding or removing an entry, or clearing, during such a walk
//   makes its next step throw InvalidOperationException; writing a present key's value does
//   not disturb it.
// - Keys() and Values() are live views whose walks make no such test: a pair appended during a
//   walk is reached, removing another pair lets the walk go on past it, and removing the pair
//   the walk stands on (or clearing) ends the walk at its next step. While a view walk is
//   alive, removed entries are kept aside instead of freed, so a walk never reads a freed
//   entry; they are freed when the last view walk ends.
// A walk must not outlive its dictionary.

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

template <class K, class V, class Hash = DefaultHash<K>, class KeyEqual = std::equal_to<>>
class OrderedDictionary {
    struct Node {
        std::pair<K, V> pair;
        bool removed = false;  // set when the node was unlinked while a view walk was alive
    };
    using List = std::list<Node>;
    using NodeIt = typename List::iterator;
    using ConstNodeIt = typename List::const_iterator;

    // The index holds list positions and hashes them by their key, so each key is stored once.
    struct IndexHash {
        using is_transparent = void;
        [[no_unique_address]] Hash hash;
        size_t operator()(const NodeIt& node) const { return hash(node->pair.first); }
        template <class Q>
        size_t operator()(const Q& key) const {
            return hash(key);
        }
    };
    struct IndexEqual {
        using is_transparent = void;
        [[no_unique_address]] KeyEqual equal;
        bool operator()(const NodeIt& a, const NodeIt& b) const { return equal(a->pair.first, b->pair.first); }
        template <class Q>
        bool operator()(const Q& key, const NodeIt& node) const {
            return equal(key, node->pair.first);
        }
        template <class Q>
        bool operator()(const NodeIt& node, const Q& key) const {
            return equal(node->pair.first, key);
        }
    };
    using Index = std::unordered_set<NodeIt, IndexHash, IndexEqual>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;

    template <bool Const>
    class PairIterator {
        using Owner = std::conditional_t<Const, const OrderedDictionary, OrderedDictionary>;
        using It = std::conditional_t<Const, ConstNodeIt, NodeIt>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<K, V>;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        PairIterator() = default;
        // The mutable iterator converts to the constant one.
        template <bool OtherConst>
            requires(Const && !OtherConst)
        PairIterator(const PairIterator<OtherConst>& other)
            : owner_(other.owner_), it_(other.it_), version_(other.version_) {}

        reference operator*() const { return it_->pair; }
        pointer operator->() const { return &it_->pair; }
        PairIterator& operator++() {
            if (owner_ != nullptr) owner_->ThrowIfModifiedSince(version_);
            ++it_;
            return *this;
        }
        PairIterator operator++(int) {
            PairIterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const PairIterator& a, const PairIterator& b) { return a.it_ == b.it_; }

    private:
        friend class OrderedDictionary;
        template <bool>
        friend class PairIterator;
        PairIterator(Owner* owner, It it) : owner_(owner), it_(it), version_(owner->version_) {}

        Owner* owner_ = nullptr;
        It it_{};
        uint64_t version_ = 0;
    };
    using iterator = PairIterator<false>;
    using const_iterator = PairIterator<true>;

    // The key and value views. Select picks the key or the value out of a pair.
    template <bool Values>
    class View {
        using Item = std::conditional_t<Values, V, K>;
        static const Item& Select(const Node& node) {
            if constexpr (Values) {
                return node.pair.second;
            } else {
                return node.pair.first;
            }
        }

    public:
        // The view's walk: before the first item until its first step.
        class Enumerator {
        public:
            explicit Enumerator(const OrderedDictionary& parent) : parent_(&parent) { parent_->RetainWalk(); }
            Enumerator(const Enumerator& other)
                : parent_(other.parent_), current_(other.current_), started_(other.started_) {
                if (parent_ != nullptr) parent_->RetainWalk();
            }
            Enumerator(Enumerator&& other) noexcept
                : parent_(std::exchange(other.parent_, nullptr)), current_(other.current_), started_(other.started_) {}
            Enumerator& operator=(Enumerator other) noexcept {
                std::swap(parent_, other.parent_);
                std::swap(current_, other.current_);
                std::swap(started_, other.started_);
                return *this;
            }
            ~Enumerator() { Dispose(); }

            // True when an item is available. At the last item it answers false and stays
            // there, so a pair appended later is reached by the next step.
            bool MoveNext() {
                if (parent_ == nullptr) return false;
                if (!started_) {
                    if (parent_->list_.empty()) return false;
                    current_ = parent_->list_.begin();
                    started_ = true;
                    return true;
                }
                if (current_->removed) return false;
                const ConstNodeIt next = std::next(current_);
                if (next == parent_->list_.end()) return false;
                current_ = next;
                return true;
            }
            // Read only after a step that answered true.
            const Item& Current() const { return Select(*current_); }
            void Reset() noexcept { started_ = false; }
            // Ends the walk; a disposed enumerator answers false from then on.
            void Dispose() noexcept {
                if (parent_ != nullptr) std::exchange(parent_, nullptr)->ReleaseWalk();
                started_ = false;
            }

        private:
            const OrderedDictionary* parent_;
            ConstNodeIt current_{};
            bool started_ = false;
        };

        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Item;
            using difference_type = std::ptrdiff_t;

            explicit Iterator(Enumerator walk) : walk_(std::move(walk)), valid_(walk_.MoveNext()) {}
            const Item& operator*() const { return walk_.Current(); }
            Iterator& operator++() {
                valid_ = walk_.MoveNext();
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.valid_; }

        private:
            Enumerator walk_;
            bool valid_;
        };

        explicit View(const OrderedDictionary& parent) noexcept : parent_(&parent) {}

        int32_t Count() const noexcept { return parent_->Count(); }
        Enumerator GetEnumerator() const { return Enumerator(*parent_); }
        Iterator begin() const { return Iterator(GetEnumerator()); }
        std::default_sentinel_t end() const noexcept { return {}; }

        // Walks the pairs in order and compares each stored item with item by the stored
        // item's own equality (not the dictionary's key equality).
        template <class Q>
        bool Contains(const Q& item) const {
            for (const Node& node : parent_->list_) {
                if (Select(node) == item) return true;
            }
            return false;
        }
        // The items in order into array from arrayIndex on; nothing is written on failure.
        void CopyTo(std::span<Item> array, int32_t arrayIndex) const {
            if (arrayIndex < 0) throw ArgumentOutOfRangeException("arrayIndex must not be negative");
            if (array.size() < static_cast<size_t>(arrayIndex) ||
                array.size() - static_cast<size_t>(arrayIndex) < parent_->list_.size())
                throw ArgumentException("array does not have enough space starting at arrayIndex");
            size_t at = static_cast<size_t>(arrayIndex);
            for (const Node& node : parent_->list_) array[at++] = Select(node);
        }

    private:
        const OrderedDictionary* parent_;
    };
    using KeyCollection = View<false>;
    using ValueCollection = View<true>;

    OrderedDictionary() = default;
    // A negative capacity is refused with ArgumentOutOfRangeException.
    explicit OrderedDictionary(int32_t capacity) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity must not be negative");
        index_.reserve(static_cast<size_t>(capacity));
    }
    explicit OrderedDictionary(Hash hash, KeyEqual equal = KeyEqual())
        : index_(0, IndexHash{std::move(hash)}, IndexEqual{std::move(equal)}) {}
    // A key given twice keeps its first place and its last value.
    OrderedDictionary(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) insert_or_assign(entry.first, entry.second);
    }

    OrderedDictionary(const OrderedDictionary& other) : index_(0, other.index_.hash_function(), other.index_.key_eq()) {
        index_.reserve(other.list_.size());
        for (const Node& node : other.list_) Append(node.pair.first, node.pair.second);
    }
    OrderedDictionary(OrderedDictionary&& other) noexcept
        : list_(std::move(other.list_)), index_(std::move(other.index_)) {
        other.list_.clear();
        other.index_.clear();
    }
    OrderedDictionary& operator=(const OrderedDictionary& other) {
        if (this != &other) {
            OrderedDictionary copy(other);
            swap(copy);
        }
        return *this;
    }
    OrderedDictionary& operator=(OrderedDictionary&& other) noexcept {
        if (this != &other) {
            Clear();
            list_.swap(other.list_);
            index_.swap(other.index_);
            ++version_;
        }
        return *this;
    }
    ~OrderedDictionary() = default;

    // ---- the engine's operations -------------------------------------------------------------

    int32_t Count() const noexcept { return static_cast<int32_t>(list_.size()); }

    // Appends the pair; a key already present fails with ArgumentException and changes nothing.
    void Add(K key, V value) {
        Detail::ThrowIfEmptyReference(key, "key");
        if (index_.find(key) != index_.end())
            throw ArgumentException("An item with the same key has already been added.");
        Append(std::move(key), std::move(value));
    }
    void Add(value_type pair) { Add(std::move(pair.first), std::move(pair.second)); }

    template <class Q>
    bool ContainsKey(const Q& key) const {
        Detail::ThrowIfEmptyReference(key, "key");
        return index_.find(key) != index_.end();
    }
    // The pair collection's test: the key alone decides.
    bool Contains(const value_type& pair) const { return ContainsKey(pair.first); }

    template <class Q>
    bool Remove(const Q& key) {
        Detail::ThrowIfEmptyReference(key, "key");
        const auto found = index_.find(key);
        if (found == index_.end()) return false;
        Unlink(found);
        return true;
    }
    // The pair collection's removal: the value is not compared.
    bool Remove(const value_type& pair) { return Remove(pair.first); }

    // True with the stored value, or false with the default value.
    template <class Q>
    bool TryGetValue(const Q& key, V& value) const {
        Detail::ThrowIfEmptyReference(key, "key");
        const auto found = index_.find(key);
        if (found == index_.end()) {
            value = V{};
            return false;
        }
        value = (*found)->pair.second;
        return true;
    }

    void Clear() noexcept {
        index_.clear();
        if (!list_.empty()) ++version_;
        if (walks_ > 0) {
            for (Node& node : list_) node.removed = true;
            retired_.splice(retired_.end(), list_);
        } else {
            list_.clear();
        }
    }

    KeyCollection Keys() const noexcept { return KeyCollection(*this); }
    ValueCollection Values() const noexcept { return ValueCollection(*this); }

    // The pairs in order into array from arrayIndex on.
    void CopyTo(std::span<value_type> array, int32_t arrayIndex) const {
        Detail::CheckCopyDestination(array.size(), arrayIndex, list_.size());
        size_t at = static_cast<size_t>(arrayIndex);
        for (const Node& node : list_) array[at++] = node.pair;
    }

    // ---- the standard container members ----------------------------------------------------

    size_t size() const noexcept { return list_.size(); }
    bool empty() const noexcept { return list_.empty(); }
    iterator begin() noexcept { return iterator(this, list_.begin()); }
    iterator end() noexcept { return iterator(this, list_.end()); }
    const_iterator begin() const noexcept { return const_iterator(this, list_.begin()); }
    const_iterator end() const noexcept { return const_iterator(this, list_.end()); }

    template <class Q>
    iterator find(const Q& key) {
        const auto found = index_.find(key);
        return iterator(this, found == index_.end() ? list_.end() : *found);
    }
    template <class Q>
    const_iterator find(const Q& key) const {
        const auto found = index_.find(key);
        return const_iterator(this, found == index_.end() ? list_.cend() : ConstNodeIt(*found));
    }
    template <class Q>
    bool contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }

    // The stored value; KeyNotFoundException for an absent key.
    template <class Q>
    V& at(const Q& key) {
        return const_cast<V&>(std::as_const(*this).at(key));
    }
    template <class Q>
    const V& at(const Q& key) const {
        Detail::ThrowIfEmptyReference(key, "key");
        const auto found = index_.find(key);
        if (found == index_.end()) throw KeyNotFoundException("The given key was not present in the dictionary.");
        return (*found)->pair.second;
    }

    // Adds a default value at the end when the key is absent.
    V& operator[](const K& key) {
        const auto found = index_.find(key);
        if (found != index_.end()) return (*found)->pair.second;
        Detail::ThrowIfEmptyReference(key, "key");
        return Append(key, V{})->pair.second;
    }

    // A present key keeps its place and its node takes the pair (key, value); an absent key
    // is appended.
    std::pair<iterator, bool> insert_or_assign(K key, V value) {
        Detail::ThrowIfEmptyReference(key, "key");
        const auto found = index_.find(key);
        if (found != index_.end()) {
            const NodeIt node = *found;
            node->pair.first = std::move(key);
            node->pair.second = std::move(value);
            return {iterator(this, node), false};
        }
        return {iterator(this, Append(std::move(key), std::move(value))), true};
    }

    // For a key known to be new; a present key fails as Add does.
    V& append_new(K key, V value) {
        Add(std::move(key), std::move(value));
        return list_.back().pair.second;
    }

    template <class Q>
    bool erase(const Q& key) {
        return Remove(key);
    }
    void clear() noexcept { Clear(); }
    void reserve(size_t count) { index_.reserve(count); }

    void swap(OrderedDictionary& other) noexcept {
        list_.swap(other.list_);
        index_.swap(other.index_);
        ++version_;
        ++other.version_;
    }

    // Equal when the same pairs stand in the same order.
    friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) {
        if (a.list_.size() != b.list_.size()) return false;
        auto other = b.list_.begin();
        for (const Node& node : a.list_) {
            if (!(node.pair == other->pair)) return false;
            ++other;
        }
        return true;
    }

private:
    NodeIt Append(K key, V value) {
        list_.push_back(Node{{std::move(key), std::move(value)}});
        const NodeIt node = std::prev(list_.end());
        try {
            index_.insert(node);
        } catch (...) {
            list_.pop_back();
            throw;
        }
        ++version_;
        return node;
    }

    void Unlink(typename Index::const_iterator found) {
        const NodeIt node = *found;
        index_.erase(found);
        ++version_;
        if (walks_ > 0) {
            node->removed = true;
            retired_.splice(retired_.end(), list_, node);
        } else {
            list_.erase(node);
        }
    }

    void ThrowIfModifiedSince(uint64_t version) const {
        if (version != version_)
            throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
    }

    void RetainWalk() const noexcept { ++walks_; }
    void ReleaseWalk() const noexcept {
        if (--walks_ == 0) retired_.clear();
    }

    List list_;
    Index index_;
    uint64_t version_ = 0;
    // View walks alive, and the nodes removed while they were.
    mutable int32_t walks_ = 0;
    mutable List retired_;
};

}  // namespace Quarrystone::Lockstep::Collections
