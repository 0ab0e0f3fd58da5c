#pragma once
// A map that keeps its keys in the order they were first added, as the server's JSON objects
// do: reading an object and writing it again gives its members back in the same order.
// Lookups are linear; the maps of the shared records hold tens of entries, not thousands.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Json {

template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    // A key given twice keeps its first place and its last value.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) insert_or_assign(entry.first, entry.second);
    }

    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    template <class Q>
    iterator find(const Q& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) return it;
        }
        return entries_.end();
    }
    template <class Q>
    const_iterator find(const Q& key) const {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) return it;
        }
        return entries_.end();
    }
    template <class Q>
    bool contains(const Q& key) const {
        return find(key) != end();
    }

    // Throws KeyNotFoundException for a missing key.
    template <class Q>
    V& at(const Q& key) {
        auto it = find(key);
        if (it == end()) throw KeyNotFoundException("The given key was not present in the dictionary.");
        return it->second;
    }
    template <class Q>
    const V& at(const Q& key) const {
        auto it = find(key);
        if (it == end()) throw KeyNotFoundException("The given key was not present in the dictionary.");
        return it->second;
    }

    // Adds a default value at the end when the key is missing.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    // A new key goes to the end; an existing key keeps its place and takes the new value.
    std::pair<iterator, bool> insert_or_assign(K key, V value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return {it, false};
        }
        entries_.emplace_back(std::move(key), std::move(value));
        return {std::prev(entries_.end()), true};
    }

    // Appends without looking for the key: only for a key known to be new.
    V& append_new(K key, V value) {
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }

    template <class Q>
    bool erase(const Q& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }
    void clear() noexcept { entries_.clear(); }
    void reserve(size_t count) { entries_.reserve(count); }

    // Equal when the same entries stand in the same order.
    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace Quarrystone::Drovn::Json
