#pragma once
// A headless engine on frames of an eighth of a second (exact in binary, so that times add up
// exactly and the ends of tweens are reached on the frame they fall on), with an overlay canvas.

#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/headless_engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game::Testing {

class Stage {
public:
    explicit Stage(float frameSeconds = 0.125f) : eng({.frameSeconds = frameSeconds}) {
        eng.scenes().Register(0, "Boot", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::UiSystem::Of(eng.engine()).SetScreen({1080, 1920});
        canvasObject = &eng.engine().CreateObject("Canvas");
        Platform::RectOf(*canvasObject);
        canvasObject->Add<Platform::Canvas>();
    }

    // An element under `parent` (the canvas when null), anchored and pivoted at its centre.
    Platform::GameObject& Element(std::string name, glm::vec2 position = {0, 0}, glm::vec2 size = {100, 100},
                                  Platform::GameObject* parent = nullptr) {
        Platform::GameObject& o = (parent ? *parent : *canvasObject).AddChild(std::move(name));
        Platform::RectTransform& r = Platform::RectOf(o);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        return o;
    }

    // Steps whole frames until `seconds` of real time have passed since the engine started.
    void StepTo(double seconds) {
        while (eng.time().UnscaledNow() + 1e-9 < seconds) eng.Step();
    }
    double Now() { return eng.time().UnscaledNow(); }
    Platform::Tweens& tweens() { return Platform::Tweens::Of(eng.engine()); }

    Platform::HeadlessEngine eng;
    Platform::GameObject* canvasObject = nullptr;
};

class ToolkitTest : public ::testing::Test, public Stage {};

}  // namespace Quarrystone::Drovn::Game::Testing
