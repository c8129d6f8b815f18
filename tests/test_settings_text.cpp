#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "calc/shared/settings.h"
#include "calc/start/user_settings.h"
#include "platform/command_line.h"
#include "settings/files.h"
#include "settings/text.h"
#include "support/scoped_variable.h"
#include "support/shipped_settings.h"
#include "support/temp_dir.h"

namespace {

const std::string FIELD_NAMES =
    "video_choice, cursor_size, default_mode, clear_screen, window_column, lines_per_page, print_destination, colours";

unsigned char* bytes_of(InstalledSettings& record) { return reinterpret_cast<unsigned char*>(&record); }

// DEFAULTS with the line of one field replaced.
std::string defaults_with(const std::string& line) {
    const std::string name = line.substr(0, line.find('=') + 1);
    std::string text = DEFAULTS;
    const std::size_t at = text.find(name);
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

}  // namespace

TEST(SettingsText, DescribesEveryFieldInRecordOrder) {
    EXPECT_EQ(describe_settings(read_installed_settings()), DEFAULTS);
    EXPECT_EQ(describe_setting(read_installed_settings(), "lines_per_page"), "lines_per_page=66\n");
    EXPECT_EQ(describe_setting(read_installed_settings(), "colour"), "");
}

TEST(SettingsText, ShowsBytesThatAreNotTextEscaped) {
    InstalledSettings record = read_installed_settings();
    record.video_choice = 200;
    record.cursor_size = 0;
    record.default_mode = ' ';
    record.clear_screen = '\xFF';
    std::memcpy(record.print_destination, "A\x01 B  \0CD", 9);
    EXPECT_EQ(describe_settings(record),
              "video_choice=200\ncursor_size=\\x00\ndefault_mode=\\x20\nclear_screen=\\xFF\nwindow_column=23\n"
              "lines_per_page=66\nprint_destination=A\\x01 B\ncolours=normal\n");

    // A destination without its terminator is read to its 24 characters only.
    std::memset(record.print_destination, 'X', DESTINATION_WIDTH + 1);
    EXPECT_NE(describe_settings(record).find("print_destination=" + std::string(DESTINATION_WIDTH, 'X') + "\n"),
              std::string::npos);
}

TEST(SettingsText, TakesEachValueInRange) {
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
        // Blanks around the name and the value do not count, as in a file.
        {"  lines_per_page = 60\t", "lines_per_page=60"},
        {"print_destination=  my report  ", "print_destination=my report"},
        {"default_mode=s\r", "default_mode=S"},
        {"colours=high", "colours=high"},
        {"colours = HIGH", "colours=high"},
        {"colours=Normal", "colours=normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        InstalledSettings record = read_installed_settings();
        std::string why;
        EXPECT_EQ(assign_setting(record, c.assignment, why), 0) << why;
        EXPECT_EQ(describe_settings(record), defaults_with(c.shown));
    }
}

// The destination is blank-filled to its width and keeps its terminator, as
// the print set-up reads it.
TEST(SettingsText, DestinationIsBlankFilled) {
    InstalledSettings record = read_installed_settings();
    std::string why;
    ASSERT_EQ(assign_setting(record, "print_destination=LPT2", why), 0);
    EXPECT_EQ(std::string(record.print_destination, DESTINATION_WIDTH + 1),
              "LPT2" + std::string(DESTINATION_WIDTH - 4, ' ') + '\0');
}

TEST(SettingsText, RefusesBadValuesAndChangesNothing) {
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
        {"video_choice=2 3", range05 + "'2 3'"},
        {"video_choice=99999999999", range05 + "'99999999999'"},
        {"window_column=0", columns + "'0'"},
        {"window_column=46", columns + "'46'"},
        {"lines_per_page=6", lines + "'6'"},
        {"lines_per_page=256", lines + "'256'"},
        {"lines_per_page=60 # short pages", lines + "'60 # short pages'"},
        {"cursor_size=X", "cursor_size must be B (block) or S (small), not 'X'"},
        {"cursor_size=BS", "cursor_size must be B (block) or S (small), not 'BS'"},
        {"cursor_size=", "cursor_size must be B (block) or S (small), not ''"},
        {"default_mode=A", "default_mode must be L (loan) or S (savings), not 'A'"},
        {"clear_screen=yes", "clear_screen must be Y (yes) or N (no), not 'yes'"},
        {"print_destination=" + std::string(23, 'F'), "print_destination must be at most 22 characters long, not 23"},
        {"print_destination=a\tb", printable},
        {"print_destination=caf\xC3\xA9", printable},
        {"colours=bright", "colours must be normal or high, not 'bright'"},
        {"colours=h", "colours must be normal or high, not 'h'"},
        {"colours=highest", "colours must be normal or high, not 'highest'"},
        {"colours=", "colours must be normal or high, not ''"},
        {"colour=3", "unknown field 'colour'; the fields are " + FIELD_NAMES},
        {"Video_Choice=3", "unknown field 'Video_Choice'; the fields are " + FIELD_NAMES},
        {"=3", "unknown field ''; the fields are " + FIELD_NAMES},
        {"video_choice", "'video_choice' is not name=value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        InstalledSettings record = read_installed_settings();
        std::string why;
        EXPECT_EQ(assign_setting(record, c.assignment, why), 1);
        EXPECT_EQ(why, c.message);
        EXPECT_EQ(as_text(record), as_text(read_installed_settings()));
    }
}

// A record is the calculator's only when every field holds a value that
// setting it by name could give: what the calculator is built with, or what
// amortacfg wrote.
TEST(SettingsText, ChecksThatEveryFieldHoldsAValueItTakes) {
    std::string why;
    EXPECT_EQ(check_settings(read_installed_settings(), why), 0) << why;
    InstalledSettings changed = read_installed_settings();
    for (const char* assignment : {"video_choice=0", "cursor_size=B", "window_column=45", "print_destination=",
                                   "print_destination=" "ABCDEFGHIJKLMNOPQRSTUV"}) {
        ASSERT_EQ(assign_setting(changed, assignment, why), 0);
        EXPECT_EQ(check_settings(changed, why), 0) << assignment << ": " << why;
    }

    const struct {
        std::size_t offset;
        unsigned char byte;
        const char* why;
    } cases[] = {
        {offsetof(InstalledSettings, video_choice), 6, "video_choice=6"},
        {offsetof(InstalledSettings, cursor_size), 'b', "cursor_size=b"},
        {offsetof(InstalledSettings, default_mode), 'A', "default_mode=A"},
        {offsetof(InstalledSettings, clear_screen), 0, "clear_screen=\\x00"},
        {offsetof(InstalledSettings, window_column), 0, "window_column=0"},
        {offsetof(InstalledSettings, lines_per_page), 6, "lines_per_page=6"},
        {offsetof(InstalledSettings, print_destination), ' ', "print_destination= PT1"},
        {offsetof(InstalledSettings, print_destination) + 4, 0, "print_destination=LPT1"},
        {offsetof(InstalledSettings, print_destination) + 5, 1, "print_destination=LPT1 \\x01"},
        {offsetof(InstalledSettings, print_destination) + 22, 'x', "print_destination=LPT1" "                  x"},
        {offsetof(InstalledSettings, print_destination) + 24, ' ', "print_destination=LPT1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        InstalledSettings record = read_installed_settings();
        bytes_of(record)[c.offset] = c.byte;
        why.clear();
        EXPECT_EQ(check_settings(record, why), 1);
        EXPECT_EQ(why, c.why);
    }
}

TEST(SettingsText, FileLinesLeaveOutBlanksAndComments) {
    const std::string text = "# my settings\n"
                             "\n"
                             "default_mode=S\r\n"
                             "   # indented comment\n"
                             "  lines_per_page=60  \n"
                             " \t \n"
                             "not a setting\n"
                             "window_column=40";  // no line end at the end
    const std::vector<SettingsLine> lines = settings_lines(text);
    ASSERT_EQ(lines.size(), 4u);
    const struct {
        int number;
        const char* text;
    } expected[] = {{3, "default_mode=S"}, {5, "lines_per_page=60"}, {7, "not a setting"}, {8, "window_column=40"}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].number, expected[k].number);
        EXPECT_EQ(lines[k].text, expected[k].text);
    }
    EXPECT_TRUE(settings_lines("").empty());
    EXPECT_TRUE(settings_lines("\n\n# only comments\n").empty());
}

