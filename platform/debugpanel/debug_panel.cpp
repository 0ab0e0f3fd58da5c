/*
 * Keeps the options in one vector that is always in display order, so showing them needs no
 * sorting. Every Add call builds an Option and passes it to Put, which keeps names unique and
 * finds the place. Reads and changes look the option up by name and go through its callbacks; the
 * panel stores no values of its own, and an empty setter is what makes an option read-only.
 */
#include "platform/debugpanel/debug_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quarrystone::Platform {

bool DebugPanel::Option::ReadOnly() const noexcept {
    switch (kind) {
        case Kind::Text: return !setText;
        case Kind::Number: return !setNumber;
        case Kind::Toggle: return !setToggle;
        case Kind::Button: return !press;
    }
    return true;
}

void DebugPanel::Put(Option option) {
    if (Option* same = FindMutable(option.name)) {
        const bool samePlace = same->sortPriority == option.sortPriority;
        if (samePlace) {
            *same = std::move(option);
            return;
        }
        // Erasing shifts the vector, so the pointer to the old option must not be used after this.
        // The name passed belongs to the new option and survives the erase.
        Remove(option.name);
    }
    // After every option of the same or a lower priority: stable by the order added.
    const auto at = std::upper_bound(options_.begin(), options_.end(), option.sortPriority,
                                     [](int p, const Option& o) { return p < o.sortPriority; });
    options_.insert(at, std::move(option));
}

void DebugPanel::AddText(std::string name, std::function<std::string()> get,
                         std::function<void(const std::string&)> set, int sortPriority) {
    Option o;
    o.name = std::move(name);
    o.kind = Kind::Text;
    o.sortPriority = sortPriority;
    o.getText = std::move(get);
    o.setText = std::move(set);
    Put(std::move(o));
}

void DebugPanel::AddNumber(std::string name, std::function<double()> get, std::function<void(double)> set,
                           DebugNumberRange range, int sortPriority) {
    if (!(range.min <= range.max)) std::swap(range.min, range.max);
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through.
    if (!(range.increment > 0) || !std::isfinite(range.increment)) range.increment = 1.0;
    Option o;
    o.name = std::move(name);
    o.kind = Kind::Number;
    o.sortPriority = sortPriority;
    o.getNumber = std::move(get);
    o.setNumber = std::move(set);
    o.range = range;
    Put(std::move(o));
}

void DebugPanel::AddToggle(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                           int sortPriority) {
    Option o;
    o.name = std::move(name);
    o.kind = Kind::Toggle;
    o.sortPriority = sortPriority;
    o.getToggle = std::move(get);
    o.setToggle = std::move(set);
    Put(std::move(o));
}

void DebugPanel::AddButton(std::string name, std::function<void()> press, int sortPriority) {
    Option o;
    o.name = std::move(name);
    o.kind = Kind::Button;
    o.sortPriority = sortPriority;
    o.press = std::move(press);
    Put(std::move(o));
}

bool DebugPanel::Remove(std::string_view name) {
    // True only when an option was erased. Pointers obtained from Find may no longer be valid
    // afterwards.
    return std::erase_if(options_, [&](const Option& o) { return o.name == name; }) > 0;
}

const DebugPanel::Option* DebugPanel::Find(std::string_view name) const noexcept {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

DebugPanel::Option* DebugPanel::FindMutable(std::string_view name) noexcept {
    return const_cast<Option*>(Find(name));
}

std::string DebugPanel::Read(std::string_view name) const {
    const Option* o = Find(name);
    if (!o) return {};
    switch (o->kind) {
        case Kind::Text: return o->getText ? o->getText() : std::string();
        case Kind::Number: {
            if (!o->getNumber) return {};
            char buffer[32];
            // The shortest form of a double takes at most 24 characters, so the buffer cannot run
            // out. No terminator is written, hence the end pointer below.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, o->getNumber());
            return std::string(buffer, r.ptr);
        }
        // A toggle without a getter reads as "false".
        case Kind::Toggle: return o->getToggle && o->getToggle() ? "true" : "false";
        case Kind::Button: return o->name;
    }
    return {};
}

bool DebugPanel::SetText(std::string_view name, const std::string& value) {
    Option* o = FindMutable(name);
    if (!o || o->kind != Kind::Text || !o->setText) return false;
    o->setText(value);
    return true;
}

bool DebugPanel::SetNumber(std::string_view name, double value) {
    Option* o = FindMutable(name);
    // NaN is refused here because clamp would pass it on unchanged, its comparisons all being
    // false. Infinities are accepted and land on a bound.
    if (!o || o->kind != Kind::Number || !o->setNumber || std::isnan(value)) return false;
    o->setNumber(std::clamp(value, o->range.min, o->range.max));
    return true;
}

bool DebugPanel::Step(std::string_view name, int steps) {
    const Option* o = Find(name);
    if (!o || o->kind != Kind::Number || !o->getNumber) return false;
    // Going through SetNumber brings the clamping and the read-only refusal. In a range of 0 to 1,
    // a value of 0.75 stepped by -10 at 0.25 comes to -1.75 and is stored as 0.
    return SetNumber(name, o->getNumber() + o->range.increment * steps);
}

bool DebugPanel::SetToggle(std::string_view name, bool on) {
    Option* o = FindMutable(name);
    if (!o || o->kind != Kind::Toggle || !o->setToggle) return false;
    // A true result means the setter was called, not that the value differs from before.
    o->setToggle(on);
    return true;
}

bool DebugPanel::Press(std::string_view name) {
    Option* o = FindMutable(name);
    if (!o || o->kind != Kind::Button || !o->press) return false;
    o->press();
    return true;
}

}  // namespace Quarrystone::Platform
