// Running a program to its end with its standard output into a pipe that
// the measuring program drains: the whole process's wall and CPU time.
#pragma once

#include <string>
#include <vector>

struct PipeRun {
    double wall_ms, cpu_ms;
    std::string out;
    int status;  // exit status; -1 when it did not exit normally
};

// Runs argv (argv[0] searched on PATH); exits the measuring program with
// status 3 when the program cannot be started.
PipeRun run_to_pipe(const std::vector<std::string>& argv);

double median(std::vector<double> values);
