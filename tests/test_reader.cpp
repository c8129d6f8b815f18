// The help reader program: its path rules, its command line and its exit
// statuses, in process on the headless screen and as the program itself.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpview/reader.h"
#include "helpview/reset.h"
#include "helpview/viewer.h"
#include "platform/command_line.h"
#include "platform/self_path.h"
#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "support/viewer_fixture.h"
#include "support/vt_screen.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

const std::string PROGRAM = "/opt/amorta/HLPVIEW";

std::set<std::string> existing, others;
int check(const char* path) { return existing.count(path) ? 0 : others.count(path) ? EISDIR : ENOENT; }
// What a directory holds: the last parts of the paths above in it.
int list(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    for (const std::set<std::string>* set : {&existing, &others})
        for (const std::string& path : *set) {
            const std::size_t slash = path.find_last_of("/\\");
            const std::string in = slash == std::string::npos ? "." : path.substr(0, slash + 1);
            if (in == dir) names.push_back(path.substr(slash == std::string::npos ? 0 : slash + 1));
        }
    return 0;
}

struct PathCase {
    const char* name;
    std::vector<std::string> files;   // what exists
    std::string path;
    std::string program = PROGRAM;
    std::vector<std::string> not_files = {};   // there, but no file to read
};

const std::string HELP =
    "Reader Test\n"
    "@+XYZ Loans\n"
    "@NDXp\n"
    "Index page\n"
    "@XYZp\n"
    "Topic XYZ\n";

// reader_main in this process, on the headless screen, with a loader that
// records the path it was given.
class Reader : public ViewerTest {
protected:
    static inline std::string asked;
    static char* recording_load(const char* name, uint16_t* length) {
        asked = name;
        return load(name, length);
    }
    void SetUp() override {
        ViewerTest::SetUp();
        text = HELP;
        asked.clear();
    }
    int run(std::vector<std::string> args, std::vector<Input> inputs) {
        script.assign(inputs.begin(), inputs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return reader_main(static_cast<int>(args.size()), argv.data(), recording_load);
    }
};

TEST_F(Reader, HelpPathCommandLineNameToPath) {
    const std::string long_dir = "/" + std::string(300, 'd') + "/";
    const std::string long_name = "/" + std::string(200, 'n') + "/" + std::string(200, 'm');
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
        // No length limit, on the reader's directory or on the name.
        {"AMORTA", {}, long_dir + "AMORTA.HLX", long_dir + "HLPVIEW"},
        {"AMORTA", {"AMORTA.HLX"}, "AMORTA.HLX", long_dir + "HLPVIEW"},
        {long_name.c_str(), {}, long_name + ".HLX"},
        // A directory of that name in the working directory is what fails.
        {"d.hlx", {}, "d.hlx", PROGRAM, {"d.hlx"}},
        {"d.hlx", {"/opt/amorta/d.hlx"}, "/opt/amorta/d.hlx", PROGRAM, {"d.hlx"}},
        // The exact name missing, one the same but for case is taken.
        {"amorta", {"/opt/amorta/AMORTA.HLX"}, "/opt/amorta/AMORTA.HLX"},
        {"amorta", {"AMORTA.HLX"}, "AMORTA.HLX"},
        {"Amorta.Hlx", {"/opt/amorta/amorta.hlx", "/opt/amorta/AMORTA.HLX"}, "/opt/amorta/AMORTA.HLX"},
        {"amorta", {"/opt/amorta/AMORTA.HLX", "/opt/amorta/amorta.HLX"}, "/opt/amorta/amorta.HLX"},
        {"mine.hlx", {"mine.hlx", "/opt/amorta/MINE.HLX"}, "/opt/amorta/MINE.HLX"},
        {"docs/amorta", {"docs/AMORTA.hlx"}, "docs/AMORTA.hlx"},
        {"/usr/share/help/AMORTA", {"/usr/share/help/amorta.hlx"}, "/usr/share/help/amorta.hlx"},
        {"amorta", {"/opt/amorta/AMORTA.TXT"}, "/opt/amorta/amorta.HLX"},           // another extension
        {"amorta", {}, "/opt/amorta/amorta.HLX", PROGRAM, {"/opt/amorta/AMORTA.HLX"}},  // no file to read
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.name).substr(0, 40) + " from " + c.program.substr(0, 40));
        existing = std::set<std::string>(c.files.begin(), c.files.end());
        others = std::set<std::string>(c.not_files.begin(), c.not_files.end());
        EXPECT_EQ(help_path(c.name, c.program, check, list), c.path);
    }
}

