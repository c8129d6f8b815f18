/*
 * Builds a report's pages from its byte stream, then works out where a view over them may stand
 * and what it shows. PageRecorder gathers bytes in line_ and files each finished line in the
 * parallel line_starts and line_periods, while page_starts holds ascending line indexes.
 * heading_ends takes the heading back out of the store, so later indexes count body lines only.
 * After finish the free functions just read the pages: moves and searches yield a new top, and
 * view_end turns a top into the range to draw.
 */
#include "calc/print/report_pages.h"

#include <algorithm>
#include <cstring>

#include "textwin/word_search.h"

void PageRecorder::start_page() {
    if (!line_.empty()) end_line();
    // The count of lines stored so far is the index the page's first line will get; closing an
    // unfinished line first keeps it on the old page.
    pages_.page_starts.push_back(static_cast<uint32_t>(line_count(pages_)));
}

void PageRecorder::heading_ends() {
    if (!line_.empty()) end_line();
    if (pages_.page_starts.empty()) return;
    const std::size_t from = pages_.page_starts.back();
    const bool first = pages_.page_starts.size() == 1;
    if (first)
        for (std::size_t k = from; k < line_count(pages_); ++k) pages_.heading.emplace_back(line_text(pages_, k));
    // The text is cut before line_starts, which holds the offset to cut at and loses it in the
    // next resize.
    if (from < line_count(pages_)) pages_.text.resize(pages_.line_starts[from]);
    pages_.line_starts.resize(from);
    pages_.line_periods.resize(from);
}

// line_ lives across calls, so a line, or a CR and its LF, may be split between two writes.
void PageRecorder::write(const char* data, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
        if (data[k] == '\n') {
            if (!line_.empty() && line_.back() == '\r') line_.pop_back();
            end_line();
        } else {
            line_ += data[k];
        }
    }
}

// Lines written before any start_page fall on a page starting at 0. A period belongs to one line
// only, hence the reset.
void PageRecorder::end_line() {
    if (pages_.page_starts.empty()) pages_.page_starts.push_back(0);
    pages_.line_starts.push_back(static_cast<uint32_t>(pages_.text.size()));
    pages_.line_periods.push_back(next_period_);
    pages_.text += line_;
    line_.clear();
    next_period_ = 0;
}

ReportPages& PageRecorder::finish() {
    if (!line_.empty()) end_line();
    // Trailing pages without lines go, but one page start always stays, since move_view indexes
    // page_starts unchecked.
    while (pages_.page_starts.size() > 1 && pages_.page_starts.back() >= line_count(pages_))
        pages_.page_starts.pop_back();
    if (pages_.page_starts.empty()) pages_.page_starts.push_back(0);
    return pages_;
}

// line must be below line_count. The result points into p.text, so it holds only while the pages
// stay unchanged.
std::string_view line_text(const ReportPages& p, std::size_t line) {
    const std::size_t from = p.line_starts[line];
    const std::size_t to = line + 1 < p.line_starts.size() ? p.line_starts[line + 1] : p.text.size();
    return std::string_view(p.text).substr(from, to - from);
}

std::size_t page_of(const ReportPages& p, std::size_t line) {
    const auto after = std::upper_bound(p.page_starts.begin(), p.page_starts.end(), line);
    return after == p.page_starts.begin() ? 0 : static_cast<std::size_t>(after - p.page_starts.begin()) - 1;
}

namespace {

bool starts_page(const ReportPages& p, std::size_t line) {
    return std::binary_search(p.page_starts.begin(), p.page_starts.end(), line);
}

std::size_t body_rows(const ReportPages& p, const PageView& v) {
    const int rows = v.rows - static_cast<int>(p.heading.size());
    return rows > 0 ? static_cast<std::size_t>(rows) : 1;
}

// The last top a view may have: the last page's start.
std::size_t last_top(const ReportPages& p) { return p.page_starts.empty() ? 0 : p.page_starts.back(); }

}  // namespace

std::size_t view_end(const ReportPages& p, const PageView& v) {
    std::size_t end = std::min(line_count(p), v.top + body_rows(p, v));
    // With page starts 0 and 18, 21 body rows and lines enough, top 0 ends at 18 but top 1 runs on
    // to 22.
    if (starts_page(p, v.top)) {
        const std::size_t page = page_of(p, v.top);
        if (page + 1 < page_count(p)) end = std::min<std::size_t>(end, p.page_starts[page + 1]);
    }
    return std::max(end, v.top);
}

MoveResult move_view(const ReportPages& p, const PageView& v, PageMove move, int lines) {
    const std::size_t page = page_of(p, v.top);
    switch (move) {
    case PageMove::next_page:
        if (page + 1 >= page_count(p)) return {v.top, true};
        return {p.page_starts[page + 1], false};
    case PageMove::previous_page:
        // From inside a page the first step back goes to that page's own start, the next one to
        // the page before.
        if (v.top > p.page_starts[page]) return {p.page_starts[page], false};
        return {page > 0 ? p.page_starts[page - 1] : 0, false};
    case PageMove::first_page: return {0, false};
    case PageMove::last_page: return {last_top(p), false};
    case PageMove::line_down: return {std::min(last_top(p), v.top + static_cast<std::size_t>(lines)), false};
    case PageMove::line_up:
        // Compared before subtracting, because an unsigned top would wrap below 0.
        return {v.top > static_cast<std::size_t>(lines) ? v.top - static_cast<std::size_t>(lines) : 0, false};
    }
    return {v.top, false};
}

std::size_t top_showing(const ReportPages& p, const PageView& v, std::size_t line) {
    if (line >= v.top && line < view_end(p, v)) return v.top;
    return p.page_starts[page_of(p, line)];
}

std::string view_position(const ReportPages& p, const PageView& v, int width) {
    if (page_count(p) < 2) return "";
    const std::size_t end = view_end(p, v);
    int32_t first = 0, last = 0, of = 0;
    for (std::size_t k = v.top; k < end; ++k)
        if (const int32_t period = p.line_periods[k]) {
            if (!first) first = period;
            last = period;
        }
    // The last period line stored gives the total. If there is none, first is 0 as well and the
    // line figures are used.
    for (std::size_t k = line_count(p); k-- > 0;)
        if ((of = p.line_periods[k]) != 0) break;
    std::string figures, words;
    if (first) {
        figures = std::to_string(first) + "-" + std::to_string(last) + " of " + std::to_string(of);
        words = "periods " + figures;
    } else {
        figures = std::to_string(v.top + 1) + "-" + std::to_string(end) + " of " + std::to_string(line_count(p));
        words = "lines " + figures;
    }
    if (static_cast<int>(words.size()) <= width) return words;
    if (static_cast<int>(figures.size()) <= width) return figures;
    return "";
}

bool find_in_pages(const ReportPages& p, std::size_t line, int col, const char* word, WordAt* found) {
    const std::size_t count = line_count(p);
    if (count == 0 || !word[0] || line >= count) return false;
    for (std::size_t k = 0; k <= count; ++k) {
        const std::size_t at = (line + k) % count;
        const std::string_view text = line_text(p, at);
        const auto* cells = reinterpret_cast<const uint8_t*>(text.data());
        const int cells_count = static_cast<int>(text.size());
        // The line the search began on is looked at again last, before its start column.
        const int from = k == 0 ? col : 1, to = k == count ? col - 1 : cells_count;
        if (const int hit = find_word(cells, cells_count, from, to, word)) {
            *found = {at, hit};
            return true;
        }
    }
    return false;
}
