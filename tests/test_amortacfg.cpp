#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "amortacfg/program_image.h"
#include "amortacfg/user_file.h"
#include "calc/shared/settings.h"
#include "settings/text.h"
#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/scoped_variable.h"
#include "support/shipped_settings.h"
#include "support/temp_dir.h"
#include "support/vt_screen.h"
#include "support/wait_limit.h"

namespace fs = std::filesystem;

namespace {

// The calculator's record as its image holds it: the owner's bytes after it.
std::string record_in_image(const InstalledSettings& record = read_installed_settings()) {
    // The owner's bytes are taken by their array size rather than as a C string, so a zero byte
    // among them would not cut the text short.
    return as_text(record) + std::string(SETTINGS_OWNER, sizeof SETTINGS_OWNER);
}

// Binary mode keeps the bytes as they are, which matters for executables. A file that cannot be
// opened reads as "", so a comparison with expected bytes fails instead of throwing.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and a program started next sees all the bytes.
void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only the permission, set-id and sticky bits, without the file type, so the result compares
// directly with an octal mode. The structure starts zeroed: a path that cannot be examined gives
// 0.
mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Counts the direct entries, hidden ones included, without going into subdirectories. The save
// tests use it to notice a temporary file left beside the target.
std::size_t entries_in(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

// The smallest whole ELF file: a 64-bit header naming no tables.
std::string bare_elf_header() {
    std::string header(64, '\0');
    header.replace(0, 7, "\x7F" "ELF\x02\x01\x01");
    header[52] = 64;  // e_ehsize
    return header;
}

class ProgramFiles : public ::testing::Test {
protected:
    // A small program file holding one record after some bytes of code.
    fs::path program_file(const std::string& name, mode_t mode) {
        const fs::path path = dir / name;
        write_file(path, bare_elf_header() + "code" + record_in_image() + "more code");
        ::chmod(path.c_str(), mode);
        return path;
    }

    // Must stay declared before dir, which is initialised from its path; members are built in
    // order of declaration.
    TempDir scratch;
    fs::path dir{scratch.path};
};

// The screen column (1-based) of the first cell that holds text, counting
// characters, not bytes.
int column_of(const std::string& line, const std::string& text) {
    const std::size_t at = line.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (std::size_t k = 0; k < at; ++k) column += (static_cast<unsigned char>(line[k]) & 0xC0) != 0x80;
    return column;
}

// The program itself, on a copy of the calculator.
class Amortacfg : public ProgramFiles {
protected:
    // The mode is set after the copy because copying a file carries over its permissions. 0750 is
    // the value that later tests expect to find on patched files and on those written with -o.
    void SetUp() override {
        program = dir / "AMORTA";
        fs::copy_file(AMORTA_EXE, program);
        ::chmod(program.c_str(), 0750);
        original = file_bytes(program);
    }

    // The executable is put in front of the arguments, so callers list only what a user would type
    // after the tool's name. The arguments come by value, which leaves the caller's list as it
    // was.
    ProgramRun amortacfg(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        args.insert(args.begin(), AMORTACFG_EXE);
        return run_program(args, environment);
    }

    // amortacfg --user on a settings directory of the test's own.
    ProgramRun user(std::vector<std::string> assignments) {
        assignments.insert(assignments.begin(), "--user");
        return amortacfg(assignments, {"XDG_CONFIG_HOME=" + (dir / "config").string()});
    }
    fs::path user_file() const { return dir / "config" / "amorta" / "settings"; }

    // amortacfg --system on a system-wide file of the test's own.
    ProgramRun system(std::vector<std::string> assignments) {
        assignments.insert(assignments.begin(), "--system");
        return amortacfg(assignments, {"AMORTA_SYSTEM_SETTINGS=" + system_file().string(),
                                       "XDG_CONFIG_HOME=" + (dir / "config").string()});
    }
    fs::path system_file() const { return dir / "etc" / "amorta" / "settings"; }

    // The calculator started on a terminal with env: the warning that
    // line 4 of the file bad names comes first, the window stands at
    // column 40, and the print dialog F8 opens is what comes back, after
    // the calculator has ended with status 0.
    std::string start_and_open_the_print_dialog(const std::vector<std::string>& env, const fs::path& bad) {
        PtyProgram run({program}, env, dir);
        EXPECT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for("Velmora Savings Calculator 2.1")) << run.received();
        EXPECT_TRUE(run.wait_idle());   // the whole screen is in
        const std::string warning = "AMORTA: " + bad.string() +
                                    ":4: lines_per_page must be a whole number from 7 to 255, not '3'; the line is "
                                    "skipped\r\n";
        EXPECT_EQ(run.received().find(warning), 0u) << run.received();
        VtScreen screen(80, 25);
        screen.feed(run.received());
        EXPECT_EQ(column_of(screen.row(1), "\u2554"), 40) << screen.text();
        run.type("\x1b[19~");  // F8
        EXPECT_TRUE(run.wait_for("Print Format Desired...?")) << run.received();
        run.type("a");
        EXPECT_TRUE(run.wait_for("Enter Print Data")) << run.received();
        EXPECT_TRUE(run.wait_idle());
        VtScreen dialog(80, 25);
        dialog.feed(run.received());
        run.type("\x1b");
        run.type("\x1b");
        int status = -1;
        EXPECT_TRUE(run.wait_end(5000, &status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return dialog.text();
    }

    fs::path program;
    std::string original;
};

TEST_F(Amortacfg, ProgramFileRefusesFilesWithoutTheCalculatorsRecord) {
    const std::string record = record_in_image();
    InstalledSettings zero_column = read_installed_settings();
    zero_column.window_column = 0;
    const std::string not_it = "not an AMORTA calculator: ";
    const struct {
        const char* name;
        std::string bytes, message;
    } cases[] = {
        {"empty", "", not_it + "no installed-settings record (its marker is not in the file)"},
        {"plain", "just some bytes", not_it + "no installed-settings record (its marker is not in the file)"},
        {"twice", record + record, "the installed-settings marker occurs 2 times; it must occur exactly once"},
        {"short", record.substr(0, RECORD_SIZE - 1), not_it + "the file ends inside its installed-settings record"},
        {"text", "notes: Qox@#$% is the marker, and these words follow it here, more than a record's length",
         not_it + "what follows its settings marker is no settings record (video_choice=32)"},
        {"field", "code" + record_in_image(zero_column),
         not_it + "what follows its settings marker is no settings record (window_column=0)"},
        {"owner", "code" + as_text(read_installed_settings()) + "another program's data",
         not_it + "its settings record is not the calculator's"},
        {"end", "code" + record.substr(0, RECORD_SIZE + 3), not_it + "its settings record is not the calculator's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / c.name, c.bytes);
        ProgramImage image;
        std::string why;
        EXPECT_EQ(load_image((dir / c.name).string(), image, why), 1);
        EXPECT_EQ(why, (dir / c.name).string() + ": " + c.message);
    }
    ProgramImage image;
    std::string why;
    EXPECT_EQ(load_image(dir.string(), image, why), 1);
    EXPECT_EQ(why, dir.string() + ": not a regular file");
    EXPECT_EQ(load_image((dir / "none").string(), image, why), 1);
    EXPECT_EQ(why, (dir / "none").string() + ": No such file or directory");
}

TEST_F(Amortacfg, ProgramFileSavesThroughALinkKeepingTheModeAndTheLink) {
    const fs::path program = program_file("AMORTA", 0751);
    fs::create_directories(dir / "bin");
    fs::create_symlink("../AMORTA", dir / "bin" / "amorta");
    const std::string before = file_bytes(program);

    ProgramImage image;
    std::string why;
    ASSERT_EQ(load_image((dir / "bin" / "amorta").string(), image, why), 0) << why;
    const std::size_t record_at = bare_elf_header().size() + 4;
    EXPECT_EQ(image.record_at, record_at);
    InstalledSettings record = image_record(image);
    record.lines_per_page = 60;
    ASSERT_EQ(set_image_record(image, record, why), 0) << why;
    ASSERT_EQ(save_image(image, (dir / "bin" / "amorta").string(), why), 0) << why;

    EXPECT_TRUE(fs::is_symlink(dir / "bin" / "amorta"));
    EXPECT_EQ(mode_of(program), 0751u);
    std::string expected = before;
    expected[record_at + offsetof(InstalledSettings, lines_per_page)] = 60;
    EXPECT_EQ(file_bytes(program), expected);
    EXPECT_EQ(entries_in(dir), 2u);  // no temporary left
}

// A record that would put the marker into the image a second time would make
// the program unreadable to the tool: it is refused and the image kept.
TEST_F(Amortacfg, ProgramFileRefusesARecordThatHoldsTheMarkerAgain) {
    ProgramImage image;
    std::string why;
    ASSERT_EQ(load_image(program_file("AMORTA", 0755).string(), image, why), 0) << why;
    const std::string before = image.bytes;
    InstalledSettings record = image_record(image);
    std::memcpy(record.print_destination, "see Qox@#$%", 11);
    EXPECT_EQ(set_image_record(image, record, why), 1);
    EXPECT_EQ(why, "the program would hold the installed-settings marker Qox@#$% a second time and could not be read "
                   "again");
    EXPECT_EQ(image.bytes, before);
}

// A target that cannot be replaced (here a directory) leaves no temporary
// file behind.
TEST_F(Amortacfg, ProgramFileFailedSaveLeavesNothingBehind) {
    const fs::path program = program_file("AMORTA", 0755);
    fs::create_directories(dir / "taken" / "inside");
    ProgramImage image;
    std::string message;
    ASSERT_EQ(load_image(program.string(), image, message), 0) << message;
    EXPECT_EQ(save_image(image, (dir / "taken").string(), message), 1);
    EXPECT_EQ(message.rfind((dir / "taken").string() + ": ", 0), 0u) << message;
    EXPECT_EQ(entries_in(dir), 2u);
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

TEST_F(Amortacfg, PrintsAndChangesTheCalculatorInPlace) {
    ProgramRun run = amortacfg({program});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, DEFAULTS);

    run = amortacfg({program, "default_mode=s", "window_column=40", "print_destination=report.txt", "colours=High"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    run = amortacfg({program});
    EXPECT_EQ(run.out, "video_choice=5\ncursor_size=S\ndefault_mode=S\nclear_screen=Y\nwindow_column=40\n"
                       "lines_per_page=66\nprint_destination=report.txt\ncolours=high\n");
    EXPECT_EQ(mode_of(program), 0750u);

    // Only the record's bytes changed, and the patched calculator still runs.
    const std::string patched = file_bytes(program);
    ASSERT_EQ(patched.size(), original.size());
    const std::size_t at = original.find(SETTINGS_MARKER);
    EXPECT_EQ(patched.substr(0, at), original.substr(0, at));
    EXPECT_EQ(patched.substr(at + RECORD_SIZE), original.substr(at + RECORD_SIZE));
    run = run_program({program, "?"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Usage:"), std::string::npos);
}

TEST_F(Amortacfg, WritesTheChangedProgramElsewhereWithMinusO) {
    const fs::path out = dir / "MYCALC";
    ProgramRun run = amortacfg({"-o", out, program, "lines_per_page=60", "clear_screen=N"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(program), original);
    EXPECT_EQ(mode_of(out), 0750u);
    EXPECT_EQ(amortacfg({out}).out, "video_choice=5\ncursor_size=S\ndefault_mode=L\nclear_screen=N\nwindow_column=23\n"
                                    "lines_per_page=60\nprint_destination=LPT1\ncolours=normal\n");
    // The long form, and a name found in PATH.
    run = amortacfg({"--output=" + (dir / "OTHER").string(), "AMORTA", "lines_per_page=60", "clear_screen=N"},
                    {"PATH=/nowhere:" + dir.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(dir / "OTHER"), file_bytes(out));
}

TEST_F(Amortacfg, RefusesWithAMessageAndChangesNothing) {
    const std::string see_help = " (see 'amortacfg --help')\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{program, "window_column=40", "lines_per_page=300"}, 1,
         "amortacfg: lines_per_page must be a whole number from 7 to 255, not '300'\n"},
        {{program, "print_destination=" + std::string(30, 'P')}, 1,
         "amortacfg: print_destination must be at most 22 characters long, not 30\n"},
        {{program, "speed=9"}, 1,
         "amortacfg: unknown field 'speed'; the fields are video_choice, cursor_size, default_mode, clear_screen, "
         "window_column, lines_per_page, print_destination, colours\n"},
        {{(dir / "missing").string()}, 1, "amortacfg: " + (dir / "missing").string() + ": No such file or directory\n"},
        {{(dir / "other").string(), "video_choice=1"}, 1,
         "amortacfg: " + (dir / "other").string() +
             ": not an AMORTA calculator: no installed-settings record (its marker is not in the file)\n"},
        {{"AMORTA"}, 1,
         "amortacfg: AMORTA: no such program in PATH (to name a file in this directory, write ./AMORTA)\n"},
        {{}, 2, "amortacfg: no PROGRAM given" + see_help},
        {{"-x", program}, 2, "amortacfg: unknown option '-x'" + see_help},
        {{program, "-o"}, 2, "amortacfg: option '-o' needs a value" + see_help},
        {{"--user", "-o", "out"}, 2, "amortacfg: --user writes the settings file; -o does not go with it" + see_help},
    };
    write_file(dir / "other", "a program without settings");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const ProgramRun run = amortacfg(c.args, {"PATH=/nowhere"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(file_bytes(program), original);
    }
}

// Only the calculator's own record is read or changed: other programs and
// files that happen to hold the marker's bytes are refused and left alone.
TEST_F(Amortacfg, ReadsAndChangesOnlyTheCalculator) {
    const std::string not_it = ": not an AMORTA calculator: ";
    write_file(dir / "notes.txt", "The settings record starts with Qox@#$% and then its fields follow.\n"
                                  "amortacfg shows them one a line.\n");
    const struct {
        std::string path, err;
    } cases[] = {
        // Whether the tool's own program holds the marker depends on how it was
        // linked; refused it is, either way.
        {AMORTACFG_EXE, not_it},
        {HLPVIEW_EXE, not_it + "no installed-settings record (its marker is not in the file)"},
        {(dir / "notes.txt").string(), not_it + "what follows its settings marker is no settings record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The same name is used for each case, so the copy of the case before has to be
        // overwritten.
        fs::copy_file(c.path, dir / "copy", fs::copy_options::overwrite_existing);
        const std::string before = file_bytes(dir / "copy");
        // Reading and changing must be refused alike, hence one run without an assignment and one
        // with. Both use the same copy, whose bytes are compared after the pair.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{dir / "copy"}, {dir / "copy", "print_destination=ZZZ"}}) {
            const ProgramRun run = amortacfg(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            // Only the start of the message is compared: for the tool's own program the reason may
            // vary, and for the notes the refused field and its value follow.
            EXPECT_EQ(run.err.rfind("amortacfg: " + (dir / "copy").string() + c.err, 0), 0u) << run.err;
        }
        EXPECT_EQ(file_bytes(dir / "copy"), before);
    }
    EXPECT_EQ(amortacfg({program}).out, DEFAULTS);
}

// A copy of the calculator cut short still holds its record, but would
// crash: it is refused, shown or changed, and left as it is. readelf puts
// the section header table at the end of the file, so the headers account
// for the whole length.
TEST_F(Amortacfg, RefusesACopyCutShort) {
    const std::size_t record_end = original.find(SETTINGS_MARKER) + RECORD_SIZE + sizeof SETTINGS_OWNER;
    const std::size_t lengths[] = {record_end, record_end + 4096, original.size() / 2 + record_end / 2,
                                   original.size() - 64, original.size() - 1};
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        ASSERT_LT(length, original.size());
        const fs::path copy = dir / "cut";
        write_file(copy, original.substr(0, length));
        const std::string said = "amortacfg: " + copy.string() + ": not a whole program: it holds " +
                                 std::to_string(length) + " bytes, its headers account for " +
                                 std::to_string(original.size()) + "; it was cut short\n";
        for (const std::vector<std::string>& args : {std::vector<std::string>{copy}, {copy, "default_mode=S"}}) {
            const ProgramRun run = amortacfg(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, said);
        }
        EXPECT_EQ(file_bytes(copy), original.substr(0, length));
    }
    // One byte more than the headers account for is still the calculator.
    write_file(dir / "padded", original + '\0');
    EXPECT_EQ(amortacfg({dir / "padded"}).out, DEFAULTS);
}

// A value that would put the marker into the program a second time is
// refused, whichever fields it takes, and the program stays readable.
TEST_F(Amortacfg, RefusesValuesThatWouldHideTheRecord) {
    const std::string refused =
        "' is refused: the program would hold the installed-settings marker Qox@#$% a second time and could not "
        "be read again\n";
    const struct {
        std::vector<std::string> assignments;
        std::string refused;
    } cases[] = {
        {{"print_destination=Qox@#$%"}, "print_destination=Qox@#$%"},
        {{"window_column=30", "print_destination=old Qox@#$% file"}, "print_destination=old Qox@#$% file"},
        // 81 is 'Q': the marker across two fields.
        {{"lines_per_page=81", "print_destination=ox@#$%"}, "print_destination=ox@#$%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        std::vector<std::string> args = c.assignments;
        args.insert(args.begin(), program);
        const ProgramRun run = amortacfg(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "amortacfg: '" + c.refused + refused);
        EXPECT_EQ(file_bytes(program), original);
        EXPECT_EQ(amortacfg({program}).out, DEFAULTS);
    }
    // The same letters apart from each other are a destination like any other.
    ASSERT_EQ(amortacfg({program, "print_destination=Qox@ #$%"}).status, 0);
    EXPECT_EQ(amortacfg({program}).out, "video_choice=5\ncursor_size=S\ndefault_mode=L\nclear_screen=Y\n"
                                        "window_column=23\nlines_per_page=66\nprint_destination=Qox@ #$%\ncolours=normal\n");
}

// A program built on the calculator reads the patched record from its image
// when it starts: nothing of the defaults is folded into its code.
TEST_F(Amortacfg, PatchedProgramStartsWithThePatchedValues) {
    // The probe prints the state it starts with, not the record, so several values come out
    // translated. Mode S becomes A, cursor B becomes block_cursor=1, video choices 5 and 3 become
    // methods -2 and -3, and the page length is padded to three characters, as in " 66". Running
    // it before and after the patch shows that each of the seven fields takes effect.
    const fs::path probe = dir / "probe";
    fs::copy_file(SETTINGS_PROBE_EXE, probe);
    EXPECT_EQ(run_program({probe}).out,
              "mode=L\nvideo_method=-2\nclear_screen=1\nblock_cursor=0\nwindow_column=23\n"
              "lines_per_page_text= 66\nprint_destination=LPT1\n");
    const ProgramRun run = amortacfg({probe, "video_choice=3", "cursor_size=B", "default_mode=S", "clear_screen=N",
                                      "window_column=45", "lines_per_page=120", "print_destination=march loans.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run_program({probe}).out,
              "mode=A\nvideo_method=-3\nclear_screen=0\nblock_cursor=1\nwindow_column=45\n"
              "lines_per_page_text=120\nprint_destination=march loans.txt\n");
}

namespace {

// A program in an 80 x 25 tmux pane on a tmux server of its own.
class TmuxPane {
public:
    // The session starts detached, so no terminal is needed to run the test. The result of tmux is
    // not looked at here; if the start fails, the texts awaited do not appear and wait_for returns
    // false.
    explicit TmuxPane(const std::string& command) {
        tmux({"new-session", "-d", "-s", "s", "-x", "80", "-y", "25", command});
    }
    // Ends the whole server and not only the session. The socket name belongs to this test
    // process, so a tmux server of the user's is left alone.
    ~TmuxPane() { tmux({"kill-server"}); }

    std::string screen() { return tmux({"capture-pane", "-p", "-t", "s"}).out; }
    // tmux sends a known key name such as F8 or Escape as that key, and other text as its
    // characters.
    void keys(const std::string& key) { tmux({"send-keys", "-t", "s", key}); }

    // Waits up to WAIT_MS for all the texts to show at once: tmux may get a
    // screen in pieces.
    bool wait_for(std::initializer_list<std::string> texts) {
        return wait_until([&] {
            // One capture serves for all the texts of a round. Looking at the screen anew for each
            // text could combine parts of two different screens.
            const std::string now = screen();
            return std::all_of(texts.begin(), texts.end(),
                               [&](const std::string& t) { return now.find(t) != std::string::npos; });
        });
    }

private:
    ProgramRun tmux(std::vector<std::string> args) {
        // The own socket keeps these commands away from other servers, and the empty configuration
        // file keeps a user's key bindings and options out of the test.
        args.insert(args.begin(), {"/usr/bin/env", "tmux", "-L", socket, "-f", "/dev/null"});
        return run_program(args);
    }

    std::string socket = "amortacfg-test-" + std::to_string(::getpid());
};

}  // namespace

// The patched calculator in a real terminal: the savings entry screen in
// the new column, and the new destination in the print dialog.
TEST_F(Amortacfg, PatchedCalculatorStartsInTheNewModeWithTheNewDestination) {
    ASSERT_EQ(amortacfg({program, "default_mode=S", "window_column=40", "print_destination=patched.txt"}).status, 0);
    // The quotes allow for spaces in the scratch path, and exec puts the calculator in the shell's
    // place, so the pane's process is the calculator itself.
    TmuxPane pane("cd '" + dir.string() + "' && exec ./AMORTA");
    ASSERT_TRUE(pane.wait_for({"Velmora Savings Calculator 2.1", "Enter Savings Data", "Starting Amt:"}))
        << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_EQ(column_of(screen.substr(0, screen.find('\n')), "\u2554"), 40) << screen;  // the window's corner
    EXPECT_NE(screen.find("Enter Savings Data"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Starting Amt:"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Loan Amount:"), std::string::npos) << screen;

    pane.keys("F8");
    ASSERT_TRUE(pane.wait_for({"Print Format Desired...?"})) << pane.screen();
    pane.keys("a");
    // The blank after the file name is part of the match, so a longer name that merely starts with
    // patched.txt would not do.
    ASSERT_TRUE(pane.wait_for({"Enter Print Data", "Prnt to: patched.txt ", "Heading: SAVINGS AMORTIZATION"}))
        << pane.screen();
    EXPECT_NE(pane.screen().find("Prnt to: patched.txt "), std::string::npos) << pane.screen();
    EXPECT_NE(pane.screen().find("Heading: SAVINGS AMORTIZATION"), std::string::npos) << pane.screen();
    pane.keys("Escape");
    pane.keys("Escape");
}

TEST_F(Amortacfg, UserFileSettingReplacesItsLineAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* line;
        const char* expected;
    } cases[] = {
        {"", "default_mode=S", "default_mode=S\n"},
        {"# mine\nwindow_column=40\n", "default_mode=S", "# mine\nwindow_column=40\ndefault_mode=S\n"},
        {"window_column=40", "default_mode=S", "window_column=40\ndefault_mode=S\n"},
        {"# mine\n  default_mode = L\r\n# end\n", "default_mode=S", "# mine\ndefault_mode=S\n# end\n"},
        // Later lines of the name would override the new one: they go.
        {"default_mode=L\nwindow_column=9\ndefault_mode=L\n", "default_mode=S", "default_mode=S\nwindow_column=9\n"},
        // A wrong line of that name is replaced too; a comment naming it stays.
        {"#default_mode=L\ndefault_mode=Q\n", "default_mode=S", "#default_mode=L\ndefault_mode=S\n"},
        {"lines_per_page=60\n", "lines_per_page=70", "lines_per_page=70\n"},
        {"lines_per_page_x=60\n", "lines_per_page=70", "lines_per_page_x=60\nlines_per_page=70\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(with_setting(c.text, c.line), c.expected);
    }
}

// The settings-file half of amortacfg as the program half: each operation
// answers 0, or 1 with the message amortacfg prints, and writes nothing
// itself; a refused change leaves the file as it was.
TEST_F(Amortacfg, UserFileChangesAnswerWithTheirMessageAndWriteNothing) {
    TempDir scratch;
    const fs::path dir = scratch.path;
    const fs::path file = dir / "config" / "amorta" / "settings";
    const struct {
        const char* name;
        std::string config_home;  // XDG_CONFIG_HOME
        const char* before;       // the file's text; null: no file, "/": a directory there
        std::vector<std::string> assignments;
        int result;
        std::string why, after;
    } cases[] = {
        {"a new file", (dir / "config").string(), nullptr, {"default_mode=s", "print_destination=loans.txt"}, 0, "",
         "default_mode=S\nprint_destination=loans.txt\n"},
        {"a line replaced", (dir / "config").string(), "# mine\nwindow_column=40\n", {"window_column=9"}, 0, "",
         "# mine\nwindow_column=9\n"},
        {"a wrong value", (dir / "config").string(), "window_column=40\n", {"default_mode=S", "window_column=50"}, 1,
         "window_column must be a whole number from 1 to 45, not '50'", "window_column=40\n"},
        {"an unknown field", (dir / "config").string(), "window_column=40\n", {"colour=red"}, 1,
         "unknown field 'colour'; the fields are video_choice, cursor_size, default_mode, clear_screen, "
         "window_column, lines_per_page, print_destination, colours",
         "window_column=40\n"},
        {"not name=value", (dir / "config").string(), nullptr, {"default_mode"}, 1, "'default_mode' is not name=value",
         ""},
        {"a directory in its place", (dir / "config").string(), "/", {"default_mode=S"}, 1,
         file.string() + ": not a regular file", ""},
        // Neither an absolute XDG_CONFIG_HOME nor a HOME.
        {"no settings directory", "relative", nullptr, {"default_mode=S"}, 1,
         "no settings directory: neither XDG_CONFIG_HOME nor HOME is set", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "config");
        if (c.before) {
            fs::create_directories(file.parent_path());
            if (std::string(c.before) == "/") fs::create_directory(file);
            else write_file(file, c.before);
        }
        const ScopedVariable config_home("XDG_CONFIG_HOME", c.config_home);
        const ScopedVariable no_home("HOME", c.config_home == "relative" ? "" : dir.string());
        std::string why;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = change_settings_file(SettingsScope::User, c.assignments, why);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(why, c.why);
        if (c.before && std::string(c.before) == "/") EXPECT_TRUE(fs::is_directory(file));
        else if (c.before || c.result == 0) EXPECT_EQ(file_bytes(file), c.after);
        else EXPECT_FALSE(fs::exists(dir / "config"));
    }
}

// What a file sets comes back as text in record order with its wrong lines
// as warnings, for main to print; a file that is not there sets nothing.
TEST_F(Amortacfg, UserFileReadingGivesTheSettingsAndTheWarningsToPrint) {
    TempDir scratch;
    const fs::path dir = scratch.path;
    const fs::path file = dir / "amorta" / "settings";
    const ScopedVariable config_home("XDG_CONFIG_HOME", dir.string());
    testing::internal::CaptureStderr();

    SettingsFile read;
    std::string why;
    ASSERT_EQ(read_settings_file(SettingsScope::User, read, why), 0) << why;
    EXPECT_EQ(read.path, file.string());
    EXPECT_FALSE(read.exists);
    std::vector<std::string> warnings{"left over"};
    EXPECT_EQ(file_settings(read, warnings), "");
    EXPECT_TRUE(warnings.empty());

    fs::create_directories(file.parent_path());
    write_file(file, "# mine\nwindow_column=40\nlines_per_page=5\ndefault_mode=s\n");
    ASSERT_EQ(read_settings_file(SettingsScope::User, read, why), 0) << why;
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(file_settings(read, warnings), "default_mode=S\nwindow_column=40\n");
    EXPECT_EQ(warnings, std::vector<std::string>{file.string() +
                                                 ":3: lines_per_page must be a whole number from 7 to 255, not '5'; "
                                                 "the line is skipped"});

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(read_settings_file(SettingsScope::User, read, why), 1);
    EXPECT_EQ(why, file.string() + ": not a regular file");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Amortacfg, UserSettingsChangesCreateTheFileAndKeepWhatElseItHolds) {
    ProgramRun run = user({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");  // no file: no settings
    EXPECT_FALSE(fs::exists(dir / "config"));

    run = user({"default_mode=s", "print_destination=loans.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(user_file()), "default_mode=S\nprint_destination=loans.txt\n");
    EXPECT_EQ(mode_of(dir / "config" / "amorta"), 0700u);

    write_file(user_file(), "# my defaults\n" + file_bytes(user_file()) + "# the end\n");
    run = user({"window_column=40", "default_mode=L"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(user_file()), "# my defaults\ndefault_mode=L\nprint_destination=loans.txt\n# the end\n"
                                  "window_column=40\n");
    EXPECT_EQ(entries_in(dir / "config" / "amorta"), 1u);  // no temporary left

    // Shown in record order, as amortacfg shows a program's settings.
    run = user({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "default_mode=L\nwindow_column=40\nprint_destination=loans.txt\n");
    EXPECT_EQ(run.err, "");
    // The program's own record is not touched.
    EXPECT_EQ(file_bytes(program), original);
}

TEST_F(Amortacfg, UserSettingsWrongValuesAreRefusedAndWrongLinesNamed) {
    fs::create_directories(user_file().parent_path());
    const std::string text = "window_column=40\nlines_per_page=5\n";
    write_file(user_file(), text);

    ProgramRun run = user({"default_mode=S", "window_column=50"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "amortacfg: window_column must be a whole number from 1 to 45, not '50'\n");
    EXPECT_EQ(file_bytes(user_file()), text);

    run = user({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "window_column=40\n");
    EXPECT_EQ(run.err, "amortacfg: " + user_file().string() +
                           ":2: lines_per_page must be a whole number from 7 to 255, not '5'; the line is skipped\n");

    // The file is a directory: said, and nothing made.
    fs::remove(user_file());
    fs::create_directory(user_file());
    run = user({"default_mode=S"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "amortacfg: " + user_file().string() + ": not a regular file\n");
}

// Whether text is whole UTF-8 characters (as iconv decodes them) with no
// control among them but the line end: nothing a terminal would obey.
bool harmless_on_a_terminal(const std::string& text) {
    iconv_t decoder = ::iconv_open("UTF-32LE", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    std::string out(text.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size(), room = out.size();
    const bool whole = ::iconv(decoder, &from, &left, &to, &room) != static_cast<std::size_t>(-1) && left == 0;
    ::iconv_close(decoder);
    if (!whole) return false;
    for (std::size_t k = 0; k + 4 <= out.size() - room; k += 4) {
        uint32_t code = 0;
        std::memcpy(&code, out.data() + k, 4);
        if ((code < 0x20 && code != '\n') || (code >= 0x7F && code < 0xA0)) return false;
    }
    return true;
}

// A damaged file (random bytes, or thousands of wrong lines) gives at most
// eleven lines of warnings, none with a byte a terminal would obey.
TEST_F(Amortacfg, UserSettingsADamagedFileGivesAFewHarmlessWarnings) {
    std::string random_bytes;
    unsigned seed = 12345;
    for (int k = 0; k < 200000; ++k) {
        seed = seed * 1103515245u + 12345u;
        random_bytes += static_cast<char>(seed >> 16);
    }
    std::string wrong_lines;
    for (int k = 0; k < 10000; ++k) wrong_lines += "default_mode=\x1B(0X\n";
    fs::create_directories(user_file().parent_path());
    for (const std::string* text : {&random_bytes, &wrong_lines}) {
        write_file(user_file(), *text);
        const ProgramRun run = user({});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 11) << run.err;
        EXPECT_LT(run.err.size(), 11u * 400u);
        EXPECT_TRUE(harmless_on_a_terminal(run.err)) << run.err;
        EXPECT_NE(run.err.find(" more wrong lines are skipped\n"), std::string::npos) << run.err;
    }
    EXPECT_NE(user({}).err.find("amortacfg: " + user_file().string() + ": 9990 more wrong lines are skipped\n"),
              std::string::npos);
}

// Without XDG_CONFIG_HOME (or with one that is not an absolute path) the
// file is under HOME's .config.
TEST_F(Amortacfg, UserSettingsFileIsUnderHomeWithoutAnAbsoluteConfigHome) {
    for (const std::string xdg : {"", "relative/dir"}) {
        SCOPED_TRACE(xdg);
        fs::remove_all(dir / ".config");
        const ProgramRun run = amortacfg({"--user", "lines_per_page=60"},
                                         {"XDG_CONFIG_HOME=" + xdg, "HOME=" + dir.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(file_bytes(dir / ".config" / "amorta" / "settings"), "lines_per_page=60\n");
    }
}

// The calculator on a terminal takes what amortacfg --user wrote over its
// installed record, and says what is wrong with a line before its screen
// starts, so the warning stays on the terminal after it.
TEST_F(Amortacfg, UserSettingsCalculatorStartsWithTheUsersSettings) {
    ASSERT_EQ(user({"default_mode=S", "window_column=40", "print_destination=mine.txt"}).status, 0);
    write_file(user_file(), file_bytes(user_file()) + "lines_per_page=3\n");
    const std::string dialog = start_and_open_the_print_dialog(
        {"TERM=xterm-256color", "XDG_CONFIG_HOME=" + (dir / "config").string()}, user_file());
    EXPECT_NE(dialog.find("Prnt to: mine.txt "), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("Lines Per Page...........:   66"), std::string::npos) << dialog;
    EXPECT_EQ(file_bytes(program), original);
}

// The settings files take a destination of any length, which amortacfg
// writes and shows whole; the program's record keeps to its 22 characters.
// The calculator's dialog shows 22 characters of it, scrolls to its end,
// and prints to it under the home directory.
TEST_F(Amortacfg, UserSettingsLongDestinationInTheFileReachesTheCalculator) {
    const std::string name = "~/reports of the year/loan schedule for march.txt";
    ASSERT_EQ(user({"print_destination=" + name}).status, 0);
    EXPECT_EQ(file_bytes(user_file()), "print_destination=" + name + "\n");
    ProgramRun run = user({});
    EXPECT_EQ(run.out, "print_destination=" + name + "\n");
    EXPECT_EQ(run.err, "");
    run = amortacfg({program, "print_destination=" + name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "amortacfg: print_destination must be at most 22 characters long, not 49\n");

    ASSERT_EQ(user({"default_mode=S"}).status, 0);
    fs::create_directories(dir / "reports of the year");
    PtyProgram calc({program}, {"TERM=xterm-256color", "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                "HOME=" + dir.string()}, dir);
    ASSERT_GT(calc.pid(), 0);
    ASSERT_TRUE(calc.wait_for("Velmora Savings Calculator 2.1")) << calc.received();
    ASSERT_TRUE(calc.wait_idle());
    calc.type("\x1b[19~");  // F8
    ASSERT_TRUE(calc.wait_for("Print Format Desired...?")) << calc.received();
    calc.type("a");
    ASSERT_TRUE(calc.wait_for("Enter Print Data")) << calc.received();
    ASSERT_TRUE(calc.wait_idle());
    VtScreen dialog(80, 25);
    dialog.feed(calc.received());
    EXPECT_NE(dialog.text().find("Prnt to: ~/reports of the year/    \u2551"), std::string::npos) << dialog.text();
    calc.type("\t\t\t\t");  // to the destination
    calc.type("\x1b[F");      // End
    ASSERT_TRUE(calc.wait_idle());
    VtScreen scrolled(80, 25);
    scrolled.feed(calc.received());
    EXPECT_NE(scrolled.text().find("Prnt to: chedule for march.txt     \u2551"), std::string::npos)
        << scrolled.text();
    calc.type("\x1bOQ");  // F2
    ASSERT_TRUE(calc.wait_idle());
    calc.type("\x1b");
    calc.type("\x1b");
    int status = -1;
    ASSERT_TRUE(calc.wait_end(5000, &status));
    const std::string report = file_bytes(dir / "reports of the year" / "loan schedule for march.txt");
    EXPECT_NE(report.find("AMORTIZATION"), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(dir / "~"));
}

TEST_F(Amortacfg, SystemSettingsChangesTheSystemFileReadableByAll) {
    ProgramRun run = system({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    const mode_t mask = ::umask(077);  // a strict umask: the file is still for everyone
    run = system({"default_mode=s", "lines_per_page=60"});
    ::umask(mask);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(system_file()), "default_mode=S\nlines_per_page=60\n");
    EXPECT_EQ(mode_of(system_file()), 0644u);
    EXPECT_EQ(mode_of(system_file().parent_path()), 0755u);
    EXPECT_EQ(mode_of(dir / "etc"), 0755u);

    // The shipped file's comments stay; its mode too.
    write_file(system_file(), file_bytes(SOURCE_DIR "/etc/settings"));
    ::chmod(system_file().c_str(), 0664);
    run = system({"window_column=30"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_bytes(system_file()), file_bytes(SOURCE_DIR "/etc/settings") + "window_column=30\n");
    EXPECT_EQ(mode_of(system_file()), 0664u);
    EXPECT_EQ(system({}).out, "window_column=30\n");
    EXPECT_FALSE(fs::exists(dir / "config"));  // the user's file is not touched
    EXPECT_EQ(file_bytes(program), original);

    // A wrong value changes nothing; a wrong line is named with the file.
    run = system({"window_column=99"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "amortacfg: window_column must be a whole number from 1 to 45, not '99'\n");
    write_file(system_file(), "cursor_size=X\n");
    run = system({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "amortacfg: " + system_file().string() +
                           ":1: cursor_size must be B (block) or S (small), not 'X'; the line is skipped\n");
}

TEST_F(Amortacfg, SystemSettingsRefusesOptionsThatDoNotGoWithIt) {
    const std::string see_help = " (see 'amortacfg --help')\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--system", "--user"}, "amortacfg: --user and --system name two files; give one" + see_help},
        {{"--system", "-o", "out", "default_mode=S"},
         "amortacfg: --system writes the settings file; -o does not go with it" + see_help},
        {{"--system", "--force", "default_mode=S"},
         "amortacfg: --system writes the settings file; --force does not go with it" + see_help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const ProgramRun run = amortacfg(c.args, {"AMORTA_SYSTEM_SETTINGS=" + system_file().string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(system_file()));
    }
}

// The calculator on a terminal: the system-wide file over its record, the
// user's over that, and a wrong line of the system's file named with it.
TEST_F(Amortacfg, SystemSettingsCalculatorStartsWithTheSystemsSettingsUnderTheUsers) {
    ASSERT_EQ(system({"default_mode=S", "window_column=30", "print_destination=office.txt"}).status, 0);
    write_file(system_file(), file_bytes(system_file()) + "lines_per_page=3\n");
    fs::create_directories(dir / "config" / "amorta");
    write_file(dir / "config" / "amorta" / "settings", "window_column=40\n");
    const std::string dialog = start_and_open_the_print_dialog(
        {"TERM=xterm-256color", "XDG_CONFIG_HOME=" + (dir / "config").string(),
         "AMORTA_SYSTEM_SETTINGS=" + system_file().string()},
        system_file());
    EXPECT_NE(dialog.find("Prnt to: office.txt "), std::string::npos) << dialog;
}

// A program file that an installed package owns, as a stand-in for
// dpkg-query says, is not changed without --force; amortacfg says what to
// use instead. The stand-in owns the calculator's real path only, so a
// link to it is caught by the file it leads to.
TEST_F(Amortacfg, LeavesAProgramThatAPackageOwnsUnlessForced) {
    const fs::path stubs = dir / "stubs";
    fs::create_directories(stubs);
    fs::create_directories(dir / "bin");
    fs::create_symlink("../AMORTA", dir / "bin" / "amorta");
    write_file(stubs / "dpkg-query",
               "#!/bin/sh\n[ \"$1\" = -S ] || exit 2\n"
               "case $2 in '" + program.string() + "') echo \"amorta: $2\"; echo \"amorta-extra: $2.d\"; exit 0 ;;\n"
               "*) echo \"dpkg-query: no path found matching pattern $2\" >&2; exit 1 ;; esac\n");
    ::chmod((stubs / "dpkg-query").c_str(), 0755);
    const std::vector<std::string> with_dpkg = {"PATH=" + stubs.string() + ":/usr/bin:/bin"};
    const std::string refused = " belongs to the installed package amorta, whose next upgrade would undo the change; "
                                "set the defaults for every user with 'amortacfg --system name=value', or give --force "
                                "to change the file all the same\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        std::string err;
        bool changed;
    } cases[] = {
        {"owned", {program, "default_mode=S"}, with_dpkg, "amortacfg: " + program.string() + refused, false},
        {"owned, through a link", {dir / "bin" / "amorta", "default_mode=S"}, with_dpkg,
         "amortacfg: " + (dir / "bin" / "amorta").string() + refused, false},
        {"only shown", {program}, with_dpkg, "", false},
        {"written elsewhere", {"-o", dir / "MINE", program, "default_mode=S"}, with_dpkg, "", false},
        {"forced", {"--force", program, "default_mode=S"}, with_dpkg, "", true},
        {"no package manager", {program, "default_mode=S"}, {"PATH=/nowhere"}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(program, original);
        const ProgramRun run = amortacfg(c.args, c.environment);
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(file_bytes(program) != original, c.changed);
        if (c.changed) {
            EXPECT_NE(amortacfg({program}).out.find("default_mode=S\n"), std::string::npos);
        }
    }
    EXPECT_NE(amortacfg({dir / "MINE"}).out.find("default_mode=S\n"), std::string::npos);
}
