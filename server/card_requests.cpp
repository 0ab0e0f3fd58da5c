/*
 * Sends the player's card, deck and chest requests and applies the replies. A Send method fills a
 * path template, sets an error mode where the default is not wanted, attaches any fields and hands
 * the request to SendRequest; the bound handler later parses the reply with ReadReply and passes
 * the returned player record to Install. Install replaces the current player and takes ownership
 * of the record, so code that needs the old record, or the reply's own copy, has to run before it.
 * Tutorial events, achievement reports and most screen updates follow from the reply, not from the
 * sending. The champion, free and challenge chests share one sender and one handler in a base
 * class.
 */
#include "server/card_requests.h"

#include <utility>

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;
using Platform::Engine;
using Platform::HttpResponse;
using Tutorial = SDD::Tutorial;

namespace {

std::string CardNum(int64_t value) { return std::to_string(value); }

// A compact JSON array of integers, "[12,5,7]".
std::string CompactList(const std::vector<int32_t>& values) {
    std::string text = "[";
    // The comma goes before each element but the first, so an empty list gives "[]" and no comma
    // trails.
    for (size_t i = 0; i < values.size(); ++i) text.append(i ? "," : "").append(CardNum(values[i]));
    return text + "]";
}

// Install takes the record by unique_ptr, so the parsed value is moved to the heap. A failed parse
// becomes null, which leaves callers a single pointer to test.
std::unique_ptr<SDD::Player> CardBoxed(std::optional<SDD::Player> player) {
    return player ? std::make_unique<SDD::Player>(std::move(*player)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cards and decks

void SwapCardWebRequest::Send(int32_t deckIndex, SDD::CardType cardType, int32_t newCardId, int32_t index) {
    // The tutorial hears of a swap only through the reply handler, so a request lost during a
    // tutorial would leave that event unsent. Outside a tutorial the object's error mode is left
    // as it is.
    if (TutorialUI::shared(engine()).activeTutorial != Tutorial::None)
        errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    // The listed values fill the template from {1} on; {0} is the session token, which ApiUrl
    // supplies itself. The order of the list must therefore match the order of the path.
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/swapcard/{1}/{2}/{3}/{4}",
                                      {CardNum(deckIndex), CardNum(static_cast<int32_t>(cardType)), CardNum(newCardId), CardNum(index)}),
                               "GET", BindCallback(&SwapCardWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void SwapCardWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::unique_ptr<SDD::Player> player = CardBoxed(ReadReply<SDD::Player>(engine(), response, "Swap card reply"));
    if (!player) return;
    Install(engine(), std::move(player));
    // Raised after Install, so whatever reacts to the event finds the swapped deck in the current
    // player. Both tutorials are notified, with no check here for which one is running.
    TutorialEvent(engine(), Tutorial::TutorialFirstMetagame, TutorialAction::CardSwapped);
    TutorialEvent(engine(), Tutorial::TutorialSecondMetagame, TutorialAction::CardSwapped);
}

void SwitchDeckWebRequest::Send(int32_t newDeckIndex) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/switchdeck/{1}", {CardNum(newDeckIndex)}), "GET",
                               BindCallback(&SwitchDeckWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void SwitchDeckWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // Without a readable record nothing is installed, and the current player with its old deck
    // choice stays.
    if (auto player = CardBoxed(ReadReply<SDD::Player>(engine(), response, "Switch deck reply"))) Install(engine(), std::move(player));
}

void CopyDeckWebRequest::Send(int32_t newDeckIndex, const std::vector<int32_t>& spells, const std::vector<int32_t>& troops) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/copydeck/{1}", {CardNum(newDeckIndex)}), "GET",
                               BindCallback(&CopyDeckWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    // Fields have to be attached between creating the request and SendRequest. Spells {12, 5}
    // travel as "[12,5]".
    AddPostData(request, "spells", CompactList(spells));
    AddPostData(request, "troops", CompactList(troops));
    SendRequest();
}

void CopyDeckWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (auto player = CardBoxed(ReadReply<SDD::Player>(engine(), response, "Copy deck reply"))) Install(engine(), std::move(player));
}

void LevelUpCardWebRequest::Send(int32_t cardId, bool spendGems) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/levelupcard/{1}/{2}", {CardNum(cardId), BoolText(spendGems)}), "GET",
                               BindCallback(&LevelUpCardWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// Works on experience that starts again at each level. With 80 points at level 2, a level 2
// requirement of 100 and 10 points after levelling up, the result is 10 - 80 + 100 = 30. A missing
// player or progress record counts as experience 0 and level 0.
int32_t LevelUpCardWebRequest::ExperienceEarned(const SDD::Player* before, const SDD::Player* after, bool playerLeveledUp,
                                                const SDD::MetaRuleset* rules) {
    const int64_t oldExperience = before && before->PlayerProgress ? before->PlayerProgress->Experience : 0;
    const int32_t oldLevel = before && before->PlayerProgress ? before->PlayerProgress->Level : 0;
    const int64_t newExperience = after && after->PlayerProgress ? after->PlayerProgress->Experience : 0;
    // A player already at the last level has no entry: the old level needed nothing more.
    int64_t needed = 0;
    // The old level is the index into the rules. The test for a negative level comes first,
    // because the cast to size_t would turn it into a huge index.
    if (rules && rules->ProgressionRules && oldLevel >= 0 && static_cast<size_t>(oldLevel) < rules->ProgressionRules->size())
        needed = (*rules->ProgressionRules)[static_cast<size_t>(oldLevel)];
    // In 64 bits: two server numbers far apart do not overflow; the header takes an int.
    const int64_t earned = newExperience - oldExperience + (playerLeveledUp ? needed : 0);
    // A difference of 3000000000 is reported as 2147483647 rather than wrapping to a negative
    // number.
    return static_cast<int32_t>(std::clamp<int64_t>(earned, INT32_MIN, INT32_MAX));
}

void LevelUpCardWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::UpgradeCardPayload> payload = ReadReply<SDD::UpgradeCardPayload>(eng, response, "Level-up reply");
    IPlayerRequestHost* host = Host(eng);
    // Points into the host's current record, so it must not be used after Install below.
    const SDD::Player* before = host ? host->CurrentPlayer() : nullptr;
    if (!payload || !payload->Succeeded) {
        // No level-up view follows: the info panel's pending flag would hold back every later upgrade.
        if (MainMenuUI* menu = host ? host->MainMenu() : nullptr) menu->cardLevelUpPending = false;
        return;
    }
    // Computed while both records are at hand: Install later replaces the old one and takes the
    // new one out of the payload.
    const int32_t xpEarned = ExperienceEarned(before, payload->Player.get(), payload->PlayerLeveledUp,
                                              host ? host->MetaRules() : nullptr);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    // The card's record before the upgrade: the record is replaced below.
    std::optional<SDD::Card> cardProgress;
    if (menu && before) {
        InfoPanelUI* panel = menu->infoPanel.get();
        // The card is looked up by the id the info panel shows, not by the id that was sent. It is
        // copied by value, since the pointer leads into the record about to be replaced.
        if (const SDD::Card* card = panel ? before->GetCardById(panel->cardId) : nullptr) cardProgress = *card;
    }
    if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(eng)) header->AddXPDiff(xpEarned);
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->achievementPayloads);
    // Asked for again instead of reusing the earlier pointer, so a menu closed or replaced during
    // the install and the achievement reports is not touched.
    menu = host ? host->MainMenu() : nullptr;
    if (!menu) return;
    if (UnlockChestPopup* unlock = menu->unlockChestPopup.get()) unlock->Hide();
    // The view needs the card's old record; without one (a card the player never had) it is not shown.
    if (InfoPanelUI* panel = menu->infoPanel.get(); panel && cardProgress) panel->ShowUpgrade(xpEarned, *cardProgress);
    else menu->cardLevelUpPending = false;
    // Set whether or not the upgrade view could be shown: the player's own level is separate from
    // the card's.
    if (payload->PlayerLeveledUp) menu->levelUpPending = true;
}

