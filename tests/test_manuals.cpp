// The manual pages as their readers and the tools that check them see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "calc/shared/settings.h"
#include "settings/text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> pages() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(MAN_DIR)) {
        if (entry.path().extension() == ".1") found.push_back(entry.path());
    }
    return found;
}

// The page's roff source with "\-" as the "-" it shows.
std::string page_text(const std::string& name) {
    std::string text = read_file(std::string(MAN_DIR) + "/" + name);
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
    return text;
}

TEST(Manuals, EveryPageIsLintClean) {
    const std::vector<fs::path> found = pages();
    EXPECT_GE(found.size(), 4u);
    for (const fs::path& page : found) {
        SCOPED_TRACE(page.filename().string());
        const ProgramRun run = run_program({"/usr/bin/env", "mandoc", "-Tlint", "-Wstyle", page});
        EXPECT_EQ(run.status, 0) << (run.status == 127 ? "mandoc is not installed" : "");
        EXPECT_EQ(run.out + run.err, "");
    }
}

// Each option a tool's --help names is in its manual page.
TEST(Manuals, NameEveryOptionOfTheTools) {
    const struct {
        const char* program;
        const char* page;
        std::size_t at_least;  // options the usage names, so that the pattern finds them
    } cases[] = {{AMORTACFG_EXE, "amortacfg.1", 6}, {HLXPACK_EXE, "hlxpack.1", 3}, {AMORTA_EXE, "amorta.1", 20},
                 {HLPVIEW_EXE, "hlpview.1", 2}};
    const std::regex option("(^|[ ,|\\[])(--?[a-z0-9]+(-[a-z0-9]+)*)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string usage = run_program({c.program, "--help"}).out;
        const std::string page = page_text(c.page);
        std::set<std::string> options;
        for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
            options.insert((*it)[2]);
        EXPECT_GE(options.size(), c.at_least) << usage;
        for (const std::string& name : options) EXPECT_NE(page.find(name), std::string::npos) << name;
    }
}

// amortacfg(1) describes every field amortacfg shows, under its name.
TEST(Manuals, DescribeEverySettingsField) {
    const std::string page = page_text("amortacfg.1");
    const std::string fields = describe_settings(read_installed_settings());
    for (const SettingsLine& line : settings_lines(fields)) {
        const std::string name(setting_name(line.text));
        EXPECT_NE(page.find(".BR " + name + " \" ("), std::string::npos) << name;
    }
}

}  // namespace
