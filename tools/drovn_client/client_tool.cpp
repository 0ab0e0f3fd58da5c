#include "tools/drovn_client/client_tool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "app/battle_entry.h"
#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/secret_store.h"
#include "presentation/headless/call_log.h"
#include "rules/json/record.h"
#include "server/web_api_request.h"
#include "tools/drovn_replay/replay_tool.h"

namespace Quarrystone::Drovn::Tools {

namespace fs = std::filesystem;
using Game::GameCoordinator;
using Game::GameMaster;
using Game::GameSimulationContext;

namespace {

constexpr float kFrameSeconds = 0.05f;

// A run's bad input: the message goes to the error stream and the run exits 2.
struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadArguments("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Nobody can press a native alert's button headless: the first alert ends the run.
class EndingAlerts final : public Platform::INativeAlerts {
public:
    void Show(std::string_view title, std::string_view text, std::string_view button1, std::string_view button2) override {
        if (!shown) shown = Platform::NativeAlert{std::string(title), std::string(text), std::string(button1), std::string(button2)};
    }
    std::optional<Platform::NativeAlert> shown;
};

// The origin (scheme, host and port) of an absolute URL, with a closing slash.
std::string OriginOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t path = url.find('/', scheme + 3);
    return (path == std::string::npos ? url : url.substr(0, path)) + "/";
}

std::string WithSlash(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

struct Summary {
    std::string winner;
    std::string reason;
    int64_t frames = 0;
    std::array<int32_t, 2> destructionPoints{};
    uint64_t finalHash = 0;
};

// The engine log's warnings and errors on the run's error stream, so that a run says what it
// could not do (a preferences file it could not keep, a reply it could not read). The log has
// masked every registered secret before a sink sees a line; info lines stay in the log. Lines
// may come from the network threads: they wait here until the run's thread writes them out.
class ErrorStreamSink final : public Platform::ILogSink {
public:
    void Write(Platform::LogLevel level, std::string_view line) override {
        if (level == Platform::LogLevel::Info) return;
        std::lock_guard lock(mutex_);
        waiting_ += "drovn-client: ";
        waiting_ += level == Platform::LogLevel::Error ? "error: " : "warning: ";
        waiting_ += line;
        waiting_ += '\n';
    }
    void FlushTo(std::ostream& err) {
        std::string lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(waiting_);
        }
        err << lines;
    }

private:
    std::mutex mutex_;
    std::string waiting_;
};

// Adds the sink to a log for as long as it lives; what is left is written out at the end.
class LogToErrorStream {
public:
    LogToErrorStream(Platform::Logger& log, std::ostream& err)
        : log_(log), err_(err), sink_(std::make_shared<ErrorStreamSink>()) {
        log_.AddSink(sink_);
    }
    ~LogToErrorStream() {
        log_.RemoveSink(*sink_);
        Flush();
    }
    LogToErrorStream(const LogToErrorStream&) = delete;
    LogToErrorStream& operator=(const LogToErrorStream&) = delete;

    // On the run's thread.
    void Flush() { sink_->FlushTo(err_); }

private:
    Platform::Logger& log_;
    std::ostream& err_;
    std::shared_ptr<ErrorStreamSink> sink_;
};

// The data folder's device: an identifier made on its first run and kept in its secret store,
// so that two data folders are two devices to the server. What the store cannot keep goes to
// `err`.
std::string DeviceIdOf(const fs::path& dataDir, std::ostream& err) {
    Platform::Logger log;
    log.ClearSinks();
    const LogToErrorStream toErr(log, err);
    Platform::SecretStore secrets(dataDir / "secrets.db", log);
    constexpr std::string_view key = "DeviceIdentifier";
    if (secrets.Has(key)) return secrets.Get(key);
    std::random_device entropy;
    std::string id;
    constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += hex[entropy() % 16];
    if (!secrets.Set(key, id)) throw BadArguments("cannot keep the device in " + dataDir.string());
    return id;
}

Summary Summarize(const GameSimulationContext& context) {
    Summary summary;
    summary.winner = std::string(Json::EnumName(context.score.winner).value_or("?"));
    summary.reason = std::string(Json::EnumName(context.score.gameCompletedReason).value_or("?"));
    summary.frames = context.lockstepSimulation->SimulationFrame();
    summary.destructionPoints = context.score.playerDestructionPoints;
    summary.finalHash = context.lockstepSimulation->frameHashValue();
    return summary;
}

// The local side's command forwarder of the battle the coordinator runs, once it has one.
Game::ICommandForwarder* LocalForwarder(GameCoordinator& coordinator) {
    if (auto* trainer = dynamic_cast<Game::TrainerGameCoordinator*>(&coordinator)) return trainer->playerCommandForwarder;
    if (auto* relay = dynamic_cast<Game::BattleRelayGameCoordinator*>(&coordinator)) return relay->commandForwarder.get();
    return nullptr;
}

// What the run is waiting for.
enum class Phase { Menu, Battle, Leaving };

class ClientRun {
public:
    ClientRun(const ClientOptions& options, std::ostream& err)
        : options_(options),
          err_(err),
          eng_({.frameSeconds = kFrameSeconds,
                .seed = options.seed,
                .dataPath = options.dataDir,
                .device = {.id = DeviceIdOf(options.dataDir, err), .model = "Headless", .operatingSystem = "Headless"}}),
          errorLog_(eng_.log(), err),
          prefs_(std::make_unique<Platform::Preferences>(options.dataDir / "prefs.db", eng_.log())),
          secrets_(std::make_unique<Platform::SecretStore>(options.dataDir / "secrets.db", eng_.log())) {}