void AttemptCraftWebRequest::Send(int32_t cardId, SDD::CraftingType type, int32_t quantity) {
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/performcrafting"), "POST",
                               BindCallback(&AttemptCraftWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    // The crafting type is sent as its number, so renumbering the enum would change what the
    // server receives.
    AddPostData(request, "craftingType", CardNum(static_cast<int32_t>(type)));
    AddPostData(request, "cardId", CardNum(cardId));
    AddPostData(request, "quantity", CardNum(quantity));
    SendRequest();
}

void AttemptCraftWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    // With no host there is neither a player to replace nor a screen to tell, so the reply is
    // dropped unread.
    if (!Services(eng).host) return;
    std::optional<SDD::CraftingPayload> payload = ReadReply<SDD::CraftingPayload>(eng, response, "Crafting reply");
    // Every end without a successful reply tells the screen, which otherwise waits for good with
    // its close refused; the error text still shows only when the server gave one.
    if (!payload) {
        TellCraftingFailed();
        return;
    }
    if (payload->Succeeded) {
        // The screen reads the reply whole, its record too.
        Install(eng, payload->Player ? std::make_unique<SDD::Player>(*payload->Player) : nullptr);
        // The menu is looked up after the install, so the crafting screen handles the success with
        // the new player already current.
        IPlayerRequestHost* host = Host(eng);
        MainMenuUI* menu = host ? host->MainMenu() : nullptr;
        if (CraftingUI* crafting = menu ? menu->craftingUI.get() : nullptr) crafting->OnWebRequestSuccess(*payload);
        return;
    }
    TellCraftingFailed();
    if (!payload->ErrorMessage || payload->ErrorMessage->empty()) return;
    // The server's message is used as a localization key, like the header beside it, and not shown
    // as raw text.
    ShowInfo(eng, Localized(eng, *payload->ErrorMessage), Localized(eng, "GenericProblemHeader"));
}

