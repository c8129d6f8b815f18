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

// What the install puts under the prefix: "name*" an executable file,
// "name -> target" a symbolic link, "name" a plain file. The reader, the
// packer and the help file are there whenever the build made them.
std::vector<std::string> expected_tree() {
    std::vector<std::string> tree = {"bin/amorta -> ../lib/amorta/AMORTA", "bin/amortacfg*", "lib/amorta/AMORTA*"};
    if (built("HLPVIEW")) {
        tree.push_back("bin/hlpview -> ../lib/amorta/HLPVIEW");
        tree.push_back("lib/amorta/HLPVIEW*");
    }
    if (built("hlxpack")) tree.push_back("bin/hlxpack*");
    if (built("AMORTA.HLX")) tree.push_back("lib/amorta/AMORTA.HLX");
    for (const std::string& page : man_pages()) tree.push_back("share/man/man1/" + page);
    tree.push_back("share/bash-completion/completions/amorta");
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

    // Every file and link under root, described as in expected_tree.
    static std::vector<std::string> tree(const fs::path& root) {
        std::vector<std::string> entries;
        if (!fs::exists(root)) return entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().lexically_relative(root).string();
            if (entry.is_symlink())
                entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
            else if (entry.is_regular_file())
                entries.push_back(name + (::access(entry.path().c_str(), X_OK) == 0 ? "*" : ""));
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(Install, PutsEveryPieceInPlaceUnderThePrefix) {
    for (const std::string prefix : {"/usr/local", "/opt/loans"}) {
        SCOPED_TRACE(prefix);
        const ProgramRun run = install(prefix);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::vector<std::string> expected;
        for (const std::string& entry : expected_tree()) expected.push_back(prefix.substr(1) + "/" + entry);
        EXPECT_EQ(tree(dir), expected);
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
    EXPECT_EQ(tree(dir), (std::vector<std::string>{"usr/local/bin/other", "usr/local/share/man/man1/other"}));
    EXPECT_FALSE(fs::exists(dir / "usr/local/lib/amorta"));

    // Once more: nothing left to remove, and no complaint.
    EXPECT_EQ(uninstall("/usr/local").status, 0);
}

TEST_F(Install, UninstallWantsAnAbsolutePrefix) {
    const ProgramRun run = uninstall("usr/local");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("PREFIX must be an absolute path"), std::string::npos) << run.err;
}
