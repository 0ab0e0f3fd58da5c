/*
 * Passes the command line to RunDevScenesTool and returns its result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/drovn_devscenes/devscenes_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return Quarrystone::Drovn::Tools::RunDevScenesTool(args, std::cout, std::cerr);
}
