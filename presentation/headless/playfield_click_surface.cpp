/*
 * Turns pointer events on the battlefield into two flags on the battle interface. A press raises
 * both, a drag lowers playfieldClickDown while playfieldClick stays up, and release or disabling
 * lowers both, so the flags go (true, true), (false, true), (false, false).
 * AddPlayfieldClickSurface builds the object that receives these events.
 */
#include "presentation/headless/playfield_click_surface.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/battle_interface.h"

namespace Quarrystone::Drovn::Game {

PlayfieldClickSurface::PlayfieldClickSurface(GameplayUI& gameplayUI) : gameplayUI_(gameplayUI) {}

void PlayfieldClickSurface::OnPointerDown(Platform::PointerEventData&) {
    // The interface is held by a Ref that may be empty, so each handler tests it before writing.
    if (!gameplayUI_) return;
    gameplayUI_->playfieldClickDown = true;
    gameplayUI_->playfieldClick = true;
}

void PlayfieldClickSurface::OnPointerUp(Platform::PointerEventData&) {
    if (!gameplayUI_) return;
    gameplayUI_->playfieldClickDown = false;
    gameplayUI_->playfieldClick = false;
}

void PlayfieldClickSurface::OnBeginDrag(Platform::PointerEventData&) {
    if (gameplayUI_) gameplayUI_->playfieldClickDown = false;
}

// No release may arrive once the surface is disabled; without this reset a press would stay held.
void PlayfieldClickSurface::OnDisabled() {
    if (!gameplayUI_) return;
    gameplayUI_->playfieldClickDown = false;
    gameplayUI_->playfieldClick = false;
}

PlayfieldClickSurface& AddPlayfieldClickSurface(Platform::GameObject& parent, GameplayUI& gameplayUI,
                                                int sortingOrder) {
    Platform::GameObject& surface = parent.AddChild("PlayfieldClickSurface");
    Platform::RectOf(surface).Stretch();
    Platform::Canvas& canvas = surface.Add<Platform::Canvas>();
    // Makes the canvas use its own sorting order, so the low default keeps it behind the buttons.
    canvas.overrideSorting = true;
    canvas.sortingOrder = sortingOrder;
    surface.Add<Platform::GraphicRaycaster>();
    Platform::Image& image = surface.Add<Platform::Image>();
    // Invisible through its alpha, not removed: the raycaster needs a graphic to hit.
    image.SetAlpha(0.0f);
    return surface.Add<PlayfieldClickSurface>(gameplayUI);
}

}  // namespace Quarrystone::Drovn::Game
