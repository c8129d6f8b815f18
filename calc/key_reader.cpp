// The calculator's key reader and the check of the type field.
#include <string>

#include "calc/entry_screen.h"
#include "calc/settings.h"
#include "calc/state.h"
#include "platform/files.h"
#include "platform/program_path.h"
#include "textwin/dialogs.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// The widest text a message box takes on the screen.
constexpr std::size_t HELP_PROBLEM_MAX = SCREEN_COLS - 4;

// The held-button code given last, or 0. While the button stays down the
// same code goes out again only after a wait for the mouse or a key, so a
// loop that reads keys while a button is held does not spin.
int last_held = 0;

int next_input() {
    for (bool waited = false;; waited = true) {
        int code = kbpoll();
        if (code == 0) code = mspoll();
        if (code != 0 && (waited || code != last_held)) {
            last_held = held_code(code) ? code : 0;
            return code;
        }
        input_idle();
    }
}

// Why F1 cannot show help, "" when it can: the reader is there (its path
// goes to reader) and its help file beside it is a regular file to read.
std::string help_problem(std::string& reader) {
    if (platform_find_program(help_command.program.c_str(), &reader) != 0) return "Help Reader Not Found";
    const std::string file = reader.substr(0, reader.rfind('/') + 1) + help_command.help_file;
    const int err = readable_regular_file(file.c_str());
    if (err == 0) return "";
    return missing_file(err) ? "Help File Not Found" : "Help File Not Found: " + file_error_text(err);
}

// The help reader over the whole screen, in a cleared window that keeps
// what it covers; whatever the reader does, the screen comes back as it
// was. Why it could not start, or "".
std::string show_help(const std::string& reader) {
    WNREC* before = wncurrent;
    WNREC* w = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, clrtab[CLR_NORMAL], clrtab[CLR_NORMAL], nullptr);
    if (!w) return "";
    vidclear();
    const char* argv[] = {reader.c_str(), help_command.help_file.c_str(), nullptr};
    int status = 0;
    const int failed = platform_run_program(argv, &status);
    wnclose(w, before);
    return failed ? "Help Reader Cannot Start: " + file_error_text(failed) : "";
}

// F1: the help, or a box saying why there is none; the calculator goes on.
void run_help() {
    std::string reader;
    std::string problem = help_problem(reader);
    if (problem.empty()) problem = show_help(reader);
    if (problem.size() > HELP_PROBLEM_MAX) problem.resize(HELP_PROBLEM_MAX);
    if (!problem.empty()) msgbox(problem.c_str(), clrtab[CLR_ERROR]);
}

bool mode_letter(char c) { return is_loan(calc_state) ? c == 'S' || c == '7' : c == 'B' || c == 'E'; }

}  // namespace

int get_key() {
    const int code = next_input();
    if (code != KEY_F1) return code;
    run_help();
    return 0;
}

int check_type_field(int index, FieldSet* set) {
    if (lastkey == KEY_ESC) return 0;
    if (set->types[index] != (FMT_CHOICE | FMT_UPPER)) return 0;
    return mode_letter(set->texts[index][0]) ? 0 : 1;
}
