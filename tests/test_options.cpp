#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "calc/screen/help_key.h"
#include "calc/start/options.h"
#include "calc/shared/settings.h"
#include "platform/child.h"
#include "platform/program_path.h"
#include "platform/self_path.h"
#include "support/pty_io.h"
#include "support/temp_dir.h"
#include "support/terminal_bytes.h"

namespace {

StartOptions parse(const std::vector<std::string>& args, const InstalledSettings& settings = installed_settings) {
    std::vector<const char*> argv = {"AMORTA"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    StartOptions options = options_from_settings(settings);
    read_options(static_cast<int>(argv.size()), argv.data(), options);
    return options;
}

TEST(Options, LettersAnywhereInAnyArgument) {
    const struct {
        std::vector<std::string> args;
        int mode;
        bool clear;
        int video;
        bool usage;
    } cases[] = {
        {{}, 'L', true, -2, false},
        {{"s"}, 'A', true, -2, false},
        {{"/s"}, 'A', true, -2, false},
        {{"a"}, 'A', true, -2, false},
        {{"SL"}, 'L', true, -2, false},
        {{"LS"}, 'L', true, -2, false},  // one argument: S is tested before L
        {{"L", "S"}, 'A', true, -2, false},
        {{"S", "L"}, 'L', true, -2, false},
        {{"N"}, 'L', false, -2, false},
        {{"/sn"}, 'A', false, -2, false},
        {{"v"}, 'L', true, 1, false},
        {{"x"}, 'L', true, -2, false},
        {{"X?"}, 'L', true, -2, true},
        {{"/h"}, 'L', true, -2, true},
        {{"S", "?", "L"}, 'A', true, -2, true},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += "[" + a + "]";
        SCOPED_TRACE(trace);
        const StartOptions o = parse(c.args);
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.clear_screen, c.clear);
        EXPECT_EQ(o.video_method, c.video);
        EXPECT_EQ(o.usage, c.usage);
    }
}

TEST(Options, StartValuesComeFromTheSettings) {
    InstalledSettings settings = installed_settings;
    settings.default_mode = 'A';
    settings.clear_screen = 'N';
    settings.cursor_size = 'B';
    settings.video_choice = 3;
    StartOptions o = parse({}, settings);
    EXPECT_EQ(o.mode, 'A');
    EXPECT_FALSE(o.clear_screen);
    EXPECT_TRUE(o.block_cursor);
    EXPECT_EQ(o.video_method, -3);
    EXPECT_EQ(parse({"l"}, settings).mode, 'L');
    EXPECT_FALSE(parse({}).block_cursor);
}

TEST(Options, VideoChoiceFolding) {
    const int folded[] = {0, 1, 2, -3, -1, -2, -2};
    for (int choice = 0; choice <= 6; ++choice) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(fold_video_choice(static_cast<uint8_t>(choice)), folded[choice]);
    }
}

// Runs body in a child process and returns what the child wrote into the
// pipes that stand for its standard output and standard error, with its
// exit status.
struct ChildResult {
    std::string stdout_bytes, stderr_bytes;
    int status;
};

std::string read_to_end(int fd) {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    close(fd);
    return bytes;
}

ChildResult run_child(const std::function<int()>& body) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {"", "", -1};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        _exit(body());
    }
    close(out[1]);
    close(err[1]);
    ChildResult r{read_to_end(out[0]), read_to_end(err[0]), -1};
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Options, UsageGoesToStandardOutputWithoutATerminal) {
    const ChildResult r = run_child([] {
        setsid();  // a new session has no controlling terminal
        return write_usage() == 0 ? 7 : 1;
    });
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.stdout_bytes, USAGE_PLAIN);
    EXPECT_EQ(r.stderr_bytes, "");
}

// A pseudo-terminal for a child to take as its controlling terminal.
struct Pty {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    std::string slave_name = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : "";
    ~Pty() {
        if (master >= 0) close(master);
    }
    // In the child: a session of its own, the terminal its controlling one.
    // The slave side's descriptor, or -1.
    int take() const {
        setsid();
        return open(slave_name.c_str(), O_RDWR);
    }
    // What the terminal was sent.
    std::string sent() const {
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        std::string bytes;
        read_available(master, bytes);
        return bytes;
    }
};

// With a controlling terminal the text still goes to standard output, so
// that it can be redirected; the terminal gets nothing.
TEST(Options, UsageGoesToStandardOutputNotTheControllingTerminal) {
    const Pty pty;
    ASSERT_FALSE(pty.slave_name.empty());
    const ChildResult r = run_child([&pty] {
        if (pty.take() < 0) return 2;
        return write_usage() == 0 ? 7 : 1;
    });
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.stdout_bytes, USAGE_PLAIN);
    EXPECT_EQ(r.stderr_bytes, "");
    EXPECT_EQ(pty.sent(), "");
}