    ~ClientRun() {
        Platform::Engine& engine = eng_.engine();
        Game::WebAPIRequest::Services(engine) = {};
        GameMaster::Services(engine) = {};
        Game::BattleEntryPoints::Of(engine) = {};
    }

    int Run(std::ostream& out) {
        const auto wallStart = std::chrono::steady_clock::now();
        Platform::Engine& engine = eng_.engine();
        const bool offline = !options_.server;
        Game::ServerSettings settings = options_.offlineServer.value_or(Game::ServerSettings{});
        if (!offline) {
            settings.apiBase = WithSlash(*options_.server);
            settings.fileStoreBase = WithSlash(options_.store.value_or(OriginOf(*options_.server)));
        }
        if (!Game::WebAPIRequest::ConfigureServer(engine, settings))
            throw BadArguments("the server addresses must be https, or http to a loopback host");

        Game::ClientServices& services = GameMaster::Services(engine);
        services = {};
        services.prefs = prefs_.get();
        services.secrets = secrets_.get();
        services.alerts = &alerts_;
        Game::ClientSceneOptions scenes{.offline = offline};
        if (offline) {
            const fs::path data = options_.bundledData.empty() ? BundledDataDirectory() : options_.bundledData;
            if (data.empty()) throw BadArguments("the bundled data folder (data/rules) is missing");
            scenes.localMetaRulesJson = ReadText(data / "rules" / "local_meta_rules.json");
            scenes.localBattleRulesJson = ReadText(data / "rules" / "battle_rules.json");
            scenes.localChallengeRulesJson = ReadText(data / "rules" / "local_challenges.json");
        }
        // The screens are the stand-ins until the real ones replace them.
        Game::RegisterClientScenes(engine, scenes, Game::HeadlessClientKit());
        eng_.Boot(0);

        std::optional<Summary> summary;
        for (int64_t frame = 0;; ++frame) {
            errorLog_.Flush();
            if (alerts_.shown) {
                err_ << "drovn-client: " << alerts_.shown->title << ": " << alerts_.shown->text << '\n';
                return kClientExitAlert;
            }
            if (frame > options_.frameLimit) {
                err_ << "drovn-client: the run did not end within " << options_.frameLimit << " frames\n";
                return kClientExitAlert;
            }
            if (Advance(summary)) break;
            eng_.Step();
            if (options_.realtime) std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(kFrameSeconds * (frame + 1)));
            else if (!offline) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto wall = std::chrono::steady_clock::now() - wallStart;
        nlohmann::ordered_json json = {{"winner", summary->winner},
                                       {"reason", summary->reason},
                                       {"frames", summary->frames},
                                       {"destructionPoints", summary->destructionPoints},
                                       {"finalHash", summary->finalHash},
                                       {"wallMs", std::chrono::duration_cast<std::chrono::milliseconds>(wall).count()}};
        out << json.dump() << '\n';
        return kClientExitRun;
    }

private:
    // One step of the run's script; true once the run is over and `summary` holds its battle.
    bool Advance(std::optional<Summary>& summary) {
        Platform::Engine& engine = eng_.engine();
        GameMaster* master = GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        switch (phase_) {
            case Phase::Menu:
                // The battle page's entries: a trainer fight offline, a ranked battle online.
                if (!pmc || !pmc->player || !pmc->mainMenu || !master->okToLoadBattle) return false;
                if (options_.server) {
                    endScreens_ = Game::CallLog::Of(engine).LinesStartingWith("GameplayUI.EndGame").size();
                    master->LoadBattleRelayScene(false, nullptr);
                } else {
                    pmc->PlayAppropriateTrainer();
                }
                if (!master->okToLoadBattle) phase_ = Phase::Battle;
                return false;
            case Phase::Battle: {
                GameCoordinator* coordinator = GameCoordinator::instance(engine);
                GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
                if (!context) {
                    // A battle that could not be built goes back to the menu on its own.
                    if (master && master->okToLoadBattle && !coordinator) phase_ = Phase::Menu;
                    return false;
                }
                if (options_.autoplay && bots_ != context)
                    if (Game::ICommandForwarder* forwarder = LocalForwarder(*coordinator)) {
                        auto& bot = context->Spawn<Game::BotSmartyPants>(*context, *forwarder,
                                                                         static_cast<uint32_t>(engine.random().Next()));
                        context->lockstepSimulation->AddPostFrameObserver(bot);
                        bots_ = context;
                    }
                if (!context->score.gameComplete) return false;
                if (!summary) summary = Summarize(*context);
                // A relay battle's end screen comes with the match reward from the server.
                if (dynamic_cast<Game::BattleRelayGameCoordinator*>(coordinator) &&
                    Game::CallLog::Of(engine).LinesStartingWith("GameplayUI.EndGame").size() <= endScreens_)
                    return false;
                // The end screen's button.
                endScreens_ = Game::CallLog::Of(engine).LinesStartingWith("GameplayUI.EndGame").size();
                coordinator->LeaveBattle();
                phase_ = Phase::Leaving;
                return false;
            }
            case Phase::Leaving:
                return master && master->okToLoadBattle && &engine.scenes().Active() == master->menuScene;
        }
        return false;
    }

