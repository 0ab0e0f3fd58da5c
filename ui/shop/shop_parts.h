#pragma once
// The small pieces the shop's popups are described with: a label, a plain box, a button with its
// caption, and the popup root (a handler showing the panel bound to PopupHandler::disabler, with
// the back key running the screen's close while it shows).

#include <string_view>
#include <utility>

#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game::ShopParts {

using Toolkit::Node;

using Toolkit::Label;
using Toolkit::Box;

template <class S>
Node CaptionButton(const char* name, glm::vec2 at, glm::vec2 size, Platform::Color colour, void (S::*press)()) {
    return Node(name).Anchor(Toolkit::Anchor::Center).At(at).Size(size).Image(colour).Button().OnClick(press);
}

inline void SortsByItsOwnOrder(Platform::Canvas& c) { c.overrideSorting = true; }

// The root of a popup on its own canvas, the screen S on it; `handler` receives the popup handler.
// Built under the menu's canvas, it sorts by its own order: the popups over one another by it.
template <class S, class I>
Node PopupRoot(int sortingOrder, Platform::Ref<PopupHandler> I::*handler, void (S::*back)()) {
    Node root("");
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, sortingOrder).Scaler({1080, 1920}, 1).With<S>();
    root.Configure<Platform::Canvas>(SortsByItsOwnOrder);
    root.Popup(back).Bind(handler);
    return root;
}

}  // namespace Quarrystone::Drovn::Game::ShopParts
