#pragma once
// The fake game server's side of the tutorial's second menu tour for drovn-client online (session
// S1, profile p1): the player's record at each stage of the tour (the second tutorial chest
// awarded, unlocking, the tutorial gems, the chest opened, the daily deal bought, the bought card
// swapped into the deck, the name chosen) and the answers that hand each stage out. Saves of the
// tutorial's progress are answered without a record, so that they change nothing the tour reads.
//
// The rules the server hands out are the bundled ones with the tutorial chests' rules, which the
// tour relies on (card 79, the daily deal of slot 2, is a spell in the bundled rules).

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "rules/shared_constants.h"
#include "rules/shared_enums.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/tests/support/online_answers.h"

namespace Quarrystone::Drovn::Tools::Testing {

struct SecondTourRecords {
    static constexpr int32_t BoughtCard = 79;
    static constexpr int32_t DealSlot = 2;
    static constexpr int32_t Rotation = 5;
    static constexpr int32_t DealPrice = 100;
    static constexpr int32_t StartGold = 1000;
    static constexpr int32_t TutorialGems = 10;
    // The spell deck's empty place (card id 0), which the bought card takes.
    static constexpr int32_t EmptyPlace = 6;
    static constexpr int32_t ChestSeconds = 3600;

    nlohmann::json start, awarded, unlocking, gems, opened, bought, swapped, named;

