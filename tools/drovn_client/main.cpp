/*
 * Copies the arguments, program name included, into strings and returns RunClientTool's result as
 * the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/drovn_client/client_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return Quarrystone::Drovn::Tools::RunClientTool(args, std::cout, std::cerr);
}
