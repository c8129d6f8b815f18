// Starting child programs without a shell.
#pragma once

#include <spawn.h>

#include <string>

// The file a program name stands for: the name itself when it holds a '/',
// else the first executable of that name in PATH; "" when there is none.
std::string find_program(const char* name);

// Spawn attributes (initialised here; the caller destroys them) for a child
// that starts with every signal this program handles or ignores back at its
// default and none blocked, whatever this process does with them; in a
// process group of its own when own_group.
void spawn_defaults(posix_spawnattr_t* attr, bool own_group);

// Starts the program at path with argv (null-terminated; argv[0] is what
// the program sees as its name), nothing of them read by a shell, and waits
// for it. Returns its exit status (128 + the signal when a signal ended it),
// or -1 when it could not be started.
int spawn_and_wait(const std::string& path, const char* const* argv);