void AttemptCraftWebRequest::OnEndedWithoutReply() {
    if (Services(engine()).host) TellCraftingFailed();
}

// Shared by the refused, unreadable and missing reply. The host, the menu and the crafting screen
// can each be absent, and then there is nothing waiting to be released.
void AttemptCraftWebRequest::TellCraftingFailed() {
    IPlayerRequestHost* host = Host(engine());
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    if (CraftingUI* crafting = menu ? menu->craftingUI.get() : nullptr) crafting->OnWebRequestFailed();
}

// ---------------------------------------------------------------------------------------------
// Chests

void StartUnlockChestWebRequest::Send(int32_t chestSlotIndex) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/startunlockchest/{1}", {CardNum(chestSlotIndex)}), "GET",
                               BindCallback(&StartUnlockChestWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void StartUnlockChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::unique_ptr<SDD::Player> player = CardBoxed(ReadReply<SDD::Player>(engine(), response, "Chest unlock reply"));
    // The ChestUnlocking events below are raised only once the server has answered with a player
    // record; a failed reply leaves both the record and the tutorial where they were.
    if (!player) return;
    Install(engine(), std::move(player));
    TutorialEvent(engine(), Tutorial::TutorialFirstMetagame, TutorialAction::ChestUnlocking);
    TutorialEvent(engine(), Tutorial::TutorialSecondMetagame, TutorialAction::ChestUnlocking);
}

void OpenChestWebRequest::Send(int32_t chestSlotIndex, bool spendGems) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    IPlayerRequestHost* host = Host(engine());
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    if (ChestPopupUI* popup = ChestPopup(engine())) {
        // The slot's chest; an empty or unknown slot shows chest 0 (the reply brings the contents).
        int32_t chestId = 0;
        // Each link to the slot may be missing, and an empty slot is a null entry. With slots of
        // rarity {2, null, 1}, index 0 shows chest 2, while index 1 and index 7 both show chest 0.
        // The sign test guards the casts to size_t below.
        if (player && player->PlayerProgress && player->PlayerProgress->CurrentChests && chestSlotIndex >= 0) {
            const auto& slots = *player->PlayerProgress->CurrentChests;
            if (static_cast<size_t>(chestSlotIndex) < slots.size() && slots[static_cast<size_t>(chestSlotIndex)])
                chestId = slots[static_cast<size_t>(chestSlotIndex)]->Rarity;
        }
        popup->Initialize(chestId, 0);
    }
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/openchest/{1}/{2}", {CardNum(chestSlotIndex), BoolText(spendGems)}),
                               "GET", BindCallback(&OpenChestWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void OpenChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ChestOpenPayload> payload = ReadReply<SDD::ChestOpenPayload>(eng, response, "Chest reply");
    if (!payload) return;
    ChestPopupUI* popup = ChestPopup(eng);
    // Must run before Install: the popup is given a plain pointer to the reply's player, and the
    // move in the next step empties payload->Player.
    if (popup && payload->Reward) popup->ReceiveChestReward(*payload->Reward, payload->Player.get());
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->achievementPayloads);
    TutorialEvent(eng, Tutorial::TutorialFirstMetagame, TutorialAction::ChestOpened);
    TutorialEvent(eng, Tutorial::TutorialSecondMetagame, TutorialAction::ChestOpened);
    // Comes after Install, so the host schedules with the opened chest's new record as the current
    // player.
    if (IPlayerRequestHost* host = Host(eng)) host->SchedulePlayerNotifications();
}

