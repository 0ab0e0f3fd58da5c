#pragma once
// drovn-replay: plays bot-versus-bot battles and replays stored battle logs headless.
//
//     drovn-replay bots [--seed N] [--bot-seed N] [--guid GUID] [--rules FILE] [--log OUT.json]
//                       [--hash-log]
//     drovn-replay check LOG.json [--rules FILE] [--hash-log]
//
// Both print one JSON object on the output stream: winner, reason, frames, destructionPoints,
// usedRune, finalHash and wallMs. Messages go to the error stream. Exit codes: 0 after a run,
// 1 when the log asks for another ruleset version than the one given, 2 for bad arguments and
// for files that cannot be read or do not hold what they should (including a log whose battle
// cannot be set up).
//
// The main program is a thin wrapper around RunReplayTool, so that tests drive the very same
// code in-process.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Quarrystone::Drovn::Tools {

// args[0] is the program name. Never throws; every failure becomes a message and an exit code.
int RunReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The bundled data folder: the source tree's data/ when it exists, else data/ next to the
// program; empty when neither exists.
std::filesystem::path BundledDataDirectory();

// The largest file the tool reads; a real battle log is a few hundred kilobytes.
inline constexpr std::uintmax_t kMaximumInputFileBytes = 64u * 1024u * 1024u;

}  // namespace Quarrystone::Drovn::Tools
