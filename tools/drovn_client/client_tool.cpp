#include "tools/drovn_client/client_tool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <csignal>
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
#include "app/text_table.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/game_simulation_context.h"
#include "visuals/audio_template.h"
#include "visuals/battle_visuals.h"
#include "visuals/kingdom/kingdom_loader.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/spells/spell_templates.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/net/http_client.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/secret_store.h"
#include "platform/text/localization.h"
#include "rules/json/record.h"
#include "server/web_api_request.h"
#include "tools/drovn_replay/replay_tool.h"
#include "tutorial/tutorial_template.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/game_input_manager.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/rune_templates.h"
#include "ui/battle/victory_reward_template.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/collection/cardinfo/cardinfo_templates.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/collection/runes/info/rune_info_templates.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_transition_template.h"
#include "ui/menu/card_of_the_day/card_of_day_voting_ui.h"
#include "ui/menu/card_release_popup.h"
#include "ui/menu/loading_template.h"
#include "ui/menu/login_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/network_issue_template.h"
#include "ui/menu/header/header_template.h"
#include "ui/menu/challenges/challenges_template.h"
#include "ui/menu/levelup/level_up_template.h"
#include "ui/menu/news/news_template.h"
#include "ui/menu/leaderboard/leaderboard_ui.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/menu/options/options_template.h"
#include "ui/menu/profile/profile_template.h"
#include "ui/shop/champion_chest/champion_chest_template.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/shortage/shortage_templates.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/daily/daily_reward_template.h"
#include "ui/menu/leaderboard/leaderboard_template.h"
#include "ui/shop/offers/special_offer_template.h"
#include "ui/shop/page/shop_page_template.h"
#if DROVN_DEVELOPMENT
#include "debugtools/debug_tools_template.h"
#include "debugtools/mock_gameplay_ui.h"
#include "visuals/capture/capture_point_visuals.h"
#endif
#include "ui/menu/replays/replay_template.h"
#include "ui/menu/dropdown/menu_widgets_template.h"
#include "ui/collection/crafting/crafting_template.h"
#include "ui/collection/tiers/tier_template.h"

