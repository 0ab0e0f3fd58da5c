// Device events, traces, news and localized messages: the event's JSON with its nulls, the
// device details' preference, the trace's path, the news body, and the language rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "server/device_requests.h"
#include "server/session_requests.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Supplies the fields common to all device events from a plain value. Tests edit basics directly,
// and each query returns a copy, so a change affects the events sent after it.
class FixedEventSource final : public IDeviceEventSource {
public:
    SDD::DeviceEvent DeviceEventBasics() const override { return basics; }
    SDD::DeviceEvent basics;
};

// Gives the device requests a private preference store and a fixed event source. Both are handed
// over as raw pointers, so the fixture keeps ownership and has to withdraw them itself.
class DeviceRequestsTest : public ServerCallTest {
protected:
    DeviceRequestsTest()
        : dir_(std::filesystem::temp_directory_path() / ("drovn-device-" + std::to_string(std::random_device{}()))),
          prefs_(dir_ / "prefs.db", eng.log()) {
        WebAPIRequest::Services(engine()).prefs = &prefs_;
        DeviceEvents(engine()).source = &source;
        source.basics.DeviceIDHash = "device-1";
        source.basics.Seconds = 2.5f;
        source.basics.RunNumber = 4;
        source.basics.Build = "1.15.76";
    }
    ~DeviceRequestsTest() override {
        // The members are destroyed after this body, so the engine must lose its pointers to them
        // first.
        WebAPIRequest::Services(engine()).prefs = nullptr;
        DeviceEvents(engine()).source = nullptr;
        // The overload taking an error code reports a failed removal instead of throwing, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Fills in the device half and leaves Player unset, which shows up as "Player":null in the
    // JSON checked below.
    static SDD::UserData DeviceData() {
        SDD::UserData data;
        data.Device = SDD::DeviceDetails{.Type = "Handheld", .Model = "M1", .OS = "OS 1", .SystemMem = 4096, .GraphicsMem = 1024};
        return data;
    }

    // Declared before prefs_ because members are initialized in this order and the preference path
    // is built from it.
    std::filesystem::path dir_;
    Platform::Preferences prefs_;
    FixedEventSource source;
};

TEST_F(DeviceRequestsTest, TheEventGoesAsJsonWithItsKeysInOrderAndItsNulls) {
    server.Standing("recorddeviceevent", Answer::Json(json::object()));
    // An unset value must appear as "Seconds":null; leaving the key out would fail the comparison.
    source.basics.Seconds.reset();   // timing invalid after a pause
    std::make_shared<SendDeviceEvent>(engine())->Send("CLIENT_INTERACTIBLE", std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    const RecordedRequest sent = server.Requests().front();
    EXPECT_EQ(sent.method, "POST");
    // Compared as text and not as parsed JSON, because parsing would hide the key order. The event
    // name sits between RunNumber and Build although it comes from Send and not from the basics.
    EXPECT_EQ(sent.Field("deviceEvent"), R"({"DeviceIDHash":"device-1","Seconds":null,"RunNumber":4,)"
                                         R"("EventName":"CLIENT_INTERACTIBLE","Build":"1.15.76","UserData":null})");
}

// The preference changes when two things meet: the event carried device details and the server
// answered with success. The three rows take away one condition at a time.
TEST_F(DeviceRequestsTest, DeviceDetailsAreMarkedSentOnlyWhenTheServerTookThem) {
    struct Case {
        const char* name;
        Answer answer;
        bool withDetails;
        // The expected preference after the reply: 1 for marked as sent, 0 for still to send.
        int stored;
    };
    const Case cases[] = {
        {"success with details", Answer::Json(json::object()), true, 1},
        {"error with details", Answer::Status(400), true, 0},
        {"success without details", Answer::Json(json::object()), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, as the 1 stored by the first row would otherwise carry over into the
        // next ones.
        prefs_.SetInt(PrefKeys::SentDeviceDetailMetric, 0);
        server.Standing("recorddeviceevent", c.answer);
        const size_t before = server.RequestCount();
        SDD::UserData player;
        // User data is present here but has only the player half, so the flag must depend on
        // Device and not on whether any user data was given.
        player.Player = SDD::PlayerDetails{.PublicProfileID = "pp-1"};
        auto event = std::make_shared<SendDeviceEvent>(engine());
        event->Send("CLIENT_START", c.withDetails ? DeviceData() : player);
        // The flag on the request is set at sending, before any reply. The stored preference is
        // what waits for the answer.
        EXPECT_EQ(event->sentDeviceDetail, c.withDetails);
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == before + 1; }));
        // The server counts a request on arrival, before the client has handled the reply. The
        // pause gives the reply time to take effect, and two rows expect no change that could be
        // waited for.
        RunFor(std::chrono::milliseconds(30));
        EXPECT_EQ(prefs_.GetInt(PrefKeys::SentDeviceDetailMetric, 0), c.stored);
    }
    // The first recorded request belongs to the first row, the one with full device details.
    const std::string first = server.Requests().front().Field("deviceEvent");
    EXPECT_EQ(first.substr(first.find("\"UserData\"")),
              R"("UserData":{"Device":{"Type":"Handheld","Model":"M1","OS":"OS 1","SystemMem":4096,"GraphicsMem":1024},)"
              R"("Player":null}})");
}

