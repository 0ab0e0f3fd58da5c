#include "tools/drovn_replay/replay_tool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "coordinators/game_replayer.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/guid.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

#ifndef DROVN_SOURCE_DATA_DIR
#define DROVN_SOURCE_DATA_DIR ""
#endif

namespace Quarrystone::Drovn::Tools {

namespace {

namespace fs = std::filesystem;
using Game::GameReplayer;
using SharedDataDefinitions::BattleHeader;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;

constexpr int kExitRun = 0;
constexpr int kExitWrongRuleset = 1;
constexpr int kExitBadInput = 2;

// A failure that ends the program with kExitBadInput and the message.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts from files and logs reach a terminal: control characters are shown escaped rather
// than sent, and the text is cut short if it is very long.
std::string Printable(std::string_view text) {
    constexpr size_t kMaximum = 2000;
    std::string shown;
    for (unsigned char c : text.substr(0, kMaximum)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* digits = "0123456789abcdef";
            shown += "\\x";
            shown += digits[c >> 4];
            shown += digits[c & 0xf];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > kMaximum) shown += "...";
    return shown;
}

std::string Quoted(const fs::path& path) { return "'" + Printable(path.string()) + "'"; }

std::string ReadTextFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) throw InputError(Quoted(path) + ": no such file");
    if (!fs::is_regular_file(status)) throw InputError(Quoted(path) + ": not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw InputError(Quoted(path) + ": cannot read its size (" + error.message() + ")");
    if (size > kMaximumInputFileBytes) {
        throw InputError(Quoted(path) + ": " + std::to_string(size) + " bytes is larger than the " +
                         std::to_string(kMaximumInputFileBytes) + " bytes read at most");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(Quoted(path) + ": cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) throw InputError(Quoted(path) + ": cannot be read");
    return text;
}

// Reads a record of type T from a file, naming the file and the fault on failure.
template <class T, class Reader>
T ReadRecordFile(const fs::path& path, const char* what, Reader read) {
    const std::string text = ReadTextFile(path);
    std::optional<T> record;
    try {
        record = read(text);
    } catch (const std::exception& e) {
        throw InputError(Quoted(path) + ": not a valid " + what + ": " + Printable(e.what()));
    }
    if (!record) throw InputError(Quoted(path) + ": holds no " + what + " (empty or null)");
    return std::move(*record);
}

std::shared_ptr<BattleRuleset> LoadRuleset(const fs::path& path) {
    auto rules = ReadRecordFile<BattleRuleset>(path, "battle ruleset",
                                               [](const std::string& t) { return Json::ReadJson<BattleRuleset>(t); });
    // The reader skips keys it does not know, so any JSON object reads as some record; a
    // ruleset names its version and carries the match tuning.
    if (!rules.RulesetVersion || !rules.MatchRuleset)
        throw InputError(Quoted(path) + ": not a valid battle ruleset: it has no RulesetVersion or no MatchRuleset");
    try {
        rules.FillOutRuleStats();
    } catch (const std::exception& e) {
        throw InputError(Quoted(path) + ": not a usable battle ruleset: " + Printable(e.what()));
    }
    return std::make_shared<BattleRuleset>(std::move(rules));
}

PlayerProfile LoadProfile(const fs::path& path) {
    return ReadRecordFile<PlayerProfile>(path, "player profile",
                                         [](const std::string& t) { return Json::ReadJson<PlayerProfile>(t); });
}

fs::path RequireDataDirectory() {
    fs::path data = BundledDataDirectory();
    if (data.empty()) throw InputError("cannot find the bundled data folder (data/); name a ruleset with --rules");
    return data;
}

fs::path RulesPath(const std::string& rulesOption) {
    if (!rulesOption.empty()) return rulesOption;
    return RequireDataDirectory() / "rules" / "battle_rules.json";
}

nlohmann::ordered_json Summary(const GameReplayer& replayer, std::chrono::steady_clock::duration wall) {
    const auto& info = replayer.completionInfo;
    nlohmann::ordered_json summary;
    summary["winner"] = std::string(Json::EnumName(info.winner).value_or("?"));
    summary["reason"] = std::string(Json::EnumName(info.completedReason).value_or("?"));
    summary["frames"] = replayer.lastSimulationFrame;
    summary["destructionPoints"] = {info.playerDestructionPoints[0], info.playerDestructionPoints[1]};
    summary["usedRune"] = {info.playerUsedRune[0], info.playerUsedRune[1]};
    summary["finalHash"] = replayer.finalFrameHash();
    summary["wallMs"] = std::chrono::duration_cast<std::chrono::milliseconds>(wall).count();
    return summary;
}

void WriteTextFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw InputError(Quoted(path) + ": cannot be written");
}

struct BotsOptions {
    uint32_t seed = 0;
    uint32_t botSeed = 0;
    bool seedGiven = false;
    bool botSeedGiven = false;
    std::string guid;
    std::string rules;
    std::string logPath;
    bool hashLog = false;
};

struct CheckOptions {
    std::string logPath;
    std::string rules;
    bool hashLog = false;
};

GameReplayer::ErrorAction ErrorsTo(std::ostream& err) {
    return [&err](const std::string& message) { err << "drovn-replay: " << Printable(message) << '\n'; };
}

// A battle that cannot be built (profiles, decks or battlefield that do not fit the ruleset)
// is the fault of the files it was built from. The run itself ends every failure of the
// simulation as a bad state, so what arrives here comes from the set-up.
template <class Run>
void RunBattle(const std::string& files, Run run) {
    try {
        run();
    } catch (const std::exception& e) {
        throw InputError(files + ": the battle cannot be set up: " + Printable(e.what()));
    }
}

int RunBots(const BotsOptions& options, std::ostream& out, std::ostream& err) {
    const std::shared_ptr<BattleRuleset> rules = LoadRuleset(RulesPath(options.rules));
    const fs::path data = RequireDataDirectory();

    BattleLog log;
    log.header.emplace();
    BattleHeader& header = *log.header;
    const Guid guid = options.guid.empty() ? Guid::NewGuid() : Guid::Parse(options.guid);
    header.matchGUID = guid.ToString();
    header.players = std::vector<PlayerProfile>{LoadProfile(data / "profiles" / "red_commander.json"),
                                                LoadProfile(data / "profiles" / "blue_commander.json")};
    log.rulesetId = rules->RulesetVersion;
    log.gameSeed = options.seedGiven ? options.seed : std::random_device{}();
    log.lockstepFrameActions.emplace();

    std::optional<std::array<uint32_t, 2>> botSeeds;
    if (options.botSeedGiven) botSeeds = std::array<uint32_t, 2>{options.botSeed, options.botSeed + 1u};

    GameReplayer replayer;
    const fs::path logPath = options.logPath.empty() ? fs::path("BattleLog_" + guid.ToString() + ".json")
                                                     : fs::path(options.logPath);
    const auto started = std::chrono::steady_clock::now();
    RunBattle(Quoted(RulesPath(options.rules)) + " with the bundled profiles",
              [&] { replayer.PlayBotVsBotGame(std::move(log), rules, options.hashLog, ErrorsTo(err), botSeeds); });
    const auto wall = std::chrono::steady_clock::now() - started;

    WriteTextFile(logPath, Json::WriteJsonIndented(replayer.log) + "\n");
    if (options.hashLog) replayer.WriteHashLogFile({});
    out << Summary(replayer, wall).dump() << '\n';
    return kExitRun;
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path logPath = options.logPath;
    BattleLog log = ReadRecordFile<BattleLog>(logPath, "battle log", [](const std::string& t) {
        return SharedDataDefinitions::ReadBattleLog(t, SharedDataDefinitions::BattleLogTurnOrder::AsListed);
    });
    const std::shared_ptr<BattleRuleset> rules = LoadRuleset(RulesPath(options.rules));

    GameReplayer replayer;
    bool ran = false;
    const auto started = std::chrono::steady_clock::now();
    RunBattle(Quoted(logPath), [&] { ran = replayer.ReplayGame(std::move(log), rules, false, ErrorsTo(err)); });
    const auto wall = std::chrono::steady_clock::now() - started;
    if (!ran) return kExitWrongRuleset;

    if (options.hashLog) replayer.WriteHashLogFile({});
    out << Summary(replayer, wall).dump() << '\n';
    return kExitRun;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Plays bot-versus-bot battles and replays stored battle logs without presentation.",
                 "drovn-replay"};
    app.require_subcommand(1);

    BotsOptions bots;
    CLI::App* botsCommand = app.add_subcommand("bots", "Play a battle between two computer opponents and write its log.");
    CLI::Option* seedOption = botsCommand->add_option("--seed", bots.seed, "The battle's seed (random when not given).");
    CLI::Option* botSeedOption = botsCommand->add_option(
        "--bot-seed", bots.botSeed,
        "Seed of the opponents' choices: player 0 uses N, player 1 N + 1 (clock-seeded when not given).");
    botsCommand->add_option("--guid", bots.guid, "The match GUID, folded into every frame hash (random when not given).")
        ->check([](const std::string& text) {
            return Guid::TryParse(text) ? std::string() : std::string("not a GUID: ") + Printable(text);
        });
    botsCommand->add_option("--rules", bots.rules, "Battle ruleset JSON (the bundled one when not given).");
    botsCommand->add_option("--log", bots.logPath, "Where to write the battle log (BattleLog_<guid>.json when not given).");
    botsCommand->add_flag("--hash-log", bots.hashLog,
                          "Also write the frame hashes to ReplayHashLog_<guid>.txt in the current directory.");

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Replay a stored battle log to its end.");
    checkCommand->add_option("log", check.logPath, "The battle log JSON.")->required();
    checkCommand->add_option("--rules", check.rules, "Battle ruleset JSON (the bundled one when not given).");
    checkCommand->add_flag("--hash-log", check.hashLog,
                           "Write the frame hashes to ReplayHashLog_<guid>.txt in the current directory.");

    try {
        // CLI11 takes its arguments last first, without the program name.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        if (!reversed.empty()) reversed.pop_back();
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kExitRun : kExitBadInput;
    }

    if (botsCommand->parsed()) {
        bots.seedGiven = seedOption->count() > 0;
        bots.botSeedGiven = botSeedOption->count() > 0;
        return RunBots(bots, out, err);
    }
    return RunCheck(check, out, err);
}

}  // namespace

fs::path BundledDataDirectory() {
    std::error_code error;
    const fs::path source = DROVN_SOURCE_DATA_DIR;
    if (!source.empty() && fs::is_directory(source / "rules", error)) return source;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = program.parent_path() / "data";
        if (fs::is_directory(beside / "rules", error)) return beside;
    }
    return {};
}

int RunReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out, err);
    } catch (const InputError& e) {
        err << "drovn-replay: " << e.what() << '\n';
    } catch (const std::exception& e) {
        err << "drovn-replay: " << Printable(e.what()) << '\n';
    } catch (...) {
        err << "drovn-replay: unexpected failure\n";
    }
    return kExitBadInput;
}

}  // namespace Quarrystone::Drovn::Tools
