#include "support/spooler_daemon.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/wait_limit.h"

namespace {

constexpr int COMMAND_LIMIT_S = 60;
constexpr int WAIT_LIMIT_MS = 60000;
constexpr int POLL_MS = 50;

// A queue description that hands every document to the spooler's own
// pass-through filter (it copies what is not compressed unchanged): a raw
// queue writes nothing at all to a file device.
constexpr const char* PASS_THROUGH_PPD = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASSTHRU.PPD"
*Manufacturer: "Test"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*cupsVersion: 2.4
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
)PPD";

}  // namespace

ProgramRun SpoolerDaemon::command(const std::vector<std::string>& args) const {
    const std::string program = args.empty() ? "" : program_on_path(args[0]);
    if (program.empty()) {
        ProgramRun run;
        run.err = "not found: " + (args.empty() ? std::string("(nothing)") : args[0]);
        return run;
    }
    std::vector<std::string> argv = args;
    argv[0] = program;
    return run_program(argv, {}, COMMAND_LIMIT_S);   // a command that hangs is killed
}

void SpoolerDaemon::set_environment() {
    const std::vector<std::pair<std::string, const char*>> wanted = {
        {"CUPS_SERVER", nullptr}, {"HOME", nullptr}, {"LPDEST", nullptr}, {"PRINTER", nullptr}};
    for (const auto& [name, unused] : wanted) {
        const char* value = std::getenv(name.c_str());
        saved_environment.emplace_back(name, value ? value : "\1");
    }
    setenv("CUPS_SERVER", dir.file("cups.sock").c_str(), 1);
    setenv("HOME", dir.file("home").c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

void SpoolerDaemon::restore_environment() {
    for (const auto& [name, value] : saved_environment) {
        if (value == "\1") unsetenv(name.c_str());
        else setenv(name.c_str(), value.c_str(), 1);
    }
    saved_environment.clear();
}

std::string SpoolerDaemon::start() {
    const std::string cupsd = program_on_path("cupsd");
    if (cupsd.empty()) return "the CUPS scheduler (cupsd) is not installed";
    for (const char* tool : {"lp", "lpstat", "lpadmin", "cupsdisable", "cupsenable"})
        if (program_on_path(tool).empty()) return std::string("the CUPS command ") + tool + " is not installed";
    if (dir.file("cups.sock").size() >= sizeof(sockaddr_un{}.sun_path))
        return "the temporary directory's name is too long for a socket in it";
    // Run as root, the scheduler's filters run as its unprivileged user,
    // which must reach the spool inside this directory.
    if (geteuid() == 0) chmod(dir.path.c_str(), 0711);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "home"})
        mkdir(dir.file(sub).c_str(), 0755);
    dir.write("cupsd.conf", "Listen " + dir.file("cups.sock") +
                                "\n"
                                "LogLevel info\n"
                                "Browsing No\n"
                                "WebInterface No\n"
                                "DefaultAuthType None\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n");
    dir.write("cups-files.conf", "ServerRoot " + dir.path + "\nRequestRoot " + dir.file("spool") +
                                     "\nCacheDir " + dir.file("cache") + "\nStateDir " + dir.file("state") +
                                     "\nTempDir " + dir.file("tmp") + "\nErrorLog " + dir.file("log/error_log") +
                                     "\nAccessLog " + dir.file("log/access_log") + "\nPageLog " +
                                     dir.file("log/page_log") + "\nPrintcap " + dir.file("printcap") +
                                     "\nFileDevice Yes\n");
    dir.write("passthru.ppd", PASS_THROUGH_PPD);
    const std::string conf = dir.file("cupsd.conf"), files = dir.file("cups-files.conf");
    const std::string daemon_out = dir.file("log/daemon_out");
    pid = start_background({cupsd, "-f", "-c", conf, "-s", files}, {}, daemon_out);
    if (pid < 0) return "fork failed";
    set_environment();
    bool ended = false;
    const bool answered = wait_until([&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return ended = true;
        const ProgramRun run = command({"lpstat", "-r"});
        return run.status == 0 && run.out.find("scheduler is running") != std::string::npos;
    }, WAIT_LIMIT_MS, POLL_MS);
    if (ended) {
        pid = -1;
        return "the CUPS scheduler did not start: " + read_file(daemon_out) + log_tail();
    }
    if (!answered) return "the CUPS scheduler did not answer within a minute: " + log_tail();
    return "";
}

void SpoolerDaemon::stop() {
    // cupsd ends its filters and backends when it stops.
    stop_background(pid, WAIT_LIMIT_MS);
    pid = -1;
    restore_environment();
}

std::string SpoolerDaemon::output_of(const std::string& name) const { return dir.file("out/" + name + ".prn"); }

std::string SpoolerDaemon::add_queue(const std::string& name) {
    const ProgramRun run = command({"lpadmin", "-p", name, "-E", "-v", "file://" + output_of(name), "-P",
                                    dir.file("passthru.ppd"), "-o", "printer-error-policy=abort-job"});
    return run.status == 0 ? "" : "lpadmin failed: " + run.err + log_tail();
}

bool SpoolerDaemon::wait_until_idle(const std::string& queue) const {
    return wait_until([&] {
        const ProgramRun run = command({"lpstat", "-o", queue});
        return run.status == 0 && run.out.empty();
    }, WAIT_LIMIT_MS, POLL_MS);
}

std::string SpoolerDaemon::log_tail() const {
    const std::string log = read_file(dir.file("log/error_log"));
    return "\n--- the scheduler's log:\n" + (log.size() > 4000 ? log.substr(log.size() - 4000) : log);
}
