// -o FILE and --output FILE through the program: every format lands in the
// file as it would on standard output, the file appears whole or not at all
// (no temporary file left beside it), failures are one line with status 1,
// and the workbook is refused on a terminal (a pseudo-terminal here) but
// written to a pipe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/pty_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> LOAN = {"--loan", "--amount", "25,000", "--rate", "7.5", "--payments", "48",
                                       "--year", "2025"};

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The calculator run by a shell that first sets the umask.
ProgramRun amorta_under_umask(const char* mask, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/sh", "-c", std::string("umask ") + mask + "; exec \"$@\"", "sh", AMORTA_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {}, 30);
}

class BatchOutput : public testing::Test {
protected:
    TempDir dir;
};

// Each text format, with and without the schedule, in each spelling of the
// option: the file holds what standard output would, with 0666 less the
// umask, and nothing else is left in the directory.
TEST_F(BatchOutput, FileHoldsWhatStandardOutputWould) {
    const struct {
        std::vector<std::string> format;
        std::vector<std::string> option;  // the name is appended
        const char* mask;
        unsigned mode;
    } cases[] = {
        {{"--format", "text"}, {"-o"}, "022", 0644},
        {{"--format", "csv", "--schedule"}, {"--output"}, "027", 0640},
        {{"--format", "json", "--schedule"}, {"-o"}, "077", 0600},
        {{"--schedule", "--page-lines", "20"}, {"--output"}, "002", 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format[1] + " " + c.option[0]);
        const std::vector<std::string> args = with(LOAN, c.format);
        const ProgramRun expected = amorta(args);
        ASSERT_EQ(expected.status, 0) << expected.err;
        ASSERT_FALSE(expected.out.empty());
        const TempDir out;
        const std::string file = out.file("report");
        const ProgramRun run = amorta_under_umask(c.mask, with(with(args, c.option), {file}));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(file), expected.out);
        EXPECT_EQ(mode_of(file), c.mode);
        EXPECT_EQ(names_in(out.path), std::vector<std::string>{"report"});
    }
}

// An existing file is replaced, keeping its permissions; through a
// symbolic link the file it names is, the link staying; "-" is standard
// output.
TEST_F(BatchOutput, ReplacesTheFileANameLeadsTo) {
    const std::vector<std::string> csv = with(LOAN, {"--format", "csv"});
    const std::string expected = amorta(csv).out;
    const std::string old = dir.write("old.csv", "an earlier run's figures, longer than the summary's two lines\n");
    ASSERT_EQ(::chmod(old.c_str(), 0600), 0);
    EXPECT_EQ(amorta(with(csv, {"-o", old})).status, 0);
    EXPECT_EQ(read_file(old), expected);
    EXPECT_EQ(mode_of(old), 0600u);

    const std::string target = dir.write("target.csv", "old");
    fs::create_symlink("target.csv", dir.file("link.csv"));
    EXPECT_EQ(amorta(with(csv, {"-o", dir.file("link.csv")})).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.csv")));
    EXPECT_EQ(read_file(target), expected);
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"link.csv", "old.csv", "target.csv"}));

    const ProgramRun dash = amorta(with(csv, {"-o", "-"}));
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, expected);
}

// What cannot be written is one line naming the file and why, status 1;
// nothing reaches standard output, an existing file keeps its contents and
// no temporary file is left. A case without an answer writes no file.
TEST_F(BatchOutput, FailuresAreOneLineAndLeaveNothingBehind) {
    const std::string keep = dir.write("keep.csv", "kept\n");
    dir.write("plain", "a file, not a directory\n");
    fs::create_directory(dir.file("sub"));
    const struct {
        std::string file;
        std::vector<std::string> format;
        std::string why;
    } cases[] = {
        {dir.file("missing/out.csv"), {"--format", "csv"}, "No such file or directory"},
        {dir.file("plain/out.csv"), {"--format", "json"}, "Not a directory"},
        {dir.file("sub"), {"--format", "text"}, "Is a directory"},
        {"/dev/full", {"--format", "csv", "--schedule"}, "No space left on device"},
        {"/dev/full", {"--format", "xlsx"}, "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.format[1]);
        const ProgramRun run = amorta(with(with(LOAN, c.format), {"-o", c.file}));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "AMORTA: '" + c.file + "': " + c.why + "\n");
    }
    const ProgramRun no_answer =
        amorta({"--loan", "--amount", "1000", "--payment", "5", "--rate", "12", "--format", "csv", "-o", keep});
    EXPECT_EQ(no_answer.status, 1);
    EXPECT_EQ(read_file(keep), "kept\n");
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"keep.csv", "plain", "sub"}));
    EXPECT_TRUE(names_in(dir.file("sub")).empty());
}

