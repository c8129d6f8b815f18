// The Debian package built from the source tree: its control fields, the
// files it holds (exactly what make install puts under /usr, plus the
// package's own documents), lintian's verdict, and its programs run from
// the unpacked package. Skipped where the Debian build tools are missing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_tree.h"
#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string architecture() { return first_line(run_program({program_on_path("dpkg"), "--print-architecture"}).out); }

// A name of the unpacked package as make install would have written it:
// debhelper compresses manual pages and long documents.
std::string uncompressed(std::string entry) {
    const bool compressible = entry.starts_with("usr/share/man/") || entry.starts_with("usr/share/doc/");
    if (compressible && entry.ends_with(".gz")) entry.resize(entry.size() - 3);
    return entry;
}

}  // namespace

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-buildpackage", "dpkg-parsechangelog", "dpkg-deb", "dh"})
            if (program_on_path(tool).empty()) {
                missing_ = "The Debian package is not built: " + std::string(tool) +
                           " is not installed (tools/install-deps.sh installs it)";
                return;
            }
        out_ = std::make_unique<TempDir>();
        build_ = run_program({"/bin/sh", SOURCE_DIR "/tools/build-deb.sh", SOURCE_DIR, out_->path, PROJECT_VERSION},
                             {"JOBS=4"}, 600);
        deb_ = out_->file("amorta_" PROJECT_VERSION "_" + architecture() + ".deb");
        unpacked_ = out_->file("root");
        run_program({program_on_path("dpkg-deb"), "-x", deb_, unpacked_});
    }
    static void TearDownTestSuite() { out_.reset(); }

    void SetUp() override {
        if (!missing_.empty()) GTEST_SKIP() << missing_;
        ASSERT_EQ(build_.status, 0) << build_.out << build_.err;
        ASSERT_TRUE(file_exists(deb_)) << build_.out;
    }

    static std::string unpacked(const std::string& name) { return unpacked_ + "/" + name; }

    static inline std::string missing_, deb_, unpacked_;
    static inline std::unique_ptr<TempDir> out_;
    static inline ProgramRun build_;
};

TEST_F(DebianPackage, ControlFieldsNameThePackageAndItsLibraries) {
    const ProgramRun fields = run_program({program_on_path("dpkg-deb"), "-f", deb_, "Package", "Version", "Architecture"});
    EXPECT_EQ(fields.out, "Package: amorta\nVersion: " PROJECT_VERSION "\nArchitecture: " + architecture() + "\n");
    const std::string depends = run_program({program_on_path("dpkg-deb"), "-f", deb_, "Depends"}).out;
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libtinfo"), std::string::npos) << depends;
    // Loaded only to write a workbook, so not found by the shared-library scan.
    EXPECT_NE(depends.find("libxlsxwriter"), std::string::npos) << depends;
}

// The package is made by the same install rules as make install: its files
// are those of an install under /usr, with the sysconfdir /etc, and
// debhelper adds only the copyright and the changelog. dpkg keeps the list
// of its files: no install manifest.
TEST_F(DebianPackage, HoldsWhatMakeInstallPutsUnderUsr) {
    TempDir stage;
    const ProgramRun install = run_program({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", "/usr"},
                                           {"DESTDIR=" + stage.path, "AMORTA_NO_MANIFEST=1"});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    std::vector<std::string> expected;
    // This build is configured for another prefix: its sysconfdir follows
    // the prefix given, where the package's is /etc.
    for (const std::string& entry : file_tree(stage.path))
        expected.push_back(entry.starts_with("usr/etc/") ? entry.substr(4) : entry);
    expected.push_back("usr/share/doc/amorta/changelog");
    expected.push_back("usr/share/doc/amorta/copyright");
    std::sort(expected.begin(), expected.end());

    std::vector<std::string> held;
    for (const std::string& entry : file_tree(unpacked_)) held.push_back(uncompressed(entry));
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected);

    const std::string copyright = read_file(unpacked("usr/share/doc/amorta/copyright"));
    EXPECT_EQ(first_line(copyright), "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
}

// The system-wide settings file is a conffile holding only comments, and
// the programs have its path built in, as amortacfg's help says.
TEST_F(DebianPackage, ShipsTheSystemSettingsAsAConffile) {
    TempDir control;
    ASSERT_EQ(run_program({program_on_path("dpkg-deb"), "-e", deb_, control.path}).status, 0);
    EXPECT_EQ(read_file(control.file("conffiles")), "/etc/amorta/settings\n");
    const std::string settings = read_file(unpacked("etc/amorta/settings"));
    ASSERT_FALSE(settings.empty());
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.empty() || line[0] == '#') << line;
    const ProgramRun help = run_program({unpacked("usr/bin/amortacfg"), "--help"}, {"AMORTA_SYSTEM_SETTINGS="});
    EXPECT_NE(help.out.find("\nThe system-wide settings file is /etc/amorta/settings.\n"), std::string::npos) << help.out;
}

TEST_F(DebianPackage, LintianFindsNoErrors) {
    const std::string lintian = program_on_path("lintian");
    if (lintian.empty()) GTEST_SKIP() << "lintian is not installed (tools/install-deps.sh installs it)";
    const ProgramRun run = run_program({lintian, "--fail-on", "error", deb_}, {}, 300);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("E: "), std::string::npos) << run.out;
}

// The stripped programs still work through their links: the calculator's
// usage, its settings record as amortacfg reads it, and the packed help,
// which expands to the shipped text.
TEST_F(DebianPackage, UnpackedProgramsRun) {
    ProgramRun run = run_program({unpacked("usr/bin/amorta"), "?"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Usage:"), std::string::npos) << run.out << run.err;

    run = run_program({unpacked("usr/bin/amortacfg"), unpacked("usr/bin/amorta")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ndefault_mode=L\n"), std::string::npos) << run.out;

    run = run_program({unpacked("usr/bin/hlxpack"), "-d", unpacked("usr/lib/amorta/AMORTA.HLX")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, read_file(SOURCE_DIR "/help/amorta.txt"));
}

// F1 in the calculator started through its link finds the reader and the
// help file in the program directory, and Esc comes back to the calculator.
TEST_F(DebianPackage, CalculatorShowsItsHelpOnF1) {
    TempDir work;
    PtyProgram calculator({unpacked("usr/bin/amorta")}, {"TERM=xterm"}, work.path);
    ASSERT_TRUE(calculator.wait_for("Loan Calculator")) << calculator.received();
    calculator.type("\033OP");
    const std::string title = first_line(read_file(SOURCE_DIR "/help/amorta.txt"));
    ASSERT_TRUE(calculator.wait_for(title)) << calculator.received();
    calculator.type("\033");
    ASSERT_TRUE(calculator.wait_for("Loan Calculator")) << calculator.received();
    calculator.type("\033");
    int status = 0;
    ASSERT_TRUE(calculator.wait_end(5000, &status)) << "the calculator did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
