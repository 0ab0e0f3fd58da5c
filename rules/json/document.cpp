#include "rules/json/document.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace Quarrystone::Drovn::Json::detail {


double ValueRef::number() const {
    const Node& n = node();
    switch (n.kind) {
        case NodeKind::Integer: return static_cast<double>(n.integer);
        case NodeKind::Unsigned: return static_cast<double>(n.unsignedInteger);
        case NodeKind::Float: return n.floating;
        default: return 0;
    }
}


std::string ValueRef::number_text() const {
    const Node& n = node();
    switch (n.kind) {
        case NodeKind::Integer: return std::to_string(n.integer);
        case NodeKind::Unsigned: return std::to_string(n.unsignedInteger);
        case NodeKind::Float: return std::string(string());
        default: return std::string();
    }
}



// Receives the parser's events and lays the values out flat.
struct DocumentBuilder {
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    Document& document;
    std::string& error;
    std::vector<uint32_t> open;
    uint32_t keyOffset = 0;
    uint32_t keyLength = 0;
    bool haveKey = false;

    bool Fits(size_t more) const {
        return document.buffer_.size() + more <= std::numeric_limits<uint32_t>::max() &&
               document.nodes_.size() < std::numeric_limits<uint32_t>::max();
    }

    uint32_t Store(std::string_view text) {
        const auto offset = static_cast<uint32_t>(document.buffer_.size());
        document.buffer_.append(text);
        return offset;
    }

    Node& Push(NodeKind kind) {
        const auto index = static_cast<uint32_t>(document.nodes_.size());
        Node& node = document.nodes_.emplace_back();
        node.kind = kind;
        node.end = index + 1;
        if (haveKey) {
            node.keyOffset = keyOffset;
            node.keyLength = keyLength;
            haveKey = false;
        }
        if (!open.empty()) ++document.nodes_[open.back()].count;
        return node;
    }

    bool TooLarge() {
        error = "the text is too large";
        return false;
    }

    bool null() {
        if (!Fits(0)) return TooLarge();
        Push(NodeKind::Null);
        return true;
    }
    bool boolean(bool value) {
        if (!Fits(0)) return TooLarge();
        Push(NodeKind::Boolean).boolean = value;
        return true;
    }
    bool number_integer(number_integer_t value) {
        if (!Fits(0)) return TooLarge();
        Push(NodeKind::Integer).integer = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) {
        if (!Fits(0)) return TooLarge();
        Push(NodeKind::Unsigned).unsignedInteger = value;
        return true;
    }
    bool number_float(number_float_t value, const string_t& text) {
        if (!Fits(text.size())) return TooLarge();
        const uint32_t offset = Store(text);
        Node& node = Push(NodeKind::Float);
        node.floating = value;
        node.textOffset = offset;
        node.textLength = static_cast<uint32_t>(text.size());
        return true;
    }
    bool string(string_t& value) {
        if (!Fits(value.size())) return TooLarge();
        const uint32_t offset = Store(value);
        Node& node = Push(NodeKind::String);
        node.textOffset = offset;
        node.textLength = static_cast<uint32_t>(value.size());
        return true;
    }
    bool binary(binary_t&) {
        error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return StartContainer(NodeKind::Object); }
    bool end_object() { return EndContainer(); }
    bool start_array(std::size_t) { return StartContainer(NodeKind::Array); }
    bool end_array() { return EndContainer(); }
    bool key(string_t& value) {
        if (!Fits(value.size())) return TooLarge();
        keyOffset = Store(value);
        keyLength = static_cast<uint32_t>(value.size());
        haveKey = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) {
        // The library's message reads "[json.exception.parse_error.101] parse error at line 1, ...".
        std::string message = exception.what();
        if (message.rfind("[json.exception.", 0) == 0) {
            const size_t close = message.find("] ");
            if (close != std::string::npos) message.erase(0, close + 2);
        }
        error = std::move(message);
        return false;
    }

    bool StartContainer(NodeKind kind) {
        if (!Fits(0)) return TooLarge();
        Push(kind);
        open.push_back(static_cast<uint32_t>(document.nodes_.size() - 1));
        return true;
    }
    bool EndContainer() {
        document.nodes_[open.back()].end = static_cast<uint32_t>(document.nodes_.size());
        open.pop_back();
        return true;
    }
};

std::optional<Document> Document::Parse(std::string_view text, std::string& error) {
    Document document;
    document.nodes_.reserve(text.size() / 6 + 1);
    document.buffer_.reserve(text.size() / 2 + 1);
    DocumentBuilder builder{document, error, {}};
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok || document.nodes_.empty()) {
        if (error.empty()) error = "the text is not JSON";
        return std::nullopt;
    }
    return document;
}

}  // namespace Quarrystone::Drovn::Json::detail
