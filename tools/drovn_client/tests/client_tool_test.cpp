// drovn-client headless: offline trainer battles on the bundled local rules, reproducible from
// the seed and without a request to any server; the exit codes of bad arguments and of a
// native alert.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
namespace fs = std::filesystem;

struct TempFolder {
    TempFolder() {
        std::random_device entropy;
        path = fs::temp_directory_path() / ("drovn-client-" + std::to_string(entropy()) + std::to_string(entropy()));
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome Offline(uint64_t seed, bool autoplay, const fs::path& data, const FakeGameServer& server) {
    ClientOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.autoplay = autoplay;
    options.offlineServer = server.Settings();
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.code = RunClient(options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The program itself, its output and exit code.
// `environment` is a command put before the program's (env ...).
Outcome Program(const std::string& arguments, const std::string& environment = {}) {
    Outcome run;
    const std::string command = environment + " timeout 60 " + std::string(DROVN_CLIENT_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ClientToolTest, TwoOfflineRunsWithOneSeedPlayTheSameBattleAndAskNoServer) {
    FakeGameServer server;
    TempFolder first;
    TempFolder second;
    const Outcome a = Offline(11, true, first.path, server);
    const Outcome b = Offline(11, true, second.path, server);
    ASSERT_EQ(a.code, kClientExitRun) << a.err;
    ASSERT_EQ(b.code, kClientExitRun) << b.err;
    const nlohmann::json one = nlohmann::json::parse(a.out);
    const nlohmann::json two = nlohmann::json::parse(b.out);
    for (const char* field : {"winner", "reason", "frames", "destructionPoints", "finalHash", "wallMs"})
        EXPECT_TRUE(one.contains(field)) << field;
    EXPECT_EQ(one["reason"], "GameComplete");
    EXPECT_GT(one["frames"].get<int64_t>(), 0);
    EXPECT_EQ(one["finalHash"], two["finalHash"]);
    EXPECT_EQ(one["frames"], two["frames"]);
    EXPECT_EQ(one["destructionPoints"], two["destructionPoints"]);
    EXPECT_EQ(server.RequestCount(), 0u);
    // The demo record of player 1 was kept in each data folder.
    EXPECT_TRUE(fs::exists(first.path / "prefs.db"));

    // The seed reaches the battle: another seed, or the local side left idle, plays another one.
    TempFolder third;
    const Outcome c = Offline(12, true, third.path, server);
    ASSERT_EQ(c.code, kClientExitRun) << c.err;
    EXPECT_NE(nlohmann::json::parse(c.out)["finalHash"], one["finalHash"]);
    TempFolder fourth;
    const Outcome idle = Offline(11, false, fourth.path, server);
    ASSERT_EQ(idle.code, kClientExitRun) << idle.err;
    EXPECT_NE(nlohmann::json::parse(idle.out)["finalHash"], one["finalHash"]);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(ClientToolTest, ASecondRunOnOneDataFolderPlaysFromTheKeptRecord) {
    FakeGameServer server;
    TempFolder data;
    const Outcome a = Offline(3, true, data.path, server);
    const Outcome b = Offline(3, true, data.path, server);
    ASSERT_EQ(a.code, kClientExitRun) << a.err;
    ASSERT_EQ(b.code, kClientExitRun) << b.err;
    EXPECT_EQ(nlohmann::json::parse(a.out)["finalHash"], nlohmann::json::parse(b.out)["finalHash"]);
}

TEST(ClientToolTest, BadArgumentsExitTwoWithAMessage) {
    TempFolder data;
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--seed x", "--seed"},
        {"--store http://127.0.0.1:1/", "--store requires --server"},
        {"--data " + data.path.string() + " --server ftp://example.com/api/", "https"},
        {"--data " + data.path.string() + " --server http://example.com/api/", "loopback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = Program(c.arguments);
        EXPECT_EQ(run.code, kClientExitBadArguments);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("{\"winner\""), std::string::npos);
    }
}

TEST(ClientToolTest, AWindowWithoutADisplayExitsTwoWithOneLineNamingTheHeadlessForm) {
    TempFolder data;
    const struct {
        const char* name;
        std::string environment;
    } cases[] = {
        {"no display variable", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        // A display nobody serves: SDL cannot open its video device. (The X library keeps what
        // it allocated for a connection that failed: no leak check there.)
        {"a display nobody serves", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:93 ASAN_OPTIONS=detect_leaks=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Program("--window --autoplay --data " + data.path.string(), c.environment);
        EXPECT_EQ(run.code, kClientExitBadArguments);
        EXPECT_NE(run.out.find("drovn-client: cannot open a window: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("headless without --window"), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

TEST(ClientToolTest, ANativeAlertEndsTheRunWithItsTitleAndText) {
    FakeGameServer server;
    server.Standing(std::string(FakeGameServer::StatusPath),
                    Answer::Json({{"status", "down"}, {"message", {{{"language", "en"}, {"text", "Back at noon"}}}}}));
    TempFolder data;
    const Outcome run = Program("--data " + data.path.string() + " --server " + server.ApiBase() + " --store " + server.FileStoreBase());
    EXPECT_EQ(run.code, kClientExitAlert);
    EXPECT_NE(run.out.find("Server Status: Back at noon"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("{\"winner\""), std::string::npos);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