// Each line over the record in order, a later one over an earlier one; a
// wrong line is skipped with one warning naming the file, its line and what
// is wrong with it.
TEST(SettingsText, FileTextOverridesFieldsAndWarnsOfWrongLines) {
    InstalledSettings record = read_installed_settings();
    std::vector<std::string> names;
    const std::vector<std::string> warnings =
        apply_settings_text(record,
                            "# personal defaults\n"
                            "window_column=40\n"
                            "lines_per_page=300\n"
                            "print_destination=loans.txt\n"
                            "colour=blue\n"
                            "window_column=10\n"
                            "no equals sign\n",
                            "settings", &names);
    EXPECT_EQ(describe_settings(record),
              "video_choice=5\ncursor_size=S\ndefault_mode=L\nclear_screen=Y\nwindow_column=10\n"
              "lines_per_page=66\nprint_destination=loans.txt\ncolours=normal\n");
    EXPECT_EQ(names, (std::vector<std::string>{"window_column", "print_destination", "window_column"}));
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "settings:3: lines_per_page must be a whole number from 7 to 255, not '300'; the line is skipped",
                  "settings:5: unknown field 'colour'; the fields are " + FIELD_NAMES + "; the line is skipped",
                  "settings:7: 'no equals sign' is not name=value; the line is skipped",
              }));
}

