/*
 * Fills a fixed row of rune tiles from the season's rules and holds at most one battle that waits
 * for the player. Show stores the battle's callback, OnBattlePress takes it out and runs it, and
 * Close drops it unrun. Rune lookups go through one helper that answers null when the rules or the
 * slot are missing, so the methods need no checks of their own on the rules.
 */
#include "ui/menu/rune_selection_placeholder.h"

#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/canvas.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The result points into the GameMaster's rules, so use it at once and do not store it. With three
// runes, slot 2 gives the last one and slot 3 gives null, which also ends the loop in
// RefreshRunes.
const SharedDataDefinitions::SeasonRuneInfo* PlaceholderSeasonRune(Platform::Engine& engine, size_t slot) {
    const GameMaster* master = GameMaster::instance(engine);
    const SharedDataDefinitions::MetaRuleset* rules = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    if (!rules || !rules->SeasonRule || !rules->SeasonRule->RuneInfo) return nullptr;
    const auto& runes = *rules->SeasonRule->RuneInfo;
    return slot < runes.size() ? &runes[slot] : nullptr;
}

}  // namespace

void RuneSelectionPlaceholder::RefreshRunes(bool /*destroyOldEntries*/) {
    GameMaster* master = GameMaster::instance(engine());
    const SharedDataDefinitions::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    // Tiles are reused, not rebuilt: with five tiles and three runes, the last two are switched
    // off. Without a player the level shown is 0.
    for (size_t slot = 0; slot < runeTiles.size(); ++slot) {
        const SharedDataDefinitions::SeasonRuneInfo* info = PlaceholderSeasonRune(engine(), slot);
        if (!runeTiles[slot]) continue;
        runeTiles[slot]->object().SetActive(info != nullptr);
        if (info) runeTiles[slot]->InitializeSimple(*info, player ? player->GetRuneDisplayLevel(info->RuneId) : 0);
    }
    if (!runeInfoPopup || !runeInfoPopup->object().ActiveInHierarchy()) return;
    // The popup's rune is found again by its id, because the rules may list it at another slot
    // now. If no rune matches, the popup stays as it is.
    for (size_t slot = 0; const SharedDataDefinitions::SeasonRuneInfo* info = PlaceholderSeasonRune(engine(), slot); ++slot)
        if (info->RuneId == runeInfoPopup->runeInfo.RuneId) {
            runeInfoPopup->Initialize(*info, this);
            return;
        }
}

void RuneSelectionPlaceholder::OnRunePress(int32_t slot) {
    // The sign is tested before the cast, since -1 as size_t would become the largest value.
    const SharedDataDefinitions::SeasonRuneInfo* info = slot < 0 ? nullptr : PlaceholderSeasonRune(engine(), static_cast<size_t>(slot));
    if (!info || !runeInfoPopup) return;
    RuneInfoUI& popup = *runeInfoPopup;
    popup.lastDonateButtonPressed = -1;
    popup.pendingRunePointAnimations = 0;
    popup.SetContributeButtonsGreyscale();
    popup.Initialize(*info, this);
    const auto index = static_cast<size_t>(slot);
    popup.PlayOpenSequence(index < runeTiles.size() && runeTiles[index] ? runeTiles[index]->object().Find<Platform::RectTransform>() : nullptr);
}

void RuneSelectionPlaceholder::Show(bool battlePending, std::function<void()> closeCallback) {
    // Showing the screen without a battle also drops a callback left from an earlier Show.
    pending_ = battlePending ? std::move(closeCallback) : nullptr;
    this->battlePending = battlePending;
    RefreshRunes(false);
    if (battleButtonIcon) battleButtonIcon->SetActive(true);
    if (battleButton) {
        battleButton->object().SetActive(battlePending);
        battleButton->interactable = true;
    }
    if (popupHandler) popupHandler->Show();
}

void RuneSelectionPlaceholder::OnBattlePress() {
    if (!pending_) return;
    // The callback is moved out and pending_ cleared before it runs, so a second press does
    // nothing and a callback that calls Show again keeps its new battle. The explicit null is
    // needed because a moved-from std::function has an unspecified state.
    std::function<void()> callback = std::move(pending_);
    pending_ = nullptr;
    if (runeInfoPopup) runeInfoPopup->Hide();
    if (battleButton) battleButton->interactable = false;
    if (popupHandler) popupHandler->Hide();
    callback();
}

void RuneSelectionPlaceholder::Close() {
    // Read before pending_ is cleared. After OnBattlePress it is false, so closing then leaves the
    // loading screen alone.
    const bool battleWaited = static_cast<bool>(pending_);
    pending_ = nullptr;
    if (runeInfoPopup) runeInfoPopup->Hide();
    if (popupHandler) popupHandler->Hide();
    // A battle given up while the loading screen already shows closes it and gives the battle
    // page its button back.
    if (!battleWaited) return;
    LoadingUI* loading = LoadingUI::instance(engine());
    if (!loading || !loading->canvas || !loading->canvas->Enabled()) return;
    loading->CloseUI();
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (menu && menu->battleScreen && menu->battleScreen->battleButtonIcon) menu->battleScreen->battleButtonIcon->SetActive(true);
}

}  // namespace Quarrystone::Drovn::Game
