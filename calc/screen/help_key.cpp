#include "calc/screen/help_key.h"

#include <cstring>
#include <string>

#include "calc/shared/state.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/program_path.h"
#include "textwin/dialogs.h"
#include "textwin/help_place.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// Set for the reader to this process's id: the reader knows by it that the
// calculator runs it (hlpview(1)).
constexpr const char* READER_CALLER_VARIABLE = "AMORTA_CALLER";

// The widest text a message box takes on the screen.
constexpr std::size_t HELP_PROBLEM_MAX = SCREEN_COLS - 4;

// The topics of the entry fields, in the order of the form: the amount,
// the payment, the escrow or fees, the number of payments, the rate, the
// periods a year, the range's first and last period, the type.
constexpr const char* FIELD_TOPICS[] = {"amount",          "payment amount",  "escrow",
                                        "number payments", "interest rate",   "periods per year",
                                        "periods desired", "periods desired", "type interest"};
constexpr int FIELD_TOPIC_COUNT = static_cast<int>(sizeof FIELD_TOPICS / sizeof FIELD_TOPICS[0]);

// 0 when F1 can show help: the reader is there (its path goes to reader)
// and its help file beside it is a regular file to read; else 1 with why.
int find_help(std::string& reader, std::string& why) {
    if (platform_find_program(help_command.program.c_str(), &reader) != 0) {
        why = "Help Reader Not Found";
        return 1;
    }
    const std::string file = reader.substr(0, reader.rfind('/') + 1) + help_command.help_file;
    const int err = readable_regular_file(file.c_str());
    if (err == 0) return 0;
    why = missing_file(err) ? "Help File Not Found" : "Help File Not Found: " + file_error_text(err);
    return 1;
}

// The help reader over the whole screen: 0, or 1 with why when it could
// not start. Without memory for the window nothing is shown, and there is
// nothing to say.
int show_help(const std::string& reader, const char* topic, std::string& why) {
    WNREC* before = wncurrent;
    WNREC* w = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, clrtab[CLR_NORMAL], clrtab[CLR_NORMAL], nullptr);
    if (!w) return 0;
    vidclear();
    const char* file = help_command.help_file.c_str();
    const char* colours = help_command.colours.c_str();
    const char* with_colours[] = {reader.c_str(), colours, file, topic, nullptr};
    const char* without[] = {reader.c_str(), file, topic, nullptr};
    const char** argv = help_command.colours.empty() ? without : with_colours;
    int status = 0;
    const int failed = platform_run_program(argv, READER_CALLER_VARIABLE, &status);
    wnclose(w, before);
    if (failed == 0) return 0;
    why = "Help Reader Cannot Start: " + file_error_text(failed);
    return 1;
}

}  // namespace

HelpCommand help_command;

const char* help_topic(const char* place, int field, bool loan) {
    const std::string at = place ? place : "";
    if (at == PLACE_ENTRY_SCREEN) {
        if (field >= 0 && field < FIELD_TOPIC_COUNT) return FIELD_TOPICS[field];
        return loan ? "loan mode" : "savings mode";
    }
    if (at == PLACE_PRINT_FORMAT) return "reports";
    if (at == PLACE_PRINT_DIALOG) return field == PRINT_DESTINATION_FIELD ? "destinations" : "printing";
    if (at == PLACE_READY_TO_PRINT) return "ready to print";
    if (at == PLACE_COMPARE) return "comparing loans";
    if (at == PLACE_OPENING_REPORT) return "messages";
    if (at == PLACE_SCREEN_REPORT) return "screen report";
    if (at == PLACE_CHART) return "chart";
    if (at == PLACE_PLAN_DIALOG) return "plan";
    if (at == HELP_PLACE_CRITICAL_ERROR) return "write errors";
    return "index";
}

HelpCommand build_help_command(const std::string& program_path) {
    const std::size_t slash = program_path.rfind('/');
    HelpCommand command;
    command.program = (slash == std::string::npos ? std::string() : program_path.substr(0, slash + 1)) + HELP_PROGRAM;
    return command;
}

void run_help() {
    std::string reader, why;
    const char* topic = help_topic(help_place(), help_place_field(), is_loan(calc_state));
    if (find_help(reader, why) == 0 && show_help(reader, topic, why) == 0) return;
    if (why.size() > HELP_PROBLEM_MAX) why.resize(HELP_PROBLEM_MAX);
    msgbox(why.c_str(), clrtab[CLR_ERROR]);
}
