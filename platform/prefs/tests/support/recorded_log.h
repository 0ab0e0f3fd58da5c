#pragma once
// A log whose lines are kept for the test and written nowhere else.

#include <memory>

#include "platform/log/logger.h"

namespace Quarrystone::Platform::Testing {

struct RecordedLog {
    Logger log;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();

    RecordedLog() {
        log.ClearSinks();
        log.AddSink(sink);
    }
};

}  // namespace Quarrystone::Platform::Testing
