/*
 * Turns the menu tours' targets into frames and pointers. A target factory wraps a lambda that
 * walks from the driver to a menu screen or the shop and gives null at the first missing link;
 * TourTarget::Find runs it and is the one place that warns about a lost target. The Tour functions
 * take the rectangle found, work out its pixel bounds or its position, and pass these to the
 * driver's frame, selection and pointer calls. Nothing is stored here: progress is read from the
 * driver's fauxButtonTrigger and completedTutorialActions, which decide whether a delayed pointer
 * still appears.
 */
#include "tutorial/tutorial_tour_targets.h"

#include <utility>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The overlay's world unit: a tenth of its reference height (1920 canvas units).
constexpr float TargetsWorldUnitCanvasUnits = 192.0f;

MainMenuUI* TargetsMenu(TutorialDriver& driver) { return driver.RegisteredMainMenuUI(); }

TourTarget TargetsNamed(std::string name, std::function<Platform::RectTransform*(TutorialDriver&)> find) {
    return TourTarget{std::move(name), std::move(find)};
}

// A tour's pointer for a stuck player, its target read after the wait.
Platform::Routine TargetsPointerIfNotProgressed(TutorialDriver& driver, TourTarget target, glm::vec3 offset, float delay,
                                                int32_t step) {
    // Clears an earlier press, so that one made during the wait is what suppresses the pointer.
    driver.fauxButtonTrigger = false;
    // The target, offset and step are by-value parameters and live in the coroutine across this
    // wait. The driver is held by reference and has to outlive the routine.
    co_await Platform::WaitSeconds(delay);
    // Either sign of progress is enough. Started for step 4, the routine ends without a pointer if
    // the counter reads 5 after the wait, even when no faux press was noted.
    if (driver.fauxButtonTrigger || driver.completedTutorialActions != step) co_return;
    // The second lookup, after the one in TourPointer, follows a target that moved or was rebuilt
    // during the wait and gives up on one that has gone.
    const std::optional<glm::vec3> at = TourPosition(driver, target);
    if (!at) co_return;
    const glm::vec3 p = *at + offset;
    driver.CreatePointer({p.x, p.y}, TutorialDriver::PointerAction::Tap);
    driver.fauxButtonTrigger = false;
}

}  // namespace

// An empty `find` counts as a lost target too. The warning is logged at each failed lookup, so
// code that retries a lost target repeats it.
Platform::RectTransform* TourTarget::Find(TutorialDriver& driver) const {
    Platform::RectTransform* found = find ? find(driver) : nullptr;
    if (!found) driver.engine().log().Warning("Tutorial: the target " + name + " is gone");
    return found;
}

