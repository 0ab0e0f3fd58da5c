#pragma once
// The two runs of drovn-replay once its command line is read: a bot-versus-bot battle and the
// replay of a stored battle log. Kept apart from the command-line parsing (replay_tool.cpp) so
// that neither file pays for compiling the other's libraries.

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quarrystone::Drovn::Tools {

inline constexpr int kExitRun = 0;
inline constexpr int kExitWrongRuleset = 1;
inline constexpr int kExitBadInput = 2;

// A failure that ends the program with kExitBadInput and the message.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

// Texts from files and logs reach a terminal: control characters are shown escaped rather
// than sent, and the text is cut short if it is very long.
std::string Printable(std::string_view text);

// Each prints the run's summary on `out` and returns the exit code; messages of the battle go
// to `err`. Throws InputError for files that cannot be read or used.
int RunBots(const BotsOptions& options, std::ostream& out, std::ostream& err);
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Quarrystone::Drovn::Tools
