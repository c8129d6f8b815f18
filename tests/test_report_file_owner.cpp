// Whether a report goes to a file that exists, or to a link, by who owns it and where it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/calc_terminal.h"
#include "support/named_cases.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

using named_cases::PrintTo;

constexpr uid_t OTHER_USER = 65534;   // nobody

enum class Entry { none, file, link };

struct LinkCase {
    const char* name;
    bool shared;         // the directory is sticky and everyone may write to it
    // What stands at report.txt there: nothing, the target, or a link to
    // the target; and whether another user owns it.
    Entry entry;
    bool others;
    bool refused;
};

class ReportFileOwner : public testing::TestWithParam<LinkCase> {};

// In a sticky directory everyone may write to, a link or a file of another
// user is not opened ("Print File Open Error", back to the dialog) and
// keeps what it held; the user's own link, and any link elsewhere, is
// followed.
TEST_P(ReportFileOwner, DecidesWhetherTheReportGoesThere) {
    const LinkCase& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    TempDir dir;
    const std::string place = dir.file("place");
    ASSERT_EQ(mkdir(place.c_str(), 0755), 0);
    if (c.shared) {
        ASSERT_EQ(chmod(place.c_str(), 01777), 0);
    }
    const bool link = c.entry == Entry::link;
    const std::string target = link ? dir.write("target", "kept\n") : place + "/report.txt";
    if (c.entry == Entry::file) write_script(target, "kept\n");
    const std::string report = place + "/report.txt";
    if (link) {
        ASSERT_EQ(symlink(target.c_str(), report.c_str()), 0);
    }
    if (c.others) {
        ASSERT_EQ(lchown(report.c_str(), OTHER_USER, OTHER_USER), 0);
    }

    CalcTerminal calc(AMORTA_EXE, dir.path);
    ASSERT_TRUE(calc.print_schedule("12", "place/report.txt"));
    if (c.refused) {
        ASSERT_TRUE(calc.shows("Print File Open Error")) << calc.screen().text();
        calc.type("\r");
        ASSERT_TRUE(calc.gone("Print File Open Error")) << calc.screen().text();
        ASSERT_TRUE(calc.shows("Prnt to: place/report.txt")) << calc.screen().text();
        calc.type(xterm::ESC);
        ASSERT_TRUE(calc.gone("Enter Print Data")) << calc.screen().text();
        EXPECT_EQ(read_file(target), "kept\n");
    } else {
        ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
        const std::string got = read_file(target);
        EXPECT_NE(got.find("LOAN AMORTIZATION"), std::string::npos) << got;
        EXPECT_NE(got.find("Int for Report:"), std::string::npos) << got;
    }
    struct stat link_stat;
    ASSERT_EQ(lstat(report.c_str(), &link_stat), 0);
    EXPECT_EQ(S_ISLNK(link_stat.st_mode), link) << "the link was replaced";
    EXPECT_EQ(link_stat.st_uid, c.others ? OTHER_USER : geteuid());
    EXPECT_EQ(calc.leave(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReportFileOwner,
    testing::Values(LinkCase{"OtherUsersLinkInASharedDirectory", true, Entry::link, true, true},
                    LinkCase{"OtherUsersFileInASharedDirectory", true, Entry::file, true, true},
                    LinkCase{"OwnLinkInASharedDirectory", true, Entry::link, false, false},
                    LinkCase{"OwnFileInASharedDirectory", true, Entry::file, false, false},
                    LinkCase{"NewFileInASharedDirectory", true, Entry::none, false, false},
                    LinkCase{"OtherUsersLinkElsewhere", false, Entry::link, true, false}),
    CaseName());

}  // namespace
