// Pointer events: their order, the drag threshold, hits through blocking flags and sorting, and the
// raw input as components read it.

#include <functional>

#include "platform/ui/tests/support/ui_fixture.h"

namespace Quarrystone::Platform {
namespace {

using Testing::DragProbe;
using Testing::EventProbe;
using Testing::PressProbe;
using Testing::Trace;

// A shared scene for the pointer tests. On screen A covers 150 to 250 on both axes, B x 550 to 650
// at the same height, D x 100 to 300 and y 700 to 900, P x 500 to 900 and y 1200 to 1600, and C
// the middle 100 × 100 of P. The points (900, 900) and (900, 200) lie on none of them. The probes
// write into one trace, so the order between objects shows.
class Events : public Testing::UiTest {
protected:
    Events() {
        // A and B: buttons side by side; D: an object that takes presses and drags; P: a scroll
        // area that only drags, with the button C inside.
        Element(*canvasObject, "A", {200, 200}, {100, 100}).Add<PressProbe>(trace);
        Element(*canvasObject, "B", {600, 200}, {100, 100}).Add<PressProbe>(trace);
        Element(*canvasObject, "D", {200, 800}, {200, 200}).Add<EventProbe>(trace);
        GameObject& p = Element(*canvasObject, "P", {700, 1400}, {400, 400});
        p.Add<DragProbe>(trace);
        Element(p, "C", {200, 200}, {100, 100}).Add<PressProbe>(trace);
    }
    Trace trace;
};

// One gesture, queued as a whole before any frame runs, and the complete trace it must leave.
struct OrderCase {
    const char* name;
    std::function<void(HeadlessInput&)> script;
    Trace expected;
};

TEST_F(Events, OrderOfPointerEvents) {
    // The second argument of MoveTo spreads the move over that many steps, hence two Drag entries
    // for 2. The threshold is 10 pixels, measured straight from the press point: (6, 8) is exactly
    // 10 and drags, while 6 to the right and then 9.9 up from the start never gets that far. A
    // drag costs the pressed object its click, and its Up comes before EndDrag. When P takes over
    // the drag, C gets its Up at once, between BeginDrag and the first Drag.
    const OrderCase cases[] = {
        {"press and release on one button", [](HeadlessInput& in) { in.Press({200, 200}).Release(); },
         {"A Down", "A Up", "A Click"}},
        {"press on one, release on another", [](HeadlessInput& in) { in.Press({200, 200}).MoveTo({600, 200}, 2).Release(); },
         {"A Down", "A Up"}},
        {"press on one, release over nothing", [](HeadlessInput& in) { in.Press({200, 200}).MoveTo({900, 900}).Release(); },
         {"A Down", "A Up"}},
        {"press over nothing, release on a button", [](HeadlessInput& in) { in.Press({900, 900}).MoveTo({200, 200}).Release(); },
         {}},
        {"a drag that ends over a button",
         [](HeadlessInput& in) { in.Press({200, 800}).MoveTo({600, 200}, 2).Release(); },
         {"D Down", "D BeginDrag", "D Drag", "D Drag", "D Up", "D EndDrag"}},
        {"a drag that ends over its own object",
         [](HeadlessInput& in) { in.Press({200, 800}).MoveTo({250, 800}).Release(); },
         {"D Down", "D BeginDrag", "D Drag", "D Up", "D EndDrag"}},
        {"a move below the threshold is no drag",
         [](HeadlessInput& in) { in.Press({200, 800}).MoveTo({206, 800}, 3).MoveTo({200, 809.9f}).Release(); },
         {"D Down", "D Up", "D Click"}},
        {"a move of the threshold is a drag",
         [](HeadlessInput& in) { in.Press({200, 800}).MoveTo({206, 808}).Release(); },
         {"D Down", "D BeginDrag", "D Drag", "D Up", "D EndDrag"}},
        {"a drag taken by the scroll area above the pressed button",
         [](HeadlessInput& in) { in.Press({700, 1400}).MoveTo({700, 1300}, 2).Release(); },
         {"C Down", "P BeginDrag", "C Up", "P Drag", "P Drag", "P EndDrag"}},
        {"a tap inside the scroll area", [](HeadlessInput& in) { in.Press({700, 1400}).MoveTo({703, 1400}).Release(); },
         {"C Down", "C Up", "C Click"}},
        {"a finger behaves as the mouse", [](HeadlessInput& in) { in.TouchDown(3, {200, 200}).TouchUp(3); },
         {"A Down", "A Up", "A Click"}},
        {"a cancelled touch releases without a click over nothing",
         [](HeadlessInput& in) { in.TouchDown(0, {200, 800}).TouchMoveTo(0, {900, 900}).TouchCancel(0); },
         {"D Down", "D BeginDrag", "D Drag", "D Up", "D EndDrag"}},
        {"two fingers press two buttons",
         [](HeadlessInput& in) { in.TouchDown(0, {200, 200}).TouchDown(1, {600, 200}).TouchUp(0).TouchUp(1); },
         {"A Down", "B Down", "A Up", "A Click", "B Up", "B Click"}},
    };
    for (const auto& c : cases) {
        trace.clear();
        c.script(input);
        // One step more than the script holds, so nothing queued is left for the next case.
        eng.Step(static_cast<int>(input.Steps()) + 1);
        EXPECT_EQ(trace, c.expected) << c.name;
    }
}

// Press and Release only queue input; the events are sent during the next step, which is why the
// trace is still empty right after the press.
TEST_F(Events, InputArrivesInTheNextEventPhase) {
    input.Press({200, 200});
    EXPECT_TRUE(trace.empty());
    eng.Step();
    EXPECT_EQ(trace, (Trace{"A Down"}));
    input.Release();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"A Down", "A Up", "A Click"}));
}

