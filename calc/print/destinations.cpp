#include "calc/print/destinations.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "calc/shared/busy_text.h"
#include "calc/print/print_environment.h"
#include "calc/print/printer_check.h"
#include "calc/print/report.h"
#include "calc/print/report_pages.h"
#include "calc/print/screen_pager.h"
#include "calc/shared/settings.h"
#include "platform/config_home.h"
#include "platform/printer.h"
#include "platform/report_output.h"
#include "textwin/critical_error.h"
#include "textwin/dialogs.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* BUSY_TEXT = "Writing Report... Esc Cancels";


// 1 to 3 for LPT1 to LPT3 in any case, else 0.
int port_number(const std::string& name) {
    if (name.size() != 4 || strncasecmp(name.c_str(), "LPT", 3) != 0) return 0;
    return name[3] >= '1' && name[3] <= '0' + PRINTER_PORTS ? name[3] - '0' : 0;
}

bool cancel_key_waiting() {
    const int key = kbpoll();
    if (key == KEY_NONE) return false;
    lastkey = static_cast<int16_t>(key);
    return key == KEY_ESC || key == KEY_CTRL_C;
}

int16_t cancel() {
    msgbox("Print Cancelled", clrtab[CLR_ERROR]);
    return PRINT_CANCELLED;
}

long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::size_t line_ends(const char* data, std::size_t length) {
    return static_cast<std::size_t>(std::count(data, data + length, '\n'));
}

// The report window over the calculator while a destination of the screen
// session is open, and Ctrl-C taken as a key meanwhile (it cancels the
// report like Esc).
class ReportWindow {
public:
    // saved: current when the destination began to open.
    void open(WNREC* saved, bool busy_text) {
        saved_ = saved;
        window_ = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, 0, 0, nullptr);
        if (busy_text) show_busy_text();
        break_as_key_.emplace();
    }
    void close() {
        break_as_key_.reset();
        if (window_) {
            wnclose(window_, saved_);
            window_ = nullptr;
        }
    }
    ~ReportWindow() { close(); }

private:
    // The calculator's busy text, on its window under the report window,
    // which gives the screen back as it was when it closes.
    void show_busy_text() {
        if (!calc_busy_text || !saved_) return;
        wnselect(saved_);
        calc_busy_text(BUSY_TEXT);
        wnselect(window_);
    }
    WNREC* window_ = nullptr;
    WNREC* saved_ = nullptr;
    std::optional<BreakAsKey> break_as_key_;
};

// The report on the screen: kept whole while the walk writes it, then
// shown by the pager (screen_pager.h) once it has ended. The walk takes
// milliseconds even for the longest schedule, so the first page shows at
// once, and the pager can go anywhere in the report.
class ScreenDestination final : public ReportDestination {
public:
    explicit ScreenDestination(WNREC* saved) { window_.open(saved, false); }
    int16_t write(const char* data, std::size_t length) override {
        if (cancel_key_waiting()) return cancel();
        pages_.write(data, length);
        return PRINT_OK;
    }
    // A page fits above the prompt row, so it starts with its heading in view.
    int16_t page_lines(int16_t) const override { return page_lines_holding(screen_rows_shown() - 1); }
    bool start_page(bool) override {
        pages_.start_page();
        return true;
    }
    bool form_feeds() const override { return false; }
    void heading_ends() override { pages_.heading_ends(); }
    void period_line(int32_t period) override { pages_.period_line(period); }
    // Esc or Ctrl-C before the last page ends the report there.
    void finish(int16_t& status) override {
        if (status == PRINT_OK || status == PRINT_DONE) {
            vidstate.attr = clrtab[CLR_NORMAL];
            vidclear();
            if (page_report(pages_.finish()) && status == PRINT_DONE) status = PRINT_ENDED;
        }
        window_.close();
    }

private:
    ReportWindow window_;
    PageRecorder pages_;
};

// A descriptor written in blocks: bytes wait here and go out in blocks of
// this size (no more than a pipe takes in one piece, so a pipe gets whole
// blocks), each up to its last line end.
class BlockDestination : public ReportDestination {
public:
    explicit BlockDestination(int fd) : fd_(fd) {}
    int16_t write(const char* data, std::size_t length) override { return put_bytes(data, length); }

protected:
    // One block out; PRINT_OK, or the status that stops the report.
    virtual int16_t write_block(const char* data, std::size_t length) = 0;

