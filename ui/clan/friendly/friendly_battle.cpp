/*
 * Fills a list row from a clan mate's challenge and answers its button, and greys registered
 * buttons while a challenge is being searched. Data comes in through SetupItemData, which keeps
 * the entry that OnBattlePress later reads, so a press does nothing until a row was bound. The
 * accept path either joins at once or goes through the rune screen and joins from its callback.
 * The limiters share one list per engine, which creation and destruction keep up to date and which
 * the two static calls walk. Both classes change an image's look through the same material helper.
 */
#include "ui/clan/friendly/friendly_battle.h"

#include <algorithm>
#include <optional>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Writes the text only when it differs, so rebinding a row to equal data leaves its labels
// untouched.
void FriendlySetLabel(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Without grey, or when the sprite manager is missing, the image gets the default material, which
// also undoes an earlier grey.
void FriendlyGrey(const Platform::Ref<Platform::Image>& image, bool grey, const SpriteManager* sprites) {
    if (image) image->material = grey && sprites ? sprites->grayscaleMat : SpriteManager::Material{};
}

// The challenge's details; none when the text is empty or does not read as them.
std::optional<SDD::FriendlyBattleMessagePayload> FriendlyDetails(const SDD::ClanMessage& message) {
    if (!message.MessageText || message.MessageText->empty()) return std::nullopt;
    try {
        return Json::ReadJson<SDD::FriendlyBattleMessagePayload>(*message.MessageText);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The challenge row

void FriendlyBattleMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    // A record of another kind is refused before the base class sees it, so the row keeps its
    // former entry and looks.
    auto entry = std::dynamic_pointer_cast<FriendlyBattleEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    friendlyBattleData = entry;
    Platform::Engine& eng = engine();
    const SDD::ClanMessage& m = entry->Message;
    const SpriteManager* sprites = SpriteManager::instance(eng);
    if (const std::optional<SDD::FriendlyBattleMessagePayload> details = FriendlyDetails(m)) {
        FriendlySetLabel(nameText, m.PlayerName.value_or(""));
        // Ranks outside the four known texts are pulled to the nearest one: 5 reads "ClanRank3",
        // -1 reads "ClanRank0".
        const int32_t rank = std::clamp(static_cast<int32_t>(m.InitiatingPlayerRank), 0, 3);
        FriendlySetLabel(rankText, ClanText(eng, "ClanRank" + std::to_string(rank)));
        FriendlySetLabel(victoryPointsText, Platform::FormatNumber(details->InitiatorVictoryPoints, "N0"));
        FriendlySetLabel(challengeText, details->ChallengeText.value_or(""));
        if (tierIcon && sprites && !sprites->tierIcons.empty()) {
            // Signed arithmetic lets a negative tier clamp to 0. With four icons last is 3, so
            // tier 7 shows icon 3. The empty check above is needed because clamp requires its
            // upper bound not to be below the lower.
            const auto last = static_cast<int64_t>(sprites->tierIcons.size()) - 1;
            tierIcon->sprite = sprites->tierIcons[static_cast<size_t>(std::clamp<int64_t>(details->InitiatorTier, 0, last))];
        }
    }
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    // Without a loaded player or profile id no challenge counts as own, and the button stays
    // available.
    const bool own = player && player->PublicProfileID && m.InitiatingPlayer == player->PublicProfileID;
    // The button should be active exactly when the challenge is not own, so equal values mean its
    // state must flip.
    if (battleButton && battleButton->ActiveSelf() == own) battleButton->SetActive(!own);
    timeSent = ToUtcTime(m.Date);
    UpdateTime();
    // The look is set at each binding, because a reused row may still carry the material of its
    // previous record.
    FriendlyGrey(buttonImage, WaitingForFriendlyBattle(eng), sprites);
}

void FriendlyBattleMessageUI::OnBattlePress() {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    if (!pmc || !pmc->player || !friendlyBattleData) return;
    if (WaitingForFriendlyBattle(eng)) {
        if (pmc->mainMenu)
            pmc->mainMenu->ShowFloatingText(ClanText(eng, "FriendlyBattleWaitingError"), Platform::Color{1, 1, 1, 1});
        return;
    }
    const int32_t level = pmc->player->PlayerProgress ? pmc->player->PlayerProgress->Level : 0;
    // Missing progress or rules count as 0. With level 3 and unlock 5 the join goes out at once;
    // with both missing 0 < 0 fails and the rune screen is used.
    const int32_t unlock = master->MetaRuleset ? master->MetaRuleset->RuneUnlockLevel : 0;
    if (level < unlock) {
        pmc->JoinExistingFriendlyBattle(friendlyBattleData->Message);
        return;
    }
    RuneSelectionUI* runes = pmc->mainMenu ? pmc->mainMenu->runeSelectionUI.get() : nullptr;
    if (!runes) return;
    ClanHubUI::FriendlyBattlePending(eng) = true;
    // The challenge is copied: the row may be rebound to another record while the screen shows.
    const SDD::ClanMessage challenge = friendlyBattleData->Message;
    // The callback captures the engine and the copied challenge but not the row, and looks the
    // game master up again, since either may be gone by the time the player starts.
    runes->Show(true, [&eng, challenge] {
        GameMaster* m = GameMaster::instance(eng);
        if (m && m->pmc) m->pmc->JoinExistingFriendlyBattle(challenge);
        ClanHubUI::FriendlyBattlePending(eng) = false;
    });
}

void FriendlyBattleMessageUI::SetButtonGreyscale(bool isGreyscale) {
    FriendlyGrey(buttonImage, isGreyscale, SpriteManager::instance(engine()));
}

void FriendlyBattleMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    ClanTimedRow::VisitRefs(visit);
    for (auto* r : {&nameText, &rankText, &victoryPointsText, &challengeText}) visit(*r);
    visit(tierIcon);
    visit(battleButton);
    visit(buttonImage);
}

// ---------------------------------------------------------------------------------------------
// The limiter

void FriendlyBattleButtonLimiter::OnCreate() { registry(engine()).buttonCollection.emplace_back(*this); }

void FriendlyBattleButtonLimiter::OnDestroyed() {
    // Entries whose limiter no longer exists are dropped along with this one.
    std::erase_if(registry(engine()).buttonCollection,
                  [this](const Platform::Ref<FriendlyBattleButtonLimiter>& l) { return !l || l.get() == this; });
}

void FriendlyBattleButtonLimiter::SetDisabled(bool isDisabled) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    for (const Platform::Ref<Platform::Image>& image : greyscaleOnDisable) FriendlyGrey(image, isDisabled, sprites);
}

void FriendlyBattleButtonLimiter::OnStartFriendlyBattleSearching(Platform::Engine& engine) {
    // A copy: a limiter's images may belong to objects the look change makes or destroys.
    const auto limiters = registry(engine).buttonCollection;
    for (const auto& limiter : limiters)
        if (limiter) limiter->SetDisabled(true);
}

// Mirrors the start call; it also walks a copy and tests each reference, as a limiter may be
// destroyed during the loop.
void FriendlyBattleButtonLimiter::OnStopFriendlyBattleSearching(Platform::Engine& engine) {
    const auto limiters = registry(engine).buttonCollection;
    for (const auto& limiter : limiters)
        if (limiter) limiter->SetDisabled(false);
}

void FriendlyBattleButtonLimiter::VisitRefs(Platform::RefVisitor& visit) { visit(greyscaleOnDisable); }

}  // namespace Quarrystone::Drovn::Game
