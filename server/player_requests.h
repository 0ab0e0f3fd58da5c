#pragma once
// What the player's own requests (cards and decks, chests, runes, the store, the account) reach
// of the application controller and its player model coordinator, the helpers they share, and
// the reward presentation of the replies that grant currencies together with cards or chests.
//
// A reply only counts when its status is a success: an error page that a quiet failure policy
// lets through is not a record. Every record installs through the host's RefreshRemotePlayer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "presentation/tutorial.h"
#include "rules/achievements.h"
#include "rules/chest_rules.h"
#include "rules/json/record.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

// Implemented by the application controller; none while no controller exists. Main thread only.
class IPlayerRequestHost {
public:
    virtual ~IPlayerRequestHost() = default;
    // The coordinator's session token (the {0} of the player paths).
    virtual std::string SessionToken() const = 0;
    // The coordinator's current record; null before the login.
    virtual const SharedDataDefinitions::Player* CurrentPlayer() const = 0;
    // Installs a reply's record (null is ignored) and refreshes the screens.
    virtual void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> player) = 0;
    // Passes the reports with new progress on to the games service.
    virtual void ReportAchievements(const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& reports) = 0;
    // The coordinator's main menu; null until the interface is built.
    virtual MainMenuUI* MainMenu() const = 0;
    // The controller's meta rules; null before they arrived.
    virtual const SharedDataDefinitions::MetaRuleset* MetaRules() const = 0;
    // The rename reply: the accepted record with its name, or the server's error code.
    virtual void PlayerNameUpdated(std::unique_ptr<SharedDataDefinitions::Player> player, std::string newName) = 0;
    virtual void PlayerNameRejected(std::string_view errorCode) = 0;
    // The social manager hears that the tutorial is over (its games-service sign-in).
    virtual void TutorialFinished() = 0;
    // Reschedules the local notifications from the current record.
    virtual void SchedulePlayerNotifications() = 0;
};

struct PlayerRequestServices {
    IPlayerRequestHost* host = nullptr;
};
PlayerRequestServices& PlayerRequests(Platform::Engine& engine);

namespace PlayerRequestDetail {

IPlayerRequestHost* Host(Platform::Engine& engine);
// The API base and the template formatted with the session token as {0} and `args` after it.
std::string ApiUrl(Platform::Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args = {});
// "True" or "False", as the server reads booleans in paths.
std::string_view BoolText(bool value) noexcept;

// A success reply read as T; none (with a warning) for an error status or a body that is not T.
template <class T>
std::optional<T> ReadReply(Platform::Engine& engine, const Platform::HttpResponse* response, std::string_view what) {
    if (!response || !response->IsSuccess()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

// The reply's record installed, when there is a host.
void Install(Platform::Engine& engine, std::unique_ptr<SharedDataDefinitions::Player> player);
void ReportAchievements(Platform::Engine& engine,
                        const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& reports);
// The host's localized text of the key; the key itself when the table has none.
std::string Localized(Platform::Engine& engine, std::string_view key);
// The info popup, closable and without buttons.
void ShowInfo(Platform::Engine& engine, std::string_view text, std::string_view title);
// The tutorial driver's event, when the driver exists.
void TutorialEvent(Platform::Engine& engine, SharedDataDefinitions::Tutorial tutorial, TutorialAction action);
ChestPopupUI* ChestPopup(Platform::Engine& engine);
// The world position of a shop image; none without the image.
std::optional<glm::vec3> WorldPosition(const Platform::Ref<Platform::GameObject>& image);

}  // namespace PlayerRequestDetail

// ----- the reward presentation -----

enum class RewardVariant : int32_t { RuneRankAward, InboxClaim, DailyDeal, SpecialOffer };

// The fly-in start points, in the menu's world coordinates.
inline constexpr glm::vec3 GoldRewardOrigin{0, 0, 0};
inline constexpr glm::vec3 GemRewardOrigin{1.5f, -1, 0};
inline constexpr glm::vec3 XpRewardOrigin{0, 0, 0};
inline constexpr glm::vec3 DustRewardOrigin{1.5f, 1, 0};
inline constexpr glm::vec3 RuneRewardOrigin{0, 0, 0};

// Whether a reply grants anything: a positive amount, or a chest or card list that is present
// (even empty). The rune rank award and the inbox claim present only such replies.
bool GrantsAnything(const SharedDataDefinitions::GenericRewardPayload& payload) noexcept;

// The header counters animate first (under the input blocker and the scroll lock -100 when
// cards or chests follow the amounts), then the chest popup queues the cards and chests. The
// payload's lists and record are copied for the end of the animation, so the caller may install
// the record at once. Nothing without a main menu.
void RunRewardPresentation(Platform::Engine& engine, RewardVariant variant,
                           const SharedDataDefinitions::GenericRewardPayload& payload, IOfferSource* offerSource = nullptr);

}  // namespace Quarrystone::Drovn::Game
