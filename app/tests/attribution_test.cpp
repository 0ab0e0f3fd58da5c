// The install-attribution SDK on a logged-in headless client against the fake game server (its
// recording fake): the login gives it the player's id and the package identifier and starts it;
// its conversion answer becomes the held attribution record, which the controller uploads once
// from the menu; an answer while an upload is on its way waits for its own.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_master.h"
#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/services/recording.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::IAttribution;
using Platform::ServiceResult;
using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;
using nlohmann::json;
using Fields = std::map<std::string, std::string>;

// The path carries the session token of the scripted login, so an upload sent under another token
// would not be counted.
constexpr std::string_view UploadPath = "player/session-1/attributiondataupdate";

class AttributionTest : public ::testing::Test {
protected:
    // Runs before any test logs in, because the login hands the id and the package identifier to
    // the SDK and starts it. The social services are emptied first, then given just the identifier
    // that the first test expects back.
    void SetUp() override {
        Testing::ScriptLogin(server);
        GameMaster::Services(client.engine()).attribution = &attribution;
        SocialServices::Of(client.engine()) = {};
        SocialServices::Of(client.engine()).applicationId = "com.example.drovn";
    }
    void TearDown() override { SocialServices::Of(client.engine()) = {}; }

    size_t Uploads() const { return server.RequestsTo(UploadPath).size(); }
    // The record travels as JSON text inside a form field, hence the parse. at() throws when
    // upload `i` has not arrived, so wait on Uploads() first.
    json Uploaded(size_t i) const { return json::parse(server.RequestsTo(UploadPath).at(i).Field("attributionData")); }
    GameMaster::SharedState& Shared() { return GameMaster::Shared(client.engine()); }

    // The server is declared before the client, which is built from it, and so outlives it.
    FakeGameServer server;
    LoggedInClient client{server};
    Platform::RecordingAttribution attribution;
};

// Follows one record through login, SDK start, answer, upload and acknowledgement, then checks
// which later answers count as a change.
TEST_F(AttributionTest, TheLoginStartsTheSdkAndItsConversionReachesTheUploadOnce) {
    server.Standing(UploadPath, Answer::Text("SUCCESS"));
    ASSERT_TRUE(client.LogIn());
    EXPECT_EQ(attribution.customerId, "pp-1");
    EXPECT_EQ(attribution.appId, "com.example.drovn");
    // Exactly one start is pending, so AnswerOldest below can only be answering the one the login
    // made.
    ASSERT_EQ(attribution.starts.Count(), 1u);
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Uploads(), 0u);   // nothing to send before the SDK answers

    // Three known fields and one unknown; the unknown one must leave no trace in the upload.
    ASSERT_TRUE(attribution.starts.AnswerOldest(
        ServiceResult::Success, Fields{{std::string(IAttribution::NetworkField), "Organic"},
                                       {std::string(IAttribution::CampaignField), "summer"},
                                       {std::string(IAttribution::TrackerTokenField), "abc123"},
                                       {"unknown_field", "ignored"}}));
    ASSERT_TRUE(client.RunUntil([&] { return Uploads() == 1; }));
    const auto sent = server.RequestsTo(UploadPath)[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Field("platform"), "Android");
    // Known fields that the SDK did not give are sent as explicit nulls, not left out. Comparing
    // parsed JSON makes key order and spacing irrelevant.
    EXPECT_EQ(Uploaded(0), json::parse(R"({"AdGroup":null,"Campaign":"summer","ClickLabel":null,"Creative":null,)"
                                       R"("Network":"Organic","TrackerName":null,"TrackerToken":"abc123"})"));
    // The server counts the request before the client has handled its reply, so the end of the
    // upload needs a wait of its own.
    ASSERT_TRUE(client.RunUntil([&] { return !Shared().AttributionDataUpdateInProgress; }));
    EXPECT_FALSE(Shared().AttributionDataChanged);

    // The same answer again changes nothing; a new one is sent once more.
    GameMaster::GotAttributionConversion(client.engine(), ServiceResult::Success,
                                         {{std::string(IAttribution::NetworkField), "Organic"},
                                          {std::string(IAttribution::CampaignField), "summer"},
                                          {std::string(IAttribution::TrackerTokenField), "abc123"}});
    // An unwanted upload can only be noticed by giving it time to happen; 50 ms of frames serve
    // for that here and in the other tests.
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Uploads(), 1u);
    GameMaster::GotAttributionConversion(client.engine(), ServiceResult::Success,
                                         {{std::string(IAttribution::NetworkField), "Ads"}});
    ASSERT_TRUE(client.RunUntil([&] { return Uploads() == 2; }));
    EXPECT_EQ(Uploaded(1)["Network"], "Ads");
    // A new answer replaces the whole record: "summer" from the first one is not merged into the
    // second.
    EXPECT_TRUE(Uploaded(1)["Campaign"].is_null());
}

