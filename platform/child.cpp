// Running a command through the shell with the terminal handed over to it.
#include <sys/wait.h>

#include <cstdlib>

#include "platform/signals.h"
#include "platform/terminal.h"

int terminal_run_command(const char* command) {
    terminal_leave();
    signals_child(true);
    int status = std::system(command);
    signals_child(false);
    terminal_enter();
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
