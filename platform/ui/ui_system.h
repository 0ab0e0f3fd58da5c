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
// sort by their camera's depth; then by sorting layer; then by sorting order; then later-drawn
// (later in the hierarchy, depth first) above earlier.

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/events.h"
#include "platform/ui/input.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

// One graphic as it is drawn, for a renderer and for hits.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;        // the nearest canvas
    int overlay = 0;                 // 1 on an overlay canvas
    float cameraDepth = 0;
    int sortingLayer = 0;            // the rank of its canvas's sorting layer
    int sortingOrder = 0;
    int depth = 0;                   // hierarchy order under its root canvas
    float alpha = 1;                 // the colour's alpha (saturated at 1) × the groups' × rendererAlpha
    bool blocksRaycasts = true;      // the groups above let it take hits
    // The masks that clip it, outermost first (valid until the draw list is next built).
    std::span<const RectTransform* const> masks;
    uint32_t maskBegin = 0;          // where they start in the list's own mask store
    uint32_t order = 0;              // the place it was found in the walk
};

// A graphic below a switched-off canvas: drawn as soon as that canvas is switched on (a menu page
// the player goes to), so that a renderer may prepare what it draws ahead.
struct UiWaitingItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;   // its nearest canvas (the switched-off one or one below it)
    bool operator==(const UiWaitingItem&) const = default;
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
    // Every active and enabled graphic on an enabled canvas, back to front, built now. The list
    // lives in the system and is rebuilt in place: once it has grown to a screen's size, building
    // it takes nothing from the heap.
    const std::vector<UiDrawItem>& DrawList();
    // The list as built in this frame's render phase, after the layout pass: what a renderer
    // draws (built now when no frame has built it yet).
    const std::vector<UiDrawItem>& FrameDrawList();
    void ForceUpdateCanvases();
    // The active graphics below the switched-off canvases of the root canvases drawn, as this
    // frame's render phase found them (kept while the objects' structure stands), and a count
    // that moves only when the list changes.
    const std::vector<UiWaitingItem>& WaitingList() const noexcept { return waiting_; }
    uint64_t WaitingSerial() const noexcept { return waitingSerial_; }

    // How texts measure: the window's fonts once its backend sets them, else the fixed headless
    // metrics. The backend keeps what it sets alive, and sets null before it goes.
    ITextMetrics& textMetrics() noexcept { return metrics_ ? *metrics_ : fixedMetrics_; }
    void SetTextMetrics(ITextMetrics* metrics) noexcept { metrics_ = metrics; }
    // Screen pixels per element unit of a drawn item (the size its texts are drawn at).
    static float PixelsPerUnit(const UiDrawItem& item);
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
        void Pump() override {
            owner->UpdateCanvases();
            owner->BuildDrawList();
            owner->LayOutRichTexts();
            owner->drawListFrame_ = owner->engine_.time().FrameCount();
        }
    };
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void UpdateCanvases();
    // One object of a root canvas's walk: what the draw list reads of it, and the end of the
    // objects below it (the walk's next sibling).
    struct WalkNode {
        Canvas* canvas = nullptr;   // its own canvas, below the root
        RectTransform* rect = nullptr;
        bool masking = false;
        uint32_t groupsBegin = 0, groupsEnd = 0, graphicsBegin = 0, graphicsEnd = 0;
        uint32_t end = 0;
    };
    // A root canvas's objects as the draw list walks them, kept while the objects' structure
    // stands (StructureVersion): a steady frame makes no walk of components and no cast.
    struct DrawWalk {
        const Canvas* root = nullptr;
        uint64_t version = 0;
        std::vector<WalkNode> nodes;
        std::vector<const CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
        std::vector<UiWaitingItem> waiting;   // below its switched-off canvases
    };
    static constexpr size_t KeptWalks = 16;
    const DrawWalk& WalkOf(Canvas& root);
    void BuildDrawList();
    void LayOutRichTexts();   // the link boxes of every drawn rich text
    void UpdateRootCanvas(Canvas& canvas);
    void ProcessPointer(int id, glm::vec2 position, bool pressed, bool released);
    void Press(PointerEventData& p, GameObject* over);
    void Release(PointerEventData& p, GameObject* over);
    void Drag(PointerEventData& p);
    void Hover(PointerEventData& p, GameObject* over);

    Engine& engine_;
    Input input_;
    RenderPump renderPump_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Canvas>> canvasScratch_;
    std::vector<UiDrawItem> drawList_;
    std::vector<UiWaitingItem> waiting_, waitingScratch_;
    uint64_t waitingVersion_ = 0, waitingSerial_ = 0;
    std::vector<DrawWalk> walks_;
    size_t nextWalk_ = 0;
    std::vector<const RectTransform*> drawMasks_;   // every item's masks, one after another
    std::vector<const RectTransform*> maskStack_;
    int64_t drawListFrame_ = -1;                    // the frame whose render phase built it
    std::vector<RichTextPiece> pieces_;
    FixedTextMetrics fixedMetrics_;
    ITextMetrics* metrics_ = nullptr;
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
