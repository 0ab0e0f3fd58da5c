#pragma once
// Parts the menu's templates share: a centred text, a centred plain rectangle, a one-shot particle
// effect and a popup that shows its panel by activating it.

#include <string>
#include <string_view>
#include <utility>

#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game::MenuParts {

using Toolkit::Label;
using Toolkit::Box;

// A particle effect that plays once when told to (not on awake, no loop).
inline Toolkit::Node OneShotEffect(std::string name) {
    Toolkit::Node node(std::move(name));
    node.Rect().With<Platform::ParticleSystem>().Configure<Platform::ParticleSystem>([](Platform::ParticleSystem& p) {
        p.playOnAwake = false;
        p.loop = false;
    });
    return node;
}

// A popup whose panel (the child bound to its disabler) it shows by activating it, for one the
// player cannot close (one they can is a Toolkit::Node::Popup, with its back button).
inline void PanelPopup(Platform::GameObject& o) { o.Add<PopupHandler>().disableType = UIDisableType::GameObjectDeactivate; }

// The same as a description: a popup handler on the screen's root node (the screen S on it already)
// that shows the panel bound to PopupHandler::disabler, handed to the screen's `handler`; while it
// shows, the back key runs the screen's `back`.
template <class S, class I>
Toolkit::Node PanelPopupRoot(Toolkit::Node root, Platform::Ref<PopupHandler> I::*handler, void (S::*back)()) {
    root.Popup(back).Bind(handler);
    return root;
}

}  // namespace Quarrystone::Drovn::Game::MenuParts
