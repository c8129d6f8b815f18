// Reading and writing the master side of a pseudo-terminal, shared by the
// helpers that run programs on one.
#pragma once
#include <string>
#include <string_view>

long now_ms();   // a monotonic clock
// Appends what the non-blocking fd has now. On a terminal's master side a
// read that finds nothing has first taken in all the program wrote before.
void read_available(int fd, std::string& into);
// Writes all of bytes, waiting while the terminal's input is full; the test
// fails when it stays full for 5 s.
void write_all(int fd, std::string_view bytes);
// Typed bytes wait on the terminal for the program to read them: fd is the
// terminal's slave side. A poll on a terminal first takes in what is still
// on its way to it, so nothing typed before is missed.
bool unread_input(int slave_fd);
// The last bytes of what a terminal received, for a failure message.
std::string tail(const std::string& bytes);
