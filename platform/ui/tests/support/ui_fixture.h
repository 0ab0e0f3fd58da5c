#pragma once
// A headless engine with a 1080 × 1920 screen, an overlay canvas that takes pointer hits, scripted
// input, and a component that writes every pointer event it receives to a trace.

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
    UiTest() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
        ui.SetScreen({1080, 1920});
        canvasObject = &eng.engine().CreateObject("Canvas");
        RectOf(*canvasObject);
        canvas = &canvasObject->Add<Canvas>();
        canvasObject->Add<GraphicRaycaster>();
    }

    // A child element with an image, placed by its centre in the parent's space (pivot 0.5,
    // anchors at the parent's lower-left corner), so that under the root canvas its centre is at
    // `center` in screen pixels.
    GameObject& Element(GameObject& parent, std::string name, glm::vec2 center, glm::vec2 size, bool image = true) {
        GameObject& o = parent.AddChild(std::move(name));
        RectTransform& r = RectOf(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(center);
        if (image) o.Add<Image>();
        return o;
    }

    HeadlessEngine eng;
    UiSystem& ui = UiSystem::Of(eng.engine());
    HeadlessInput input{eng.engine()};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace Quarrystone::Platform::Testing