    // The same record at another point of the tutorial.
    static nlohmann::json At(nlohmann::json record, SharedDataDefinitions::Tutorial tutorial, int32_t step) {
        record["currentActiveTutorial"] = static_cast<int>(tutorial);
        record["completedTutorialActions"] = step;
        return record;
    }
};

// The bundled rules with the tutorial chests (9 and 10).
inline void WithSecondTourRules(OnlineRules& rules) {
    using nlohmann::json;
    json meta = json::parse(rules.metaText);
    for (const int id : {SharedDataDefinitions::SharedConstants::TutorialOneChest, SharedDataDefinitions::SharedConstants::TutorialTwoChest})
        meta["ChestRewardRuleset"]["ChestRewardsV2"].push_back({{"ChestName", "Wooden"},
                                                                {"ChestId", id},
                                                                {"ChestPrefabIndex", 0},
                                                                {"BaseStoreCost", 20},
                                                                {"SecondsToOpen", SecondTourRecords::ChestSeconds},
                                                                {"GoldMinBase", 10},
                                                                {"GoldMinPerTier", 5},
                                                                {"GoldMaxBase", 20},
                                                                {"GoldMaxPerTier", 8}});
    rules.metaText = meta.dump();
}

// The records of the tour from `player`, the record of a player who has just won the second
// tutorial battle, its spell deck's place 6 empty (its chests, gold, gems and store are the tour's).
// The chest unlocks at `unlockedAt` on the server's clock.
inline SecondTourRecords SecondTourRecordsFrom(nlohmann::json player, const std::string& unlockedAt = "2030-06-01T13:00:00Z") {
    using nlohmann::json;
    using Tutorial = SharedDataDefinitions::Tutorial;
    SecondTourRecords r;
    json& progress = player["PlayerProgress"];
    progress["Gold"] = SecondTourRecords::StartGold;
    progress["Gems"] = 0;
    progress["CurrentChests"] = {nullptr, nullptr, nullptr, nullptr};
    json deals = json::array();
    const int dealCards[] = {82, 83, SecondTourRecords::BoughtCard, 76, 70, 71};
    for (int slot = 0; slot < 6; ++slot)
        deals.push_back({{"PurchaseType", static_cast<int>(SharedDataDefinitions::PurchaseType::Gold)},
                         {"DealType", static_cast<int>(SharedDataDefinitions::DailyDealType::SpecificCard)},
                         {"CardId", dealCards[slot]},
                         {"Quantity", 1},
                         {"Price", SecondTourRecords::DealPrice},
                         {"Purchased", false},
                         {"Locked", false},
                         {"DailyDealID", slot + 1},
                         {"GrantsCard", true}});
    player["StoreContents"] = {{"DailyDeals", deals},
                               {"NextStoreRotation", "2031-01-01T00:00:00Z"},
                               {"RotationCount", SecondTourRecords::Rotation},
                               {"Morvesk", 0}};
    r.start = SecondTourRecords::At(player, Tutorial::TutorialSecondMetagame, 42);

    r.awarded = r.start;
    r.awarded["PlayerProgress"]["CurrentChests"][0] = {
        {"Rarity", SharedDataDefinitions::SharedConstants::TutorialTwoChest}, {"Tier", 0}, {"IsUnlocking", false},
        {"OpenTargetTime", "0001-01-01T00:00:00"}};
    r.unlocking = r.awarded;
    r.unlocking["PlayerProgress"]["CurrentChests"][0]["IsUnlocking"] = true;
    r.unlocking["PlayerProgress"]["CurrentChests"][0]["OpenTargetTime"] = unlockedAt;
    r.gems = r.unlocking;
    r.gems["PlayerProgress"]["Gems"] = SecondTourRecords::TutorialGems;
    r.opened = r.gems;
    r.opened["PlayerProgress"]["CurrentChests"][0] = nullptr;
    r.opened["PlayerProgress"]["Gems"] = SecondTourRecords::TutorialGems - SecondTourRecords::ChestSeconds / 600;
    r.opened["PlayerProgress"]["Gold"] = SecondTourRecords::StartGold + 40;
    r.bought = r.opened;
    r.bought["PlayerProgress"]["Cards"].push_back({{"CardId", SecondTourRecords::BoughtCard}, {"Level", 0}});
    r.bought["PlayerProgress"]["Gold"] = SecondTourRecords::StartGold + 40 - SecondTourRecords::DealPrice;
    r.bought["StoreContents"]["DailyDeals"][SecondTourRecords::DealSlot]["Purchased"] = true;
    r.swapped = r.bought;
    for (json& d : r.swapped["Decks"]) d["SpellCards"][SecondTourRecords::EmptyPlace] = SecondTourRecords::BoughtCard;
    r.named = r.swapped;
    r.named["DisplayName"] = "Vexa";
    return r;
}

// The records of the tour, from a player who has just won the second tutorial battle.
inline SecondTourRecords SecondTourRecordsFor(const OnlineRules& rules) {
    using nlohmann::json;
    const json meta = json::parse(rules.metaText);
    json player = PlayerRecord("p1", meta);
    // The first tour put card 77 into the deck; one spell place is still empty.
    json spells = {82, 83, 77, 76, 106, 121, 0, 113};
    json deck = {{"SpellCards", spells}, {"TroopCards", meta["StartingHand"]["TroopCards"]}};
    player["Decks"] = json::array({deck, deck, deck});
    player["CurrentDeck"] = 0;
    player["PlayerProgress"]["Cards"].push_back({{"CardId", 77}, {"Level", 0}});
    return SecondTourRecordsFrom(std::move(player));
}

// How the server answers the tour's own calls.
struct SecondTourServerOptions {
    bool gemFree = false;         // the store is gem-free (Morvesk): the gems come without the shop
    bool gemsRefused = false;     // the tutorial gems are not given (no success, no gems)
    bool purchaseRefused = false; // the daily deal is not sold
    bool savesWithRecord = false; // the saves of the progress hand back the player's record, as the server's do
};

// The tour's calls of session S1 against `r`: the chest award, the unlocking, the gems, the open
// with gems, the deal, the swap, the name and the saves.
inline void AnswerSecondTour(Game::Testing::FakeGameServer& server, const SecondTourRecords& r,
                             const SecondTourServerOptions& o = {}) {
    using Game::Testing::Answer;
    using nlohmann::json;
    auto withStore = [&](json record) {
        record["StoreContents"]["Morvesk"] = o.gemFree ? 1 : 0;
        return record;
    };
    server.Standing("player/S1/tutorialtwochest/", Answer::Json(withStore(r.awarded)));
    server.Standing("player/S1/startunlockchest/0", Answer::Json(withStore(r.unlocking)));
    server.Standing("player/S1/awardtutorialgems/",
                    o.gemsRefused ? Answer::Json({{"Succeeded", false}, {"GemsAmount", 0}, {"Player", withStore(r.unlocking)}})
                                  : Answer::Json({{"Succeeded", true},
                                                  {"GemsAmount", SecondTourRecords::TutorialGems},
                                                  {"Player", withStore(r.gems)}}));
    server.Standing("player/S1/openchest/0/True",
                    Answer::Json({{"Succeeded", true},
                                  {"ChestId", SharedDataDefinitions::SharedConstants::TutorialTwoChest},
                                  {"Player", withStore(r.opened)},
                                  {"Reward",
                                   {{"ChestId", SharedDataDefinitions::SharedConstants::TutorialTwoChest},
                                    {"Gold", 40},
                                    {"CardRewards", {{{"CardId", 52}, {"Rarity", 0}, {"Quantity", 2}, {"NewCard", false}}}}}}}));
    const std::string deal = "purchasedailydeal/S1/" + std::to_string(SecondTourRecords::DealSlot) + "/False/" +
                             std::to_string(SecondTourRecords::Rotation);
    if (o.purchaseRefused)
        server.Standing(deal, Answer::Json({{"Succeeded", false}, {"ErrorMessage", "DealUnavailable"}, {"Player", withStore(r.opened)}}));
    else
        server.Standing(deal, Answer::Json({{"Succeeded", true},
                                            {"Player", withStore(r.bought)},
                                            {"goldSpent", SecondTourRecords::DealPrice},
                                            {"CardPayloads",
                                             {{{"CardId", SecondTourRecords::BoughtCard}, {"Rarity", 1}, {"Quantity", 1}, {"NewCard", true}}}}}));
    server.Standing("player/S1/swapcard/0/" + std::to_string(static_cast<int>(SharedDataDefinitions::CardType::Spell)) + "/" +
                        std::to_string(SecondTourRecords::BoughtCard) + "/" + std::to_string(SecondTourRecords::EmptyPlace),
                    Answer::Json(withStore(r.swapped)));
    server.Standing("player/S1/setnamev2", Answer::Json({{"Succeeded", true}, {"Player", withStore(r.named)}}));
    using Tutorial = SharedDataDefinitions::Tutorial;
    const std::pair<int32_t, const json*> saves[] = {{43, &r.awarded}, {50, &r.gems}, {59, &r.bought}, {64, &r.swapped}};
    for (const auto& [step, record] : saves)
        server.Standing("player/S1/settutorial/" + std::to_string(static_cast<int>(Tutorial::TutorialSecondMetagame)) + "/" +
                            std::to_string(step),
                        Answer::Json(o.savesWithRecord ? json{{"Player", withStore(SecondTourRecords::At(*record, Tutorial::TutorialSecondMetagame, step))}}
                                                       : json::object()));
    server.Standing("player/S1/settutorial/0/200",
                    Answer::Json(o.savesWithRecord ? json{{"Player", withStore(SecondTourRecords::At(r.named, Tutorial::None, 200))}}
                                                   : json::object()));
}

// A server at whose login the player stands at the tour's name step (step 64: the bought card
// swapped in and saved), the start-up, the rules and the tour's calls answered.
inline void AnswerAtTheNameStep(Game::Testing::FakeGameServer& server, OnlineRules& rules) {
    using Game::Testing::Answer;
    WithSecondTourRules(rules);
    const SecondTourRecords records = SecondTourRecordsFor(rules);
    AnswerStartUp(server);
    AnswerPlayer(server, rules, "S1", "p1", 10);
    server.Standing("authenticate",
                    Answer::Json({{"Player", SecondTourRecords::At(records.swapped, SharedDataDefinitions::Tutorial::TutorialSecondMetagame, 64)},
                                  {"sessionToken", "S1"},
                                  {"LoginResult", "Normal"}}));
    AnswerSecondTour(server, records);
}

}  // namespace Quarrystone::Drovn::Tools::Testing
