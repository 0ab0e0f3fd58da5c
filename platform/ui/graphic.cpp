/*
 * Holds the logic behind image fills and rich text. Setting a rich text parses it at once into
 * styled runs and links, which the other methods then read without looking at the markup again.
 * Link boxes are filled in later by the code that lays out the glyphs, and hit tests on links
 * depend on them.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cstdlib>

namespace Quarrystone::Platform {

void Image::SetFillAmount(float amount) noexcept {
    fillAmount_ = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount;
    // NaN fails both comparisons above and would pass through the clamp; it is the one value that
    // differs from itself.
    if (!(fillAmount_ == fillAmount_)) fillAmount_ = 0.0f;   // NaN
}

namespace {

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& n : names)
        if (n.name == name) return n.color;
    return std::nullopt;
}

// Returns -1 for a character that is no hex digit, which ParseColor uses to reject the whole
// value.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    // Quotes are dropped only as a matching pair, so a lone quote stays and makes the colour fail
    // to parse.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    if (v[0] != '#') return NamedColor(v);
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return std::nullopt;
    std::vector<int> digits;
    for (char c : v) {
        if (Hex(c) < 0) return std::nullopt;
        digits.push_back(Hex(c));
    }
    // Alpha starts at 1 and stays there for the three and six digit forms, which fill only the
    // first three channels.
    Color out{0, 0, 0, 1};
    const bool shortForm = v.size() <= 4;
    const size_t channels = shortForm ? v.size() : v.size() / 2;
    for (size_t i = 0; i < channels; ++i) {
        // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in the long form, and
        // f becomes 255.
        const int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        out[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A size tag's value: an absolute size, or followed by '%' a share of the text's own size (so that
// "<size=80%>" keeps a price's icon a step smaller whatever size the label has).
float SizeTagValue(std::string_view value, float ownSize) {
    // With an own size of 36, "80%" gives 28.8 and "80" gives 80. Text that is no number reads as
    // 0, as atof does.
    value = Unquote(value);
    const bool share = !value.empty() && value.back() == '%';
    if (share) value.remove_suffix(1);
    const float number = static_cast<float>(std::atof(std::string(value).c_str()));
    return share ? ownSize * number / 100.0f : number;
}

}  // namespace

void RichText::SetText(std::string_view text) {
    text_ = std::string(text);
    Parse();
}

// Colour, size and the richText flag are read here and copied into the runs, so changing those
// fields later does not alter existing runs until the text is set again. Links are rebuilt too,
// which discards their boxes.
void RichText::Parse() {
    runs_.clear();
    links_.clear();
    if (!richText) {
        Run plain{};
        plain.text = text_;
        plain.color = color;
        plain.size = fontSize;
        if (!plain.text.empty()) runs_.push_back(std::move(plain));
        return;
    }
    ParseMarkup(text_, color, fontSize, runs_, links_);
}

// Style is kept as stacks for colour and size, and as depth counters for the four flags, so nested
// tags restore the outer style when they end. The text must not view a string inside the runs or
// links passed in, since both are cleared before it is read.
void RichText::ParseMarkup(std::string_view s, Color color, float fontSize, std::vector<Run>& runs_,
                           std::vector<Link>& links_) {
    runs_.clear();
    links_.clear();
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0, underline = 0, strike = 0;
    int link = -1;
    Run current{};
    auto style = [&]() {
        Run r{};
        r.color = colors.empty() ? color : colors.back();
        r.size = sizes.empty() ? fontSize : sizes.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.underline = underline > 0;
        r.strike = strike > 0;
        r.link = link;
        return r;
    };
    // Closes the run under the style it was started with, then starts an empty one. It must run
    // before a tag changes the style, or the text before the tag would take the new look. Empty
    // runs are dropped.
    auto flush = [&]() {
        if (!current.text.empty()) runs_.push_back(std::move(current));
        current = style();
    };
    current = style();
    size_t close = 0;   // the first '>' at or after the current '<' (found once per '>', so the walk is linear)
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            // Searches again only once the walk has passed the last '>' found. After npos no '>'
            // remains ahead, so later '<' characters cost no search.
            if (close != std::string_view::npos && close <= i) close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                const size_t eq = tag.find('=');
                // The name ends at the first '=' or space, whichever comes first; with neither,
                // min yields npos and the whole tag is the name.
                const std::string_view name = tag.substr(0, std::min(eq, tag.find(' ')));
                const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
                bool known = true;
                flush();
                // A colour that does not parse falls through to the last branch, so the tag stays
                // visible as text. An end tag with nothing open is swallowed without effect.
                if (name == "color" && ParseColor(value)) colors.push_back(*ParseColor(value));
                else if (name == "/color") { if (!colors.empty()) colors.pop_back(); }
                else if (name == "size" && !value.empty()) sizes.push_back(SizeTagValue(value, fontSize));
                else if (name == "/size") { if (!sizes.empty()) sizes.pop_back(); }
                else if (name == "b") ++bold;
                else if (name == "/b") bold = std::max(0, bold - 1);
                else if (name == "i") ++italic;
                else if (name == "/i") italic = std::max(0, italic - 1);
                else if (name == "u") ++underline;
                else if (name == "/u") underline = std::max(0, underline - 1);
                else if (name == "s") ++strike;
                else if (name == "/s") strike = std::max(0, strike - 1);
                else if (name == "link") {
                    links_.push_back({std::string(Unquote(value)), {}, {}});
                    // An index rather than a pointer, because adding further links may move the
                    // vector's elements.
                    link = static_cast<int>(links_.size()) - 1;
                } else if (name == "/link") link = -1;
                else if (name == "sprite") {
                    // The sprite is a run of its own that takes the current colour, size and link.
                    // For the value "coin" index=3, the part before the space gives the name and
                    // the digits after "index=" give 3.
                    Run glyph = style();
                    std::string_view rest = value;
                    const size_t space = rest.find(' ');
                    glyph.sprite = std::string(Unquote(rest.substr(0, space)));
                    if (space != std::string_view::npos) {
                        const size_t index = rest.find("index=", space);
                        if (index != std::string_view::npos)
                            glyph.spriteIndex = std::atoi(std::string(rest.substr(index + 6)).c_str());
                    }
                    runs_.push_back(std::move(glyph));
                } else known = false;
                // The flush above styled the new run before the tag took effect, so it is styled
                // again here.
                current = style();
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag arrives here at its '<' and is copied one character at a time, so a real
        // tag starting inside it is still recognised: in "a < b <b>c" the c is bold.
        current.text += s[i];
        if (link >= 0) links_[static_cast<size_t>(link)].text += s[i];
        ++i;
    }
    // The last run has no tag after it to flush it.
    if (!current.text.empty()) runs_.push_back(std::move(current));
}

std::string RichText::PlainText() const {
    std::string out;
    for (const Run& r : runs_) out += r.sprite.empty() ? r.text : std::string("\xEF\xBF\xBC");
    return out;
}

int RichText::FindIntersectingLink(glm::vec2 screen) const {
    const RectTransform* r = rectTransform();
    if (!r) return -1;
    const auto local = r->ScreenToLocal(screen);
    if (!local) return -1;
    // The lowest link index wins where boxes overlap. Links not yet laid out have no boxes and
    // cannot be hit.
    for (size_t i = 0; i < links_.size(); ++i)
        for (const Rect& box : links_[i].boxes)
            if (box.Contains(*local)) return static_cast<int>(i);
    return -1;
}

}  // namespace Quarrystone::Platform
