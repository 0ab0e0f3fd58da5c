// Buttons, toggles and groups, sliders, input fields, scroll views, images and texts.

#include <algorithm>

#include "platform/ui/tests/support/ui_fixture.h"

namespace Quarrystone::Platform {
namespace {

// Drives UI controls on a headless engine, through scripted pointer and key input or through their
// setters, and checks their values, their visuals and the events they raise. Input calls only
// queue steps, and the engine carries them out as it is stepped, so a check depends on how many
// steps ran before it. The fixtures for toggles and scroll views build on the shared canvas, whose
// coordinates are screen pixels. The graphics tests that need no pointer boot an engine of their
// own. Event handlers mostly append to a list that is cleared between phases, so that a check sees
// only what was raised since.
class Widgets : public Testing::UiTest {
protected:
    // The call only scripts the tap; the two steps carry out its press and its release, so callers
    // can check the result as soon as this returns.
    void Tap(glm::vec2 at) {
        input.Tap(at);
        eng.Step(2);
    }
};

TEST_F(Widgets, ButtonsClickOnlyWhenInteractable) {
    GameObject& o = Element(*canvasObject, "Button", {300, 300}, {200, 100});
    Button& button = o.Add<Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);

    // Switching the control off must block the click and also show in its state, so both are
    // checked after the same tap.
    button.interactable = false;
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    button.interactable = true;

    CanvasGroup& group = canvasObject->Add<CanvasGroup>();
    group.interactable = false;   // a group above switches every control below off
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    // The button's own flag is true again here, so IsInteractable has to take the groups above it
    // into account, not just the field.
    EXPECT_FALSE(button.IsInteractable());
    group.interactable = true;

    // Press and release are stepped apart because the Pressed state exists only between them;
    // after a whole Tap it would already be gone. The click is counted once the release has been
    // stepped.
    input.Press({300, 300});
    eng.Step();
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    input.Release();
    eng.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_NE(button.CurrentState(), Selectable::State::Pressed);
}

// Three toggles in one group, each with a check mark as its graphic. Every change is written to
// `heard` as "T<index> on" or "T<index> off", so tests can check the order of events across
// toggles.
class Toggles : public Widgets {
protected:
    Toggles() {
        GameObject& g = Element(*canvasObject, "Group", {540, 960}, {10, 10}, false);
        group = &g.Add<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The centres lie at x = 200, 500 and 800 with y = 500, each 100 wide, so a tap at
            // {500, 500} hits T1 and no other.
            GameObject& o = Element(*canvasObject, "T" + std::to_string(i), {200.0f + 300 * i, 500}, {100, 100});
            Toggle& t = o.Add<Toggle>();
            GameObject& mark = Element(o, "Check", {50, 50}, {40, 40});
            t.graphic = *mark.Find<Image>();
            t.SetGroup(group);
            // `i` is captured by value because the handler runs long after the loop variable is
            // gone.
            t.onValueChanged.Subscribe([this, i](bool on) { heard.push_back("T" + std::to_string(i) + (on ? " on" : " off")); });
            toggles.push_back(&t);
        }
    }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const Toggle* t : toggles) out.push_back(t->isOn() ? "on" : "off");
        return out;
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
};

using Names = std::vector<std::string>;

TEST_F(Toggles, AGroupKeepsOneOn) {
    eng.Step();   // the group starts: with none on, its first toggle turns on
    EXPECT_EQ(States(), (Names{"on", "off", "off"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"T0 on"}));
    // The check mark is shown and hidden through its renderer alpha: 1 for the toggle that is on,
    // 0 for one that is off.
    EXPECT_EQ(toggles[0]->graphic->rendererAlpha, 1.0f);
    EXPECT_EQ(toggles[1]->graphic->rendererAlpha, 0.0f);

    heard.clear();
    Tap({500, 500});
    EXPECT_EQ(States(), (Names{"off", "on", "off"}));
    // The order matters: the toggle that loses its place reports first, then the one that was
    // tapped.
    EXPECT_EQ(heard, (std::vector<std::string>{"T0 off", "T1 on"}));

    heard.clear();
    Tap({500, 500});   // the last one on cannot be switched off
    EXPECT_EQ(States(), (Names{"off", "on", "off"}));
    // The group's rule holds for code as well as for taps: SetIsOn(false) on the only toggle that
    // is on leaves it on.
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn());

    group->allowSwitchOff = true;
    Tap({500, 500});
    EXPECT_EQ(States(), (Names{"off", "off", "off"}));

    group->allowSwitchOff = false;
    toggles[2]->SetIsOnWithoutNotify(true);
    heard.clear();
    // T2 was put on silently just before, so there is something to switch off. The argument false
    // keeps the change silent, which is why `heard` stays empty.
    group->SetAllTogglesOff(false);   // whatever allowSwitchOff says
    EXPECT_EQ(States(), (Names{"off", "off", "off"}));
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle outside the group just flips.
    toggles[0]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (Names{"on", "on", "off"}));
    // T0 is on as well, but it has left the group, so only T1 is listed.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
}

