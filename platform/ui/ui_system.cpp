/*
 * Runs the interface of one engine: sizes and lays out canvases, flattens them into a sorted draw
 * list and turns mouse and touch input into handler calls. UpdateCanvases fits the root canvases
 * to screen_ and runs their layouts; BuildDrawList then reads the tree through walks cached by
 * structure version. Raycast rebuilds that list and reads it backwards, so what sorts last is hit
 * first. Pump passes pointers to ProcessPointer, which goes through Hover and then Press, Release
 * or Drag, sharing one PointerEventData per pointer id. Handlers run between these steps and can
 * change that state, so several references are looked up again afterwards.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/structure_version.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace Quarrystone::Platform {
namespace {

// UiSystem needs an Engine to be built, so the engine's statics hold this pointer, empty until Of
// fills it.
struct Holder {
    std::unique_ptr<UiSystem> system;
};

bool HasRaycaster(const GameObject& o) {
    const auto* r = o.Find<GraphicRaycaster>();
    return r && r->Enabled();
}

}  // namespace

// The first call for an engine creates its system, which also registers the pumps; later calls
// return the same one.
UiSystem& UiSystem::Of(Engine& engine) {
    Holder& holder = engine.Statics<Holder>();
    if (!holder.system) holder.system = std::make_unique<UiSystem>(engine);
    return *holder.system;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // Set before the pump is added, so it cannot run without an owner.
    renderPump_.owner = this;
    engine_.AddPump(FramePhase::Events, *this, PumpOrder::Input);
    engine_.AddPump(FramePhase::Render, renderPump_, PumpOrder::Layout);
}

UiSystem::~UiSystem() {
    // Both pumps live inside this object, so the engine must let go of them before it is gone.
    engine_.RemovePump(*this);
    engine_.RemovePump(renderPump_);
}

void UiSystem::SetScreen(glm::vec2 pixels) {
    screen_ = pixels;
    // Applied at once, so rectangles match the new size without waiting for the next frame.
    UpdateCanvases();
}

// An area without a positive width and height counts as not set, and the whole screen is used.
Rect UiSystem::SafeArea() const noexcept {
    if (safeArea_.width > 0 && safeArea_.height > 0) return safeArea_;
    return {0, 0, screen_.x, screen_.y};
}

// Registering a canvas twice has no effect. A root is fitted to the screen here, so its scale and
// size hold before the next UpdateCanvases.
void UiSystem::Register(Canvas& canvas) {
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
    if (canvas.IsRoot()) UpdateRootCanvas(canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    // Also drops references whose canvas is gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiSystem::UpdateRootCanvas(Canvas& canvas) {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        canvas.scaleFactor_ = 1.0f;
        return;
    }
    const auto* scaler = canvas.object().Find<CanvasScaler>();
    float scale = scaler && scaler->Enabled() ? scaler->ScaleFor(screen_) : 1.0f;
    // Written as a negation so that NaN is caught along with zero and negative scales; the size
    // below is divided by it.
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
    // A copy, as a canvas's layout may enable another; kept between frames (no allocation).
    std::vector<Ref<Canvas>> canvases;
    // Taking the scratch vector leaves the member empty, so a nested call made from a layout works
    // on its own list and cannot overwrite the one being walked here.
    canvases.swap(canvasScratch_);
    canvases.assign(canvases_.begin(), canvases_.end());
    // Runs on every way out, exceptions included. It drops the references and keeps whichever
    // buffer has the larger capacity.
    struct GiveBack {
        std::vector<Ref<Canvas>>& from;
        std::vector<Ref<Canvas>>& to;
        ~GiveBack() {
            from.clear();
            if (to.capacity() < from.capacity()) to.swap(from);
        }
    } giveBack{canvases, canvasScratch_};
    for (const auto& ref : canvases) {
        Canvas* c = ref.get();
        // Checked at its turn, not when the copy was made: the layout of an earlier canvas may
        // have destroyed this one or switched it off.
        if (!c || !c->IsActiveAndEnabled() || !c->IsRoot()) continue;
        // The root gets its size first, as the layouts below it work from that.
        UpdateRootCanvas(*c);
        RunLayouts(c->object());
    }
}

void UiSystem::ForceUpdateCanvases() { UpdateCanvases(); }

// Runs the layouts from this object without refitting its root canvas to the screen.
void UiSystem::ForceRebuildLayout(RectTransform& root) { RunLayouts(root.object()); }

// Rebuilds on every call and returns the shared list, so a later build replaces what the reference
// shows.
const std::vector<UiDrawItem>& UiSystem::DrawList() {
    BuildDrawList();
    return drawList_;
}

// Builds only while drawListFrame_ is negative. Otherwise it returns the list as last built,
// whether by DrawList or by a Raycast.
const std::vector<UiDrawItem>& UiSystem::FrameDrawList() {
    if (drawListFrame_ < 0) BuildDrawList();
    return drawList_;
}

// Finds or makes the recorded walk of one root. The result is good until the next call, which may
// reuse its slot for another root.
const UiSystem::DrawWalk& UiSystem::WalkOf(Canvas& root) {
    const uint64_t version = StructureVersion();
    DrawWalk* walk = nullptr;
    for (DrawWalk& w : walks_)
        if (w.root == &root) walk = &w;
    if (!walk) {
        // Once KeptWalks roots are held, slots are reused in turn; with more roots than that,
        // walks are recorded again even when the structure has not moved.
        if (walks_.size() < KeptWalks) walk = &walks_.emplace_back();
        else walk = &walks_[nextWalk_++ % KeptWalks];
        walk->root = &root;
        walk->version = 0;   // none: counts start at 1
    }
    // An unchanged version means the recorded nodes still match the tree, so the tree is not
    // visited. Alpha, colour and sorting are read later from the objects themselves and need no
    // new walk.
    if (walk->version == version) return *walk;
    walk->version = version;
    walk->nodes.clear();
    walk->groups.clear();
    walk->graphics.clear();
    walk->waiting.clear();
    // What a switched-off canvas would draw: its active objects' graphics, those of canvases
    // below it switched off too left out.
    auto wait = [&](auto& self, GameObject& o, Canvas* canvas) -> void {
        if (!o.ActiveInHierarchy()) return;
        // The first call passes the switched-off canvas itself, which must not stop the walk; a
        // different canvas further down that is off does.
        if (auto* own = o.Find<Canvas>(); own && own != canvas) {
            if (!own->Enabled()) return;
            canvas = own;
        }
        if (auto* rect = o.Find<RectTransform>())
            for (size_t i = 0; i < o.ComponentCount(); ++i)
                if (auto* g = dynamic_cast<Graphic*>(&o.ComponentAt(i)); g && g->IsActiveAndEnabled())
                    walk->waiting.push_back({g, rect, canvas});
        Transform& t = o.transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) self(self, t.Child(i).object(), canvas);
    };
    // What the draw list reads of the tree that only its structure changes: the active objects
    // below enabled canvases, their enabled groups, rectangles, masks and drawn graphics.
    auto record = [&](auto& self, GameObject& o) -> void {
        // An inactive object ends the walk here, along with everything below it.
        if (!o.ActiveInHierarchy()) return;
        WalkNode node;
        // The root is left out because BuildDrawList has checked it already.
        if (auto* own = o.Find<Canvas>(); own && own != &root) {
            if (!own->Enabled()) {
                // The branch goes to the waiting list and gets no node, so none of it is drawn.
                wait(wait, o, own);
                return;
            }
            node.canvas = own;
        }
        node.rect = o.Find<RectTransform>();
        const auto* mask = o.Find<RectMask>();
        node.masking = mask && mask->Enabled() && node.rect;
        // The object's groups and drawn graphics in one pass over its components (a walk after
        // the structure moved passes every object of the tree).
        node.groupsBegin = static_cast<uint32_t>(walk->groups.size());
        node.graphicsBegin = static_cast<uint32_t>(walk->graphics.size());
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (const auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
                // Groups and graphics lie in flat arrays shared by the whole walk, and a node owns
                // the stretch from its begin to its end index. A graphic on an object without a
                // rectangle is not recorded, so the items built from a walk have one.
                if (g->Enabled()) walk->groups.push_back(g);
            } else if (auto* graphic = node.rect ? dynamic_cast<Graphic*>(&c) : nullptr; graphic && graphic->IsActiveAndEnabled()) {
                walk->graphics.push_back(graphic);
            }
        }
        node.groupsEnd = static_cast<uint32_t>(walk->groups.size());
        node.graphicsEnd = static_cast<uint32_t>(walk->graphics.size());
        // An index, not a reference, as the recursion grows the vector and may move its nodes.
        const size_t at = walk->nodes.size();
        walk->nodes.push_back(node);
        Transform& t = o.transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) self(self, t.Child(i).object());
        // Set after the children, so end is one past the last descendant. A root with children A
        // and B, where A has a child A1, is stored as root, A, A1, B with the ends 4, 3, 3, 4.
        walk->nodes[at].end = static_cast<uint32_t>(walk->nodes.size());
    };
    record(record, root.object());
    return *walk;
}

// Fills drawList_ in four steps: collect items root by root, take over the waiting list if it
// changed, sort, then point the items at their masks.
void UiSystem::BuildDrawList() {
    std::vector<UiDrawItem>& items = drawList_;
    items.clear();
    drawMasks_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The waiting list is gathered again only when the structure moved, and its count moves
    // only when what it holds did.
    const bool gather = waitingVersion_ != StructureVersion();
    if (gather) waitingScratch_.clear();
    for (const auto& ref : canvases_) {
        Canvas* root = ref.get();
        if (!root || !root->IsActiveAndEnabled() || !root->IsRoot()) continue;
        // The first sort key: 1 puts overlay canvases after the others, so they come out on top.
        const int overlay = root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        const IUiCamera* camera = root->worldCamera();
        // A world-space canvas without a camera is left out. A camera-mode canvas without one
        // stays in the list at depth 0.
        if (!overlay && root->renderMode == RenderMode::WorldSpace && !camera) continue;
        const float cameraDepth = overlay || !camera ? 0.0f : camera->Depth();
        const DrawWalk& walk = WalkOf(*root);
        if (gather) waitingScratch_.insert(waitingScratch_.end(), walk.waiting.begin(), walk.waiting.end());
        int counter = 0;
        std::vector<const RectTransform*>& masks = maskStack_;
        masks.clear();
        // The walk's objects in its order, each followed by those below it: the groups' alpha and
        // the masks go down the tree as the walk goes.
        auto visit = [&](auto& self, uint32_t at, Canvas* canvas, float alpha, bool blocks) -> void {
            const WalkNode& node = walk.nodes[at];
            // A nested canvas takes over for its own object and those below it, which then sort by
            // its layer and order.
            if (node.canvas) canvas = node.canvas;
            for (uint32_t i = node.groupsBegin; i < node.groupsEnd; ++i) {
                const CanvasGroup* g = walk.groups[i];
                // Discards what came from above before this group's own values count. Under a
                // parent of alpha 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores its
                // parents.
                if (g->ignoreParentGroups) {
                    alpha = 1.0f;
                    blocks = true;
                }
                alpha *= g->alpha;
                // Once a group turns raycasts off they stay off further down, until a group that
                // ignores its parents starts over.
                blocks = blocks && g->blocksRaycasts;
            }
            // Objects without graphics count as well. Parents come before children, and the
            // graphics of one object share its depth, which leaves their order to settle the tie.
            const int depth = counter++;
            for (uint32_t i = node.graphicsBegin; i < node.graphicsEnd; ++i) {
                Graphic* g = walk.graphics[i];
                UiDrawItem item{g, node.rect, canvas, overlay, cameraDepth, canvas->EffectiveSortingLayer(),
                                canvas->EffectiveSortingOrder(), depth,
                                std::clamp(g->color.a, 0.0f, 1.0f) * alpha * g->rendererAlpha, blocks, {}};
                // Only the start index and the count are noted for now: drawMasks_ may still grow
                // and move, so pointers into it would not last.
                item.maskBegin = static_cast<uint32_t>(drawMasks_.size());
                item.order = static_cast<uint32_t>(items.size());
                item.masks = std::span<const RectTransform* const>(static_cast<const RectTransform* const*>(nullptr), masks.size());
                drawMasks_.insert(drawMasks_.end(), masks.begin(), masks.end());
                items.push_back(item);
            }
            // Pushed after the object's own graphics, so a mask clips what is below it but not
            // those on the same object.
            if (node.masking) masks.push_back(node.rect);
            // Stepping to a child's end jumps over its whole branch to the next sibling.
            for (uint32_t child = at + 1; child < node.end; child = walk.nodes[child].end) self(self, child, canvas, alpha, blocks);
            if (node.masking) masks.pop_back();
        };
        if (!walk.nodes.empty()) visit(visit, 0, root, 1.0f, true);
    }
    if (gather) {
        waitingVersion_ = StructureVersion();
        // The serial moves only when the content differs, so an unrelated change to the structure
        // does not raise it. The swap keeps the old vector's room for the next gathering.
        if (waitingScratch_ != waiting_) {
            waiting_.swap(waitingScratch_);
            ++waitingSerial_;
        }
    }
    // The walk's place breaks ties, so the plain sort keeps the order of equals (and, unlike a
    // stable sort, needs no buffer).
    std::sort(items.begin(), items.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        // Ascending on every key, which puts the items drawn first at the front and the topmost
        // item last.
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    // The array has stopped growing, so pointers into it hold until the next build. Each item
    // carried its start index through the sort.
    for (UiDrawItem& item : items)
        item.masks = std::span<const RectTransform* const>(drawMasks_.data() + item.maskBegin, item.masks.size());
}

// The on-screen length of the rectangle's left edge over its height in its own units: an edge of
// 75 pixels on a rectangle 50 high gives 1.5.
float UiSystem::PixelsPerUnit(const UiDrawItem& item) {
    if (!item.rect || !item.canvas) return 1.0f;
    const auto world = item.rect->WorldCorners();   // lower left, upper left, ...
    const float height = item.rect->rect().height;
    // Without a height there is nothing to divide by, so 1 is used.
    if (!(height > 0)) return 1.0f;
    return glm::length(item.canvas->WorldToScreen(world[1]) - item.canvas->WorldToScreen(world[0])) / height;
}

// Works on drawList_ as it stands, without rebuilding it. What stays is the link boxes in each
// text; pieces_ is scratch that the next text overwrites.
void UiSystem::LayOutRichTexts() {
    for (const UiDrawItem& item : drawList_)
        if (item.graphic->kind() == Graphic::Kind::RichText)
            LayoutRichText(static_cast<RichText&>(*item.graphic), textMetrics(), PixelsPerUnit(item), pieces_);
}

// Returns the objects under the point, topmost first. It rebuilds the draw list, so changes made
// since the last frame count.
std::vector<GameObject*> UiSystem::Raycast(glm::vec2 screen) {
    const std::vector<UiDrawItem>& items = DrawList();
    std::vector<GameObject*> out;
    // Items of one canvas mostly follow one another: its raycaster is looked for once for a run.
    const Canvas* lastCanvas = nullptr;
    bool lastHasRaycaster = false;
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        GameObject& o = item.graphic->object();
        if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
        if (item.canvas != lastCanvas) {
            lastCanvas = item.canvas;
            lastHasRaycaster = HasRaycaster(item.canvas->object());
        }
        if (!lastHasRaycaster) continue;
        // Comparing with the last hit is enough: graphics of one object share every sort key but
        // the order, so they lie side by side in the list.
        if (!out.empty() && out.back() == &o) continue;   // one hit per object
        if (!item.rect->ContainsScreenPoint(screen)) continue;
        bool clipped = false;
        // The point must lie inside all the masks above the graphic; one miss clips it.
        for (const RectTransform* m : item.masks) clipped = clipped || !m->ContainsScreenPoint(screen);
        if (!clipped) out.push_back(&o);
    }
    return out;
}

void UiSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Changed before the handlers run, so OnDeselect already sees the new selection.
    selected_ = object ? Ref<GameObject>(*object) : Ref<GameObject>();
    UiEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else, and then this object must not be told that it
    // is selected.
    if (object && selected_.get() == object)
        UiEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// The mouse is kept under id -1, and touches under their finger ids until they end. An unknown id
// gives null.
const PointerEventData* UiSystem::Pointer(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void UiSystem::Pump() {
    input_.BeginFrame();
    // While there are touches the mouse is not read.
    if (input_.TouchCount() > 0) {
        for (const Touch& t : input_.Touches()) {
            const bool began = t.phase == TouchPhase::Began;
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(t.fingerId, t.position, began, ended);
            if (ended) {
                // The finger has left the screen, so the objects it was over get their exit calls
                // before its record goes.
                Hover(pointers_[t.fingerId], nullptr);
                // A finger id that comes back starts afresh, with a zero delta and no click count
                // from the earlier touch.
                pointers_.erase(t.fingerId);
            }
        }
    } else {
        ProcessPointer(-1, input_.MousePosition(), input_.GetMouseButtonDown(0), input_.GetMouseButtonUp(0));
    }
}

void UiSystem::ProcessPointer(int id, glm::vec2 position, bool pressed, bool released) {
    // Read before the lookup below, which creates a missing entry.
    const bool known = pointers_.contains(id);
    PointerEventData& p = pointers_[id];
    p.pointerId = id;
    p.delta = known ? position - p.position : glm::vec2(0.0f);
    p.position = position;
    // A resting pointer with nothing pressed or dragged skips the raycast. Until it moves, objects
    // that slide under it therefore get no enter call. A new pointer goes on even when still, so
    // its first hover is found.
    if (!pressed && !released && !p.pointerPress && !p.pointerDrag && !p.IsPointerMoving() && known) return;
    const std::vector<GameObject*> hits = Raycast(position);
    GameObject* over = hits.empty() ? nullptr : hits.front();
    // Enter and exit calls come before the press or release, so handlers meet the hover state of
    // the new position first.
    Hover(p, over);
    p.pointerEnter = over ? Ref<GameObject>(*over) : Ref<GameObject>();
    // A press and release within one frame are both handled, in that order; such frames send no
    // drag.
    if (pressed) Press(p, over);
    if (released) Release(p, over);
    if (!pressed && !released) Drag(p);
}

// Keeps p.hovered as the chain from the object hit up to its topmost parent. Going from A to B,
// both children of P under R, turns A, P, R into B, P, R: A gets an exit, B an enter, and P and R
// nothing.
void UiSystem::Hover(PointerEventData& p, GameObject* over) {
    std::erase_if(p.hovered, [](const Ref<GameObject>& r) { return !r; });
    if (over && !p.hovered.empty() && p.hovered.front().get() == over) return;
    if (!over && p.hovered.empty()) return;
    // The nearest object at or above the new hit that the pointer was over already.
    size_t shared = p.hovered.size();
    for (GameObject* o = over; o && shared == p.hovered.size(); o = o->parent())
        for (size_t i = 0; i < p.hovered.size(); ++i)
            if (p.hovered[i].get() == o) {
                shared = i;
                break;
            }
    const std::vector<Ref<GameObject>> left(p.hovered.begin(), p.hovered.begin() + static_cast<std::ptrdiff_t>(shared));
    const GameObject* stop = shared < p.hovered.size() ? p.hovered[shared].get() : nullptr;
    std::vector<Ref<GameObject>> entered;
    for (GameObject* o = over; o && o != stop; o = o->parent()) entered.emplace_back(*o);
    std::vector<Ref<GameObject>> now = entered;
    now.insert(now.end(), p.hovered.begin() + static_cast<std::ptrdiff_t>(shared), p.hovered.end());
    // Stored before the calls, so handlers see the new chain. The loops below run over local
    // lists, which a handler that alters p.hovered does not disturb.
    p.hovered = std::move(now);
    for (const Ref<GameObject>& o : left)
        UiEvents::Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    for (const Ref<GameObject>& o : entered)
        UiEvents::Execute<IPointerEnterHandler>(o.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void UiSystem::Press(PointerEventData& p, GameObject* over) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    // Reset before the handlers of this press run, so a value they set in p lasts for the press.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    // The selection is dropped unless the select handler found from the hit is the selected object
    // itself.
    if (UiEvents::HandlerAbove<ISelectHandler>(over) != selected_.get()) SetSelected(nullptr);
    GameObject* pressed = nullptr;
    // Climbs from the hit until an object handles the press; that one takes the pointer-up later.
    for (GameObject* o = over; o && !pressed; o = o->parent())
        if (UiEvents::Execute<IPointerDownHandler>(o, [&](IPointerDownHandler& h) { h.OnPointerDown(p); })) pressed = o;
    // With no down handler the click handler counts as pressed, as Release clicks only an object
    // that was pressed.
    if (!pressed) pressed = UiEvents::HandlerAbove<IPointerClickHandler>(over);
    p.pointerPress = pressed ? Ref<GameObject>(*pressed) : Ref<GameObject>();
    p.rawPointerPress = over ? Ref<GameObject>(*over) : Ref<GameObject>();
    // Looked for apart from the press, so a button inside a scrolling list can be pressed while
    // the list is the one to drag.
    GameObject* drag = UiEvents::HandlerAbove<IDragHandler>(over);
    p.pointerDrag = drag ? Ref<GameObject>(*drag) : Ref<GameObject>();
    if (drag)
        UiEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void UiSystem::Release(PointerEventData& p, GameObject* over) {
    GameObject* pressed = p.pointerPress.get();
    UiEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget = UiEvents::HandlerAbove<IPointerClickHandler>(over);
    // A click needs the release to lead to the object that was pressed. The last test is made
    // again because OnPointerUp may have destroyed it or reset the press.
    if (pressed && pressed == clickTarget && p.eligibleForClick && p.pointerPress.get() == pressed) {
        const double now = engine_.time().UnscaledNow();
        // Clicks less than 0.3 seconds apart on the unscaled clock add up: after a longer pause,
        // clicks at 10.0, 10.2 and 10.6 count 1, 2, 1.
        p.clickCount = now - p.clickTime < 0.3 ? p.clickCount + 1 : 1;
        p.clickTime = now;
        UiEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    // OnEndDrag is sent only if the drag passed its threshold and began.
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        UiEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared after the handlers, which can still read the press and the drag from p.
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
        // Squares are compared, which spares a root. With a threshold of 10, a move of (3, 4)
        // waits since 25 < 100, while (6, 8) reaches 100 and starts the drag.
        if (p.useDragThreshold && moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
        UiEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // A press that became a drag no longer clicks, even if it ends on the same object.
        p.eligibleForClick = false;
    }
    // Dragging something else ends the press early. Forgetting the object here keeps Release from
    // sending it a second pointer-up.
    if (GameObject* pressed = p.pointerPress.get(); pressed != drag) {
        UiEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    // The handlers above may have destroyed the dragged object or changed p.pointerDrag, so it is
    // checked again.
    if (p.pointerDrag.get() == drag)
        UiEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

}  // namespace Quarrystone::Platform
