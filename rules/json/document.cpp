#include "rules/json/document.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace Quarrystone::Drovn::Json::detail {


double ValueRef::number() const {
    const Node& n = node();
    switch (n.kind()) {
        case NodeKind::Integer: return static_cast<double>(n.integer);
        case NodeKind::Unsigned: return static_cast<double>(n.unsignedInteger);
        case NodeKind::Float: {
            double value;
            std::memcpy(&value, document_->buffer_.data() + n.span.first, sizeof value);
            return value;
        }
        default: return 0;
    }
}

std::string ValueRef::number_text() const {
    const Node& n = node();
    switch (n.kind()) {
        case NodeKind::Integer: return std::to_string(n.integer);
        case NodeKind::Unsigned: return std::to_string(n.unsignedInteger);
        case NodeKind::Float: return std::string(string());
        default: return std::string();
    }
}

namespace {

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What a document of a text will hold: its nodes, counted exactly for well-formed JSON (the
// root, one more for every comma and for every container that is not empty), and an upper bound
// of its buffer (the text inside quotes, which unescaping only shortens, and for every number
// that may be read as a float its value and its text). Commas and brackets inside strings do not
// count. For a text that is not JSON the figures are only estimates, and the parse fails anyway.
struct TextMeasure {
    size_t nodes = 1;
    size_t bytes = 0;
};

TextMeasure Measure(std::string_view text) {
    TextMeasure measure;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = ++i;
            while (i < size && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            measure.bytes += std::min(i, size) - start;
            ++i;
        } else if (c == ',') {
            ++measure.nodes;
            ++i;
        } else if (c == '[' || c == '{') {
            size_t next = i + 1;
            while (next < size && IsWhitespace(text[next])) ++next;
            if (next < size && text[next] != ']' && text[next] != '}') ++measure.nodes;
            i = next;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t start = i;
            bool fraction = false;
            while (i < size && (text[i] == '-' || text[i] == '+' || text[i] == '.' || text[i] == 'e' ||
                                text[i] == 'E' || (text[i] >= '0' && text[i] <= '9'))) {
                fraction = fraction || text[i] == '.' || text[i] == 'e' || text[i] == 'E';
                ++i;
            }
            // Integers beyond 64 bits are read as floats too.
            if (fraction || i - start > 18) measure.bytes += sizeof(double) + (i - start);
        } else {
            ++i;
        }
    }
    // Every value takes at least two characters of a well-formed text, but its last.
    measure.nodes = std::min(measure.nodes, size / 2 + 1);
    return measure;
}

}  // namespace

// Receives the parser's events and lays the values out flat. While a container is open its
// span's first field links to the container that encloses it, so that the open containers need
// no stack of their own.
struct DocumentBuilder {
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    Document& document;
    std::string& error;
    uint32_t open = kNone;
    uint32_t keyOffset = 0;
    uint32_t keyLength = 0;
    bool haveKey = false;

    bool Fits(size_t more) const {
        return document.buffer_.size() + more <= std::numeric_limits<uint32_t>::max() &&
               document.nodes_.size() < kNone - 1;
    }

    uint32_t Store(const void* bytes, size_t size) {
        const auto offset = static_cast<uint32_t>(document.buffer_.size());
        document.buffer_.append(static_cast<const char*>(bytes), size);
        return offset;
    }

    Node& Push(NodeKind kind) {
        Node& node = document.nodes_.emplace_back();
        node.head = static_cast<uint32_t>(kind);
        if (haveKey) {
            node.keyOffset = keyOffset;
            node.head |= keyLength << Node::kKeyShift;
            haveKey = false;
        }
        if (open != kNone) ++document.nodes_[open].span.second;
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
        Push(NodeKind::Boolean).head |= value ? Node::kBooleanBit : 0;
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
        if (!Fits(sizeof value + text.size())) return TooLarge();
        const double stored = value;
        const uint32_t offset = Store(&stored, sizeof stored);
        Store(text.data(), text.size());
        Push(NodeKind::Float).span = {offset, static_cast<uint32_t>(text.size())};
        return true;
    }
    bool string(string_t& value) {
        if (!Fits(value.size())) return TooLarge();
        const uint32_t offset = Store(value.data(), value.size());
        Push(NodeKind::String).span = {offset, static_cast<uint32_t>(value.size())};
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
        if (!Fits(value.size()) || value.size() > Node::kMaximumKeyLength) return TooLarge();
        keyOffset = Store(value.data(), value.size());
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
        Node& node = Push(kind);
        node.span = {open, 0};
        open = static_cast<uint32_t>(document.nodes_.size() - 1);
        return true;
    }
    bool EndContainer() {
        Node& node = document.nodes_[open];
        open = node.span.first;
        node.span.first = static_cast<uint32_t>(document.nodes_.size());
        return true;
    }
};

std::optional<Document> Document::Parse(std::string_view text, std::string& error) {
    Document document;
    document.allowance_ = std::max(Document::kRecordBytesAtLeast,
                                   text.size() > std::numeric_limits<size_t>::max() / Document::kRecordBytesPerTextByte
                                       ? std::numeric_limits<size_t>::max()
                                       : text.size() * Document::kRecordBytesPerTextByte);
    const TextMeasure measure = Measure(text);
    document.nodes_.reserve(measure.nodes);
    document.buffer_.reserve(measure.bytes);
    DocumentBuilder builder{document, error};
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok || document.nodes_.empty()) {
        if (error.empty()) error = "the text is not JSON";
        return std::nullopt;
    }
    return document;
}

}  // namespace Quarrystone::Drovn::Json::detail