    int16_t flush_pending() {
        const int16_t status = write_block(pending_, pending_length_);
        pending_length_ = 0;
        return status;
    }

    // A full block goes out up to its last line end, so the destination only
    // ever holds whole lines (whatever ends the program); the rest of the
    // block starts the next one.
    int16_t flush_full_block() {
        std::size_t cut = pending_length_;
        while (cut > 0 && pending_[cut - 1] != '\n') --cut;
        if (cut == 0) cut = pending_length_;  // a line longer than the block
        const int16_t status = write_block(pending_, cut);
        std::memmove(pending_, pending_ + cut, pending_length_ - cut);
        pending_length_ -= cut;
        return status;
    }

    // Fills the block; a full one goes out.
    int16_t put_bytes(const char* text, std::size_t length) {
        while (length > 0) {
            const std::size_t n = std::min(length, sizeof pending_ - pending_length_);
            std::memcpy(pending_ + pending_length_, text, n);
            pending_length_ += n;
            text += n;
            length -= n;
            if (pending_length_ == sizeof pending_)
                if (const int16_t status = flush_full_block(); status != PRINT_OK) return status;
        }
        return PRINT_OK;
    }

    int fd_;
    char pending_[4096];
    std::size_t pending_length_ = 0;
};

// Standard output in the command-line mode: no keyboard and no box; a
// failure stops the report, and the descriptor stays open.
class StreamDestination final : public BlockDestination {
public:
    StreamDestination(int fd, int& error) : BlockDestination(fd), error_(error) { error_ = 0; }
    std::string_view line_end() const override { return "\n"; }
    void finish(int16_t& status) override {
        const bool stopped = status == PRINT_CANCELLED || status == PRINT_WRITE_ERROR;
        if (!stopped)
            if (const int16_t flushed = flush_pending(); flushed != PRINT_OK) status = flushed;
        pending_length_ = 0;
    }

private:
    int16_t write_block(const char* data, std::size_t length) override {
        while (length > 0) {
            std::size_t written = 0;
            if (const int error = stream_write(fd_, data, length, &written)) {
                error_ = error;
                return PRINT_WRITE_ERROR;
            }
            data += written;
            length -= written;
        }
        return PRINT_OK;
    }
    int& error_;
};

// A printer port or a file, over the calculator: the destination and the
// keyboard are watched together, so Esc or Ctrl-C cancels however long the
// destination takes. A failed write, or a destination that takes nothing
// for the stall limit, goes to the critical-error box: Retry writes (and
// waits) again, Ignore drops the rest of the block and every later block
// that fails, Cancel fails.
class WatchedDestination : public BlockDestination {
public:
    WatchedDestination(int fd, ReportWrite write, WNREC* saved) : BlockDestination(fd), write_(write) {
        window_.open(saved, true);
    }
    int16_t write(const char* data, std::size_t length) override {
        if (cancel_key_waiting()) return cancel();
        lines_ += line_ends(data, length);
        return put_bytes(data, length);
    }
    // Sends what is still waiting, unless a write failed; a report cancelled
    // between two writes keeps the lines written before the cancel, as far
    // as the destination takes them at once, except on a printer, whose job
    // is dropped.
    void finish(int16_t& status) override {
        const bool stopped = status == PRINT_CANCELLED || status == PRINT_WRITE_ERROR;
        if (!stopped) {
            if (const int16_t flushed = flush_pending(); flushed != PRINT_OK) status = flushed;
        } else if (status == PRINT_CANCELLED && !printer() && !cut_off_) {
            send_without_waiting(pending_, pending_length_);
        }
        pending_length_ = 0;
        const bool dropped = status == PRINT_CANCELLED || status == PRINT_WRITE_ERROR;
        const int error = close_output(dropped);
        fd_ = -1;
        if (error != 0) {
            const CritCause cause = critical_cause(error, printer());
            msgbox(criterr_message(cause.code, cause.devinfo), clrtab[CLR_ERROR]);
            status = PRINT_WRITE_ERROR;
        } else if (!dropped && dropped_bytes_ > 0) {
            tell_incomplete();
        }
        window_.close();
    }

protected:
    virtual bool printer() const = 0;
    virtual int close_output(bool dropped) = 0;

private:
    int write_some(const char* data, std::size_t length, int ms, std::size_t* written) {
        return write_(fd_, data, length, ms, written);
    }

