/*
 * Checks the base URLs of the server and builds request paths from templates. The validators split
 * a URL into authority and remainder by hand and compare the ending, because paths are later
 * appended to the base as plain text. FormatPath fills numbered places and percent-encodes each
 * argument, so a value can't add a path separator or start a query.
 */
#include "server/server_paths.h"

#include <stdexcept>

#include "platform/net/http_client.h"

namespace Quarrystone::Drovn::Game {
namespace {

// The characters RFC 3986 allows unescaped in a path segment. '/', '?', '#' and '%' are not among
// them and get encoded.
bool IsSegmentByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

// ASCII only and independent of the locale, so hosts and schemes compare the same on every
// machine.
char PathLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The part after "scheme://" up to the path, or npos when the URL is not http(s).
std::string_view Authority(std::string_view url, std::string_view& rest) {
    std::string_view scheme;
    for (std::string_view s : {std::string_view("https://"), std::string_view("http://")}) {
        if (url.size() >= s.size()) {
            bool same = true;
            for (size_t i = 0; i < s.size(); ++i) same = same && PathLower(url[i]) == s[i];
            if (same) { scheme = s; break; }
        }
    }
    if (scheme.empty()) return {};
    std::string_view after = url.substr(scheme.size());
    const size_t end = after.find_first_of("/?#");
    rest = end == std::string_view::npos ? std::string_view{} : after.substr(end);
    return after.substr(0, end);
}

bool ValidBase(std::string_view url, bool api) {
    if (!Platform::IsAllowedHttpUrl(url) || UrlHost(url).empty()) return false;
    std::string_view rest;
    Authority(url, rest);
    // A query or fragment in the base would swallow every path appended after it.
    if (rest.find_first_of("?#") != std::string_view::npos) return false;
    // The closing slash is required: "/v1/api/" passes, while "/v1/api" fails.
    if (api) return rest.size() >= 5 && rest.substr(rest.size() - 5) == "/api/";
    return !rest.empty() && rest.back() == '/';
}

}  // namespace

std::string UrlHost(std::string_view url) {
    std::string_view rest;
    std::string_view authority = Authority(url, rest);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    std::string_view host;
    // A bracketed IPv6 address has colons of its own, so the port can't be found by the first ':'.
    // "[::1]:80" gives "::1".
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return {};
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::string lowered;
    lowered.reserve(host.size());
    for (char c : host) lowered += PathLower(c);
    return lowered;
}

bool IsValidApiBase(std::string_view url) { return ValidBase(url, true); }
bool IsValidFileStoreBase(std::string_view url) { return ValidBase(url, false); }

std::string EncodePathSegment(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, bytes above 127 are negative and would index outside the hex
        // table. As unsigned, each byte of a UTF-8 character is encoded by itself: "é" becomes
        // "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsSegmentByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only arguments are encoded; template text is copied as it stands. Braces can't be escaped, and
// arguments no place names are ignored.
std::string FormatPath(std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pathTemplate.size());
    for (size_t i = 0; i < pathTemplate.size(); ++i) {
        const char c = pathTemplate[i];
        if (c != '{') {
            if (c == '}') throw std::invalid_argument("path template with a stray '}'");
            out += c;
            continue;
        }
        const size_t close = pathTemplate.find('}', i);
        // Allows one to three digits, which also keeps the index at 999 or less. "{}" and "{1000}"
        // both throw.
        if (close == std::string_view::npos || close == i + 1 || close - i > 4)
            throw std::invalid_argument("path template with a bad place");
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
            const char d = pathTemplate[k];
            if (d < '0' || d > '9') throw std::invalid_argument("path template with a bad place");
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (index >= args.size()) throw std::invalid_argument("path template place without an argument");
        out += EncodePathSegment(*(args.begin() + index));
        // Lands on the closing brace; the loop's increment then steps past it.
        i = close;
    }
    return out;
}

}  // namespace Quarrystone::Drovn::Game
