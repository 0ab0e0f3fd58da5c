#pragma once
// The clan requests: read a clan, create one, join one, the clan chat token, the two clan
// searches, a card donation and the clan chest. All but the clan read and the chat token go
// through the one-at-a-time queue. Replies with a player's record install it through the
// player host's RefreshRemotePlayer; what belongs to the coordinator's clan state (the player's
// clan, the chat, the held rune upgrade announcements) goes through the clan host.
//
// A reply only counts when its status is a success: an error page is neither a record nor a
// chat token (the token would send the session token to whatever host the page names).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/clan.h"
#include "rules/clan_message.h"
#include "rules/shared_enums.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

// The player model coordinator's clan state, as the clan replies reach it. Implemented by the
// application controller; none while no coordinator exists. Main thread only.
class IClanRequestHost {
public:
    virtual ~IClanRequestHost() = default;
    // The coordinator the screens are set up with.
    virtual PlayerModelCoordinator* Coordinator() = 0;
    // A new or joined clan becomes the player's clan.
    virtual void SetPlayerClan(SharedDataDefinitions::Clan clan) = 0;
    virtual void GotClanChatToken(std::string chatToken, std::string sessionToken) = 0;
    // The coordinator's clan message dispatch, as if the message had come over the chat.
    virtual void HandleClanMessage(const SharedDataDefinitions::ClanMessage& message) = 0;
    virtual void RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) = 0;
    // Whether a rune upgrade announcement is held for the rune and its player half has arrived.
    virtual bool RuneUpgradeHeldWithPlayerHalf(int32_t runeId) const = 0;
};

struct ClanRequestServices {
    IClanRequestHost* host = nullptr;
};
ClanRequestServices& ClanRequests(Platform::Engine& engine);

// Whether a chat token names a chat server: "clanGUID:host:port:chatGUID" with a host and a
// decimal port 1–65535.
bool IsClanChatToken(std::string_view token) noexcept;

// Sorts a search reply's clans in place: names A–Z or Z–A (an absent name first in A–Z), most
// members first, or (Score and any other value) highest score first. Equal clans keep their
// order.
void SortClans(std::vector<SharedDataDefinitions::Clan>& clans, SharedDataDefinitions::ClanSearchSortOrder sorting);

// "clans/getclaninfo/{0}/{1}" (clan id, session token): not queued, FireAndForget. The callback
// sees only a success; a rune id other than 0 reports the clan's half of that rune's upgrade,
// whatever the reply.
class ClanInfoWebRequest final : public WebAPIRequest {
public:
    using Callback = std::function<void(const SharedDataDefinitions::ClanInfoPayload&)>;
    using WebAPIRequest::WebAPIRequest;
    void Send(std::string_view clanID, Callback finishAction, int32_t runeId);

    Callback callback;
    int32_t runeId = 0;
    // Runs instead of the callback when the lookup ends without a clan record (no reply, a refusal
    // or an unreadable one).
    std::function<void()> failed;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

struct CreateClanOptions {
    std::string clanName{};
    SharedDataDefinitions::ClanLocationType locType = SharedDataDefinitions::ClanLocationType::International;
    std::string locString{};
    std::string desc{};
    int32_t icon = 0;
    int32_t background = 0;
    int32_t border = 0;
    int32_t minTier = 0;
    SharedDataDefinitions::ClanRecruitmentType recruitment = SharedDataDefinitions::ClanRecruitmentType::Public;
    int32_t inactiveDaysAutoKick = 0;
    int32_t inactiveDaysAutoDemote = 0;
    bool useGems = false;
};

// POST "clans/createclan/{0}": a created clan becomes the player's, the clan screen is set up
// for it and the chat token is asked for; a refused creation shows the reply's error as the
// menu's floating text.
class CreateClanWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(const CreateClanOptions& options);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "clans/joinclan/{0}/{1}" (clan id, session token), TimeoutRetryErrorRestart. A join from an
// inbox invitation (`mID`) removes the invitation when it succeeded or the clan is full.
class JoinClanWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view clanID, std::optional<std::string> messageID = std::nullopt);

    std::optional<std::string> mID;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "clans/getclanchattoken/{0}": not queued, ClanChatRetry (no reply: the connect is tried again
// after 10 s). The body text, untrimmed, is the token.
class JoinClanChatWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "clans/defaultclansearch/" + session token: the clan browser's first list.
class SearchClansDefaultWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(SharedDataDefinitions::ClanLocationType locType, std::string_view locCountry, std::string_view locContinent,
              SharedDataDefinitions::ClanSearchSortOrder sorting);

    SharedDataDefinitions::ClanSearchSortOrder sorting = SharedDataDefinitions::ClanSearchSortOrder::NameAZ;

protected:
    // No answer, or a policy that ended the call: the browser stops waiting.
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

struct ClanSearchOptions {
    std::string searchString{};
    int32_t minScore = 0;
    int32_t maxScore = 0;
    SharedDataDefinitions::ClanLocationType locType = SharedDataDefinitions::ClanLocationType::All;
    std::string locCountry{};
    std::string locContinent{};
    int32_t minMembers = 0;
    int32_t maxMembers = 0;
    bool isOpen = false;
    bool isPrivate = false;
    bool isClosed = false;
    SharedDataDefinitions::ClanSearchSortOrder sorting = SharedDataDefinitions::ClanSearchSortOrder::NameAZ;
};

// POST "clans/searchclans/" + session token: the clan browser's search with its options.
class SearchClansWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(const ClanSearchOptions& options);

    SharedDataDefinitions::ClanSearchSortOrder sorting = SharedDataDefinitions::ClanSearchSortOrder::NameAZ;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/donatecards/{1}/{2}" (session token, donation request message id, quantity),
// TimeoutRetryErrorRestart.
class DonateCardWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(bool refreshDonateButtons, std::string_view donationRequestMessageId, int32_t quantity);

    bool refreshDonateButtons = false;
    int32_t previousLevel = 0;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/openclanchest": opens the chest popup waiting for the meta rules' "Clan" chest
// first.
class OpenClanChestWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game
