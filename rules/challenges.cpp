/*
 * Looks up challenges by id, picks their localized texts, and works out chest maxima, the end of a
 * run and claimed rewards. Missing languages are filled with empty texts, and TextFor treats an
 * empty text as missing, so the filler never hides the English one. Both FindChallenge methods
 * share Find and return a pointer into their own list, which is valid only while that list is
 * neither changed nor destroyed.
 */
#include "rules/challenges.h"

#include <algorithm>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

// Changes ASCII letters only, whatever the locale: "PT-BR" becomes "pt-br", while "pt_BR" becomes
// "pt_br" and keeps its underscore.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Returns null alike for an absent code, a null text and an empty one; otherwise the pointer
// refers into the map itself.
const std::string* NonEmptyText(const LocalizedTexts& texts, std::string_view code) {
    const auto it = texts.find(code);
    if (it == texts.end() || !it->second || it->second->empty()) return nullptr;
    return &*it->second;
}

std::string TextFor(const std::optional<LocalizedTexts>& texts, std::string_view languageCode) {
    if (!texts) return std::string();
    // Only the requested code is lowercased, not the map's keys.
    if (const std::string* text = NonEmptyText(*texts, LowerCase(languageCode))) return *text;
    const auto english = texts->find(std::string_view("en"));
    return english != texts->end() && english->second ? *english->second : std::string();
}

void FillOut(std::optional<LocalizedTexts>& texts) {
    if (!texts) texts.emplace();
    for (std::string_view code : ChallengeRule::Languages) {
        // Tests the key alone, so a code already present keeps its text even when that is null or
        // empty.
        if (!texts->contains(code)) texts->append_new(std::string(code), std::string());
    }
}

template <class Challenge>
const Challenge* Find(const std::optional<std::vector<Challenge>>& challenges, std::string_view id) noexcept {
    if (!challenges) return nullptr;
    for (const Challenge& challenge : *challenges) {
        // A challenge with a null Id matches nothing, not even an empty id.
        if (challenge.Id && *challenge.Id == id) return &challenge;
    }
    return nullptr;
}

}  // namespace

LocalizedTexts ChallengeRule::DefaultTexts(std::string_view english) {
    LocalizedTexts texts;
    texts.reserve(std::size(Languages));
    for (std::string_view code : Languages) {
        // Only "en" gets a text, so on an untouched rule GetDisplayName("fr") falls back to
        // "Challenge Name".
        texts.append_new(std::string(code), code == "en" ? std::string(english) : std::string());
    }
    return texts;
}

ChestContentsRarityRule ChallengeRule::DefaultChestContents() {
    ChestContentsRarityRule chest;
    chest.RarityConstant = std::vector<float>(5, 0.0f);
    return chest;
}

void ChallengeRule::FillOutLanguages() {
    FillOut(DisplayName);
    FillOut(SubTitle);
    FillOut(Description);
}

std::string ChallengeRule::GetDisplayName(std::string_view languageCode) const {
    return TextFor(DisplayName, languageCode);
}
std::string ChallengeRule::GetSubtitle(std::string_view languageCode) const { return TextFor(SubTitle, languageCode); }
std::string ChallengeRule::GetDescription(std::string_view languageCode) const {
    return TextFor(Description, languageCode);
}

int32_t ChallengeRule::MaxGoldAward() const noexcept {
    if (!ChestContents) return 0;
    // The win limit serves as the chest's tier: base 100, 50 per tier and 12 wins give 100 + 12 *
    // 50 = 700.
    return Lockstep::Math::WrapAdd32(ChestContents->GoldMinBase,
                                     Lockstep::Math::WrapMul32(MaxWins, ChestContents->GoldMinPerTier));
}

int32_t ChallengeRule::MaxCardsAward() const noexcept {
    if (!ChestContents) return 0;
    return Lockstep::Math::WrapAdd32(ChestContents->CardCountBase,
                                     Lockstep::Math::WrapMul32(MaxWins, ChestContents->CardCountPerTier));
}

const ChallengeRule* ChallengesRuleset::FindChallenge(std::string_view challengeID) const noexcept {
    return Find(Challenges, challengeID);
}

std::string ChallengesRuleset::ToString() const { return Json::WriteJson(*this); }

const ChallengeRule* CurrentChallengesPayload::FindChallenge(std::string_view challengeID) const noexcept {
    return Find(Challenges, challengeID);
}

CurrentChallengesPayload CurrentChallengesPayload::FromLocalRules(const ChallengesRuleset& rules) {
    CurrentChallengesPayload payload;
    payload.challengeRulesHash = std::string(LocalRulesHash);
    payload.Challenges = rules.Challenges;
    return payload;
}

bool ChallengeState::IsRunOver(const ChallengeRule& rule) const noexcept {
    // With MaxLosses 3 the third loss ends the run; with 0 losses never do. MaxWins has no such
    // exception: at 0 the run is over from the start. Complete is not consulted.
    return (rule.MaxLosses != 0 && Losses >= rule.MaxLosses) || Wins >= rule.MaxWins;
}

std::string ChallengeHistory::ClaimedRewardKey(std::string_view challengeId, int32_t winsRequired) {
    return std::string(challengeId) + "-->" + std::to_string(winsRequired);
}

bool ChallengeHistory::IsRewardClaimed(std::string_view challengeId, int32_t winsRequired) const {
    if (!ClaimedChallengeRewards) return false;
    // Built by the same function that defines the stored form, since the search compares whole
    // strings: "CHALLENGE_1-->3" does not match "CHALLENGE_1-->30". A change to that form would
    // leave claims stored earlier unrecognized.
    const std::string key = ClaimedRewardKey(challengeId, winsRequired);
    return std::find(ClaimedChallengeRewards->begin(), ClaimedChallengeRewards->end(), key) !=
           ClaimedChallengeRewards->end();
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
