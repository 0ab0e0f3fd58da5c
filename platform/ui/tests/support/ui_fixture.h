#pragma once
// A headless engine with a 1080 × 1920 screen, an overlay canvas that takes pointer hits and
// scripted input (the screen tests' driver, ui/testing), and a component that writes every pointer
// event it receives to a trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {

using Trace = std::vector<std::string>;

// Writes "<object> <Event>" for each pointer event.
class EventProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                   public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit EventProbe(Trace& trace) : trace_(&trace) {}
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* what) { trace_->push_back(object().name() + " " + what); }
    Trace* trace_;
};

// Only the drag handlers, as a scroll view has them.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragProbe(Trace& trace) : trace_(&trace) {}
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* what) { trace_->push_back(object().name() + " " + what); }
    Trace* trace_;
};

// The same without the drag handlers: a plain pressable object.
class PressProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit PressProbe(Trace& trace) : trace_(&trace) {}
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }

private:
    void Note(const char* what) { trace_->push_back(object().name() + " " + what); }
    Trace* trace_;
};

class UiTest : public ::testing::Test {
protected:
    UiTest() { canvas = canvasObject->Find<Canvas>(); }

    // A child element with an image, placed by its centre in the parent's space (pivot 0.5,
    // anchors at the parent's lower-left corner), so that under the root canvas its centre is at
    // `center` in screen pixels.
    GameObject& Element(GameObject& parent, std::string name, glm::vec2 center, glm::vec2 size, bool image = true) {
        using namespace Drovn::Game::Toolkit;
        Node element = Node(std::move(name)).Anchor(Anchor::BottomLeft).Pivot(Anchor::Center).At(center).Size(size);
        if (image) element.Image();
        return Build(parent, element);
    }

    Drovn::Game::ScreenTesting::Screen screen{Drovn::Game::ScreenTesting::Backend::Headless,
                                             {.width = 1080, .height = 1920, .bootScene = "Boot"}};
    HeadlessEngine& eng = *screen.headless();
    UiSystem& ui = UiSystem::Of(eng.engine());
    HeadlessInput& input = screen.script();
    GameObject* canvasObject = &screen.canvas();
    Canvas* canvas = nullptr;
};

}  // namespace Quarrystone::Platform::Testing
