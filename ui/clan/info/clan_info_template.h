#pragma once
// The clan information panel's description (the clan page makes it as its information panel),
// and the rank icon node that the clan rows share; the numbers in one table beside them.

#include <cstdint>
#include <string>

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct ClanInfoLayout {
    float headerHeight = 170;   // under the menu's header
    float footerHeight = 200;   // over the menu's footer
};

Platform::Prefab ClanInfoTemplate(const ClanInfoLayout& layout = {});

// The scrolling member list of the clan panels (a VirtualListScroller with one row template),
// within `insets` of its parent; the screen binds it to its own member.
struct ClanMemberListLook {
    float rowHeight = 150, spacing = 6;
    int32_t buffer = 2;
    Platform::Padding insets{};
    Platform::Color background{0.07f, 0.08f, 0.13f, 1};
};
Toolkit::Node ClanMemberListNode(Platform::Prefab row, const ClanMemberListLook& look);

// A rank icon (ClanRankInfoUI on an image) at the top left of a row, `size` square; pressing it
// names the rank.
Toolkit::Node ClanRankIconNode(std::string name, glm::vec2 at, glm::vec2 size);

}  // namespace Quarrystone::Drovn::Game
