/*
 * Checks how request paths are filled in, which server bases are accepted, and how settings and an
 * override combine into the paths an engine uses. The first two tests call the helper functions
 * directly; the others go through WebAPIRequest on a headless engine, whose paths are built on
 * first use and then shared by reference. A refused setting or override returns false, adds a log
 * line and leaves the paths as they were. An accepted override outlives both a rebuild and new
 * settings.
 */
#include "server/server_paths.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/backends/headless/headless_engine.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {
namespace {

TEST(PathFormatter, EncodesEachArgumentAsOnePathSegment) {
    struct Case {
        std::string_view value, encoded;
    } cases[] = {
        {"abc-DEF_0.9~", "abc-DEF_0.9~"},
        {"tok:en@x!$&'()*+,;=", "tok:en@x!$&'()*+,;="},
        {"trace header", "trace%20header"},
        {"a/b?c#d%e", "a%2Fb%3Fc%23d%25e"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    // Encoding works byte by byte with uppercase hex, so the two bytes of one accented letter
    // become two escapes. The percent sign is escaped too, so a value must be passed in raw: one
    // that already held %20 would go out as %2520.
    for (const auto& c : cases) EXPECT_EQ(EncodePathSegment(c.value), c.encoded) << c.value;
    // The slash inside the argument is escaped, so "../x" stays one segment and cannot change the
    // shape of the path.
    EXPECT_EQ(FormatPath("player/{0}/deck/{1}", {"t:k", "../x"}), "player/t:k/deck/..%2Fx");
    // Placeholders go by index, in any order and more than once: {1} gives "b" at both ends and
    // {0} gives "a" between them.
    EXPECT_EQ(FormatPath("player/{1}/{0}/{1}", {"a", "b"}), "player/b/a/b");
    EXPECT_EQ(FormatPath("authenticate", {}), "authenticate");
    // A bad pattern throws instead of sending a half-filled path: an index past the arguments, a
    // name for an index, a brace left open, and a brace never opened.
    EXPECT_THROW(FormatPath("player/{1}", {"a"}), std::invalid_argument);
    EXPECT_THROW(FormatPath("player/{x}", {"a"}), std::invalid_argument);
    EXPECT_THROW(FormatPath("player/{0", {"a"}), std::invalid_argument);
    EXPECT_THROW(FormatPath("player/0}", {"a"}), std::invalid_argument);
}

TEST(ServerBases, OnlyHttpsOrLoopbackHttpEndingWhereTheyMust) {
    EXPECT_TRUE(IsValidApiBase("https://game.example/api/"));
    EXPECT_TRUE(IsValidApiBase("https://game.example:8443/v2/api/"));
    EXPECT_TRUE(IsValidApiBase("http://127.0.0.1:4000/api/"));
    EXPECT_FALSE(IsValidApiBase("http://game.example/api/"));
    // The final slash is required because base and path are joined as they stand, as in the API
    // base followed by "one".
    EXPECT_FALSE(IsValidApiBase("https://game.example/api"));
    EXPECT_FALSE(IsValidApiBase("https://game.example/"));
    EXPECT_FALSE(IsValidApiBase("https://user@game.example/api/"));
    // The text does end in /api/, but as part of a query, so looking at the ending alone is not
    // enough.
    EXPECT_FALSE(IsValidApiBase("https://game.example/api/?x=/api/"));
    EXPECT_FALSE(IsValidApiBase("ftp://game.example/api/"));
    EXPECT_FALSE(IsValidApiBase(""));
    // A file store base has to end in a slash but needs no /api/ before it.
    EXPECT_TRUE(IsValidFileStoreBase("https://files.example/"));
    EXPECT_FALSE(IsValidFileStoreBase("https://files.example"));
    // The host comes back in lower case, without port or IPv6 brackets. An address with a user
    // part yields an empty host.
    EXPECT_EQ(UrlHost("HTTPS://Game.Example:443/api/"), "game.example");
    EXPECT_EQ(UrlHost("http://[::1]:80/api/"), "::1");
    EXPECT_EQ(UrlHost("https://a@b/api/"), "");
}

class ServerPathsTest : public ::testing::Test {
protected:
    Platform::HeadlessEngine eng;
    Platform::Engine& engine() { return eng.engine(); }
};

TEST_F(ServerPathsTest, BuiltOnceFromTheSettings) {
    ServerPaths& first = WebAPIRequest::serverPaths(engine());
    EXPECT_EQ(&first, &WebAPIRequest::serverPaths(engine()));
    EXPECT_EQ(first.APIUrl, ServerSettings{}.apiBase);
    EXPECT_EQ(first.statusUrl, ServerSettings{}.fileStoreBase + "z83-chest/production/status.json");
    EXPECT_EQ(first.newsUrl, ServerSettings{}.fileStoreBase + "z83-chest/production/news.json");
    EXPECT_EQ(first.APIUrl.substr(0, 8), "https://");
    EXPECT_EQ(first.APIUrl.substr(first.APIUrl.size() - 5), "/api/");
}

TEST_F(ServerPathsTest, SettingsThatAreNotSafeAreRefused) {
    // Each call sets one field and leaves the others at their defaults, so the refusal can come
    // only from the field named.
    EXPECT_FALSE(WebAPIRequest::ConfigureServer(engine(), {.apiBase = "http://game.example/api/"}));
    EXPECT_FALSE(WebAPIRequest::ConfigureServer(engine(), {.fileStoreBase = "http://files.example/"}));
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, ServerSettings{}.apiBase);
    EXPECT_EQ(eng.logs().Lines().size(), 2u);
    EXPECT_TRUE(WebAPIRequest::ConfigureServer(engine(), {.apiBase = "https://other.example/api/"}));
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, "https://other.example/api/");
}

TEST_F(ServerPathsTest, OverrideBeforeFirstUseAndAfterARebuild) {
    const std::string moved = "https://game.drovn.example/v9/api/";
    ASSERT_TRUE(WebAPIRequest::OverrideServerPathAPI(engine(), moved));
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, moved);
    // The returned reference is the live object, so this write sticks until the rebuild below. The
    // rebuild restores statusUrl from the settings but puts the override back into APIUrl.
    WebAPIRequest::serverPaths(engine()).statusUrl = "changed";
    WebAPIRequest::InitializeServerPaths(engine());
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, moved);
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).statusUrl,
              ServerSettings{}.fileStoreBase + "z83-chest/production/status.json");
    // New settings keep the override too.
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(engine(), {.overrideHosts = {"game.drovn.example"}}));
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, moved);
}

TEST_F(ServerPathsTest, OverrideToAnUnsafeOrForeignBaseIsRefused) {
    // The last entry begins with an accepted host name but goes on, so hosts must be compared
    // whole and not by prefix.
    for (std::string_view bad : {"", "http://game.drovn.example/api/", "https://evil.example/api/",
                                 "https://game.drovn.example/", "https://game.drovn.example.evil.example/api/"}) {
        EXPECT_FALSE(WebAPIRequest::OverrideServerPathAPI(engine(), bad)) << bad;
    }
    EXPECT_FALSE(WebAPIRequest::dynamicOverrideServerAPIPath(engine()).has_value());
    EXPECT_EQ(WebAPIRequest::serverPaths(engine()).APIUrl, ServerSettings{}.apiBase);
    // One line for each of the five refusals.
    EXPECT_EQ(eng.logs().Lines().size(), 5u);
    EXPECT_EQ(eng.logs().Lines()[0].level, Platform::LogLevel::Error);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