TEST_F(Widgets, SlidersClampRoundAndShowTheirValue) {
    // 1000 wide around x = 540, the slider runs from x = 40 to x = 1040. With the range 0 to 10
    // set below, 100 px make one unit, which the drag checks rely on.
    GameObject& o = Element(*canvasObject, "Slider", {540, 500}, {1000, 40}, true);
    Slider& slider = o.Add<Slider>();
    GameObject& area = o.AddChild("Fill Area");
    RectOf(area).Stretch();
    GameObject& fill = area.AddChild("Fill");
    // The result is dropped; the call is there so that the lookup on the next line finds a rect
    // transform to dereference.
    RectOf(fill);
    slider.fillRect = *fill.Find<RectTransform>();
    std::vector<float> heard;
    slider.onValueChanged.Subscribe([&](float v) { heard.push_back(v); });

    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    struct Case {
        float set, value;
    };
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Values outside the range
    // stop at its ends. Each result differs from the one before, so each case raises exactly one
    // event.
    const Case cases[] = {{3.4f, 3}, {2.5f, 2}, {3.5f, 4}, {12, 10}, {-1, 0}, {7, 7}};
    for (const auto& c : cases) {
        slider.SetValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{3, 2, 4, 10, 0, 7}));
    // The fill is sized by its anchors: value 7 of 10 puts the right anchor at 0.7 while the left
    // one stays at 0.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax().x, 0.7f);
    EXPECT_EQ(slider.fillRect->anchorMin(), glm::vec2(0, 0));

    heard.clear();
    // The silent set raises nothing, and the SetValue after it changes nothing, so it is silent
    // too.
    slider.SetValueWithoutNotify(5);
    slider.SetValue(5);
    EXPECT_TRUE(heard.empty());

    slider.direction = Slider::Direction::RightToLeft;
    // Right to left, the fill grows from the right edge: value 3 of 10 puts the left anchor at 1 -
    // 0.3 = 0.7 and the right one at 1.
    slider.SetValue(3);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMin().x, 0.7f);
    EXPECT_EQ(slider.fillRect->anchorMax(), glm::vec2(1, 1));

    // Pressing and dragging sets the value where the pointer is along the fill's area.
    slider.direction = Slider::Direction::LeftToRight;
    // Whole numbers must be off, or the 2.5 and 5.75 expected below would be rounded.
    slider.SetWholeNumbers(false);
    // Five steps: the press, two for the first move, one for the second and the release. The press
    // is 250 px into the area, so 2.5. Halfway through the 650 px move it is 250 + 325 = 575 px
    // in, so 5.75. The last move ends far past the right edge and is clamped to 10.
    input.Press({40 + 250, 500}).MoveTo({40 + 900, 520}, 2).MoveTo({2000, 500}).Release();
    eng.Step(1);
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    eng.Step(1);
    EXPECT_FLOAT_EQ(slider.value(), (250 + 325) / 100.0f);
    eng.Step(3);
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);

    // A filled image as the fill shows the value by its fill amount.
    Image& image = fill.Add<Image>();
    image.type = Image::Type::Filled;
    // With a filled image on the fill object, value 4 of 10 appears as a fill amount of 0.4.
    slider.SetValue(4);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
}