TEST_F(DeviceRequestsTest, ATraceCarriesTheTokenAndHeaderInItsPathAndTheMessageAsAField) {
    // A session host for this test alone. The trace needs its token for the path, and the
    // remaining overrides do nothing or return neutral values.
    class Token final : public ISessionHost {
    public:
        std::string SessionToken() const override { return "tok-1"; }
        std::string ChallengesHash() const override { return {}; }
        void GotServerPing(const SDD::ServerPingPayload&) override {}
        void RefreshRemotePlayer(std::unique_ptr<SDD::Player>) override {}
        int32_t PlayerLevel() const override { return 0; }
        void ActionQueueProcessed(SDD::ProcessActionQueuePayload, int32_t, bool, int32_t) override {}
    } token;
    Session(engine()).host = &token;
    // Answered with an error on purpose, since the test is about what follows a failed trace.
    server.Standing("maintenance/trace/tok-1/Relay Server Unresponsive", Answer::Status(500));
    auto trace = std::make_shared<WebTraceMessage>(engine());
    // A limit of 5 is set on the request, and still a 500 leads to no second attempt, as the
    // request count below shows.
    EXPECT_EQ(trace->retryLimit, 5);
    trace->Send("Relay Server Unresponsive", "Failed connection to relay server.");
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    // Leaves time for a retry to show up before the requests are counted.
    RunFor(std::chrono::milliseconds(30));
    // The token is a local object, so the session must not keep pointing at it after the test.
    Session(engine()).host = nullptr;
    EXPECT_EQ(server.RequestCount(), 1u) << "a trace is never retried";
    const RecordedRequest sent = server.Requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/api/maintenance/trace/tok-1/Relay Server Unresponsive");
    EXPECT_EQ(sent.Field("message"), "Failed connection to relay server.");
    // A failed trace stays silent: the player sees no alert about it.
    EXPECT_EQ(host.alertsShown, 0);
}

TEST_F(DeviceRequestsTest, TheNewsScreenGetsOnlyANonEmptySuccessBody) {
    struct Case {
        const char* name;
        Answer answer;
        // The bodies passed to the callback. An empty list means it was not called at all, which
        // differs from a call with an empty text.
        std::vector<std::string> got;
    };
    // The 404 row has a body with text in it, so a check for emptiness alone would let it through;
    // the status has to count as well.
    const Case cases[] = {
        {"a document", Answer::Text(R"({"news":[]})"), {R"({"news":[]})"}},
        {"empty", Answer::Text(""), {}},
        {"an error page", Answer::Text("<html>not found</html>", 404), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing("/z83-chest/production/news.json", c.answer);
        std::vector<std::string> got;
        const size_t before = server.RequestCount();
        // The body arrives as a view that does not own its characters, so it is copied into a
        // string for the later comparison.
        std::make_shared<GetNewsWebRequest>(engine())->Send([&](std::string_view body) { got.emplace_back(body); });
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == before + 1; }));
        RunFor(std::chrono::milliseconds(30));
        EXPECT_EQ(got, c.got);
    }
}

TEST_F(DeviceRequestsTest, TheRouteCheckMarksTheRouteChecked) {
    server.Standing("usechinaroute", Answer::Json({{"UseChinaRoute", false}}));
    EXPECT_FALSE(UseChinaRouteWebRequest::chinaChecked(engine()));
    std::make_shared<UseChinaRouteWebRequest>(engine())->Send();
    // The flag is set by the reply's handling, so waiting on it also proves that a "false" answer
    // counts as checked.
    ASSERT_TRUE(RunUntil([&] { return UseChinaRouteWebRequest::chinaChecked(engine()); }));
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, server.ApiBase()) << "the rebuilt paths keep the settings";
}

TEST(ExtractLocalizedMessageTest, TheOwnLanguageWinsWhereverItStandsAndEnglishFillsIn) {
    struct Case {
        const char* name;
        std::string json;
        std::string language;
        std::string expected;
    };
    // Shared by the first two rows. English stands first, so "FR" giving "B" shows that the walk
    // goes on past the fallback and that case is ignored.
    const std::string enFr = R"({"message":[{"language":"en","text":"A"},{"language":"fr","text":"B"}]})";
    // An entry in the wanted language replaces what was found before, so the later of two wins:
    // "B1" then "B2" gives "B2". In the broken-entry row "A" is kept as the fallback, the number 7
    // as a language stops the walk, and the French "B" behind it is not reached. Input that is not
    // JSON or has no message list gives an empty text and not an error.
    const Case cases[] = {
        {"own language after English, code in upper case", enFr, "FR", "B"},
        {"no entry in the language: English", enFr, "de", "A"},
        {"own language first", R"({"message":[{"language":"fr","text":"B"},{"language":"en","text":"A"}]})", "fr", "B"},
        {"an empty English text is passed over", R"({"message":[{"language":"en","text":""},{"language":"en","text":"C"}]})",
         "de", "C"},
        {"two entries in the language: the later", R"({"message":[{"language":"fr","text":"B1"},{"language":"fr","text":"B2"}]})",
         "fr", "B2"},
        {"neither", R"({"message":[{"language":"es","text":"E"}]})", "de", ""},
        {"not JSON", "not json at all", "en", ""},
        {"no list", R"({"other":1})", "en", ""},
        {"a broken entry ends the walk with what was found",
         R"({"message":[{"language":"en","text":"A"},{"language":7,"text":"X"},{"language":"fr","text":"B"}]})", "fr", "A"},
        {"other keys are ignored", R"({"id":3,"message":[{"language":"de","text":"D","extra":true}]})", "DE", "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractLocalizedMessage::Extract(c.json, c.language), c.expected);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
