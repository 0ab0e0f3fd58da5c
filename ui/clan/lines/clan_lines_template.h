#pragma once
// The clan hub's row templates, by template index (clan_entries.h), and their fixed heights.

#include <vector>

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct ClanRowHeights {
    float activity, donationRequest, replay, friendlyBattle, runeUpgrade;
};
ClanRowHeights ClanRowFixedHeights();

// Seven templates: own chat text, member chat text, activity, card request, shared replay,
// friendly battle, rune upgrade.
std::vector<Platform::Prefab> ClanRowTemplates();

// The shared replay popup, over the whole page (inactive).
Toolkit::Node ClanReplayPopupDescription();

}  // namespace Quarrystone::Drovn::Game
