/*
 * Checks and stars texts against the word list held in CensoredWordsCN, which SplitLines can
 * produce from a file's text. CensorText rewrites the text once per listed word, while
 * ContainsBannedWords only compares, on a lower-cased copy. Both scan the list in order and leave
 * it unchanged.
 */
#include "platform/text/word_filter.h"

#include "platform/text/utf16.h"

namespace Quarrystone::Platform {
namespace {

constexpr std::string_view Open = "\xE3\x80\x8A";    // 《
constexpr std::string_view Close = "\xE3\x80\x8B";   // 》

// Works byte by byte; the bytes of multi-byte UTF-8 characters lie outside A to Z and pass through
// unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void EraseAll(std::string& s, std::string_view what) {
    // The search resumes at the same position, because the erase has moved the following text
    // there.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

std::string Censor::CensorText(std::string_view text) const {
    std::string out(text);
    for (const std::string& listed : CensoredWordsCN) {
        if (listed.empty()) continue;
        std::string word = listed;
        if (word.starts_with(Open) && word.ends_with(Close)) {
            // Once a word is enclosed in the marks, those inside it go too, not just the outer
            // pair.
            EraseAll(word, Open);
            EraseAll(word, Close);
            // An empty word would be found at every position without moving `from`, and the loop
            // below would never end.
            if (word.empty()) continue;
        }
        const std::string stars(Utf16Length(word), '*');
        std::string next;
        next.reserve(out.size());
        size_t from = 0;
        for (size_t at = out.find(word); at != std::string::npos; at = out.find(word, from)) {
            next.append(out, from, at - from);
            next += stars;
            // Matches do not overlap: with the word "aa", "aaa" becomes "**a".
            from = at + word.size();
        }
        next.append(out, from, std::string::npos);
        out = std::move(next);
    }
    return out;
}

bool Censor::ContainsBannedWords(std::string_view text) const {
    const std::string lowerText = Lower(text);
    std::vector<std::string> words;
    for (size_t from = 0;;) {
        const size_t at = lowerText.find(' ', from);
        // Blanks in a row yield empty pieces, which match nothing because empty listed words are
        // skipped.
        words.push_back(lowerText.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    for (const std::string& listed : CensoredWordsCN) {
        if (listed.empty()) continue;
        // Lets a listed word that contains blanks match, which no single piece could.
        if (lowerText == Lower(listed)) return true;
        for (const std::string& word : words)
            if (word == listed) return true;
    }
    return false;
}

std::string Censor::ToRegexPattern(std::string_view wildcardSearch) {
    std::string out;
    for (const char c : wildcardSearch) {
        switch (c) {
            case '*': out += ".*?"; break;
            case '?': out += '.'; break;
            case '\\': case '+': case '|': case '{': case '[': case '(': case ')': case '^': case '$':
            case '.': case '#': case ' ':
                out += '\\';
                out += c;
                break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\f': out += "\\f"; break;
            default: out += c;
        }
    }
    // Only a leading "*" can produce this start, since a literal dot is escaped: "*ab?" becomes
    // "(^\b)*?ab.".
    if (out.starts_with(".*?")) out.replace(0, 3, "(^\\b)*?");
    return out;
}

std::string Censor::StarCensoredMatch(std::string_view firstCapture) {
    return std::string(Utf16Length(firstCapture), '*');
}

std::vector<std::string> Censor::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(from, i - from));
        // Takes CR LF as one break; otherwise it would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    // Added even when empty: "a\n" gives "a" and "", and an empty text gives one empty line.
    lines.emplace_back(text.substr(from));
    return lines;
}

}  // namespace Quarrystone::Platform