namespace Quarrystone::Drovn::Tools {

namespace fs = std::filesystem;
using Game::GameCoordinator;
using Game::GameMaster;
using Game::GameSimulationContext;

namespace {

constexpr float kFrameSeconds = 0.05f;
// How long a run that has quit waits for the requests still under way (the session's release).
constexpr auto kQuitRequestWait = std::chrono::seconds(2);
// A battle that could not be entered (the relay refused, a profile could not be read) is entered
// again after a wait that grows with every failure in a row, as the relay's reconnection waits:
// 0.25 s, 0.5 s ... Eleven failures in a row end the run, as eleven failed reconnections end a
// battle.
constexpr double kEntryRetrySeconds = 0.25;
constexpr int kEntryAttempts = 11;
#if DROVN_DEVELOPMENT
// The card ids the mock battle interface has placeholder sprites for (the bundled cards' ids are
// below it; a card past them shows no sprite, with a warning).
constexpr int32_t kMockCardIds = 10000;
#endif

// A run's bad input: the message goes to the error stream and the run exits 2.
struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// The client's kit: the main menu and every screen of its slots (each set below), the interface
// toolkit's popups and sprite manager (the menu reads the back key itself), the victory reward
// overlay beside the menu, the way into a battle (the transition and the loading screen), the
// battle display (the hand, the troop buttons, placement by mouse and touch), the sound hub with
// its placeholder tones, and the battle's visuals (the visualizer factories with the placeholder
// units, the two camera rigs carrying the listener, the ground).
Game::ClientKit ClientKitWithVisuals(const ClientOptions& options) {
    Game::ClientKit kit = Game::ToolkitClientKit();
    Game::PutMainMenu(kit);
    kit.menuScreens.victoryReward = Game::VictoryRewardScreen();
    // The battle page shows its kingdom's benefit in the battle display's own panel.
    kit.menuScreens.battleScreen = {
        Game::BattlePageTemplate({}, Game::Toolkit::PrefabOf(Game::KingdomBenefit("KingdomBenefitUI", Game::KingdomBenefitLook{}, true)),
                                 [](std::string name, int) { return Game::ChestSlotViewDescription(std::move(name)); })};
    kit.menuScreens.deckBuilding = Game::DeckBuildingScreen();
    kit.menuScreens.runeSelection = Game::RuneSelectionScreenTemplate({}, Game::RuneInfoPopupTemplate());
    kit.menuScreens.clan = Game::ClanPageScreen([] { return Game::CardTileDescription({}, false); });
    // The loading screen is a root of the menu scene of its own (below), shown over the battle
    // while the menu is switched off: none in the menu.
    kit.menuScreens.loading = {};
    // The name entry shows during start-up, before the menu stands: its own root of the menu scene.
    kit.loginUI = Game::LoginScreenTemplate();
    kit.menuScreens.login = {};
    kit.menuScreens.cardRelease = Game::CardReleaseScreenTemplate();
    kit.menuScreens.headerStats = Game::HeaderScreen();
    kit.menuScreens.cardOfTheDay = Game::CardOfTheDayScreenTemplate();
    kit.menuScreens.cardOfDayVoting = Game::CardOfDayVotingScreenTemplate();
    kit.menuScreens.challenges = Game::ChallengesScreenTemplate();
    kit.menuScreens.levelUp = Game::LevelUpScreenTemplate();
    kit.menuScreens.unlockChestPopup = Game::UnlockChestScreenTemplate();
    kit.menuScreens.championChest = Game::ChampionChestScreenTemplate();
    kit.menuScreens.notEnoughGems = Game::NotEnoughGemsScreenTemplate();
    kit.menuScreens.purchaseCoinsForGems = Game::PurchaseCoinsForGemsScreenTemplate();
    kit.menuScreens.purchaseCoins = Game::PurchaseCoinsScreenTemplate();
    kit.menuScreens.news = Game::NewsScreenTemplate();
    kit.menuScreens.seasonReset = Game::SeasonResetScreenTemplate();
    kit.menuScreens.leaderboard = Game::LeaderboardScreenTemplate();
    kit.menuScreens.options = Game::OptionsScreenTemplate();
    kit.menuScreens.playerProfile = Game::PlayerProfileScreenTemplate();
    kit.menuScreens.chestPopup = Game::ChestPopupScreen();
    kit.tutorialUI = Game::TutorialTemplate();
    kit.menuScreens.infoPanel = Game::InfoPanelScreenTemplate();
    kit.menuScreens.replays = Game::ReplayScreenTemplate();
    kit.menuScreens.optionsDropdown = Game::OptionsDropdownScreenTemplate();
    kit.menuScreens.gamesService = Game::GamesServiceScreenTemplate();
    kit.menuScreens.associateDevice = Game::AssociateDeviceScreenTemplate();
    kit.menuScreens.credits = Game::EndCreditsScreenTemplate();
    kit.menuScreens.dailyReward = Game::DailyRewardScreenTemplate(Game::SeasonStatusDescription("SeasonStatus"));
    kit.menuScreens.crafting = Game::CraftingScreenTemplate();
    kit.menuScreens.tiers = Game::TierListScreenTemplate();
    // The shop page; its deal tiles draw their cards with the collection's card tile.
    kit.menuScreens.shop = Game::ShopPageScreen([] { return Game::CardTileDescription({}, false); });
    kit.menuScreens.launchCarousel = Game::LaunchCarouselScreen();
    kit.gameplayUI = Game::GameplayTemplate();
    kit.audioManager = Game::Visuals::AudioManagerTemplate();
    // The castles, towers and destructibles are the kingdom scene's, the rest placeholders.
    kit.unitVisualizers = Game::Visuals::WithKingdomUnitVisuals(Game::UnitVisualizerFactoryTemplate());
    kit.projectileVisualizers = Game::ProjectileVisualizerFactoryTemplate();
    kit.spellVisualizers = Game::Visuals::SpellVisualizerFactoryTemplate();
    // A battle opens on the player's own castle: the opening play zone lies above the hand.
    const Game::CameraRigLook rig{.start = Game::CameraRigLook::Start::OwnCastle};
    kit.cameraControls = {Game::Visuals::WithAudioListenerPositioner(Game::DrovnCameraRig(true, rig)),
                          Game::Visuals::WithAudioListenerPositioner(Game::DrovnCameraRig(false, rig))};
    // The kingdom scene brings the battlefield's ground: no stand-in ground under it.
    kit.kingdomLoader = Game::Visuals::KingdomLoaderTemplate();
    kit.kingdomScene = Game::Visuals::KingdomSceneBuilder();
    kit.trainerControls = Game::TrainerControlsTemplate();
    kit.replayControls = Game::ReplayControlsTemplate();
    kit.connectionBanner = Game::ConnectionBannerTemplate();
    kit.relayStatus = Game::RelayStatusTemplate();
    kit.gameInputManager = [](Platform::GameObject& root) { root.Add<Game::GameInputManager>(); };
    // The way into a battle: the emblem's flight and the loading screen.
    kit.loadingUI = Game::LoadingScreenTemplate();
    // Over everything: the signs of a server call tried again or kept waiting.
    kit.networkIssueDisplay = Game::NetworkIssueDisplayTemplate();
    kit.battleTransition = Game::BattleTransitionTemplate();
#if DROVN_DEVELOPMENT
    // A development build: the debug keys, the debug panel's key and options.
    kit.debugTools = Game::DebugToolsTemplate({.setCapturePointVisualsDisabled = [](Platform::Engine& engine, bool disabled) {
        Game::CapturePointEffectVisualizer::SetVisualizersDisabled(engine, disabled);
    }});
    kit.gameplayUI = Game::WithUIHider(std::move(kit.gameplayUI));
    if (options.mockBattle) kit.mockGameplayUI = Game::MockGameplayTemplate(Game::MockCardSprites(kMockCardIds));
#else
    (void)options;
#endif
    return kit;
}

namespace {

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
    std::string winner;       // empty for a battle left before its end
    std::string localPlayer;  // the side this client played (or watched first, in a replay), named as the winner is
    std::string replay;       // the match GUID of a replayed battle; empty for one played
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
    // Room for a frame's lines, so that a warning in mid-battle takes nothing from the heap.
    ErrorStreamSink() {
        waiting_.reserve(kRoom);
        flushing_.reserve(kRoom);
    }
    void Write(Platform::LogLevel level, std::string_view line) override {
        if (level == Platform::LogLevel::Info) return;
        std::lock_guard lock(mutex_);
        waiting_ += "drovn-client: ";
        waiting_ += level == Platform::LogLevel::Error ? "error: " : "warning: ";
        waiting_ += line;
        waiting_ += '\n';
    }
    // From the run's thread only. The two buffers trade places, each keeping its room.
    void FlushTo(std::ostream& err) {
        {
            std::lock_guard lock(mutex_);
            flushing_.swap(waiting_);
        }
        err << flushing_;
        flushing_.clear();
    }

private:
    static constexpr std::size_t kRoom = 4096;
    std::mutex mutex_;
    std::string waiting_;
    std::string flushing_;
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

// The closing line's record of a battle or a replay.
nlohmann::ordered_json SummaryJson(const Summary& summary) {
    nlohmann::ordered_json json;
    if (!summary.replay.empty()) json["replay"] = summary.replay;
    if (!summary.winner.empty()) json["winner"] = summary.winner;
    json["localPlayer"] = summary.localPlayer;
    json["reason"] = summary.reason;
    json["frames"] = summary.frames;
    json["destructionPoints"] = summary.destructionPoints;
    json["finalHash"] = summary.finalHash;
    return json;
}

Summary Summarize(const GameCoordinator& coordinator, const GameSimulationContext& context) {
    Summary summary;
    if (const auto* replay = dynamic_cast<const Game::ReplayGameCoordinator*>(&coordinator)) summary.replay = replay->MatchGUID();
    summary.winner = std::string(Json::EnumName(context.score.winner).value_or("?"));
    if (context.networkMessenger) {
        const int32_t local = context.networkMessenger->localPlayerIndex();
        summary.localPlayer = local == 0 ? "Player0" : local == 1 ? "Player1" : "?";
    }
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

// Where the run happens: the one place that chooses the backend. Headless, frames of 50 ms on
// the virtual clock, as fast as the machine allows (or paced on the wall clock with --realtime);
// in the window, frames on the real clock paced to the application's frame rate.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual Platform::Engine& engine() noexcept = 0;
    // The alerts the application shows.
    virtual Platform::INativeAlerts& alerts() noexcept = 0;
    // One frame; false once the application has quit (the window was closed, the run stopped).
    virtual bool Frame() = 0;
    // What a run that quit in Frame reports as its reason.
    virtual const char* closedReason() const noexcept = 0;
};

// Ctrl-C or a polite kill on a headless run: the run quits as a closed window does. (SDL turns
// them into a close of the window itself.) Installed for the life of the object.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool Stopped() const noexcept { return stopSignal != 0; }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

class HeadlessFrontEnd final : public FrontEnd {
public:
    HeadlessFrontEnd(const ClientOptions& options, std::string deviceId)
        : options_(options),
          eng_({.frameSeconds = kFrameSeconds,
                .seed = options.seed,
                .dataPath = options.dataDir,
                .device = {.id = std::move(deviceId), .model = "Headless", .operatingSystem = "Headless"},
                // The run's warnings and errors go to its error stream; none is kept besides.
                .recordLog = false,
                // Online, the relay and the server live in real time: their limits count it.
                .realWallClock = options.server.has_value()}),
          wallStart_(std::chrono::steady_clock::now()) {}

