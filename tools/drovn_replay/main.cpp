/*
 * Passes the command line to RunReplayTool and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/drovn_replay/replay_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return Quarrystone::Drovn::Tools::RunReplayTool(args, std::cout, std::cerr);
}
