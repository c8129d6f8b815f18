// Runs another program to its end, as a user's shell would, and collects
// what it wrote.
#pragma once

#include <sys/types.h>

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

// The path of a program on the search path or in the system's program
// directories; "" when there is none.
std::string program_on_path(const std::string& name);

// Starts argv[0] (a path) in the background in a process group of its own,
// killed should the test die: environment entries ("NAME=value" added, a
// bare NAME removed), standard input empty, output and errors to the file
// out_path, and keep_fd, when not -1, open as descriptor 3. -1 on failure.
pid_t start_background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const std::string& out_path, int keep_fd = -1);
// Ends it: SIGTERM, after limit_ms SIGKILL to its whole group; reaped.
void stop_background(pid_t pid, int limit_ms);
