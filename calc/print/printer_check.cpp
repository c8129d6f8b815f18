#include "calc/print/printer_check.h"

#include "calc/shared/help_places.h"
#include "textwin/dialogs.h"
#include "textwin/help_place.h"
#include "textwin/video.h"

namespace {

// The widest line of a box that fits the screen: its frame, a blank each
// side and its shadow.
constexpr std::size_t LINE_MAX = SCREEN_COLS - 5;

std::string cause(int port, PrinterStatus status, const std::string& where) {
    switch (status) {
    case PrinterStatus::ready: return "";
    case PrinterStatus::no_printer: return "LPT" + std::to_string(port) + " leads to no printer";
    case PrinterStatus::no_device: return "No device " + where;
    case PrinterStatus::device_refused: return where + " does not open for writing";
    case PrinterStatus::no_spooler: return "No print spooler is installed";
    case PrinterStatus::spooler_down: return "The print spooler is not running";
    case PrinterStatus::no_answer: return "The print spooler does not answer";
    case PrinterStatus::no_default: return "The print spooler has no default printer";
    case PrinterStatus::unknown_queue: return "No print queue " + where;
    case PrinterStatus::queue_stopped: return "Print queue " + where + " is stopped";
    case PrinterStatus::no_print_command: return "The print spooler has no lp command";
    case PrinterStatus::print_command_failed: return "The print spooler's lp does not start";
    }
    return "";
}

}  // namespace

std::string not_ready_reason(int port, PrinterStatus status, const std::string& where) {
    const std::string setting = std::string("; ") + printer_setting(port) + " picks the printer";
    std::string line = cause(port, status, where) + setting;
    if (line.size() <= LINE_MAX) return line;
    // A long queue or device name loses its start, which says least.
    const std::string dots = "...";
    if (line.size() - LINE_MAX + dots.size() > where.size()) return line.substr(0, LINE_MAX);
    const std::size_t keep = where.size() - (line.size() - LINE_MAX) - dots.size();
    return cause(port, status, dots + where.substr(where.size() - keep)) + setting;
}

bool open_printer(int port, int* fd) {
    HelpPlace place(PLACE_READY_TO_PRINT);
    for (;;) {
        if (!askyesno("Ready to Print?", 1, 0)) {
            msgbox("Print Cancelled", clrtab[CLR_ERROR]);
            return false;
        }
        vidflush();   // the question is gone while the status test runs
        std::string where;
        const PrinterTarget target = printer_target(port);
        PrinterStatus status = printer_status(target, &where);
        if (status == PrinterStatus::ready) {
            const int error = printer_open(target, fd);
            if (error == 0) return true;
            status = open_failure_status(target, error);
        }
        msgbox("Printer not ready", clrtab[CLR_ERROR], not_ready_reason(port, status, where).c_str());
    }
}
