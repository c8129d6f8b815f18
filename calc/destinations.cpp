#include "calc/destinations.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "calc/busy_text.h"
#include "calc/print_environment.h"
#include "calc/printer_check.h"
#include "calc/reports.h"
#include "calc/settings.h"
#include "platform/printer.h"
#include "platform/report_output.h"
#include "textwin/critical_error.h"
#include "textwin/dialogs.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"

PrintJob print_job;
ReportWrite report_write_hook = nullptr;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* CONTINUE_PROMPT = "Hit <Enter> to Continue...";
constexpr const char* BUSY_TEXT = "Writing Report... Esc Cancels";

// What an open destination keeps beside the print job: the bytes on their
// way to a printer or a file, and Ctrl-C taken as a key.
struct Output {
    // Bytes wait here and go out in blocks of this size (no more than a pipe
    // takes in one piece, so a pipe gets whole blocks).
    char pending[4096];
    std::size_t pending_length = 0;
    // A write stopped in the middle of a block: nothing more may follow it.
    bool cut_off = false;
    // Ignore was answered: a later block that fails is dropped unasked.
    bool ignoring = false;
    // The report's lines so far and those dropped, counted by their ends.
    std::size_t lines = 0;
    std::size_t dropped_lines = 0;
    std::size_t dropped_bytes = 0;
    // While a destination is open, Ctrl-C cancels the report like Esc.
    std::optional<BreakAsKey> break_as_key;
};

Output output;

void blank_line() {
    std::memset(print_job.line, ' ', REPORT_WIDTH);
    print_job.line[REPORT_WIDTH] = '\0';
}

// The destination as typed, cut at its trailing blanks.
std::string destination_name() {
    const char* field = installed_settings.print_destination;
    std::size_t n = strnlen(field, DESTINATION_FIELD);
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
}

void make_screen_destination() {
    char* field = installed_settings.print_destination;
    std::memset(field, ' ', DESTINATION_FIELD);
    std::memcpy(field, "SCREEN", 6);
}

// 1 to 3 for LPT1 to LPT3 in any case, else 0.
int port_number(const std::string& name) {
    if (name.size() != 4 || strncasecmp(name.c_str(), "LPT", 3) != 0) return 0;
    return name[3] >= '1' && name[3] <= '0' + PRINTER_PORTS ? name[3] - '0' : 0;
}

bool to_printer() { return print_job.out == Destination::printer; }
bool to_stream() { return print_job.out == Destination::stream; }

int write_some(const char* data, std::size_t length, int ms, std::size_t* written) {
    return (report_write_hook ? report_write_hook : report_write)(print_job.out_fd, data, length, ms, written);
}

bool cancel_key_waiting() {
    const int key = kbpoll();
    if (key == KEY_NONE) return false;
    lastkey = static_cast<int16_t>(key);
    return key == KEY_ESC || key == KEY_CTRL_C;
}

void cancel() {
    msgbox("Print Cancelled", clrtab[CLR_ERROR]);
    print_job.status = PRINT_CANCELLED;
}

long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// One block to a stream: no keyboard and no box; a failure stops the report.
// The block writes below return 0, or 1 when the report is to stop.
int write_stream_block(const char* data, std::size_t length) {
    while (length > 0) {
        std::size_t written = 0;
        if (const int error = stream_write(print_job.out_fd, data, length, &written)) {
            print_job.write_error = error;
            return 1;
        }
        data += written;
        length -= written;
    }
    return 0;
}

std::size_t line_ends(const char* data, std::size_t length) {
    return static_cast<std::size_t>(std::count(data, data + length, '\n'));
}

// The rest of a block that is not written, counted for the end of the report.
int drop(const char* data, std::size_t length) {
    output.dropped_lines += line_ends(data, length);
    output.dropped_bytes += length;
    return 0;
}

// One block. The destination and the keyboard are watched together, so Esc
// or Ctrl-C cancels however long the destination takes. A failed write, or
// a destination that takes nothing for the stall limit, goes to the
// critical-error box: Retry writes (and waits) again, Ignore drops the rest
// of the block and every later block that fails, Cancel fails.
int write_block(const char* data, std::size_t length) {
    if (to_stream()) return write_stream_block(data, length);
    const int stall_ms = report_stall_ms();
    Clock::time_point since = Clock::now();
    while (length > 0) {
        if (cancel_key_waiting()) {
            cancel();
            output.cut_off = true;
            return 1;
        }
        const long left = stall_ms - ms_since(since);
        std::size_t written = 0;
        const int error = write_some(data, length, static_cast<int>(std::max(left, 0L)), &written);
        if (written > 0) {
            data += written;
            length -= written;
            since = Clock::now();
            continue;
        }
        if (error == 0 && left > 0) continue;
        if (output.ignoring) return drop(data, length);
        const CritCause cause = error ? critical_cause(error, to_printer()) : stall_cause(to_printer());
        const int answer = criterr(cause.code, cause.devinfo);
        if (answer == CRIT_IGNORE) {
            output.ignoring = true;
            return drop(data, length);
        }
        if (answer != CRIT_RETRY) {
            output.cut_off = true;
            return 1;
        }
        since = Clock::now();
    }
    return 0;
}