// The server would accept an upload here, so the zero count at the end comes from the client's own
// decision not to send.
TEST_F(AttributionTest, AnAnswerWithoutAttributionSendsNothing) {
    server.Standing(UploadPath, Answer::Text("SUCCESS"));
    ASSERT_TRUE(client.LogIn());
    // The second case carries a usable network name, so it passes only if the result is judged
    // before the fields. The third succeeds but holds nothing the record knows, and must not
    // create an empty record.
    const struct {
        const char* name;
        ServiceResult result;
        Fields fields;
    } cases[] = {
        {"unavailable", ServiceResult::Unavailable, {}},
        {"failed with fields", ServiceResult::Failure, {{std::string(IAttribution::NetworkField), "Organic"}}},
        {"no known field", ServiceResult::Success, {{"other", "x"}}},
    };
    // The cases share one client without a reset, so a record left by one would also fail those
    // after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameMaster::GotAttributionConversion(client.engine(), c.result, c.fields);
        EXPECT_FALSE(Shared().AttributionData.has_value());
        EXPECT_FALSE(Shared().AttributionDataChanged);
    }
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Uploads(), 0u);
    // Once over all three cases: the other two must not be logged as unavailable.
    EXPECT_EQ(client.LogCount("No install attribution: Unavailable"), 1u);
}

TEST_F(AttributionTest, AnAnswerWhileAnUploadIsOnItsWayIsSentAfterIt) {
    // Only the first upload is answered late. The 300 ms hold open the window in which the second
    // record arrives; later uploads get the standing answer at once.
    server.Sequence(UploadPath, {Answer::Text("SUCCESS").After(std::chrono::milliseconds(300))});
    server.Standing(UploadPath, Answer::Text("SUCCESS"));
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(attribution.starts.AnswerOldest(ServiceResult::Success, Fields{{std::string(IAttribution::NetworkField), "First"}}));
    ASSERT_TRUE(client.RunUntil([&] { return Uploads() == 1; }));
    // Without an upload still under way, the second answer would be an ordinary change and the
    // test would prove nothing about overlap.
    ASSERT_TRUE(Shared().AttributionDataUpdateInProgress);
    GameMaster::GotAttributionConversion(client.engine(), ServiceResult::Success,
                                         {{std::string(IAttribution::NetworkField), "Second"}});
    // The first upload's success does not count for the second record.
    ASSERT_TRUE(client.RunUntil([&] { return Uploads() == 2; }));
    EXPECT_EQ(Uploaded(0)["Network"], "First");
    EXPECT_EQ(Uploaded(1)["Network"], "Second");
    ASSERT_TRUE(client.RunUntil([&] { return !Shared().AttributionDataUpdateInProgress; }));
    // The flag falls only with the second record's own success. Had the first success cleared it,
    // "Second" would never have been sent.
    EXPECT_FALSE(Shared().AttributionDataChanged);
    client.RunFor(std::chrono::milliseconds(50));
    // Two records, two uploads: the late reply to the first must not cause a third.
    EXPECT_EQ(Uploads(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
