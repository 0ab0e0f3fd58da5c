#pragma once
// Challenges: events that a player enters (usually for gems) and plays until the win or loss
// limit, with a reward chest that grows with every win and one-time rewards at set win counts.
// The rule of one challenge with its localized texts, the running challenges as the server
// sends them (or the local document offline), the player's run and history, and the join and
// leave replies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/api_payload.h"
#include "rules/cards.h"
#include "rules/chest_rules.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// Language code to text.
using LocalizedTexts = Json::OrderedMap<std::string, std::optional<std::string>>;

struct ChallengeDeck {
    int32_t Kingdom = 0;
    std::optional<SharedDataDefinitions::Deck> Deck;

    friend bool operator==(const ChallengeDeck&, const ChallengeDeck&) = default;

    static constexpr auto JsonSchema = Json::Record("ChallengeDeck",
        Json::Field("Kingdom", &ChallengeDeck::Kingdom),
        Json::Field("Deck", &ChallengeDeck::Deck));
};

// A reward granted once per player when a run reaches WinsRequired wins.
struct OneTimeChallengeRewardRule {
    int32_t WinsRequired = 1;
    int32_t GoldAward = 0;
    int32_t GemAward = 0;
    int32_t DustAward = 0;
    // The screens show the first one.
    std::optional<std::vector<GenericChestAward>> ChestAwards = std::vector<GenericChestAward>{};
    // Card id to copies.
    std::optional<Json::OrderedMap<int32_t, int32_t>> CardAward = Json::OrderedMap<int32_t, int32_t>{};

    friend bool operator==(const OneTimeChallengeRewardRule&, const OneTimeChallengeRewardRule&) = default;

    static constexpr auto JsonSchema = Json::Record("OneTimeChallengeRewardRule",
        Json::Field("WinsRequired", &OneTimeChallengeRewardRule::WinsRequired),
        Json::Field("GoldAward", &OneTimeChallengeRewardRule::GoldAward),
        Json::Field("GemAward", &OneTimeChallengeRewardRule::GemAward),
        Json::Field("DustAward", &OneTimeChallengeRewardRule::DustAward),
        Json::Field("ChestAwards", &OneTimeChallengeRewardRule::ChestAwards),
        Json::Field("CardAward", &OneTimeChallengeRewardRule::CardAward));
};

// The rule of one challenge.
struct ChallengeRule {
    // The twelve languages that every text map starts with, in this order.
    static constexpr std::string_view Languages[] = {"en", "es", "id", "de", "fr", "it",
                                                     "pt-br", "ru", "ko", "ja", "zh-cn", "zh-tw"};

    // Compared exactly, letter case included.
    std::optional<std::string> Id = std::string("CHALLENGE_1");
    int32_t GemEntryFee = 0;
    bool FirstEntryFree = false;
    DateTime StartDate;
    DateTime EndDate = DateTime(DateTime::MaxTicks);
    // From when the challenge is listed before StartDate.
    DateTime DisplayUpcomingStart = DateTime(DateTime::MaxTicks);
    std::optional<LocalizedTexts> DisplayName = DefaultTexts("Challenge Name");
    std::optional<LocalizedTexts> SubTitle = DefaultTexts("Subtitle");
    std::optional<LocalizedTexts> Description = DefaultTexts("Description");
    // 0 for no loss limit.
    int32_t MaxLosses = 3;
    int32_t MaxWins = 12;
    // The reward chest, whose tier is the run's win count (with no cap at 8).
    std::optional<ChestContentsRarityRule> ChestContents = DefaultChestContents();
    std::optional<std::vector<OneTimeChallengeRewardRule>> OneTimeRewards = std::vector<OneTimeChallengeRewardRule>{};
    // A standing challenge without a time limit.
    bool isStandard = false;
    std::optional<std::string> customBattleRulesetSuffix;
    std::optional<std::vector<ChallengeDeck>> overrideDecks = std::vector<ChallengeDeck>{};
    bool allowCardOfTheDay = false;
    bool allowRune = false;

    // Adds an empty text for each of the twelve languages that a map lacks.
    void FillOutLanguages();

    // The text for a language code (any letter case); the "en" text when the map has none or
    // an empty one for it; the empty text when "en" is missing too.
    std::string GetDisplayName(std::string_view languageCode) const;
    std::string GetSubtitle(std::string_view languageCode) const;
    std::string GetDescription(std::string_view languageCode) const;

    // The gold and cards of the reward chest at full wins (the least gold; no fixed cards).
    int32_t MaxGoldAward() const noexcept;
    int32_t MaxCardsAward() const noexcept;

    friend bool operator==(const ChallengeRule&, const ChallengeRule&) = default;