// After a cancel: what the destination takes at once, block by block, and
// no wait; the rest is dropped.
void send_without_waiting(const char* data, std::size_t length) {
    std::size_t written = 0;
    while (length > 0 && write_some(data, length, 0, &written) == 0 && written > 0) {
        data += written;
        length -= written;
    }
}

int flush_pending() {
    const int failed = write_block(output.pending, output.pending_length);
    output.pending_length = 0;
    return failed;
}

// A full block goes out up to its last line end, so the destination only
// ever holds whole lines (whatever ends the program); the rest of the block
// starts the next one.
int flush_full_block() {
    std::size_t cut = output.pending_length;
    while (cut > 0 && output.pending[cut - 1] != '\n') --cut;
    if (cut == 0) cut = output.pending_length;  // a line longer than the block
    const int failed = write_block(output.pending, cut);
    std::memmove(output.pending, output.pending + cut, output.pending_length - cut);
    output.pending_length -= cut;
    return failed;
}

// Fills the block; a full one goes out.
int put_bytes(const char* text, std::size_t length) {
    output.lines += line_ends(text, length);
    while (length > 0) {
        const std::size_t n = std::min(length, sizeof output.pending - output.pending_length);
        std::memcpy(output.pending + output.pending_length, text, n);
        output.pending_length += n;
        text += n;
        length -= n;
        if (output.pending_length == sizeof output.pending && flush_full_block() != 0) return 1;
    }
    return 0;
}

void close_failed(int error) {
    const CritCause cause = critical_cause(error, to_printer());
    msgbox(criterr_message(cause.code, cause.devinfo), clrtab[CLR_ERROR]);
    print_job.status = PRINT_WRITE_ERROR;
}

// A report that went on past Ignore: how much of it the destination lacks.
void tell_incomplete() {
    const std::string lost = std::to_string(output.dropped_lines) + " of " + std::to_string(output.lines) +
                             " lines were not written";
    msgbox("Report Incomplete", clrtab[CLR_ERROR], lost.c_str());
}

// Sends what is still waiting, unless a write failed; a report cancelled
// between two writes keeps the lines written before the cancel, as far as
// the destination takes them at once, except on a printer, whose job is
// dropped.
void finish_output() {
    PrintJob& j = print_job;
    const bool stopped = j.status == PRINT_CANCELLED || j.status == PRINT_WRITE_ERROR;
    if (!stopped) {
        if (flush_pending() != 0 && j.status != PRINT_CANCELLED) j.status = PRINT_WRITE_ERROR;
    } else if (j.status == PRINT_CANCELLED && !to_printer() && !output.cut_off) {
        send_without_waiting(output.pending, output.pending_length);
    }
    output.pending_length = 0;
    const bool dropped = j.status == PRINT_CANCELLED || j.status == PRINT_WRITE_ERROR;
    // A stream stays open.
    const int error = to_printer() ? printer_close(j.out_fd, dropped) : to_stream() ? 0 : report_close(j.out_fd);
    j.out_fd = -1;
    if (error != 0) close_failed(error);
    else if (!dropped && output.dropped_bytes > 0) tell_incomplete();
}

// Nothing written, waiting or dropped.
void clear_output() {
    output.pending_length = 0;
    output.cut_off = false;
    output.ignoring = false;
    output.lines = output.dropped_lines = output.dropped_bytes = 0;
}

// A report starts: nothing written or waiting, no page begun.
void start_job(bool page_breaks) {
    PrintJob& j = print_job;
    j.status = PRINT_OK;
    blank_line();
    j.line_count = j.page_count = 0;
    j.write_error = 0;
    j.page_breaks = page_breaks;
    clear_output();
}

// The calculator's busy text, on its window under the report window, which
// gives the screen back as it was when it closes.
void show_busy_text() {
    if (!calc_busy_text || !print_job.saved_window) return;
    wnselect(print_job.saved_window);
    calc_busy_text(BUSY_TEXT);
    wnselect(print_job.report_window);
}