namespace TourTargets {

// Like the getters below, this lends a pointer for immediate use. Keeping it across a wait would
// defeat the fresh lookup, since the screen may have been replaced by then.
BattleScreenUI* BattlePage(TutorialDriver& driver) {
    MainMenuUI* menu = TargetsMenu(driver);
    return menu ? menu->battleScreen.get() : nullptr;
}

UnlockChestPopup* UnlockPopup(TutorialDriver& driver) {
    MainMenuUI* menu = TargetsMenu(driver);
    return menu ? menu->unlockChestPopup.get() : nullptr;
}

ChestPopupUI* ChestPopup(TutorialDriver& driver) {
    MainMenuUI* menu = TargetsMenu(driver);
    return menu ? menu->chestPopupUI.get() : nullptr;
}

DeckBuildingUI* DeckBuilder(TutorialDriver& driver) {
    MainMenuUI* menu = TargetsMenu(driver);
    return menu ? menu->deckBuilder.get() : nullptr;
}

DeckBuildingCardTabUI* DeckTab(TutorialDriver& driver, bool spells) {
    DeckBuildingUI* deck = DeckBuilder(driver);
    if (!deck) return nullptr;
    if (spells) return deck->spellTabUI.get();
    return deck->warriorTabUI.get();
}

InfoPanelUI* InfoPanel(TutorialDriver& driver) {
    MainMenuUI* menu = TargetsMenu(driver);
    return menu ? menu->infoPanel.get() : nullptr;
}

// The slot is captured by value because the lambda runs long after this call has returned. The
// check for negative slots comes before the cast, which would turn -1 into a huge index; with four
// chests, slots 0 to 3 pass and 4 gives null, as does an empty entry.
TourTarget ChestSlot(int32_t slot) {
    return TargetsNamed("chest slot " + std::to_string(slot), [slot](TutorialDriver& d) -> Platform::RectTransform* {
        BattleScreenUI* page = BattlePage(d);
        if (!page || slot < 0 || static_cast<size_t>(slot) >= page->chests.size()) return nullptr;
        ChestUnlockUI* view = page->chests[static_cast<size_t>(slot)].get();
        return view ? &Platform::RectOf(view->object()) : nullptr;
    });
}

TourTarget UnlockButton() {
    return TargetsNamed("unlock button", [](TutorialDriver& d) -> Platform::RectTransform* {
        UnlockChestPopup* popup = UnlockPopup(d);
        return popup ? popup->UnlockButton() : nullptr;
    });
}

TourTarget OpenNowButton() {
    return TargetsNamed("open-now button", [](TutorialDriver& d) -> Platform::RectTransform* {
        UnlockChestPopup* popup = UnlockPopup(d);
        return popup ? popup->OpenNowButton() : nullptr;
    });
}

// The page number is handed to the menu without a range check here; ShopPage, DeckPage and
// BattlePageIndex name the pages the tours know.
TourTarget PageButtonIcon(int32_t page) {
    return TargetsNamed("page button " + std::to_string(page), [page](TutorialDriver& d) -> Platform::RectTransform* {
        MainMenuUI* menu = TargetsMenu(d);
        return menu ? menu->PageButtonIcon(page) : nullptr;
    });
}

// `spells` decides which tab is searched, so it has to match the card's kind. The name holds the
// card id alone, and a warning therefore does not tell which tab was meant.
TourTarget LibraryTile(bool spells, int32_t cardId) {
    return TargetsNamed("library tile " + std::to_string(cardId), [spells, cardId](TutorialDriver& d) -> Platform::RectTransform* {
        DeckBuildingCardTabUI* tab = DeckTab(d, spells);
        return tab ? tab->LibraryCardSelection(cardId) : nullptr;
    });
}

TourTarget DeckTile(bool spells, int32_t cardId) {
    return TargetsNamed("deck tile " + std::to_string(cardId), [spells, cardId](TutorialDriver& d) -> Platform::RectTransform* {
        DeckBuildingCardTabUI* tab = DeckTab(d, spells);
        return tab ? tab->DeckCardSelection(cardId) : nullptr;
    });
}

TourTarget WarriorsTabButton() {
    return TargetsNamed("warriors tab button", [](TutorialDriver& d) -> Platform::RectTransform* {
        DeckBuildingUI* deck = DeckBuilder(d);
        return deck ? deck->UnitTabButton() : nullptr;
    });
}

TourTarget UseButton() {
    return TargetsNamed("use button", [](TutorialDriver& d) -> Platform::RectTransform* {
        InfoPanelUI* panel = InfoPanel(d);
        return panel ? panel->UseButton() : nullptr;
    });
}

TourTarget UpgradeButton() {
    return TargetsNamed("upgrade button", [](TutorialDriver& d) -> Platform::RectTransform* {
        InfoPanelUI* panel = InfoPanel(d);
        return panel ? panel->UpgradeButton() : nullptr;
    });
}

TourTarget BattleButton() {
    return TargetsNamed("battle button", [](TutorialDriver& d) -> Platform::RectTransform* {
        BattleScreenUI* page = BattlePage(d);
        return page ? page->BattleButtonTarget() : nullptr;
    });
}

// Pointers go to a target's pivot point, so this gives the centre as long as the background's
// pivot lies in its middle.
TourTarget ScreenCentre() {
    return TargetsNamed("screen centre", [](TutorialDriver& d) -> Platform::RectTransform* {
        return d.darkenBackground ? &Platform::RectOf(*d.darkenBackground) : nullptr;
    });
}

}  // namespace TourTargets

