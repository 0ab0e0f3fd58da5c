#pragma once
// The account's requests: the tutorial's two chests and gem gift, storing and repairing the
// tutorial's progress, the kingdom and the name, claiming an inbox message (queued), and the
// season's statistics and another player's public profile (sent at once).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/meta_ruleset.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

// "player/{0}/tutorialonechest/" or ".../tutorialtwochest/"; any other number logs
// "Invalid tutorial chest number given: <n>" and sends nothing.
class AwardTutorialChestWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t tutorialChestNumber);

    int32_t chestNum = 0;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/awardtutorialgems/".
class AwardTutorialGemsWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/settutorial/{1}/{2}"; tutorial 0 with 0 actions is the end of the tutorial.
class UpdateTutorialWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(SharedDataDefinitions::Tutorial currentTutorial, int32_t completedActions);

    SharedDataDefinitions::Tutorial current = SharedDataDefinitions::Tutorial::None;
    int32_t completed = 0;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/fixtutorial/{1}/{2}": any reply that reaches it restarts the application.
class FixTutorialWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(SharedDataDefinitions::Tutorial currentTutorial, int32_t completedActions);

    // Restart also when the call ends without a reply (a time-out in battle, a failure that only
    // shows an alert): a skip must never leave the player in the tutorial it left.
    bool restartWithoutReply = false;

protected:
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/setkingdom/{1}".
class SetKingdomWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t kingdomID);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "player/{0}/setnamev2" with "newName".
class SetPlayerNameWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view newName);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/removeinboxmessage/{1}": the grants' presentation, the record, the achievements,
// then the callback; a refusal shows the server's text and does neither.
class RemoveInboxMessageRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view messageid, std::function<void()> callback);

    std::function<void()> callback;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/getseasonstats", not queued; an empty reply calls nothing.
class SeasonStatsWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    using Callback = std::function<void(const std::vector<SharedDataDefinitions::ServerStatTranslation>&)>;
    void Send(Callback callback);

    Callback callback;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "playerpublicprofile/{0}" with the profile id (no session token), not queued.
class PublicProfileWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    using Callback = std::function<void(const SharedDataDefinitions::PlayerProfile&)>;
    void Send(std::string_view playerProfileID, Callback finishAction);

    Callback callback;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game