// A run keeps its text in the viewer's record, and the next run on the
// same record shows it again whatever file it names; after the reset the
// next run loads its own file.
TEST_F(Reader, AfterTheResetTheNextRunLoadsItsOwnFile) {
    EXPECT_EQ(run({"HLPVIEW", "/h/FIRST.HLX"}, {KEY_ESC}), 0);
    ASSERT_NE(help_viewer.text, nullptr);
    asked.clear();
    EXPECT_EQ(run({"HLPVIEW", "/h/KEPT.HLX"}, {KEY_ESC}), 0);
    EXPECT_EQ(asked, "");
    reader_reset();
    EXPECT_EQ(help_viewer.text, nullptr);
    EXPECT_EQ(run({"HLPVIEW", "/h/SECOND.HLX"}, {KEY_ESC}), 0);
    EXPECT_EQ(asked, "/h/SECOND.HLX");
}

struct ArgumentCase {
    std::vector<std::string> args;
    const char* shown;   // first row of the page, or null: nothing shown
    int status;
};

TEST_F(Reader, StartTopicFromTheCommandLine) {
    const ArgumentCase cases[] = {
        {{"HLPVIEW", "/h/AMORTA.HLX"}, "Index page", 0},
        {{"HLPVIEW", "/h/AMORTA.HLX", "Loa"}, "Topic XYZ", 0},
        {{"HLPVIEW", "/h/AMORTA.HLX", "Loa", "third"}, "Index page", 0},   // three arguments: NDX
        {{"HLPVIEW", "--", "/h/AMORTA.HLX", "Loa"}, "Topic XYZ", 0},      // "--" ends the options
        {{"HLPVIEW", "/h/AMORTA.HLX", "nothing"}, nullptr, 1},            // ends at once with status 1
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.args.size());
        help_viewer.text = nullptr;
        shots.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.args, {KEY_ESC}), c.status);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(asked, "/h/AMORTA.HLX");
        if (c.shown) {
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0].row(1).substr(0, std::string(c.shown).size()), c.shown);
            EXPECT_EQ(shots[0].screen_row(1).find("Reader Test"), 34u * 3);   // after 34 frame characters
            EXPECT_EQ(err, "");
        } else {
            EXPECT_TRUE(shots.empty());
            EXPECT_EQ(err, program_name() + ": no topic or search word 'nothing' in /h/AMORTA.HLX\n");
            script.clear();
        }
    }
    EXPECT_EQ(relief, 1);
    EXPECT_EQ(clrtab[5], 0x6F);   // the reader's colour table
    EXPECT_EQ(help_viewer.link_buffer, 250);
}

// No help file, or no memory for its text: the box first, then status 1
// and a line on standard error once the screen is put back.
TEST_F(Reader, LoadFailuresShowTheBoxThenEndWithOne) {
    static uint16_t given_length;
    const struct {
        uint16_t length;   // what the loader answers with no text
        const char* box;
        const char* line;
    } cases[] = {
        {0, "Help File Not Found", ": /h/GONE.HLX: not a help file\n"},
        {40000, "Not Enough Memory to Load Help", ": not enough memory to load help from /h/GONE.HLX\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        given_length = c.length;
        shots.clear();
        script.assign({KEY_ENTER});
        testing::internal::CaptureStderr();
        std::vector<std::string> args = {"HLPVIEW", "/h/GONE.HLX"};
        std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
        const int status = reader_main(2, argv.data(), [](const char*, uint16_t* length) -> char* {
            *length = given_length;
            return nullptr;
        });
        EXPECT_EQ(status, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), program_name() + c.line);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NE(shots[0].screen_row(11).find(c.box), std::string::npos) << shots[0].screen_row(11);
    }
}

TEST_F(Reader, BareNameIsLookedForBesideTheReader) {
    EXPECT_EQ(run({"HLPVIEW", "NO-SUCH-HELP"}, {KEY_ESC}), 0);
    std::string program = self_path(nullptr);
    EXPECT_EQ(asked, program.substr(0, program.rfind('/') + 1) + "NO-SUCH-HELP.HLX");
}

TEST_F(Reader, AnyLengthOfNameReachesTheLoaderWhole) {
    const std::string name = "/" + std::string(150, 'n') + "/" + std::string(150, 'm');
    EXPECT_EQ(run({"HLPVIEW", name}, {KEY_ESC}), 0);
    EXPECT_EQ(asked, name + ".HLX");
}

TEST_F(Reader, WithoutAFileTheNoticeAndStatusOne) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"HLPVIEW"}, {}), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);
    EXPECT_NE(out.find("HLPVIEW file [topic]"), std::string::npos);
    EXPECT_TRUE(asked.empty());
}

