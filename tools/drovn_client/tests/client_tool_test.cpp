// drovn-client headless: offline trainer battles on the bundled local rules, reproducible from
// the seed and without a request to any server; the exit codes of bad arguments and of a
// native alert.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "app/headless/headless_client_kit.h"
#include "visuals/audio_template.h"
#include "platform/audio/audio.h"
#include "platform/backends/headless/headless_engine.h"
#include "rules/json/record.h"
#include "rules/names.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "platform/log/logger.h"
#include "platform/prefs/preferences.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_replay/replay_tool.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/sprite_manager.h"
#include "tools/drovn_client/tests/support/client_process.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
namespace fs = std::filesystem;
using Game::Testing::TempFolder;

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
    const Outcome a = Offline(11, true, first.path(), server);
    const Outcome b = Offline(11, true, second.path(), server);
    ASSERT_EQ(a.code, kClientExitRun) << a.err;
    ASSERT_EQ(b.code, kClientExitRun) << b.err;
    const nlohmann::json one = nlohmann::json::parse(a.out);
    const nlohmann::json two = nlohmann::json::parse(b.out);
    for (const char* field : {"winner", "localPlayer", "reason", "frames", "destructionPoints", "finalHash", "wallMs"})
        EXPECT_TRUE(one.contains(field)) << field;
    EXPECT_EQ(one["reason"], "GameComplete");
    EXPECT_EQ(one["localPlayer"], "Player0");  // the trainer battle's own side
    EXPECT_GT(one["frames"].get<int64_t>(), 0);
    EXPECT_EQ(one["finalHash"], two["finalHash"]);
    EXPECT_EQ(one["frames"], two["frames"]);
    EXPECT_EQ(one["destructionPoints"], two["destructionPoints"]);
    EXPECT_EQ(server.RequestCount(), 0u);
    // Every sound it played was there, every card it drew had a face.
    for (const char* missing : {"but it was not found", "outside cardSprites"})
        EXPECT_EQ(a.err.find(missing), std::string::npos) << a.err;
    // The demo record of player 1 was kept in each data folder.
    EXPECT_TRUE(fs::exists(first.path() / "prefs.db"));

    // The seed reaches the battle: another seed, or the local side left idle, plays another one.
    TempFolder third;
    const Outcome c = Offline(12, true, third.path(), server);
    ASSERT_EQ(c.code, kClientExitRun) << c.err;
    EXPECT_NE(nlohmann::json::parse(c.out)["finalHash"], one["finalHash"]);
    TempFolder fourth;
    const Outcome idle = Offline(11, false, fourth.path(), server);
    ASSERT_EQ(idle.code, kClientExitRun) << idle.err;
    EXPECT_NE(nlohmann::json::parse(idle.out)["finalHash"], one["finalHash"]);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// What the client draws and plays has placeholders: a card face for every card of the bundled
// rules, naming it, and a tone for every sound the battle display and its end screen play.
TEST(ClientToolTest, EveryBundledCardHasAFaceAndEverySoundTheBattleDisplayPlaysIsBundled) {
    Platform::HeadlessEngine eng(Platform::HeadlessConfig{});
    Platform::Engine& engine = eng.engine();
    Platform::GameObject& spritesRoot = engine.CreateObject("SpriteManager");
    Game::HeadlessClientKit().spriteManager(spritesRoot);
    const Game::SpriteManager& sprites = *spritesRoot.Find<Game::SpriteManager>();
    std::ifstream rulesFile(BundledDataDirectory() / "rules" / "battle_rules.json");
    const nlohmann::json rules = nlohmann::json::parse(rulesFile);
    ASSERT_FALSE(rules["Cards"].empty());
    for (const nlohmann::json& card : rules["Cards"]) {
        const int32_t id = card["CardId"].get<int32_t>();
        SCOPED_TRACE(id);
        ASSERT_GE(id, 0);
        ASSERT_LT(static_cast<size_t>(id), sprites.cardSprites.size());
        ASSERT_LT(static_cast<size_t>(id), SharedDataDefinitions::Names::CardNames.size());
        EXPECT_EQ(sprites.cardSprites[static_cast<size_t>(id)],
                  "cards/" + std::string(SharedDataDefinitions::Names::CardNames[static_cast<size_t>(id)]) + "/-1");
    }

    const Game::Visuals::AudioManagerLook look;
    std::vector<std::string> bundled = look.interfaceSounds;
    for (const std::string& music : {look.mainMenuMusic, look.inGameMusic, look.victoryMusic, look.defeatMusic, look.victoryCheer})
        bundled.push_back(music);
    Game::GameplayHud& hud = *engine.Instantiate(Game::GameplayTemplate()).Find<Game::GameplayHud>();
    Game::EndGameUI& end = *engine.Instantiate(hud.endOfBattle->endGameUITemplate).Find<Game::EndGameUI>();
    std::vector<std::string> played = {hud.hand->playCardSfx, hud.hand->stageCardSfx, hud.hand->unstageCardSfx, hud.hand->discardCardSfx,
                                       hud.hand->drawCardSfx, hud.units->unitSpawnSuccessSfx, hud.units->unitSpawnFailedSfx,
                                       hud.battleClock->gatesSfx, end.endGameSound, end.towerShieldBlueSound,
                                       end.towerShieldRedSound, end.castleShieldBlueSound, end.castleShieldRedSound,
                                       end.victorySound, end.defeatSound, end.drawSound};
    for (const auto& button : hud.units->spawnButtons) {
        played.push_back(button->playedSfx);
        played.push_back(button->failedSfx);
    }
    for (const Game::RuneActivationUI* rune : {hud.runes->playerRune.get(), hud.runes->opponentRune.get()}) {
        ASSERT_NE(rune, nullptr);
        played.insert(played.end(), {rune->runeAvailableSound, rune->activationStartSound, rune->activationHitSound});
    }
    for (const std::string& name : played) EXPECT_NE(std::find(bundled.begin(), bundled.end(), name), bundled.end()) << name;
}

