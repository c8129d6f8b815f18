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