TEST_F(Widgets, InputFieldsTakeTypedTextWhileSelected) {
    GameObject& o = Element(*canvasObject, "Field", {540, 960}, {600, 80});
    InputField& field = o.Add<InputField>();
    GameObject& label = Element(o, "Text", {300, 40}, {600, 80}, false);
    field.textComponent = label.Add<Text>();
    GameObject& hint = Element(o, "Placeholder", {300, 40}, {600, 80}, false);
    field.placeholder = hint.Add<Text>();
    field.characterLimit = 6;
    std::vector<std::string> changes, ends;
    field.onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });

    // Text typed while no field is selected is dropped, not kept for the field that is selected
    // next.
    input.Type("ignored");   // not selected yet
    eng.Step();
    EXPECT_EQ(field.text(), "");

    Tap({540, 960});
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(ui.Selected(), &o);
    // The literals are split after \x80 because a hex escape takes every hex digit that follows,
    // and "d" and "e" are hex digits. The backspace removes the whole emoji, not one of its bytes.
    input.Type("ab").Type("\xF0\x9F\x98\x80").KeyPress(KeyCode::Backspace).Type("c\xF0\x9F\x98\x80" "de");
    eng.Step(static_cast<int>(input.Steps()));
    // The emoji counts 2 of the 6 units: "e" no longer fits.
    EXPECT_EQ(field.text(), "abc\xF0\x9F\x98\x80" "d");
    // One event per piece of typed input, not per character: the last Type adds "c", the emoji and
    // "d" in a single change.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab\xF0\x9F\x98\x80", "ab", "abc\xF0\x9F\x98\x80" "d"}));
    field.characterLimit = 4;
    field.SetText("abc\xF0\x9F\x98\x80");   // an emoji is never cut in half
    EXPECT_EQ(field.text(), "abc");
    field.characterLimit = 6;
    field.SetTextWithoutNotify("abc\xF0\x9F\x98\x80" "d");
    // Setting the text silently skips the event only; the label still follows and the placeholder
    // is still hidden.
    EXPECT_EQ(field.textComponent->text(), field.text());
    EXPECT_FALSE(field.placeholder->Enabled());

    // The field is still focused after the setters above. The two backspaces take "d" and the
    // emoji, which leaves "abc", and then "x" is added.
    input.Type("\b\bx\n");   // a line break ends the edit of a single line
    eng.Step();
    EXPECT_EQ(field.text(), "abcx");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"abcx"}));

    Tap({540, 960});
    Tap({100, 100});   // a press elsewhere ends the edit too
    EXPECT_FALSE(field.isFocused());
    // The edit's end is raised even though this second edit changed nothing.
    EXPECT_EQ(ends, (std::vector<std::string>{"abcx", "abcx"}));
    EXPECT_EQ(ui.Selected(), nullptr);

    // A single-line field drops both \r and \n, and the six characters that remain just fit the
    // limit of 6.
    field.SetText("one\r\ntwo");
    EXPECT_EQ(field.text(), "onetwo");
    field.SetText("");
    EXPECT_TRUE(field.placeholder->Enabled());
    field.lineType = InputField::LineType::MultiLineNewline;
    // A limit of 0 means no limit: the seven characters of "one\ntwo" would not fit the earlier 6.
    field.characterLimit = 0;
    field.SetText("one\ntwo");
    EXPECT_EQ(field.text(), "one\ntwo");
}

class Scrolling : public Widgets {
protected:
    // A 400 × 400 view at the screen's centre over a 400 × 1200 content hung from its top.
    Scrolling() {
        GameObject& view = Element(*canvasObject, "View", {540, 960}, {400, 400});
        view.Add<RectMask>();
        scroll = &view.Add<ScrollRect>();
        GameObject& c = view.AddChild("Content");
        RectTransform& r = RectOf(c);
        // Anchored along the view's top edge with a top pivot, the content is as wide as the view,
        // and its anchored y is the distance scrolled: 0 at the top, 1200 - 400 = 800 at the
        // bottom. The normalized position runs the other way, from 1 at the top to 0 at the
        // bottom.
        r.SetAnchors({0, 1}, {1, 1});
        r.SetPivot({0.5f, 1});
        r.SetSizeDelta({0, 1200});
        r.SetAnchoredPosition({0, 0});
        scroll->content = r;
        scroll->horizontal = false;
        scroll->onValueChanged.Subscribe([this](glm::vec2 p) { heard.push_back(p.y); });
        eng.Step();
    }
    float Y() const { return scroll->content->anchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    std::vector<float> heard;
};

TEST_F(Scrolling, ClampedDragsStopAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Twenty steps of 10 px each, 200 px in all.
    input.Press({540, 900}).MoveTo({540, 1100}, 20);
    eng.Step(static_cast<int>(input.Steps()));
    EXPECT_FLOAT_EQ(Y(), 200 - 10);   // the first 10 px only start the drag
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1 - 190.0f / 800);
    EXPECT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 1 - 190.0f / 800);
    // The pointer leaves the view, which ends at y = 1160, yet the drag goes on; the content stops
    // at its limit of 800.
    input.MoveTo({540, 2500}).Release();
    eng.Step(3);
    EXPECT_FLOAT_EQ(Y(), 800);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    // The short first move is enough to start the drag; the long one then pulls far more than the
    // 800 px there are to scroll back.
    input.Press({540, 900}).MoveTo({540, 880}).MoveTo({540, -2000}).Release();
    eng.Step(5);
    EXPECT_FLOAT_EQ(Y(), 0);
    heard.clear();
    eng.Step(3);
    EXPECT_TRUE(heard.empty());   // nothing moved, nothing raised
}

