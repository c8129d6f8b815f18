// Starting child programs without a shell, and the child's side of it.
#pragma once

#include <spawn.h>

#include <string>

// Spawn attributes (initialised here; the caller destroys them) for a child
// that starts with every signal this program handles or ignores back at its
// default and none blocked, whatever this process does with them; in a
// process group of its own when own_group.
void spawn_defaults(posix_spawnattr_t* attr, bool own_group);

// Starts the program at path with argv (null-terminated; argv[0] is what
// the program sees as its name), nothing of them read by a shell, in this
// process group, and waits for it. Its environment is this one's, with
// caller_variable (when not null) set to this process's id, telling the
// child that this program runs it. While it runs, a fatal signal to this process ends the
// child first, and when the child stops this process stops too, waiting on
// once continued. 0 with *status its exit status (128 + the signal when a
// signal ended it), else the errno value of the failed start.
int spawn_and_wait(const std::string& path, const char* const* argv, const char* caller_variable, int* status);

// Waits at most ms for the child pid to end, and reaps it; on a process
// descriptor, so that nothing polls, where the kernel has them. Its exit status, -1 when a signal ended it (or it is
// no child of this process), CHILD_RUNNING when it still runs.
inline constexpr int CHILD_RUNNING = -2;
int wait_child(pid_t pid, long ms);

// This program was started by spawn_and_wait in another program of ours,
// which repaints the terminal after it: the caller the program named
// (platform_set_caller) is its parent.
bool run_by_caller();
// Run by a caller: the program gets SIGHUP when the caller ends, however it
// ends, so it never stays on the terminal behind it.
void follow_caller();
