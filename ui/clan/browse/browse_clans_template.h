#pragma once
// The clan browser's description: the tab strip, the search bar, the result list with its two row
// templates (a clan, the advanced options row) and the no-results and loading boxes; its numbers
// in one table beside it.

#include <string>

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

struct BrowseClansLayout {
    float headerHeight = 170;   // under the menu's header bar
    float footerHeight = 200;   // the menu's footer
};

Platform::Prefab BrowseClansTemplate(const BrowseClansLayout& layout = {});
// The clan form, by its root's name: the creation form ("ClanCreationUI") and the settings form
// ("ClanOptionsUI") are two of them.
Platform::Prefab ClanCreationTemplate(std::string name, const BrowseClansLayout& layout = {});
// The clan page's list picker (the search's and the clan's location).
Platform::Prefab ListSelectionTemplate(const BrowseClansLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
