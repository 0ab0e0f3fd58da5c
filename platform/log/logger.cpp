/*
 * Masks registered secrets in each log line and hands the result to the sinks. Register prepares
 * the byte patterns of a secret once; ApplyInto searches a text for all of them, gathers the
 * matches as ranges of the raw text, and merges them while copying. Logger::Write does this under
 * its own mutex and takes the redactor's inside it. The redactor never calls the logger, so the
 * two locks are taken in one order only.
 */
#include "platform/log/logger.h"

#include <algorithm>
#include <cstdio>

namespace Quarrystone::Platform {

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "unknown";
}

void ConsoleLogSink::Write(LogLevel level, std::string_view line) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // A string_view need not end in a zero byte, so the length goes along as the precision, which
    // printf expects as an int.
    std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
}

void RecordingLogSink::Write(LogLevel level, std::string_view line) {
    // The text is copied because Logger passes a view of a buffer that the next line overwrites.
    lines_.push_back({level, std::string(line)});
}

bool RecordingLogSink::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte that the two hex digits at `at` stand for, or -1.
int HexByte(std::string_view text, std::size_t at) {
    // Both digits must lie within the text, so a "%4" at its very end is no escape.
    if (at + 1 >= text.size()) return -1;
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// One byte of the text as a URL decoder reads it: "%XX", "%25XX" (escaped twice) or itself.
struct Unit {
    // The decoded value, and the raw offset just past the characters it was read from.
    unsigned char byte;
    std::size_t end;
};

// "%41" gives "A" and moves on 3 characters; "%2541" gives "A" too and moves on 5. "%25zz" gives
// "%" after 3, and "%zz" is no escape, so its "%" stands for itself. The offset must lie inside
// the text.
Unit DecodeAt(std::string_view text, std::size_t at) {
    if (text[at] == '%') {
        const int once = HexByte(text, at + 1);
        if (once == '%') {
            const int twice = HexByte(text, at + 3);
            if (twice >= 0) return {static_cast<unsigned char>(twice), at + 5};
        }
        if (once >= 0) return {static_cast<unsigned char>(once), at + 3};
    }
    return {static_cast<unsigned char>(text[at]), at + 1};
}

// Entry i is the length of the longest proper prefix of the pattern that also ends at i: "abab"
// gives 0, 0, 1, 2. After a mismatch the search resumes from there without going back in the text.
std::vector<std::size_t> Fallback(std::string_view pattern) {
    std::vector<std::size_t> fallback(pattern.size(), 0);
    for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = fallback[k - 1];
        if (pattern[i] == pattern[k]) ++k;
        fallback[i] = k;
    }
    return fallback;
}

using Span = std::pair<std::size_t, std::size_t>;

// Every place where `pattern` occurs in the text, read unit by unit: a linear search that
// keeps the start of the last pattern-length units in a ring.
void FindAll(std::string_view text, std::string_view pattern, const std::vector<std::size_t>& fallback,
             bool decoded, std::vector<std::size_t>& starts, std::vector<Span>& found) {
    // Must not be zero, as it is used as a divisor; Register's minimum length sees to that.
    const std::size_t m = pattern.size();
    starts.assign(m, 0);
    std::size_t matched = 0;
    std::size_t index = 0;
    for (std::size_t at = 0; at < text.size(); ++index) {
        const Unit unit = decoded ? DecodeAt(text, at) : Unit{static_cast<unsigned char>(text[at]), at + 1};
        starts[index % m] = at;
        at = unit.end;
        const char c = static_cast<char>(unit.byte);
        while (matched > 0 && pattern[matched] != c) matched = fallback[matched - 1];
        if (pattern[matched] == c) ++matched;
        if (matched == m) {
            // The match began m - 1 units ago, and that unit's slot is the next one in the ring:
            // with m = 4 and index 5, unit 2 is in slot 6 % 4 = 2. Counting back in characters
            // would not do, since an escape takes 3 or 5 of them.
            found.emplace_back(starts[(index + 1) % m], at);
            // Keeps overlapping matches, so "abab" is found twice in "ababab", and keeps matched
            // below m for the next comparison.
            matched = fallback[m - 1];
        }
    }
}

}  // namespace

