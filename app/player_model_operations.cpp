// The coordinator's player operations: the requests that change the player's record, the card
// release check, the card-of-the-day schedule, the device-link answers and the coordinator's
// side of friendly battles.

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/clan_social.h"
#include "rules/battle_log.h"
#include "rules/client_time.h"
#include "rules/names.h"
#include "server/account_requests.h"
#include "server/card_of_the_day_requests.h"
#include "server/card_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

GameMaster* Master(Platform::Engine& engine) { return GameMaster::instance(engine); }

const std::string NoKey;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The record operations

void PlayerModelCoordinator::SetPlayerName(std::string_view newName) {
    std::make_shared<SetPlayerNameWebRequest>(engine())->Send(newName);
}

void PlayerModelCoordinator::SwapCardForCard(int32_t newCardId, int32_t cardIndex) {
    if (!player) return;
    std::make_shared<SwapCardWebRequest>(engine())->Send(player->CurrentDeck, SDD::CardType::Spell, newCardId, cardIndex);
    SwapCardOutstanding = true;
}

void PlayerModelCoordinator::SwapTroop(int32_t troopCardId, int32_t troopIndex) {
    if (!player) return;
    std::make_shared<SwapCardWebRequest>(engine())->Send(player->CurrentDeck, SDD::CardType::Troop, troopCardId, troopIndex);
    SwapCardOutstanding = true;
}

void PlayerModelCoordinator::SwitchDeck(int32_t newDeckIndex) {
    std::make_shared<SwitchDeckWebRequest>(engine())->Send(newDeckIndex);
}

void PlayerModelCoordinator::LevelUpCard(int32_t cardId, bool useGems) {
    std::make_shared<LevelUpCardWebRequest>(engine())->Send(cardId, useGems);
}

void PlayerModelCoordinator::SetPlayerKingdom(int32_t kingdomId) {
    std::make_shared<SetKingdomWebRequest>(engine())->Send(kingdomId);
}

void PlayerModelCoordinator::StartOpenChest(int32_t chestSlotIndex) {
    std::make_shared<StartUnlockChestWebRequest>(engine())->Send(chestSlotIndex);
}

void PlayerModelCoordinator::OpenChest(int32_t chestSlotIndex, bool spendGems) {
    std::make_shared<OpenChestWebRequest>(engine())->Send(chestSlotIndex, spendGems);
}

void PlayerModelCoordinator::PlayerNameUpdated(std::unique_ptr<SDD::Player> p, std::string newName) {
    if (!p) return;
    p->DisplayName = std::move(newName);
    player = std::move(p);
    if (LoginUI* login = LoginUI::instance(engine())) login->PlayerNameAccepted();
    if (MainMenuUI* menu = mainMenu.get()) menu->RefreshUIs();
}

void PlayerModelCoordinator::PlayerNameRejected(std::string_view errorCode) {
    if (LoginUI* login = LoginUI::instance(engine())) login->PlayerNameRejected(errorCode);
}

void PlayerModelCoordinator::GotMatchReward(int32_t /*newChest*/) {
    if (player) RefreshRemotePlayer(std::make_unique<SDD::Player>(*player));
}

SDD::TimeSpanTicks PlayerModelCoordinator::TimeToOpenChestSlot(int32_t slotIndex) const {
    const GameMaster* master = Master(const_cast<PlayerModelCoordinator*>(this)->engine());
    if (!master || !master->MetaRuleset || !player || !player->PlayerProgress) return SDD::TimeSpanTicks::zero();
    const auto& chests = player->PlayerProgress->CurrentChests;
    if (!chests || slotIndex < 0 || static_cast<size_t>(slotIndex) >= chests->size()) return SDD::TimeSpanTicks::zero();
    const std::optional<SDD::ChestSlot>& slot = (*chests)[static_cast<size_t>(slotIndex)];
    if (!slot) return SDD::TimeSpanTicks::zero();
    try {
        return slot->TimeToOpen(*master->MetaRuleset, ToDateTime(master->ClientTimeUTC()));
    } catch (const std::exception& error) {
        // A chest the rules do not know.
        const_cast<PlayerModelCoordinator*>(this)->engine().log().Warning(std::string("No time to open for the chest slot: ") +
                                                                          error.what());
        return SDD::TimeSpanTicks::zero();
    }
}

void PlayerModelCoordinator::PlayAppropriateTrainer() {
    GameMaster* master = Master(engine());
    if (!player || !player->PlayerProgress || !master) return;
    master->PlayTrainer(player->PlayerProgress->Tier);
}

void PlayerModelCoordinator::GotDeviceLinkString(std::string_view deviceLink) {
    if (OptionsUI* options = OptionsUI::instance(engine())) options->GotDeviceLinkString(deviceLink);
}

void PlayerModelCoordinator::GotDeviceLinkError() {
    if (OptionsUI* options = OptionsUI::instance(engine())) options->GotDeviceLinkError();
}

// ---------------------------------------------------------------------------------------------
// The card release check

const std::string& PlayerModelCoordinator::GetPrefString(int32_t card) {
    if (card < 0 || static_cast<size_t>(card) >= SDD::Names::CardNames.size()) return NoKey;
    auto [entry, added] = cardPrefKeys.try_emplace(card);
    if (added) entry->second = "CardRelease_" + std::string(SDD::Names::CardNames[static_cast<size_t>(card)]);
    return entry->second;
}

