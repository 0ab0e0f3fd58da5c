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
    std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
}

void RecordingLogSink::Write(LogLevel level, std::string_view line) {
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
    if (at + 1 >= text.size()) return -1;
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Where a written form of `secret` that starts at `at` ends, or npos. Each byte of the secret
// may be written as itself, as "%XX", as "%25XX" (escaped twice) or, for a blank, as "+".
std::size_t MatchEnd(std::string_view text, std::size_t at, std::string_view secret) {
    for (const char wanted : secret) {
        if (at >= text.size()) return std::string_view::npos;
        const char c = text[at];
        const int byte = static_cast<unsigned char>(wanted);
        if (c == '%') {
            const int once = HexByte(text, at + 1);
            if (once == byte) {
                at += 3;
                continue;
            }
            if (once == '%' && HexByte(text, at + 3) == byte) {
                at += 5;
                continue;
            }
        }
        if (c == wanted || (wanted == ' ' && c == '+')) {
            ++at;
            continue;
        }
        return std::string_view::npos;
    }
    return at;
}

}  // namespace

void Redactor::Register(std::string_view secret) {
    if (secret.size() < MinimumLength) return;
    std::lock_guard lock(mutex_);
    if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
    const auto at = std::find_if(secrets_.begin(), secrets_.end(),
                                 [&](const std::string& s) { return s.size() < secret.size(); });
    secrets_.emplace(at, secret);
}

void Redactor::Forget(std::string_view secret) {
    std::lock_guard lock(mutex_);
    secrets_.erase(std::remove(secrets_.begin(), secrets_.end(), secret), secrets_.end());
}

bool Redactor::Empty() const {
    std::lock_guard lock(mutex_);
    return secrets_.empty();
}

std::string Redactor::Apply(std::string_view text) const {
    std::lock_guard lock(mutex_);
    if (secrets_.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::string_view::npos;
        for (const std::string& secret : secrets_) {
            if ((end = MatchEnd(text, at, secret)) != std::string_view::npos) break;
        }
        if (end == std::string_view::npos) {
            out += text[at++];
        } else {
            out += Mask;
            at = end;
        }
    }
    return out;
}

Logger::Logger() { sinks_.push_back(std::make_shared<ConsoleLogSink>()); }

void Logger::Write(LogLevel level, std::string_view line) {
    const std::string safe = redactor_.Apply(line);
    std::lock_guard lock(mutex_);
    for (const auto& sink : sinks_) sink->Write(level, safe);
}

void Logger::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(mutex_);
    if (sink) sinks_.push_back(std::move(sink));
}

void Logger::RemoveSink(const ILogSink& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [&](const auto& s) { return s.get() == &sink; }),
                 sinks_.end());
}

void Logger::ClearSinks() {
    std::lock_guard lock(mutex_);
    sinks_.clear();
}

}  // namespace Quarrystone::Platform