    const ClientOptions& options_;
    std::ostream& err_;
    Platform::HeadlessEngine eng_;
    // Before the stores: what they cannot keep is reported from their first line.
    LogToErrorStream errorLog_;
    std::unique_ptr<Platform::Preferences> prefs_;
    std::unique_ptr<Platform::SecretStore> secrets_;
    EndingAlerts alerts_;
    Phase phase_ = Phase::Menu;
    const GameSimulationContext* bots_ = nullptr;
    size_t endScreens_ = 0;   // the end screens shown before this battle's
};

int Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"The Drovn client run headless: a trainer battle offline, a ranked battle against a server.",
                 "drovn-client"};
    ClientOptions options;
    std::string dataDir;
    std::string server;
    std::string store;
    app.add_option("--data", dataDir, "The application's data folder (default $XDG_DATA_HOME/drovn).");
    app.add_option("--seed", options.seed, "Seed of the engine's general random generator and the bots.");
    app.add_flag("--autoplay", options.autoplay, "A computer opponent plays the local side.");
    app.add_flag("--realtime", options.realtime, "Pace frames on the wall clock.");
    CLI::Option* serverOption = app.add_option("--server", server, "The game server's API base: play online.");
    app.add_option("--store", store, "The file store (default the server's origin).")->needs(serverOption);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        if (!reversed.empty()) reversed.pop_back();
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kClientExitRun : kClientExitBadArguments;
    }
    if (serverOption->count() > 0) options.server = server;
    if (!store.empty()) options.store = store;
    options.dataDir = dataDir.empty() ? DefaultClientDataDirectory() : fs::path(dataDir);
    if (options.dataDir.empty()) throw BadArguments("no data folder: give --data or set XDG_DATA_HOME or HOME");
    return RunClient(options, out, err);
}

}  // namespace

fs::path DefaultClientDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "drovn";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "drovn";
    return {};
}

namespace {

// Runs `body`; what it throws is written to `err` and becomes the exit code: bad arguments 2,
// anything else 1.
template <class Body>
int ExitCodeOf(std::ostream& err, Body body) {
    try {
        return body();
    } catch (const BadArguments& e) {
        err << "drovn-client: " << e.what() << '\n';
        return kClientExitBadArguments;
    } catch (const std::exception& e) {
        err << "drovn-client: " << e.what() << '\n';
        return kClientExitAlert;
    }
}

}  // namespace

int RunClient(const ClientOptions& options, std::ostream& out, std::ostream& err) {
    return ExitCodeOf(err, [&] {
        std::error_code error;
        fs::create_directories(options.dataDir, error);
        if (!fs::is_directory(options.dataDir, error)) throw BadArguments("cannot use the data folder " + options.dataDir.string());
        ClientRun run(options, err);
        return run.Run(out);
    });
}

int RunClientTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return ExitCodeOf(err, [&] { return Parse(args, out, err); });
}

}  // namespace Quarrystone::Drovn::Tools
