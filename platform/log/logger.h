#pragma once
// The application's log: three levels written to any number of sinks (the console, a recorder
// for tests). Every line passes through the redactor first, so that a registered secret never
// reaches a sink in clear. The battle's own log text goes through the same path unchanged
// apart from that. Unlike the rest of the engine layer, the log may be written from any thread
// (the network threads log too).

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarrystone::Platform {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level) noexcept;

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes info lines to stdout and warnings and errors to stderr.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Keeps every line, for tests.
class RecordingLogSink final : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Line>& Lines() const noexcept { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() noexcept { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

// Replaces every registered secret in a text with "[redacted]", however it is written: as it
// stands, or percent-encoded inside a URL or a form body (any mix of escaped and plain bytes,
// either case of hex digits, "+" for a blank, escaped twice as in a URL inside a URL). Values
// shorter than four characters are not registered: they would blank out ordinary words.
// Overlapping matches become one mask. Time is linear in the text for each secret.
class Redactor {
public:
    static constexpr std::string_view Mask = "[redacted]";
    static constexpr std::size_t MinimumLength = 4;

    // Where matches are gathered while a text is masked; kept by a caller that masks line after
    // line, so that a warm one takes nothing from the heap.
    struct Scratch {
        std::vector<std::size_t> starts;
        std::vector<std::pair<std::size_t, std::size_t>> found;
    };

    void Register(std::string_view secret);
    void Forget(std::string_view secret);
    std::string Apply(std::string_view text) const;
    // The same masking into `out` (replaced), with the caller's scratch.
    void ApplyInto(std::string_view text, std::string& out, Scratch& scratch) const;
    bool Empty() const;

private:
    // One byte string to look for, with its failure table for a linear search.
    struct Pattern {
        std::string bytes;
        std::vector<std::size_t> fallback;
        bool decoded;   // searched for in the text with its escapes decoded, else as written
    };
    struct Secret {
        std::string value;
        std::vector<Pattern> patterns;
    };

    mutable std::mutex mutex_;   // secrets may be registered from a network thread
    std::vector<Secret> secrets_;
};

// Safe to write from any thread: a line reaches every sink whole, and sinks are called one
// line at a time.
class Logger {
public:
    Logger();   // with a console sink

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    void Write(LogLevel level, std::string_view line);

    void AddSink(std::shared_ptr<ILogSink> sink);
    void RemoveSink(const ILogSink& sink);
    void ClearSinks();

    Redactor& redactor() noexcept { return redactor_; }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<ILogSink>> sinks_;
    Redactor redactor_;
    // The line the sinks are handed, masked, and its scratch: kept, guarded by mutex_.
    std::string safe_;
    Redactor::Scratch scratch_;
};

}  // namespace Quarrystone::Platform