TEST_F(Events, APressedObjectThatGoesAwayGetsNothingMore) {
    // Fetched through a raycast, as the fixture keeps no reference to A.
    GameObject* a = ui.Raycast({200, 200}).front();
    input.Press({200, 200});
    eng.Step();
    // The object goes inactive between press and release, so neither Up nor Click may follow.
    a->SetActive(false);
    input.Release();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"A Down"}));
    // The release also clears the remembered press, so the pointer does not keep referring to an
    // object that is gone.
    EXPECT_FALSE(ui.Pointer(-1)->pointerPress);
}

TEST_F(Events, ALoadThatReplacesTheSceneDropsItsCanvasesMidPress) {
    // The builder runs when scene 1 is loaded. It makes a root canvas with its own receiver, since
    // the fixture's canvas leaves with the first scene.
    eng.scenes().Register(1, "Menu", [this](Scene&) {
        GameObject& root = eng.engine().CreateObject("MenuCanvas");
        RectOf(root);
        root.Add<Canvas>().sortingOrder = 10;
        root.Add<GraphicRaycaster>();
        Element(root, "Play", {540, 960}, {200, 200}).Add<PressProbe>(trace);
    });
    eng.scenes().Load(1, LoadMode::Single);
    eng.Step(3);
    // A single hit shows that only the new scene's canvas answers at this point.
    ASSERT_EQ(ui.Raycast({540, 960}).size(), 1u);
    EXPECT_EQ(ui.Raycast({540, 960}).front()->name(), "Play");
    input.Press({540, 960});
    eng.Step();
    // The pressed object disappears with its scene while the pointer is still down; the later
    // release must find nothing to send to, so the trace ends at Down.
    eng.scenes().Load(0, LoadMode::Single);   // a restart while the finger is down
    eng.Step(3);
    input.Release();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"Play Down"}));
    EXPECT_TRUE(ui.Raycast({540, 960}).empty());
    EXPECT_TRUE(ui.Raycast({200, 200}).empty());   // the first scene's canvas went with it
}

