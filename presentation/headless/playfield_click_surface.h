#pragma once
// The battlefield's click surface of the stand-in battle interface: a pointer that goes down on
// it sets the interface's playfieldClickDown and playfieldClick; the pointer starting to drag
// clears playfieldClickDown, its release clears both. The battle cameras read the two flags to tell a
// press and a hold on the battlefield from one on a button of the interface above it.
//
// The template puts it on a full-screen, invisible graphic of an overlay canvas that sorts below
// the rest of the interface (AddPlayfieldClickSurface).

#include "platform/engine/engine.h"
#include "platform/ui/events.h"

namespace Quarrystone::Drovn::Game {

class GameplayUI;

class PlayfieldClickSurface final : public Platform::Component,
                                    public Platform::IPointerDownHandler,
                                    public Platform::IPointerUpHandler,
                                    public Platform::IBeginDragHandler,
                                    public Platform::IDragHandler {
public:
    explicit PlayfieldClickSurface(GameplayUI& gameplayUI);

    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnPointerUp(Platform::PointerEventData& e) override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData&) override {}

protected:
    // A pointer on the surface when it goes away is released as far as the flags go.
    void OnDisabled() override;

private:
    Platform::Ref<GameplayUI> gameplayUI_;
};

// Adds under parent the object "PlayfieldClickSurface": an overlay canvas of sorting order
// sortingOrder with its raycaster, a full-screen transparent image and the surface.
PlayfieldClickSurface& AddPlayfieldClickSurface(Platform::GameObject& parent, GameplayUI& gameplayUI,
                                                int sortingOrder = -1000);

}  // namespace Quarrystone::Drovn::Game