TEST(SettingsText, PrintableTextEscapesWhatATerminalWouldObey) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain text ~!", "plain text ~!"},
        {"\x1B(0lqk", "\\x1B(0lqk"},               // ESC ( 0: the line-drawing set
        {"a\tb\rc\x7F", "a\\x09b\\x0Dc\\x7F"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},           // U+009B, the C1 CSI
        {"\x9B" "2J", "\\x9B2J"},                       // CSI as one byte
        {"\xC3(", "\\xC3("},                           // a lead byte without its follower
        {"\xC0\xAF", "\\xC0\\xAF"},                      // an over-long '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a UTF-16 surrogate
        {"\xE2\x82", "\\xE2\\x82"},                      // cut off at the end
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable_text(c.text), c.shown);
    }
}

// A damaged file's wrong lines are named with their bytes escaped, long
// values cut short, and after the first ten only counted.
TEST(SettingsText, WarningsOfADamagedFileStayShortAndHarmless) {
    InstalledSettings record = read_installed_settings();
    std::string text = "default_mode=\x1B(0\n"
                       "\x1B]0;title\x07=1\n"
                       "window_column=" + std::string(100, '9') + "\n";
    for (int k = 0; k < 12; ++k) text += "noise\x9B\n";
    text += "lines_per_page=60\n";
    const std::vector<std::string> warnings = apply_settings_text(record, text, "dir/\x1B[2Jsettings");
    ASSERT_EQ(warnings.size(), 11u);
    EXPECT_EQ(warnings[0],
              "dir/\\x1B[2Jsettings:1: default_mode must be L (loan) or S (savings), not '\\x1B(0'; the line is skipped");
    EXPECT_EQ(warnings[1], "dir/\\x1B[2Jsettings:2: unknown field '\\x1B]0;title\\x07'; the fields are " + FIELD_NAMES +
                               "; the line is skipped");
    EXPECT_EQ(warnings[2], "dir/\\x1B[2Jsettings:3: window_column must be a whole number from 1 to 45, not '" +
                               std::string(40, '9') + "'...; the line is skipped");
    EXPECT_EQ(warnings[9], "dir/\\x1B[2Jsettings:10: 'noise\\x9B' is not name=value; the line is skipped");
    // Lines 11 to 15 are wrong too: five more.
    EXPECT_EQ(warnings[10], "dir/\\x1B[2Jsettings: 5 more wrong lines are skipped");
    for (const std::string& warning : warnings)
        for (const char c : warning) EXPECT_TRUE(c >= ' ' && c < 0x7F) << warning;
    // The good line after them all still counts.
    EXPECT_EQ(describe_setting(record, "lines_per_page"), "lines_per_page=60\n");

    text = "";
    for (int k = 0; k < 11; ++k) text += "x\n";
    EXPECT_EQ(apply_settings_text(record, text, "f").back(), "f: 1 more wrong line is skipped");
}

// The user's own file at start: read when it is a regular file, named when it
// cannot be, never waited on.
TEST(SettingsText, UserFileThatCannotBeReadIsNamedOnceAndChangesNothing) {
    TempDir config;
    const std::string file = config.file("amorta/settings");
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = before ? before : "";
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1), 0);
    const std::string name = program_name();
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        std::string warning;
        const char* window_column;
    } cases[] = {
        {"missing", [](const std::string&) {}, "", "23"},
        {"regular", [](const std::string& path) { std::ofstream(path) << "window_column=30\n"; }, "", "30"},
        {"directory", [](const std::string& path) { ::mkdir(path.c_str(), 0700); },
         ": not a regular file; the settings in it are not used\n", "23"},
        {"named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         ": not a regular file; the settings in it are not used\n", "23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::mkdir(config.file("amorta").c_str(), 0700);
        c.make(file);
        InstalledSettings record = read_installed_settings();
        testing::internal::CaptureStderr();
        apply_user_settings(record);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.warning.empty() ? "" : name + ": " + file + c.warning);
        EXPECT_EQ(describe_setting(record, "window_column"), std::string("window_column=") + c.window_column + "\n");
        std::remove(file.c_str());
    }
    if (before) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

