// A built program run as a shell runs it: in a session of its own whose
// controlling terminal is a pseudo-terminal, as a job of a small shell that
// does job control. The test plays the user (typing on the master side,
// reading what the terminal receives) and tells the shell fg and bg.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/wait_limit.h"

struct SessionOptions {
    std::string path;                  // the program
    std::string argv0;                 // its name as started ("" for the path)
    std::vector<std::string> args;
    std::vector<std::string> env;      // NAME=value; NAME alone unsets
    bool stdin_terminal = true;        // else /dev/null
    bool stdout_terminal = true;       // else a pipe, read as standard output
    bool controlling_terminal = true;  // else no terminal at all
    bool background = false;           // started as with '&'
    bool stalled = false;              // the terminal reads nothing from the start (see stall)
    int cols = 80, rows = 25;
};

class PtySession {
public:
    explicit PtySession(const SessionOptions& options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view bytes);
    // Everything the terminal received that was not returned yet: all the
    // program sent before the call. After the job stopped or ended, all it
    // sent.
    std::string output();
    // Waits until text is drawn (escape sequences between its characters
    // do not count) and returns what came up to the end of it. The test
    // fails when it does not come within ms.
    std::string output_until(std::string_view text, int ms = WAIT_MS);
    // Waits until every process of the job waits for input with no time
    // limit (it has done all it was given to do) and returns what it sent
    // meanwhile. The test fails when that does not happen within ms.
    std::string output_idle(int ms = WAIT_MS);
    // Waits until the program sleeps in a write to a terminal that takes no
    // more (after stall); the test fails when it does not within ms.
    void wait_blocked(int ms = WAIT_MS);
    // Types digits and Tabs, each digit another than the one before, so the
    // screen keeps changing, until the program sleeps in a write to a
    // terminal that takes no more (after stall); the test fails when it
    // never does.
    void type_until_blocked();
    // The next change of the job: "stopped N", "exited N", "killed N" (N a
    // signal or the status), or "none" when none came within ms.
    std::string event(int ms = WAIT_MS);
    void fg();                 // the terminal to the job, then continue it
    void bg();                 // continue it, the terminal kept by the shell
    void signal(int sig);      // to the job's process group
    void signal_program(int sig);   // to the program alone, not to its children
    // The terminal's new size, as a window resized by the user.
    void resize(int cols, int rows);
    // Writes bytes to the terminal as another program on it would (a
    // message, a background job): behind the program's back.
    void write_behind(std::string_view bytes);
    // Fills the terminal's output queue, as a terminal that stopped reading;
    // reading the output again lets it go on.
    void stall();
    termios modes() const;     // the terminal's modes now
    // What waits in the terminal's input queue, read as the shell reads it.
    std::string pending_input();
    // Waits up to ms until the program has read everything typed; false
    // when bytes still wait then.
    bool input_read(int ms = WAIT_MS);
    std::string standard_error();   // all of it, once the program ended
    std::string standard_output();
    pid_t pid() const { return pid_; }
    // Voluntary context switches of the program so far: its wake-ups.
    long wakeups() const;

private:
    void command(char c);
    // The program has read all that was typed and waits for more (else why not).
    bool idle(std::string& why) const;
    int master_ = -1;
    int commands_ = -1, events_ = -1;  // pipes to and from the shell
    int err_ = -1, out_ = -1;          // the program's standard error and output
    pid_t shell_ = -1, pid_ = -1;
    std::string slave_name_;
    std::string received_;             // read from the terminal, not returned yet
};
