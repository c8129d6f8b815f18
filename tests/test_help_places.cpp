// F1 wherever the user can press it: the calculator asks the reader for the
// topic of that place, and the help file the build packed has it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "calc/screen/help_key.h"
#include "calc/screen/type_field.h"
#include "helpview/help_text.h"
#include "helpview/helpfile.h"
#include "support/calc_session.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/help_place.h"
#include "textwin/input.h"

namespace {

// The heading of the topic the reader opens for a start word in the built
// help file, as its first row shows it; "" when no topic has that name.
std::string heading_in_help_file(const std::string& word) {
    uint16_t length = 0;
    char* bytes = helpload(BUILT_HELP_FILE, &length);
    if (!bytes) return "no help file";
    const HelpText text{reinterpret_cast<const uint8_t*>(bytes), length};
    TopicCode code{};
    Topic topic{};
    std::string heading;
    if (search_word(text, word.c_str(), &code) && find_topic(text, code, &topic)) {
        const std::string body(bytes + topic.start, bytes + topic.end);
        heading = body.substr(0, body.find('\n'));
        for (const char* marker : {"~v", "~u"})
            for (std::size_t at; (at = heading.find(marker)) != std::string::npos;) heading.erase(at, 2);
    }
    std::free(bytes);
    return heading;
}

// A stand-in reader with the built help file beside it: what F1 starts is
// recorded by the headless platform.
struct ReaderBeside {
    TempDir dir;
    ReaderBeside() {
        write_script(dir.file("HLPVIEW"), "#!/bin/sh\nexit 0\n");
        dir.write("AMORTA.HLX", read_file(BUILT_HELP_FILE));
        help_command = build_help_command(dir.file("AMORTA"));
    }
};

const Step LOAN = type("100000.00\t\t\t360" "8.25");
// In the print dialog from the heading to the destination, a page length
// given on the way.
const std::string TO_DESTINATION = "\t\t\x19" "12\t\x19" "66\t";

struct PlaceCase {
    const char* name;
    int mode;
    std::vector<Step> to_place;   // from the first field to the place
    int row;                      // the cursor's row then (a field's), or 0
    const char* screen_shows;     // the place is on the screen when F1 comes
    std::vector<Step> to_leave;   // from the place back to the entry screen
    const char* heading;          // of the topic the help book has for it
};

std::vector<Step> tabs(int n) { return {type(std::string(n, '\t'))}; }

const std::vector<PlaceCase>& places() {
    static const std::vector<PlaceCase> cases = {
        {"loan amount", 'L', {}, 7, "Loan Amount:", {}, "LOAN AMOUNT / STARTING AMOUNT"},
        {"payment", 'L', tabs(1), 8, "Payment Amount:", {}, "PAYMENT AMOUNT"},
        {"escrow", 'L', tabs(2), 9, "(Escrow Amount):", {}, "ESCROW AMOUNT / MAINTENANCE FEES"},
        {"number of payments", 'L', tabs(3), 10, "Number Payments", {}, "NUMBER PAYMENTS"},
        {"rate", 'L', tabs(4), 11, "Annual Int Rate", {}, "ANNUAL INTEREST RATE"},
        {"periods a year", 'L', tabs(5), 12, "# Periods/Year", {}, "# PERIODS/YEAR"},
        {"first period", 'L', tabs(6), 13, "Periods Desired", {}, "PERIODS DESIRED"},
        {"last period", 'L', tabs(7), 13, "Thru", {}, "PERIODS DESIRED"},
        {"type of interest", 'L', tabs(8), 14, "Type Interest", {}, "TYPE INTEREST / TYPE PAYMENT"},
        {"starting amount", 'A', {}, 7, "Starting Amt", {}, "LOAN AMOUNT / STARTING AMOUNT"},
        {"maintenance fees", 'A', tabs(2), 9, "Maint Fees)", {}, "ESCROW AMOUNT / MAINTENANCE FEES"},
        {"type of payment", 'A', tabs(8), 14, "Type Payment", {}, "TYPE INTEREST / TYPE PAYMENT"},
        // Moving the window: on the screen, in no field.
        {"loan screen moving", 'L', {press(KEY_ALT_M)}, 0, "Loan Amount:", {press(KEY_ENTER)}, "LOAN MODE"},
        {"savings screen moving", 'A', {press(KEY_ALT_M)}, 0, "Starting Amt", {press(KEY_ENTER)}, "SAVINGS MODE"},
        {"chart", 'L', {LOAN, press(KEY_F2), press(KEY_F7)}, 0, "Paid off", {press(KEY_ESC)}, "THE CHART"},
        {"savings chart", 'A', {type("1000.00\t100.00\t\t120" "6.00"), press(KEY_F2), press(KEY_F7)}, 0, "Deposits",
         {press(KEY_ENTER)}, "THE CHART"},
        {"loan plan dialog", 'L', {press(KEY_F6)}, 0, "Plan of the Loan", {press(KEY_ESC)}, "THE PLAN"},
        {"savings plan dialog", 'A', {press(KEY_F6), type("\t")}, 0, "Plan of the Savings", {press(KEY_ESC)}, "THE PLAN"},
        {"print format menu", 'L', {LOAN, press(KEY_F8)}, 0, "Print Format Desired", {press(KEY_ESC)}, "REPORTS"},
        {"print dialog", 'L', {LOAN, press(KEY_F8), type("S")}, 0, "Enter Print Data", {press(KEY_ESC)}, "PRINTING"},
        {"print destination", 'L', {LOAN, press(KEY_F8), type("S" + TO_DESTINATION)}, 0, "Prnt to:", {press(KEY_ESC)},
         "PRINT DESTINATIONS"},
        {"ready to print", 'L', {LOAN, press(KEY_F8), type("S" + TO_DESTINATION + "\x19LPT2"), press(KEY_F2)}, 0, "Ready to Print?",
         {type("N"), press(KEY_ENTER)}, "READY TO PRINT?"},
        {"critical error", 'L', {LOAN, press(KEY_F8), type("S" + TO_DESTINATION + "\x19/dev/full"), press(KEY_F2)}, 0,
         "Disk Write Error", {type("C"), press(KEY_ENTER)}, "WRITE ERRORS"},
        {"screen report", 'L', {LOAN, press(KEY_F8), type("A"), type(TO_DESTINATION + "\x19SCREEN"), press(KEY_F2)}, 0,
         "Hit <Enter> to Continue...", {press(KEY_ESC)}, "THE SCREEN REPORT"},
        {"compare window", 'L', {LOAN, press(KEY_F2), press(KEY_F9), type("\t\t\t\t\x19" "7.50"), press(KEY_F2), press(KEY_F9)},
         0, "Compare Loans", {press(KEY_ESC)}, "COMPARING LOANS"},
        {"compare window for savings", 'A',
         {type("1000.00\t100.00\t\t12\t6.00"), press(KEY_F2), press(KEY_F9), press(KEY_F2), press(KEY_F9)}, 0,
         "Compare Savings", {press(KEY_ESC)}, "COMPARING LOANS"},
        {"comparison chart", 'L',
         {LOAN, press(KEY_F2), press(KEY_F9), type("\t\t\t\t\x19" "7.50"), press(KEY_F2), press(KEY_F9), press(KEY_F7)}, 0,
         "Compare Loans Chart", {press(KEY_ESC), press(KEY_ESC)}, "THE CHART"},
        {"open error", 'L', {LOAN, press(KEY_F8), type("S" + TO_DESTINATION + "\x19no/such/dir/x"), press(KEY_F2)},
         0, "Print File Open Error", {press(KEY_ENTER), press(KEY_ESC)}, "MESSAGES"},
    };
    return cases;
}

class HelpPlaces : public CalcScreenTest, public testing::WithParamInterface<PlaceCase> {};

// Every place: F1 starts the reader on the built help file at a topic the
// file has, the one for that place, and the place goes on afterwards.
TEST_P(HelpPlaces, F1OpensTheTopicOfThePlace) {
    const PlaceCase& c = GetParam();
    ReaderBeside reader;
    // The print path as the program installs it, for the schedule.
    install_print_path(check_type_field);
    std::vector<Step> steps = c.to_place;
    steps.push_back(press(KEY_F1));
    const std::size_t at_place = c.to_place.size(), after_help = at_place + 1;
    steps.insert(steps.end(), c.to_leave.begin(), c.to_leave.end());
    const std::vector<Seen> seen = run(c.mode, steps);
    ASSERT_GT(seen.size(), after_help);
    EXPECT_NE(seen[at_place].screen.find(c.screen_shows), std::string::npos) << seen[at_place].screen;
    if (c.row) {
        EXPECT_EQ(seen[at_place].row, c.row);
    }
    // Back from the reader the place goes on (a field F1 left shows its
    // formatted text, as when any key leaves it).
    EXPECT_NE(seen[after_help].screen.find(c.screen_shows), std::string::npos) << seen[after_help].screen;
    const std::vector<std::string> command = headless_last_program();
    ASSERT_EQ(command.size(), 3u);
    EXPECT_EQ(command[0], reader.dir.file("HLPVIEW"));
    EXPECT_EQ(command[1], "AMORTA.HLX");
    EXPECT_EQ(heading_in_help_file(command[2]), c.heading) << "topic " << command[2];
}

std::string case_name(const testing::TestParamInfo<PlaceCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; ++p) {
        if (*p == ' ') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Places, HelpPlaces, testing::ValuesIn(places()), case_name);

// The places stack: a place opened inside another gives the outer one back
// when it ends, field and all; the form tells the field it edits.
TEST_F(HelpPlaces, PlacesNestAndGiveTheOuterOneBack) {
    help_place_reset();
    EXPECT_STREQ(help_place(), "");
    EXPECT_EQ(help_place_field(), -1);
    {
        HelpPlace screen("screen");
        HelpField field(3);
        EXPECT_STREQ(help_place(), "screen");
        EXPECT_EQ(help_place_field(), 3);
        {
            HelpPlace menu("menu");
            EXPECT_STREQ(help_place(), "menu");
            EXPECT_EQ(help_place_field(), -1) << "a menu over a field is in no field";
        }
        EXPECT_STREQ(help_place(), "screen");
        EXPECT_EQ(help_place_field(), 3);
    }
    EXPECT_STREQ(help_place(), "");
    EXPECT_EQ(help_place_field(), -1);
}

// A place the calculator does not know, and fields beyond the form, open
// topics the help file has (the index, the mode).
TEST_F(HelpPlaces, UnknownPlacesOpenTopicsThatExist) {
    const struct {
        const char* place;
        int field;
        bool loan;
        const char* heading;
    } cases[] = {
        {"", -1, true, "LOAN AND SAVINGS CALCULATOR"},
        {"somewhere new", 2, false, "LOAN AND SAVINGS CALCULATOR"},
        {PLACE_ENTRY_SCREEN, 9, true, "LOAN MODE"},
        {PLACE_ENTRY_SCREEN, -1, false, "SAVINGS MODE"},
        {PLACE_PRINT_DIALOG, 0, true, "PRINTING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.field));
        EXPECT_EQ(heading_in_help_file(help_topic(c.place, c.field, c.loan)), c.heading);
    }
}

}  // namespace
