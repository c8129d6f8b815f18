// The install into a scratch DESTDIR: the tree it makes, the installed
// links running the programs, the manual pages, and the uninstall.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_tree.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

bool built(const char* name) { return fs::exists(fs::path(BUILD_DIR) / name); }

// The manual pages of what the build made.
std::vector<std::string> man_pages() {
    std::vector<std::string> pages = {"amorta.1", "amortacfg.1"};
    if (built("HLPVIEW")) pages.push_back("hlpview.1");
    if (built("hlxpack")) pages.push_back("hlxpack.1");
    return pages;
}

// What the install puts under the prefix, as file_tree lists it. The reader,
// the packer and the help file are there whenever the build made them, the
// licence when the source has one, and each completion of the source's
// completion directory.
std::vector<std::string> expected_tree() {
    std::vector<std::string> tree = {"bin/amorta -> ../lib/amorta/AMORTA", "bin/amortacfg*", "lib/amorta/AMORTA*"};
    if (built("HLPVIEW")) {
        tree.push_back("bin/hlpview -> ../lib/amorta/HLPVIEW");
        tree.push_back("lib/amorta/HLPVIEW*");
    }
    if (built("hlxpack")) tree.push_back("bin/hlxpack*");
    if (built("AMORTA.HLX")) tree.push_back("lib/amorta/AMORTA.HLX");
    for (const std::string& page : man_pages()) tree.push_back("share/man/man1/" + page);
    tree.push_back("share/doc/amorta/README.md");
    if (fs::exists(fs::path(SOURCE_DIR) / "LICENSE")) tree.push_back("share/doc/amorta/LICENSE");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / "completion"))
        tree.push_back("share/bash-completion/completions/" + entry.path().filename().string());
    std::sort(tree.begin(), tree.end());
    return tree;
}

}  // namespace

class Install : public ScratchDirTest {
protected:
    ProgramRun install(const std::string& prefix) {
        return run_program({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix}, {"DESTDIR=" + dir.string()});
    }
    ProgramRun uninstall(const std::string& prefix) {
        return run_program({CMAKE_EXE, "-DPREFIX=" + prefix, "-P", UNINSTALL_SCRIPT}, {"DESTDIR=" + dir.string()});
    }
};

TEST_F(Install, PutsEveryPieceInPlaceUnderThePrefix) {
    for (const std::string prefix : {"/usr/local", "/opt/loans"}) {
        SCOPED_TRACE(prefix);
        const ProgramRun run = install(prefix);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::vector<std::string> expected;
        for (const std::string& entry : expected_tree()) expected.push_back(prefix.substr(1) + "/" + entry);
        EXPECT_EQ(file_tree(dir), expected);
        fs::remove_all(dir / *fs::path(prefix).relative_path().begin());
    }
}

// The calculator runs through its link; the installed amortacfg reads the
// installed calculator through the same link.
TEST_F(Install, InstalledLinksRunThePrograms) {
    ASSERT_EQ(install("/usr/local").status, 0);
    const fs::path bin = dir / "usr/local/bin";
    ProgramRun run = run_program({bin / "amorta", "?"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Usage:"), std::string::npos) << run.out << run.err;

    run = run_program({bin / "amortacfg", bin / "amorta"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ndefault_mode=L\n"), std::string::npos) << run.out;
    if (built("HLPVIEW")) {
        EXPECT_EQ(run_program({bin / "hlpview"}).status, 1);  // no argument: its notice
    }
}

TEST_F(Install, ManualPagesFormatWithoutWarnings) {
    ASSERT_EQ(install("/usr/local").status, 0);
    for (const std::string& page : man_pages()) {
        SCOPED_TRACE(page);
        const fs::path path = dir / "usr/local/share/man/man1" / page;
        // Plain text: no overstriking for bold and underline.
        const ProgramRun run = run_program({"/usr/bin/env", "groff", "-man", "-Tutf8", "-ww", "-P-cbou", path});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const std::string name = page.substr(0, page.find('.'));
        EXPECT_NE(run.out.find("NAME"), std::string::npos);
        EXPECT_NE(run.out.find(name + " "), std::string::npos) << run.out;
    }
}

// The uninstall takes away exactly what the install put there, and the
// program directory with it; other files in the same directories stay.
TEST_F(Install, UninstallRemovesWhatWasInstalledAndNothingElse) {
    for (const std::string shared : {"usr/local/bin", "usr/local/share/man/man1"}) {
        fs::create_directories(dir / shared);
        std::ofstream(dir / shared / "other") << "not ours\n";
    }
    ASSERT_EQ(install("/usr/local").status, 0);
    const ProgramRun run = uninstall("/usr/local");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(file_tree(dir), (std::vector<std::string>{"usr/local/bin/other", "usr/local/share/man/man1/other"}));
    EXPECT_FALSE(fs::exists(dir / "usr/local/lib/amorta"));
    EXPECT_FALSE(fs::exists(dir / "usr/local/share/doc/amorta"));

    // Once more: nothing left to remove, and no complaint.
    EXPECT_EQ(uninstall("/usr/local").status, 0);
}

TEST_F(Install, UninstallWantsAnAbsolutePrefix) {
    const ProgramRun run = uninstall("usr/local");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("PREFIX must be an absolute path"), std::string::npos) << run.err;
}
