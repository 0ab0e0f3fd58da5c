// The main menu's pills, callouts and seen-markers, and its redraw of every page from the player
// record. What the player has seen lives in the preferences, so that a pill or callout shows once
// per new thing, also across restarts.

#include <nlohmann/json.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "rules/client_time.h"
#include "rules/json/read_document.h"
#include "ui/menu/main_menu_ui.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Draws the menu's reminders by comparing stored markers with the player record and the loaded
// challenges. The refresh methods compute what is new and switch pills, callouts and gold footer
// buttons, while entering a page writes its marker and so turns its reminder off. The shop's pill
// and its offer callout exclude each other through specialShopOfferShow, which the visibility
// methods set and the pill refresh reads. The full redraw passes current data to the page screens
// and leaves the reminders alone.
constexpr int32_t ShopPage = 0, DeckPage = 1, ClanPage = 3, ChallengesPage = 4;
constexpr int32_t ClanMinLevel = 2;   // 0-based: the clan pill and callout from the third level on

constexpr std::string_view StoreRotationKey = "StoreRotation";
constexpr std::string_view BundleOfferKey = "LastBundlelOfferStore";
constexpr std::string_view ClanScreenSeenKey = "ClanScreenSeen";
constexpr std::string_view UnreadClanMessagesKey = "UnreadClanMessages";
constexpr std::string_view LastSeenChallengesKey = "LastSeenChallenges";

// One marker per track, so that an offer announced on one track does not overwrite what was stored
// for another.
std::string SpecialOfferKey(std::string_view trackId) { return "LastSpecialOfferStore_" + std::string(trackId); }

int32_t RotationOf(const SDD::Player* player) {
    // Without a player or store contents the count is 0, which is also what an unset marker reads
    // as, so a fresh install with no store shows no shop pill.
    return player && player->StoreContents ? player->StoreContents->RotationCount : 0;
}

// The stored text last warned of.
struct WarnedSeenIds {
    std::string text;
};

// The ids stored as a JSON array of strings, read by the bounded reader. What cannot be read (an
// old or damaged entry) is warned of: a text that is no array reads as nothing seen, an item that
// is no id is left out and the other ids kept.
std::vector<std::string> SeenIds(Platform::Engine& engine, std::string_view key, std::string_view stored) {
    std::vector<std::string> ids;
    // Once for each damaged text: the callout reads it at every redraw.
    std::string& warned = engine.Statics<WarnedSeenIds>().text;
    const auto warn = [&](std::string_view why) {
        // Only the last damaged text is remembered: the same text stays quiet at the next redraw,
        // a different one is logged again.
        if (warned == stored) return;
        warned = std::string(stored);
        engine.log().Warning("The stored \"" + std::string(key) + "\" is not readable: " + std::string(why) +
                             "; the ids that could be read are kept");
    };
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(stored, key);
    } catch (const std::exception& error) {
        warn(error.what());
        return ids;
    }
    // No document counts as nothing seen, and no warning is logged.
    if (!document) return ids;
    const Json::Value array = document->Root();
    if (!array.is_array()) {
        warn("not an array of ids");
        return ids;
    }
    bool allIds = true;
    for (const Json::Value id : array) {
        if (id.is_string()) ids.emplace_back(id.string());
        else allIds = false;
    }
    // Warned once after the loop, so several bad items in one array give a single log line.
    if (!allIds) warn("an item is not an id");
    return ids;
}

bool Running(const SDD::ChallengeRule& challenge, DateTime now) {
    // Both ends are inclusive: a challenge still runs at the exact moment of its EndDate. Standard
    // challenges never count, so they neither raise the callout nor enter the seen list.
    return !challenge.isStandard && challenge.StartDate <= now && challenge.EndDate >= now;
}

void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    // An empty reference is skipped, and an object already in the wanted state is not touched,
    // which lets the refreshes call this freely.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

Platform::Preferences* MainMenu::Prefs() const { return GameMaster::Services(engine()).prefs; }

