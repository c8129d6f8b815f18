// A report kept whole for the screen, and where the screen's view of it
// can go. The report is kept as it was paged for the screen: the heading
// every page starts with, once, and the lines under it one after another
// with the line each page starts at. The view always shows the heading on
// top; under it, a view that starts where a page starts shows that page
// as it was paged, and any other fills the rows it has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReportPages {
    std::vector<std::string> heading;
    std::string text;                    // the lines under the headings, ends dropped
    std::vector<uint32_t> line_starts;   // where each line starts in text
    std::vector<int32_t> line_periods;   // a period line's period, else 0
    std::vector<uint32_t> page_starts;   // the line each page starts at; the first 0
};

// Builds the pages from what a report writes, in the order it writes it.
class PageRecorder {
public:
    // A page begins; the lines written next are its own.
    void start_page();
    // The lines of the page so far are its heading: kept from the first
    // page, dropped from the others (the same heading again).
    void heading_ends();
    // The next line is the period line of period.
    void period_line(int32_t period) { next_period_ = period; }
    // Report bytes: lines ended by LF, a CR before it dropped.
    void write(const char* data, std::size_t length);
    // The report has ended: a page begun with no line in it is dropped.
    ReportPages& finish();

private:
    void end_line();
    ReportPages pages_;
    std::string line_;
    int32_t next_period_ = 0;
};

inline std::size_t line_count(const ReportPages& p) { return p.line_starts.size(); }
inline std::size_t page_count(const ReportPages& p) { return p.page_starts.size(); }
std::string_view line_text(const ReportPages& p, std::size_t line);

// The page that line is on.
std::size_t page_of(const ReportPages& p, std::size_t line);

// What the view shows: the lines from top, under the heading, in rows rows
// (the heading's included).
struct PageView {
    std::size_t top = 0;
    int rows = 0;
};

// The lines under the heading that the view shows: [top, view_end).
std::size_t view_end(const ReportPages& p, const PageView& v);

// The view's top after a move; `ended` when the move asked for the page
// after the last.
enum class PageMove { next_page, previous_page, first_page, last_page, line_down, line_up };
struct MoveResult {
    std::size_t top;
    bool ended;
};
MoveResult move_view(const ReportPages& p, const PageView& v, PageMove move, int lines = 1);

// The top of the view that shows line: the view's own when it shows it
// already, else the page that holds it.
std::size_t top_showing(const ReportPages& p, const PageView& v, std::size_t line);

// Where the view is, for the prompt row, in no more than width cells:
// "periods 25-48 of 360" by the period lines it shows (of the report's
// last period), the bare figures when the words do not fit, by lines
// when it shows no period line, nothing when the report is a single page
// or not even the figures fit.
std::string view_position(const ReportPages& p, const PageView& v, int width);

// A word in the lines, capitals and small letters alike: the first place
// from column col (1-based) of line on, on through the lines and round
// from the first to where the search began. false when nowhere.
struct WordAt {
    std::size_t line;
    int col;
};
bool find_in_pages(const ReportPages& p, std::size_t line, int col, const char* word, WordAt* found);
