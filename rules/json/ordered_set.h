#pragma once
// A set that keeps its items in the order they were first added, for the records' sets of texts:
// an item added twice is held once, and reading then writing a set gives its items back in order.

#include <initializer_list>
#include <vector>

namespace Quarrystone::Drovn::Json {

template <class T>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) {
        for (const T& item : items) insert(item);
    }

    size_t size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }

    template <class Q>
    bool contains(const Q& item) const {
        for (const T& held : items_) {
            if (held == item) return true;
        }
        return false;
    }
    // Adds the item at the end; false, changing nothing, when it is already held.
    bool insert(T item) {
        if (contains(item)) return false;
        items_.push_back(std::move(item));
        return true;
    }
    // Appends without looking for the item: only for an item known to be new.
    void append_new(T item) { items_.push_back(std::move(item)); }
    template <class Q>
    bool erase(const Q& item) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == item) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() noexcept { items_.clear(); }

    friend bool operator==(const OrderedSet&, const OrderedSet&) = default;

private:
    std::vector<T> items_;
};

}  // namespace Quarrystone::Drovn::Json
