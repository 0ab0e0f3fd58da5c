#pragma once
// The interface toolkit as the server calls and the controller reach it: the limiter of server
// buttons, the shared information popup, popup handlers and the sprite manager
// (stand-ins: presentation/headless/).

#include <glm/vec4.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"

namespace Quarrystone::Drovn::Game {

// A colour, red green blue alpha from 0 to 1.
using Color = glm::vec4;

// A picture the screens show (an avatar, a friend's picture); the toolkit draws it.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};

// ----- interfaces -----

class ButtonLimiter : public Platform::Component {
public:
    static ButtonLimiter* instance(Platform::Engine& engine) { return InstanceOf<ButtonLimiter>(engine); }

    // Every registered server button that is interactable becomes non-interactable, runs its
    // "uninteractible" action and is remembered; `reason` (the request URL) is not used.
    virtual void DisableServerButtons(std::string_view reason) = 0;
    // Every remembered button becomes interactable again and runs its "interactible" action.
    virtual void EnableServerButtons() = 0;
};

class InfoPopupUI : public Platform::Component {
public:
    using Action = std::function<void()>;
    static InfoPopupUI* instance(Platform::Engine& engine) { return InstanceOf<InfoPopupUI>(engine); }

    // Shows `info` under `title`. Without noClose the primary button shows (the localized "Ok"
    // when primaryText is absent) and closes the popup; an absent action means no such button.
    virtual void ShowInfo(std::string_view info, std::string_view title, bool noClose = false,
                          Action primary = {}, std::optional<std::string> primaryText = {}, Action secondary = {},
                          std::optional<std::string> secondaryText = {}, Action tertiary = {},
                          std::optional<std::string> tertiaryText = {}) = 0;
    virtual void Close() = 0;
};

class PopupHandler : public Platform::Component {
public:
    // Whether the popup or screen that owns the handler is shown.
    virtual bool IsDisplayed() const = 0;
};

class SpriteManager : public Platform::Component {
public:
    static SpriteManager* instance(Platform::Engine& engine) { return InstanceOf<SpriteManager>(engine); }

    // The emote set code the emote sprites are taken from.
    virtual void SetCurrentEmoteSet(std::string_view emoteSet) = 0;
};

}  // namespace Quarrystone::Drovn::Game