    // The rest of a block that is not written, counted for the end of the report.
    int16_t drop(const char* data, std::size_t length) {
        dropped_lines_ += line_ends(data, length);
        dropped_bytes_ += length;
        return PRINT_OK;
    }

    int16_t write_block(const char* data, std::size_t length) override {
        const int stall_ms = report_stall_ms();
        Clock::time_point since = Clock::now();
        while (length > 0) {
            if (cancel_key_waiting()) {
                cut_off_ = true;
                return cancel();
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
            if (ignoring_) return drop(data, length);
            const CritCause cause = error ? critical_cause(error, printer()) : stall_cause(printer());
            const int answer = criterr(cause.code, cause.devinfo);
            if (answer == CRIT_IGNORE) {
                ignoring_ = true;
                return drop(data, length);
            }
            if (answer != CRIT_RETRY) {
                cut_off_ = true;
                return PRINT_WRITE_ERROR;
            }
            since = Clock::now();
        }
        return PRINT_OK;
    }

    // After a cancel: what the destination takes at once, block by block,
    // and no wait; the rest is dropped.
    void send_without_waiting(const char* data, std::size_t length) {
        std::size_t written = 0;
        while (length > 0 && write_some(data, length, 0, &written) == 0 && written > 0) {
            data += written;
            length -= written;
        }
    }

    // A report that went on past Ignore: how much of it the destination lacks.
    void tell_incomplete() {
        const std::string lost =
            std::to_string(dropped_lines_) + " of " + std::to_string(lines_) + " lines were not written";
        msgbox("Report Incomplete", clrtab[CLR_ERROR], lost.c_str());
    }

    ReportWrite write_;
    // The report's lines so far, counted by their ends.
    std::size_t lines_ = 0;
    // A write stopped in the middle of a block: nothing more may follow it.
    bool cut_off_ = false;
    // Ignore was answered: a later block that fails is dropped unasked.
    bool ignoring_ = false;
    std::size_t dropped_lines_ = 0;
    std::size_t dropped_bytes_ = 0;
    ReportWindow window_;
};

// A printer port, through its device or the print spooler: a job with
// anything dropped is abandoned.
class PortDestination final : public WatchedDestination {
public:
    using WatchedDestination::WatchedDestination;

private:
    bool printer() const override { return true; }
    int close_output(bool dropped) override { return printer_close(fd_, dropped); }
};

class FileDestination final : public WatchedDestination {
public:
    using WatchedDestination::WatchedDestination;

private:
    bool printer() const override { return false; }
    int close_output(bool) override { return report_close(fd_); }
};

}  // namespace

std::unique_ptr<ReportDestination> open_destination(OpenResult& result, ReportWrite write) {
    WNREC* const saved = wncurrent;
    const std::string typed = print_destination();
    if (typed.empty() || typed.front() == ' ') set_print_destination("SCREEN");
    const std::string name = print_destination();
    result = OpenResult::opened;
    if (strcasecmp(name.c_str(), "SCREEN") == 0) return std::make_unique<ScreenDestination>(saved);
    int fd = -1;
    if (const int port = port_number(name)) {
        if (!open_printer(port, &fd)) {
            result = OpenResult::declined;
            return nullptr;
        }
        return std::make_unique<PortDestination>(fd, write, saved);
    }
    if (report_open_file(home_expanded(name).c_str(), &fd) == 0) return std::make_unique<FileDestination>(fd, write, saved);
    msgbox("Print File Open Error", clrtab[CLR_ERROR]);
    result = OpenResult::failed;
    return nullptr;
}

std::unique_ptr<ReportDestination> open_stream_destination(int fd, int& error) {
    return std::make_unique<StreamDestination>(fd, error);
}
