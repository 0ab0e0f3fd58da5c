// Texts from outside (chat lines shown as rich text, localized formats, stored dates): every
// reader takes any bytes in one bounded walk and either reads them or refuses them cleanly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/date_format.h"
#include "platform/text/text_format.h"
#include "platform/text/utf16.h"
#include "platform/text/word_filter.h"
#include "platform/ui/graphic.h"

using namespace Quarrystone::Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::vector<RichText::Run> runs;
    std::vector<RichText::Link> links;
    RichText::ParseMarkup(input, Colors::White, 36.0f, runs, links);
    size_t text = 0;
    for (const auto& r : runs) {
        text += r.text.size();
        // The size is cast to int to keep the comparison signed: a negative link passes, where an
        // unsigned comparison would read -1 as a huge index.
        if (r.link >= static_cast<int>(links.size())) std::abort();
    }
    if (text > input.size()) std::abort();

    try {
        const std::string out = FormatText(input, {1234, 2.5, 0.35f, "x"});
        (void)out;
    } catch (const FormatError&) {
    }

    const size_t units = Utf16Length(input);
    // UTF-8 never needs fewer bytes than UTF-16 units: one byte gives at most one unit, a
    // four-byte sequence two.
    if (units > input.size()) std::abort();
    const std::string_view cut = TruncateUtf16(input, units / 2);
    // The cut may come out shorter than asked, since half the units can fall inside a surrogate
    // pair, but it must be a prefix of the input.
    if (Utf16Length(cut) > units / 2 || input.substr(0, cut.size()) != cut) std::abort();

    if (const auto time = ParseUniversalSortable(input))
        if (FormatDate(*time, "u") != input) std::abort();

    // The input's own first 64 bytes serve as the word list; substr shortens the count for smaller
    // inputs.
    const Censor censor(Censor::SplitLines(input.substr(0, 64)));
    const std::string starred = censor.CensorText(input);
    if (Utf16Length(starred) > units + input.size()) std::abort();
    (void)censor.ContainsBannedWords(input);
    return 0;
}
