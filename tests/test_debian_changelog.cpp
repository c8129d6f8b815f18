// The Debian changelog gives the package its version: it must be the
// project's, whether or not this machine can build the package.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

TEST(DebianChangelog, IsAtTheProjectVersion) {
    const std::string text = read_file(SOURCE_DIR "/debian/changelog");
    const std::string line = text.substr(0, text.find('\n'));
    EXPECT_EQ(line.substr(0, line.find(')') + 1), "amorta (" PROJECT_VERSION ")") << line;
}

}  // namespace