#ifdef AMORTA_EXE
// The program itself: a question mark anywhere in any argument ends it with
// the usage text and status 1, before it touches the screen.
TEST(Options, UsageTheProgramEndsWithStatusOne) {
    for (const char* argument : {"x?", "/h"}) {
        SCOPED_TRACE(argument);
        const ChildResult r = run_child([argument] {
            setsid();
            execl(AMORTA_EXE, "AMORTA", argument, static_cast<char*>(nullptr));
            return 3;
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.stdout_bytes, USAGE_PLAIN);
        EXPECT_EQ(r.stderr_bytes, "");
    }
}
#endif

// Standard output a terminal: the text as it has always been, line feed
// then carriage return (the terminal set raw, so that it adds nothing).
TEST(Options, UsageToATerminalAsItStands) {
    const Pty pty;
    ASSERT_FALSE(pty.slave_name.empty());
    const ChildResult r = run_child([&pty] {
        const int slave = pty.take();
        if (slave < 0) return 2;
        termios modes{};
        tcgetattr(slave, &modes);
        cfmakeraw(&modes);
        tcsetattr(slave, TCSANOW, &modes);
        dup2(slave, STDOUT_FILENO);
        return write_usage() == 0 ? 7 : 1;
    });
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(pty.sent(), USAGE_BYTES);
}

TEST(Options, InstalledSettingsDefaults) {
    const InstalledSettings s = read_installed_settings();
    EXPECT_EQ(std::string(s.marker, 7), "Qox@#$%");
    EXPECT_EQ(s.video_choice, 5);
    EXPECT_EQ(s.cursor_size, 'S');
    EXPECT_EQ(s.default_mode, 'L');
    EXPECT_EQ(s.clear_screen, 'Y');
    EXPECT_EQ(s.window_column, 23);
    EXPECT_EQ(s.lines_per_page, 66);
    EXPECT_EQ(std::string(s.print_destination), "LPT1" + std::string(20, ' '));
}

// The record lies in the program image as one block after its marker, so a
// patch of the file changes the defaults.
TEST(Options, InstalledSettingsRecordIsInTheProgramImage) {
    std::ifstream image(self_path(nullptr), std::ios::binary);
    ASSERT_TRUE(image.good());
    const std::string bytes{std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>()};
    std::string record = std::string("Qox@#") + "$%";
    record += std::string{5, 'S', 'L', 'Y', 23, 66};
    record += "LPT1" + std::string(20, ' ');
    record += '\0';
    EXPECT_NE(bytes.find(record), std::string::npos);
}

TEST(Options, InstalledSettingsReadFollowsTheRecord) {
    const InstalledSettings saved = installed_settings;
    installed_settings.default_mode = 'A';
    installed_settings.lines_per_page = 88;
    const InstalledSettings s = read_installed_settings();
    installed_settings = saved;
    EXPECT_EQ(s.default_mode, 'A');
    EXPECT_EQ(s.lines_per_page, 88);
}

TEST(Options, HelpCommandProgramDirectoryThenReader) {
    const struct {
        std::string path, program;
    } cases[] = {
        {"AMORTA", "HLPVIEW"},
        {"", "HLPVIEW"},
        {"/apps/calc/AMORTA", "/apps/calc/HLPVIEW"},
        {"./AMORTA", "./HLPVIEW"},
        {"/AMORTA", "/HLPVIEW"},
        {"/my dir/it's/AMORTA", "/my dir/it's/HLPVIEW"},
        {"/x;rm -rf $HOME/`y`/AMORTA", "/x;rm -rf $HOME/`y`/HLPVIEW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HelpCommand command = build_help_command(c.path);
        EXPECT_EQ(command.program, c.program);
        EXPECT_EQ(command.help_file, "AMORTA.HLX");
    }
    const std::string deep = "/" + std::string(300, 'd') + "/AMORTA";
    EXPECT_EQ(build_help_command(deep).program, "/" + std::string(300, 'd') + "/HLPVIEW");
}

// The reader in an awkward directory really runs, with its one argument,
// and nothing of the directory's name is run as a command.
TEST(Options, HelpCommandRunsTheReaderFromAnAwkwardDirectory) {
    namespace fs = std::filesystem;
    TempDir scratch;
    const fs::path base = scratch.path;
    const fs::path dir = base / "a b'c\"d;touch INJECTED;$(touch INJECTED2)`touch INJECTED3`";
    fs::create_directories(dir);
    const fs::path out = base / "args";
    write_script((dir / "HLPVIEW").string(), "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" + out.string() + "'\n");
    const HelpCommand command = build_help_command((dir / "AMORTA").string());
    const fs::path cwd = fs::current_path();
    fs::current_path(base);
    const char* argv[] = {command.program.c_str(), command.help_file.c_str(), nullptr};
    int status = -1;
    std::string program;
    ASSERT_EQ(platform_find_program(argv[0], &program), 0);
    const int failed = spawn_and_wait(program, argv, nullptr, &status);
    fs::current_path(cwd);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(status, 0);
    std::ifstream result(out);
    std::string args;
    std::getline(result, args);
    EXPECT_EQ(args, (dir / "HLPVIEW").string() + "|AMORTA.HLX|");
    for (const char* injected : {"INJECTED", "INJECTED2", "INJECTED3"}) EXPECT_FALSE(fs::exists(base / injected));
}

TEST(Options, HelpCommandAMissingReaderIsNotStarted) {
    std::string path;
    EXPECT_EQ(platform_find_program("/nonexistent-dir/HLPVIEW", &path), ENOENT);
    EXPECT_EQ(platform_find_program("no-such-program-anywhere", &path), ENOENT);
    ASSERT_EQ(platform_find_program("sh", &path), 0);
    EXPECT_EQ(path.substr(path.size() - 3), "/sh");
    const char* argv[] = {"/nonexistent-dir/HLPVIEW", "AMORTA.HLX", nullptr};
    int status = 0;
    EXPECT_EQ(spawn_and_wait(argv[0], argv, nullptr, &status), ENOENT);
}

}  // namespace
