#pragma once
// The interface of one engine: the screen, the raw input, the pointer events and the layout pass.
//
//   UiSystem& ui = UiSystem::Of(engine);
//   ui.SetScreen({1080, 1920});
//   ui.input().GetMouseButtonDown(0);
//   ui.Raycast({540, 960});           // the objects under a screen point, topmost first
//   ui.ForceUpdateCanvases();         // canvas sizes and every layout, now
//
// In each frame's event phase the input takes in what arrived and the pointer events run (see
// events.h). In the render phase the root canvases take the screen's size and every layout group
// lays out its children (a change made during a frame shows in rectangles after that frame, or at
// once through ForceUpdateCanvases or ForceRebuildLayout).
//
// Hits: every canvas with a GraphicRaycaster is searched; a graphic is hit when its rectangle
// holds the point (see graphic.h). Overlay canvases lie above camera and world canvases, those
// sort by their camera's depth; then by sorting order; then later-drawn (later in the hierarchy,
// depth first) above earlier.

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/events.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Canvas;
class Graphic;
class RectTransform;

// One graphic as it is drawn, for a renderer and for hits.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;        // the nearest canvas
    int overlay = 0;                 // 1 on an overlay canvas
    float cameraDepth = 0;
    int sortingOrder = 0;
    int depth = 0;                   // hierarchy order under its root canvas
    float alpha = 1;                 // the colour's alpha (saturated at 1) × the groups' × rendererAlpha
    bool blocksRaycasts = true;      // the groups above let it take hits
    std::vector<const RectTransform*> masks;   // the masks that clip it, outermost first
};

class UiSystem final : public IFramePump {
public:
    static constexpr float DefaultDragThreshold = 10.0f;

    static UiSystem& Of(Engine& engine);
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Engine& engine() const noexcept { return engine_; }
    Input& input() noexcept { return input_; }

    // The screen in pixels and its safe area (the whole screen unless set).
    glm::vec2 ScreenSize() const noexcept { return screen_; }
    void SetScreen(glm::vec2 pixels);
    Rect SafeArea() const noexcept;
    void SetSafeArea(Rect pixels) noexcept { safeArea_ = pixels; }
    float Dpi() const noexcept { return dpi_; }
    void SetDpi(float dpi) noexcept { dpi_ = dpi; }

    // Pixels a press must move before it becomes a drag.
    float dragThreshold = DefaultDragThreshold;

    std::vector<GameObject*> Raycast(glm::vec2 screen);
    // Every active and enabled graphic on an enabled canvas, back to front.
    std::vector<UiDrawItem> DrawList();
    void ForceUpdateCanvases();
    // Lays out the groups at and below one element now.
    void ForceRebuildLayout(RectTransform& root);

    // The selected object (an input field being edited, the last pressed selectable), or null.
    GameObject* Selected() const { return selected_.get(); }
    void SetSelected(GameObject* object);
    // The pointer's state, for tests and the debug panel (null when the pointer is unknown).
    const PointerEventData* Pointer(int pointerId) const;

    void Pump() override;   // the event phase

private:
    friend class Canvas;
    struct RenderPump final : IFramePump {
        UiSystem* owner = nullptr;
        void Pump() override { owner->UpdateCanvases(); }
    };
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void UpdateCanvases();
    void UpdateRootCanvas(Canvas& canvas);
    void ProcessPointer(int id, glm::vec2 position, bool pressed, bool released);
    void Press(PointerEventData& p, GameObject* over);
    void Release(PointerEventData& p, GameObject* over);
    void Drag(PointerEventData& p);

    Engine& engine_;
    Input input_;
    RenderPump renderPump_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Canvas>> updating_;   // the canvases being updated this frame
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    glm::vec2 screen_{1080.0f, 1920.0f};
    Rect safeArea_{};
    float dpi_ = 326.0f;
};

// Event dispatch, for widgets that pass events on (a scroll view under a button).
namespace UiEvents {
// Calls `call` on every active and enabled component of `object` that is a Handler; whether any was.
template <class Handler, class Call>
bool Execute(GameObject* object, Call&& call);
// The first object at or above `object` with an active and enabled Handler, or null.
template <class Handler>
GameObject* HandlerAbove(GameObject* object);
}  // namespace UiEvents

template <class Handler, class Call>
bool UiEvents::Execute(GameObject* object, Call&& call) {
    if (!object || !object->ActiveInHierarchy()) return false;
    bool any = false;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(&c)) {
            any = true;
            try {
                call(*h);
            } catch (const std::exception& e) {
                object->engine().log().Error(std::string("Exception in an interface event of ") + object->name() + ": " + e.what());
            }
        }
    }
    return any;
}

template <class Handler>
GameObject* UiEvents::HandlerAbove(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (c.IsActiveAndEnabled() && dynamic_cast<Handler*>(&c)) return o;
        }
    }
    return nullptr;
}

}  // namespace Quarrystone::Platform
