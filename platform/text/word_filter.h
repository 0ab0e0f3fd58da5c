#pragma once
// The banned-word filter over a word list.
//
// CensorText stars every occurrence of each listed word, one word after another (a later word is
// matched against the text as starred by the earlier ones), exactly and case-sensitively, with no
// regard for word boundaries; the stars are as many as the word's UTF-16 units. A word written
// between the marks "《" and "》" is the word without them. ContainsBannedWords splits the text at
// each blank and is true when the whole text, lower-cased, equals a word lower-cased, or when one
// of the pieces, lower-cased, equals a word as it is listed. Empty words are skipped. Lower-casing
// covers the letters A to Z; the lists this filter is given are in scripts without case.

#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Platform {

class Censor {
public:
    explicit Censor(std::vector<std::string> censoredWords) : CensoredWordsCN(std::move(censoredWords)) {}

    std::string CensorText(std::string_view text) const;
    bool ContainsBannedWords(std::string_view text) const;

    // Building blocks of a pattern-based filter (the two above do not use them): the text escaped
    // for a regular expression with "*" as ".*?" and "?" as "."; a leading ".*?" becomes "(^\b)*?".
    static std::string ToRegexPattern(std::string_view wildcardSearch);
    // Stars as many as the UTF-16 units of the match's first capture.
    static std::string StarCensoredMatch(std::string_view firstCapture);

    // One word per line of a text file (CR LF, CR or LF), empty lines included (the filter skips them).
    static std::vector<std::string> SplitLines(std::string_view text);

    std::vector<std::string> CensoredWordsCN;
};

}  // namespace Quarrystone::Platform