class Hits : public Testing::UiTest {
protected:
    // The name of the topmost object hit at a screen point, or an empty string when nothing is.
    // Raycast lists its hits from front to back, so the first one is the top.
    std::string Top(glm::vec2 at) {
        const auto hits = ui.Raycast(at);
        return hits.empty() ? "" : hits.front()->name();
    }
};

TEST_F(Hits, LaterSiblingsLieAboveAndFlagsLetHitsThrough) {
    // Both images cover 400 to 600 on each axis, so only their order in the hierarchy decides
    // which is hit.
    Element(*canvasObject, "Below", {500, 500}, {200, 200});
    GameObject& above = Element(*canvasObject, "Above", {500, 500}, {200, 200});
    EXPECT_EQ(Top({500, 500}), "Above");
    EXPECT_EQ(Top({599, 401}), "Above");   // edges are inside
    EXPECT_EQ(Top({601, 500}), "");

    // One way to take "Above" out of the hits, and its undoing. Each `on` must restore everything
    // its `off` changed, because the cases run on the same objects one after another.
    struct Flag {
        const char* name;
        std::function<void()> off, on;
    };
    CanvasGroup& group = above.Add<CanvasGroup>();
    Image& image = *above.Find<Image>();
    const Flag flags[] = {
        {"the group lets hits through", [&] { group.blocksRaycasts = false; }, [&] { group.blocksRaycasts = true; }},
        {"the image is no hit target", [&] { image.raycastTarget = false; }, [&] { image.raycastTarget = true; }},
        {"the image is disabled", [&] { image.SetEnabled(false); }, [&] { image.SetEnabled(true); }},
        {"the object is inactive", [&] { above.SetActive(false); }, [&] { above.SetActive(true); }},
        {"the group is disabled and another above blocks", [&] { group.blocksRaycasts = false; group.SetEnabled(false); },
         [&] { group.blocksRaycasts = true; group.SetEnabled(true); }},
    };
    for (const auto& f : flags) {
        f.off();
        // The last case is the exception: a disabled group has no say, so its blocksRaycasts of
        // false does not count and "Above" is still hit. It is recognised by its name, so the
        // string here has to match the table's entry exactly.
        EXPECT_EQ(Top({500, 500}), std::string(f.name) == "the group is disabled and another above blocks" ? "Above" : "Below")
            << f.name;
        f.on();
        EXPECT_EQ(Top({500, 500}), "Above") << f.name;
    }
}

TEST_F(Hits, AGroupAboveReachesItsWholeSubtreeUnlessIgnored) {
    GameObject& panel = Element(*canvasObject, "Panel", {500, 500}, {400, 400}, false);
    // The flag is set on the parent only; the child has no group yet and takes the parent's state.
    panel.Add<CanvasGroup>().blocksRaycasts = false;
    GameObject& child = Element(panel, "Child", {200, 200}, {100, 100});
    EXPECT_EQ(Top({500, 500}), "");
    // A group that ignores its parents starts afresh, with its own flag still at true.
    child.Add<CanvasGroup>().ignoreParentGroups = true;
    EXPECT_EQ(Top({500, 500}), "Child");
    // GroupStateOf returns the combined result for an object, so the child and its panel now
    // differ.
    EXPECT_TRUE(GroupStateOf(child).blocksRaycasts);
    EXPECT_FALSE(GroupStateOf(panel).blocksRaycasts);
}

