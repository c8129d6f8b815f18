#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

#ifdef HLXPACK_EXE
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

class HlxpackTest : public ::testing::Test {
protected:
    // The packer with the arguments (shell words), its output caught.
    Outcome hlxpack(const std::string& args) {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        const std::string command = "cd '" + dir.path + "' && '" HLXPACK_EXE "' " + args + " >'" + out +
                                    "' 2>'" + err + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    }
    bool exists(const char* name) const { return file_exists(dir.file(name)); }

    TempDir dir;
};

TEST_F(HlxpackTest, PacksAndExpandsAgain) {
    std::string text = "Help\n@NDXp\n";
    for (int i = 0; text.size() < 65535; ++i) text += "Line " + std::to_string(i % 700) + " of the text\r\n";
    text.resize(65535);
    dir.write("help.txt", text);
    const Outcome packed = hlxpack("help.txt OUT.HLX");
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.err, "");
    const std::string file = read_file(dir.file("OUT.HLX"));
    EXPECT_EQ(file.substr(0, 13), std::string("HLXHELPFILE\xFF\xFF", 13));
    EXPECT_LT(file.size(), text.size() / 2);

    const Outcome expanded = hlxpack("-d OUT.HLX");
    EXPECT_EQ(expanded.status, 0);
    EXPECT_TRUE(expanded.out == text);
}

TEST_F(HlxpackTest, RefusesWhatIsNoHelpText) {
    dir.write("empty.txt", "");
    dir.write("long.txt", std::string(65536, 'a'));
    dir.write("plain.txt", "no help file");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"empty.txt OUT.HLX", "hlxpack: empty.txt: empty: a help text holds 1 to 65535 bytes\n"},
        {"long.txt OUT.HLX", "hlxpack: long.txt: longer than 65535 bytes, the most a help file holds\n"},
        {"missing.txt OUT.HLX", "hlxpack: missing.txt: No such file or directory\n"},
        {"-d plain.txt", "hlxpack: plain.txt: not a help file\n"},
        {"-d missing.hlx", "hlxpack: missing.hlx: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = hlxpack(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists("OUT.HLX"));
    }
}

// A command line the packer cannot take: one line naming what is wrong,
// status 2, and no file made.
TEST_F(HlxpackTest, WrongCommandLinesSayWhatIsWrong) {
    dir.write("help.txt", "Help\n@NDXp\nText\n");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"", "a source and an output file are needed"},
        {"help.txt", "a source and an output file are needed"},
        {"help.txt OUT.HLX extra", "too many files"},
        {"-d", "-d takes one help file"},
        {"-d OUT.HLX other", "-d takes one help file"},
        {"-x help.txt OUT.HLX", "unknown option '-x'"},
        {"--pack help.txt OUT.HLX", "unknown option '--pack'"},
        {"--help=all", "option '--help' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = hlxpack(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("hlxpack: ") + c.message + " (see 'hlxpack --help')\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists("OUT.HLX"));
    }
}

// After "--" a name that starts with '-' is a file.
TEST_F(HlxpackTest, NamesAfterTwoDashesAreFiles) {
    dir.write("-help.txt", "Help\n@NDXp\nText\n");
    const Outcome r = hlxpack("-- -help.txt OUT.HLX");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hlxpack("-d OUT.HLX").out, "Help\n@NDXp\nText\n");
}

}  // namespace
#endif