// The pointer belongs to the coordinator; callers fetch it afresh for each use and must expect
// null.
const SDD::Player* MainMenu::PlayerRecord() const { return pmc ? pmc->player.get() : nullptr; }

int32_t MainMenu::PlayerLevel() const {
    const SDD::Player* player = PlayerRecord();
    // 0-based: display level 3 gives 2. Without a player record it is 0, the same as display level
    // 1.
    return player ? player->DisplayLevel() - 1 : 0;
}

void MainMenu::SetPill(int32_t index, bool shown, std::string_view label) {
    const auto i = static_cast<size_t>(index);
    // The two lists are checked separately, since a page may have no pill or no label. The text is
    // set only when it differs, and also while the pill is hidden.
    if (i < pills.size()) SetShown(pills[i], shown);
    if (i < pillLabels.size() && pillLabels[i] && pillLabels[i]->text() != label) pillLabels[i]->SetText(std::string(label));
}

// ---------------------------------------------------------------------------------------------
// Redraw

void MainMenu::RefreshUIs() {
    RefreshHeaderStats();
    if (deckBuilder) deckBuilder->RefreshUI(true);
    if (infoPanel && infoPanel->disabler && infoPanel->disabler->IsDisplayed()) infoPanel->RefreshUI();
    if (battleScreen) battleScreen->RefreshUI();
    if (ShopUI* shop = Shop.get())
        if (const SDD::Player* player = PlayerRecord(); player && player->StoreContents && player->StoreDealState)
            shop->RefreshShopContents(*player->StoreContents, *player->StoreDealState, false);
    if (clanScreen) clanScreen->RefreshUI();
    if (challengeUI) {
        const GameMaster* master = GameMaster::instance(engine());
        // Static because the pointer chosen below may refer to it, and it stands in when no
        // challenges are loaded.
        static const std::vector<SDD::ChallengeRule> none;
        const auto* challenges = master && master->CurrentChallenges && master->CurrentChallenges->Challenges
                                     ? &*master->CurrentChallenges->Challenges
                                     : &none;
        challengeUI->RefreshUI(*challenges);
    }
    if (runeSelectionUI && runeSelectionUI->popupHandler && runeSelectionUI->popupHandler->IsDisplayed())
        runeSelectionUI->RefreshRunes(false);
}

void MainMenu::RefreshUINextFrame() {
    // The menu is passed as a parameter, not captured: a coroutine keeps its parameters in its own
    // frame, while captures would die with this temporary lambda. The reference is tested again
    // after the wait because the menu may be gone by then.
    StartRoutine([](Platform::Ref<MainMenu> self) -> Platform::Routine {
        co_await Platform::NextFrame();
        if (self) self->RefreshUIs();
    }(Platform::Ref<MainMenu>(*this)));
}

void MainMenu::RefreshPillState() {
    const SDD::Player* player = PlayerRecord();
    Platform::Preferences* prefs = Prefs();
    // Deck: the playable cards that can be upgraded.
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::MetaRuleset* meta = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    // Stays 0 while the player's cards or the rules are not loaded, which hides the pill.
    int32_t upgradable = 0;
    if (player && meta && player->PlayerProgress && player->PlayerProgress->Cards)
        for (const SDD::Card& card : *player->PlayerProgress->Cards)
            if (meta->IsCardPlayable(card.CardId) && card.CanUpgrade(*meta)) ++upgradable;
    SetPill(DeckPage, upgradable > 0, std::to_string(upgradable));
    // Shop: a store rotation the player has not seen, unless the offer callout shows.
    const int32_t seenRotation = prefs ? prefs->GetInt(StoreRotationKey, 0) : 0;
    // With 4 stored and a rotation count of 5 the pill shows; entering the shop stores 5 and the
    // next refresh hides it.
    SetPill(ShopPage, seenRotation != RotationOf(player) && !specialShopOfferShow, "1");
    // Clan: the chat messages that came while the clan page was not shown.
    const int32_t unread = prefs ? prefs->GetInt(UnreadClanMessagesKey, 0) : 0;
    // With 3 unread messages, a player at display level 3 (2 here) on the battle page sees "3"; at
    // display level 2 nothing shows.
    const bool clanPill = currentPage != ClanPage && PlayerLevel() >= ClanMinLevel && unread != 0;
    // Whenever the pill is not due the count is reset, so messages that came while the clan page
    // was open, or below the level, are not counted later.
    if (!clanPill && prefs) prefs->SetInt(UnreadClanMessagesKey, 0);
    SetPill(ClanPage, clanPill, std::to_string(unread));
}

