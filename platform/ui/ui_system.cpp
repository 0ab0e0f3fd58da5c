#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace Quarrystone::Platform {
namespace {

struct Holder {
    std::unique_ptr<UiSystem> system;
};

bool HasRaycaster(const GameObject& o) {
    const auto* r = o.Find<GraphicRaycaster>();
    return r && r->Enabled();
}

}  // namespace

UiSystem& UiSystem::Of(Engine& engine) {
    Holder& holder = engine.Statics<Holder>();
    if (!holder.system) holder.system = std::make_unique<UiSystem>(engine);
    return *holder.system;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    renderPump_.owner = this;
    engine_.AddPump(FramePhase::Events, *this);
    engine_.AddPump(FramePhase::Render, renderPump_);
}

UiSystem::~UiSystem() {
    engine_.RemovePump(*this);
    engine_.RemovePump(renderPump_);
}

void UiSystem::SetScreen(glm::vec2 pixels) {
    screen_ = pixels;
    UpdateCanvases();
}

Rect UiSystem::SafeArea() const noexcept {
    if (safeArea_.width > 0 && safeArea_.height > 0) return safeArea_;
    return {0, 0, screen_.x, screen_.y};
}

void UiSystem::Register(Canvas& canvas) {
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
    if (canvas.IsRoot()) UpdateRootCanvas(canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiSystem::UpdateRootCanvas(Canvas& canvas) {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        canvas.scaleFactor_ = 1.0f;
        return;
    }
    const auto* scaler = canvas.object().Find<CanvasScaler>();
    float scale = scaler && scaler->Enabled() ? scaler->ScaleFor(screen_) : 1.0f;
    if (!(scale > 0.0f)) scale = 1.0f;
    canvas.scaleFactor_ = scale;
    Transform& t = canvas.transform();
    t.SetLocalPosition({screen_.x / 2, screen_.y / 2, 0.0f});
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(scale));
    RectTransform& r = RectOf(canvas.object());
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta(screen_ / scale);
}

void UiSystem::UpdateCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // A copy, since a layout may add or remove canvases; kept, so that a steady frame allocates nothing.
    updating_ = canvases_;
    for (const auto& ref : updating_) {
        Canvas* c = ref.get();
        if (!c || !c->IsActiveAndEnabled() || !c->IsRoot()) continue;
        UpdateRootCanvas(*c);
        RunLayouts(c->object());
    }
}

void UiSystem::ForceUpdateCanvases() { UpdateCanvases(); }

void UiSystem::ForceRebuildLayout(RectTransform& root) { RunLayouts(root.object()); }

std::vector<UiDrawItem> UiSystem::DrawList() {
    std::vector<UiDrawItem> items;
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& ref : canvases_) {
        Canvas* root = ref.get();
        if (!root || !root->IsActiveAndEnabled() || !root->IsRoot()) continue;
        const int overlay = root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        const IUiCamera* camera = root->worldCamera();
        if (!overlay && root->renderMode == RenderMode::WorldSpace && !camera) continue;
        const float cameraDepth = overlay || !camera ? 0.0f : camera->Depth();
        int counter = 0;
        std::vector<const RectTransform*> masks;
        auto visit = [&](auto& self, GameObject& o, Canvas* canvas, float alpha, bool blocks) -> void {
            if (!o.ActiveInHierarchy()) return;
            if (auto* own = o.Find<Canvas>(); own && own != root) {
                if (!own->Enabled()) return;
                canvas = own;
            }
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                const auto* g = dynamic_cast<const CanvasGroup*>(&o.ComponentAt(i));
                if (!g || !g->Enabled()) continue;
                if (g->ignoreParentGroups) {
                    alpha = 1.0f;
                    blocks = true;
                }
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
            }
            RectTransform* rect = o.Find<RectTransform>();
            const auto* mask = o.Find<RectMask>();
            const bool masking = mask && mask->Enabled() && rect;
            const int depth = counter++;
            if (rect) {
                for (size_t i = 0; i < o.ComponentCount(); ++i) {
                    auto* g = dynamic_cast<Graphic*>(&o.ComponentAt(i));
                    if (!g || !g->IsActiveAndEnabled()) continue;
                    items.push_back({g, rect, canvas, overlay, cameraDepth, canvas->EffectiveSortingOrder(), depth,
                                     std::clamp(g->color.a, 0.0f, 1.0f) * alpha * g->rendererAlpha, blocks,
                                     masks});
                }
            }
            if (masking) masks.push_back(rect);
            Transform& t = o.transform();
            for (size_t i = 0; i < t.ChildCount(); ++i) self(self, t.Child(i).object(), canvas, alpha, blocks);
            if (masking) masks.pop_back();
        };
        visit(visit, root->object(), root, 1.0f, true);
    }
    std::stable_sort(items.begin(), items.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    return items;
}

