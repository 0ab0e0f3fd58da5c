/*
 * Filters links before they reach the backend, hands screenshots and the keyboard question on to
 * it, and keeps settings for others to read. Quit only raises a flag: the engine's flush acts on
 * it after that frame's destroys and loads.
 */
#include "platform/engine/application.h"

#include <system_error>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {

char Lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `expected` must be in lower case, since only `scheme` is folded: "HTTPS" matches "https".
bool SchemeIs(std::string_view scheme, std::string_view expected) noexcept {
    if (scheme.size() != expected.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (Lower(scheme[i]) != expected[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) noexcept {
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    const std::string_view rest = url.substr(colon + 1);
    if (SchemeIs(scheme, "https")) {
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
        const char host = rest[2];
        return host != '/' && host != '?' && host != '#';
    }
    if (SchemeIs(scheme, "market") || SchemeIs(scheme, "mailto")) return !rest.empty();
    return false;
}

Application::Application(Engine& engine, IEngineBackend& backend, DeviceInfo device, std::filesystem::path dataPath)
    : engine_(engine), backend_(backend), device_(std::move(device)), dataPath_(std::move(dataPath)) {
    // An empty path asks for no folder. A failure to make one is logged and construction goes on.
    if (!dataPath_.empty()) {
        std::error_code error;
        std::filesystem::create_directories(dataPath_, error);
        if (error) engine_.log().Error("Cannot make the data folder " + dataPath_.string() + ": " + error.message());
    }
}

void Application::Quit() { quitRequested_ = true; }

void Application::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) noexcept {
    // Nothing here draws differently by quality yet; the level is kept for those who read it.
    qualityLevel_ = level;
}

bool Application::KeyboardVisible() const { return backend_.KeyboardVisible(); }

bool Application::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine_.log().Warning("Refused to open a link that is not https:, market: or mailto: " + std::string(url));
        return false;
    }
    return backend_.OpenUrl(url);
}

bool Application::CaptureScreenshot(const std::filesystem::path& file, int superSize) {
    if (backend_.CaptureScreenshot(file, superSize < 1 ? 1 : superSize)) return true;
    engine_.log().Warning("The screen cannot be captured to " + file.string());
    return false;
}

void Application::SetDeviceId(std::string id) {
    // Comes before the move, which may leave `id` empty.
    engine_.log().redactor().Register(id);
    device_.id = std::move(id);
}

}  // namespace Quarrystone::Platform
