#pragma once
// On an inner scroll area that scrolls horizontally inside a menu page (the battle page's banners,
// the shop's offer carousels): while it is dragged (and CanLock), the menu's pages do not follow
// the finger. It sits on the object that takes the area's drags.

#include "platform/engine/engine.h"
#include "platform/ui/events.h"

namespace Quarrystone::Drovn::Game {

class MainMenuUI;

class MainMenuHorizontalScrollLock final : public Platform::Component,
                                           public Platform::IBeginDragHandler,
                                           public Platform::IEndDragHandler {
public:
    bool CanLock = true;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

private:
    MainMenuUI* Menu() const;
};

}  // namespace Quarrystone::Drovn::Game