    static constexpr auto JsonSchema = Json::Record("ChallengeRule",
        Json::Field("Id", &ChallengeRule::Id),
        Json::Field("GemEntryFee", &ChallengeRule::GemEntryFee),
        Json::Field("FirstEntryFree", &ChallengeRule::FirstEntryFree),
        Json::Field("StartDate", &ChallengeRule::StartDate),
        Json::Field("EndDate", &ChallengeRule::EndDate),
        Json::Field("DisplayUpcomingStart", &ChallengeRule::DisplayUpcomingStart),
        Json::Field("DisplayName", &ChallengeRule::DisplayName),
        Json::Field("SubTitle", &ChallengeRule::SubTitle),
        Json::Field("Description", &ChallengeRule::Description),
        Json::Field("MaxLosses", &ChallengeRule::MaxLosses),
        Json::Field("MaxWins", &ChallengeRule::MaxWins),
        Json::Field("ChestContents", &ChallengeRule::ChestContents),
        Json::Field("OneTimeRewards", &ChallengeRule::OneTimeRewards),
        Json::Field("isStandard", &ChallengeRule::isStandard),
        Json::Field("customBattleRulesetSuffix", &ChallengeRule::customBattleRulesetSuffix),
        Json::Field("overrideDecks", &ChallengeRule::overrideDecks),
        Json::Field("allowCardOfTheDay", &ChallengeRule::allowCardOfTheDay),
        Json::Field("allowRune", &ChallengeRule::allowRune));

private:
    static LocalizedTexts DefaultTexts(std::string_view english);
    static ChestContentsRarityRule DefaultChestContents();
};

// The local challenge rules document of offline play.
struct ChallengesRuleset {
    int32_t MinPlayerLevel = 0;
    std::optional<std::vector<ChallengeRule>> Challenges;

    // The first challenge of exactly that id, or none.
    const ChallengeRule* FindChallenge(std::string_view challengeID) const noexcept;

    // The document's compact JSON.
    std::string ToString() const;

    friend bool operator==(const ChallengesRuleset&, const ChallengesRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("ChallengesRuleset",
        Json::Field("MinPlayerLevel", &ChallengesRuleset::MinPlayerLevel),
        Json::Field("Challenges", &ChallengesRuleset::Challenges));
};

// The running challenges.
struct CurrentChallengesPayload : APIPayload {
    // The hash of a payload built from the local document.
    static constexpr std::string_view LocalRulesHash = "temp";

    std::optional<std::string> challengeRulesHash;
    // 0-based.
    int32_t minPlayerLevel = 0;
    std::optional<std::vector<ChallengeRule>> Challenges;

    // The first challenge of exactly that id, or none.
    const ChallengeRule* FindChallenge(std::string_view challengeID) const noexcept;

    // What offline play uses: the document's challenges under the hash "temp".
    static CurrentChallengesPayload FromLocalRules(const ChallengesRuleset& rules);

    friend bool operator==(const CurrentChallengesPayload&, const CurrentChallengesPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("CurrentChallengesPayload", APIPayload::JsonSchema,
        Json::Field("challengeRulesHash", &CurrentChallengesPayload::challengeRulesHash),
        Json::Field("minPlayerLevel", &CurrentChallengesPayload::minPlayerLevel),
        Json::Field("Challenges", &CurrentChallengesPayload::Challenges));
};

// The player's run in the joined challenge.
struct ChallengeState {
    std::optional<std::string> id;
    int32_t Wins = 0;
    int32_t Losses = 0;
    bool Complete = false;

    // Over at the loss limit (when there is one) or at the win limit.
    bool IsRunOver(const ChallengeRule& rule) const noexcept;

    friend bool operator==(const ChallengeState&, const ChallengeState&) = default;

    static constexpr auto JsonSchema = Json::Record("ChallengeState",
        Json::Field("id", &ChallengeState::id),
        Json::Field("Wins", &ChallengeState::Wins),
        Json::Field("Losses", &ChallengeState::Losses),
        Json::Field("Complete", &ChallengeState::Complete));
};

// The player's entries per challenge and the one-time rewards already claimed.
struct ChallengeHistory {
    // "<challenge id>--><wins required>" per claimed reward.
    std::optional<std::vector<std::string>> ClaimedChallengeRewards;
    std::optional<Json::OrderedMap<std::string, int32_t>> ChallengeEntryCount;

    // The text under which a claimed one-time reward is kept, e.g. "CHALLENGE_1-->3".
    static std::string ClaimedRewardKey(std::string_view challengeId, int32_t winsRequired);
    bool IsRewardClaimed(std::string_view challengeId, int32_t winsRequired) const;

    friend bool operator==(const ChallengeHistory&, const ChallengeHistory&) = default;

    static constexpr auto JsonSchema = Json::Record("ChallengeHistory",
        Json::Field("ClaimedChallengeRewards", &ChallengeHistory::ClaimedChallengeRewards),
        Json::Field("ChallengeEntryCount", &ChallengeHistory::ChallengeEntryCount));
};

// The reply to entering a challenge.
struct JoinChallengePayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t EntryFee = 0;
    // A localization key; "NotEnoughGems" opens the gem shortage popup.
    std::optional<std::string> ErrorMessage;

    static constexpr auto JsonSchema = Json::Record("JoinChallengePayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &JoinChallengePayload::Succeeded),
        Json::Field("EntryFee", &JoinChallengePayload::EntryFee),
        Json::Field("ErrorMessage", &JoinChallengePayload::ErrorMessage));
};

// The reply to leaving a challenge.
struct LeaveChallengePayload : APIPlayerPayload {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;

    static constexpr auto JsonSchema = Json::Record("LeaveChallengePayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &LeaveChallengePayload::Succeeded),
        Json::Field("ErrorMessage", &LeaveChallengePayload::ErrorMessage));
};

struct ChallengeOneTimeOfferPayload : GenericRewardPayload {
    static constexpr auto JsonSchema = Json::Record("ChallengeOneTimeOfferPayload", GenericRewardPayload::JsonSchema);
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
