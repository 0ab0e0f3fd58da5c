#pragma once
// The collection screens as the server calls and the player model reach them: crafting, the
// deck builder and its two card tabs, the card info panel, the rune screens and the tiers
// (stand-ins: presentation/headless/).

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/interface_toolkit.h"
#include "rules/player.h"
#include "rules/cards.h"
#include "rules/clan.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// ----- interfaces -----

class CraftingUI : public Platform::Component {
public:
    // Finishes the crafting or salvage sequence.
    virtual void OnWebRequestSuccess(const SharedDataDefinitions::CraftingPayload& payload) = 0;
    // Stops the sequence and refreshes the screen.
    virtual void OnWebRequestFailed() = 0;
    // Opens the screen on one of the player's cards.
    virtual void InitializeCraftingUI(const SharedDataDefinitions::Card& /*card*/) {}
};

class DeckBuildingCardTabUI : public Platform::Component {
public:
    // Scrolls the tab's card list to its cards that are coming soon.
    virtual void AdjustScrollToComingSoon() = 0;
    // The card information panel's use button: the card is chosen for a deck slot, the slots glow.
    virtual void OnUseButtonPress(int32_t cardId) = 0;

    // ----- what the menu tutorials frame and press -----
    // The selection image of the tab's library tile of the card, or of the first deck tile that
    // carries it (card id 0: an empty slot); null when the tab shows none.
    virtual Platform::RectTransform* LibraryCardSelection(int32_t /*cardId*/) const { return nullptr; }
    virtual Platform::RectTransform* DeckCardSelection(int32_t /*cardId*/) const { return nullptr; }
    // Presses that tile as its button would (DeckBuildingCardUI::OnCardPress); false when the tab
    // shows none.
    virtual bool PressLibraryCard(int32_t /*cardId*/) { return false; }
    virtual bool PressDeckCard(int32_t /*cardId*/) { return false; }
    // Seconds of the selection popup's awakening and of the use state's moves.
    virtual float SelectAwakeTweenDuration() const { return 0; }
    virtual float SelectTweenDuration() const { return 0; }
};
class DeckBuildingSpellTabUI : public DeckBuildingCardTabUI {};
class DeckBuildingWarriorTabUI : public DeckBuildingCardTabUI {};

class DeckBuildingUI : public Platform::Component {
public:
    // Class-wide: a trainer fight waits for the rune screen to close (the rune screen's Hide clears it).
    struct Shared {
        bool PlayTrainerPending = false;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    virtual void AnimateDeckChange() = 0;
    // Switches to the troop (warrior) tab.
    virtual void ShowUnitScreen(bool animateTab) = 0;
    // Redraws both tabs, the average mana, the crafting dust and the crafting button.
    virtual void RefreshUI(bool refreshDeck) = 0;
    // RefreshUI(true), then back to the card screen.
    virtual void ResetUI() = 0;
    // Binds the coordinator and sets both tabs up (once, while the menu is built).
    virtual void Initialize(PlayerModelCoordinator* /*coordinator*/) {}
    // The troop tab's button, as the menu tutorials frame it (null when the page has none).
    virtual Platform::RectTransform* UnitTabButton() const { return nullptr; }
    // The page's vertical scroll view (null when the page has none).
    virtual Platform::ScrollRect* DeckListScroll() const { return nullptr; }

    Platform::Ref<DeckBuildingSpellTabUI> spellTabUI;
    Platform::Ref<DeckBuildingWarriorTabUI> warriorTabUI;
};

class InfoPanelUI : public Platform::Component {
public:
    // The card level-up view: the experience earned and the card's record before the upgrade.
    virtual void ShowUpgrade(int32_t xpEarned, const SharedDataDefinitions::Card& cardProgress) = 0;
    // Redraws the card shown while the panel is displayed.
    virtual void RefreshUI() = 0;
    virtual void OnClosePress() = 0;
    // Opens the panel on a card record, with or without its buttons.
    virtual void InitializeCardUI(const SharedDataDefinitions::Card& card, bool showButtons) = 0;
    // Closes the panel at once (a screen that covers it takes its place).
    virtual void DisableUI() {}
    // The panel's Use button: the deck page's tab of the card's type takes the card, the panel closes.
    virtual void OnUsePress() {}
    // The panel's Upgrade button: the card's level-up request, or the gold it lacks bought with gems.
    virtual void UpgradeCard() {}

    // Opens the panel on another player's card (a profile's tile): its level only, the progress
    // shown or not, the card-of-the-day boost forced on or not. A panel that draws neither shows
    // it as a record of that id and level.
    virtual void InitializeCardUI(const SharedDataDefinitions::PublicCard& card, bool /*showProg*/,
                                  bool /*forceShowBoosted*/, bool showButtons) {
        SharedDataDefinitions::Card record;
        record.CardId = card.CardId;
        record.Level = card.Level;
        InitializeCardUI(record, showButtons);
    }
    // Keeps the coordinator and the card level-up popup (once, while the menu is built).
    virtual void InitializeInfoPanel(PlayerModelCoordinator* /*coordinator*/, Platform::Component* /*levelUpPopup*/) {}

    // ----- what the menu tutorials frame and press -----
    // The use and upgrade buttons (null when the panel has none).
    virtual Platform::RectTransform* UseButton() const { return nullptr; }
    virtual Platform::RectTransform* UpgradeButton() const { return nullptr; }
    // Closes the card level-up screen without reopening this panel afterwards (its close control
    // reopens the panel the level-up came from).
    virtual void CloseCardLevelUpWithoutPanel() {}

    Platform::Ref<PopupHandler> disabler;