std::vector<GameObject*> UiSystem::Raycast(glm::vec2 screen) {
    const std::vector<UiDrawItem> items = DrawList();
    std::vector<GameObject*> out;
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        GameObject& o = item.graphic->object();
        if (!item.graphic->raycastTarget || !item.blocksRaycasts || !HasRaycaster(item.canvas->object())) continue;
        if (!out.empty() && out.back() == &o) continue;   // one hit per object
        if (!item.rect->ContainsScreenPoint(screen)) continue;
        bool clipped = false;
        for (const RectTransform* m : item.masks) clipped = clipped || !m->ContainsScreenPoint(screen);
        if (!clipped) out.push_back(&o);
    }
    return out;
}

void UiSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    selected_ = object ? Ref<GameObject>(*object) : Ref<GameObject>();
    UiEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object && selected_.get() == object)
        UiEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

const PointerEventData* UiSystem::Pointer(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void UiSystem::Pump() {
    input_.BeginFrame();
    if (input_.TouchCount() > 0) {
        for (const Touch& t : input_.Touches()) {
            const bool began = t.phase == TouchPhase::Began;
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(t.fingerId, t.position, began, ended);
            if (ended) pointers_.erase(t.fingerId);
        }
    } else {
        ProcessPointer(-1, input_.MousePosition(), input_.GetMouseButtonDown(0), input_.GetMouseButtonUp(0));
    }
}

void UiSystem::ProcessPointer(int id, glm::vec2 position, bool pressed, bool released) {
    const bool known = pointers_.contains(id);
    PointerEventData& p = pointers_[id];
    p.pointerId = id;
    p.delta = known ? position - p.position : glm::vec2(0.0f);
    p.position = position;
    if (!pressed && !released && !p.pointerPress && !p.pointerDrag && !p.IsPointerMoving() && known) return;
    const std::vector<GameObject*> hits = Raycast(position);
    GameObject* over = hits.empty() ? nullptr : hits.front();
    p.pointerEnter = over ? Ref<GameObject>(*over) : Ref<GameObject>();
    if (pressed) Press(p, over);
    if (released) Release(p, over);
    if (!pressed && !released) Drag(p);
}

void UiSystem::Press(PointerEventData& p, GameObject* over) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    if (UiEvents::HandlerAbove<ISelectHandler>(over) != selected_.get()) SetSelected(nullptr);
    GameObject* pressed = nullptr;
    for (GameObject* o = over; o && !pressed; o = o->parent())
        if (UiEvents::Execute<IPointerDownHandler>(o, [&](IPointerDownHandler& h) { h.OnPointerDown(p); })) pressed = o;
    if (!pressed) pressed = UiEvents::HandlerAbove<IPointerClickHandler>(over);
    p.pointerPress = pressed ? Ref<GameObject>(*pressed) : Ref<GameObject>();
    p.rawPointerPress = over ? Ref<GameObject>(*over) : Ref<GameObject>();
    GameObject* drag = UiEvents::HandlerAbove<IDragHandler>(over);
    p.pointerDrag = drag ? Ref<GameObject>(*drag) : Ref<GameObject>();
    if (drag)
        UiEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void UiSystem::Release(PointerEventData& p, GameObject* over) {
    GameObject* pressed = p.pointerPress.get();
    UiEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget = UiEvents::HandlerAbove<IPointerClickHandler>(over);
    if (pressed && pressed == clickTarget && p.eligibleForClick && p.pointerPress.get() == pressed) {
        const double now = engine_.time().UnscaledNow();
        p.clickCount = now - p.clickTime < 0.3 ? p.clickCount + 1 : 1;
        p.clickTime = now;
        UiEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        UiEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
    p.eligibleForClick = false;
}

void UiSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        const glm::vec2 moved = p.position - p.pressPosition;
        if (p.useDragThreshold && moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
        UiEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        p.eligibleForClick = false;
    }
    if (GameObject* pressed = p.pointerPress.get(); pressed != drag) {
        UiEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    if (p.pointerDrag.get() == drag)
        UiEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

}  // namespace Quarrystone::Platform
