#pragma once
// What the two menu tours frame, point at and press: each target is looked up anew at every use
// through the menu's screens (a rebuilt screen hands its new object; a target whose object is gone
// frames nothing, shows no pointer and logs a warning, and its step waits as when its event does
// not come, with the skip button as the way out), the screen rectangle of a target from its
// world position, size, pivot and its canvas's scale factor, with margins in pixels, the darkened
// frame and selection frame on it, the whole-screen frame, and the pointers at it.
//
// Offsets "up" are in the overlay's world units: a tenth of the reference height, in pixels at the
// overlay's scale factor (the tours' pointers sit that far above or below their targets).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "rules/shared_enums.h"
#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

class BattleScreenUI;
class ChestPopupUI;
class DeckBuildingCardTabUI;
class DeckBuildingUI;
class InfoPanelUI;
class UnlockChestPopup;

// One thing a tour frames or points at: its name (for the warning) and how to find it now.
struct TourTarget {
    std::string name;
    std::function<Platform::RectTransform*(TutorialDriver&)> find;

    // The target's rectangle now, or null with the warning "Tutorial: the target <name> is gone".
    Platform::RectTransform* Find(TutorialDriver& driver) const;
};

// A screen rectangle in pixels from the bottom left.
struct TourRect {
    float left = 0, right = 0, bottom = 0, top = 0;
    glm::vec2 Min() const { return {left, bottom}; }
    glm::vec2 Max() const { return {right, top}; }
    glm::vec2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

// Pixels added to each bound as the tables write them: top +32 raises the top, bottom +48 raises
// the bottom, left +32 and right -32 narrow the cut-out from both sides.
struct TourMargins {
    float left = 0, right = 0, bottom = 0, top = 0;
};

namespace TourTargets {

// The main menu's screens the tours drive (null while the menu or the screen is missing).
BattleScreenUI* BattlePage(TutorialDriver& driver);
UnlockChestPopup* UnlockPopup(TutorialDriver& driver);
ChestPopupUI* ChestPopup(TutorialDriver& driver);
DeckBuildingUI* DeckBuilder(TutorialDriver& driver);
// The deck builder's spell tab (spells) or warrior tab.
DeckBuildingCardTabUI* DeckTab(TutorialDriver& driver, bool spells);
InfoPanelUI* InfoPanel(TutorialDriver& driver);

// The main menu's footer page numbers.
inline constexpr int32_t ShopPage = 0, DeckPage = 1, BattlePageIndex = 2;

TourTarget ChestSlot(int32_t slot);                       // the battle page's chest slot view
TourTarget UnlockButton();                                // the unlocking popup's start button
TourTarget OpenNowButton();                               // the unlocking popup's open-now button
TourTarget PageButtonIcon(int32_t page);                  // the footer page button's icon
TourTarget LibraryTile(bool spells, int32_t cardId);      // a library tile's selection image
TourTarget DeckTile(bool spells, int32_t cardId);         // the first deck tile carrying the card
TourTarget WarriorsTabButton();                           // the deck builder's troop tab button
TourTarget UseButton();                                   // the card information panel's
TourTarget UpgradeButton();                               // the card information panel's
TourTarget BattleButton();                                // the battle page's battle button container
TourTarget ScreenCentre();                                // the driver's full-screen darkened background

}  // namespace TourTargets

// The overlay's world unit in pixels.
float TourWorldUnit(const TutorialDriver& driver);
// `units` world units along the up axis (negative: down), in pixels.
glm::vec3 TourUp(const TutorialDriver& driver, float units);
// A fixed world offset (x, y) in world units, in pixels.
glm::vec3 TourOffset(const TutorialDriver& driver, glm::vec2 units);

// The screen rectangle of a rectangle: its world position to the screen through its canvas, then
// its size times the canvas's scale factor around its pivot; the margins added as written.
TourRect TourScreenRect(const Platform::RectTransform& target, TourMargins margins = {});

// Frame T: the darkened frame with the target's cut-out and the faux button over it. False (and
// nothing framed) when the target is gone.
bool TourFrame(TutorialDriver& driver, const TourTarget& target, TourMargins margins = {});
// The darkened frame at a given rectangle (a screen point noted earlier).
void TourFrameAt(TutorialDriver& driver, const TourRect& rect);
// The selection frame on the target's rectangle; false when the target is gone.
bool TourSelect(TutorialDriver& driver, const TourTarget& target, TourMargins margins = {});
// The whole screen as the cut-out: every tap is a faux press.
void TourWholeScreen(TutorialDriver& driver);
// Clear: the main pointer destroyed and the darkened frame hidden.
void TourClear(TutorialDriver& driver);
// The pointer that shows only if the player is stuck: after `delay` seconds of game time, at the
// target's position (read then) plus `offset` pixels, unless a faux press came in or the counter
// left `step`. The routine's id (for the one waiting pointer a tour replaces); none when the
// target is gone already.
std::optional<Platform::RoutineId> TourPointer(TutorialDriver& driver, const TourTarget& target, glm::vec3 offset, float delay,
                                               int32_t step);
// The tap pointer at once at the target plus `offset`.
bool TourPointerAtOnce(TutorialDriver& driver, const TourTarget& target, glm::vec3 offset);
// The target's world position now, if it is there.
std::optional<glm::vec3> TourPosition(TutorialDriver& driver, const TourTarget& target);

// Scroll deck list up: the deck builder's vertical scroll view tweened to `normalizedY` over
// `seconds` (game time); `then` runs when it completes (at once without a scroll view).
void TourScrollDeckList(TutorialDriver& driver, float normalizedY, float seconds, std::function<void()> then);

class ShopUI;

namespace TourTargets {

// The shop page's screen (null while there is none).
ShopUI* Shop(TutorialDriver& driver);
TourTarget FirstGemTile();                 // the parent of the shop's first gem tile's gem image
TourTarget DealTile(int32_t slot);         // the parent of the card view of the shop's daily deal tile
TourTarget BuyCardButton();                // the shop's deal popup's buy button

}  // namespace TourTargets

}  // namespace Quarrystone::Drovn::Game