TEST_F(Hits, CanvasesSortByKindThenOrder) {
    // Builds a root canvas of the given kind and order that also takes hits.
    auto root = [&](const char* name, RenderMode mode, int order) -> GameObject& {
        GameObject& o = eng.engine().CreateObject(name);
        RectOf(o);
        Canvas& c = o.Add<Canvas>();
        c.renderMode = mode;
        c.sortingOrder = order;
        o.Add<GraphicRaycaster>();
        return o;
    };
    Element(*canvasObject, "Base", {500, 500}, {200, 200});   // overlay, order 0
    GameObject& high = root("High", RenderMode::ScreenSpaceOverlay, 5);
    Element(high, "HighImage", {500, 500}, {200, 200});
    GameObject& camera = root("Camera", RenderMode::ScreenSpaceCamera, 100);
    Element(camera, "CameraImage", {500, 500}, {200, 200});
    // Placed where no overlay image lies, to show that a camera canvas takes hits at all and loses
    // at (500, 500) only by its rank.
    Element(camera, "CameraOnly", {900, 1500}, {100, 100});
    EXPECT_EQ(Top({500, 500}), "HighImage");   // a camera canvas lies below every overlay one
    EXPECT_EQ(Top({900, 1500}), "CameraOnly");
    const auto all = ui.Raycast({500, 500});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->name(), "Base");
    EXPECT_EQ(all[2]->name(), "CameraImage");
    // Among overlay canvases the order decides: -1 now falls behind the 0 of the base canvas.
    high.Find<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Top({500, 500}), "Base");
    high.Find<Canvas>()->SetEnabled(false);
    // The disabled canvas drops out, leaving the base and the camera image.
    EXPECT_EQ(ui.Raycast({500, 500}).size(), 2u);
}

// A nested canvas keeps its place in the hierarchy until it overrides the sorting, and its content
// takes hits only when it has a GraphicRaycaster of its own; the root's does not serve it.
TEST_F(Hits, NestedCanvasesNeedTheirOwnReceiverAndSortByOverride) {
    GameObject& nested = Element(*canvasObject, "Nested", {500, 500}, {300, 300}, false);
    Canvas& inner = nested.Add<Canvas>();
    Element(nested, "Inner", {150, 150}, {200, 200});
    Element(*canvasObject, "Outer", {500, 500}, {200, 200});   // later in the hierarchy
    EXPECT_EQ(Top({500, 500}), "Outer");
    EXPECT_EQ(ui.Raycast({500, 500}).size(), 1u);   // Inner's canvas takes no hits
    nested.Add<GraphicRaycaster>();
    EXPECT_EQ(ui.Raycast({500, 500}).size(), 2u);
    // Taking hits does not lift the nested canvas: "Outer" comes later among the siblings and
    // stays on top.
    EXPECT_EQ(Top({500, 500}), "Outer");
    // With the override on, its order of 1 beats the root's 0, whatever the place in the
    // hierarchy.
    inner.overrideSorting = true;
    inner.sortingOrder = 1;
    EXPECT_EQ(inner.EffectiveSortingOrder(), 1);
    EXPECT_EQ(Top({500, 500}), "Inner");
    inner.SetEnabled(false);   // a disabled canvas hides its content
    EXPECT_EQ(ui.Raycast({500, 500}).size(), 1u);
}