    Platform::Engine& engine() noexcept override { return eng_.engine(); }
    Platform::INativeAlerts& alerts() noexcept override { return alerts_; }
    bool Frame() override {
        if (signals_.Stopped() && !eng_.application().HasQuit()) eng_.application().Quit();
        eng_.Step();
        ++frames_;
        if (options_.afterHeadlessFrame) options_.afterHeadlessFrame(eng_);
        if (options_.realtime) std::this_thread::sleep_until(wallStart_ + std::chrono::duration<double>(kFrameSeconds * frames_));
        else if (options_.server) std::this_thread::sleep_for(std::chrono::microseconds(500));
        return !eng_.application().HasQuit();
    }
    const char* closedReason() const noexcept override { return "Interrupted"; }
    const std::optional<Platform::NativeAlert>& shownAlert() const noexcept { return alerts_.shown; }

private:
    const ClientOptions& options_;
    StopSignals signals_;
    Platform::HeadlessEngine eng_;
    EndingAlerts alerts_;
    std::chrono::steady_clock::time_point wallStart_;
    int64_t frames_ = 0;
};

// The message of a window run without a display; it names the headless form.
std::string NoWindow(const std::string& why) {
    return "cannot open a window: " + why + "; the client runs headless without --window";
}

class WindowFrontEnd final : public FrontEnd {
public:
    WindowFrontEnd(const ClientOptions& options, std::string deviceId)
        : options_(options), window_(Open(options, std::move(deviceId))) {
        window_->SetAlerts(&alerts_);
    }
    ~WindowFrontEnd() override { window_->SetAlerts(nullptr); }