// The installed record, then the system-wide file, then the user's: each
// field from the last that sets it; the warnings name the file they are in.
TEST(SettingsText, SystemFileCountsOverTheRecordAndTheUsersOverBoth) {
    TempDir dir;
    const ScopedVariable system(SYSTEM_SETTINGS_VARIABLE, dir.file("etc/amorta/settings"));
    const ScopedVariable user("XDG_CONFIG_HOME", dir.file("config"));
    ::mkdir(dir.file("etc").c_str(), 0755);
    ::mkdir(dir.file("etc/amorta").c_str(), 0755);
    ::mkdir(dir.file("config").c_str(), 0700);
    ::mkdir(dir.file("config/amorta").c_str(), 0700);
    EXPECT_EQ(system_settings_path(), dir.file("etc/amorta/settings"));

    const struct {
        const char* name;
        std::string system, user;
        std::string settings, warnings;
    } cases[] = {
        {"neither file", "", "", DEFAULTS, ""},
        {"the system's alone", "default_mode=S\nwindow_column=30\n", "",
         defaults_with("default_mode=S").replace(DEFAULTS.find("window_column=23"), 16, "window_column=30"), ""},
        {"the user's over the system's",
         "default_mode=S\nwindow_column=30\nprint_destination=office.txt\n", "window_column=40\n",
         "video_choice=5\ncursor_size=S\ndefault_mode=S\nclear_screen=Y\nwindow_column=40\nlines_per_page=66\n"
         "print_destination=office.txt\ncolours=normal\n", ""},
        {"a wrong line in each", "# site\nlines_per_page=3\n", "cursor_size=Q\ndefault_mode=S\n",
         defaults_with("default_mode=S"),
         "etc/amorta/settings:2: lines_per_page must be a whole number from 7 to 255, not '3'; the line is skipped\n"
         "config/amorta/settings:1: cursor_size must be B (block) or S (small), not 'Q'; the line is skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(dir.file("etc/amorta/settings").c_str());
        std::remove(dir.file("config/amorta/settings").c_str());
        if (!c.system.empty()) dir.write("etc/amorta/settings", c.system);
        if (!c.user.empty()) dir.write("config/amorta/settings", c.user);
        InstalledSettings record = read_installed_settings();
        testing::internal::CaptureStderr();
        apply_settings_files(record);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(describe_settings(record), c.settings);
        // Each warning "NAME: DIR/FILE:LINE: ..." with DIR the test's directory.
        std::string expected;
        for (const SettingsLine& line : settings_lines(c.warnings))
            expected += program_name() + ": " + dir.path + "/" + std::string(line.text) + "\n";
        EXPECT_EQ(err, expected);
    }
}

// A settings file's destination takes any length a path can have; the
// record's field takes it only when it fits, and a later line wins either
// way. Without a place for it, a long one is refused as the record refuses it.
TEST(SettingsText, FileDestinationOfAnyLength) {
    const std::string long_path = "/srv/reports/" + std::string(200, 'd') + "/march.txt";
    InstalledSettings record{};
    std::string why;
    ASSERT_EQ(assign_setting(record, "print_destination=LPT1", why), 0);
    std::optional<std::string> destination;
    std::vector<std::string> warnings =
        apply_settings_text(record, "print_destination= " + long_path + " \n", "settings", nullptr, &destination);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(destination, long_path);
    EXPECT_EQ(describe_setting(record, "print_destination"), "print_destination=LPT1\n");

    warnings = apply_settings_text(record, "print_destination=" + long_path + "\nprint_destination=short.txt\n",
                                   "settings", nullptr, &destination);
    EXPECT_EQ(destination, "short.txt");
    EXPECT_EQ(describe_setting(record, "print_destination"), "print_destination=short.txt\n");

    const std::string too_long(PATH_MAX, 'x');
    warnings = apply_settings_text(record, "print_destination=" + too_long + "\nprint_destination=a\x01\n",
                                   "settings", nullptr, &destination);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "settings:1: print_destination must be at most " + std::to_string(PATH_MAX - 1) +
                                " characters long, not " + std::to_string(PATH_MAX) + "; the line is skipped",
                            "settings:2: print_destination must be printable characters (letters, digits, signs, "
                            "blanks); the line is skipped"}));
    EXPECT_EQ(destination, "short.txt");

    warnings = apply_settings_text(record, "print_destination=" + long_path + "\n", "settings");
    EXPECT_EQ(warnings, std::vector<std::string>{"settings:1: print_destination must be at most 22 characters long, "
                                                 "not 223; the line is skipped"});
}