// A panel moved onto another screen keeps drawing above it by its layer, whatever the orders: the
// layer counts before the order, a nested canvas takes its root's unless it overrides, and a name
// outside the list sorts as "Default".
TEST_F(Hits, SortingLayersComeBeforeOrders) {
    GameObject& screen = eng.engine().CreateObject("Screen");
    RectOf(screen);
    screen.Add<Canvas>().sortingOrder = 50;
    screen.Add<GraphicRaycaster>();
    Element(screen, "ScreenImage", {500, 500}, {200, 200});
    GameObject& panel = Element(*canvasObject, "Panel", {500, 500}, {300, 300}, false);
    Canvas& own = panel.Add<Canvas>();
    panel.Add<GraphicRaycaster>();
    Element(panel, "PanelImage", {150, 150}, {200, 200});
    EXPECT_EQ(Top({500, 500}), "ScreenImage");   // order 50 over the root's 0
    own.sortingLayerName = std::string(SortingLayers::EffectsForeGround);
    EXPECT_EQ(Top({500, 500}), "ScreenImage") << "a layer without override sorting is the root's";
    own.overrideSorting = true;
    // An order far below the other screen's 50, so that only the layer can bring the panel to the
    // front.
    own.sortingOrder = -5;
    EXPECT_EQ(own.EffectiveSortingLayer(), 2);
    EXPECT_EQ(Top({500, 500}), "PanelImage");
    const auto& drawn = ui.DrawList();
    ASSERT_GE(drawn.size(), 2u);
    // The draw list runs from back to front, so its last item is the one a raycast meets first;
    // drawing and hits have to agree.
    EXPECT_EQ(drawn.back().graphic->object().name(), "PanelImage");
    EXPECT_EQ(drawn.back().sortingLayer, 2);
    screen.Find<Canvas>()->sortingLayerName = "Effects";   // a layer between
    EXPECT_EQ(Top({500, 500}), "PanelImage");
    // The unknown name falls back to layer 0. The screen is still on the higher layer "Effects",
    // so the panel drops behind it.
    own.sortingLayerName = "NoSuchLayer";
    EXPECT_EQ(own.EffectiveSortingLayer(), 0);
    EXPECT_EQ(Top({500, 500}), "ScreenImage");
}

TEST_F(Hits, MasksClipTheirSubtree) {
    GameObject& viewport = Element(*canvasObject, "Viewport", {500, 500}, {200, 200}, false);
    GameObject& row = Element(viewport, "Row", {100, 300}, {200, 400});   // reaches 200 px above the viewport
    (void)row;
    EXPECT_EQ(Top({500, 650}), "Row");
    // The viewport ends at y 600. With the mask the point at 650 no longer reaches the row, while
    // the one at 550 still does.
    viewport.Add<RectMask>();
    EXPECT_EQ(Top({500, 650}), "");
    EXPECT_EQ(Top({500, 550}), "Row");
}

// Parents are drawn before their children, siblings in order, and a canvas of higher order after
// everything below it. That is why "Late", though made after the popup, comes before "Dialog".
TEST_F(Hits, TheDrawListRunsBackToFrontWithTheGroupsAlpha) {
    GameObject& panel = Element(*canvasObject, "Panel", {500, 500}, {400, 400});
    CanvasGroup& group = panel.Add<CanvasGroup>();
    group.alpha = 0.5f;
    panel.Add<RectMask>();
    GameObject& icon = Element(panel, "Icon", {200, 200}, {100, 100});
    icon.Find<Image>()->SetAlpha(0.5f);
    GameObject& mark = Element(icon, "Mark", {50, 50}, {10, 10});
    // Fully transparent, yet it stays in the list with alpha 0.
    mark.Find<Image>()->rendererAlpha = 0;
    GameObject& solo = Element(panel, "Solo", {100, 100}, {10, 10});
    solo.Add<CanvasGroup>().ignoreParentGroups = true;
    GameObject& popup = eng.engine().CreateObject("Popup");
    RectOf(popup);
    popup.Add<Canvas>().sortingOrder = 2;
    Element(popup, "Dialog", {500, 500}, {100, 100});
    Element(*canvasObject, "Late", {10, 10}, {10, 10});

    std::vector<std::string> names;
    for (const UiDrawItem& item : ui.DrawList()) names.push_back(item.graphic->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Icon", "Mark", "Solo", "Late", "Dialog"}));
    const auto items = ui.DrawList();
    // A group's alpha multiplies into what lies under it: the panel is 1 × 0.5, the icon 0.5 × 0.5
    // = 0.25. "Solo" ignores the groups above it and stays at 1.
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.0f);
    EXPECT_FLOAT_EQ(items[3].alpha, 1.0f);
    // A mask clips what lies below its object, not the object's own graphic, so the panel has no
    // mask and the mark has one.
    EXPECT_TRUE(items[0].masks.empty());
    ASSERT_EQ(items[2].masks.size(), 1u);
    EXPECT_EQ(items[2].masks[0], panel.Find<RectTransform>());
    EXPECT_EQ(items[5].sortingOrder, 2);
    // The popup's canvas has no receiver: drawn, never hit. An invisible graphic still takes hits.
    EXPECT_EQ(Top({500, 500}), "Mark");
}

