#include "calc/destinations.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "calc/settings.h"
#include "platform/printer.h"
#include "textwin/critical_error.h"
#include "textwin/dialogs.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"

PrintJob print_job;
RawWrite report_raw_write = nullptr;

namespace {

constexpr const char* CONTINUE_PROMPT = "Hit <Enter> to Continue...";

// Bytes for a printer or a file wait here and go out in blocks of this size.
char pending[4096];
std::size_t pending_length = 0;

// While a destination is open, Ctrl-C cancels the report like Esc.
std::optional<BreakAsKey> break_as_key;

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

// "Ready to Print?" until the printer is ready or the answer is not Yes.
bool confirm_printer(int port) {
    for (;;) {
        if (!askyesno("Ready to Print?", 1, 0)) return false;
        if (printer_ready(port)) return true;
        msgbox("Printer not ready", clrtab[CLR_ERROR]);
    }
}

// Created or emptied; opening never waits (a pipe without a reader fails).
int open_file(const std::string& name) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool to_printer() { return print_job.out == Destination::printer; }
bool to_stream() { return print_job.out == Destination::stream; }

ssize_t raw_write(const void* data, std::size_t length) {
    if (report_raw_write) return report_raw_write(print_job.out_fd, data, length);
    return to_printer() ? printer_write(print_job.out_fd, data, length) : write(print_job.out_fd, data, length);
}

// One block; a failure goes to the critical-error box: Retry writes the
// rest again, Ignore drops it, Cancel fails.
bool write_block(const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = raw_write(data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        const int error = written < 0 ? errno : ENOSPC;
        if (error == EINTR) continue;
        if (to_stream()) {
            print_job.write_error = error;
            return false;
        }
        const CritCause cause = critical_cause(error, to_printer());
        const int answer = criterr(cause.code, cause.devinfo);
        if (answer == CRIT_IGNORE) return true;
        if (answer != CRIT_RETRY) return false;
    }
    return true;
}

bool flush_pending() {
    const bool written = write_block(pending, pending_length);
    pending_length = 0;
    return written;
}

// A full block goes out up to its last line end, so the destination only
// ever holds whole lines (whatever ends the program); the rest of the block
// starts the next one.
bool flush_full_block() {
    std::size_t cut = pending_length;
    while (cut > 0 && pending[cut - 1] != '\n') --cut;
    if (cut == 0) cut = pending_length;  // a line longer than the block
    const bool written = write_block(pending, cut);
    std::memmove(pending, pending + cut, pending_length - cut);
    pending_length -= cut;
    return written;
}

// Fills the block; a full one goes out.
bool put_bytes(const char* text, std::size_t length) {
    while (length > 0) {
        const std::size_t n = std::min(length, sizeof pending - pending_length);
        std::memcpy(pending + pending_length, text, n);
        pending_length += n;
        text += n;
        length -= n;
        if (pending_length == sizeof pending && !flush_full_block()) return false;
    }
    return true;
}

bool cancel_key_waiting() {
    const int key = kbpoll();
    if (key == 0) return false;
    lastkey = static_cast<int16_t>(key);
    return key == KEY_ESC || key == KEY_CTRL_C;
}

void close_failed(int error) {
    const CritCause cause = critical_cause(error, to_printer());
    msgbox(criterr_message(cause.code, cause.devinfo), clrtab[CLR_ERROR]);
    print_job.status = PRINT_WRITE_ERROR;
}

// Sends what is still waiting, unless a write failed; a cancelled report
// keeps the lines written before the cancel, except on a printer, whose
// job is dropped.
void finish_output() {
    PrintJob& j = print_job;
    const bool stopped = j.status == PRINT_CANCELLED || j.status == PRINT_WRITE_ERROR;
    const bool send = j.status != PRINT_WRITE_ERROR && !(to_printer() && stopped);
    if (send && pending_length > 0 && !flush_pending()) j.status = PRINT_WRITE_ERROR;
    pending_length = 0;
    if (to_printer()) {
        if (printer_close(j.out_fd, j.status == PRINT_CANCELLED || j.status == PRINT_WRITE_ERROR) != 0)
            close_failed(EPIPE);
    } else if (!to_stream() && close(j.out_fd) != 0) {  // a stream stays open
        close_failed(errno);
    }
    j.out_fd = -1;
}

}  // namespace

OpenResult open_destination() {
    PrintJob& j = print_job;
    j.status = PRINT_OK;
    blank_line();
    j.saved_window = wncurrent;
    const char first = installed_settings.print_destination[0];
    if (first == ' ' || first == '\0') make_screen_destination();
    j.line_count = j.page_count = 0;
    pending_length = 0;
    const std::string name = destination_name();
    if (strcasecmp(name.c_str(), "SCREEN") == 0) {
        j.out = Destination::screen;
        j.page_lines = SCREEN_PAGE_LINES;
    } else if (const int port = port_number(name)) {
        if (!confirm_printer(port)) {
            j.status = PRINT_CANCELLED;
            return OpenResult::declined;
        }
        j.out_fd = printer_open(port);
        j.out = Destination::printer;
    } else {
        j.out_fd = open_file(name);
        j.out = Destination::file;
    }
    if (j.out != Destination::screen && j.out_fd < 0) {
        j.out = Destination::none;
        j.status = PRINT_CANCELLED;
        msgbox("Print File Open Error", clrtab[CLR_ERROR]);
        return OpenResult::failed;
    }
    j.report_window = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, 0, 0, nullptr);
    break_as_key.emplace();
    end_page();
    return OpenResult::opened;
}

void open_stream_destination(int fd, bool page_breaks) {
    PrintJob& j = print_job;
    j.status = PRINT_OK;
    blank_line();
    j.line_count = j.page_count = 0;
    j.write_error = 0;
    pending_length = 0;
    j.out = Destination::stream;
    j.out_fd = fd;
    j.page_breaks = page_breaks;
    end_page();
}

void write_out(const char* text, int length) {
    PrintJob& j = print_job;
    if (j.status != PRINT_OK) return;
    if (!to_stream() && cancel_key_waiting()) {
        msgbox("Print Cancelled", clrtab[CLR_ERROR]);
        j.status = PRINT_CANCELLED;
        return;
    }
    if (length == 0) length = static_cast<int>(std::strlen(text));
    if (j.out == Destination::screen) vidwrite(text, length);
    else if (!put_bytes(text, static_cast<std::size_t>(length))) j.status = PRINT_WRITE_ERROR;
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
        if (j.page_count != 0) continue_prompt();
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

void continue_prompt() {
    msgline(CONTINUE_PROMPT, 1, vidstate.bottom - vidstate.top + 1, 0, ML_CENTRE | ML_WAIT, clrtab[CLR_PROMPT]);
}

void close_destination() {
    PrintJob& j = print_job;
    if (j.out == Destination::none) return;
    if (j.line_count > 0) end_page();
    if (j.out != Destination::screen) finish_output();
    j.out = Destination::none;
    j.page_breaks = true;
    break_as_key.reset();
    if (j.report_window) {
        wnclose(j.report_window, j.saved_window);
        j.report_window = nullptr;
    }
}
