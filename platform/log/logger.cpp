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

// Percent-encodes every byte outside the unreserved set; `upper` picks the hex digits' case.
std::string PercentEncode(std::string_view text, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// Form bodies encode a blank as "+".
std::string FormEncode(std::string_view text) {
    std::string out = PercentEncode(text, true);
    for (std::size_t at = 0; (at = out.find("%20", at)) != std::string::npos;) out.replace(at, 3, "+");
    return out;
}

}  // namespace

void Redactor::Register(std::string_view secret) {
    if (secret.size() < 4) return;
    std::lock_guard lock(mutex_);
    for (std::string form : {std::string(secret), PercentEncode(secret, true),
                             PercentEncode(secret, false), FormEncode(secret)}) {
        if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(std::move(form));
    }
    std::stable_sort(forms_.begin(), forms_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Redactor::Forget(std::string_view secret) {
    std::lock_guard lock(mutex_);
    for (const std::string& form : {std::string(secret), PercentEncode(secret, true),
                                    PercentEncode(secret, false), FormEncode(secret)}) {
        forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    }
}

bool Redactor::Empty() const {
    std::lock_guard lock(mutex_);
    return forms_.empty();
}

std::string Redactor::Apply(std::string_view text) const {
    std::string out(text);
    std::lock_guard lock(mutex_);
    for (const std::string& form : forms_) {
        for (std::size_t at = 0; (at = out.find(form, at)) != std::string::npos;) {
            out.replace(at, form.size(), Mask);
            at += Mask.size();
        }
    }
    return out;
}

Logger::Logger() { sinks_.push_back(std::make_shared<ConsoleLogSink>()); }

void Logger::Write(LogLevel level, std::string_view line) {
    if (sinks_.empty()) return;
    const std::string safe = redactor_.Apply(line);
    for (const auto& sink : sinks_) sink->Write(level, safe);
}

void Logger::AddSink(std::shared_ptr<ILogSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void Logger::RemoveSink(const ILogSink& sink) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [&](const auto& s) { return s.get() == &sink; }),
                 sinks_.end());
}

void Logger::ClearSinks() { sinks_.clear(); }

}  // namespace Quarrystone::Platform
