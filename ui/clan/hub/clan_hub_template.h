#pragma once
// The clan hub's description: the message list between the header and the footer, the loading
// text shown while the list is (re)built, the footer's chat, request and battle buttons, and the
// chat box over them; its numbers in one table beside it.

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

struct ClanHubLayout {
    float headerHeight = 170;   // under the header bar and its notice strip
    float footerHeight = 200;   // the menu's footer
    float barHeight = 130;      // the hub's own button bar above it
};

Platform::Prefab ClanHubTemplate(const ClanHubLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
