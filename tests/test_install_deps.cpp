// tools/install-deps.sh: which Debian packages it asks apt-get for, run
// against stand-ins for dpkg (what is installed) and apt-get (what is asked).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Packages = std::set<std::string>;

struct Asked {
    int status;
    Packages plain, lean;  // lean: without their recommendations
    std::string err;
};

// Runs the script with groups; the packages named in installed count as
// installed already.
Asked run_install_deps(const std::vector<std::string>& groups, const std::string& installed = "") {
    TempDir stubs;
    write_script(stubs.file("dpkg"), "#!/bin/sh\nfor p in " + installed + "; do [ \"$2\" = \"$p\" ] && exit 0; done\nexit 1\n");
    write_script(stubs.file("apt-get"), "#!/bin/sh\necho \"$*\" >> '" + stubs.file("asked") + "'\n");
    write_script(stubs.file("id"), "#!/bin/sh\necho 0\n");
    std::vector<std::string> argv = {"/bin/sh", INSTALL_DEPS_SCRIPT};
    argv.insert(argv.end(), groups.begin(), groups.end());
    const ProgramRun run = run_program(argv, {"PATH=" + stubs.path + ":/usr/bin:/bin"});
    Asked asked{run.status, {}, {}, run.err};
    std::istringstream lines(read_file(stubs.file("asked")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word != "install") continue;
        Packages* into = line.find("--no-install-recommends") != std::string::npos ? &asked.lean : &asked.plain;
        while (words >> word)
            if (word[0] != '-') into->insert(word);
    }
    return asked;
}

const Packages BUILD_AND_RUN = {"g++", "cmake", "libncurses-dev"};

bool holds(const Packages& all, const Packages& some) {
    for (const std::string& p : some)
        if (!all.count(p)) return false;
    return true;
}

bool holds_none(const Packages& all, const Packages& some) {
    for (const std::string& p : some)
        if (all.count(p)) return false;
    return true;
}

TEST(InstallDeps, BuildingAndRunningNeedOnlyTheCompilerCmakeAndCurses) {
    const Asked asked = run_install_deps({});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.plain, BUILD_AND_RUN);
    EXPECT_EQ(asked.lean, Packages{});
}

TEST(InstallDeps, EachGroupAddsItsToolsToWhatBuildingNeeds) {
    const struct {
        std::vector<std::string> groups;
        Packages added, lean, not_added;
    } cases[] = {
        {{"test"}, {"libgtest-dev", "libbenchmark-dev", "tmux", "groff-base", "make"}, {"cups", "cups-client"},
         {"clang", "lhasa", "valgrind"}},
        {{"fuzz"}, {"clang", "libclang-rt-dev"}, {}, {"libgtest-dev", "tmux"}},
        {{"deb"}, {"debhelper", "lintian"}, {}, {"libgtest-dev", "clang"}},
        // What make bench builds with, runs and sets its figures beside.
        {{"bench"},
         {"make", "libbenchmark-dev", "valgrind", "lhasa", "gzip", "less", "mawk", "procps"},
         {},
         {"libgtest-dev", "clang", "tmux"}},
        {{"test", "fuzz"}, {"libgtest-dev", "tmux", "clang", "libclang-rt-dev"}, {"cups"}, {"lhasa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups[0] + (c.groups.size() > 1 ? " " + c.groups[1] : ""));
        const Asked asked = run_install_deps(c.groups);
        EXPECT_EQ(asked.status, 0) << asked.err;
        EXPECT_TRUE(holds(asked.plain, BUILD_AND_RUN));
        EXPECT_TRUE(holds(asked.plain, c.added));
        EXPECT_TRUE(holds(asked.lean, c.lean));
        EXPECT_TRUE(holds_none(asked.plain, c.not_added));
        EXPECT_TRUE(holds_none(asked.lean, c.not_added));
    }
}

// dpkg-buildpackage refuses to start while a build dependency is missing,
// so the deb group must install each package debian/control names.
TEST(InstallDeps, TheDebGroupHoldsThePackagesBuildDependencies) {
    const std::string control = read_file(DEBIAN_CONTROL);
    const std::string field = "\nBuild-Depends:";
    const std::size_t start = control.find(field);
    ASSERT_NE(start, std::string::npos) << control;
    std::string list = control.substr(start + field.size());
    // The field runs on over lines that start with a blank.
    for (std::size_t eol = 0; (eol = list.find('\n', eol)) != std::string::npos; ++eol)
        if (eol + 1 >= list.size() || (list[eol + 1] != ' ' && list[eol + 1] != '\t')) {
            list.resize(eol);
            break;
        }
    Packages needed;
    std::istringstream entries(list);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        std::string name;
        words >> name;  // the name before any "(>= version)"
        needed.insert(name == "debhelper-compat" ? "debhelper" : name);
    }
    ASSERT_TRUE(needed.count("debhelper")) << list;

    const Asked asked = run_install_deps({"deb"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    for (const std::string& p : needed) EXPECT_TRUE(asked.plain.count(p)) << p << " is not installed";
}

TEST(InstallDeps, AsksOnlyForWhatIsMissing) {
    Asked asked = run_install_deps({}, "g++ cmake");
    EXPECT_EQ(asked.plain, Packages{"libncurses-dev"});

    asked = run_install_deps({}, "g++ cmake libncurses-dev");
    EXPECT_EQ(asked.status, 0);
    EXPECT_EQ(asked.plain, Packages{});
}

TEST(InstallDeps, AnUnknownGroupInstallsNothing) {
    const Asked asked = run_install_deps({"tests"});
    EXPECT_EQ(asked.status, 2);
    EXPECT_NE(asked.err.find("no group 'tests'"), std::string::npos) << asked.err;
    EXPECT_EQ(asked.plain, Packages{});
}

}  // namespace