TEST_F(Scrolling, ScriptedPositionsRaiseTheEventInTheLateHooks) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    // The content moves at once, to (1 - 0.5) × 800 = 400, while the event waits for the next
    // step.
    EXPECT_FLOAT_EQ(Y(), 400);
    EXPECT_TRUE(heard.empty());
    eng.Step();
    EXPECT_EQ(heard, (std::vector<float>{0.5f}));
    // A content that fits in the view reads 0 and cannot be moved by position.
    scroll->content->SetSizeDelta({0, 300});
    scroll->content->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(Scrolling, ElasticOverscrollSpringsBackAndFlicksCoast) {
    eng.time().SetScale(0);   // scroll views run on real time: a paused game still scrolls
    input.Press({540, 900}).MoveTo({540, 800}, 2).Release();   // pull the top down by 90 px
    eng.Step(3);
    // Three of the four scripted steps have run, so the pointer is still down and this is the
    // offset while held. The release comes within the next 60 steps, which also give the spring
    // time to settle.
    const float pulled = Y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -90);   // the rubber band resists
    eng.Step(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));

    // A fast flick goes on after the release, slows down and stops.
    input.Press({540, 800}).MoveTo({540, 860}).MoveTo({540, 1000}, 2).Release();
    // All five scripted steps, the release included, so the speed read below is what the flick
    // left behind.
    eng.Step(5);
    const float released = Y();
    EXPECT_GT(scroll->velocity().y, 0);
    eng.Step(10);
    EXPECT_GT(Y(), released);
    eng.Step(600);
    EXPECT_EQ(scroll->velocity().y, 0);
    // The bottom is at 800; the half pixel is tolerance for elastic movement settling at the edge.
    EXPECT_LE(Y(), 800.5f);
}

TEST(Graphics, TextsAndImagesKeepPlainState) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Boot", [](Scene&) {});
    eng.Boot(0);
    GameObject& o = eng.engine().CreateObject("Label");
    Text& text = o.Add<Text>();
    text.SetText("<b>5</b> & <color=red>x</color>");
    EXPECT_EQ(text.text(), "<b>5</b> & <color=red>x</color>");   // plain text never parses markup

    Image& image = o.AddChild("Icon").Add<Image>();
    for (const auto& [set, read] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {1.5f, 1}, {-2, 0}}) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.fillAmount(), read);
    }
    image.SetAlpha(0.5f);
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0.5f}));
}

