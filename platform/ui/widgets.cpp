/*
 * Turns presses, drags, clicks, selection changes and typed text into new values of the controls,
 * and shows those values on the objects a control refers to. In toggles, sliders, input fields and
 * dropdowns the value setters and the input handlers meet in one private Set, which corrects and
 * stores the value, updates the visuals and then raises the event if notice is wanted, so a
 * handler sees the finished state. Toggles of one group act on each other through the group's
 * list, which a toggle joins when enabled and leaves when disabled. Selecting an input field
 * starts its edit, and deselecting it ends the edit.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/text/number_format.h"
#include "platform/text/utf16.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(object()).interactable; }

// The order of the tests is the priority: a control that stops being interactable while held reads
// Disabled, and one both pressed and selected reads Pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Selectable::Select() {
    if (IsActiveAndEnabled()) UiSystem::Of(engine()).SetSelected(&object());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Select();
}

// Does not ask whether the control is interactable, so a press ends even if the control was
// switched off while held.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

// ---- Toggle ----

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, dropping dead references on the way, so the toggle is never
    // listed in two groups. An inactive toggle only remembers the new group and joins it in
    // OnEnabled.
    if (ToggleGroup* old = group_.get()) std::erase_if(old->toggles_, [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
    group_ = group ? Ref<ToggleGroup>(*group) : Ref<ToggleGroup>();
    if (group && IsActiveAndEnabled()) {
        group->toggles_.emplace_back(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnabled() {
    if (ToggleGroup* g = group_.get()) {
        // SetGroup may have listed this toggle already; erasing it first keeps it from being
        // listed twice.
        std::erase_if(g->toggles_, [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
        g->toggles_.emplace_back(*this);
        // The toggle must be in the list before this call: the others, on turning off, look there
        // for one that is on, and the last of them would turn itself back on if it found none.
        if (isOn_) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisabled() {
    Selectable::OnDisabled();
    if (ToggleGroup* g = group_.get()) std::erase_if(g->toggles_, [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Reached with isOn_ already stored. Turning off the group's last toggle that is on,
        // without allowSwitchOff, puts isOn_ back to true; the event below is then still raised,
        // with true.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() {
    // Hides the mark by its alpha and leaves the graphic enabled, so it stays in the draw list.
    if (Graphic* g = graphic.get()) g->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff;
    // Without this the last toggle to go off would find no other on and switch itself back on. The
    // group's own setting returns after the loop.
    allowSwitchOff = true;
    const auto toggles = toggles_;
    for (const auto& t : toggles)
        if (t) t->Set(false, notify);
    allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    const auto toggles = toggles_;   // handlers may change the group
    for (const auto& t : toggles)
        if (t && t.get() != &toggle) t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
    }
    const auto on = ActiveToggles();
    // Keeps the first toggle that is on, in joining order, and turns off the later ones: with off,
    // on, on, the third goes off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

// ---- Slider ----

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // A value outside the new range moves to its nearer end and raises the event: 8 becomes 5 in a
    // range of 0 to 5.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const noexcept {
    if (min_ == max_) return 0.0f;
    // Holds for a reversed range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    const float t = (value_ - min_) / (max_ - min_);
    return t < 0 ? 0.0f : t > 1 ? 1.0f : t;
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

void Slider::Set(float v, bool notify) {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float next = v < lo ? lo : v > hi ? hi : v;
    // NaN fails both comparisons above and comes through unclamped; it is the one value not equal
    // to itself, and becomes the lower bound.
    if (!(next == next)) next = lo;
    if (whole_) next = static_cast<float>(RoundHalfEven(next));
    if (next == value_) {
        // The value can stand still while its place in the range moves, as after SetRange, so the
        // visuals are refreshed here too.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 min{0, 0}, max{1, 1};
        auto* image = fill->object().Find<Image>();
        // A filled image shows the value by its fill amount and keeps anchors over the whole
        // parent. Otherwise the anchors carry it: at t = 0.25 the fill spans 0 to 0.25, or 0.75 to
        // 1 when reversed.
        if (image && image->type == Image::Type::Filled) image->SetFillAmount(t);
        else if (reverse) min[axis] = 1 - t;
        else max[axis] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 min{0, 0}, max{1, 1};
        min[axis] = max[axis] = reverse ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The pointer is measured in the rectangle the handle moves in, else the fill's parent, else
    // the slider's own.
    if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
    if (!area) area = object().Find<RectTransform>();
    if (!area) return;
    const auto local = area->ScreenToLocal(e.position);
    if (!local) return;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const Rect r = area->rect();
    const float length = r.size()[axis];
    if (!(length > 0)) return;
    // With a left edge at -100 and a length of 200, a local x of 50 gives 150 / 200 = 0.75, which
    // a right-to-left slider takes as 0.25. Points beyond the ends clamp to them.
    float t = ((*local)[axis] - r.min()[axis]) / length;
    t = t < 0 ? 0.0f : t > 1 ? 1.0f : t;
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

// ---- InputField ----

void InputField::Set(std::string_view text, bool notify) {
    std::string next(text);
    // Line breaks go before the cut, so they don't use up the limit: "a\nbc" with a limit of 2
    // becomes "ab".
    if (lineType == LineType::SingleLine) std::erase_if(next, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0) next = std::string(TruncateUtf16(next, static_cast<size_t>(characterLimit)));
    if (next == text_) {
        Refresh();
        return;
    }
    text_ = std::move(next);
    Refresh();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    // OnSelect leads back here, so an object that is already selected is not selected again.
    if (UiSystem::Of(engine()).Selected() != &object()) Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates or deselects the field doesn't raise
    // onEndEdit a second time. The copy below keeps the event's text steady if a handler sets a
    // new one.
    focused_ = false;
    const std::string text = text_;
    onEndEdit.Raise(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    // Disabling drops the edit without raising onEndEdit; the text typed so far stays.
    focused_ = false;
}

void InputField::OnFrame() {
    if (!focused_) return;
    const Input& input = UiSystem::Of(engine()).input();
    std::string next = text_;
    bool submit = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter);
    auto erase = [&next] {
        if (next.empty()) return;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a character of
        // several bytes goes as a whole: for the bytes C3 A9, both are erased.
        size_t at = next.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(next[at]) & 0xC0) == 0x80) --at;
        next.erase(at);
    };
    if (input.GetKeyDown(KeyCode::Backspace)) erase();
    for (const char c : input.InputString()) {
        if (c == '\b') erase();
        else if ((c == '\n' || c == '\r') && lineType == LineType::SingleLine) submit = true;
        else if (!submit) next += c;
    }
    if (characterLimit > 0) next = std::string(TruncateUtf16(next, static_cast<size_t>(characterLimit)));
    Set(next, true);
    // Runs after Set, so onEndEdit carries this frame's typing. The edit ends before the selection
    // is cleared, and a deselect that follows finds nothing left to end.
    if (submit && lineType == LineType::SingleLine) {
        DeactivateInputField();
        if (UiSystem::Of(engine()).Selected() == &object()) UiSystem::Of(engine()).SetSelected(nullptr);
    }
}

// ---- Dropdown ----

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = Clamped(value_);
    Refresh();
}

int Dropdown::Clamped(int v) const noexcept {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options_.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    v = Clamped(v);
    // Compared after clamping: with three options and value 2, setting 9 gives 2 again and raises
    // nothing.
    const bool changed = v != value_;
    value_ = v;
    Refresh();
    if (changed && notify) onValueChanged.Raise(value_);
}

void Dropdown::Refresh() {
    // The index is in range because both SetOptions and Set clamp value_ before calling this.
    if (Text* caption = captionText.get())
        caption->SetText(options_.empty() ? std::string_view{} : std::string_view(options_[static_cast<size_t>(value_)]));
    if (GameObject* l = list.get()) l->SetActive(expanded_);
}

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    expanded_ = true;
    Refresh();
}

void Dropdown::Hide() {
    expanded_ = false;
    Refresh();
}

void Dropdown::Pick(int index) {
    // Closes first, so a handler of the value's event finds the list shut; picking the option
    // already chosen still closes it.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (expanded_) Hide();
    else Show();
}

void Dropdown::OnDisabled() {
    Selectable::OnDisabled();
    // The list's object is left as it is while its parent goes inactive; the next click redraws it.
    expanded_ = false;
}

void DropdownItem::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled()) return;
    // The dropdown is looked up at each click, so an item needs no link to it, only a place below
    // it; with none above, the click does nothing.
    if (Dropdown* dropdown = object().FindInParents<Dropdown>()) dropdown->Pick(index);
}

}  // namespace Quarrystone::Platform