TEST(ClientToolTest, ASecondRunOnOneDataFolderPlaysFromTheKeptRecord) {
    FakeGameServer server;
    TempFolder data;
    const Outcome a = Offline(3, true, data.path(), server);
    const Outcome b = Offline(3, true, data.path(), server);
    ASSERT_EQ(a.code, kClientExitRun) << a.err;
    ASSERT_EQ(b.code, kClientExitRun) << b.err;
    EXPECT_EQ(nlohmann::json::parse(a.out)["finalHash"], nlohmann::json::parse(b.out)["finalHash"]);
}

TEST(ClientToolTest, ARealtimeRunShowsTheBattlesProgressOnStandardError) {
    FakeGameServer server;
    TempFolder data;
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 7;
    options.autoplay = true;
    options.realtime = true;
    options.offlineServer = server.Settings();
    options.frameLimit = 300;  // fifteen seconds on the wall clock: the menu, the battle's loading, some battle
    std::ostringstream out;
    std::ostringstream err;
    RunClient(options, out, err);
    const std::string progress = "drovn-client: battle at 0:05 (frame 100), destruction points ";
    EXPECT_NE(err.str().find(progress), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("battle at 0:00"), std::string::npos) << err.str();  // not before five seconds
    EXPECT_EQ(err.str().find("battle at 0:06"), std::string::npos) << err.str();  // five seconds apart
}

