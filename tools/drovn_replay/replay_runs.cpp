/*
 * Carries out the two runs of the replay tool. Both load their files through ReadRecordFile, which
 * turns unreadable or malformed input into InputError, then hand a battle log and a ruleset to a
 * GameReplayer and print a JSON summary of the result. RunBots starts from a new log and saves the
 * played one; RunCheck starts from a stored log and writes none back.
 */
#include "tools/drovn_replay/replay_runs.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "battle/coordinators/game_replayer.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/guid.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"
#include "tools/drovn_replay/replay_tool.h"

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

std::string Quoted(const fs::path& path) { return "'" + Printable(path.string()) + "'"; }

// Checks existence, file type and size in that order before it opens anything, so each fault gets
// its own message. Links are followed, so a link to a regular file is accepted.
std::string ReadTextFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) throw InputError(Quoted(path) + ": no such file");
    // Directories, pipes and devices stop here: they have no meaningful size, and opening a pipe
    // could block.
    if (!fs::is_regular_file(status)) throw InputError(Quoted(path) + ": not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw InputError(Quoted(path) + ": cannot read its size (" + error.message() + ")");
    // Tested before the buffer is allocated, so a huge file costs no memory. A file of exactly
    // 67108864 bytes (64 MiB) still passes.
    if (size > kMaximumInputFileBytes) {
        throw InputError(Quoted(path) + ": " + std::to_string(size) + " bytes is larger than the " +
                         std::to_string(kMaximumInputFileBytes) + " bytes read at most");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(Quoted(path) + ": cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken ends early, which sets eof and fail but not bad;
    // comparing the count catches that.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) throw InputError(Quoted(path) + ": cannot be read");
    return text;
}

// Reads a record of type T from a file, naming the file and the fault on failure.
template <class T, class Reader>
T ReadRecordFile(const fs::path& path, const char* what, Reader read) {
    // Read outside the try, so that a file error keeps its own message and is not reported as an
    // invalid record.
    const std::string text = ReadTextFile(path);
    std::optional<T> record;
    try {
        record = read(text);
    } catch (const std::exception& e) {
        throw InputError(Quoted(path) + ": not a valid " + what + ": " + Printable(e.what()));
    }
    // The reader can succeed and still yield no record; this is kept apart from text that does not
    // parse.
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
    // Runs while the ruleset is still a local value, before it is shared with a replayer; an
    // exception here is reported as a fault of the file.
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

// Looks for the bundled folder only when no ruleset was named, so a named one works here without
// that folder.
fs::path RulesPath(const std::string& rulesOption) {
    if (!rulesOption.empty()) return rulesOption;
    return RequireDataDirectory() / "rules" / "battle_rules.json";
}

// What a run prints: one JSON object.
struct RunSummary {
    std::string winner;
    std::string reason;
    int32_t frames = 0;
    std::vector<int32_t> destructionPoints;
    std::vector<bool> usedRune;
    uint64_t finalHash = 0;
    int64_t wallMs = 0;

    // The strings are the keys of the printed object, so renaming one changes the output that
    // callers parse.
    static constexpr auto JsonSchema = Json::Record("RunSummary",
        Json::Field("winner", &RunSummary::winner),
        Json::Field("reason", &RunSummary::reason),
        Json::Field("frames", &RunSummary::frames),
        Json::Field("destructionPoints", &RunSummary::destructionPoints),
        Json::Field("usedRune", &RunSummary::usedRune),
        Json::Field("finalHash", &RunSummary::finalHash),
        Json::Field("wallMs", &RunSummary::wallMs));
};

// Reads the replayer's results, so it is called only after a battle has run. An enum value without
// a name is printed as "?".
std::string Summary(const GameReplayer& replayer, std::chrono::steady_clock::duration wall) {
    const auto& info = replayer.completionInfo;
    RunSummary summary;
    summary.winner = std::string(Json::EnumName(info.winner).value_or("?"));
    summary.reason = std::string(Json::EnumName(info.completedReason).value_or("?"));
    summary.frames = replayer.lastSimulationFrame;
    summary.destructionPoints = {info.playerDestructionPoints[0], info.playerDestructionPoints[1]};
    summary.usedRune = {info.playerUsedRune[0], info.playerUsedRune[1]};
    summary.finalHash = replayer.finalFrameHash();
    // Rounds down to whole milliseconds: 1999.9 ms is printed as 1999.
    summary.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(wall).count();
    return Json::WriteJson(summary);
}

void WriteTextFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream's
    // state, which the next line tests. A failed open is caught there as well.
    out.close();
    if (!out) throw InputError(Quoted(path) + ": cannot be written");
}

GameReplayer::ErrorAction ErrorsTo(std::ostream& err) {
    // The callback holds a reference to the stream, so the stream must outlive every use of the
    // callback.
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

}  // namespace

// Replaces each byte below 0x20, and 0x7f, by \x and two hex digits: an escape byte 0x1b gives
// digits[1] and digits[11], so \x1b. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
// readable. The limit counts bytes of the input, so the result can be up to four times as long,
// plus the dots.
std::string Printable(std::string_view text) {
    constexpr size_t kMaximum = 2000;
    std::string shown;
    // Unsigned matters: as a signed char, bytes from 0x80 up would be negative and count as
    // control characters.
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

// A folder counts as the data folder only if it contains a rules directory. File system errors are
// not thrown; they lead on to the next candidate or to the empty path.
fs::path BundledDataDirectory() {
    std::error_code error;
    const fs::path source = DROVN_SOURCE_DATA_DIR;
    // Without the test for empty, an unset source folder would be looked up as plain "rules" in
    // the current directory.
    if (!source.empty() && fs::is_directory(source / "rules", error)) return source;
    // On Linux this link names the running executable, so the result does not depend on the
    // current directory. Where the link cannot be read, the search ends with the empty path.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = program.parent_path() / "data";
        if (fs::is_directory(beside / "rules", error)) return beside;
    }
    return {};
}

int RunBots(const BotsOptions& options, std::ostream& out, std::ostream& err) {
    const std::shared_ptr<BattleRuleset> rules = LoadRuleset(RulesPath(options.rules));
    // Needed even when --rules names a ruleset, because both profiles come from the bundled data.
    const fs::path data = RequireDataDirectory();

    BattleLog log;
    log.header.emplace();
    BattleHeader& header = *log.header;
    // Parsed once and kept, because the same GUID goes into the header and into the default log
    // name.
    const Guid guid = options.guid.empty() ? Guid::NewGuid() : Guid::Parse(options.guid);
    header.matchGUID = guid.ToString();
    header.players = std::vector<PlayerProfile>{LoadProfile(data / "profiles" / "red_commander.json"),
                                                LoadProfile(data / "profiles" / "blue_commander.json")};
    log.rulesetId = rules->RulesetVersion;
    // The flag decides, not the value, so seed 0 can be asked for.
    log.gameSeed = options.seedGiven ? options.seed : std::random_device{}();
    log.lockstepFrameActions.emplace();

    std::optional<std::array<uint32_t, 2>> botSeeds;
    // The addition is unsigned and wraps: bot seed 4294967295 gives player 1 the seed 0. Left
    // unset, the choice of seeds is the replayer's.
    if (options.botSeedGiven) botSeeds = std::array<uint32_t, 2>{options.botSeed, options.botSeed + 1u};

    GameReplayer replayer;
    const fs::path logPath = options.logPath.empty() ? fs::path("BattleLog_" + guid.ToString() + ".json")
                                                     : fs::path(options.logPath);
    const auto started = std::chrono::steady_clock::now();
    // The log is moved into the replayer here, so the local one must not be used afterwards; the
    // file below is written from replayer.log.
    RunBattle(Quoted(RulesPath(options.rules)) + " with the bundled profiles",
              [&] { replayer.PlayBotVsBotGame(std::move(log), rules, ErrorsTo(err), botSeeds); });
    // Taken before any file is written, so wallMs covers the set-up and the battle but not the
    // output.
    const auto wall = std::chrono::steady_clock::now() - started;

    WriteTextFile(logPath, Json::WriteJsonIndented(replayer.log) + "\n");
    if (options.hashLog) replayer.WriteHashLogFile({});
    out << Summary(replayer, wall) << '\n';
    return kExitRun;
}

// Reads the log before the ruleset, so when both are faulty the log is the one reported.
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
    // A false result means that the log and the ruleset do not match; the run then ends with exit
    // code 1 and prints no summary.
    if (!ran) return kExitWrongRuleset;

    if (options.hashLog) replayer.WriteHashLogFile({});
    out << Summary(replayer, wall) << '\n';
    return kExitRun;
}

}  // namespace Quarrystone::Drovn::Tools