// At a scale factor of 0.5 a unit is 192 * 0.5 = 96 pixels. Without a canvas the factor is taken
// as 1.
float TourWorldUnit(const TutorialDriver& driver) {
    const float k = driver.canvas ? driver.canvas->scaleFactor() : 1.0f;
    return TargetsWorldUnitCanvasUnits * k;
}

// For example, -0.5 units at scale factor 1 give a y of -96 pixels.
glm::vec3 TourUp(const TutorialDriver& driver, float units) { return {0, units * TourWorldUnit(driver), 0}; }

glm::vec3 TourOffset(const TutorialDriver& driver, glm::vec2 units) {
    const float unit = TourWorldUnit(driver);
    return {units.x * unit, units.y * unit, 0};
}

TourRect TourScreenRect(const Platform::RectTransform& target, TourMargins margins) {
    const Platform::Canvas* canvas = target.canvas();
    const glm::vec3 world = target.transform().Position();
    // Without a canvas the world x and y are taken as pixels as they are, and the size stays
    // unscaled.
    const glm::vec2 screen = canvas ? canvas->WorldToScreen(world) : glm::vec2(world.x, world.y);
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    const glm::vec2 size = target.size(), pivot = target.pivot();
    TourRect rect;
    // The position is where the pivot lies, so the size is split around it. With size 200 × 100,
    // factor 0.5, pivot (0.5, 0) and screen point (300, 40), the bounds are left 250, right 350,
    // bottom 40 and top 90. Margins are pixels already and are added after scaling: a top margin
    // of 32 gives 122. The target's own scale and rotation do not enter.
    rect.left = screen.x - size.x * k * pivot.x + margins.left;
    rect.right = screen.x + size.x * k * (1 - pivot.x) + margins.right;
    rect.bottom = screen.y - size.y * k * pivot.y + margins.bottom;
    rect.top = screen.y + size.y * k * (1 - pivot.y) + margins.top;
    return rect;
}

// A lost target returns before the driver is touched, so whatever frame was up stays as it was.
bool TourFrame(TutorialDriver& driver, const TourTarget& target, TourMargins margins) {
    Platform::RectTransform* rect = target.Find(driver);
    if (!rect) return false;
    TourFrameAt(driver, TourScreenRect(*rect, margins));
    return true;
}

void TourFrameAt(TutorialDriver& driver, const TourRect& rect) {
    // The driver takes left, right, bottom, top, not two corners. All four are floats, so a
    // swapped pair would compile without complaint.
    driver.EnableDarkenedFrame(rect.left, rect.right, rect.bottom, rect.top);
}

bool TourSelect(TutorialDriver& driver, const TourTarget& target, TourMargins margins) {
    Platform::RectTransform* rect = target.Find(driver);
    if (!rect) return false;
    const TourRect r = TourScreenRect(*rect, margins);
    driver.EnableSelectionFrame(r.left, r.right, r.bottom, r.top);
    return true;
}

void TourWholeScreen(TutorialDriver& driver) {
    // The size is read at each call, so after a change of resolution the frame has to be set again
    // to fit.
    const glm::vec2 size = driver.OverlayPixels();
    driver.EnableDarkenedFrame(0, size.x, 0, size.y);
}

// Stops no routine: a pointer still waiting in TourPointer can appear after this unless a press or
// the counter holds it back. The tour has to stop it by the id it was given.
void TourClear(TutorialDriver& driver) {
    driver.DestroyPointer();
    driver.DisableDarkenedFrame();
}

std::optional<Platform::RoutineId> TourPointer(TutorialDriver& driver, const TourTarget& target, glm::vec3 offset,
                                               float delay, int32_t step) {
    // This lookup is just a test, and its rectangle is dropped because the routine looks again
    // after the delay. No id means that no routine was started. A pointer already waiting is not
    // replaced here; that is up to the caller.
    if (!target.Find(driver)) return std::nullopt;
    return driver.StartRoutine(TargetsPointerIfNotProgressed(driver, target, offset, delay, step));
}

