#pragma once
// The clan hub's description, top to bottom: the clan's header (or, while the player's own
// challenge waits, the waiting banner in its place), the collapsible clan chest banner, the message
// list (the loading text while it is (re)built), the hub's chat, request and battle buttons with
// the chat box over them, and the spacer over the menu's footer; the friendly battle popup, the
// clan chest screen and the shared replay popup over it all. Its numbers in one table beside it.

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

struct ClanHubLayout {
    float headerHeight = 170;   // under the header bar and its notice strip
    float footerHeight = 200;   // the menu's footer
    float barHeight = 130;      // the hub's own button bar above it
};

Platform::Prefab ClanHubTemplate(const ClanHubLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
