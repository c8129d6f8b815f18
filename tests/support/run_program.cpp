#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/wait_limit.h"

namespace {

std::string read_back(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    std::fclose(file);
    return text;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       unsigned limit_s) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ProgramRun run;
    if (!out || !err || argv.empty()) return run;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(err), 2);
        for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
        if (limit_s) {
            ::signal(SIGALRM, SIG_DFL);
            ::alarm(limit_s);   // outlives the exec
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = read_back(out);
    run.err = read_back(err);
    return run;
}

std::string program_on_path(const std::string& name) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin:/usr/local/sbin";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}

pid_t start_background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const std::string& out_path, int keep_fd) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    ::setpgid(0, 0);
    const int none = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(none, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (keep_fd >= 0) ::dup2(keep_fd, 3);
    for (const std::string& entry : environment) {
        if (entry.find('=') == std::string::npos) ::unsetenv(entry.c_str());
        else ::putenv(const_cast<char*>(entry.c_str()));
    }
    ::execv(args[0], args.data());
    ::_exit(127);
}

void stop_background(pid_t pid, int limit_ms) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (wait_until([&] { return ::waitpid(pid, nullptr, WNOHANG) == pid; }, limit_ms, 20)) return;
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
