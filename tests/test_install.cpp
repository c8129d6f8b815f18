// The install into a scratch DESTDIR: the tree it makes, the installed
// links running the programs, the manual pages, and the uninstall.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_tree.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> MAN_PAGES = {"amorta.1", "amortacfg.1", "hlpview.1", "hlxpack.1"};

// What the install puts under the prefix, as file_tree lists it: the
// programs, the help file, the manifest of the install, the manual pages,
// the system-wide settings file, the README and the licence, and each
// completion of the source's completion directory.
std::vector<std::string> expected_tree() {
    std::vector<std::string> tree = {"bin/amorta -> ../lib/amorta/AMORTA", "bin/amortacfg*",
                                     "bin/hlpview -> ../lib/amorta/HLPVIEW", "bin/hlxpack*",
                                     "etc/amorta/settings",
                                     "lib/amorta/AMORTA*", "lib/amorta/AMORTA.HLX", "lib/amorta/HLPVIEW*",
                                     "lib/amorta/install-manifest"};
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
        return run_program({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix}, {"DESTDIR=" + dir.string()});
    }
    ProgramRun uninstall(const std::string& prefix) {
        return run_program({CMAKE_EXE, "-DPREFIX=" + prefix, "-P", UNINSTALL_SCRIPT}, {"DESTDIR=" + dir.string()});
    }
    // make in the source tree, as a user runs it.
    ProgramRun make(std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/env", "make", "--no-print-directory", "-C", SOURCE_DIR});
        return run_program(args, {}, 120);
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
// the uninstall says so; it is the owner's of that file from then on.
TEST_F(Install, UninstallKeepsAMadeDirectoryThatIsNotEmpty) {
    ASSERT_EQ(install("/opt/loans").status, 0);
    std::ofstream(dir / "opt/loans/share/doc/notes") << "not ours\n";
    const ProgramRun run = uninstall("/opt/loans");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir_tree(dir), (std::vector<std::string>{"opt", "opt/loans", "opt/loans/share", "opt/loans/share/doc"}));
    EXPECT_EQ(file_tree(dir), std::vector<std::string>{"opt/loans/share/doc/notes"});
    EXPECT_NE(run.out.find("Keeping: " + (dir / "opt/loans/share/doc").string() + " (it holds other files)"),
              std::string::npos)
        << run.out;
}

// The manifest beside the programs lists every file of the install, the
// settings file with its checksum, and the directories the install made.
TEST_F(Install, TheManifestListsWhatTheInstallPutThere) {
    fs::create_directories(dir / "usr/local/bin");
    ASSERT_EQ(install("/usr/local").status, 0);
    std::vector<std::string> files, dirs;
    std::string config;
    std::istringstream lines(read_file((dir / "usr/local/lib/amorta/install-manifest").string()));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("file /", 0) == 0) files.push_back(line.substr(6));
        else if (line.rfind("dir /", 0) == 0) dirs.push_back(line.substr(4));
        else if (line.rfind("config ", 0) == 0) config = line.substr(7);
        else EXPECT_EQ(line.rfind("#", 0), 0u) << line;
    }
    std::vector<std::string> expected;
    for (const std::string& entry : expected_tree()) {
        const std::string name = entry.substr(0, entry.find_first_of("* "));
        if (name != "lib/amorta/install-manifest" && name != "etc/amorta/settings")
            expected.push_back("usr/local/" + name);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expected);
    // sha256sum's figure for the shipped file.
    const ProgramRun sum = run_program({"/usr/bin/env", "sha256sum", SOURCE_DIR "/etc/settings"});
    ASSERT_EQ(sum.status, 0);
    EXPECT_EQ(config, sum.out.substr(0, 64) + " /usr/local/etc/amorta/settings");
    // usr/local/bin, and so usr and usr/local, were there before.
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{"/usr/local/etc", "/usr/local/etc/amorta", "/usr/local/lib",
                                              "/usr/local/lib/amorta", "/usr/local/share", "/usr/local/share/bash-completion",
                                              "/usr/local/share/bash-completion/completions", "/usr/local/share/doc",
                                              "/usr/local/share/doc/amorta", "/usr/local/share/man",
                                              "/usr/local/share/man/man1"}));
}

