// Pointer enter and exit, the grid layout group, texts measured by the text metrics (layouts and
// rich-text link hits, headless), a cloned control's references, and the draw list kept in place.

#include <cmath>

#include "platform/ui/tests/support/ui_fixture.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Trace;
using Testing::UiTest;

// Writes its object's name with each enter and exit into one trace shared by several probes, so
// the order between objects can be checked. The trace belongs to the test and must be alive
// whenever an event can arrive.
class HoverProbe : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    explicit HoverProbe(Trace& trace) : trace_(&trace) {}
    void OnPointerEnter(PointerEventData&) override { trace_->push_back(object().name() + " Enter"); }
    void OnPointerExit(PointerEventData&) override { trace_->push_back(object().name() + " Exit"); }

private:
    Trace* trace_;
};

using Gaps = UiTest;

TEST_F(Gaps, PointerEnterAndExitFollowTheTopmostHitAndItsParents) {
    Trace trace;
    // Panel (100..500) holds Card (250..350) which holds Badge (290..310); Other lies apart.
    GameObject& panel = Element(*canvasObject, "Panel", {300, 300}, {400, 400});
    GameObject& card = Element(panel, "Card", {200, 200}, {100, 100});   // in the panel's space
    GameObject& badge = Element(card, "Badge", {50, 50}, {20, 20});
    GameObject& other = Element(*canvasObject, "Other", {800, 800}, {100, 100});
    for (GameObject* o : {&panel, &card, &badge, &other}) o->Add<HoverProbe>(trace);
    eng.Step();

    struct Move {
        glm::vec2 to;
        Trace events;
    };
    // Each entry gives a target and just the events of that move, so the order of the entries
    // matters. Exits come before enters, both run from the innermost object upward, and a parent
    // that holds both the old and the new hit gets neither.
    const Move moves[] = {
        {{150, 150}, {"Panel Enter"}},
        {{300, 300}, {"Badge Enter", "Card Enter"}},          // straight onto the badge: from it up
        {{270, 270}, {"Badge Exit"}},                          // still over the card
        {{280, 280}, {}},                                      // the same object: nothing
        {{800, 800}, {"Card Exit", "Panel Exit", "Other Enter"}},
        {{300, 300}, {"Other Exit", "Badge Enter", "Card Enter", "Panel Enter"}},
        {{1000, 50}, {"Badge Exit", "Card Exit", "Panel Exit"}},   // over nothing
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.to.x) + "," + std::to_string(m.to.y));
        trace.clear();
        input.MoveTo(m.to);
        eng.Step();
        EXPECT_EQ(trace, m.events);
    }
    // A finger that lifts leaves everything it was over.
    trace.clear();
    // The mouse was left over nothing, so the enter can only come from the finger.
    input.TouchDown(3, {810, 810});
    eng.Step();
    EXPECT_EQ(trace, (Trace{"Other Enter"}));
    trace.clear();
    input.TouchUp(3);
    eng.Step();
    EXPECT_EQ(trace, (Trace{"Other Exit"}));
}

// A child's upper-left corner, measured rightward and downward from its parent's upper-left
// corner.
struct Box {
    float left, top;
};

// Local positions and rectangles count upward from the pivots, so the top edge has to be flipped.
// In a centred parent of 340 × 300, a centred child of 100 × 50 at (-115, 120) has left -115 - 50
// + 170 = 5 and top 150 - 145 = 5. Rotation and scale are not considered.
Box BoxOf(const RectTransform& child) {
    const Rect parent = child.parentRect();
    const Rect own = child.rect();
    const glm::vec3 p = child.transform().localPosition();
    return {p.x + own.x - parent.x, parent.y + parent.height - (p.y + own.y + own.height)};
}