    int32_t cardId = 0;   // the card shown, 0 when none
};

class RuneSelectionUI;

class RuneInfoUI : public Platform::Component {
public:
    // Animates the spent rune points from the upgrade button.
    virtual void ShowUpgradeRunePoints() = 0;
    // Animates the last pressed contribution, if any, and forgets the press.
    virtual void ShowDonateRunePoints() = 0;
    virtual void OnClanInfoUpdated(const SharedDataDefinitions::ClanInfoPayload& clanInfo) = 0;

    // Opens the popup on a rune of the rune screen (a tile's press), growing from the tile's
    // content rectangle. A popup that cannot open does nothing.
    virtual void OpenFromTile(const SharedDataDefinitions::SeasonRuneInfo& /*runeInfo*/, RuneSelectionUI& /*runeUI*/,
                              Platform::RectTransform* /*from*/) {}
    // Draws the rune again from the record (the rune screen's refresh while the popup is open).
    virtual void Initialize(const SharedDataDefinitions::SeasonRuneInfo& /*runeInfo*/, RuneSelectionUI* /*runeUI*/) {}
    // Closes the popup at once.
    virtual void Hide() {}

    bool showCooldownBoost = false;
    bool pendingUpgradeAnimation = false;
    bool waitingForUpgradeMessage = false;
    bool upgradePlaying = false;   // an upgrade animation is running
    int32_t runeId = 0;            // the rune shown, 0 when none

    // The open animation from the pressed tile's rectangle, and the contribute buttons' grey
    // after the tile has cleared the press.
    virtual void PlayOpenSequence(Platform::RectTransform* /*runeRect*/) {}
    virtual void SetContributeButtonsGreyscale() {}

    SharedDataDefinitions::SeasonRuneInfo runeInfo;   // the rune shown
    int32_t lastDonateButtonPressed = -1;             // the contribution awaiting its reply; -1 none
    int32_t pendingRunePointAnimations = 0;           // rune point icons still in flight
};

class RuneSelectionUI : public Platform::Component {
public:
    virtual void RefreshRunes(bool destroyOldEntries) = 0;
    // Opens the rune screen. With battlePending its battle button closes the screen, switches
    // itself off and runs closeCallback; leaving the screen another way runs no callback.
    virtual void Show(bool battlePending, std::function<void()> closeCallback) = 0;
    // Closes the screen without a battle.
    virtual void Hide() {}
    // Redraws the selection mark of every rune tile (the selected rune changed).
    virtual void RefreshSelectedRune() {}
    // Opens the list of a rune rank's unlock requirements (the rank's value).
    virtual void OnRankInfoPress(int32_t /*rank*/) {}

    Platform::Ref<PopupHandler> popupHandler;
    Platform::Ref<Platform::GameObject> battleButtonIcon;   // the screen's battle icon
    Platform::Ref<RuneInfoUI> runeInfoPopup;
    Platform::Ref<Platform::RectTransform> contentRoot;     // the moving root of the screen's content
    bool battlePending = false;     // opened before a battle (set by every Show)
    int32_t rankUnlockPending = -1; // the rank whose unlock is still to be presented, -1 when none
};

// A rune's tile: the rune's icon and name and its level.
class RuneProgressEntryUI : public Platform::Component {
public:
    // The small tile: one lit mark per level up to runeCurrentLevel.
    virtual void InitializeSimple(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) = 0;
    // The whole tile from the player's record: on the rune screen (runeUI set) or elsewhere, its
    // rank drawn unlocked or not, with the cooldown and the darker colours of details or without.
    virtual void Initialize(const SharedDataDefinitions::SeasonRuneInfo& /*runeInfo*/,
                            const SharedDataDefinitions::Player& /*player*/, RuneSelectionUI* /*runeUI*/,
                            bool /*rankUnlocked*/, bool /*showDetails*/) {}
    // Shows or hides the mark of the rune selected for the pending battle.
    virtual void RefreshSelection() {}

    Platform::Ref<Platform::RectTransform> contentParent;   // the tile's moving content
};

class TierUI : public Platform::Component {
public:
    // Class-wide: the tier-change animation plays when the screen is next shown, from PreviousTier.
    struct Shared {
        bool tierChangeAnimationPending = false;
        int32_t PreviousTier = 0;
        // The tier-change animation waits while the victory reward overlay shows.
        bool tierChangeAnimationWait = false;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    // The tier list with the tier-up animation when previousTier is below the current tier,
    // else the tier-down animation.
    virtual void DoTierChangeAnimation(PlayerModelCoordinator* pmc, int32_t previousTier) = 0;
    // The tier list (the header hidden), with the pending tier-change animation when asked.
    virtual void Show(PlayerModelCoordinator* pmc, bool doingTierChangeAnim) = 0;
    // Closes the tier list (the header shown again).
    virtual void Hide() {}

    // A delayed tier change waits to be shown.
    bool TierShowPending = false;
    Platform::Ref<PopupHandler> disabler;   // the tier list's popup
};

// A card's picture as the screens of other folders show it (the deck page's card tile is one): the
// shop's deal tiles draw their card through it.
class CardViewUI : public Platform::Component {
public:
    virtual void SetPMC(PlayerModelCoordinator* pmc) = 0;
    // Draws the card; showEmptyProgress: an unowned card shows the new-card progress.
    virtual void RefreshUI(int32_t cardId, bool showEmptyProgress) = 0;
    // The level-up arrow shows or hides.
    virtual void SetLevelUpArrowShown(bool shown) = 0;
    // The progress line reads `text` over its bar at `value` (a count in place of the progress).
    virtual void SetProgress(std::string_view text, float value) = 0;
};

}  // namespace Quarrystone::Drovn::Game