// Opens the printer port, once confirmed, or the file; "Print File Open
// Error" when the file does not open.
OpenResult open_output(const std::string& name) {
    PrintJob& j = print_job;
    if (const int port = port_number(name)) {
        if (!open_printer(port, &j.out_fd)) return OpenResult::declined;
        j.out = Destination::printer;
        return OpenResult::opened;
    }
    if (report_open_file(name.c_str(), &j.out_fd) == 0) {
        j.out = Destination::file;
        return OpenResult::opened;
    }
    msgbox("Print File Open Error", clrtab[CLR_ERROR]);
    return OpenResult::failed;
}

}  // namespace

void destinations_reset() {
    clear_output();
    output.break_as_key.reset();
    print_job = PrintJob{};
    report_write_hook = nullptr;
}

OpenResult open_destination() {
    PrintJob& j = print_job;
    start_job(true);
    j.saved_window = wncurrent;
    const char first = installed_settings.print_destination[0];
    if (first == ' ' || first == '\0') make_screen_destination();
    const std::string name = destination_name();
    if (strcasecmp(name.c_str(), "SCREEN") == 0) {
        j.out = Destination::screen;
        // A page fits above the prompt row, so it starts with its heading in view.
        j.page_lines = page_lines_holding(screen_rows_shown() - 1);
    } else if (const OpenResult opened = open_output(name); opened != OpenResult::opened) {
        j.status = PRINT_CANCELLED;
        return opened;
    }
    j.report_window = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, 0, 0, nullptr);
    if (j.out != Destination::screen) show_busy_text();
    output.break_as_key.emplace();
    end_page();
    return OpenResult::opened;
}

void open_stream_destination(int fd, bool page_breaks) {
    start_job(page_breaks);
    print_job.out = Destination::stream;
    print_job.out_fd = fd;
    end_page();
}

void write_out(const char* text, int length) {
    PrintJob& j = print_job;
    if (j.status != PRINT_OK) return;
    if (!to_stream() && cancel_key_waiting()) {
        cancel();
        return;
    }
    if (length == 0) length = static_cast<int>(std::strlen(text));
    if (j.out == Destination::screen) vidwrite(text, length);
    else if (put_bytes(text, static_cast<std::size_t>(length)) != 0 && j.status == PRINT_OK) j.status = PRINT_WRITE_ERROR;
}

void emit_line() {
    PrintJob& j = print_job;
    int n = static_cast<int>(strnlen(j.line, REPORT_WIDTH));
    while (n > 0 && j.line[n - 1] == ' ') --n;
    // The line and its end in one write, so that a cancel never parts them.
    // A stream gets the line ends of a Unix text.
    char out[REPORT_WIDTH + 2];
    std::memcpy(out, j.line, n);
    const int end = to_stream() ? 1 : 2;
    std::memcpy(out + n, to_stream() ? "\n" : "\r\n", end);
    write_out(out, n + end);
    ++j.line_count;
    blank_line();
}

void end_page() {
    PrintJob& j = print_job;
    const bool done = j.status == PRINT_DONE;
    if (done) j.status = PRINT_OK;
    if (j.status != PRINT_OK) return;
    if (j.out == Destination::screen) {
        if (j.page_count != 0 && !continue_prompt()) {
            j.status = done ? PRINT_DONE : PRINT_ENDED;
            return;
        }
        vidstate.attr = clrtab[CLR_NORMAL];
        vidclear();
    } else if (j.page_count != 0 && j.page_breaks) {
        write_out("\f", 1);
    }
    // A cancel or a failure while the page ended stands.
    if (done && j.status == PRINT_OK) j.status = PRINT_DONE;
    j.line_count = 0;
    ++j.page_count;
}

bool continue_prompt() {
    msgline(CONTINUE_PROMPT, 1, vidstate.bottom - vidstate.top + 1, 0, ML_CENTRE | ML_WAIT, clrtab[CLR_PROMPT]);
    // Ctrl-C stops a report here as everywhere else in it.
    if (lastkey == KEY_CTRL_C) lastkey = KEY_ESC;
    return lastkey != KEY_ESC;
}

void close_destination() {
    PrintJob& j = print_job;
    if (j.out == Destination::none) return;
    if (j.line_count > 0) end_page();
    if (j.out != Destination::screen) finish_output();
    j.out = Destination::none;
    output.break_as_key.reset();
    if (j.report_window) {
        wnclose(j.report_window, j.saved_window);
        j.report_window = nullptr;
    }
}