TEST_F(Hits, AColourAlphaPastOneIsDrawnSaturated) {
    // An alpha tweened past 1 keeps its stored value; what is drawn stops at opaque, and a group
    // above still fades it.
    GameObject& panel = Element(*canvasObject, "Panel", {500, 500}, {400, 400});
    GameObject& glow = Element(panel, "Glow", {200, 200}, {100, 100});
    glow.Find<Image>()->SetAlpha(20.0f);
    // Item 0 is the panel, item 1 the glow.
    EXPECT_FLOAT_EQ(ui.DrawList()[1].alpha, 1.0f);
    panel.Add<CanvasGroup>().alpha = 0.5f;
    // The limit applies before the group's factor: min(20, 1) × 0.5 = 0.5. Limiting the product
    // instead would give min(10, 1) = 1, and the group would seem to do nothing.
    EXPECT_FLOAT_EQ(ui.DrawList()[1].alpha, 0.5f);
    EXPECT_EQ(glow.Find<Image>()->color.a, 20.0f);
}

// Looks down the z axis: screen pixels are world x and y.
class FlatCamera : public Component, public IUiCamera {
public:
    glm::vec2 WorldToScreenPoint(glm::vec3 w) const override { return {w.x, w.y}; }
    void ScreenPointToRay(glm::vec2 s, glm::vec3& origin, glm::vec3& direction) const override {
        // The ray starts at z -10 and runs toward larger z, so the canvas at z 5 in the test below
        // lies ahead of it.
        origin = {s.x, s.y, -10.0f};
        direction = {0, 0, 1};
    }
};

TEST_F(Hits, WorldCanvasesAreSeenThroughTheirCamera) {
    // The canvas is 200 × 100 at scale 2 around (300, 300), so it covers x 100 to 500 and y 200 to
    // 400 in the world, which this camera shows at the same screen pixels.
    GameObject& world = eng.engine().Instantiate([](GameObject& o) {
        o.SetName("World");
        RectOf(o).SetSizeDelta({200, 100});
        o.transform().SetLocalPosition({300, 300, 5});
        o.transform().SetLocalScale({2, 2, 2});
        o.Add<Canvas>().renderMode = RenderMode::WorldSpace;
        o.Add<GraphicRaycaster>();
        o.Add<Image>();
    });
    Canvas& c = *world.Find<Canvas>();
    EXPECT_EQ(Top({300, 300}), "");   // no camera: nothing sees it
    c.SetWorldCamera(&eng.engine().CreateObject("Cam").Add<FlatCamera>());
    EXPECT_EQ(Top({300, 300}), "World");
    EXPECT_EQ(Top({499, 399}), "World");   // 200 × 100 at scale 2
    EXPECT_EQ(Top({501, 300}), "");
    // Back through the position and the scale: (400 - 300) / 2 = 50 and (350 - 300) / 2 = 25.
    // LocalToScreen below must undo exactly this.
    const auto local = world.Find<RectTransform>()->ScreenToLocal({400, 350});
    ASSERT_TRUE(local);
    EXPECT_FLOAT_EQ(local->x, 50);
    EXPECT_FLOAT_EQ(local->y, 25);
    EXPECT_EQ(world.Find<RectTransform>()->LocalToScreen({50, 25}), glm::vec2(400, 350));
}

