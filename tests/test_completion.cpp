// The bash completions: each file of completion/ is loaded by the name of
// the command it completes, so a command line is completed by sourcing the
// file of its first word and calling the function it registered for that
// word, as bash does on Tab.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the completion of words (the last one being completed) in dir and
// prints the candidates one a line, sorted.
const char* const COMPLETE = R"(cd "$1" || exit 1
source "$2/$3" || exit 1
shift 2
spec=$(complete -p "$1") || exit 1
fn=${spec#*-F }
fn=${fn%% *}
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
"$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
if ((${#COMPREPLY[@]})); then printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort; fi
)";

// The first word is the command, which also names the completion file to load, and the last is the
// one being completed. An empty last word stands for Tab pressed after a blank, when nothing of
// the word is typed yet.
struct CompletionCase {
    std::vector<std::string> words;  // "CALC" stands for the built calculator
    // The order is by byte value, as the script sorts with LC_ALL=C, so B.HLX comes before a.hlx.
    // An empty string means that nothing may be offered.
    const char* candidates;          // one a line, sorted
};

// bash breaks words at "=" (COMP_WORDBREAKS), so "name=value" arrives as
// three words.
const CompletionCase CASES[] = {
    {{"hlpview", "--"}, "--colours\n--help\n--version\n"},
    {{"hlpview", "--colours", ""}, "high\nnormal\n"},
    {{"hlpview", "--colours", "=", "h"}, "high\n"},
    {{"hlpview", "--colours", "high", ""}, "B.HLX\na.hlx\nhelp\n"},
    {{"hlpview", "--colours", "=", "high", "a.hlx", ""}, ""},
    {{"hlpview", ""}, "B.HLX\na.hlx\nhelp\n"},
    {{"hlpview", "a.hlx", ""}, ""},
    {{"hlxpack", "-"}, "--help\n--version\n-d\n"},
    {{"hlxpack", "-d", ""}, "B.HLX\na.hlx\nhelp\n"},
    {{"hlxpack", "n"}, "notes.txt\n"},
    {{"hlxpack", "notes.txt", "a"}, "a.hlx\n"},
    {{"hlxpack", "notes.txt", "a.hlx", ""}, ""},
    {{"amortacfg", "--"}, "--force\n--help\n--output\n--system\n--user\n--version\n"},
    {{"amortacfg", "-o", "n"}, "notes.txt\n"},
    {{"amortacfg", "--output", "n"}, "notes.txt\n"},
    {{"amortacfg", "--output", "copy", "CALC", "l"}, "lines_per_page=\n"},
    {{"amortacfg", "--output", "=", "n"}, "notes.txt\n"},
    {{"amortacfg", "--output", "=", "copy", "CALC", "l"}, "lines_per_page=\n"},
    {{"amortacfg", "CALC", "c"}, "clear_screen=\ncolours=\ncursor_size=\n"},
    {{"amortacfg", "-o", "copy", "CALC", "l"}, "lines_per_page=\n"},
    {{"amortacfg", "CALC", "default_mode", "=", "S", "w"}, "window_column=\n"},
    {{"amortacfg", "CALC", "default_mode", "=", ""}, ""},
    {{"amortacfg", "--user", "d"}, "default_mode=\n"},
    {{"amortacfg", "--system", "w"}, "window_column=\n"},
    {{"amortacfg", "--force", "CALC", "l"}, "lines_per_page=\n"},
    {{"amortacfg", "~/amorta", "d"}, "default_mode=\n"},
    {{"amortacfg", "notes.txt", "c"}, ""},
    {{"amorta", ""}, "--colours\n--help\n--loan\n--savings\n--version\n"},
    {{"amorta", "--colours", ""}, "high\nnormal\n"},
    {{"amorta", "--loan", "--format", ""}, "beancount\nchart\ncsv\nhtml\njson\nledger\nsvg\ntext\nxlsx\n"},
    {{"amorta", "--savings", "--format", "l"}, "ledger\n"},
    {{"amorta", "--loan", "--account-"}, "--account-escrow\n--account-from\n--account-interest\n--account-loan\n"},
    {{"amorta", "--savings", "--account-"}, "--account-fees\n--account-from\n--account-interest\n--account-savings\n"},
    {{"amorta", "--loan", "--account-loan", ""}, ""},
    {{"amorta", "--loan", "--currency", "=", ""}, ""},
    {{"amorta", "--loan", "--format", "=", "ch"}, "chart\n"},
    {{"amorta", "--loan", "--wi"}, "--width\n"},
    {{"amorta", "--savings", "--height", ""}, ""},
    {{"amorta", "--loan", "--format", "=", "j"}, "json\n"},
    {{"amorta", "--loan", "--amount", "=", ""}, ""},
    {{"amorta", "--loan", "--ex"}, "--extra\n"},
    {{"amorta", "--loan", "--day-count", "a"}, "actual/360\nactual/365\nactual/actual\n"},
    {{"amorta", "--loan", "--start", ""}, ""},
    {{"amorta", "--savings", "--fu"}, "--future-value\n"},
    {{"amorta", "--loan", "--co"}, "--costs\n"},
    {{"amorta", "--savings", "--ex"}, "--extra\n"},
    {{"amorta", "--savings", "--co"}, ""},
    {{"amorta", "--savings", "--b"}, "--begin\n"},
    {{"amorta", "--loan", "--amount", ""}, ""},
    {{"amorta", "--loan", "--rate-c"}, "--rate-change\n"},
    {{"amorta", "--loan", "--k"}, "--keep-payment\n"},
    {{"amorta", "--loan", "--am"}, "--amortize-over\n--amount\n"},
    {{"amorta", "--loan", "--bal"}, "--balloon\n"},
    {{"amorta", "--loan", "--interest-only", ""}, ""},
    {{"amorta", "--loan", "--rate-change", "=", ""}, ""},
    {{"amorta", "--savings", "--bal"}, ""},
    {{"amorta", "--savings", "--i"}, ""},
    // The second of two cases; only a loan's refinances the first.
    {{"amorta", "--loan", "--v"}, "--vs\n"},
    {{"amorta", "--loan", "--ref"}, ""},
    {{"amorta", "--loan", "--vs", "--r"}, "--rate\n--rate-change\n--refinance-at\n--roll-costs\n--rule78\n"},
    {{"amorta", "--savings", "--vs", "--r"}, "--rate\n"},
    {{"amorta", "--loan", "--vs", "--refinance-at", ""}, ""},
    {{"amorta", "--loan", "-o", "n"}, "notes.txt\n"},
    {{"amorta", "--savings", "--output", "=", "n"}, "notes.txt\n"},
    {{"amorta", "--loan", "--ou"}, "--output\n"},
    {{"amorta", "--loan", "--format", "=", "x"}, "xlsx\n"},
};

// GoogleTest finds this function through the type's namespace and uses it to show the case when a
// test fails. The quotes keep an empty word visible: the command hlpview with nothing typed after
// it prints as 'hlpview' ''.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    for (const std::string& word : c.words) *os << "'" << word << "' ";
}

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, OffersTheCandidates) {
    // The script needs bash itself, for complete and COMPREPLY, so without it the case is skipped
    // and not failed.
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is not installed";
    // The two directories are kept apart because the completion runs in dir and offers the file
    // names it finds there. The links in bin would otherwise turn up among the candidates.
    TempDir dir, bin;
    // The names cover an .hlx file in lower and in upper case and one that is not a help file:
    // hlpview must offer the first two and leave notes.txt out, while hlxpack offers it as its
    // first argument.
    for (const char* name : {"a.hlx", "B.HLX", "notes.txt"}) dir.write(name, "x");
    // A directory is offered beside the .hlx files, so that the user can go on into it; it is
    // expected by its bare name, without a slash.
    fs::create_directory(dir.file("help"));
    // amortacfg and the calculator on PATH, this one as "amorta"; HOME is
    // there too.
    fs::create_symlink(AMORTA_EXE, bin.file("amorta"));
    fs::create_symlink(AMORTACFG_EXE, bin.file("amortacfg"));

    // After the script, "bash" becomes $0, the working directory $1 and the completion directory
    // $2. The words follow, so $3 is the command when the file is sourced, and after the shift the
    // words start at $1. --norc keeps the user's own bash settings out.
    std::vector<std::string> argv = {"/bin/bash", "--norc", "-c", COMPLETE, "bash", dir.path, COMPLETION_DIR};
    // The words are passed as separate arguments and no shell expands them. The completion
    // therefore gets "~/amorta" with its tilde, as it would from a command line being typed.
    for (const std::string& word : GetParam().words) argv.push_back(word == "CALC" ? AMORTA_EXE : word);
    // bin comes first on PATH, so the calculator just built is found before an installed one. As
    // HOME is the same directory, "~/amorta" leads to that calculator too.
    const ProgramRun run = run_program(argv, {"PATH=" + bin.path + ":/usr/bin:/bin", "HOME=" + bin.path}, 30);
    // The script exits with 1 if the directory or the completion file cannot be used or if no
    // completion is registered for the command. Having no candidates is not a failure: the status
    // is still 0 and the output is empty.
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, so a candidate too many fails the case just as a missing one
    // does.
    EXPECT_EQ(run.out, GetParam().candidates) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, Completion, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) {
                             // Many cases share a command, and test names must be unique, so the
                             // position in CASES is added, as in hlpview_0. A case inserted in the
                             // middle of the table renumbers the ones after it.
                             return info.param.words.front() + "_" + std::to_string(info.index);
                         });

}  // namespace
