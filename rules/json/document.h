#pragma once
// A parsed JSON text, held flat for the record reader: one node per value in text order, each
// container knowing where its subtree ends, and every key and string in one shared buffer.
// Object members stay in the order of the text, duplicates included, so that the reader applies
// them one after another as the server's serializer does.
//
// Texts come from outside (logs, rulesets, server replies), so a document costs a small fixed
// multiple of its text: a node is 16 bytes and every value takes at least two characters of
// text, and a pass over the text before parsing sizes the nodes and the buffer exactly, so that
// nothing grows by doubling. At most about 9 bytes per byte of text, for a text of zeros.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Drovn::Json::detail {

enum class NodeKind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

struct Node {
    static constexpr uint32_t kKindBits = 3;
    static constexpr uint32_t kBooleanBit = 1u << kKindBits;
    static constexpr uint32_t kKeyShift = kKindBits + 1;
    // The longest key a node can name.
    static constexpr uint64_t kMaximumKeyLength = (uint64_t{1} << (32 - kKeyShift)) - 1;

    struct Span {
        uint32_t first;
        uint32_t second;
    };

    // The kind in the low bits, then a boolean's value, then the length of the member's key.
    uint32_t head = 0;
    // The member's key in the buffer, for members of an object.
    uint32_t keyOffset = 0;
    union {
        int64_t integer;
        uint64_t unsignedInteger = 0;
        // A string: its offset and length in the buffer. A float: the offset of its value (8
        // bytes) in the buffer, followed there by its text as written, and the text's length.
        // A container: the index one past its subtree, and its number of items or members.
        Span span;
    };

    NodeKind kind() const { return static_cast<NodeKind>(head & ((1u << kKindBits) - 1)); }
    uint32_t keyLength() const { return head >> kKeyShift; }
    bool container() const { return kind() == NodeKind::Array || kind() == NodeKind::Object; }
};
static_assert(sizeof(Node) == 16);

class Document;

// One value of a document; cheap to copy.
class ValueRef {
public:
    ValueRef(const Document& document, uint32_t index) : document_(&document), index_(index) {}

    NodeKind kind() const { return node().kind(); }
    bool is_null() const { return kind() == NodeKind::Null; }
    bool is_boolean() const { return kind() == NodeKind::Boolean; }
    bool is_string() const { return kind() == NodeKind::String; }
    bool is_array() const { return kind() == NodeKind::Array; }
    bool is_object() const { return kind() == NodeKind::Object; }
    bool is_integer() const { return kind() == NodeKind::Integer || kind() == NodeKind::Unsigned; }
    bool is_unsigned() const { return kind() == NodeKind::Unsigned; }
    bool is_float() const { return kind() == NodeKind::Float; }
    bool is_number() const { return is_integer() || is_float(); }

    bool boolean() const { return (node().head & Node::kBooleanBit) != 0; }
    int64_t integer() const { return node().integer; }
    uint64_t unsigned_integer() const { return node().unsignedInteger; }
    // Any number as a double.
    double number() const;
    // A string's text, or a float's text as written.
    std::string_view string() const;
    // The number as written in the text (floats) or in decimal (integers).
    std::string number_text() const;
    // The key under which this value stands in its object.
    std::string_view key() const;
    // Items of an array or members of an object.
    uint32_t size() const { return node().container() ? node().span.second : 0; }
    // Counts memory that a record read from the document takes (Document::Charge).
    bool Charge(size_t bytes) const;
    const Document& document() const { return *document_; }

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
    Iterator end() const { return Iterator(*document_, End(node(), index_)); }

    // The index one past the subtree of the node at index.
    static uint32_t End(const Node& node, uint32_t index) { return node.container() ? node.span.first : index + 1; }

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

    // The memory the document holds, for measurements.
    size_t HeldBytes() const { return nodes_.capacity() * sizeof(Node) + buffer_.capacity(); }

    // What the containers of the records read from a document may take: a few bytes for every
    // byte of text (real records take well under one), and a mebibyte for any text. A text of
    // empty objects in a list of large records would otherwise take hundreds of times its size.
    static constexpr size_t kRecordBytesPerTextByte = 8;
    static constexpr size_t kRecordBytesAtLeast = size_t{1} << 20;
    size_t RecordAllowance() const { return allowance_; }
    size_t RecordBytesCharged() const { return charged_; }
    // Counts bytes against the allowance; false once they pass it.
    bool Charge(size_t bytes) const {
        if (bytes > allowance_ - charged_) return false;
        charged_ += bytes;
        return true;
    }

private:
    friend class ValueRef;
    friend struct DocumentBuilder;
    std::vector<Node> nodes_;
    std::string buffer_;
    size_t allowance_ = kRecordBytesAtLeast;
    mutable size_t charged_ = 0;
};

inline const Node& ValueRef::node() const { return document_->nodes_[index_]; }

inline std::string_view ValueRef::string() const {
    const Node& n = node();
    if (n.kind() == NodeKind::String) return std::string_view(document_->buffer_).substr(n.span.first, n.span.second);
    if (n.kind() == NodeKind::Float)
        return std::string_view(document_->buffer_).substr(n.span.first + sizeof(double), n.span.second);
    return {};
}

inline bool ValueRef::Charge(size_t bytes) const { return document_->Charge(bytes); }

inline std::string_view ValueRef::key() const {
    const Node& n = node();
    return std::string_view(document_->buffer_).substr(n.keyOffset, n.keyLength());
}

inline ValueRef::Iterator& ValueRef::Iterator::operator++() {
    index_ = ValueRef::End(document_->nodes_[index_], index_);
    return *this;
}

}  // namespace Quarrystone::Drovn::Json::detail
