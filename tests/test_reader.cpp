// The help reader program: its path rules, its command line and its exit
// statuses, in process on the headless screen and as the program itself.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "helpview/reader.h"
#include "helpview/viewer.h"
#include "platform/self_path.h"
#include "support/viewer_fixture.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

const std::string PROGRAM = "/opt/amorta/HLPVIEW";

std::set<std::string> existing;
bool exists(const char* path) { return existing.count(path) > 0; }

struct PathCase {
    const char* name;
    std::vector<std::string> files;   // what exists
    std::string path;                 // "": refused as too long
    std::string program = PROGRAM;
};

TEST(HelpPath, CommandLineNameToPath) {
    const std::string long_dir = "/" + std::string(70, 'd') + "/";
    const PathCase cases[] = {
        {"AMORTA", {"/opt/amorta/AMORTA.HLX"}, "/opt/amorta/AMORTA.HLX"},
        {"AMORTA", {}, "/opt/amorta/AMORTA.HLX"},                          // found nowhere: beside the reader
        {"AMORTA.TXT", {}, "/opt/amorta/AMORTA.TXT"},
        {"mine.hlx", {"mine.hlx"}, "mine.hlx"},                            // only in the working directory
        {"mine.hlx", {"mine.hlx", "/opt/amorta/mine.hlx"}, "/opt/amorta/mine.hlx"},
        {"C:\\HELP\\AMORTA", {}, "C:\\HELP\\AMORTA.HLX"},                  // a drive letter: as given
        {"C:\\V1.0\\AMORTA", {}, "C:\\V1.0\\AMORTA"},                      // a dot in the directory
        {"\\HELP\\AMORTA", {}, "\\HELP\\AMORTA.HLX"},
        {"/usr/share/help/amorta", {}, "/usr/share/help/amorta.HLX"},
        {"./mine.hlx", {}, "./mine.hlx"},                                  // relative to the working directory
        {"docs/mine", {}, "docs/mine.HLX"},
        {"AMORTA", {}, "/home/j.doe/bin/AMORTA.HLX", "/home/j.doe/bin/HLPVIEW"},   // the name decides the dot
        {"AMORTA", {}, "AMORTA.HLX", "HLPVIEW"},
        {"AMORTA", {"AMORTA.HLX"}, "AMORTA.HLX", long_dir + "HLPVIEW"},    // too long beside the reader
        {"AMORTA.HLX", {}, "", long_dir + "HLPVIEW"},
        {"ABCDEF.", {}, long_dir + "ABCDEF.", long_dir + "HLPVIEW"},        // 79 characters fit
        {"ABCDEFG.", {}, "", long_dir + "HLPVIEW"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.program);
        existing = std::set<std::string>(c.files.begin(), c.files.end());
        char out[HELP_PATH_SIZE];
        bool fits = help_path(c.name, c.program, exists, out);
        EXPECT_EQ(fits, !c.path.empty());
        if (fits && !c.path.empty()) {
            EXPECT_EQ(std::string(out), c.path);
        }
    }
    char out[HELP_PATH_SIZE];
    EXPECT_TRUE(help_path(("/" + std::string(74, 'x') + ".hlx").c_str(), PROGRAM, exists, out));   // 79
    EXPECT_FALSE(help_path(("/" + std::string(75, 'x') + ".hlx").c_str(), PROGRAM, exists, out));
    EXPECT_FALSE(help_path(("/" + std::string(75, 'x')).c_str(), PROGRAM, exists, out));  // 76 and ".HLX"
}

const std::string HELP =
    "Reader Test\n"
    "@+XYZ Loans\n"
    "@NDXp\n"
    "Index page\n"
    "@XYZp\n"
    "Topic XYZ\n";