TEST(Graphics, RichTextReadsItsSubset) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Boot", [](Scene&) {});
    eng.Boot(0);
    GameObject& o = eng.engine().CreateObject("Rich");
    RichText& rich = o.Add<RichText>();
    rich.SetText("<color=#FF000080>red</color> <b>bold</b> <size=20>x</size> <link=\"https://example.org/a\">here</link> "
                 "{0} <sprite=\"Gem\" index=2> <unknown> a < b");
    // The sprite stands in the plain text as one U+FFFC character, the bytes EF BF BC. The "{0}",
    // the unknown tag and the lone "<" stay as written.
    EXPECT_EQ(rich.PlainText(), "red bold x here {0} \xEF\xBF\xBC <unknown> a < b");
    const auto& runs = rich.Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, "red");
    EXPECT_NEAR(runs[0].color.r, 1, 1e-6);
    // The last two digits of #FF000080 are the alpha: hex 80 is 128 of 255.
    EXPECT_NEAR(runs[0].color.a, 128 / 255.0f, 1e-6);
    // After the closing tag the colour falls back to the label's own, which is white here.
    EXPECT_EQ(runs[1].color, Colors::White);
    bool sawBold = false, sawSize = false, sawSprite = false;
    for (const auto& r : runs) {
        sawBold |= r.bold && r.text == "bold";
        sawSize |= r.size == 20 && r.text == "x";
        sawSprite |= r.sprite == "Gem" && r.spriteIndex == 2;
    }
    EXPECT_TRUE(sawBold && sawSize && sawSprite);
    ASSERT_EQ(rich.Links().size(), 1u);
    EXPECT_EQ(rich.Links()[0].id, "https://example.org/a");
    EXPECT_EQ(rich.Links()[0].text, "here");

    // Stray brackets are text; a long run of them costs one walk.
    rich.SetText("<<b>x</b> <<<" + std::string(100000, '<') + "y");
    // The first "<" is stray, but the <b> right after it is still read as a tag, so run 0 is "<"
    // and run 1 the bold "x".
    EXPECT_EQ(rich.PlainText(), "<x <<<" + std::string(100000, '<') + "y");
    EXPECT_TRUE(rich.Runs()[1].bold);

    rich.richText = false;
    rich.SetText("<b>x</b>");
    EXPECT_EQ(rich.PlainText(), "<b>x</b>");
}

TEST(Graphics, ARichTextSizeInPercentIsAShareOfTheLabelsOwnSize) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Boot", [](Scene&) {});
    eng.Boot(0);
    RichText& rich = eng.engine().CreateObject("Price").Add<RichText>();
    // Percentages count from this 50, even inside <size=20>: 80% there gives 40, not 16.
    rich.fontSize = 50;
    struct Case {
        const char* markup;
        float iconSize;
    };
    // The icon's size: a share of the label's 50 (inside an absolute size too), or absolute.
    for (const Case& c : {Case{"1,200<size=80%><sprite=\"Gem\" index=0></size>", 40}, Case{"<size=\"50%\"><sprite=\"Gem\"></size>", 25},
                          Case{"<size=20>a<size=80%><sprite=\"Gem\"></size></size>", 40}, Case{"<size=80><sprite=\"Gem\"></size>", 80},
                          Case{"<size=150.5%><sprite=\"Gem\"></size>", 75.25f}}) {
        SCOPED_TRACE(c.markup);
        rich.SetText(c.markup);
        const auto& runs = rich.Runs();
        const auto icon = std::find_if(runs.begin(), runs.end(), [](const RichText::Run& r) { return r.sprite == "Gem"; });
        // Stops the test here if no sprite run was found, since the iterator is dereferenced next.
        ASSERT_NE(icon, runs.end());
        EXPECT_FLOAT_EQ(icon->size, c.iconSize);
        for (const RichText::Run& r : runs)
            if (r.text == "1,200" || r.text == "a") { EXPECT_FLOAT_EQ(r.size, r.text == "a" ? 20.0f : 50.0f) << "the text beside it keeps its size"; }
    }
}

TEST_F(Widgets, RichTextLinksAreFoundWhereTheRendererPutThem) {
    GameObject& o = Element(*canvasObject, "Rich", {540, 960}, {400, 100}, false);
    RichText& rich = o.Add<RichText>();
    rich.SetText("see <link=\"a\">this</link> or <link=\"b\">that</link>");
    EXPECT_EQ(rich.FindIntersectingLink({540, 960}), -1);   // not laid out yet
    // The test plays the renderer and fills in the boxes itself, as x, y, width and height from
    // the object's pivot at {540, 960}. The first box thus covers x 340 to 440 and y 910 to 1010
    // on screen, which holds {350, 960}.
    rich.Links()[0].boxes = {{-200, -50, 100, 100}};
    rich.Links()[1].boxes = {{0, -50, 50, 50}, {100, 0, 50, 50}};
    EXPECT_EQ(rich.FindIntersectingLink({350, 960}), 0);
    EXPECT_EQ(rich.FindIntersectingLink({560, 930}), 1);
    // A link may have several boxes, and a hit in any of them counts: {660, 990} is {120, 30} from
    // the pivot, inside the second box of link 1.
    EXPECT_EQ(rich.FindIntersectingLink({660, 990}), 1);
    // {20, 30} from the pivot lies above that link's first box and left of its second, so the gap
    // between the boxes is no hit.
    EXPECT_EQ(rich.FindIntersectingLink({560, 990}), -1);
}

}  // namespace
}  // namespace Quarrystone::Platform
