#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "amortacfg/program_image.h"
#include "amortacfg/settings_record.h"
#include "calc/settings.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string DEFAULTS =
    "video_choice=5\n"
    "cursor_size=S\n"
    "default_mode=L\n"
    "clear_screen=Y\n"
    "window_column=23\n"
    "lines_per_page=66\n"
    "print_destination=LPT1\n";

RecordBytes default_record() {
    const InstalledSettings settings = read_installed_settings();
    RecordBytes record{};
    std::memcpy(record.data(), &settings, RECORD_SIZE);
    return record;
}

std::string as_text(const RecordBytes& record) { return std::string(record.begin(), record.end()); }

// DEFAULTS with the line of one field replaced.
std::string defaults_with(const std::string& line) {
    const std::string name = line.substr(0, line.find('=') + 1);
    std::string text = DEFAULTS;
    const std::size_t at = text.find(name);
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST(SettingsRecord, DescribesEveryFieldInRecordOrder) {
    EXPECT_EQ(describe_record(default_record()), DEFAULTS);
}

TEST(SettingsRecord, ShowsBytesThatAreNotTextEscaped) {
    RecordBytes record = default_record();
    record[offsetof(InstalledSettings, video_choice)] = 200;
    record[offsetof(InstalledSettings, cursor_size)] = 0;
    record[offsetof(InstalledSettings, default_mode)] = ' ';
    record[offsetof(InstalledSettings, clear_screen)] = 0xFF;
    std::memcpy(record.data() + offsetof(InstalledSettings, print_destination), "A\x01 B  \0CD", 9);
    EXPECT_EQ(describe_record(record),
              "video_choice=200\ncursor_size=\\x00\ndefault_mode=\\x20\nclear_screen=\\xFF\nwindow_column=23\n"
              "lines_per_page=66\nprint_destination=A\\x01 B\n");

    // A destination without its terminator is read to its 24 characters only.
    std::memset(record.data() + offsetof(InstalledSettings, print_destination), 'X', DESTINATION_WIDTH + 1);
    EXPECT_NE(describe_record(record).find("print_destination=" + std::string(DESTINATION_WIDTH, 'X') + "\n"),
              std::string::npos);
}

TEST(SettingsRecord, TakesEachValueInRange) {
    const struct {
        const char* assignment;
        std::string shown;
    } cases[] = {
        {"video_choice=0", "video_choice=0"},
        {"video_choice=005", "video_choice=5"},
        {"cursor_size=b", "cursor_size=B"},
        {"cursor_size=S", "cursor_size=S"},
        {"default_mode=S", "default_mode=S"},
        {"default_mode=l", "default_mode=L"},
        {"clear_screen=n", "clear_screen=N"},
        {"window_column=1", "window_column=1"},
        {"window_column=45", "window_column=45"},
        {"lines_per_page=7", "lines_per_page=7"},
        {"lines_per_page=255", "lines_per_page=255"},
        {"print_destination=report.txt", "print_destination=report.txt"},
        {"print_destination=SCREEN", "print_destination=SCREEN"},
        {"print_destination=my report", "print_destination=my report"},
        {"print_destination=", "print_destination="},
        {"print_destination=/tmp/loans/march.txt", "print_destination=/tmp/loans/march.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        RecordBytes record = default_record();
        EXPECT_EQ(assign_field(record, c.assignment), "");
        EXPECT_EQ(describe_record(record), defaults_with(c.shown));
    }
}

// The destination is blank-filled to its width and keeps its terminator, as
// the print set-up reads it.
TEST(SettingsRecord, DestinationIsBlankFilled) {
    RecordBytes record = default_record();
    ASSERT_EQ(assign_field(record, "print_destination=LPT2"), "");
    const auto* at = reinterpret_cast<const char*>(record.data() + offsetof(InstalledSettings, print_destination));
    EXPECT_EQ(std::string(at, DESTINATION_WIDTH + 1), "LPT2" + std::string(DESTINATION_WIDTH - 4, ' ') + '\0');
}

TEST(SettingsRecord, RefusesBadValuesAndChangesNothing) {
    const std::string range05 = "video_choice must be a whole number from 0 to 5, not ";
    const std::string columns = "window_column must be a whole number from 1 to 45, not ";
    const std::string lines = "lines_per_page must be a whole number from 7 to 255, not ";
    const std::string printable = "print_destination must be printable characters (letters, digits, signs, blanks)";
    const struct {
        std::string assignment, message;
    } cases[] = {
        {"video_choice=6", range05 + "'6'"},
        {"video_choice=-1", range05 + "'-1'"},
        {"video_choice=+1", range05 + "'+1'"},
        {"video_choice=", range05 + "''"},
        {"video_choice=2x", range05 + "'2x'"},
        {"video_choice=99999999999", range05 + "'99999999999'"},
        {"window_column=0", columns + "'0'"},
        {"window_column=46", columns + "'46'"},
        {"lines_per_page=6", lines + "'6'"},
        {"lines_per_page=256", lines + "'256'"},
        {"cursor_size=X", "cursor_size must be B (block) or S (small), not 'X'"},
        {"cursor_size=BS", "cursor_size must be B (block) or S (small), not 'BS'"},
        {"cursor_size=", "cursor_size must be B (block) or S (small), not ''"},
        {"default_mode=A", "default_mode must be L (loan) or S (savings), not 'A'"},
        {"clear_screen=yes", "clear_screen must be Y (yes) or N (no), not 'yes'"},
        {"print_destination=" + std::string(23, 'F'), "print_destination must be at most 22 characters long, not 23"},
        {"print_destination=a\tb", printable},
        {"print_destination=caf\xC3\xA9", printable},
        {"print_destination= LPT1", "print_destination must not begin with a blank"},
        {"colour=3", "unknown field 'colour'; the fields are video_choice, cursor_size, default_mode, clear_screen, "
                     "window_column, lines_per_page, print_destination"},
        {"Video_Choice=3", "unknown field 'Video_Choice'; the fields are video_choice, cursor_size, default_mode, "
                           "clear_screen, window_column, lines_per_page, print_destination"},
        {"video_choice", "'video_choice' is not name=value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        RecordBytes record = default_record();
        EXPECT_EQ(assign_field(record, c.assignment), c.message);
        EXPECT_EQ(as_text(record), as_text(default_record()));
    }
}

class ProgramFiles : public ScratchDirTest {
protected:
    // A small file holding one record after some bytes of code.
    fs::path program_file(const std::string& name, mode_t mode) {
        const fs::path path = dir / name;
        write_file(path, "code" + as_text(default_record()) + "more code");
        ::chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(ProgramFiles, RefusesFilesWithoutExactlyOneRecord) {
    const std::string record = as_text(default_record());
    const struct {
        const char* name;
        std::string bytes, message;
    } cases[] = {
        {"empty", "", "no installed-settings record (its marker is not in the file)"},
        {"plain", "just some bytes", "no installed-settings record (its marker is not in the file)"},
        {"twice", record + record, "the installed-settings marker occurs 2 times; it must occur exactly once"},
        {"short", record.substr(0, RECORD_SIZE - 1), "the installed-settings record is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / c.name, c.bytes);
        ProgramImage image;
        EXPECT_EQ(load_image((dir / c.name).string(), image), (dir / c.name).string() + ": " + c.message);
    }
    ProgramImage image;
    EXPECT_EQ(load_image(dir.string(), image), dir.string() + ": not a regular file");
    EXPECT_EQ(load_image((dir / "none").string(), image), (dir / "none").string() + ": No such file or directory");
}

TEST_F(ProgramFiles, SavesThroughALinkKeepingTheModeAndTheLink) {
    const fs::path program = program_file("AMORTA", 0751);
    fs::create_directories(dir / "bin");
    fs::create_symlink("../AMORTA", dir / "bin" / "amorta");
    const std::string before = file_bytes(program);

    ProgramImage image;
    ASSERT_EQ(load_image((dir / "bin" / "amorta").string(), image), "");
    EXPECT_EQ(image.record_at, 4u);
    RecordBytes record = image_record(image);
    ASSERT_EQ(assign_field(record, "lines_per_page=60"), "");
    set_image_record(image, record);
    ASSERT_EQ(save_image(image, (dir / "bin" / "amorta").string()), "");

    EXPECT_TRUE(fs::is_symlink(dir / "bin" / "amorta"));
    EXPECT_EQ(mode_of(program), 0751u);
    std::string expected = before;
    expected[4 + offsetof(InstalledSettings, lines_per_page)] = 60;
    EXPECT_EQ(file_bytes(program), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporary left
}

// A target that cannot be replaced (here a directory) leaves no temporary
// file behind.
TEST_F(ProgramFiles, FailedSaveLeavesNothingBehind) {
    const fs::path program = program_file("AMORTA", 0755);
    fs::create_directories(dir / "taken" / "inside");
    ProgramImage image;
    ASSERT_EQ(load_image(program.string(), image), "");
    const std::string message = save_image(image, (dir / "taken").string());
    EXPECT_EQ(message.rfind((dir / "taken").string() + ": ", 0), 0u) << message;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

// The program itself, on a copy of the calculator.
class Amortacfg : public ProgramFiles {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        program = dir / "AMORTA";
        fs::copy_file(AMORTA_EXE, program);
        ::chmod(program.c_str(), 0750);
        original = file_bytes(program);
    }

    ProgramRun amortacfg(std::vector<std::string> args) {
        args.insert(args.begin(), AMORTACFG_EXE);
        return run_program(args);
    }

    fs::path program;
    std::string original;
};

TEST_F(Amortacfg, PrintsAndChangesTheCalculatorInPlace) {
    ProgramRun run = amortacfg({program});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, DEFAULTS);

    run = amortacfg({program, "default_mode=s", "window_column=40", "print_destination=report.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    run = amortacfg({program});
    EXPECT_EQ(run.out, "video_choice=5\ncursor_size=S\ndefault_mode=S\nclear_screen=Y\nwindow_column=40\n"
                       "lines_per_page=66\nprint_destination=report.txt\n");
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
                                    "lines_per_page=60\nprint_destination=LPT1\n");
}

TEST_F(Amortacfg, RefusesWithAMessageAndChangesNothing) {
    const std::string usage = "usage: amortacfg [-o OUT] PROGRAM [name=value ...]\n";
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
         "window_column, lines_per_page, print_destination\n"},
        {{(dir / "missing").string()}, 1, "amortacfg: " + (dir / "missing").string() + ": No such file or directory\n"},
        {{(dir / "other").string(), "video_choice=1"}, 1,
         "amortacfg: " + (dir / "other").string() + ": no installed-settings record (its marker is not in the file)\n"},
        {{}, 2, usage},
        {{"-x", program}, 2, "amortacfg: unknown option -x\n" + usage},
        {{program, "-o"}, 2, "amortacfg: -o needs a file name\n" + usage},
    };
    write_file(dir / "other", "a program without settings");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const ProgramRun run = amortacfg(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(file_bytes(program), original);
    }
}

// A program built on the calculator reads the patched record from its image
// when it starts: nothing of the defaults is folded into its code.
TEST_F(Amortacfg, PatchedProgramStartsWithThePatchedValues) {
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
    explicit TmuxPane(const std::string& command) {
        tmux({"new-session", "-d", "-s", "s", "-x", "80", "-y", "25", command});
    }
    ~TmuxPane() { tmux({"kill-server"}); }

    std::string screen() { return tmux({"capture-pane", "-p", "-t", "s"}).out; }
    void keys(const std::string& key) { tmux({"send-keys", "-t", "s", key}); }

    // Waits up to ten seconds for the text to show.
    bool wait_for(const std::string& text) {
        for (int k = 0; k < 200; ++k) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    ProgramRun tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/env", "tmux", "-L", socket});
        return run_program(args);
    }

    std::string socket = "amortacfg-test-" + std::to_string(::getpid());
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

}  // namespace

// The patched calculator in a real terminal. Enabled once the calculator's
// entry screen and print dialog are built.
TEST_F(Amortacfg, DISABLED_PatchedCalculatorStartsInTheNewModeWithTheNewDestination) {
    ASSERT_EQ(amortacfg({program, "default_mode=S", "window_column=40", "print_destination=patched.txt"}).status, 0);
    TmuxPane pane("cd '" + dir.string() + "' && exec ./AMORTA");
    ASSERT_TRUE(pane.wait_for("Velmora Savings Calculator 2.1")) << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_EQ(column_of(screen.substr(0, screen.find('\n')), "\u2554"), 40) << screen;  // the window's corner

    pane.keys("F8");
    ASSERT_TRUE(pane.wait_for("Print Format Desired...?")) << pane.screen();
    pane.keys("a");
    ASSERT_TRUE(pane.wait_for("Enter Print Data")) << pane.screen();
    EXPECT_NE(pane.screen().find("Prnt to: patched.txt"), std::string::npos) << pane.screen();
    pane.keys("Escape");
    pane.keys("Escape");
}