TEST_F(Gaps, AGridFillsItsCellsFromItsCornerAlongItsAxis) {
    using G = GridLayoutGroup;
    struct Case {
        const char* what;
        G::Constraint constraint;
        int count;
        G::Corner corner;
        G::Axis axis;
        TextAnchor alignment;
        std::vector<Box> boxes;   // five children of 100 × 50, 10 apart, in a 340 × 300 grid, padding 5
        float preferredWidth, preferredHeight;
    };
    // Inside the padding 330 is left: three cells with two gaps take 320, a fourth would need 430.
    // A preferred size is the padding plus one step of cell and gap per column or row, less the
    // last gap, so three columns give 10 + 330 - 10 = 330. From the lower right the block itself
    // stays at the upper left; only the filling order turns round, which leaves the fifth child
    // alone in the top row.
    const Case cases[] = {
        {"flexible: three fit a row", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
         {{5, 5}, {115, 5}, {225, 5}, {5, 65}, {115, 65}}, 5 + 5 + 3 * 110 - 10, 5 + 5 + 2 * 60 - 10},
        {"two columns", G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
         {{5, 5}, {115, 5}, {5, 65}, {115, 65}, {5, 125}}, 5 + 5 + 2 * 110 - 10, 5 + 5 + 3 * 60 - 10},
        {"two rows, filled down", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical, TextAnchor::UpperLeft,
         {{5, 5}, {5, 65}, {115, 5}, {115, 65}, {225, 5}}, 5 + 5 + 3 * 110 - 10, 5 + 5 + 2 * 60 - 10},
        {"from the lower right", G::Constraint::FixedColumnCount, 2, G::Corner::LowerRight, G::Axis::Horizontal, TextAnchor::UpperLeft,
         {{115, 125}, {5, 125}, {115, 65}, {5, 65}, {115, 5}}, 5 + 5 + 2 * 110 - 10, 5 + 5 + 3 * 60 - 10},
        {"centred block", G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::MiddleCenter,
         // the block of 210 × 170 in the 330 × 290 inside: 60 and 60 of slack on each side
         {{65, 65}, {175, 65}, {65, 125}, {175, 125}, {65, 185}}, 5 + 5 + 2 * 110 - 10, 5 + 5 + 3 * 60 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& grid = Element(*canvasObject, c.what, {540, 960}, {340, 300}, false);
        G& g = grid.Add<G>();
        g.cellSize = {100, 50};
        g.spacing = {10, 10};
        g.padding = {5, 5, 5, 5};
        g.constraint = c.constraint;
        g.constraintCount = c.count;
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.childAlignment = c.alignment;
        std::vector<RectTransform*> kids;
        // The children start as plain objects; RectOf gives them their RectTransform.
        for (int i = 0; i < 5; ++i) kids.push_back(&RectOf(grid.AddChild("cell " + std::to_string(i))));
        // Lays the grid out at once, without a frame.
        ui.ForceRebuildLayout(RectOf(grid));
        for (size_t i = 0; i < kids.size(); ++i) {
            const Box b = BoxOf(*kids[i]);
            EXPECT_NEAR(b.left, c.boxes[i].left, 1e-3) << "child " << i;
            EXPECT_NEAR(b.top, c.boxes[i].top, 1e-3) << "child " << i;
            EXPECT_NEAR(kids[i]->rect().width, 100, 1e-3);
            // A new RectTransform is 100 × 100, so a height of 50 shows that the grid sized the
            // child.
            EXPECT_NEAR(kids[i]->rect().height, 50, 1e-3);
        }
        EXPECT_NEAR(g.preferredSize(0), c.preferredWidth, 1e-3);
        EXPECT_NEAR(g.preferredSize(1), c.preferredHeight, 1e-3);
        // Each case gets a grid of its own, and the old one leaves before the next is built.
        eng.engine().Destroy(grid);
        eng.Step();
    }
}

// With these metrics a character is half the font size wide, a tenth more in bold, and a line is
// 1.25 times the font size high. "Gold" at 20 is 4 × 10 = 40 wide, or 44 in bold, and 25 high.
TEST_F(Gaps, FixedMetricsMeasureAndWrapTexts) {
    FixedTextMetrics m;
    struct Case {
        const char* text;
        int pixels;
        bool bold;
        float wrap;
        glm::vec2 size;
    };
    // A wrap of 0 means no wrapping. At size 10 a character is 5 wide, so "one two three" would
    // take 65 and breaks at 40, while "unbreakable" keeps its 55 even against a limit of 30. An
    // empty text still has the height of one line.
    const Case cases[] = {
        {"Gold", 20, false, 0, {40, 25}},
        {"Gold", 20, true, 0, {44, 25}},
        {"Gold\nGems!", 10, false, 0, {25, 25}},
        {"\xC3\xA9t\xC3\xA9", 10, false, 0, {15, 12.5f}},          // three code points in five bytes
        {"one two three", 10, false, 40, {35, 25}},               // "one two" is 35 wide: fits; "three" below
        {"unbreakable word", 10, false, 30, {55, 25}},            // a word wider than the line stands alone
        {"", 10, false, 0, {0, 12.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const glm::vec2 s = MeasureText(m, "", c.pixels, c.bold, c.text, c.wrap);
        EXPECT_NEAR(s.x, c.size.x, 1e-4);
        EXPECT_NEAR(s.y, c.size.y, 1e-4);
    }
}

TEST_F(Gaps, ALayoutSizesItsTextsAndLinksTakeHitsHeadless) {
    GameObject& row = Element(*canvasObject, "Row", {540, 960}, {1000, 100}, false);
    auto& group = row.Add<HorizontalLayoutGroup>();
    // The group sets the widths from the preferred sizes, replacing the 10 given below; with
    // expansion off, the rest of the 1000 stays unused.
    group.childControlWidth = true;
    group.childForceExpandWidth = false;
    GameObject& label = Element(row, "Label", {0, 0}, {10, 10}, false);
    Text& text = label.Add<Text>();
    text.fontSize = 20;
    text.SetText("Gold: 12");   // 8 characters of 10
    GameObject& rest = Element(row, "Rest", {0, 0}, {10, 10}, false);
    rest.Add<LayoutElement>().preferredWidth = 30;
    eng.Step();
    EXPECT_NEAR(label.Find<RectTransform>()->rect().width, 80, 1e-3);
    // The second child starts right where the 80 of the text end.
    EXPECT_NEAR(BoxOf(*rest.Find<RectTransform>()).left, 80, 1e-3);

    // A rich text's link boxes come from the same metrics once a frame has laid it out.
    GameObject& rules = Element(*canvasObject, "Rules", {540, 500}, {400, 100}, false);   // x 340..740, y 450..550
    RichText& rich = rules.Add<RichText>();
    rich.fontSize = 20;
    rich.SetText("Read the <link=\"rules\">rules</link>\nor <link=\"faq\">ask</link>");
    eng.Step();
    ASSERT_EQ(rich.Links()[0].boxes.size(), 1u);
    const Rect box = rich.Links()[0].boxes[0];
    // The box is in the element's own space, whose centred pivot puts the left edge at -200 and
    // the top at 50. Tags take no width.
    EXPECT_NEAR(box.x, -200 + 90, 1e-3);   // after "Read the " (9 × 10)
    EXPECT_NEAR(box.width, 50, 1e-3);
    EXPECT_NEAR(box.y + box.height, 50, 1e-3);
    EXPECT_NEAR(box.height, 25, 1e-3);
    struct Hit {
        glm::vec2 at;
        int link;
    };
    // On screen the first line spans y 525 to 550 and the second 500 to 525. "rules" covers x 430
    // to 480 and "ask" x 370 to 400. The last point has the right x for "ask" but lies on the
    // first line, so it hits nothing.
    for (const Hit& h : {Hit{{340 + 95, 540}, 0}, Hit{{340 + 135, 530}, 0}, Hit{{340 + 145, 540}, -1},
                         Hit{{340 + 45, 540}, -1}, Hit{{340 + 35, 515}, 1}, Hit{{340 + 35, 540}, -1}}) {
        SCOPED_TRACE(std::to_string(h.at.x) + "," + std::to_string(h.at.y));
        EXPECT_EQ(rich.FindIntersectingLink(h.at), h.link);
    }
}

TEST_F(Gaps, ACloneOfAControlDrivesItsOwnGraphics) {
    GameObject& card = Element(*canvasObject, "Card", {300, 300}, {200, 200});
    Button& button = card.Add<Button>();
    // This reference and the ones below point inside the card's own subtree; the clone must get
    // the matching objects of its own subtree instead.
    button.targetGraphic = *card.Find<Image>();
    GameObject& check = Element(card, "Check", {100, 100}, {50, 50});
    Toggle& toggle = check.Add<Toggle>();
    toggle.graphic = *check.Find<Image>();
    ToggleGroup& group = card.Add<ToggleGroup>();
    // Lets the group have no toggle on, which the counts of 0 below depend on.
    group.allowSwitchOff = true;
    toggle.SetGroup(&group);
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    eng.Step();

    GameObject& copy = eng.engine().Clone(card, &canvasObject->transform());
    Button& twin = *copy.Find<Button>();
    EXPECT_EQ(twin.targetGraphic.get(), copy.Find<Image>());
    Toggle& twinToggle = *copy.transform().Child(0).object().Find<Toggle>();
    EXPECT_EQ(twinToggle.graphic.get(), copy.transform().Child(0).object().Find<Image>());
    EXPECT_EQ(twinToggle.group(), copy.Find<ToggleGroup>());
    EXPECT_EQ(copy.Find<ToggleGroup>()->ActiveToggles().size(), 0u);   // none on: but it is a member
    // Turning the twin on shows its membership: the copy's group lists it, while the source's
    // group and toggle stay as they were.
    twinToggle.SetIsOn(true);
    EXPECT_FALSE(toggle.isOn());   // the source's group is not the copy's
    ASSERT_EQ(copy.Find<ToggleGroup>()->ActiveToggles().size(), 1u);
    EXPECT_EQ(group.ActiveToggles().size(), 0u);
    // The copy has no subscribers of its own: a click on it reaches nothing of the source's.
    EXPECT_EQ(twin.onClick.Count(), 0u);
    // The copy now covers 700 to 900 on both axes with its check mark at 775 to 825, so the tap at
    // 720 meets the button alone.
    RectOf(copy).SetAnchoredPosition({800, 800});
    eng.Step();
    input.Tap({720, 720});   // the copy's own rectangle, beside its check mark
    eng.Step(2);
    EXPECT_EQ(clicks, 0);
    // The same tap on the source does count, so the 0 above was not a tap that went astray.
    input.Tap({220, 220});
    eng.Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Gaps, TheDrawListIsKeptInPlaceFromFrameToFrame) {
    for (int i = 0; i < 20; ++i) Element(*canvasObject, "Image", {50.0f + i * 10, 50}, {10, 10});
    GameObject& masked = Element(*canvasObject, "Masked", {500, 500}, {100, 100});
    masked.Add<RectMask>();
    Element(masked, "Inside", {50, 50}, {10, 10});
    eng.Step();
    // Held by reference: a copy would have its own storage, and the address checks below would
    // mean nothing.
    const std::vector<UiDrawItem>& first = ui.FrameDrawList();
    const UiDrawItem* data = first.data();
    // Twenty images, the masked panel and the one inside it.
    ASSERT_EQ(first.size(), 22u);
    EXPECT_EQ(first.back().graphic->object().name(), "Inside");
    ASSERT_EQ(first.back().masks.size(), 1u);
    EXPECT_EQ(first.back().masks[0], masked.Find<RectTransform>());
    eng.Step(3);
    const std::vector<UiDrawItem>& later = ui.FrameDrawList();
    EXPECT_EQ(&later, &first);
    // An unchanged address means the vector did not reallocate; the equal size shows that items
    // were not appended to those of the last frame.
    EXPECT_EQ(later.data(), data);   // rebuilt in the same room
    EXPECT_EQ(later.size(), 22u);
}

}  // namespace
}  // namespace Quarrystone::Platform