void MainMenu::RefreshCalloutState() {
    Platform::Preferences* prefs = Prefs();
    bool shown = false;
    // The level is tested before the page, so a visit to the clan page below the level does not
    // use up the callout.
    if ((prefs ? prefs->GetInt(ClanScreenSeenKey, 0) : 0) == 1 || PlayerLevel() < ClanMinLevel) {
        shown = false;
    } else if (currentPage == ClanPage) {
        // The first visit at a sufficient level writes the marker, and from then on the branch
        // above keeps the callout hidden.
        if (prefs) prefs->SetInt(ClanScreenSeenKey, 1);
    } else {
        shown = true;
    }
    for (const auto& object : clanCalloutObjects) SetShown(object, shown);
}

// ---------------------------------------------------------------------------------------------
// The shop offer callout

void MainMenu::SetShopHasBundleOffer(bool value) {
    const int32_t rotation = RotationOf(PlayerRecord());
    Platform::Preferences* prefs = Prefs();
    // With 7 stored and rotation 7 the offer was already announced, so the flag is dropped; at
    // rotation 8 the test fails, 8 is stored and the callout is decided anew.
    if (value && prefs && prefs->GetInt(BundleOfferKey, 0) == rotation) {
        shopHasBundleOffer_ = false;
        return;
    }
    if (prefs) prefs->SetInt(BundleOfferKey, rotation);
    shopHasBundleOffer_ = value;
    SetSpecialOfferVisibility();
}

void MainMenu::SetHasSpecialOffer(bool hasOffer, std::string_view trackId) {
    auto* player = pmc ? pmc->player.get() : nullptr;
    SDD::CurrentOffer* offer = player && player->OfferState ? player->OfferState->GetCurrentOffer(std::string(trackId)) : nullptr;
    // Without an offer record or preferences no marker is read or written, and the flag simply
    // follows hasOffer.
    if (Platform::Preferences* prefs = Prefs(); offer && prefs) {
        const std::string key = SpecialOfferKey(trackId);
        const std::string id = offer->Offer.value_or("");
        if (hasOffer) {
            if (prefs->GetString(key) == id) {
                shopHasSpecialOffer_ = false;
                return;
            }
            prefs->SetString(key, id);
        } else {
            // Clearing the marker lets the same offer id be announced again if it returns later.
            prefs->SetString(key, "");
        }
    }
    shopHasSpecialOffer_ = hasOffer;
    SetSpecialOfferVisibility();
}

void MainMenu::SetSpecialOfferVisibility() {
    // Either flag is enough. On the shop page itself the callout stays hidden, whatever the flags
    // say.
    if (currentPage != ShopPage && (shopHasBundleOffer_ || shopHasSpecialOffer_)) {
        ShowSpecialShopOffer();
    } else {
        HideSpecialShopOffer();
    }
}

void MainMenu::ShowSpecialShopOffer() {
    // The flag makes RefreshPillState keep the shop pill off; the pill is also hidden here at
    // once, without waiting for that refresh.
    specialShopOfferShow = true;
    if (!pills.empty()) SetShown(pills[ShopPage], false);
    if (!pageButtons.empty() && pageButtons[ShopPage]) pageButtons[ShopPage]->MakeGold();
    SetShown(specialShopOffer, true);
}