// Records the raw input each frame.
class InputProbe : public Component {
public:
    std::vector<std::string> frames;

protected:
    // Adds one string per frame, also when nothing happened, so the index in `frames` is the
    // frame's number and quiet frames show up as empty strings.
    void OnFrame() override {
        const Input& in = UiSystem::Of(engine()).input();
        std::string s;
        if (in.GetMouseButtonDown(0)) s += "down ";
        if (in.GetMouseButton(0)) s += "held ";
        if (in.GetMouseButtonUp(0)) s += "up ";
        for (const Touch& t : in.Touches()) {
            // Indexed by the phase's numeric value, so the names must stand in the same order as
            // the enumeration.
            static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            s += "touch" + std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)] + " ";
        }
        if (in.GetKeyDown(KeyCode::Escape)) s += "escDown ";
        if (in.GetKey(KeyCode::Escape)) s += "esc ";
        if (in.GetKeyUp(KeyCode::Escape)) s += "escUp ";
        if (!in.InputString().empty()) s += "typed:" + in.InputString() + " ";
        // Drops the space that each entry leaves behind it.
        if (!s.empty()) s.pop_back();
        frames.push_back(s);
    }
};

TEST_F(Events, RawInputHoldsForTheWholeFrame) {
    InputProbe& probe = eng.engine().CreateObject("Probe").Add<InputProbe>();
    eng.Step();   // its first frame starts it
    // Forgets the start-up frame, so that the recording begins with the script.
    probe.frames.clear();
    // Each call takes up a frame of its own and Wait adds one without new input. KeyPress takes
    // two, one for the key going down and one for it coming up, so the whole script makes 13
    // frames.
    input.Press({1, 1}).Wait().Release().Wait();
    input.TouchDown(4, {10, 10}).TouchMoveTo(4, {20, 10}).Wait().TouchUp(4).Wait();
    input.KeyPress(KeyCode::Escape).Type("hé").Wait();
    // Exactly as many steps as were queued; another would add an empty string that is not
    // expected.
    eng.Step(static_cast<int>(input.Steps()));
    const std::vector<std::string> expected = {
        "down held", "held", "up", "",
        // The first finger drives mouse button 0 on a phone.
        "down held touch4:Began", "held touch4:Moved", "held touch4:Stationary", "up touch4:Ended", "",
        "escDown esc", "escUp", "typed:hé", "",
    };
    EXPECT_EQ(probe.frames, expected);
    // The pointer stays where the finger last was, as the touch also drives the mouse position.
    EXPECT_EQ(ui.input().MousePosition(), glm::vec2(20, 10));
}

// A key tapped between two frames (a phone's back key, a key sent by another program) is held in
// the frame it went down and comes up in the next; one that goes down, up and down again between two
// frames stays held.
TEST_F(Events, AKeyTappedBetweenTwoFramesIsHeldForItsDownFrame) {
    using K = InputEvent::Kind;
    InputProbe& probe = eng.engine().CreateObject("Probe").Add<InputProbe>();
    eng.Step();
    probe.frames.clear();
    // Builds raw key events, because KeyPress puts down and up in separate frames and could not
    // produce the case tested here.
    const auto key = [](K kind) { InputEvent e; e.kind = kind; e.key = KeyCode::Escape; return e; };
    // Each Script call supplies the input of one frame, and an empty one holds a frame's place.
    // Down and up arrive together here, yet the up shows only in the following frame, whose own
    // input is empty.
    ui.input().Script({key(K::KeyDown), key(K::KeyUp)});
    ui.input().Script({});
    // The second down cancels the postponed up: the next frame reads as plainly held, and the key
    // comes up only with the separate up after it.
    ui.input().Script({key(K::KeyDown), key(K::KeyUp), key(K::KeyDown)});
    ui.input().Script({});
    ui.input().Script({key(K::KeyUp)});
    ui.input().Script({});
    // One step for each of the six batches.
    eng.Step(6);
    const std::vector<std::string> expected = {"escDown esc", "escUp", "escDown esc", "esc", "escUp", ""};
    EXPECT_EQ(probe.frames, expected);
}

}  // namespace
}  // namespace Quarrystone::Platform