#ifdef HLPVIEW_EXE
// The command line that needs no terminal: what each asks for, on which
// stream, with which status.
TEST_F(Reader, ProgramCommandLineWithoutATerminal) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out_starts;   // standard output begins so ("": empty)
        const char* err;
    } cases[] = {
        {{}, 1, "HLPVIEW 2.1  Hypertext Help Reader\n", ""},
        {{"--help"}, 0, "Usage: HLPVIEW [--colours normal|high] [--help] [--version] [--] file [topic]\n", ""},
        {{"--colours=high", "--version"}, 0, "HLPVIEW 2.1\n", ""},
        {{"--colours", "HIGH", "AMORTA"}, 1, "", "HLPVIEW: needs a terminal: standard input is not a terminal\n"},
        {{"--colours", "bright", "AMORTA"}, 2, "",
         "HLPVIEW: --colours must be normal or high, not 'bright' (see 'HLPVIEW --help')\n"},
        {{"AMORTA", "--colours"}, 2, "", "HLPVIEW: --colours needs a value: normal or high (see 'HLPVIEW --help')\n"},
        {{"--", "--colours=high"}, 1, "", "HLPVIEW: needs a terminal: standard input is not a terminal\n"},
        {{"AMORTA", "--help"}, 0, "Usage: HLPVIEW", ""},
        {{"--version"}, 0, "HLPVIEW 2.1\n", ""},
        {{"--nosuch"}, 2, "", "HLPVIEW: unknown option '--nosuch' (see 'HLPVIEW --help')\n"},
        {{"--help", "--nosuch"}, 0, "Usage: HLPVIEW", ""},
        {{"AMORTA"}, 1, "", "HLPVIEW: needs a terminal: standard input is not a terminal\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {HLPVIEW_EXE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun r = run_program(argv);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, std::strlen(c.out_starts)), c.out_starts);
        if (!*c.out_starts) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err, c.err);
    }
    const ProgramRun usage = run_program({HLPVIEW_EXE, "--help"});
    EXPECT_NE(usage.out.find("130 after Ctrl-C"), std::string::npos) << usage.out;
}

