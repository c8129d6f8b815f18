// CPU time of one compute request that prints a 999-period amortization
// schedule to a file: the print dialog answered by a key script, the
// schedule walked twice, every line composed, polled for a cancel and
// written. Runs on the headless screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "calc/screen/compute.h"
#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "calc/start/reset.h"
#include "calc/shared/state.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

std::deque<int> keys;

int scripted_key() {
    if (keys.empty()) std::abort();
    const int key = keys.front();
    keys.pop_front();
    return key;
}

template <int N>
void put(char (&field)[N], const char* value) {
    std::memset(field, ' ', N - 1);
    std::memcpy(field + N - 1 - std::strlen(value), value, std::strlen(value));
}

// The print dialog: heading kept, year 1994, 12 periods in the first year,
// 66 lines a page, the file, F2.
void script_dialog() {
    keys = {KEY_TAB, KEY_CTRL_Y, '1', '9', '9', '4', KEY_CTRL_Y, '1', '2', KEY_TAB, KEY_CTRL_Y, '6', '6', KEY_TAB,
            KEY_CTRL_Y};
    for (const char c : std::string("schedule.txt")) keys.push_back(c);
    keys.push_back(KEY_F2);
}

void enter_loan() {
    calc_init(calc_state, 'L');
    reset_entries(calc_state);
    put(calc_state.principal_text, "100000.00");
    put(calc_state.num_payments_text, "999");
    put(calc_state.rate_text, "6");
}

void PrintScheduleToFile(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "amorta-bench";
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) std::abort();
    headless_begin();
    textwin_reset();
    calc_reset();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    shadows = 1;
    install_print_path();
    set_key_reader(scripted_key);
    con_gotoxy(23, 1);
    wnopen2(33, 21, 2, 0, 1, "");
    for (auto _ : state) {
        state.PauseTiming();
        enter_loan();
        print_dialog_reset();
        script_dialog();
        state.ResumeTiming();
        LoanTerms terms;
        if (prepare_compute(calc_state, terms) != 0) std::abort();
        LoanResults results;
        run_schedule(calc_state, terms, results, true);
        finish_results(calc_state);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / "schedule.txt"));
    std::filesystem::remove_all(dir);
}

// The same schedule on the screen, from F2 in the dialog to its first page
// at the prompt and Esc there: the walk with every line kept for the pager,
// the page drawn, the report window closed.
void ScreenReportFirstPage(benchmark::State& state) {
    headless_begin();
    textwin_reset();
    calc_reset();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    shadows = 1;
    install_print_path();
    set_key_reader(scripted_key);
    con_gotoxy(23, 1);
    wnopen2(33, 21, 2, 0, 1, "");
    for (auto _ : state) {
        state.PauseTiming();
        enter_loan();
        print_dialog_reset();
        keys = {KEY_TAB, KEY_CTRL_Y, '1', '9', '9', '4', KEY_CTRL_Y, '1', '2', KEY_TAB, KEY_CTRL_Y, '6', '6', KEY_TAB,
                KEY_CTRL_Y, 'S', 'C', 'R', 'E', 'E', 'N', KEY_F2, KEY_ESC};
        state.ResumeTiming();
        LoanTerms terms;
        if (prepare_compute(calc_state, terms) != 0) std::abort();
        LoanResults results;
        run_schedule(calc_state, terms, results, true);
        finish_results(calc_state);
        if (!keys.empty()) std::abort();
    }
}

}  // namespace

BENCHMARK(PrintScheduleToFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenReportFirstPage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
