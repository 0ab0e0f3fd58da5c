#pragma once
// The controls: buttons, toggles and their groups, sliders, input fields and dropdowns.
//
// A control is interactable when its own flag is on and every canvas group above allows it
// (up to one that ignores its parents). A control that is not interactable ignores presses,
// clicks and drags; its state reads Disabled for the renderer.

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Platform {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class State { Normal, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const noexcept { return pressed_; }
    // Makes this the selected object (an input field starts editing).
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }

protected:
    void OnDisabled() override { pressed_ = false; }
    void VisitRefs(RefVisitor& visit) override { visit(targetGraphic); }

private:
    bool pressed_ = false;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;   // the check mark: drawn with rendererAlpha 1 when on, 0 when off
    Event<bool> onValueChanged;

    bool isOn() const noexcept { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnabled() override;
    void OnStart() override { ShowGraphic(); }
    void OnDisabled() override;
    void OnDestroyed() override { SetGroup(nullptr); }
    void VisitRefs(RefVisitor& visit) override {
        Selectable::VisitRefs(visit);
        visit(graphic);
        visit(group_);
    }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// At most one of its toggles on; with allowSwitchOff off, exactly one once any is.
class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    // A copy starts with no toggles: each one joins as it is enabled.
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    // With allowSwitchOff off and no toggle on, the first toggle turns on (its event raised).
    void EnsureValidState();

protected:
    void OnStart() override { EnsureValidState(); }

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> toggles_;
};

// A value between minValue and maxValue (whole numbers round halves to even), shown by a fill and a
// handle placed in their parent's rectangle; pressing or dragging the slider sets the value there.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;     // stretched from the start to the value
    Ref<RectTransform> handleRect;   // placed at the value
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const noexcept { return min_; }
    float maxValue() const noexcept { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const noexcept { return whole_; }
    void SetWholeNumbers(bool whole);

    float value() const noexcept { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const noexcept;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void VisitRefs(RefVisitor& visit) override {
        Selectable::VisitRefs(visit);
        visit(fillRect);
        visit(handleRect);
    }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

// A line of text the player types. While selected it takes the typed text each frame: "\b" or
// Backspace erases the last character, a line break or Return ends the edit on a single line
// (a multi-line field keeps line breaks). characterLimit counts UTF-16 units (0: none).
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class LineType { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;      // shows the text
    Ref<Graphic> placeholder;     // shown while the text is empty
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;
    bool shouldHideMobileInput = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const noexcept { return text_; }
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    bool isFocused() const noexcept { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnFrame() override;
    void OnDisabled() override;
    void VisitRefs(RefVisitor& visit) override {
        Selectable::VisitRefs(visit);
        visit(textComponent);
        visit(placeholder);
    }

private:
    void Set(std::string_view text, bool notify);
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

// A choice of one among named options. A click opens its list (an object below it, hidden while
// closed); a click on one of the list's items (DropdownItem) picks that item's option and closes
// the list. The value is an index into the options: one past them (or below 0) is clamped to the
// last (or the first), and stays 0 while there are none.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> captionText;     // shows the chosen option
    Ref<GameObject> list;      // shown while open
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const noexcept { return options_; }
    // The value is clamped into the new options (without notice).
    void SetOptions(std::vector<std::string> options);
    int value() const noexcept { return value_; }
    // Notifies only when the value changes.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    bool IsExpanded() const noexcept { return expanded_; }
    void Show();
    void Hide();
    // The list's item `index` was clicked: that option, and the list closes.
    void Pick(int index);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnStart() override { Refresh(); }
    void OnDisabled() override;
    void VisitRefs(RefVisitor& visit) override {
        Selectable::VisitRefs(visit);
        visit(captionText);
        visit(list);
    }

private:
    void Set(int v, bool notify);
    int Clamped(int v) const noexcept;
    void Refresh();
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
};

// One item of a dropdown's list: a click picks its option of the nearest dropdown above it. It
// takes the press itself, so that the press and the click meet on the item, not on the dropdown.
class DropdownItem : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    int index = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Quarrystone::Platform
