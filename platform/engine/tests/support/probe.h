#pragma once
// A component that writes every hook it receives to a shared trace as "<label> <Hook>", for the
// engine's tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Platform::Testing {

using Trace = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Trace& trace, std::string label, int band = ExecutionBand::Default)
        : trace_(&trace), label_(std::move(label)), band_(band) {}

    const std::string& label() const { return label_; }
    int frames = 0;

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnabled() override { Note("OnEnabled"); }
    void OnStart() override { Note("OnStart"); }
    void OnFrame() override {
        ++frames;
        if (traceFrames_) Note("OnFrame");
    }
    void OnLateFrame() override {
        if (traceFrames_) Note("OnLateFrame");
    }
    void OnAfterRender() override {
        if (traceFrames_) Note("OnAfterRender");
    }
    void OnDisabled() override { Note("OnDisabled"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
    void OnAppQuit() override { Note("OnAppQuit"); }
    void OnAppPause(bool paused) override { Note(paused ? "OnAppPause true" : "OnAppPause false"); }
    void OnAppFocus(bool focused) override { Note(focused ? "OnAppFocus true" : "OnAppFocus false"); }
    int ExecutionOrder() const override { return band_; }

public:
    void TraceFrames(bool on) { traceFrames_ = on; }

private:
    void Note(const char* hook) { trace_->push_back(label_ + " " + hook); }

    Trace* trace_;
    std::string label_;
    int band_;
    bool traceFrames_ = false;
};

// The lines of a trace that begin with one of the labels, or contain the fragment.
inline Trace Only(const Trace& trace, const std::string& fragment) {
    Trace out;
    for (const auto& line : trace)
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace Quarrystone::Platform::Testing

namespace Quarrystone::Platform::Testing {

// A component whose hooks are given by the test.
class Scripted : public Component {
public:
    using Hook = std::function<void(Scripted&)>;
    explicit Scripted(int band = ExecutionBand::Default) : band_(band) {}
    Hook onCreate, onStart, onFrame, onLateFrame, onDisabled, onDestroyed;

    // Starts a routine on this component (the tests' routines are free functions).
    RoutineId Run(Routine routine) { return StartRoutine(std::move(routine)); }

protected:
    void OnCreate() override { Call(onCreate); }
    void OnStart() override { Call(onStart); }
    void OnFrame() override { Call(onFrame); }
    void OnLateFrame() override { Call(onLateFrame); }
    void OnDisabled() override { Call(onDisabled); }
    void OnDestroyed() override { Call(onDestroyed); }
    int ExecutionOrder() const override { return band_; }

private:
    int band_;
    void Call(const Hook& hook) {
        if (hook) hook(*this);
    }
};

}  // namespace Quarrystone::Platform::Testing