void PlayerModelCoordinator::CheckForNewCards() {
    GameMaster* master = Master(engine());
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    if (!player || !master || !master->MetaRuleset || !master->MetaRuleset->Cards || !prefs) return;
    const SDD::MetaRuleset& rules = *master->MetaRuleset;
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    const DateTime firstLogin = player->Stats ? player->Stats->FirstLogin : DateTime();
    const DateTime nextToLastLogin = player->Stats ? player->Stats->NextToLastLogin : DateTime();
    bool changed = false;
    for (const SDD::MetaCardRule& card : *rules.Cards) {
        if (!rules.IsCardPlayable(card.CardId)) continue;
        const std::string& key = GetPrefString(card.CardId);
        if (key.empty()) continue;   // no name, so no key to remember it by
        if (card.ReleaseDate > now) {
            if (prefs->Has(key)) {
                prefs->Delete(key);
                changed = true;
            }
            continue;
        }
        if (prefs->Has(key)) continue;
        if (firstLogin <= card.ReleaseDate && nextToLastLogin <= card.ReleaseDate) {
            if (CardReleasePopup* popup = CardReleasePopup::instance(engine())) popup->Show(card.CardId);
        }
        prefs->SetInt(key, 1);
        changed = true;
    }
    if (changed) prefs->Save();
}

// ---------------------------------------------------------------------------------------------
// The card of the day

DateTime PlayerModelCoordinator::cardOfTheDayTime() const {
    const GameMaster* master = Master(const_cast<PlayerModelCoordinator*>(this)->engine());
    const Platform::UtcTime now = master ? master->ClientTimeUTC() : Platform::DeviceUtcNow();
    const auto diff = std::chrono::duration_cast<Platform::UtcTicks>(std::chrono::duration<double>(cardOfTheDayTimeDiff));
    return ToDateTime(now - diff);
}

void PlayerModelCoordinator::RetryCardOfTheDayInSeconds(float seconds) {
    Platform::Engine& eng = engine();
    if (GetCardOfTheDayWebRequest::requestScheduled(eng)) return;
    GetCardOfTheDayWebRequest::requestScheduled(eng) = true;
    StartRoutine([](Platform::Engine& e, float wait) -> Platform::Routine {
        // Cleared however the wait ends: a coordinator destroyed while it waits (a restart)
        // would otherwise leave every later schedule of the run refused.
        struct ClearScheduled {
            Platform::Engine& engine;
            ~ClearScheduled() { GetCardOfTheDayWebRequest::requestScheduled(engine) = false; }
        } clear{e};
        co_await Platform::WaitRealSeconds(wait);
        std::make_shared<GetCardOfTheDayWebRequest>(e)->Send(true);
    }(eng, seconds));
}

void PlayerModelCoordinator::CardOfTheDayChanged(const SDD::CardOfTheDayPayload& payload) {
    OnCardOfTheDayChanged.Raise(payload);
}

void PlayerModelCoordinator::CardOfTheDayRefreshed(const SDD::CardOfTheDayPayload& payload) {
    OnCardOfTheDayRefreshed.Raise(payload);
}

// ---------------------------------------------------------------------------------------------
// Friendly battles

void PlayerModelCoordinator::GotCreateFriendlyBattleToken(std::string_view friendlyBattleToken,
                                                          std::string_view chatMessage) {
    if (!ClanChatIsAvailable()) {
        if (ClanHubUI* hub = ClanHub()) hub->OnFriendlyBattleCancel();
        return;
    }
    // Unstamped: the chat server knows the sender.
    ClanMessage offer;
    offer.messageType = SDD::ClanMessageType::JoinFriendlyBattle;
    offer.MessageHeader = "create";
    offer.MessageText = std::string(chatMessage);
    offer.chatGUID = std::string(friendlyBattleToken);
    clanChat->SendMessage(offer);
}

void PlayerModelCoordinator::JoinExistingFriendlyBattle(const ClanMessage& friendlyBattleMessage) {
    if (!ClanChatIsAvailable()) return;
    ClanMessage join;
    join.messageType = SDD::ClanMessageType::JoinFriendlyBattle;
    join.targetClanMessageId = friendlyBattleMessage.targetClanMessageId;
    join.MessageHeader = "join";
    clanChat->SendMessage(join);
}

void PlayerModelCoordinator::SendFriendlyBattleReplay(const std::string& matchGUID,
                                                      const std::vector<SDD::PlayerProfile>& playerProfiles) {
    if (!ClanChatIsAvailable() || playerProfiles.size() < 2) return;
    const SDD::PlayerProfile& first = playerProfiles[0];
    const SDD::PlayerProfile& second = playerProfiles[1];
    SDD::ReplayDisplayPayload display;
    GameMaster* master = Master(engine());
    display.ShareMessage = master ? master->LocalizedText("CheckoutThisReplay") : std::string();
    display.P1DisplayName = first.DisplayName;
    display.P1ClanName = first.ClanName;
    display.P1ClanBackground = first.ClanBackground;
    display.P1ClanBorder = first.ClanBorder;
    display.P1ClanIcon = first.ClanIcon;
    display.P2DisplayName = second.DisplayName;
    display.P2ClanName = second.ClanName;
    display.P2ClanBackground = second.ClanBackground;
    display.P2ClanBorder = second.ClanBorder;
    display.P2ClanIcon = second.ClanIcon;
    const std::string text = Json::WriteJson(display);
    if (text.empty()) return;
    ClanMessage share;
    share.messageType = SDD::ClanMessageType::ShareReplay;
    share.ReplayID = matchGUID;
    share.MessageText = text;
    SendClanMessage(share);
}

}  // namespace Quarrystone::Drovn::Game
