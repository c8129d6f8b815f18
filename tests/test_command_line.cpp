#include <gtest/gtest.h>

#include "platform/command_line.h"

TEST(CommandLine, LongOptionsStartWithTwoDashes) {
    const struct {
        const char* arg;
        bool long_option;
    } cases[] = {{"--help", true}, {"--", true}, {"-h", false}, {"/SN", false}, {"s--", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(is_long_option(c.arg), c.long_option) << c.arg;
    EXPECT_FALSE(is_long_option(nullptr));
}

TEST(CommandLine, AWrongOptionIsOneLineNamingItAndPointingToHelp) {
    const std::string name = program_name();
    testing::internal::CaptureStderr();
    EXPECT_EQ(unknown_option("--frobnicate"), USAGE_STATUS);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              name + ": unknown option '--frobnicate' (see '" + name + " --help')\n");
}

TEST(CommandLine, VersionIsTheNameAndTheVersion) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(print_version(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), program_name() + " " + program_version() + "\n");
    EXPECT_STRNE(program_version(), "");
}

// What would act on a terminal shows escaped, whatever the message holds;
// printable UTF-8 passes as it is.
TEST(CommandLine, AnErrorLineShowsControlCharactersEscaped) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"'10\n00'", "'10\\n00'"},
        {"'\x1b[31mred'", "'\\x1b[31mred'"},
        {"a\rb\tc\x7f", "a\\rb\\tc\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // é and the euro sign
        {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},                          // U+009B, the 8-bit CSI
        {"broken \xc3 \xff", "broken \\xc3 \\xff"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {std::string("nul \0 end", 9), "nul \\x00 end"},
    };
    const std::string name = program_name();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        testing::internal::CaptureStderr();
        error_line(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), name + ": " + c.shown + "\n");
    }
}
