/*
 * Drives an Engine on a backend that adds up its own elapsed time. The constructor fills the
 * backend from the config, builds the engine on it and then arranges the log's sinks. Step moves
 * the elapsed time and runs an engine frame of the same length, while AdvanceRealtime moves the
 * time alone.
 */
#include "platform/backends/headless/headless_engine.h"

#include <cmath>
#include <vector>

#include "platform/image/png_file.h"

namespace Quarrystone::Platform {

void HeadlessEngine::Backend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away together with zero and negative lengths.
    if (!(seconds > 0)) return;
    // Rounded to whole nanoseconds: the float 1/60 becomes 16,666,668 ns.
    elapsed += std::chrono::nanoseconds(static_cast<int64_t>(std::llround(seconds * 1e9)));
}

bool HeadlessEngine::Backend::CaptureScreenshot(const std::filesystem::path& file, int superSize) {
    // One zeroed row, four bytes a pixel, is handed out for every row of the picture.
    const std::vector<uint8_t> blank(static_cast<size_t>(screenWidth) * static_cast<size_t>(superSize) * 4, 0);
    if (!WritePng(file, screenWidth * superSize, screenHeight * superSize, [&](int32_t) { return blank.data(); }))
        return false;
    captures.push_back(file);
    return true;
}

HeadlessEngine::HeadlessEngine(HeadlessConfig config)
    : frameSeconds_(config.frameSeconds), recorder_(std::make_shared<RecordingLogSink>()) {
    backend_.start = config.startUtc;
    backend_.offset = config.localOffset;
    backend_.realWall = config.realWallClock;
    backend_.screenWidth = config.screenWidth;
    backend_.screenHeight = config.screenHeight;
    engine_ = std::make_unique<Engine>(
        EngineConfig{.seed = config.seed, .dataPath = std::move(config.dataPath), .device = std::move(config.device)},
        backend_);
    Logger& log = engine_->log();
    // Clearing comes before adding, or the recorder would be dropped too.
    if (!config.echoLog) log.ClearSinks();
    if (config.recordLog) log.AddSink(recorder_);
}

HeadlessEngine::~HeadlessEngine() { engine_.reset(); }

void HeadlessEngine::Step(int frames, float seconds) {
    // Zero is kept as a length: such frames run without moving the clocks.
    const float length = seconds < 0.0f ? frameSeconds_ : seconds;
    for (int i = 0; i < frames; ++i) {
        backend_.Advance(length);
        engine_->Frame(length);
    }
}

bool HeadlessEngine::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (predicate()) return true;
    }
    return false;
}

void HeadlessEngine::AdvanceRealtime(double seconds) { backend_.Advance(seconds); }

void HeadlessEngine::GoToBackground() {
    SetFocus(false);
    SetPaused(true);
}

void HeadlessEngine::ReturnFromBackground() {
    SetPaused(false);
    SetFocus(true);
}

}  // namespace Quarrystone::Platform
