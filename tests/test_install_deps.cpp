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
    std::string policy_at_install;  // the policy-rc.d in place while apt-get ran, "" when none
    bool policy_left = false;       // a policy-rc.d is there after the script
    std::string systemctl;          // the service changes asked for, one a line
};

// What the machine holds before the script runs: packages installed, and
// packages removed with their configuration left (dpkg -s succeeds for
// both, as the real one does); the print service's units enabled.
struct Machine {
    std::string installed;
    std::string config_files;
    std::string enabled_units;
};

// Runs the script with groups against stand-ins for dpkg, dpkg-query,
// apt-get and systemctl.
Asked run_install_deps(const std::vector<std::string>& groups, const Machine& machine = {}) {
    TempDir stubs;
    const std::string policy = stubs.file("policy-rc.d");
    write_script(stubs.file("dpkg"), "#!/bin/sh\nfor p in " + machine.installed + " " + machine.config_files +
                                         "; do [ \"$2\" = \"$p\" ] && exit 0; done\nexit 1\n");
    write_script(stubs.file("dpkg-query"),
                 "#!/bin/sh\neval p=\\${$#}\n"
                 "for i in " + machine.installed + "; do [ \"$p\" = \"$i\" ] && { printf 'install ok installed'; exit 0; }; done\n"
                 "for c in " + machine.config_files + "; do [ \"$p\" = \"$c\" ] && { printf 'deinstall ok config-files'; exit 0; }; done\n"
                 "echo \"dpkg-query: no packages found matching $p\" >&2\nexit 1\n");
    write_script(stubs.file("apt-get"), "#!/bin/sh\necho \"$*\" >> '" + stubs.file("asked") + "'\n"
                                        "if [ -e '" + policy + "' ]; then cat '" + policy + "' > '" + stubs.file("policy-seen") +
                                        "'; sh '" + policy + "' cups start; echo $? >> '" + stubs.file("policy-seen") +
                                        "'; fi\n");
    write_script(stubs.file("systemctl"), "#!/bin/sh\nif [ \"$1\" = is-enabled ]; then eval u=\\${$#}\n"
                                          "  for e in " + machine.enabled_units + "; do [ \"$u\" = \"$e\" ] && exit 0; done\n"
                                          "  exit 1\nfi\necho \"$*\" >> '" + stubs.file("systemctl-log") + "'\n");
    write_script(stubs.file("id"), "#!/bin/sh\necho 0\n");
    std::vector<std::string> argv = {"/bin/sh", INSTALL_DEPS_SCRIPT};
    argv.insert(argv.end(), groups.begin(), groups.end());
    const ProgramRun run = run_program(argv, {"PATH=" + stubs.path + ":/usr/bin:/bin", "POLICY_RC_D=" + policy});
    Asked asked{run.status, {}, {}, run.err, read_file(stubs.file("policy-seen")), file_exists(policy),
                read_file(stubs.file("systemctl-log"))};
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

const Packages BUILD_AND_RUN = {"g++", "cmake", "pkgconf", "libncurses-dev", "libxlsxwriter-dev"};

// True as well when some is empty, so a case that lists no lean packages checks nothing there.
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

TEST(InstallDeps, BuildingAndRunningNeedOnlyTheCompilerCmakeCursesAndTheWorkbookWriter) {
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
        {{"test"},
         {"libgtest-dev", "libbenchmark-dev", "tmux", "groff-base", "make", "libxml2-utils", "ledger", "hledger",
          "beancount"},
         {"cups-daemon", "cups-client", "cups-core-drivers", "chromium", "firefox-esr", "gnumeric"},
         {"clang", "lhasa", "valgrind", "cups", "cups-filters", "avahi-daemon"}},
        {{"fuzz"}, {"clang", "libclang-rt-dev"}, {}, {"libgtest-dev", "tmux"}},
        {{"deb"}, {"debhelper", "lintian"}, {}, {"libgtest-dev", "clang"}},
        // What make bench builds with, runs and sets its figures beside.
        {{"bench"},
         {"make", "libbenchmark-dev", "valgrind", "lhasa", "gzip", "less", "mawk", "procps"},
         {},
         {"libgtest-dev", "clang", "tmux"}},
        {{"test", "fuzz"}, {"libgtest-dev", "tmux", "clang", "libclang-rt-dev"}, {"cups-daemon"}, {"lhasa", "cups"}},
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
    // The newline ties the name to the start of a line, and the colon keeps out longer names such
    // as Build-Depends-Indep.
    const std::string field = "\nBuild-Depends:";
    const std::size_t start = control.find(field);
    ASSERT_NE(start, std::string::npos) << control;
    std::string list = control.substr(start + field.size());
    // The field runs on over lines that start with a blank.
    for (std::size_t eol = 0; (eol = list.find('\n', eol)) != std::string::npos; ++eol)
        if (eol + 1 >= list.size() || (list[eol + 1] != ' ' && list[eol + 1] != '\t')) {
            // The first line end not followed by a blank or tab closes the field; what comes after
            // belongs to the next one.
            list.resize(eol);
            break;
        }
    Packages needed;
    std::istringstream entries(list);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        std::string name;
        words >> name;  // the name before any "(>= version)"
        // debhelper-compat is a virtual package that debhelper provides, so the script asks for it
        // under the real name.
        needed.insert(name == "debhelper-compat" ? "debhelper" : name);
    }
    // Without this, a list parsed wrongly into nothing would let the loop below pass with nothing
    // to check.
    ASSERT_TRUE(needed.count("debhelper")) << list;

    const Asked asked = run_install_deps({"deb"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    for (const std::string& p : needed) EXPECT_TRUE(asked.plain.count(p)) << p << " is not installed";
}

// Only a package dpkg has "install ok installed" counts: one removed with
// its configuration left behind is asked for again.
TEST(InstallDeps, AsksOnlyForWhatIsMissing) {
    const struct {
        const char* name;
        Machine machine;
        Packages asked;
    } cases[] = {
        {"some installed", {"g++ cmake pkgconf", "", ""}, {"libncurses-dev", "libxlsxwriter-dev"}},
        {"all installed", {"g++ cmake pkgconf libncurses-dev libxlsxwriter-dev", "", ""}, {}},
        {"one removed, its configuration left", {"g++ pkgconf libncurses-dev libxlsxwriter-dev", "cmake", ""}, {"cmake"}},
        {"all removed, configuration left",
         {"", "g++ cmake pkgconf libncurses-dev libxlsxwriter-dev", ""},
         {"g++", "cmake", "pkgconf", "libncurses-dev", "libxlsxwriter-dev"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Asked asked = run_install_deps({}, c.machine);
        EXPECT_EQ(asked.status, 0) << asked.err;
        EXPECT_EQ(asked.plain, c.asked);
    }
}

// The tests' own scheduler needs no print service: while the spooler's
// packages install, a policy-rc.d refuses every service start (exit 101),
// and afterwards it is gone and the service's units that were not enabled
// before are disabled; those enabled before are left alone.
TEST(InstallDeps, ThePrintServiceIsNeitherStartedNorEnabled) {
    const struct {
        const char* name;
        Machine machine;
        std::string systemctl;
    } cases[] = {
        {"no unit enabled before", {}, "disable --quiet cups.service\ndisable --quiet cups.socket\ndisable --quiet cups.path\n"},
        {"the socket enabled before", {"", "", "cups.socket"}, "disable --quiet cups.service\ndisable --quiet cups.path\n"},
        {"every unit enabled before", {"", "", "cups.service cups.socket cups.path"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Asked asked = run_install_deps({"test"}, c.machine);
        ASSERT_EQ(asked.status, 0) << asked.err;
        ASSERT_TRUE(asked.lean.count("cups-daemon"));
        // The policy's text, then what it answers for starting the service.
        EXPECT_TRUE(asked.policy_at_install.ends_with("\n101\n")) << asked.policy_at_install;
        EXPECT_FALSE(asked.policy_left);
        EXPECT_EQ(asked.systemctl, c.systemctl);
    }
}

// With the scheduler already installed nothing about the service changes.
TEST(InstallDeps, AnInstalledSpoolerIsLeftAsItIs) {
    const Asked asked = run_install_deps({"test"}, {"cups-daemon cups-client cups-core-drivers", "", ""});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_TRUE(holds_none(asked.lean, {"cups-daemon", "cups-client", "cups-core-drivers"}));
    EXPECT_EQ(asked.policy_at_install, "");
    EXPECT_FALSE(asked.policy_left);
    EXPECT_EQ(asked.systemctl, "");
}

TEST(InstallDeps, AnUnknownGroupInstallsNothing) {
    // One letter more than the real group "test". The script must refuse before it asks even for
    // the packages that every build needs.
    const Asked asked = run_install_deps({"tests"});
    EXPECT_EQ(asked.status, 2);
    EXPECT_NE(asked.err.find("no group 'tests'"), std::string::npos) << asked.err;
    EXPECT_EQ(asked.plain, Packages{});
}

}  // namespace
