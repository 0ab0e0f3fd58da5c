/*
 * Fetches the card of the day and sends the player's vote for the next one. A fetch remembers the
 * card known when it was sent; the reply is compared with that card to tell a changed card from an
 * unchanged one, and the outcome decides whether and when the host is asked to fetch again. The
 * two progress flags live in the engine's statics, so fetch objects on the same engine share them.
 * Without a host, a reply clears the flags and goes no further.
 */
#include "server/card_of_the_day_requests.h"

#include <algorithm>

#include "rules/client_time.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

namespace {

struct FetchFlags {
    bool requestInProgress = false;
    bool requestScheduled = false;
};

FetchFlags& Flags(Engine& engine) { return engine.Statics<FetchFlags>(); }

}  // namespace

CardOfTheDayServices& CardOfTheDay(Engine& engine) { return engine.Statics<CardOfTheDayServices>(); }

bool& GetCardOfTheDayWebRequest::requestInProgress(Engine& engine) { return Flags(engine).requestInProgress; }
bool& GetCardOfTheDayWebRequest::requestScheduled(Engine& engine) { return Flags(engine).requestScheduled; }

void GetCardOfTheDayWebRequest::Send(bool lookingForNew) {
    lookingForNewCard = lookingForNew;
    if (ICardOfTheDayHost* host = CardOfTheDay(engine()).host) {
        // Copied before sending, because the reply handler stores the new card in the host before
        // it compares. With no known card, previousCOTD keeps its value, which is -1 on a fresh
        // object.
        if (const SDD::CardOfTheDayPayload* known = host->CardOfTheDayInfo()) previousCOTD = known->CardOfTheDay;
    }
    request = CreateNewRequest(serverPaths(engine()).APIUrl + "getcardoftheday", "GET",
                               BindCallback(&GetCardOfTheDayWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
    requestInProgress(engine()) = true;
}

void GetCardOfTheDayWebRequest::OnEndedWithoutReply() { requestInProgress(engine()) = false; }

void GetCardOfTheDayWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    // Both flags are cleared before the reply is read, so a missing host or an unreadable reply
    // does not hold back the next fetch.
    requestScheduled(eng) = false;
    requestInProgress(eng) = false;
    ICardOfTheDayHost* host = CardOfTheDay(eng).host;
    if (!host) return;
    std::optional<SDD::CardOfTheDayPayload> payload =
        PlayerRequestDetail::ReadReply<SDD::CardOfTheDayPayload>(eng, response, "Card of the day reply");
    if (!payload) return;
    const int64_t offsetTicks = ToDateTime(host->ClientTimeUTC()).Ticks() - payload->TimeStamp.Ticks();
    const float timeDiff = static_cast<float>(static_cast<double>(offsetTicks) / DateTime::TicksPerSecond);
    // Has to come before CardOfTheDayTime below, which works on the time base of the reply stored
    // here.
    host->SetCardOfTheDay(*payload, timeDiff);
    const SDD::CardOfTheDayPayload& card = *payload;
    // With a client clock 2.5 s ahead the retry comes after 2.6 s; 3 s behind gives -2.9, which is
    // raised to 1 s. If the known card and the new one are both 0, the last branch runs and no
    // retry is set.
    if (lookingForNewCard && card.CardOfTheDay == previousCOTD && previousCOTD != 0) {
        // The server has not changed the card yet.
        host->RetryCardOfTheDayInSeconds(std::max(timeDiff + 0.1f, MinimumRetrySeconds));
        host->CardOfTheDayRefreshed(card);
    } else if (card.CardOfTheDay != previousCOTD) {
        const DateTime now = host->CardOfTheDayTime();
        // The remainder is the time since midnight: at 18:00 the wait is 6 h, or 21600 s, and at
        // exactly midnight it is a full day, not 0.
        const int64_t sinceMidnight = now.Ticks() % DateTime::TicksPerDay;
        const int64_t untilMidnight = DateTime::TicksPerDay - sinceMidnight;
        host->CardOfTheDayChanged(card);
        host->RetryCardOfTheDayInSeconds(static_cast<float>(static_cast<double>(untilMidnight) / DateTime::TicksPerSecond));
    } else {
        host->CardOfTheDayRefreshed(card);
    }
}

void VoteForCardOfDayWebRequest::Send(int32_t voteIndex, std::function<void()> callback) {
    callbackAction = std::move(callback);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(PlayerRequestDetail::ApiUrl(engine(), "cardoftheday/{0}/{1}", {std::to_string(voteIndex)}),
                               "GET", BindCallback(&VoteForCardOfDayWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void VoteForCardOfDayWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    engine().log().Info(response->body);
    if (callbackAction) callbackAction();
}

// If the list holds the card twice, the first position counts: in {12, 5, 7, 5}, card 5 gives 1.
int32_t CardOfTheDayVoteIndex(const std::vector<int32_t>& candidates, int32_t chosenCard) noexcept {
    const auto found = std::find(candidates.begin(), candidates.end(), chosenCard);
    return found == candidates.end() ? -1 : static_cast<int32_t>(found - candidates.begin());
}

}  // namespace Quarrystone::Drovn::Game
