// Runs another program to its end, as a user's shell would, and collects
// what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs argv[0] with the arguments, the extra environment entries
// ("NAME=value") added, standard input empty and no controlling terminal,
// so that text meant for the console arrives on standard error. With
// limit_s, a program still running after that many seconds is killed.
ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                       unsigned limit_s = 0);
