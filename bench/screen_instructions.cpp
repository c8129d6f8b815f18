// Instructions a full-screen program executes from its start to its first
// screen and out again: runs it under callgrind on a pseudo-terminal
// (80 x 25, xterm-256color, UTF-8), waits until it has drawn and gone quiet,
// types the keys that leave it, waits for its end and reads callgrind's
// total. Unlike a time, the count is the same from run to run whatever else
// the machine does. valgrind is found on PATH; its messages go to a file, so
// that only the program writes to the terminal.
// Usage: screen_instructions -k keys program [arguments...]
// (keys as peak_rss takes them: \e Esc, \t Tab, \r Enter)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_run.h"

namespace {

// Under valgrind a program runs some fifty times slower: a pause of this
// long means the screen is complete.
constexpr int QUIET_MS = 1000;
constexpr auto END_LIMIT = std::chrono::seconds(30);

// Reads the terminal until the program has closed it; false after the limit.
bool wait_for_end(int master) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < END_LIMIT) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        if (read(master, buf, sizeof buf) <= 0) return true;
    }
    return false;
}

// The "totals:" line of a callgrind profile (the "summary:" line in older
// formats): the instructions of the whole run; -1 if neither is there.
long long profile_total(const std::filesystem::path& file) {
    std::ifstream in(file);
    long long total = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("totals:", 0) == 0) return std::strtoll(line.c_str() + 7, nullptr, 10);
        if (line.rfind("summary:", 0) == 0) total = std::strtoll(line.c_str() + 8, nullptr, 10);
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "-k") != 0) {
        std::fprintf(stderr, "usage: screen_instructions -k keys program [arguments...]\n");
        return 2;
    }
    const std::string keys = key_bytes(argv[2]);
    std::string dir_template = (std::filesystem::temp_directory_path() / "screen-instructions-XXXXXX").string();
    if (!mkdtemp(dir_template.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path dir = dir_template;
    const std::string out_option = "--callgrind-out-file=" + (dir / "profile").string();
    const std::string log_option = "--log-file=" + (dir / "log").string();
    std::vector<char*> command = {const_cast<char*>("valgrind"), const_cast<char*>("--tool=callgrind"),
                                  const_cast<char*>(out_option.c_str()), const_cast<char*>(log_option.c_str())};
    std::string name;
    for (int i = 3; i < argc; ++i) {
        command.push_back(argv[i]);
        name += (name.empty() ? "" : " ") + std::string(argv[i]);
    }
    command.push_back(nullptr);

    int master = -1;
    const pid_t pid = start_on_pty(command.data(), master);
    if (pid < 0) {
        std::filesystem::remove_all(dir);
        return 2;
    }
    const bool drawn = wait_until_drawn(master, QUIET_MS);
    const bool typed = drawn && write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    const bool ended = typed && wait_for_end(master);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    const long long total = profile_total(dir / "profile");
    std::filesystem::remove_all(dir);

    if (!drawn) {
        std::fprintf(stderr, "%s did not draw its screen under valgrind\n", name.c_str());
        return 1;
    }
    if (!ended) {
        std::fprintf(stderr, "%s did not end after the keys\n", name.c_str());
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || total < 0) {
        std::fprintf(stderr, "%s ended with status %d, no instruction count\n", name.c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return 1;
    }
    std::printf("%s: %lld instructions\n", name.c_str(), total);
    return 0;
}
