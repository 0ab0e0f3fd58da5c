#pragma once
// The news popup's description and its slot in the menu's kit: the News and Inbox tabs with their
// shadows, glows and badges, the two scroll lists (the inbox's keeps its "EmptyLabel"), the close
// button, and the two row templates (news and inbox rows; daily login bonus rows).

#include "presentation/main_menu.h"
#include "ui/menu/news/news_document.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node NewsRowDescription(bool dailyBonus);
Toolkit::Node NewsDescription(News::Addresses addresses = {});
ScreenTemplate NewsScreenTemplate(News::Addresses addresses = {});

}  // namespace Quarrystone::Drovn::Game