// A wrong AMORTA_COLOURS is named, unless the option says the colours (as
// the calculator always does then, its screen up).
TEST_F(Reader, ProgramAWrongColoursVariableIsNamedUnlessTheOptionCounts) {
    ScopedVariable variable("AMORTA_COLOURS", "bright");
    const ProgramRun named = run_program({HLPVIEW_EXE, "--version"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "HLPVIEW: AMORTA_COLOURS must be normal or high, not 'bright'; the PC's colours are used\n");
    const ProgramRun quiet = run_program({HLPVIEW_EXE, "--colours=high", "--version"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

const std::vector<std::string> XTERM = {"TERM=xterm-256color"};

// The reader on a terminal, on files that are help and files that are not:
// what it shows, how it ends, and what it says after the screen is back.
TEST_F(Reader, ProgramHowTheReaderEnds) {
    TempDir dir;
    dir.write("help.hlx", hlx_pack(reinterpret_cast<const uint8_t*>(HELP.data()), HELP.size()));
    dir.write("bad.hlx", "not a help file at all");
    ASSERT_EQ(mkfifo(dir.file("pipe.hlx").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.hlx").c_str(), 0755), 0);
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* shown;   // drawn before the key
        const char* key;
        int status;
        std::string said;    // after the screen is back ("" for nothing)
    } cases[] = {
        {"help, Esc", {"help.hlx"}, "Index page", "\033", 0, ""},
        {"help, Ctrl-C", {"help.hlx"}, "Index page", "\003", 130, "User Break..."},
        {"no such topic", {"help.hlx", "Nothing"}, "Loading File...", "", 1,
         "HLPVIEW: no topic or search word 'Nothing' in ./help.hlx"},
        {"missing", {"/nonexistent/help/AMORTA"}, "Help File Not Found", "x", 1,
         "HLPVIEW: /nonexistent/help/AMORTA.HLX: No such file or directory"},
        {"not a help file", {"./bad.hlx"}, "Help File Not Found", "x", 1, "HLPVIEW: ./bad.hlx: not a help file"},
        {"a FIFO", {"./pipe.hlx"}, "Help File Not Found", "x", 1, "HLPVIEW: ./pipe.hlx: not a regular file"},
        {"a device", {"/dev/./null"}, "Help File Not Found", "x", 1, "HLPVIEW: /dev/./null: not a regular file"},
        {"a directory", {"./folder.hlx"}, "Help File Not Found", "x", 1, "HLPVIEW: ./folder.hlx: not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv = {HLPVIEW_EXE};
        for (const std::string& a : c.args) argv.push_back(a == "help.hlx" ? "./help.hlx" : a);
        PtyProgram run(argv, XTERM, dir.path);
        ASSERT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for(c.shown)) << run.received();
        if (*c.key) {
            ASSERT_TRUE(run.wait_idle());
            run.type(c.key);
        }
        int status = -1;
        ASSERT_TRUE(run.wait_end(5000, &status));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(terminal_left_sane(run), "");
        VtScreen vt(80, 25);
        vt.feed(run.received());
        EXPECT_FALSE(vt.on_alternate());
        EXPECT_EQ(vt.row(1), c.said);
    }
}

// Run by a program of ours, the one that AMORTA_CALLER names and that is
// its parent, the reader says nothing after the screen is back: its
// caller's screen comes back over it. A caller that is not its parent is
// no caller.
TEST_F(Reader, ProgramRunByItsCallerItLeavesTheLastWordToIt) {
    const std::string parent = std::to_string(getpid());
    const struct {
        const char* what;
        const char* key;
        std::string caller;
        int status;
        std::string said;
    } cases[] = {
        {"missing, run by the parent", "x", parent, 1, ""},
        {"Ctrl-C, run by the parent", "\003", parent, 130, ""},
        {"missing, another caller", "x", "1", 1, "HLPVIEW: /nonexistent/help/AMORTA.HLX: No such file or directory"},
        {"Ctrl-C, another caller", "\003", "1", 130, "User Break..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = XTERM;
        env.push_back("AMORTA_CALLER=" + c.caller);
        PtyProgram run({HLPVIEW_EXE, "/nonexistent/help/AMORTA"}, env, ".");
        ASSERT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for("Help File Not Found")) << run.received();
        ASSERT_TRUE(run.wait_idle());
        run.type(c.key);
        int status = -1;
        ASSERT_TRUE(run.wait_end(5000, &status));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        VtScreen vt(80, 25);
        vt.feed(run.received());
        EXPECT_EQ(vt.row(1), c.said);
    }
}

// A help file in the user's directory, named bare or with a directory,
// opens there; the bare name is not beside the reader.
TEST_F(Reader, ProgramFileInTheWorkingDirectoryOpens) {
    TempDir dir;
    const std::vector<uint8_t> file = hlx_pack(reinterpret_cast<const uint8_t*>(HELP.data()), HELP.size());
    dir.write("cwd-help.hlx", file);
    ASSERT_EQ(mkdir(dir.file("docs").c_str(), 0755), 0);
    dir.write("docs/inner.HLX", file);
    for (const char* name : {"cwd-help.hlx", "./cwd-help.hlx", "docs/inner", "CWD-HELP", "docs/INNER.hlx"}) {
        SCOPED_TRACE(name);
        PtyProgram run({HLPVIEW_EXE, name, "Loa"}, XTERM, dir.path);
        ASSERT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for("Reader Test")) << run.received();
        EXPECT_TRUE(run.wait_for("Topic XYZ")) << run.received();
        EXPECT_EQ(run.received().find("Help File Not Found"), std::string::npos);
        run.type("\033");
        int status = -1;
        ASSERT_TRUE(run.wait_end(5000, &status));
        EXPECT_EQ(status, 0);
    }
}

// Beside a reader in a directory of any length, a bare name is found.
TEST_F(Reader, ProgramReaderInADeepDirectoryFindsItsHelp) {
    TempDir dir;
    std::string deep = dir.path;
    for (int level = 0; level < 3; ++level) {
        deep += "/" + std::string(90, static_cast<char>('a' + level));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    std::filesystem::copy_file(HLPVIEW_EXE, deep + "/HLPVIEW");
    std::filesystem::permissions(deep + "/HLPVIEW", std::filesystem::perms::owner_all);
    const std::vector<uint8_t> file = hlx_pack(reinterpret_cast<const uint8_t*>(HELP.data()), HELP.size());
    std::ofstream(deep + "/AMORTA.HLX", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                static_cast<std::streamsize>(file.size()));
    PtyProgram run({deep + "/HLPVIEW", "AMORTA"}, XTERM, dir.path);
    EXPECT_TRUE(run.wait_for("Index page")) << run.received();
    run.type("\033");
    int status = -1;
    ASSERT_TRUE(run.wait_end(5000, &status));
    EXPECT_EQ(status, 0);
}
#endif

}  // namespace
