// A CUPS scheduler of the test's own: its configuration, spool, cache and
// logs in a temporary directory, reached only through a socket there (no
// network port), run as the current user. While it runs, CUPS_SERVER and
// HOME point the spooler's commands, the program's own included, at it, and
// LPDEST and PRINTER are unset, so that no setting of the user picks
// another printer. Everything is put back and removed when it goes; should
// the test die, the scheduler is killed with it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

class SpoolerDaemon {
public:
    SpoolerDaemon() = default;
    ~SpoolerDaemon() { stop(); }
    SpoolerDaemon(const SpoolerDaemon&) = delete;
    SpoolerDaemon& operator=(const SpoolerDaemon&) = delete;

    // Starts the scheduler and waits until it answers; "" then, or why it
    // cannot run here (not installed, refused to start, never answered).
    std::string start();
    // Stops the scheduler and its children and puts the environment back;
    // the directory goes with the object.
    void stop();

    // Runs a spooler command (lpadmin, lpstat, cupsdisable...) against it,
    // killed if it runs for a minute.
    ProgramRun command(const std::vector<std::string>& args) const;
    // Adds an enabled queue whose device is a file: each job's bytes are
    // written there unchanged, the file emptied at the start of each job.
    // "" when added, else what lpadmin said.
    std::string add_queue(const std::string& name);
    // The file the queue's jobs go to.
    std::string output_of(const std::string& name) const;
    // Waits, up to a minute, until the queue has no job left to print.
    bool wait_until_idle(const std::string& queue) const;
    // The end of the scheduler's log, for a failure's message.
    std::string log_tail() const;

private:
    TempDir dir;
    pid_t pid = -1;
    std::vector<std::pair<std::string, std::string>> saved_environment;  // name, value ("\1": unset)
    void set_environment();
    void restore_environment();
};