void MainMenu::HideSpecialShopOffer() {
    // The shop pill is not brought back here; the next RefreshPillState decides it from the stored
    // rotation.
    specialShopOfferShow = false;
    if (!pageButtons.empty() && pageButtons[ShopPage]) pageButtons[ShopPage]->MakeUnGold();
    SetShown(specialShopOffer, false);
}

void MainMenu::EnteredShopPage() {
    HideSpecialShopOffer();
    // Stored before any later pill refresh, which then finds the rotation equal and leaves the
    // pill off.
    if (Platform::Preferences* prefs = Prefs()) prefs->SetInt(StoreRotationKey, RotationOf(PlayerRecord()));
    if (!pills.empty()) SetShown(pills[ShopPage], false);
    // Both flags are cleared too, otherwise the next SetSpecialOfferVisibility on another page
    // would show the callout again.
    shopHasBundleOffer_ = false;
    shopHasSpecialOffer_ = false;
}

// ---------------------------------------------------------------------------------------------
// The challenge callout

void MainMenu::RefreshSpecialChallengeCallout(const std::vector<SDD::ChallengeRule>& challenges) {
    Platform::Preferences* prefs = Prefs();
    // The stored text lives until the end of this statement, which suffices because SeenIds
    // returns copies of the ids.
    const std::vector<std::string> seen = SeenIds(engine(), LastSeenChallengesKey, prefs ? prefs->GetString(LastSeenChallengesKey) : std::string());
    const GameMaster* master = GameMaster::instance(engine());
    // The same clock as in EnteredChallengesPage, so both judge by the same time which challenges
    // run.
    const DateTime now = ToDateTime(master ? master->ClientTimeUTC() : engine().time().DeviceUtcNow());
    const int32_t minLevel = master && master->CurrentChallenges ? master->CurrentChallenges->minPlayerLevel : 0;
    bool due = false;
    // The level compared is the 0-based one: a minimum of 3 is first met at display level 4.
    if (PlayerLevel() >= minLevel)
        for (const SDD::ChallengeRule& challenge : challenges)
            if (Running(challenge, now) && std::find(seen.begin(), seen.end(), challenge.Id.value_or("")) == seen.end()) {
                due = true;
                break;
            }
    if (due) {
        ShowSpecialChallengeCallout();
    } else {
        HideSpecialChallengeCallout();
    }
}

void MainMenu::ShowSpecialChallengeCallout() {
    if (pageButtons.size() > ChallengesPage && pageButtons[ChallengesPage]) pageButtons[ChallengesPage]->MakeGold();
    SetShown(specialChallengeCallout, true);
}

void MainMenu::HideSpecialChallengeCallout() {
    if (pageButtons.size() > ChallengesPage && pageButtons[ChallengesPage]) pageButtons[ChallengesPage]->MakeUnGold();
    SetShown(specialChallengeCallout, false);
}

void MainMenu::EnteredChallengesPage() {
    HideSpecialChallengeCallout();
    Platform::Preferences* prefs = Prefs();
    // Without preferences the callout is hidden for now, but nothing is recorded, so a later
    // refresh can show it again.
    if (!prefs) return;
    const GameMaster* master = GameMaster::instance(engine());
    const DateTime now = ToDateTime(master ? master->ClientTimeUTC() : engine().time().DeviceUtcNow());
    nlohmann::json ids = nlohmann::json::array();
    if (master && master->CurrentChallenges && master->CurrentChallenges->Challenges)
        for (const SDD::ChallengeRule& challenge : *master->CurrentChallenges->Challenges)
            if (Running(challenge, now)) ids.push_back(challenge.Id.value_or(""));
    // The list is replaced, not extended: ids of challenges that have ended drop out, and one that
    // has not started yet is left out, so it can still raise the callout when it begins.
    prefs->SetString(LastSeenChallengesKey, ids.dump());
}

}  // namespace Quarrystone::Drovn::Game
