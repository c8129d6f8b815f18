// The tools' long options, as a user or a script meets them: no terminal,
// no input, only the streams and the status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string VERSION = program_version();

TEST(LongOptions, EachToolAnswersOnTheRightStreamWithTheRightStatus) {
    const struct {
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string out;  // what standard output starts with
        std::string err;  // standard error, all of it
    } cases[] = {
        {AMORTACFG_EXE, {"--help"}, 0, "Usage: amortacfg [-o OUT] [--force] PROGRAM [name=value ...]\n", ""},
        {AMORTACFG_EXE, {"-h"}, 0, "Usage: amortacfg [-o OUT] [--force] PROGRAM [name=value ...]\n", ""},
        {AMORTACFG_EXE, {"--version"}, 0, "amortacfg " + VERSION + "\n", ""},
        {AMORTACFG_EXE, {"--frobnicate"}, 2, "", "amortacfg: unknown option '--frobnicate' (see 'amortacfg --help')\n"},
        {AMORTACFG_EXE, {"--user=x"}, 2, "", "amortacfg: option '--user' takes no value (see 'amortacfg --help')\n"},
        {AMORTACFG_EXE, {"/bin/sh", "--output"}, 2, "",
         "amortacfg: option '--output' needs a value (see 'amortacfg --help')\n"},
        {HLXPACK_EXE, {"--help"}, 0, "Usage: hlxpack SOURCE OUT.HLX", ""},
        {HLXPACK_EXE, {"--version"}, 0, "hlxpack " + VERSION + "\n", ""},
        {HLXPACK_EXE, {"--frobnicate", "a", "b"}, 2, "", "hlxpack: unknown option '--frobnicate' (see 'hlxpack --help')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.front());
        std::vector<std::string> argv = c.args;
        argv.insert(argv.begin(), c.program);
        const ProgramRun run = run_program(argv);
        EXPECT_EQ(run.status, c.status);
        // Nothing at all on standard output where nothing is expected.
        EXPECT_EQ(c.out.empty() ? run.out : run.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// The usage names every option the tool takes.
TEST(LongOptions, UsageNamesEveryOption) {
    const struct {
        const char* program;
        std::vector<std::string> options;
    } cases[] = {
        {AMORTACFG_EXE, {"-o, --output=OUT", "--user", "-h, --help", "--version", "PATH"}},
        {HLXPACK_EXE, {"-d FILE.HLX", "--help", "--version"}},
    };
    for (const auto& c : cases) {
        const std::string usage = run_program({c.program, "--help"}).out;
        for (const std::string& option : c.options) EXPECT_NE(usage.find(option), std::string::npos) << usage;
    }
}

// Messages and --version start with the name the tool was run by.
TEST(LongOptions, MessagesNameTheToolAsItWasRun) {
    TempDir dir;
    for (const char* program : {AMORTACFG_EXE, HLXPACK_EXE}) {
        SCOPED_TRACE(program);
        const std::string link = dir.file("mytool");
        std::filesystem::remove(link);
        std::filesystem::create_symlink(program, link);
        EXPECT_EQ(run_program({link, "--version"}).out, "mytool " + VERSION + "\n");
        EXPECT_EQ(run_program({link, "--bad"}).err, "mytool: unknown option '--bad' (see 'mytool --help')\n");
    }
}

}  // namespace
