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

const std::vector<std::string> MAN_PAGES = {"amorta.1", "amortacfg.1", "hlpview.1", "hlxpack.1"};

// What the install puts under the prefix, as file_tree lists it: the
// programs, the help file, the manual pages, the README and the licence,
// and each completion of the source's completion directory.
std::vector<std::string> expected_tree() {
    std::vector<std::string> tree = {"bin/amorta -> ../lib/amorta/AMORTA", "bin/amortacfg*",
                                     "bin/hlpview -> ../lib/amorta/HLPVIEW", "bin/hlxpack*",
                                     "lib/amorta/AMORTA*", "lib/amorta/AMORTA.HLX", "lib/amorta/HLPVIEW*"};
    for (const std::string& page : MAN_PAGES) tree.push_back("share/man/man1/" + page);
    tree.push_back("share/doc/amorta/LICENSE");
    tree.push_back("share/doc/amorta/README.md");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / "completion"))
        tree.push_back("share/bash-completion/completions/" + entry.path().filename().string());
    std::sort(tree.begin(), tree.end());
    return tree;
}

}  // namespace

// Every directory under root, relative to it and sorted.
std::vector<std::string> dir_tree(const fs::path& root) {
    std::vector<std::string> dirs;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory() && !entry.is_symlink()) dirs.push_back(entry.path().lexically_relative(root).string());
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

// The directories and every directory above them, up to root.
std::vector<std::string> with_parents(const std::vector<std::string>& dirs) {
    std::vector<std::string> all;
    for (fs::path d : dirs)
        for (; !d.empty(); d = d.parent_path()) all.push_back(d.string());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

class Install : public ScratchDirTest {
protected:
    ProgramRun install(const std::string& prefix) {
        prefixes.push_back(prefix);
        return run_program({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix}, {"DESTDIR=" + dir.string()});
    }
    ProgramRun uninstall(const std::string& prefix) {
        return run_program({CMAKE_EXE, "-DPREFIX=" + prefix, "-P", UNINSTALL_SCRIPT}, {"DESTDIR=" + dir.string()});
    }
    // The build directory's note of what each install created goes too.
    void TearDown() override {
        for (const std::string& prefix : prefixes) uninstall(prefix);
        ScratchDirTest::TearDown();
    }

    std::vector<std::string> prefixes;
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
    EXPECT_EQ(run_program({bin / "hlpview"}).status, 1);  // no argument: its notice
}

TEST_F(Install, ManualPagesFormatWithoutWarnings) {
    ASSERT_EQ(install("/usr/local").status, 0);
    for (const std::string& page : MAN_PAGES) {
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

// The directories the install made go once empty; those that were there
// before stay, empty or not.
TEST_F(Install, UninstallRemovesTheDirectoriesTheInstallMade) {
    const struct {
        const char* name;
        std::vector<std::string> before;  // empty directories there before the install
        int installs;
    } cases[] = {
        {"into an empty tree", {}, 1},
        {"beside the usual directories", {"usr/local/bin", "usr/local/lib", "usr/local/share/man/man1"}, 1},
        {"installed twice", {"usr/local/bin"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& d : c.before) fs::create_directories(dir / d);
        for (int k = 0; k < c.installs; ++k) ASSERT_EQ(install("/usr/local").status, 0);
        ASSERT_NE(dir_tree(dir), with_parents(c.before));
        const ProgramRun run = uninstall("/usr/local");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(dir_tree(dir), with_parents(c.before));
        fs::remove_all(dir / "usr");
    }
}

// A directory the install made that holds someone else's file stays, and
// goes with a later uninstall once it is empty.
TEST_F(Install, UninstallKeepsAMadeDirectoryThatIsNotEmpty) {
    ASSERT_EQ(install("/opt/loans").status, 0);
    std::ofstream(dir / "opt/loans/share/doc/notes") << "not ours\n";
    EXPECT_EQ(uninstall("/opt/loans").status, 0);
    EXPECT_EQ(dir_tree(dir), (std::vector<std::string>{"opt", "opt/loans", "opt/loans/share", "opt/loans/share/doc"}));

    fs::remove(dir / "opt/loans/share/doc/notes");
    EXPECT_EQ(uninstall("/opt/loans").status, 0);
    EXPECT_EQ(dir_tree(dir), std::vector<std::string>{});
}

TEST_F(Install, UninstallWantsAnAbsolutePrefix) {
    const ProgramRun run = uninstall("usr/local");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("PREFIX must be an absolute path"), std::string::npos) << run.err;
}
