// Running a program with its standard output into a pipe the measuring
// program drains, for the whole-process benchmarks: the wall and CPU time
// of the run and what it wrote.
#pragma once

#include <string>
#include <vector>

struct Run {
    double wall_ms, cpu_ms;
    std::string out;
    int status;  // the exit status, -1 when it did not exit
};

// Runs argv (argv[0] searched on PATH when it holds no '/') to its end;
// exits the measuring program with status 3 when it cannot start.
Run run(const std::vector<std::string>& argv);

double median(std::vector<double> v);

// The "-n RUNS" that may lead a benchmark's arguments: the runs (21 when
// not given, at least 1), and the index of the first argument after it.
struct RunsArg {
    int runs;
    int at;
};
RunsArg read_runs(int argc, char** argv);
