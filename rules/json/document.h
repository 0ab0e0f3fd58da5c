#pragma once
// A parsed JSON text, held flat for the record reader: one node per value in text order, each
// container knowing where its subtree ends, and every key and string in one shared buffer.
// Object members stay in the order of the text, duplicates included, so that the reader applies
// them one after another as the server's serializer does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Drovn::Json::detail {

enum class NodeKind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

struct Node {
    NodeKind kind = NodeKind::Null;
    bool boolean = false;
    uint32_t keyOffset = 0;   // the member's key in the buffer, for members of an object
    uint32_t keyLength = 0;
    uint32_t textOffset = 0;  // a string's text, or a float's text as written
    uint32_t textLength = 0;
    uint32_t end = 0;         // index one past the last node of this value's subtree
    uint32_t count = 0;       // items or members of a container
    union {
        int64_t integer;
        uint64_t unsignedInteger;
        double floating = 0;
    };
};

class Document;

// One value of a document; cheap to copy.
class ValueRef {
public:
    ValueRef(const Document& document, uint32_t index) : document_(&document), index_(index) {}

    NodeKind kind() const { return node().kind; }
    bool is_null() const { return kind() == NodeKind::Null; }
    bool is_boolean() const { return kind() == NodeKind::Boolean; }
    bool is_string() const { return kind() == NodeKind::String; }
    bool is_array() const { return kind() == NodeKind::Array; }
    bool is_object() const { return kind() == NodeKind::Object; }
    bool is_integer() const { return kind() == NodeKind::Integer || kind() == NodeKind::Unsigned; }
    bool is_unsigned() const { return kind() == NodeKind::Unsigned; }
    bool is_float() const { return kind() == NodeKind::Float; }
    bool is_number() const { return is_integer() || is_float(); }

    bool boolean() const { return node().boolean; }
    int64_t integer() const { return node().integer; }
    uint64_t unsigned_integer() const { return node().unsignedInteger; }
    // Any number as a double.
    double number() const;
    std::string_view string() const;
    // The number as written in the text (floats) or in decimal (integers).
    std::string number_text() const;
    // The key under which this value stands in its object.
    std::string_view key() const;
    // Items of an array or members of an object.
    uint32_t size() const { return node().count; }

    class Iterator {
    public:
        Iterator(const Document& document, uint32_t index) : document_(&document), index_(index) {}
        ValueRef operator*() const { return ValueRef(*document_, index_); }
        Iterator& operator++();  // defined after Document
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Document* document_;
        uint32_t index_;
    };
    // The items of an array or the members of an object, in text order.
    Iterator begin() const { return Iterator(*document_, index_ + 1); }
    Iterator end() const;

private:
    const Node& node() const;  // defined after Document
    const Document* document_;
    uint32_t index_;
};

class Document {
public:
    // Parses a whole JSON text; nullopt with `error` set when it is not well-formed JSON.
    static std::optional<Document> Parse(std::string_view text, std::string& error);

    ValueRef Root() const { return ValueRef(*this, 0); }

private:
    friend class ValueRef;
    friend struct DocumentBuilder;
    std::vector<Node> nodes_;
    std::string buffer_;
};

inline const Node& ValueRef::node() const { return document_->nodes_[index_]; }

inline std::string_view ValueRef::string() const {
    const Node& n = node();
    return std::string_view(document_->buffer_).substr(n.textOffset, n.textLength);
}

inline std::string_view ValueRef::key() const {
    const Node& n = node();
    return std::string_view(document_->buffer_).substr(n.keyOffset, n.keyLength);
}

inline ValueRef::Iterator& ValueRef::Iterator::operator++() {
    index_ = document_->nodes_[index_].end;
    return *this;
}

inline ValueRef::Iterator ValueRef::end() const { return Iterator(*document_, node().end); }

}  // namespace Quarrystone::Drovn::Json::detail