    Platform::Engine& engine() noexcept override { return window_->engine(); }
    Platform::INativeAlerts& alerts() noexcept override { return alerts_; }
    bool Frame() override {
        if (options_.windowFrameSeconds > 0) window_->Step(1, options_.windowFrameSeconds);
        else window_->RunFrame();
        const bool open = !window_->application().HasQuit();
        if (open && options_.afterWindowFrame) options_.afterWindowFrame(*window_);
        return open;
    }
    const char* closedReason() const noexcept override { return "Closed"; }
    const Platform::NativeAlerts& drawnAlerts() const noexcept { return alerts_; }

private:
    static std::unique_ptr<Platform::SdlEngine> Open(const ClientOptions& options, std::string deviceId) {
        const auto set = [](const char* name) {
            const char* value = std::getenv(name);
            return value && *value;
        };
        // A driver named by hand (dummy, offscreen, x11 ...) is SDL's to open; otherwise a window
        // needs a display, and without one SDL is not even asked (it could pick a console driver).
        if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
            throw BadArguments(NoWindow("no display (DISPLAY and WAYLAND_DISPLAY are unset)"));
        // Only a window on a display: never one on a console or off screen that nobody sees,
        // unless SDL_VIDEODRIVER asks for it; and only the displays the environment names.
        std::string drivers = set("DISPLAY") ? "x11" : "";
        if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        try {
            return std::make_unique<Platform::SdlEngine>(Platform::SdlConfig{
                .title = "Drovn",
                .width = options.windowWidth,
                .height = options.windowHeight,
                .seed = options.seed,
                .dataPath = options.dataDir,
                .device = {.id = std::move(deviceId), .platform = "Android", .model = "Desktop", .operatingSystem = "Linux"},
                .echoLog = false,
                .videoDrivers = drivers});
        } catch (const std::runtime_error& e) {
            throw BadArguments(NoWindow(e.what()));
        }
    }