void Redactor::Register(std::string_view secret) {
    if (secret.size() < MinimumLength) return;
    std::lock_guard lock(mutex_);
    for (const Secret& known : secrets_)
        if (known.value == secret) return;
    Secret entry{std::string(secret), {}};
    // Skips a form that is already listed: a secret without a blank yields two patterns, one with
    // a blank three.
    auto add = [&](std::string bytes, bool decoded) {
        for (const Pattern& p : entry.patterns)
            if (p.bytes == bytes && p.decoded == decoded) return;
        auto fallback = Fallback(bytes);
        entry.patterns.push_back({std::move(bytes), std::move(fallback), decoded});
    };
    // A secret that contains "%41" itself needs this one, as the decoded reading would turn those
    // characters into "A".
    add(entry.value, false);   // as written, whatever escapes it holds itself
    add(entry.value, true);    // escaped, wholly or in part
    std::string plus = entry.value;   // a form body writes a blank as "+"
    std::replace(plus.begin(), plus.end(), ' ', '+');
    // DecodeAt leaves "+" as it is, so the blank written that way needs a pattern of its own.
    add(std::move(plus), true);
    secrets_.push_back(std::move(entry));
}

void Redactor::Forget(std::string_view secret) {
    std::lock_guard lock(mutex_);
    // Compares the value as it was registered; its patterns go with it. An unknown value changes
    // nothing.
    secrets_.erase(std::remove_if(secrets_.begin(), secrets_.end(),
                                  [&](const Secret& s) { return s.value == secret; }),
                   secrets_.end());
}

bool Redactor::Empty() const {
    std::lock_guard lock(mutex_);
    return secrets_.empty();
}

std::string Redactor::Apply(std::string_view text) const {
    std::string out;
    Scratch scratch;
    ApplyInto(text, out, scratch);
    return out;
}

// The text must not be a view into out, which is cleared before the text is copied.
void Redactor::ApplyInto(std::string_view text, std::string& out, Scratch& scratch) const {
    std::vector<Span>& found = scratch.found;
    found.clear();
    {
        // Held for the search only; the merging below works on the caller's data.
        std::lock_guard lock(mutex_);
        for (const Secret& secret : secrets_)
            for (const Pattern& p : secret.patterns)
                FindAll(text, p.bytes, p.fallback, p.decoded, scratch.starts, found);
    }
    if (found.empty()) {
        out.assign(text);
        return;
    }
    // Merging in one pass relies on the matches being ordered by their start.
    std::sort(found.begin(), found.end());
    out.clear();
    out.reserve(text.size());
    // Everything before this offset is already written or masked. Ranges 4-10, 7-12 and 12-16 give
    // one mask for 4-12 and another for 12-16, since ranges that merely touch are not merged.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < found.size();) {
        const std::size_t begin = found[i].first;
        std::size_t end = found[i].second;
        // Overlapping matches (one secret inside another, two forms of one) are one mask.
        for (++i; i < found.size() && found[i].first < end; ++i) end = std::max(end, found[i].second);
        out.append(text.substr(copied, begin - copied));
        out += Mask;
        copied = end;
    }
    out.append(text.substr(copied));
}

Logger::Logger() { sinks_.push_back(std::make_shared<ConsoleLogSink>()); }

void Logger::Write(LogLevel level, std::string_view line) {
    // Held until the last sink returns, because safe_ and scratch_ are shared by all callers. A
    // sink must therefore not call back into this logger: the mutex is not recursive.
    std::lock_guard lock(mutex_);
    redactor_.ApplyInto(line, safe_, scratch_);
    for (const auto& sink : sinks_) sink->Write(level, safe_);
}

void Logger::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(mutex_);
    // A null sink is dropped here, so Write can call each entry without a check.
    if (sink) sinks_.push_back(std::move(sink));
}

void Logger::RemoveSink(const ILogSink& sink) {
    std::lock_guard lock(mutex_);
    // Sinks are matched by address, and one that was added twice is removed entirely.
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [&](const auto& s) { return s.get() == &sink; }),
                 sinks_.end());
}

void Logger::ClearSinks() {
    std::lock_guard lock(mutex_);
    sinks_.clear();
}

}  // namespace Quarrystone::Platform
