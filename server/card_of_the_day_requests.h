#pragma once
// The card of the day: its fetch, which also measures the client clock against the server's and
// schedules the next fetch, and the vote for tomorrow's card. Neither is queued.
//
// The schedule: a new card waits for the next midnight of the card clock; the same card while
// a new one is awaited retries after the measured clock offset plus 0.1 s, but never sooner than
// MinimumRetrySeconds, so a client clock behind the server's does not fetch again and again.

#include <cstdint>
#include <functional>
#include <string_view>

#include "rules/json/date_time.h"
#include "rules/store_state.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

// What the card-of-the-day replies reach of the application controller and its player model
// coordinator; none while either is missing. Main thread only.
class ICardOfTheDayHost {
public:
    virtual ~ICardOfTheDayHost() = default;
    // The coordinator's latest card of the day; null before the first reply.
    virtual const SharedDataDefinitions::CardOfTheDayPayload* CardOfTheDayInfo() const = 0;
    // The controller's client clock.
    virtual Platform::UtcTime ClientTimeUTC() const = 0;
    // Stores the reply and the client clock minus the reply's time, in seconds.
    virtual void SetCardOfTheDay(SharedDataDefinitions::CardOfTheDayPayload payload, float timeDiff) = 0;
    // The client clock moved onto the card-of-the-day reply's time base.
    virtual DateTime CardOfTheDayTime() const = 0;
    virtual void RetryCardOfTheDayInSeconds(float seconds) = 0;
    virtual void CardOfTheDayChanged(const SharedDataDefinitions::CardOfTheDayPayload& payload) = 0;
    virtual void CardOfTheDayRefreshed(const SharedDataDefinitions::CardOfTheDayPayload& payload) = 0;
};

struct CardOfTheDayServices {
    ICardOfTheDayHost* host = nullptr;
};
CardOfTheDayServices& CardOfTheDay(Platform::Engine& engine);

// GET "getcardoftheday" (no session token); FireAndForget.
class GetCardOfTheDayWebRequest final : public WebAPIRequest {
public:
    static constexpr float MinimumRetrySeconds = 1.0f;

    using WebAPIRequest::WebAPIRequest;

    // Keeps the flag and the card known now, sends, then marks a fetch in progress.
    void Send(bool lookingForNewCard);

    // Class-wide: a fetch is out (until its reply is handled or it ends without one); the
    // coordinator waits to send the next fetch.
    static bool& requestInProgress(Platform::Engine& engine);
    static bool& requestScheduled(Platform::Engine& engine);

    bool lookingForNewCard = false;
    int32_t previousCOTD = -1;

protected:
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// GET "cardoftheday/{0}/{1}" (session token, the chosen card's position in the candidate list
// or -1); ErrorRestart. The reply's text is logged, then the callback runs.
class VoteForCardOfDayWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(int32_t voteIndex, std::function<void()> callback);

    std::function<void()> callbackAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// The vote index of `chosenCard` in the candidate list as it was received: its position from 0,
// or -1 when the list lacks it.
int32_t CardOfTheDayVoteIndex(const std::vector<int32_t>& candidates, int32_t chosenCard) noexcept;

}  // namespace Quarrystone::Drovn::Game
