#pragma once
// The clan page's screens in the client's window, once the menu has made them (else null), for the
// clan tests of drovn-client.

#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/page/clan_page.h"

namespace Quarrystone::Drovn::Tools::Testing {

inline Game::ClanPage* ClanPageOf(ClientFrame& f) {
    Game::MainMenu* menu = f.menu();
    return menu && menu->clanScreen ? dynamic_cast<Game::ClanPage*>(menu->clanScreen.get()) : nullptr;
}

inline Game::BrowseClansScreen* BrowserOf(ClientFrame& f) {
    Game::ClanPage* page = ClanPageOf(f);
    return page ? dynamic_cast<Game::BrowseClansScreen*>(page->clanBrowser.get()) : nullptr;
}

}  // namespace Quarrystone::Drovn::Tools::Testing
