/*
 * Runs the packer program through the shell and checks its exit status, what it prints on both
 * streams and which files it leaves. The fixture owns the directory that every command starts in;
 * both runners send the output to files there and read them back after the shell has ended. The
 * largest test compares what the program wrote with the bytes hlx_pack gives in process for the
 * same text. All of it is compiled only where HLXPACK_EXE is defined, as a string literal that is
 * pasted into the commands.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "helpformat/hlxfile.h"
#include "support/temp_dir.h"

#ifdef HLXPACK_EXE
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

// GoogleTest builds a new fixture object for each test, so no test sees another's directory. Cases
// looped over inside one test do share it, and must clear it or leave nothing behind.
class HlxpackTest : public ::testing::Test {
protected:
    // The packer with the arguments (shell words), its output caught.
    Outcome hlxpack(const std::string& args) {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        // The arguments go in unquoted so that the shell splits them into words. Standard input is
        // /dev/null: a program that reads it meets the end at once instead of hanging the test.
        const std::string command = "cd '" + dir.path + "' && '" HLXPACK_EXE "' " + args + " >'" + out +
                                    "' 2>'" + err + "' </dev/null";
        const int status = std::system(command.c_str());
        // WEXITSTATUS gives 0 to 255, so -1 for a shell that did not exit normally can never match
        // an expected status.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    }
    // A shell line run in the directory, $HLXPACK standing for the packer.
    Outcome shell(const std::string& line) {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        // The parentheses put the whole line, pipelines and background jobs included, under one
        // pair of redirections. They also make a subshell, so a umask, ulimit or trap set in the
        // line ends with it and reaches neither the next case nor the test process.
        const std::string command = "cd '" + dir.path + "' && HLXPACK='" HLXPACK_EXE "' && (" + line + ") >'" +
                                    out + "' 2>'" + err + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    }
    bool exists(const char* name) const { return file_exists(dir.file(name)); }
    // The names in the directory but the caught output.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path)) out.insert(e.path().filename().string());
        out.erase("stdout");
        out.erase("stderr");
        return out;
    }

    TempDir dir;
};

// The text has exactly 65535 bytes, the most the packer accepts. Its lines repeat after 700, which
// is why a file under half the size can be expected.
TEST_F(HlxpackTest, PacksAndExpandsAgain) {
    std::string text = "Help\n@NDXp\n";
    for (int i = 0; text.size() < 65535; ++i) text += "Line " + std::to_string(i % 700) + " of the text\r\n";
    // The loop stops at or past the limit, in the middle of no particular line; the cut brings the
    // text to the exact size.
    text.resize(65535);
    dir.write("help.txt", text);
    const Outcome packed = hlxpack("help.txt OUT.HLX");
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.err, "");
    const std::string file = read_file(dir.file("OUT.HLX"));
    // Eleven letters and two 0xFF bytes make the 13 that are compared.
    EXPECT_EQ(file.substr(0, 13), std::string("HLXHELPFILE\xFF\xFF", 13));
    EXPECT_LT(file.size(), text.size() / 2);

    const Outcome expanded = hlxpack("-d OUT.HLX");
    EXPECT_EQ(expanded.status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 64 KB.
    EXPECT_TRUE(expanded.out == text);
}

// A text whose help file is several kilobytes: more than a file of one
// block (ulimit -f 1) may hold.
std::string varied_text() {
    std::string text = "Help\n@NDXp\n";
    // The numbers come from a fixed start, 1, then 1103527590 and so on, wrapping as unsigned
    // arithmetic does. The text is therefore the same on every run, yet varied enough to stay
    // large when packed.
    for (unsigned n = 1; text.size() < 40000; n = n * 1103515245u + 12345u) text += std::to_string(n) + " ";
    return text + "\n";
}

// Looks at the link itself and at the target text stored in it, so a link whose target does not
// exist still counts. A path that is missing or no link gives false.
bool is_link_to(const std::string& path, const std::string& target) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec)) && fs::read_symlink(path, ec) == target;
}

// Follows links. A path that cannot be examined gives 0, which has no file type, so the S_ISCHR
// and S_ISFIFO checks on it fail.
mode_t mode_of(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// One run of the packer with the state before and after it. setup and check may be null; being
// plain function pointers, they take lambdas without captures only, so the directory and the
// packed bytes come in as parameters.
struct OutputCase {
    const char* what;
    void (*setup)(const TempDir& dir);
    const char* line;          // $HLXPACK is the packer
    int status;
    const char* err;
    const char* creates;       // the one name added to the directory, or null
    // What the outputs hold afterwards; packed is the help file of help.txt.
    void (*check)(const TempDir& dir, const std::string& packed);
};

// Packing ends with the whole help file in place or the old output as it
// was; a name that is no regular file is written, never replaced or removed.
TEST_F(HlxpackTest, OutputIsReplacedWholeOrLeftAsItWas) {
    // In the cases with ulimit, the empty trap makes the shell ignore SIGXFSZ, and the packer
    // inherits that. The write past the limit then fails with "File too large" instead of killing
    // the program, so its own error handling is what gets tested.
    const OutputCase cases[] = {
        {"a new file", nullptr, "$HLXPACK help.txt OUT.HLX", 0, "", "OUT.HLX",
         [](const TempDir& d, const std::string& packed) {
             EXPECT_EQ(read_file(d.file("OUT.HLX")), packed);
             // 0666 less the umask is 0644. Contents written to a private temporary file of mode
             // 0600 and renamed would show up here.
             EXPECT_EQ(mode_of(d.file("OUT.HLX")) & 0777, 0644u);   // umask 022
         }},
        {"a file replaced keeps its permissions",
         [](const TempDir& d) {
             d.write("OUT.HLX", "old contents");
             ::chmod(d.file("OUT.HLX").c_str(), 0640);
         },
         "$HLXPACK help.txt OUT.HLX", 0, "", nullptr,
         [](const TempDir& d, const std::string& packed) {
             EXPECT_EQ(read_file(d.file("OUT.HLX")), packed);
             // 0640 is not what the umask would give a new file (0644), so the mode can only have
             // come from the old one.
             EXPECT_EQ(mode_of(d.file("OUT.HLX")) & 0777, 0640u);
         }},
        {"a failed write leaves the old file whole", [](const TempDir& d) { d.write("OUT.HLX", "old contents"); },
         "ulimit -f 1; trap '' XFSZ; $HLXPACK help.txt OUT.HLX", 1, "hlxpack: OUT.HLX: File too large\n", nullptr,
         [](const TempDir& d, const std::string&) { EXPECT_EQ(read_file(d.file("OUT.HLX")), "old contents"); }},
        {"a failed write of a new file leaves nothing", nullptr,
         "ulimit -f 1; trap '' XFSZ; $HLXPACK help.txt OUT.HLX", 1, "hlxpack: OUT.HLX: File too large\n", nullptr,
         nullptr},
        {"a link to a file stays, its file is replaced",
         [](const TempDir& d) {
             d.write("real.hlx", "old contents");
             ::symlink("real.hlx", d.file("OUT.HLX").c_str());
         },
         "$HLXPACK help.txt OUT.HLX", 0, "", nullptr,
         [](const TempDir& d, const std::string& packed) {
             // Renaming a new file onto OUT.HLX itself would put a regular file where the link
             // was.
             EXPECT_TRUE(is_link_to(d.file("OUT.HLX"), "real.hlx"));
             EXPECT_EQ(read_file(d.file("real.hlx")), packed);
         }},
        {"a link to a file not there yet makes that file",
         [](const TempDir& d) { ::symlink("made.hlx", d.file("OUT.HLX").c_str()); }, "$HLXPACK help.txt OUT.HLX", 0,
         "", "made.hlx",
         [](const TempDir& d, const std::string& packed) {
             // The link dangles before the run. OUT.HLX is already among the names then, so
             // made.hlx is the one name added.
             EXPECT_TRUE(is_link_to(d.file("OUT.HLX"), "made.hlx"));
             EXPECT_EQ(read_file(d.file("made.hlx")), packed);
         }},
        {"a device that fails stays, and so does the link to it",
         [](const TempDir& d) { ::symlink("/dev/full", d.file("FULL.HLX").c_str()); },
         "$HLXPACK help.txt FULL.HLX", 1, "hlxpack: FULL.HLX: No space left on device\n", nullptr,
         [](const TempDir& d, const std::string&) {
             EXPECT_TRUE(is_link_to(d.file("FULL.HLX"), "/dev/full"));
             // Every write to /dev/full fails for lack of space. A clean-up after the failure that
             // removed the output would hit the device itself when the tests run as root.
             EXPECT_TRUE(S_ISCHR(mode_of("/dev/full")));
         }},
        {"a FIFO is written, not replaced", [](const TempDir& d) { ::mkfifo(d.file("pipe.hlx").c_str(), 0600); },
         "cat pipe.hlx >got & $HLXPACK help.txt pipe.hlx; s=$?; wait; exit $s", 0, "", "got",
         [](const TempDir& d, const std::string& packed) {
             // Opening a FIFO for writing waits for a reader, hence the cat started in the
             // background. The line saves the packer's status before wait replaces it, and wait
             // makes sure that got is complete before it is read here.
             EXPECT_TRUE(S_ISFIFO(mode_of(d.file("pipe.hlx"))));
             EXPECT_EQ(read_file(d.file("got")), packed);
         }},
        {"standard output by name", nullptr, "$HLXPACK help.txt /dev/stdout | cat", 0, "", nullptr, nullptr},
        {"a directory", [](const TempDir& d) { fs::create_directory(d.file("OUT.HLX")); },
         "$HLXPACK help.txt OUT.HLX", 1, "hlxpack: OUT.HLX: Is a directory\n", nullptr,
         [](const TempDir& d, const std::string&) { EXPECT_TRUE(fs::is_empty(d.file("OUT.HLX"))); }},
    };
    const std::string text = varied_text();
    const std::vector<uint8_t> file = hlx_pack(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string packed(file.begin(), file.end());
    // One block of ulimit -f is 512 or 1024 bytes, depending on the shell. A packed file over 2048
    // bytes exceeds both; a smaller one might fit, and the failed writes would not happen.
    ASSERT_GT(packed.size(), 2048u);
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty directory. remove_all deletes a link and not its target,
        // so the links to /dev/full and real.hlx can go like any other entry.
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        dir.write("help.txt", text);
        if (c.setup) c.setup(dir);
        // Taken after the setup and before the run: the names now, plus the one in creates, must
        // be exactly the names afterwards. A temporary file left over fails this as much as an
        // output that has vanished.
        std::set<std::string> expected = names();
        if (c.creates) expected.insert(c.creates);
        const Outcome r = shell(std::string("umask 022; ") + c.line);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(names(), expected) << "nothing left behind, nothing removed";
        if (c.check) c.check(dir, packed);
        // This case delivers the help file on the caught output, so the check needs r.out, which
        // the check functions do not get. The pipe into cat makes /dev/stdout a pipe and not the
        // regular file of the redirection; the status is then that of cat.
        if (std::string(c.line).find("/dev/stdout") != std::string::npos) {
            EXPECT_TRUE(r.out == packed);
        }
    }
}

// Expanding writes only to standard output: a failed write is said and
// nothing is removed.
TEST_F(HlxpackTest, ExpandingToAFullDeviceFails) {
    dir.write("help.txt", "Help\n@NDXp\nsome text\n");
    ASSERT_EQ(hlxpack("help.txt OUT.HLX").status, 0);
    // The redirection inside the line wins over the one that shell() puts around it, so only the
    // error text is caught.
    const Outcome r = shell("$HLXPACK -d OUT.HLX >/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hlxpack: standard output: No space left on device\n");
    EXPECT_TRUE(exists("OUT.HLX"));
    EXPECT_TRUE(S_ISCHR(mode_of("/dev/full")));
}

TEST_F(HlxpackTest, RefusesWhatIsNoHelpText) {
    dir.write("empty.txt", "");
    // One byte over the limit; the round trip above covers 65535, the last size that is accepted.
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
        // The directory is not cleared between cases, so an output made by one would fail the
        // later ones too.
        EXPECT_FALSE(exists("OUT.HLX"));
    }
}

// A command line the packer cannot take: one line naming what is wrong,
// status 2, and no file made.
TEST_F(HlxpackTest, WrongCommandLinesSayWhatIsWrong) {
    // A good source file, so that nothing but the command line can be the reason for the refusal.
    // Status 2 sets these errors apart from the status 1 of files that cannot be read, packed or
    // written.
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
    // Expanding gives back the contents of -help.txt, which shows that the name was opened as a
    // file.
    EXPECT_EQ(hlxpack("-d OUT.HLX").out, "Help\n@NDXp\nText\n");
}

}  // namespace
#endif
