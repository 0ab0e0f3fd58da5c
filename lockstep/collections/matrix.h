#pragma once
// Matrix: a fixed-size grid addressed by a Vector2Int whose X is the column and whose Y is the
// row, with an index test on every access, row-by-row enumeration (Y outer, X inner) and a
// line-based text form that reads back.
//
// A Matrix is a handle to its grid: a copy shares the grid, so writes through either are seen
// by both; Clone makes a grid of its own. The text form reads back for 32-bit integers,
// booleans, Vector2Int and Vector2Fixed; other element types are written by their own text
// (an empty reference as an empty line) and refused when read.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "lockstep/collections/collection_support.h"
#include "lockstep/errors.h"
#include "lockstep/math/integer_text.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/vector2_int.h"

namespace Quarrystone::Lockstep::Collections {

namespace Detail {

// StringReader.ReadLine: lines end at "\n", "\r" or "\r\n"; the last line needs no end; no
// line is left once the text is used up.
class LineReader {
public:
    explicit LineReader(std::string_view text) noexcept : text_(text) {}

    bool ReadLine(std::string_view& line) noexcept {
        if (at_ >= text_.size()) return false;
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        line = text_.substr(start, at_ - start);
        if (at_ < text_.size()) {
            if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
            ++at_;
        }
        return true;
    }

    // The lines still to read, counted without reading them.
    uint64_t LinesLeft() const noexcept {
        LineReader copy = *this;
        uint64_t lines = 0;
        std::string_view line;
        while (copy.ReadLine(line)) ++lines;
        return lines;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

template <class T>
inline constexpr bool IsReadableElement = std::is_same_v<T, int32_t> || std::is_same_v<T, bool> ||
                                          std::is_same_v<T, Math::Vector2Int> ||
                                          std::is_same_v<T, Math::Vector2Fixed>;

template <class T>
std::string ElementText(const T& element) {
    if constexpr (std::is_same_v<T, bool>) {
        return element ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(element);
    } else if constexpr (IsReference<T>) {
        return element == nullptr ? std::string() : ElementText(*element);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(element));
    } else {
        return element.ToString();
    }
}

// A line that does not parse leaves the element at its default.
template <class T>
T ParseElement(std::string_view line) {
    T value{};
    if constexpr (std::is_same_v<T, int32_t>) {
        if (!Math::Detail::ParseInt32(line, value)) value = 0;
    } else if constexpr (std::is_same_v<T, bool>) {
        const std::string_view word = Math::Detail::TrimWhiteSpace(line);
        auto equalsIgnoringCase = [word](std::string_view expected) {
            if (word.size() != expected.size()) return false;
            for (size_t i = 0; i < word.size(); ++i) {
                const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
                if (c != expected[i]) return false;
            }
            return true;
        };
        value = equalsIgnoringCase("true");
    } else {
        T::TryParse(line, value);
    }
    return value;
}

}  // namespace Detail

template <class T>
class Matrix {
public:
    // A grid of size.X columns and size.Y rows at their defaults; ArgumentException for a
    // negative size.
    explicit Matrix(Math::Vector2Int size) : width_(size.X), height_(size.Y) {
        if (!size.IsPositive()) throw ArgumentException("size must be positive (in both X and Y values)");
        cells_ = std::make_shared<T[]>(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    }

    // (width, height).
    Math::Vector2Int Length() const noexcept { return {width_, height_}; }

    // 0 <= X < width and 0 <= Y < height.
    bool Contains(Math::Vector2Int index) const noexcept {
        return index.IsPositive() && index.WithinRangeExclusive(Length());
    }

    // The element at index; IndexOutOfRangeException for an index outside the grid.
    T& operator[](Math::Vector2Int index) { return cells_[Offset(index)]; }
    const T& operator[](Math::Vector2Int index) const { return cells_[Offset(index)]; }

    // A grid of its own, written element by element in row order. Elements that are
    // references are shared.
    Matrix Clone() const {
        Matrix copy(Length());
        for (const Math::Vector2Int point : Length()) copy[point] = (*this)[point];
        return copy;
    }

    // The elements in row order.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator(const Matrix& matrix) : matrix_(&matrix), points_(matrix.Length().begin()) {}
        const T& operator*() const { return (*matrix_)[*points_]; }
        Iterator& operator++() {
            ++points_;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            return it.points_ == Math::Vector2Int::Enumerator::Sentinel{};
        }

    private:
        const Matrix* matrix_;
        Math::Vector2Int::Enumerator::Iterator points_;
    };
    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const noexcept { return {}; }

    // The size line "(width, height)", then one line per element in row order; every line
    // ends with a line feed.
    std::string ToSerialForm() const {
        std::string text = Length().ToString();
        text += '\n';
        for (const T& element : *this) {
            text += Detail::ElementText(element);
            text += '\n';
        }
        return text;
    }

    // Reads the text form. Nothing for a missing or malformed size line or a text that ends
    // before the last element; a line that does not parse leaves its element at the default.
    // ArgumentException for a negative size, and for an element type that cannot be read once
    // the first element line has been read.
    static std::optional<Matrix> MatrixFromSerialForm(std::string_view s) {
        Detail::LineReader reader(s);
        std::string_view line;
        Math::Vector2Int size;
        if (!reader.ReadLine(line) || !Math::Vector2Int::TryParse(line, size)) return std::nullopt;
        if (!size.IsPositive()) throw ArgumentException("size must be positive (in both X and Y values)");

        const uint64_t elements = static_cast<uint64_t>(size.X) * static_cast<uint64_t>(size.Y);
        if constexpr (!Detail::IsReadableElement<T>) {
            if (elements == 0) return Matrix(size);
            if (!reader.ReadLine(line)) return std::nullopt;
            throw ArgumentException("Matrix cannot deseralize type yet");
        } else {
            // A text too short for its size gives nothing: find that out before making the grid,
            // so that a size line alone cannot make a huge one.
            if (reader.LinesLeft() < elements) return std::nullopt;
            Matrix matrix(size);
            for (const Math::Vector2Int point : size) {
                reader.ReadLine(line);
                matrix[point] = Detail::ParseElement<T>(line);
            }
            return matrix;
        }
    }

private:
    size_t Offset(Math::Vector2Int index) const {
        if (!Contains(index))
            throw IndexOutOfRangeException("index " + index.ToString() + " must be positive and less than " +
                                           Length().ToString());
        // Dimension 0 holds the width: element (x, y) lies at x * height + y.
        return static_cast<size_t>(index.X) * static_cast<size_t>(height_) + static_cast<size_t>(index.Y);
    }

    int32_t width_;
    int32_t height_;
    std::shared_ptr<T[]> cells_;
};

}  // namespace Quarrystone::Lockstep::Collections