// reader_main in this process, on the headless screen, with a loader that
// records the path it was given.
class ReaderTest : public ViewerTest {
protected:
    static inline std::string asked;
    HelpViewer saved = help_viewer;
    static char* recording_load(const char* name, uint16_t* length) {
        asked = name;
        return load(name, length);
    }
    void SetUp() override {
        ViewerTest::SetUp();
        help_viewer.text = nullptr;
        help_viewer.length = 0;
        text = HELP;
        asked.clear();
    }
    void TearDown() override {
        help_viewer = saved;
        ViewerTest::TearDown();
    }
    int run(std::vector<std::string> args, std::vector<Input> inputs) {
        script.assign(inputs.begin(), inputs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return reader_main(static_cast<int>(args.size()), argv.data(), recording_load);
    }
};

struct ArgumentCase {
    std::vector<std::string> args;
    const char* shown;   // first row of the page, or null: nothing shown
};

TEST_F(ReaderTest, StartTopicFromTheCommandLine) {
    const ArgumentCase cases[] = {
        {{"HLPVIEW", "/h/AMORTA.HLX"}, "Index page"},
        {{"HLPVIEW", "/h/AMORTA.HLX", "Loa"}, "Topic XYZ"},
        {{"HLPVIEW", "/h/AMORTA.HLX", "Loa", "third"}, "Index page"},   // three arguments: NDX
        {{"HLPVIEW", "/h/AMORTA.HLX", "nothing"}, nullptr},            // ends at once, no message
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.args.size());
        help_viewer.text = nullptr;
        shots.clear();
        EXPECT_EQ(run(c.args, {KEY_ESC}), 0);
        EXPECT_EQ(asked, "/h/AMORTA.HLX");
        if (c.shown) {
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0].row(1).substr(0, std::string(c.shown).size()), c.shown);
            EXPECT_EQ(shots[0].screen_row(1).find("Reader Test"), 34u * 3);   // after 34 frame characters
        } else {
            EXPECT_TRUE(shots.empty());
            script.clear();
        }
    }
    EXPECT_EQ(relief, 1);
    EXPECT_EQ(clrtab[5], 0x6F);   // the reader's colour table
    EXPECT_EQ(help_viewer.link_buffer, 250);
}

TEST_F(ReaderTest, BareNameIsLookedForBesideTheReader) {
    EXPECT_EQ(run({"HLPVIEW", "NO-SUCH-HELP"}, {KEY_ESC}), 0);
    std::string program = self_path(nullptr);
    EXPECT_EQ(asked, program.substr(0, program.rfind('/') + 1) + "NO-SUCH-HELP.HLX");
}

TEST_F(ReaderTest, WithoutAFileTheNoticeAndStatusOne) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"HLPVIEW"}, {}), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);
    EXPECT_NE(out.find("HLPVIEW file [topic]"), std::string::npos);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ReaderTest, NameTooLongIsRefusedWithStatusOne) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"HLPVIEW", "/" + std::string(90, 'n')}, {}), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("longer than 79 characters"), std::string::npos) << err;
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(shots.empty());
}

#ifdef HLPVIEW_EXE
struct Outcome {
    int status;
    std::string out, err;
};

std::string read_all(int fd) {
    std::string bytes;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
}

// The program with its standard output and error in pipes, no terminal.
Outcome run_program(std::vector<std::string> args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {-1, "", ""};
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(HLPVIEW_EXE, argv.data());
        _exit(3);
    }
    close(out[1]);
    close(err[1]);
    Outcome r{0, read_all(out[0]), read_all(err[0])};
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ReaderProgram, NoArgumentPrintsTheNoticeAndEndsWithOne) {
    Outcome r = run_program({"HLPVIEW"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    EXPECT_EQ(r.err, "");
}

TEST(ReaderProgram, NameTooLongEndsWithOne) {
    Outcome r = run_program({"HLPVIEW", std::string(100, 'n')});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("longer than 79 characters"), std::string::npos);
}

// Reads the terminal until text shows up or five seconds pass.
bool wait_for(int master, const std::string& text, std::string& seen) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, n);
    }
    return true;
}

TEST(ReaderProgram, MissingFileShowsItsMessageThenEndsWithZero) {
    int master = -1;
    winsize ws{25, 80, 0, 0};
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(HLPVIEW_EXE, "HLPVIEW", "/nonexistent/help/AMORTA", static_cast<char*>(nullptr));
        _exit(3);
    }
    std::string seen;
    EXPECT_TRUE(wait_for(master, "Help File Not Found", seen)) << seen;
    EXPECT_TRUE(wait_for(master, "Hit Any Key to Continue", seen));
    ASSERT_EQ(write(master, "x", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
