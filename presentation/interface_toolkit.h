#pragma once
// The interface toolkit as the screens' seams name it. Its components are those of ui/toolkit
// themselves (the limiter of server buttons with its class-wide passes, the information popup,
// popup handlers, the sprite manager): the server calls, the controller and the stand-ins include
// them from there; a seam here holds them only by Ref. The information popup's recording stand-in
// is in presentation/headless/.

#include <glm/vec4.hpp>

#include <string>

namespace Quarrystone::Drovn::Game {

class ButtonLimiter;   // ui/toolkit/button_limiter.h
class InfoPopupUI;     // ui/toolkit/info_popup.h
class PopupHandler;    // ui/toolkit/popup_handler.h
class SpriteManager;   // ui/toolkit/sprite_manager.h

// A colour, red green blue alpha from 0 to 1.
using Color = glm::vec4;

// A picture the screens show (an avatar, a friend's picture); the toolkit draws it.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};

}  // namespace Quarrystone::Drovn::Game