// Derived classes choose only the path, the chest to show and the error mode; the reply always
// comes back to this class's handler, which calls RewardReceived as their hook. The chest id goes
// to the popup alone and is not part of the request.
void OpenRewardChestWebRequest::SendFor(std::string_view pathTemplate, int32_t chestId, WebRequestErrorHandling mode) {
    errorBehavior = mode;
    if (ChestPopupUI* popup = ChestPopup(engine())) popup->Initialize(chestId, 0);
    request = CreateNewRequest(ApiUrl(engine(), pathTemplate), "GET", BindCallback(&OpenRewardChestWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void OpenRewardChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ChestOpenPayload> payload = ReadReply<SDD::ChestOpenPayload>(eng, response, "Chest reply");
    ChestPopupUI* popup = ChestPopup(eng);
    // There are three outcomes. No record closes the popup and ends here; a record without a
    // reward closes the popup but still installs the player and reports achievements; a record
    // with a reward feeds the popup and then the hook.
    if (!payload || !payload->Reward) {
        if (popup) popup->CloseUI();
        if (!payload) return;
    } else {
        if (popup) popup->ReceiveChestReward(*payload->Reward, payload->Player.get());
        // Runs before the new player is installed, so an override that reads the current player
        // still sees the old record.
        RewardReceived();
    }
    // A reply without a player keeps the current one, so Install is not called with null here.
    if (payload->Player) Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->achievementPayloads);
}

void OpenChampionChestWebRequest::Send() {
    IPlayerRequestHost* host = Host(engine());
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    const SDD::MetaRuleset* rules = host ? host->MetaRules() : nullptr;
    // The rarity can be worked out only with both the player and the rules; otherwise the popup
    // starts with chest 0. This affects the display only, as the path names no chest.
    const int32_t chestId = player && rules ? player->CurrentChampionChestRarity(*rules) : 0;
    SendFor("player/{0}/openchampionchest", chestId, WebRequestErrorHandling::FireAndForget);
}

void OpenFreeChestWebRequest::Send() { SendFor("player/{0}/openfreechest", 1, WebRequestErrorHandling::ErrorRestart); }

void OpenChallengeChestWebRequest::Send(bool isDraft) {
    IPlayerRequestHost* host = Host(engine());
    const SDD::MetaRuleset* rules = host ? host->MetaRules() : nullptr;
    // The chest is found by its name in the rules, so these two strings must match the names used
    // there. Without rules the popup shows chest 0, and the request is sent all the same.
    const int32_t chestId = rules ? rules->GetChestIDByName(isDraft ? "ChallengeDraft" : "Challenge") : 0;
    SendFor("player/{0}/openchallengechest", chestId, WebRequestErrorHandling::ErrorRestart);
}

// Called only when the reply held a reward, so after a failed opening the challenge page stays as
// it was. Nothing happens if the host, the menu or the page is missing.
void OpenChallengeChestWebRequest::RewardReceived() {
    IPlayerRequestHost* host = Host(engine());
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    if (ChallengesUI* challenges = menu ? menu->challengeUI.get() : nullptr) challenges->ShowChallengeSelectionScreen();
}

void ApplyDraftChoices::Send(const std::vector<std::vector<int32_t>>& choiceIndexes) {
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/draftselection"), "GET",
                               BindCallback(&ApplyDraftChoices::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    std::string text = "[";
    // Builds a list of lists in chest order: picks {{0, 2}, {1}} become "[[0,2],[1]]". A chest
    // without picks still adds "[]", which keeps the later chests in their positions, and no
    // chests at all give "[]".
    for (size_t i = 0; i < choiceIndexes.size(); ++i) text.append(i ? "," : "").append(CompactList(choiceIndexes[i]));
    AddPostData(request, "draftChoices", text + "]");
    SendRequest();
}

void ApplyDraftChoices::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::APIPlayerPayload> payload = ReadReply<SDD::APIPlayerPayload>(engine(), response, "Draft picks reply");
    // The payload wraps the player, so both the payload and the player inside it are tested; if
    // either is missing, the current player stays.
    if (payload && payload->Player) Install(engine(), std::move(payload->Player));
}

}  // namespace Quarrystone::Drovn::Game