// The same lookup and offset as the delayed pointer, but without its progress check, so it appears
// even if the player has already pressed.
bool TourPointerAtOnce(TutorialDriver& driver, const TourTarget& target, glm::vec3 offset) {
    const std::optional<glm::vec3> at = TourPosition(driver, target);
    if (!at) return false;
    const glm::vec3 p = *at + offset;
    driver.CreatePointer({p.x, p.y}, TutorialDriver::PointerAction::Tap);
    return true;
}

// Gives the pivot's place and not the middle of the rectangle: for a target with its pivot at the
// bottom, a pointer without offset lands on the bottom edge.
std::optional<glm::vec3> TourPosition(TutorialDriver& driver, const TourTarget& target) {
    Platform::RectTransform* rect = target.Find(driver);
    if (!rect) return std::nullopt;
    return rect->transform().Position();
}

void TourScrollDeckList(TutorialDriver& driver, float normalizedY, float seconds, std::function<void()> then) {
    DeckBuildingUI* deck = TourTargets::DeckBuilder(driver);
    Platform::ScrollRect* scroll = deck ? deck->DeckListScroll() : nullptr;
    if (!scroll) {
        driver.engine().log().Warning("Tutorial: the target deck list is gone");
        // The step that waits for the scroll goes on even without a list. `then` runs before this
        // function returns in that case, but after the tween otherwise, so callers have to be
        // ready for both.
        if (then) then();
        return;
    }
    // The tween goes on after this call returns, so it is given a Ref instead of the bare pointer.
    Platform::Ref<Platform::ScrollRect> ref(*scroll);
    Toolkit::TweenMember(ref, &Platform::ScrollRect::verticalNormalizedPosition,
                         &Platform::ScrollRect::SetVerticalNormalizedPosition, normalizedY, seconds)
        .OnComplete([then = std::move(then)] {
            // An empty `then` is allowed on both paths.
            if (then) then();
        });
}

namespace TourTargets {

namespace {

// The rectangle of the parent of `object` (null without either).
Platform::RectTransform* TargetsParentRect(const Platform::GameObject* object) {
    const Platform::Transform* parent = object ? object->transform().parent() : nullptr;
    return parent ? &Platform::RectOf(parent->object()) : nullptr;
}

}  // namespace

// Asked of the engine and not of the main menu, so unlike the other screens it does not depend on
// a registered menu.
ShopUI* Shop(TutorialDriver& driver) { return ShopUI::instance(driver.engine()); }

// The emptiness check has to come before index 0 is read. The image's parent is used so that the
// frame takes the bounds of the element around the picture.
TourTarget FirstGemTile() {
    return TargetsNamed("first gem tile", [](TutorialDriver& d) -> Platform::RectTransform* {
        ShopUI* shop = Shop(d);
        return shop && !shop->gemUIItems.empty() ? TargetsParentRect(shop->gemUIItems[0].gemImage.get()) : nullptr;
    });
}

// The slot goes to the shop without a range check here, and a null card view ends as a lost
// target.
TourTarget DealTile(int32_t slot) {
    return TargetsNamed("deal tile " + std::to_string(slot), [slot](TutorialDriver& d) -> Platform::RectTransform* {
        ShopUI* shop = Shop(d);
        Platform::RectTransform* view = shop ? shop->DealTileCardView(slot) : nullptr;
        return view ? TargetsParentRect(&view->object()) : nullptr;
    });
}

TourTarget BuyCardButton() {
    return TargetsNamed("buy button", [](TutorialDriver& d) -> Platform::RectTransform* {
        ShopUI* shop = Shop(d);
        return shop ? shop->BuyCardButton() : nullptr;
    });
}

}  // namespace TourTargets

}  // namespace Quarrystone::Drovn::Game