// A directory the user may not write to. Root may write anywhere, so as
// root the program runs as nobody (setpriv), in a directory nobody may
// enter but not write to.
TEST_F(BatchOutput, DirectoryWithoutPermission) {
    std::vector<std::string> as_user;
    if (::geteuid() == 0) {
        if (program_on_path("setpriv").empty()) GTEST_SKIP() << "root writes anywhere, and setpriv is not installed";
        as_user = {program_on_path("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"};
        ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    }
    fs::create_directory(dir.file("locked"));
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    const std::string file = dir.file("locked/out.csv");
    std::vector<std::string> argv = as_user;
    argv.push_back(AMORTA_EXE);
    for (const std::string& a : with(LOAN, {"--format", "csv", "-o", file})) argv.push_back(a);
    const ProgramRun run = run_program(argv, {}, 30);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "AMORTA: '" + file + "': Permission denied\n");
    EXPECT_TRUE(names_in(dir.file("locked")).empty());
    ::chmod(dir.file("locked").c_str(), 0700);
}

// The workbook through a pipe and into a file is the same zip.
TEST_F(BatchOutput, WorkbookThroughAPipeOrIntoAFile) {
    const std::vector<std::string> xlsx = with(LOAN, {"--format", "xlsx"});
    const ProgramRun piped = amorta(xlsx);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.substr(0, 4), std::string("PK\x03\x04", 4));
    const std::string piped_file = dir.write("piped.xlsx", piped.out);
    const std::string file = dir.file("direct.xlsx");
    ASSERT_EQ(amorta(with(xlsx, {"-o", file})).status, 0);
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"direct.xlsx", "piped.xlsx"}));
    if (program_on_path("unzip").empty()) GTEST_SKIP() << "unzip is needed to compare the sheets";
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        const ProgramRun a = run_program({program_on_path("unzip"), "-p", piped_file, part});
        const ProgramRun b = run_program({program_on_path("unzip"), "-p", file, part});
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_FALSE(a.out.empty());
        EXPECT_EQ(a.out, b.out) << part;
    }
}

struct TerminalRun {
    int status = -1;
    std::string received;
};

TerminalRun on_terminal(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> argv = {AMORTA_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    PtyProgram run(argv, {"TERM=xterm"}, dir);
    int status = 0;
    EXPECT_TRUE(run.wait_end(10000, &status));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, run.received()};
}

// A workbook is never sent to a terminal, standard output or -o naming
// one: a message and status 2, and nothing else on the screen. The text
// formats still go there, and -o FILE from a terminal writes the file.
TEST_F(BatchOutput, WorkbookRefusedOnATerminal) {
    const std::vector<std::string> xlsx = with(LOAN, {"--format", "xlsx"});
    const TerminalRun refused = on_terminal(xlsx, dir.path);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.received, "AMORTA: --format xlsx: standard output is a terminal; give -o FILE\r\n");
    const TerminalRun to_tty = on_terminal(with(xlsx, {"-o", "/dev/tty"}), dir.path);
    EXPECT_EQ(to_tty.status, 2);
    EXPECT_EQ(to_tty.received,
              "AMORTA: --format xlsx: '/dev/tty' is a terminal; give -o FILE naming a file\r\n");
    const TerminalRun csv = on_terminal(with(LOAN, {"--format", "csv"}), dir.path);
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.received.substr(0, 7), "mode,am");
    const TerminalRun to_file = on_terminal(with(xlsx, {"-o", "loan.xlsx"}), dir.path);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.received, "");
    EXPECT_EQ(read_file(dir.file("loan.xlsx")).substr(0, 2), "PK");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"loan.xlsx"});
}

}  // namespace
