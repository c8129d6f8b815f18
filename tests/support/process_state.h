// What the processes a test started are doing right now, read from /proc:
// so a test can wait for a program to be waiting for the user instead of
// guessing how long its drawing takes.
#pragma once
#include <sys/types.h>

#include <string>

// Every process of group pgid (at least one) sleeps in a call that waits
// with no time limit: for input (read, poll and the like without a
// timeout), for a child, or for a signal. A program that does so has
// handled everything it was given and will do nothing more on its own.
// When false, what is not yet idle goes to why (when given).
bool group_idle(pid_t pgid, std::string* why = nullptr);

// Some process of group pgid is still there (a zombie counts).
bool group_exists(pid_t pgid);

// The process sleeps inside a write: a terminal or pipe that takes no more.
bool blocked_writing(pid_t pid);

// The process sleeps in a system call (waits for a descriptor, a child, a
// signal or a time), with or without a time limit.
bool sleeping_in_call(pid_t pid);
