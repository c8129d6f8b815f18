// A small model of a terminal of the VT100 family, enough to see what the
// shell finds after a program: the text of each row, the cursor, the main
// and alternate screens. It knows the sequences the terminal backend sends
// and skips, without acting on them, the others it meets.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class VtScreen {
public:
    VtScreen(int cols, int rows);
    void feed(std::string_view bytes);

    std::string row(int r) const;     // UTF-8 text, trailing blanks dropped (1-based)
    std::string text() const;         // every row, '\n' after each
    int col() const { return col_; }  // the cursor, 1-based
    int line() const { return row_; }
    bool cursor_visible() const { return visible_; }
    bool on_alternate() const { return alternate_; }
    int alternate_entries() const { return entries_; }  // switches to the alternate screen
    // Lines scrolled off the top of the main screen (from a scroll region
    // at its top too: xterm keeps those in its history).
    int scrolled() const { return scrolled_; }
    int lines_scrolled() const { return moved_; }      // by any means, in any region
    int region_top() const { return top_; }             // the scroll region
    int region_bottom() const { return bottom_; }
    // Characters written while the cursor was shown (it jumps about as they are).
    int drawn_while_visible() const { return drawn_visible_; }

private:
    using Grid = std::vector<std::string>;  // one UTF-8 character per cell
    enum class Mode { text, escape, csi, osc, charset };

    void put(const std::string& ch);
    void control(char c);
    void escape(char c);
    void csi(char final_byte);
    void private_mode(int mode, bool on);
    void line_feed();
    void reverse_line_feed();
    // Rows from to to of the grid moved up (n > 0) or down (n < 0) by |n|,
    // blank rows coming in.
    void scroll(int from, int to, int n);
    void erase(int from_col, int from_row, int to_col, int to_row);
    int param(size_t i, int fallback) const;
    void move(int col, int row);
    Grid& grid() { return alternate_ ? alt_ : main_; }
    const Grid& grid() const { return alternate_ ? alt_ : main_; }
    std::string& cell(int col, int row) { return grid()[(row - 1) * cols_ + col - 1]; }

    int cols_, rows_;
    Grid main_, alt_;
    int col_ = 1, row_ = 1, saved_col_ = 1, saved_row_ = 1;
    int top_ = 1, bottom_;
    bool wrap_pending_ = false, autowrap_ = true, visible_ = true, alternate_ = false;
    int entries_ = 0, scrolled_ = 0, drawn_visible_ = 0, moved_ = 0;
    std::string last_;     // last character written, for REP
    Mode mode_ = Mode::text;
    std::string seq_;      // parameters and intermediates of the sequence read
    std::string utf8_;     // a character being read
    size_t utf8_left_ = 0;
};
