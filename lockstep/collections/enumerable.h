#pragma once
// Lazy walks over sequences:
// - EnumerableExtensions::Zip(a, b): pairs the items of two sequences with their position, as
//   long as both have items; the second sequence is advanced only after the first had an item,
//   so it is not advanced past the last pair when the first is the shorter.
// - ChainedEnumerable: the items of several sequences one after the other, each taken up only
//   when the one before is exhausted; absent (null) sequences are left out.
// Every begin() starts an independent pass; the sequences must outlive the walks.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Quarrystone::Lockstep::Collections {

template <class T1, class T2>
struct ZipEntry {
    int32_t Index = 0;
    T1 Value1{};
    T2 Value2{};
};

template <class Range1, class Range2>
class ZipView {
    using It1 = std::ranges::iterator_t<const Range1>;
    using It2 = std::ranges::iterator_t<const Range2>;

public:
    using Entry = ZipEntry<std::ranges::range_value_t<const Range1>, std::ranges::range_value_t<const Range2>>;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        Iterator(const Range1& first, const Range2& second)
            : first_(std::ranges::begin(first)), firstEnd_(std::ranges::end(first)),
              second_(std::ranges::begin(second)), secondEnd_(std::ranges::end(second)) {
            Step();
        }
        const Entry& operator*() const noexcept { return entry_; }
        const Entry* operator->() const noexcept { return &entry_; }
        Iterator& operator++() {
            ++entry_.Index;
            ++first_;
            if (first_ == firstEnd_) {
                valid_ = false;
            } else {
                ++second_;
                Step();
            }
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept { return !it.valid_; }

    private:
        void Step() {
            valid_ = first_ != firstEnd_ && second_ != secondEnd_;
            if (valid_) {
                entry_.Value1 = *first_;
                entry_.Value2 = *second_;
            }
        }

        It1 first_;
        std::ranges::sentinel_t<const Range1> firstEnd_;
        It2 second_;
        std::ranges::sentinel_t<const Range2> secondEnd_;
        Entry entry_{};
        bool valid_ = false;
    };

    ZipView(const Range1& first, const Range2& second) noexcept : first_(&first), second_(&second) {}
    Iterator begin() const { return Iterator(*first_, *second_); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const Range1* first_;
    const Range2* second_;
};

struct EnumerableExtensions {
    template <class Range1, class Range2>
    static ZipView<Range1, Range2> Zip(const Range1& collection1, const Range2& collection2) noexcept {
        return ZipView<Range1, Range2>(collection1, collection2);
    }
};

template <class Range>
class ChainedEnumerable {
    using It = std::ranges::iterator_t<const Range>;

public:
    using value_type = std::ranges::range_value_t<const Range>;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ChainedEnumerable::value_type;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(const std::vector<const Range*>& sequences) : sequences_(&sequences) { Enter(0); }
        decltype(auto) operator*() const { return *current_; }
        Iterator& operator++() {
            ++current_;
            if (current_ == end_) Enter(sequence_ + 1);
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept {
            return it.sequence_ == it.sequences_->size();
        }

    private:
        // Takes up the first sequence from index on that has an item.
        void Enter(size_t index) {
            for (sequence_ = index; sequence_ < sequences_->size(); ++sequence_) {
                const Range& range = *(*sequences_)[sequence_];
                current_ = std::ranges::begin(range);
                end_ = std::ranges::end(range);
                if (current_ != end_) return;
            }
        }

        const std::vector<const Range*>* sequences_;
        size_t sequence_ = 0;
        It current_{};
        std::ranges::sentinel_t<const Range> end_{};
    };

    ChainedEnumerable(std::initializer_list<const Range*> sequences) {
        for (const Range* sequence : sequences) {
            if (sequence != nullptr) sequences_.push_back(sequence);
        }
    }

    Iterator begin() const { return Iterator(sequences_); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::vector<const Range*> sequences_;
};

}  // namespace Quarrystone::Lockstep::Collections