    const ClientOptions& options_;
    Platform::NativeAlerts alerts_;
    std::unique_ptr<Platform::SdlEngine> window_;
};

// The preferences hear pause, focus and quit from the engine: each one saves, so that a window
// closed or a program stopped in the middle keeps everything up to that moment.
class PreferencesLifecycle final : public Platform::IAppLifecycleListener {
public:
    explicit PreferencesLifecycle(Platform::Preferences& prefs) : prefs_(prefs) {}
    void OnAppPause(bool paused) override { prefs_.OnAppPause(paused); }
    void OnAppFocus(bool focused) override { prefs_.OnAppFocus(focused); }
    void OnAppQuit() override { prefs_.OnAppQuit(); }

private:
    Platform::Preferences& prefs_;
};

// The application's HTTP client, owned by the program so that the requests a quit sends (the
// session's release) can still go out after the engine's last frame.
class ProgramHttp final : public Platform::IFramePump {
public:
    explicit ProgramHttp(Platform::Engine& engine) : engine_(engine), client_(engine.log()) {
        engine_.AddPump(Platform::FramePhase::Net, *this);
    }
    ~ProgramHttp() override {
        engine_.RemovePump(*this);
        client_.Shutdown();
    }
    void Pump() override { client_.Pump(); }
    Platform::HttpClient& client() noexcept { return client_; }
    // Pumps until no request is under way, at most `limit`.
    void Drain(std::chrono::steady_clock::duration limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (client_.Pending() > 0 && std::chrono::steady_clock::now() < end) {
            client_.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    Platform::Engine& engine_;
    Platform::HttpClient client_;
};

std::unique_ptr<FrontEnd> MakeFrontEnd(const ClientOptions& options, std::string deviceId) {
    if (options.window) return std::make_unique<WindowFrontEnd>(options, std::move(deviceId));
    return std::make_unique<HeadlessFrontEnd>(options, std::move(deviceId));
}

class ClientRun {
public:
    ClientRun(const ClientOptions& options, std::ostream& err)
        : options_(options),
          err_(err),
          front_(MakeFrontEnd(options, DeviceIdOf(options.dataDir, err))),
          errorLog_(front_->engine().log(), err),
          prefs_(std::make_unique<Platform::Preferences>(options.dataDir / "prefs.db", front_->engine().log())),
          secrets_(std::make_unique<Platform::SecretStore>(options.dataDir / "secrets.db", front_->engine().log())),
          prefsLifecycle_(*prefs_),
          http_(std::make_unique<ProgramHttp>(front_->engine())) {
        front_->engine().AddLifecycleListener(prefsLifecycle_);
        // The words of the screens: English and the current language now, a new one at its switch.
        Platform::Localization& texts = Platform::Localization::Of(front_->engine());
        const fs::path data = options.bundledData.empty() ? BundledDataDirectory() : options.bundledData;
        if (data.empty()) err_ << "drovn-client: the bundled data folder (data/text) is missing: the screens have no words\n";
        else Game::ServeTexts(texts, data, [this](const std::string& error) { err_ << "drovn-client: " << error << '\n'; });
        // The language the player chose in the options stays theirs at the next start.
        texts.Remember(prefs_.get());
    }

    ~ClientRun() {
        Platform::Engine& engine = front_->engine();
        Game::WebAPIRequest::Services(engine) = {};
        GameMaster::Services(engine) = {};
        Game::BattleEntryPoints::Of(engine) = {};
        engine.RemoveLifecycleListener(prefsLifecycle_);
        Platform::Localization::Of(engine).Remember(nullptr);
        Platform::Localization::Of(engine).ReadWith({});
        http_.reset();
    }

    int Run(std::ostream& out) {
        const auto wallStart = std::chrono::steady_clock::now();
        Platform::Engine& engine = front_->engine();
        const bool offline = !options_.server;
        Game::ServerSettings settings = options_.offlineServer.value_or(Game::ServerSettings{});
        if (!offline) {
            settings.apiBase = WithSlash(*options_.server);
            settings.fileStoreBase = WithSlash(options_.store.value_or(OriginOf(*options_.server)));
        }
        if (!Game::WebAPIRequest::ConfigureServer(engine, settings))
            throw BadArguments("the server addresses must be https, or http to a loopback host");
        Game::WebAPIRequest::Services(engine).http = &http_->client();

        Game::ClientServices& services = GameMaster::Services(engine);
        services = {};
        services.prefs = prefs_.get();
        services.secrets = secrets_.get();
        services.alerts = &front_->alerts();
        Game::ClientSceneOptions scenes{.offline = offline};
        if (offline) {
            const fs::path data = options_.bundledData.empty() ? BundledDataDirectory() : options_.bundledData;
            if (data.empty()) throw BadArguments("the bundled data folder (data/rules) is missing");
            scenes.localMetaRulesJson = ReadText(data / "rules" / "local_meta_rules.json");
            scenes.localBattleRulesJson = ReadText(data / "rules" / "battle_rules.json");
            scenes.localChallengeRulesJson = ReadText(data / "rules" / "local_challenges.json");
        }
        // The client's own screens, the interface toolkit's own components, and the battle drawn.
        Game::RegisterClientScenes(engine, scenes, ClientKitWithVisuals(options_));
        engine.Boot(0);

        auto* headless = dynamic_cast<HeadlessFrontEnd*>(front_.get());
        auto* window = dynamic_cast<WindowFrontEnd*>(front_.get());
        std::optional<Summary> summary;
        bool closed = false;
        for (int64_t frame = 0;; ++frame) {
            errorLog_.Flush();
            if (headless && headless->shownAlert()) {
                const Platform::NativeAlert& alert = *headless->shownAlert();
                err_ << "drovn-client: " << alert.title << ": " << alert.text << '\n';
                // A battle that ended before the alert (a match reward that failed) is still
                // reported, with what failed after it.
                if (summary) {
                    nlohmann::ordered_json json = SummaryJson(*summary);
                    json["failure"] = alert.title + ": " + alert.text;
                    out << json.dump() << '\n';
                }
                return kClientExitAlert;
            }
            if (window) {
                // A person reads the alert in the window and answers it there; the console hears of it too.
                const std::optional<Platform::NativeAlert>& alert = window->drawnAlerts().Current();
                if (alert && (!lastAlert_ || alert->title != lastAlert_->title || alert->text != lastAlert_->text))
                    err_ << "drovn-client: " << alert->title << ": " << alert->text << '\n';
                lastAlert_ = alert;
            }
            if (options_.frameLimit && frame > *options_.frameLimit) {
                err_ << "drovn-client: the run did not end within " << *options_.frameLimit << " frames\n";
                return kClientExitAlert;
            }
            if (Advance(summary)) break;
            if (!front_->Frame()) {
                closed = true;
                break;
            }
        }
        // The run ends as the application does when the system ends it: OnAppQuit everywhere
        // (the session's release online, the preferences saved), every object destroyed with its
        // connections and their threads. The window's close has done so already.
        if (!closed) {
            engine.application().Quit();
            front_->Frame();
        }
        // The window system's server ended under the window: the application has quit.
        if (window && Platform::SdlEngine::DisplayLost()) failure_ = "the display is gone, and the window with it";
        http_->Drain(kQuitRequestWait);
        errorLog_.Flush();
        if (failure_) {
            err_ << "drovn-client: " << *failure_ << '\n';
            return kClientExitAlert;
        }
        const auto wall = std::chrono::steady_clock::now() - wallStart;
        nlohmann::ordered_json json;
        if (summary) {
            json = SummaryJson(*summary);
        } else {
            // Closed before the battle ended: what the run has, the battle so far if one ran.
            json["reason"] = front_->closedReason();
            if (battleSoFar_) {
                if (!battleSoFar_->replay.empty()) json["replay"] = battleSoFar_->replay;
                json["frames"] = battleSoFar_->frames;
                json["destructionPoints"] = battleSoFar_->destructionPoints;
                json["finalHash"] = battleSoFar_->finalHash;
            }
        }
        json["wallMs"] = std::chrono::duration_cast<std::chrono::milliseconds>(wall).count();
        out << json.dump() << '\n';
        return kClientExitRun;
    }

private:
    // A paced run's progress on standard error, one line every few seconds of battle.
    void ShowProgress(const GameSimulationContext& context) {
        constexpr int64_t kFramesBetweenLines = 100;  // five seconds of battle
        const int64_t frame = context.lockstepSimulation->SimulationFrame();
        if (&context != progressOf_) {
            progressOf_ = &context;
            nextProgressFrame_ = kFramesBetweenLines;
        }
        if (frame < nextProgressFrame_) return;
        nextProgressFrame_ = frame + kFramesBetweenLines;
        const int64_t seconds = static_cast<int64_t>(static_cast<double>(frame) * kFrameSeconds);
        const auto& points = context.score.playerDestructionPoints;
        err_ << "drovn-client: battle at " << seconds / 60 << ':' << (seconds % 60 < 10 ? "0" : "") << seconds % 60
             << " (frame " << frame << "), destruction points " << points[0] << " to " << points[1] << '\n';
    }

    // One step of the run's script; true once the run is over and `summary` holds its battle.
    bool Advance(std::optional<Summary>& summary) {
        Platform::Engine& engine = front_->engine();
        GameMaster* master = GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        switch (phase_) {
            case Phase::Menu:
                // A person in the window enters each battle with the battle page's button.
                if (PlayerPlays()) {
                    if (GameCoordinator::instance(engine)) {
                        summary.reset();
                        battleSoFar_.reset();
                        phase_ = Phase::Battle;
                    }
                    return false;
                }
                // The battle page's entries: a trainer fight offline, a ranked battle online.
                if (!pmc || !pmc->player || !pmc->mainMenu || !master->okToLoadBattle) return false;
                if (engine.time().WallSinceStart() < nextEntryAt_) return false;
                if (options_.server) {
                    master->LoadBattleRelayScene(false, nullptr);
                } else {
                    pmc->PlayAppropriateTrainer();
                }
                if (!master->okToLoadBattle) {
                    battleSoFar_.reset();
                    phase_ = Phase::Battle;
                }
                return false;
            case Phase::Battle: {
                GameCoordinator* coordinator = GameCoordinator::instance(engine);
                GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
                if (!context) {
                    if (!summary && battleSoFar_) {
                        // Left before its end (the trainer's exit menu): the run ends with it, or
                        // a person in the window is back on the menu.
                        summary = *battleSoFar_;
                        summary->winner.clear();
                        summary->reason = "Left";
                    }
                    // Over, or left: on the way back to the menu.
                    if (summary) {
                        phase_ = Phase::Leaving;
                    } else if (master && master->okToLoadBattle && !coordinator) {
                        // A battle that could not be built goes back to the menu on its own.
                        if (++failedEntries_ >= kEntryAttempts) {
                            failure_ = "no battle could be entered: " + std::to_string(failedEntries_) +
                                       " attempts in a row failed";
                            return true;
                        }
                        nextEntryAt_ = engine.time().WallSinceStart() + kEntryRetrySeconds * failedEntries_;
                        phase_ = Phase::Menu;
                    }
                    return false;
                }
                failedEntries_ = 0;
                if (options_.autoplay && bots_ != context)
                    if (Game::ICommandForwarder* forwarder = LocalForwarder(*coordinator)) {
                        auto& bot = context->Spawn<Game::BotSmartyPants>(*context, *forwarder,
                                                                         static_cast<uint32_t>(engine.random().Next()));
                        context->lockstepSimulation->AddPostFrameObserver(bot);
                        bots_ = context;
                    }
                if (!context->score.gameComplete) {
                    battleSoFar_ = Summarize(*coordinator, *context);
                    if (options_.realtime) ShowProgress(*context);
                    return false;
                }
                if (!summary) summary = Summarize(*coordinator, *context);
                // A person in the window reads the end screen and leaves through its close button.
                if (PlayerPlays()) return false;
                // The end screen comes at once in a local battle, with the match reward from the
                // server in a relay battle; the run leaves through it.
                const auto* hud = pmc ? dynamic_cast<const Game::GameplayHud*>(pmc->gameplayUI.get()) : nullptr;
                const bool endScreen = hud ? hud->endOfBattle->EndGameShown()
                                           : !dynamic_cast<Game::BattleRelayGameCoordinator*>(coordinator);
                if (!endScreen) return false;
                coordinator->LeaveBattle();
                phase_ = Phase::Leaving;
                return false;
            }
            case Phase::Leaving: {
                const bool back = master && master->okToLoadBattle && &engine.scenes().Active() == master->menuScene;
                // The person's window stays open on the menu, for the next battle, until it is closed.
                if (back && PlayerPlays()) {
                    phase_ = Phase::Menu;
                    return false;
                }
                return back;
            }
        }
        return false;
    }

    bool PlayerPlays() const noexcept { return options_.window && !options_.autoplay; }

    const ClientOptions& options_;
    std::ostream& err_;
    std::unique_ptr<FrontEnd> front_;
    // Before the stores: what they cannot keep is reported from their first line.
    LogToErrorStream errorLog_;
    std::unique_ptr<Platform::Preferences> prefs_;
    std::unique_ptr<Platform::SecretStore> secrets_;
    PreferencesLifecycle prefsLifecycle_;
    std::unique_ptr<ProgramHttp> http_;
    Phase phase_ = Phase::Menu;
    const GameSimulationContext* bots_ = nullptr;
    const GameSimulationContext* progressOf_ = nullptr;
    int64_t nextProgressFrame_ = 0;
    int failedEntries_ = 0;     // battles in a row that could not be entered
    double nextEntryAt_ = 0;    // the wall time before which none is entered again (the network's clock)
    std::optional<Summary> battleSoFar_;   // the battle as it stands, for a close, a leave or a stop
    std::optional<Platform::NativeAlert> lastAlert_;
    // Why a run that ended through the application's quit failed (exit 1).
    std::optional<std::string> failure_;
};

// A seed in decimal digits that fits 64 bits unsigned; anything else (a sign, a number past
// 2^64-1, an exponent) is refused rather than wrapped or saturated.
uint64_t ParseSeed(const std::string& text) {
    uint64_t seed = 0;
    const char* end = text.data() + text.size();
    // Digits only: no sign, no exponent, nothing after them, and no overflow.
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (error != std::errc() || stop != end)
        throw BadArguments("--seed " + text + " is not a number from 0 to 18446744073709551615");
    return seed;
}

int Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"The Drovn client, headless or in a window: a trainer battle offline, a ranked battle against a server.",
                 "drovn-client"};
    ClientOptions options;
    std::string dataDir;
    std::string server;
    std::string store;
    std::string seed;
    CLI::Option* dataOption = app.add_option("--data", dataDir, "The application's data folder (default $XDG_DATA_HOME/drovn).");
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the engine's general random generator and the bots (0 to 2^64-1).");
    app.add_flag("--autoplay", options.autoplay, "A computer opponent plays the local side.");
    app.add_flag("--realtime", options.realtime, "Pace frames on the wall clock.");
    app.add_flag("--window", options.window, "Play in a window (real time); needs a display.");
#if DROVN_DEVELOPMENT
    app.add_flag("--mock-battle", options.mockBattle, "Play the trainer battle through the mock battle interface (development).");
#endif
    CLI::Option* serverOption =
        app.add_option("--server", server, "The game server's API base, ending in /api/: play online.");
    app.add_option("--store", store, "The file store (default the server's origin).")->needs(serverOption);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        if (!reversed.empty()) reversed.pop_back();
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kClientExitRun : kClientExitBadArguments;
    }
    if (seedOption->count() > 0) options.seed = ParseSeed(seed);
    if (serverOption->count() > 0) options.server = server;
    if (!store.empty()) options.store = store;
    if (dataOption->count() > 0 && dataDir.empty()) throw BadArguments("--data names no folder");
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
        // The reason goes with the refusal: what the system said when the folder was made, or
        // that the path names something other than a folder.
        std::error_code made;
        fs::create_directories(options.dataDir, made);
        std::error_code looked;
        if (!fs::is_directory(options.dataDir, looked)) {
            const std::string reason = made ? made.message() : looked ? looked.message() : "it is not a folder";
            throw BadArguments("cannot use the data folder " + options.dataDir.string() + ": " + reason);
        }
        ClientRun run(options, err);
        return run.Run(out);
    });
}

int RunClientTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return ExitCodeOf(err, [&] { return Parse(args, out, err); });
}

}  // namespace Quarrystone::Drovn::Tools
