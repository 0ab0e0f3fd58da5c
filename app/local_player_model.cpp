#include "app/local_player_model.h"

#include <algorithm>

#include "app/game_master.h"
#include "app/ui_factory.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The nine kingdoms, in their order.
const std::vector<SDD::KingdomId>& AllKingdoms() {
    static const std::vector<SDD::KingdomId> kingdoms = {
        SDD::KingdomId::Poland, SDD::KingdomId::Algeria,    SDD::KingdomId::Ukraine,
        SDD::KingdomId::France, SDD::KingdomId::Egypt,      SDD::KingdomId::Stalingrad,
        SDD::KingdomId::Germany, SDD::KingdomId::Normandy,  SDD::KingdomId::Berlin};
    return kingdoms;
}

// Whether a record read back holds what the offline game needs of it.
bool IsUsableRecord(const std::optional<SDD::Player>& player) {
    return player && player->PlayerProgress && player->Decks && !player->Decks->empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DemoPlayerModelProvider

const SDD::MetaRuleset& DemoPlayerModelProvider::Rules() const {
    static const SDD::MetaRuleset none;
    const GameMaster* master = GameMaster::instance(engine());
    return master && master->MetaRuleset ? *master->MetaRuleset : none;
}

std::vector<SDD::Deck> DemoPlayerModelProvider::MockupDecks(const SDD::Player*) const {
    const SDD::MetaRuleset& rules = Rules();
    std::vector<SDD::Deck> decks(3);
    if (rules.StartingHand)
        for (SDD::Deck& deck : decks) {
            deck.SpellCards = rules.StartingHand->SpellCards;
            deck.TroopCards = rules.StartingHand->TroopCards;
        }
    return decks;
}

std::vector<SDD::Card> DemoPlayerModelProvider::MockupCards() const {
    const SDD::MetaRuleset& rules = Rules();
    std::vector<SDD::Card> cards;
    if (rules.StartingHand && rules.StartingHand->Cards)
        for (int32_t id : *rules.StartingHand->Cards) cards.push_back(SDD::Card{.CardId = id});
    return cards;
}

SDD::Player DemoPlayerModelProvider::NewDemoPlayer() const {
    SDD::Player player;
    player.Decks = MockupDecks(&player);
    SDD::PlayerProgress& progress = player.PlayerProgress.emplace();
    const std::vector<SDD::Card> cards = MockupCards();
    progress.Cards.emplace(cards.begin(), cards.end());
    progress.Level = 0;
    return player;
}

void DemoPlayerModelProvider::SavePlayer(int32_t playerId, const SDD::Player& player) {
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    if (!prefs) {
        engine().log().Warning("No preferences: the offline player's record is not kept");
        return;
    }
    prefs->SetString(PreferenceKey(playerId), Json::WriteJson(player));
    prefs->Save();
}

SDD::Player DemoPlayerModelProvider::GetPlayerModel(int32_t playerId) {
    const std::string key = PreferenceKey(playerId);
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    std::optional<SDD::Player> player;
    if (prefs && prefs->Has(key)) {
        try {
            player = Json::ReadJson<SDD::Player>(prefs->GetString(key));
        } catch (const std::exception& error) {
            engine().log().Error("The stored record " + key + " does not read back (" + error.what() + ")");
            player.reset();
        }
        if (!IsUsableRecord(player)) {
            // Playing on without a player would leave the menus and battles without decks; the
            // text it held is kept beside the preferences rather than lost under the new record.
            const auto aside = prefs->KeepAside(key, prefs->GetString(key));
            engine().log().Error("The stored record " + key + " is not a player record; " +
                                 (aside ? "kept it as " + aside->string() : std::string("could not keep it")) +
                                 " and started a new demo record");
            player.reset();
        }
    }
    if (!player) {
        SavePlayer(playerId, NewDemoPlayer());
        if (prefs) player = Json::ReadJson<SDD::Player>(prefs->GetString(key));
        if (!IsUsableRecord(player)) player = NewDemoPlayer();
    }
    // The logins a server would stamp: the first, the last and the one before it (a card released
    // since both the first and the previous login is announced as new).
    if (const GameMaster* master = GameMaster::instance(engine())) {
        const DateTime now = ToDateTime(master->ClientTimeUTC());
        SDD::PlayerStats& stats = player->Stats ? *player->Stats : player->Stats.emplace();
        if (stats.FirstLogin == DateTime()) stats.FirstLogin = now;
        stats.NextToLastLogin = stats.LastLogin == DateTime() ? now : stats.LastLogin;
        stats.LastLogin = now;
        SavePlayer(playerId, *player);
    }

    // What is not kept between runs: every kingdom, no discounts, no challenge history, the
    // current season with its runes at level 0.
    const SDD::MetaRuleset& rules = Rules();
    player->PlayerProgress->AwardedKingdoms = AllKingdoms();
    if (!player->StoreContents) player->StoreContents.emplace();
    player->StoreContents->ChestDiscounts.emplace();
    player->StoreContents->GoldDiscounts.emplace();
    SDD::ChallengeHistory& history = player->ChallengeHistory.emplace();
    history.ChallengeEntryCount.emplace();
    history.ClaimedChallengeRewards.emplace();
    SDD::SeasonStats& season = player->Season.emplace();
    season.Runes.emplace();
    if (rules.SeasonRule) {
        season.SeasonId = rules.SeasonRule->SeasonId;
        if (rules.SeasonRule->RuneInfo)
            for (const SDD::SeasonRuneInfo& info : *rules.SeasonRule->RuneInfo) {
                SDD::RuneStat rune;
                rune.RuneId = info.RuneId;
                rune.Level = 0;
                season.Runes->push_back(rune);
            }
    }
    return std::move(*player);
}

// ---------------------------------------------------------------------------------------------
// LocalPlayerModelCoordinator

void LocalPlayerModelCoordinator::OnStart() { StartRoutine(StartUp()); }

Platform::Routine LocalPlayerModelCoordinator::StartUp() {
    // The controller reads the local rules as it starts, after this in the same first frame: the
    // first wait asks for the next frame at once; should the rules still be missing then (they
    // did not read), the waits that follow are paced.
    for (bool first = true;; first = false) {
        const GameMaster* master = GameMaster::instance(engine());
        if (master && master->MetaRuleset) break;
        if (first) co_await Platform::NextFrameAtOnce();
        else co_await Platform::NextFrame();
    }
    if (!playerModelProvider) {
        engine().log().Error("The offline player model has no record provider");
        co_return;
    }
    player = std::make_unique<SDD::Player>(playerModelProvider->GetPlayerModel(playerId));
    if (!player->Stats) player->Stats.emplace();
    if (!uiFactory) co_return;
    co_await Platform::WaitFor(uiFactory->FactoryMainMenuUI(this));
    if (!uiFactory) co_return;
    if (uiFactory->instantiatedMainMenuUI)
        if (MainMenuUI* menu = uiFactory->instantiatedMainMenuUI->Find<MainMenuUI>()) mainMenu = *menu;
    if (GameplayUI* battleUI = uiFactory->FactoryGameUI()) gameplayUI = *battleUI;
}

const SDD::MetaRuleset* LocalPlayerModelCoordinator::MetaRules() const {
    const GameMaster* master = GameMaster::instance(engine());
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

SDD::Deck* LocalPlayerModelCoordinator::CurrentDeck() {
    if (!player || !player->Decks || player->CurrentDeck < 0 ||
        static_cast<size_t>(player->CurrentDeck) >= player->Decks->size())
        return nullptr;
    return &(*player->Decks)[static_cast<size_t>(player->CurrentDeck)];
}

void LocalPlayerModelCoordinator::Save() {
    if (player && playerModelProvider) playerModelProvider->SavePlayer(playerId, *player);
}

void LocalPlayerModelCoordinator::RefreshMenu() {
    if (mainMenu) mainMenu->RefreshUIs();
}

Platform::Routine LocalPlayerModelCoordinator::RefreshAfterSwap() {
    co_await Platform::WaitSeconds(SwapRefreshSeconds);
    RefreshMenu();
}

void LocalPlayerModelCoordinator::SetPlayerName(std::string_view newName) {
    if (!player) return;
    player->DisplayName = std::string(newName);
    Save();
    PlayerNameUpdated(std::make_unique<SDD::Player>(*player), std::string(newName));
    // The name entry hears the acceptance a second time: it hides again, and its tutorial event
    // reaches a step that no longer waits for it and drops it.
    if (LoginUI* login = LoginUI::instance(engine())) login->PlayerNameAccepted();
}

void LocalPlayerModelCoordinator::SwapCardForCard(int32_t newCardId, int32_t cardIndex) {
    SDD::Deck* deck = CurrentDeck();
    if (!deck) return;
    try {
        deck->SwapCardForCard(newCardId, cardIndex);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The spell swap was refused: ") + error.what());
        return;
    }
    Save();
    StartRoutine(RefreshAfterSwap());
}

void LocalPlayerModelCoordinator::SwapTroop(int32_t troopCardId, int32_t troopIndex) {
    SDD::Deck* deck = CurrentDeck();
    if (!deck) return;
    try {
        deck->SwapTroop(troopCardId, troopIndex);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The troop swap was refused: ") + error.what());
        return;
    }
    Save();
    StartRoutine(RefreshAfterSwap());
}

void LocalPlayerModelCoordinator::SwitchDeck(int32_t newDeckIndex) {
    if (!player) return;
    auto switched = std::make_unique<SDD::Player>(*player);
    if (!switched->SwitchDeck(newDeckIndex)) return;
    if (playerModelProvider) playerModelProvider->SavePlayer(playerId, *switched);
    // Installed as a server reply's record would be: the menus refresh and the deck change shows.
    RefreshRemotePlayer(std::move(switched));
}

void LocalPlayerModelCoordinator::LevelUpCard(int32_t cardId, bool useGems) {
    // No level-up view follows here: the flag the info panel set for the request goes at once,
    // whatever the outcome, or it would hold back every later upgrade and the player level-up.
    if (mainMenu) mainMenu->cardLevelUpPending = false;
    const SDD::MetaRuleset* rules = MetaRules();
    if (!player || !rules) return;
    try {
        player->LevelUpCard(*rules, cardId, useGems);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The level-up was refused: ") + error.what());
        // The player sees why on screen, not only the log.
        if (InfoPopupUI* popup = InfoPopupUI::instance(engine()))
            popup->ShowInfo(std::string("The card could not be levelled up: ") + error.what(), "Level Up", false);
        return;
    }
    Save();
    RefreshMenu();
}

void LocalPlayerModelCoordinator::SetPlayerKingdom(int32_t kingdomId) {
    if (!player || !player->PlayerProgress) return;
    if (kingdomId < static_cast<int32_t>(SDD::KingdomId::Poland) || kingdomId >= static_cast<int32_t>(SDD::KingdomId::MAX)) {
        engine().log().Error("No kingdom " + std::to_string(kingdomId) + " to choose");
        return;
    }
    const auto kingdom = static_cast<SDD::KingdomId>(kingdomId);
    auto& awarded = player->PlayerProgress->AwardedKingdoms;
    if (!awarded) awarded.emplace();
    if (std::find(awarded->begin(), awarded->end(), kingdom) == awarded->end()) awarded->push_back(kingdom);
    player->CurrentKingdom = kingdom;
    Save();
    RefreshMenu();
}

void LocalPlayerModelCoordinator::AddAllCards() {
    const SDD::MetaRuleset* rules = MetaRules();
    if (!player || !rules) return;
    try {
        player->AddAllMissingCards(*rules);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The cards could not be added: ") + error.what());
        return;
    }
    Save();
    RefreshMenu();
}

}  // namespace Quarrystone::Drovn::Game