TEST(ClientToolTest, PreferencesThatCannotBeKeptAreNamedOnTheErrorStream) {
    FakeGameServer server;
    TempFolder elsewhere;
    fs::create_directories(elsewhere.path());
    const fs::path target = elsewhere.path() / "not-yours";
    { std::ofstream(target) << "kept"; }
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a folder", [](const fs::path& prefs) { fs::create_directories(prefs); }},
        {"a symbolic link", [&](const fs::path& prefs) { fs::create_symlink(target, prefs); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        fs::create_directories(data.path());
        c.make(data.path() / "prefs.db");
        const Outcome run = Offline(5, true, data.path(), server);
        // The battle is played on preferences that last for this run only, and the run says so.
        EXPECT_EQ(run.code, kClientExitRun) << run.err;
        EXPECT_NE(run.err.find("drovn-client: error: Preferences file " + (data.path() / "prefs.db").string()),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("its values last for this run only"), std::string::npos) << run.err;
    }
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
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
        {"--data " + data.path().string() + " --server ftp://example.com/api/", "https"},
        {"--data " + data.path().string() + " --server http://example.com/api/", "loopback"},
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
        const Outcome run = Program("--window --autoplay --data " + data.path().string(), c.environment);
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
    const Outcome run = Program("--data " + data.path().string() + " --server " + server.ApiBase() + " --store " + server.FileStoreBase());
    EXPECT_EQ(run.code, kClientExitAlert);
    EXPECT_NE(run.out.find("Server Status: Back at noon"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("{\"winner\""), std::string::npos);
}

TEST(ClientToolTest, OddCommandLinesAndAStoredRecordThatIsNotJson) {
    const struct {
        const char* name;
        std::string arguments;   // after "--data <folder>" unless they name --data themselves
        std::function<void(const fs::path& data)> prepare;
        int code;
        std::string message;     // in the output (standard error follows standard output)
    } cases[] = {
        // A seed that is not a 64-bit unsigned number is refused, not wrapped or saturated.
        {"a negative seed", "--seed -1", nullptr, kClientExitBadArguments, "--seed -1 is not a number from 0 to 18446744073709551615"},
        {"2^64", "--seed 18446744073709551616", nullptr, kClientExitBadArguments, "--seed 18446744073709551616 is not a number"},
        {"10^23", "--seed 100000000000000000000000", nullptr, kClientExitBadArguments, "is not a number"},
        {"an exponent", "--seed 1e23", nullptr, kClientExitBadArguments, "--seed 1e23 is not a number"},
        {"a sign", "--seed +5", nullptr, kClientExitBadArguments, "--seed +5 is not a number"},
        {"an empty data folder", "--data ''", nullptr, kClientExitBadArguments, "--data names no folder"},
        // A folder that cannot be made, or a file in its place: the refusal names the reason.
        {"a data folder in /proc", "--data /proc/nope", nullptr, kClientExitBadArguments,
         "cannot use the data folder /proc/nope: No such file or directory"},
        {"a file as the data folder", "--data /dev/null", nullptr, kClientExitBadArguments,
         "cannot use the data folder /dev/null: "},
        // The battle is played on a new demo record; the old text is kept beside the preferences.
        {"a stored record that is not JSON", "--seed 18446744073709551615 --autoplay",
         [](const fs::path& data) {
             fs::create_directories(data);
             Platform::Logger log;
             Platform::Preferences prefs(data / "prefs.db", log);
             prefs.SetString("player_model_1", "{not a record");
             prefs.Save();
         },
         kClientExitRun, "and started a new demo record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        if (c.prepare) c.prepare(data.path());
        const bool namesData = c.arguments.find("--data") != std::string::npos;
        const Outcome run = Program((namesData ? "" : "--data " + data.path().string() + " ") + c.arguments);
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("{\"winner\"") != std::string::npos, c.code == kClientExitRun) << run.out;
        if (c.prepare) {
            const fs::path aside = data.path() / "prefs.db.player_model_1.broken";
            EXPECT_EQ(Testing::ReadFile(aside), "{not a record");
            EXPECT_NE(run.out.find("kept it as " + aside.string()), std::string::npos) << run.out;
        }
    }
}

TEST(ClientToolTest, ARefusedConnectionIsNamedAsSuch) {
    // A port nothing listens on: the status request is refused at once, every attempt.
    int port = 0;
    {
        FakeGameServer gone;
        port = gone.http().Port();
    }
    TempFolder data;
    const std::string api = "http://127.0.0.1:" + std::to_string(port) + "/api/";
    const Outcome run = Program("--data " + data.path().string() + " --server " + api);
    EXPECT_EQ(run.code, kClientExitAlert) << run.out;
    EXPECT_NE(run.out.find("drovn-client: warning: Request failed (Connection refused): http://127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Request Timed Out!"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drovn-client: Server Status: Cannot reach server."), std::string::npos) << run.out;
}

// Polls until the process's standard error holds the text; false when it ends first or after a
// minute.
bool WaitForError(Testing::ClientProcess& process, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (process.err().find(text) == std::string::npos) {
        if (process.Poll() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Waits for the process to end; false after a minute.
bool WaitForEnd(Testing::ClientProcess& process) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!process.Poll()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ClientToolTest, ACtrlCOnAHeadlessRunPrintsTheBattleSoFar) {
    TempFolder data;
    fs::create_directories(data.path());
    Testing::ClientProcess run(data.path(), "run", {"--data", (data.path() / "client").string(), "--autoplay", "--realtime"});
    ASSERT_TRUE(WaitForError(run, "battle at 0:05")) << run.err();
    run.Signal(SIGINT);
    ASSERT_TRUE(WaitForEnd(run)) << run.err();
    EXPECT_EQ(run.code(), kClientExitRun) << run.err();
    const nlohmann::json summary = nlohmann::json::parse(run.out());
    EXPECT_EQ(summary["reason"], "Interrupted");
    EXPECT_GE(summary["frames"].get<int64_t>(), 100);
    EXPECT_TRUE(summary.contains("finalHash"));
    EXPECT_TRUE(summary.contains("wallMs"));
}

TEST(ClientToolTest, AWindowWhoseDisplayGoesAwayQuitsWithExitOne) {
    const fs::path xvfb = "/usr/bin/Xvfb";
    if (!fs::exists(xvfb)) GTEST_SKIP() << "no Xvfb";
    TempFolder data;
    fs::create_directories(data.path());
    // A display of its own, numbered by the process so that parallel runs do not meet.
    const std::string display = ":" + std::to_string(400 + getpid() % 4000);
    pid_t server = -1;
    {
        std::vector<std::string> args = {xvfb.string(), display, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, (data.path() / "xvfb.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&server, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
    }
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The X library keeps what it allocated for a connection that died, and the window is left to
    // the process's end: no leak check.
    Testing::ClientProcess run(data.path(), "window", {"--window", "--autoplay", "--realtime", "--data", (data.path() / "client").string()},
                               {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    const bool battling = WaitForError(run, "battle at 0:05");
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(battling) << run.err();
    ASSERT_TRUE(WaitForEnd(run)) << "still running without its display\n" << run.err();
    EXPECT_EQ(run.code(), kClientExitAlert) << run.err();
    EXPECT_NE(run.err().find("drovn-client: error: The display is gone: the application quits"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("drovn-client: the display is gone, and the window with it"), std::string::npos) << run.err();
    EXPECT_EQ(run.out(), "");
    // The application's quit saved the preferences: the next start finds the record it kept.
    Platform::Logger log;
    EXPECT_TRUE(Platform::Preferences(data.path() / "client" / "prefs.db", log).Has("player_model_1"));
}

// libcurl, SDL2 and SDL2_mixer are opened when a request, a window or a window's sound needs them:
// an offline headless run, from its start to its battle's end, loads none of them (nor what they
// pull in: the window system's and the sound servers' libraries). The dynamic loader names every
// library it opens (LD_DEBUG=files) into files beside the data.
TEST(ClientToolTest, AnOfflineHeadlessRunLoadsNoLibraryOfRequestsWindowsOrSound) {
    TempFolder data;
    fs::create_directories(data.path());
    const fs::path trace = data.path() / "loader";
    const Outcome run = Program("--data " + (data.path() / "client").string() + " --seed 3 --autoplay",
                                "env LD_DEBUG=files LD_DEBUG_OUTPUT=" + trace.string());
    ASSERT_EQ(run.code, kClientExitRun) << run.out;
    std::string opened;
    for (const fs::directory_entry& file : fs::directory_iterator(data.path())) {
        if (file.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream in(file.path());
        opened.append(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(opened.find("libsqlite3.so"), std::string::npos) << "no trace of the loader";
    EXPECT_EQ(opened.find("libcurl"), std::string::npos);
    EXPECT_EQ(opened.find("libSDL2_mixer"), std::string::npos);
    for (const char* library : {"libSDL2-2.0.so", "libSDL2_ttf", "libX11", "libwayland", "libpulse", "libasound", "libharfbuzz"})
        EXPECT_EQ(opened.find(library), std::string::npos) << library;
}

// Without SDL2 (here: a file of its name that is no library, found first) the window cannot open:
// exit 2 with one line that names the library, as without a display; a headless run needs none.
TEST(ClientToolTest, AWindowWithoutTheSdl2LibrariesExitsTwoNamingThem) {
    TempFolder data;
    const fs::path folder = data.path() / "libraries";
    for (const char* library : {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0"}) {
        SCOPED_TRACE(library);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / library) << "not a library\n";
        const Outcome run = Program("--window --autoplay --data " + (data.path() / "client").string(),
                                    "env SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH=" + folder.string());
        EXPECT_EQ(run.code, kClientExitBadArguments) << run.out;
        EXPECT_NE(run.out.find("drovn-client: cannot open a window: the SDL2 libraries cannot be loaded: "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(std::string(library) + ": file too short"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("headless without --window"), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

// The tones stand for the sounds from the making of the templates on, but a headless run only
// records what plays: however much it plays, it computes no tone's samples.
TEST(ClientToolTest, AHeadlessRunRecordsItsSoundsAndComputesNoTone) {
    FakeGameServer server;
    TempFolder data;
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 11;
    options.autoplay = true;
    options.offlineServer = server.Settings();
    const Game::Visuals::AudioManagerLook look;
    std::vector<std::string> named = look.interfaceSounds;
    named.insert(named.end(), {look.mainMenuMusic, look.inGameMusic, look.victoryMusic, look.defeatMusic, look.victoryCheer});
    std::set<std::string> heard;
    std::set<std::string> known;
    std::set<std::string> computed;
    options.afterHeadlessFrame = [&](Platform::HeadlessEngine& eng) {
        Platform::AudioSystem& audio = Platform::AudioSystem::Of(eng.engine());
        const std::vector<Platform::AudioRecord>& records = audio.recorder().Records();
        for (size_t i = records.size() > 16 ? records.size() - 16 : 0; i < records.size(); ++i) heard.emplace(records[i].clip);
        for (const std::string& name : named) {
            const Platform::AudioClipPtr clip = audio.Find(name);
            if (!clip) continue;
            known.insert(name);
            if (!clip->samples.Deferred()) computed.insert(name);
        }
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunClient(options, out, err), kClientExitRun) << err.str();
    EXPECT_EQ(known.size(), named.size());
    EXPECT_TRUE(heard.count(look.inGameMusic)) << "the battle's music was not heard";
    EXPECT_GT(heard.size(), 3u);
    EXPECT_TRUE(computed.empty()) << *computed.begin();
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
