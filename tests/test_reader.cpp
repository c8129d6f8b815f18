// The help reader program: its path rules, its command line and its exit
// statuses, in process on the headless screen and as the program itself.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "helpview/hlxfile.h"
#include "helpview/reader.h"
#include "helpview/viewer.h"
#include "platform/self_path.h"
#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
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
TEST(ReaderProgram, NoArgumentPrintsTheNoticeAndEndsWithOne) {
    const ProgramRun r = run_program({HLPVIEW_EXE});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    EXPECT_EQ(r.err, "");
}

TEST(ReaderProgram, NameTooLongEndsWithOne) {
    const ProgramRun r = run_program({HLPVIEW_EXE, std::string(100, 'n')});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("longer than 79 characters"), std::string::npos);
}

const std::vector<std::string> XTERM = {"TERM=xterm-256color"};

// Types a key and expects the reader to end with status 0 within 5 s.
void expect_ends_with_zero(PtyProgram& run, const char* key) {
    run.type(key);
    int status = -1;
    ASSERT_TRUE(run.wait_end(5000, &status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ReaderProgram, MissingFileShowsItsMessageThenEndsWithZero) {
    PtyProgram run({HLPVIEW_EXE, "/nonexistent/help/AMORTA"}, XTERM, ".");
    ASSERT_GT(run.pid(), 0);
    EXPECT_TRUE(run.wait_for("Help File Not Found")) << run.received();
    EXPECT_TRUE(run.wait_for("Hit Any Key to Continue"));
    expect_ends_with_zero(run, "x");
}

// A help file in the user's directory, named bare or with a directory,
// opens there; the bare name is not beside the reader.
TEST(ReaderProgram, FileInTheWorkingDirectoryOpens) {
    TempDir dir;
    const std::vector<uint8_t> file = hlx_pack(reinterpret_cast<const uint8_t*>(HELP.data()), HELP.size());
    dir.write("cwd-help.hlx", file);
    ASSERT_EQ(mkdir(dir.file("docs").c_str(), 0755), 0);
    dir.write("docs/inner.HLX", file);
    for (const char* name : {"cwd-help.hlx", "./cwd-help.hlx", "docs/inner"}) {
        SCOPED_TRACE(name);
        PtyProgram run({HLPVIEW_EXE, name, "Loa"}, XTERM, dir.path);
        ASSERT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for("Reader Test")) << run.received();
        EXPECT_TRUE(run.wait_for("Topic XYZ")) << run.received();
        EXPECT_EQ(run.received().find("Help File Not Found"), std::string::npos);
        expect_ends_with_zero(run, "\x1b");
    }
}
#endif

}  // namespace
