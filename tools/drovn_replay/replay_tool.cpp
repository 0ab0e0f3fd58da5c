/*
 * Turns the command line into a BotsOptions or CheckOptions and starts the matching run. CLI11
 * fills the option structs while it parses; Run then picks RunBots or RunCheck, and RunReplayTool
 * around it turns whatever is thrown into a message and an exit code.
 */
#include "tools/drovn_replay/replay_tool.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>
#include <vector>

#include "rules/guid.h"
#include "tools/drovn_replay/replay_runs.h"

namespace Quarrystone::Drovn::Tools {

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Plays bot-versus-bot battles and replays stored battle logs without presentation.",
                 "drovn-replay"};
    // Exactly one subcommand must be given, which is why the end of this function can take "not
    // bots" to mean check.
    app.require_subcommand(1);

    // The options below are bound to these members by reference, so the struct has to live until
    // parsing is done.
    BotsOptions bots;
    CLI::App* botsCommand = app.add_subcommand("bots", "Play a battle between two computer opponents and write its log.");
    CLI::Option* seedOption = botsCommand->add_option("--seed", bots.seed, "The battle's seed (random when not given).");
    CLI::Option* botSeedOption = botsCommand->add_option(
        "--bot-seed", bots.botSeed,
        "Seed of the opponents' choices: player 0 uses N, player 1 N + 1 (clock-seeded when not given).");
    // A CLI11 check accepts the value by returning an empty string; other text becomes the error
    // message. A malformed GUID is thus refused before RunBots parses it.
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
        // The program name, first in args, is now last: {"drovn-replay", "check", "a.json"}
        // becomes {"a.json", "check"}. An empty args has nothing to drop.
        if (!reversed.empty()) reversed.pop_back();
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a word that is no subcommand as an argument it did not expect; name it.
        if (args.size() > 1 && !args[1].empty() && args[1][0] != '-' && !botsCommand->check_name(args[1]) &&
            !checkCommand->check_name(args[1])) {
            err << "drovn-replay: unknown subcommand \"" << Printable(args[1]) << "\" (bots or check)\n";
            return kExitBadInput;
        }
        // A request for help also arrives as a ParseError; exit prints the help and returns 0.
        // CLI11's various error codes are folded into kExitBadInput, so that they cannot be
        // mistaken for kExitWrongRuleset.
        const int code = app.exit(e, out, err);
        return code == 0 ? kExitRun : kExitBadInput;
    }

    if (botsCommand->parsed()) {
        // The count tells an explicit --seed 0 from the default value 0.
        bots.seedGiven = seedOption->count() > 0;
        bots.botSeedGiven = botSeedOption->count() > 0;
        return RunBots(bots, out, err);
    }
    return RunCheck(check, out, err);
}

}  // namespace

// InputError is caught ahead of its base std::exception because its text had file contents and
// paths escaped when it was built; other messages go through Printable here. Every caught failure
// falls through to kExitBadInput.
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
