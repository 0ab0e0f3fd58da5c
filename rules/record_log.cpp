#include "rules/record_log.h"

#include <array>

namespace Quarrystone::Drovn::SharedDataDefinitions {

namespace {

// Members that carry credentials: the session token, relay tokens of battles (the clan chat
// carries a friendly battle's token in chatGUID), push tokens and sign-in keys.
constexpr std::array<std::string_view, 10> kSecretKeys = {
    "sessionToken", "activeBattleToken", "battleToken", "currentBattleToken", "chatGUID",
    "iOSPushToken", "GcmRegistrationID", "loginKey",    "clientSecret",       "passcode",
};

// The end of the string token that starts at `begin` (the opening quote), just past its
// closing quote.
size_t StringEnd(std::string_view text, size_t begin) noexcept {
    size_t i = begin + 1;
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i] == '"') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

// The end of the value that starts at `begin`: a string, an object or array with everything
// inside it, or a bare number, literal or null.
size_t ValueEnd(std::string_view text, size_t begin) noexcept {
    if (begin >= text.size()) return begin;
    if (text[begin] == '"') return StringEnd(text, begin);
    if (text[begin] == '{' || text[begin] == '[') {
        int depth = 0;
        size_t i = begin;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = StringEnd(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return text.size();
    }
    size_t i = begin;
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i;
}

}  // namespace

bool IsSecretKey(std::string_view key) noexcept {
    for (std::string_view secret : kSecretKeys) {
        if (Json::EqualsIgnoreCase(secret, key)) return true;
    }
    return false;
}

std::string RedactSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t end = StringEnd(text, i);
        const std::string_view token = text.substr(i, end - i);
        out.append(token);
        i = end;
        if (i >= text.size() || text[i] != ':' || token.size() < 2) continue;
        // A key; secret names hold no escapes, so the text between the quotes is the name.
        out += ':';
        ++i;
        const size_t valueEnd = ValueEnd(text, i);
        const std::string_view value = text.substr(i, valueEnd - i);
        if (IsSecretKey(token.substr(1, token.size() - 2)) && value != "null") {
            out += '"';
            out.append(RedactedSecret);
            out += '"';
            i = valueEnd;
        }
    }
    return out;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