// The system-wide settings file goes with the uninstall only while it holds
// what the install put there: a changed one stays, and the uninstall says so.
TEST_F(Install, UninstallKeepsAChangedSettingsFile) {
    ASSERT_EQ(install("/usr/local").status, 0);
    const fs::path settings = dir / "usr/local/etc/amorta/settings";
    std::ofstream(settings, std::ios::app) << "default_mode=S\n";
    const ProgramRun run = uninstall("/usr/local");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_tree(dir), std::vector<std::string>{"usr/local/etc/amorta/settings"});
    EXPECT_NE(run.out.find("Keeping: " + settings.string() + " (changed since the install)"), std::string::npos)
        << run.out;
}

// make uninstall needs no build directory and builds nothing: from a fresh
// checkout, or after make clean, it reads the manifest of the install.
TEST_F(Install, MakeUninstallWorksWithoutABuildDirectory) {
    ASSERT_EQ(install("/opt/loans").status, 0);
    const fs::path no_build = dir / "no-build";
    // Nothing installed under that DESTDIR: nothing to remove, and said.
    const ProgramRun elsewhere = make({"uninstall", "BUILD=" + no_build.string(), "PREFIX=/opt/loans",
                                       "DESTDIR=" + (dir / "elsewhere").string()});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.out << elsewhere.err;
    EXPECT_NE(elsewhere.out.find("Nothing to remove: no install manifest at"), std::string::npos) << elsewhere.out;
    EXPECT_NE(file_tree(dir / "opt"), std::vector<std::string>{});

    const ProgramRun again = make({"uninstall", "BUILD=" + no_build.string(), "PREFIX=/opt/loans",
                                   "DESTDIR=" + dir.string()});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(file_tree(dir), std::vector<std::string>{});
    EXPECT_EQ(dir_tree(dir), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(no_build));
    EXPECT_EQ(again.out.find("Building"), std::string::npos) << again.out;
}

// make install installs stripped programs, unless DEBUG_SYMBOLS is set; the
// stripped ones run, and amortacfg still takes the stripped calculator.
TEST_F(Install, MakeInstallStripsTheProgramsUnlessAskedForSymbols) {
    const std::string build = "BUILD=" + std::string(BUILD_DIR);
    const std::string plan = make({"-n", "install", build, "PREFIX=/opt/loans", "DESTDIR=/stage"}).out;
    EXPECT_NE(plan.find("cmake --install " + std::string(BUILD_DIR) + " --prefix \"/opt/loans\" --strip"),
              std::string::npos)
        << plan;
    const std::string with_symbols =
        make({"-n", "install", build, "PREFIX=/opt/loans", "DESTDIR=/stage", "DEBUG_SYMBOLS=1"}).out;
    EXPECT_NE(with_symbols.find("cmake --install " + std::string(BUILD_DIR) + " --prefix \"/opt/loans\""),
              std::string::npos)
        << with_symbols;
    EXPECT_EQ(with_symbols.find("--strip"), std::string::npos) << with_symbols;

    const ProgramRun run = run_program({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", "/usr/local", "--strip"},
                                       {"DESTDIR=" + dir.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const std::string program : {"lib/amorta/AMORTA", "lib/amorta/HLPVIEW", "bin/amortacfg", "bin/hlxpack"}) {
        SCOPED_TRACE(program);
        const ProgramRun sections = run_program({"/usr/bin/env", "readelf", "-S", "-W", (dir / "usr/local" / program).string()});
        ASSERT_EQ(sections.status, 0) << sections.err;
        EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos);
        EXPECT_EQ(sections.out.find(".symtab"), std::string::npos);
    }
    const fs::path bin = dir / "usr/local/bin";
    EXPECT_LT(fs::file_size(dir / "usr/local/lib/amorta/AMORTA"), fs::file_size(fs::path(BUILD_DIR) / "AMORTA"));
    EXPECT_NE(run_program({bin / "amorta", "?"}).out.find("Usage:"), std::string::npos);
    const ProgramRun settings = run_program({bin / "amortacfg", bin / "amorta"});
    EXPECT_EQ(settings.status, 0) << settings.err;
    EXPECT_NE(settings.out.find("\ndefault_mode=L\n"), std::string::npos) << settings.out;
}

TEST_F(Install, UninstallWantsAnAbsolutePrefix) {
    const ProgramRun run = uninstall("usr/local");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("PREFIX must be an absolute path"), std::string::npos) << run.err;
}
