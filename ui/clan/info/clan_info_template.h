#pragma once
// The clan information panel's description (the clan page makes it as its information panel),
// and the rank icon node that the clan rows share; the numbers in one table beside them.

#include <string>

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct ClanInfoLayout {
    float headerHeight = 170;   // under the menu's header
    float footerHeight = 200;   // over the menu's footer
};

Platform::Prefab ClanInfoTemplate(const ClanInfoLayout& layout = {});

// The hub's show-more and clan chest buttons (ClanHubShortcuts), at the top right under the
// menu's header.
Toolkit::Node ClanHubShortcutsDescription(float headerHeight);

// A rank icon (ClanRankInfoUI on an image) at the top left of a row, `size` square; pressing it
// names the rank.
Toolkit::Node ClanRankIconNode(std::string name, glm::vec2 at, glm::vec2 size);

}  // namespace Quarrystone::Drovn::Game
