// Reading regular files: what each kind of path answers, and how a failure
// reads in a message.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/config_home.h"
#include "platform/files.h"
#include "support/named_cases.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace {

using named_cases::PrintTo;

struct PathCase {
    const char* name;
    std::string (*make)(const TempDir& dir);
    int code;           // what every read of the path answers
    const char* text;   // file_error_text of it; null for success
};

std::string regular(const TempDir& dir) { return dir.write("plain.txt", "some text\n"); }
std::string directory(const TempDir& dir) {
    const std::string path = dir.file("folder");
    ::mkdir(path.c_str(), 0700);
    return path;
}
std::string fifo(const TempDir& dir) {
    const std::string path = dir.file("pipe");
    ::mkfifo(path.c_str(), 0600);
    return path;
}
std::string device(const TempDir&) { return "/dev/null"; }
std::string missing(const TempDir& dir) { return dir.file("nothing-here"); }
std::string under_a_file(const TempDir& dir) { return regular(dir) + "/inside"; }

class Files : public testing::TestWithParam<PathCase> {};

// Every way of reading gives the same answer for the same path, and no
// read waits on the named pipe.
TEST_P(Files, RegularFilesEachReadAnswersTheSame) {
    const PathCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);

    std::string bytes;
    unsigned mode = 0;
    EXPECT_EQ(read_regular_file(path, bytes, mode), c.code);
    EXPECT_EQ(readable_regular_file(path.c_str()), c.code);
    std::FILE* file = reinterpret_cast<std::FILE*>(1);
    EXPECT_EQ(open_regular_file(path.c_str(), &file), c.code);
    EXPECT_EQ(file != nullptr, c.code == 0);
    if (file) std::fclose(file);
    if (c.text) EXPECT_EQ(file_error_text(c.code), c.text);
    else EXPECT_EQ(bytes, "some text\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Files,
    testing::Values(PathCase{"regular", regular, 0, nullptr},
                    PathCase{"directory", directory, NOT_A_REGULAR_FILE, "not a regular file"},
                    PathCase{"named_pipe", fifo, NOT_A_REGULAR_FILE, "not a regular file"},
                    PathCase{"device", device, NOT_A_REGULAR_FILE, "not a regular file"},
                    PathCase{"missing", missing, ENOENT, "No such file or directory"},
                    PathCase{"under_a_file", under_a_file, ENOTDIR, "Not a directory"}),
    CaseName());

// A failure of the system is told in the system's words, whatever its
// value: none of them reads as the refusal of a path that is no regular
// file (EINVAL among them).
TEST_F(Files, FileErrorTextNoSystemErrorReadsAsNotARegularFile) {
    EXPECT_EQ(file_error_text(EINVAL), "Invalid argument");
    for (int code = 1; code < 256; ++code) {
        EXPECT_NE(code, NOT_A_REGULAR_FILE);
        const std::string system = std::strerror(code);   // copied: the next call may reuse its buffer
        EXPECT_EQ(file_error_text(code), system) << code;
    }
}

TEST_F(Files, MissingFileOnlyNothingThereCountsAsMissing) {
    EXPECT_TRUE(missing_file(ENOENT));
    EXPECT_TRUE(missing_file(ENOTDIR));
    EXPECT_FALSE(missing_file(EACCES));
    EXPECT_FALSE(missing_file(NOT_A_REGULAR_FILE));
}

}  // namespace

// "~/" is the home directory only at the very start, as a shell reads it.
TEST_F(Files, HomeExpandedTildeSlashAtTheStartOnly) {
    const ScopedVariable home("HOME", "/home/pat");
    const std::pair<std::string, std::string> cases[] = {
        {"~/loans/march.txt", "/home/pat/loans/march.txt"},
        {"~", "/home/pat"},
        {"~/", "/home/pat/"},
        {"a/~/b.txt", "a/~/b.txt"},
        {" ~/b.txt", " ~/b.txt"},
        {"~pat/b.txt", "~pat/b.txt"},
        {"~~/b.txt", "~~/b.txt"},
        {"report.txt", "report.txt"},
        {"", ""},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(home_expanded(path), want) << path;
}

TEST_F(Files, HomeExpandedTrailingSlashOfHomeAndThePasswordEntry) {
    {
        const ScopedVariable home("HOME", "/home/pat/");
        EXPECT_EQ(home_expanded("~/b.txt"), "/home/pat/b.txt");
    }
    {
        const ScopedVariable home("HOME", "/");
        EXPECT_EQ(home_expanded("~/b.txt"), "/b.txt");
    }
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const ScopedVariable home("HOME", "");
    EXPECT_EQ(home_expanded("~/b.txt"), std::string(entry->pw_dir) + "/b.txt");
}
