/*
 * Stands in for the crafting, deck, card info, rune and tier screens by logging calls and doing
 * none of their work: no card is upgraded, no tab scrolls and no animation plays. Overrides hand
 * their arguments to Record, which writes a line under the name given to StandIn. The one piece of
 * state declared here is the callback that the rune selection screen holds for a pending battle,
 * to be run from outside.
 */
#pragma once
// The headless stand-ins of presentation/collection.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include "presentation/collection.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

class HeadlessCraftingUI final : public CraftingUI, public StandIn {
public:
    HeadlessCraftingUI() : StandIn("CraftingUI") {}
    void OnWebRequestSuccess(const SharedDataDefinitions::CraftingPayload& payload) override {
        Record(engine(), "OnWebRequestSuccess", payload);
    }
    void OnWebRequestFailed() override { Record(engine(), "OnWebRequestFailed"); }
};

class HeadlessDeckBuildingSpellTabUI final : public DeckBuildingSpellTabUI, public StandIn {
public:
    HeadlessDeckBuildingSpellTabUI() : StandIn("DeckBuildingSpellTabUI") {}
    void AdjustScrollToComingSoon() override { Record(engine(), "AdjustScrollToComingSoon"); }
    void OnUseButtonPress(int32_t cardId) override { Record(engine(), "OnUseButtonPress", cardId); }
};

// Has the same operations as the spell tab; only the type name at the start of the line tells
// whose button was pressed, as in DeckBuildingWarriorTabUI.OnUseButtonPress(12).
class HeadlessDeckBuildingWarriorTabUI final : public DeckBuildingWarriorTabUI, public StandIn {
public:
    HeadlessDeckBuildingWarriorTabUI() : StandIn("DeckBuildingWarriorTabUI") {}
    void AdjustScrollToComingSoon() override { Record(engine(), "AdjustScrollToComingSoon"); }
    void OnUseButtonPress(int32_t cardId) override { Record(engine(), "OnUseButtonPress", cardId); }
};

class HeadlessDeckBuildingUI final : public DeckBuildingUI, public StandIn {
public:
    HeadlessDeckBuildingUI() : StandIn("DeckBuildingUI") {}
    void AnimateDeckChange() override { Record(engine(), "AnimateDeckChange"); }
    void ShowUnitScreen(bool animateTab) override { Record(engine(), "ShowUnitScreen", animateTab); }
    void RefreshUI(bool refreshDeck) override { Record(engine(), "RefreshUI", refreshDeck); }
    void ResetUI() override { Record(engine(), "ResetUI"); }
    void Initialize(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Initialize", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
};

class HeadlessInfoPanelUI final : public InfoPanelUI, public StandIn {
public:
    HeadlessInfoPanelUI() : StandIn("InfoPanelUI") {}
    void ShowUpgrade(int32_t xpEarned, const SharedDataDefinitions::Card& cardProgress) override {
        // The card prints as {}, so 40 points give InfoPanelUI.ShowUpgrade(40, {}) whichever card
        // it was.
        Record(engine(), "ShowUpgrade", xpEarned, cardProgress);
    }
    void RefreshUI() override { Record(engine(), "RefreshUI"); }
    void OnClosePress() override { Record(engine(), "OnClosePress"); }
    void DisableUI() override { Record(engine(), "DisableUI"); }
    void OnUsePress() override { Record(engine(), "OnUsePress"); }
    void UpgradeCard() override { Record(engine(), "UpgradeCard"); }
    void InitializeCardUI(const SharedDataDefinitions::Card& card, bool showButtons) override {
        Record(engine(), "InitializeCardUI", card, showButtons);
    }
    void InitializeCardUI(const SharedDataDefinitions::PublicCard& card, bool showProg, bool forceShowBoosted,
                          bool showButtons) override {
        // Both overloads log the same operation name and print the card as {}; the number of
        // arguments tells them apart, two for a Card and four for a PublicCard.
        Record(engine(), "InitializeCardUI", card, showProg, forceShowBoosted, showButtons);
    }
    void InitializeInfoPanel(PlayerModelCoordinator* coordinator, Platform::Component* levelUpPopup) override {
        // The label for the popup is fixed here and not read from the component, so any non-null
        // levelUpPopup prints as {CardLevelUpUI}.
        Record(engine(), "InitializeInfoPanel", ObjectText(coordinator, "PlayerModelCoordinator"),
               ObjectText(levelUpPopup, "CardLevelUpUI"));
    }
};

class HeadlessRuneInfoUI final : public RuneInfoUI, public StandIn {
public:
    HeadlessRuneInfoUI() : StandIn("RuneInfoUI") {}
    void ShowUpgradeRunePoints() override { Record(engine(), "ShowUpgradeRunePoints"); }
    void ShowDonateRunePoints() override { Record(engine(), "ShowDonateRunePoints"); }
    void OnClanInfoUpdated(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override {
        Record(engine(), "OnClanInfoUpdated", clanInfo);
    }
};

class HeadlessRuneSelectionUI final : public RuneSelectionUI, public StandIn {
public:
    HeadlessRuneSelectionUI() : StandIn("RuneSelectionUI") {}
    void RefreshRunes(bool destroyOldEntries) override { Record(engine(), "RefreshRunes", destroyOldEntries); }
    // Keeps the callback of a pending battle for the test to run as the battle button would.
    void Show(bool battlePending, std::function<void()> closeCallback) override {
        // Must come before the move below: a moved-from callback could print as null although the
        // caller passed one. With a callback and a pending battle the line reads
        // RuneSelectionUI.Show(true, action).
        Record(engine(), "Show", battlePending, closeCallback);
        // Without a pending battle the callback is dropped without being run, and one kept from an
        // earlier Show is cleared too.
        pendingBattle = battlePending ? std::move(closeCallback) : nullptr;
    }
    // Filled by a Show with a pending battle and left set after it has been run, until the next
    // Show replaces it. Calling it while empty throws std::bad_function_call, so test it first.
    std::function<void()> pendingBattle;
};

class HeadlessTierUI final : public TierUI, public StandIn {
public:
    HeadlessTierUI() : StandIn("TierUI") {}
    void DoTierChangeAnimation(PlayerModelCoordinator* pmc, int32_t previousTier) override {
        // Only the old tier is in the line, for example
        // TierUI.DoTierChangeAnimation({PlayerModelCoordinator}, 3).
        Record(engine(), "DoTierChangeAnimation", ObjectText(pmc, "PlayerModelCoordinator"), previousTier);
    }
    void Show(PlayerModelCoordinator* pmc, bool doingTierChangeAnim) override {
        Record(engine(), "Show", ObjectText(pmc, "PlayerModelCoordinator"), doingTierChangeAnim);
    }
};

}  // namespace Quarrystone::Drovn::Game
