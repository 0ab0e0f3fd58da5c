#pragma once
// The card, deck and chest requests: swap a card into a deck slot, switch and copy decks, level
// a card up, craft or salvage; start a slot chest's unlock, open slot, champion, free and
// challenge chests, and send the picks of draft chests. All queued; each object is one call.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/shared_enums.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

// ----- cards and decks -----

// "player/{0}/swapcard/{1}/{2}/{3}/{4}": TimeoutRetryErrorRestart while a tutorial runs, else
// FireAndForget. The card type travels as its number.
class SwapCardWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t deckIndex, SharedDataDefinitions::CardType cardType, int32_t newCardId, int32_t index);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/switchdeck/{1}".
class SwitchDeckWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t newDeckIndex);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/copydeck/{1}" with "spells" and "troops" as compact JSON arrays ("[]" when empty).
class CopyDeckWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t newDeckIndex, const std::vector<int32_t>& spells, const std::vector<int32_t>& troops);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/levelupcard/{1}/{2}". Retried after time-outs like every TimeoutRetryErrorRestart
// call: the server decides whether a repeated level-up applies.
class LevelUpCardWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t cardId, bool spendGems);

    // The experience the header shows: the reply's experience minus the old one, plus what the
    // old level needed when the player levelled up (0 past the end of the progression rules).
    static int32_t ExperienceEarned(const SharedDataDefinitions::Player* before, const SharedDataDefinitions::Player* after,
                                    bool playerLeveledUp, const SharedDataDefinitions::MetaRuleset* rules);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "player/{0}/performcrafting" with "craftingType" (its number), "cardId" and "quantity".
class AttemptCraftWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t cardId, SharedDataDefinitions::CraftingType type, int32_t quantity);

protected:
    // No reply at all (a time-out, a failed status): the screen stops waiting as for a refusal.
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    void TellCraftingFailed();
};

// ----- chests -----

// "player/{0}/startunlockchest/{1}".
class StartUnlockChestWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t chestSlotIndex);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/openchest/{1}/{2}": the popup shows the slot's chest before sending. Retried
// after time-outs (also when paid with gems): the server decides whether a repeat applies.
class OpenChestWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t chestSlotIndex, bool spendGems);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// The champion, free and challenge chests: the popup shows the chest before sending and closes
// when the reply has no record or no reward.
class OpenRewardChestWebRequest : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;

protected:
    void SendFor(std::string_view pathTemplate, int32_t chestId, WebRequestErrorHandling mode);
    // After the popup received the reward (the challenge chest shows its selection page).
    virtual void RewardReceived() {}

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/openchampionchest", FireAndForget.
class OpenChampionChestWebRequest final : public OpenRewardChestWebRequest {
public:
    using OpenRewardChestWebRequest::OpenRewardChestWebRequest;
    void Send();
};

// "player/{0}/openfreechest", ErrorRestart; the popup shows chest 1.
class OpenFreeChestWebRequest final : public OpenRewardChestWebRequest {
public:
    using OpenRewardChestWebRequest::OpenRewardChestWebRequest;
    void Send();
};

// "player/{0}/openchallengechest", ErrorRestart; the popup shows the "ChallengeDraft" chest for
// a draft challenge, else the "Challenge" chest.
class OpenChallengeChestWebRequest final : public OpenRewardChestWebRequest {
public:
    using OpenRewardChestWebRequest::OpenRewardChestWebRequest;
    void Send(bool isDraft);

private:
    void RewardReceived() override;
};

// "player/{0}/draftselection" with "draftChoices": one compact JSON list of picks per draft chest.
class ApplyDraftChoices final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(const std::vector<std::vector<int32_t>>& choiceIndexes);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game
