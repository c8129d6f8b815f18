#include "support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char ESC = 0x1B;

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    return 1;
}

}  // namespace

VtScreen::VtScreen(int cols, int rows)
    : cols_(cols), rows_(rows), main_(cols * rows, " "), alt_(cols * rows, " "), bottom_(rows) {}

void VtScreen::feed(std::string_view bytes) {
    for (char c : bytes) {
        auto u = static_cast<unsigned char>(c);
        switch (mode_) {
        case Mode::escape:
            escape(c);
            continue;
        case Mode::charset:
            mode_ = Mode::text;
            continue;
        case Mode::osc:
            if (c == '\a' || (c == '\\' && !seq_.empty() && seq_.back() == ESC)) mode_ = Mode::text;
            seq_ += c;
            continue;
        case Mode::csi:
            if (u >= 0x40 && u <= 0x7E) {
                mode_ = Mode::text;
                csi(c);
            } else {
                seq_ += c;
            }
            continue;
        case Mode::text:
            break;
        }
        if (utf8_left_) {
            utf8_ += c;
            if (--utf8_left_ == 0) put(utf8_);
        } else if (u < 0x20 || u == 0x7F) {
            control(c);
        } else {
            utf8_ = std::string(1, c);
            utf8_left_ = utf8_length(u) - 1;
            if (!utf8_left_) put(utf8_);
        }
    }
}

std::string VtScreen::row(int r) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) out += grid()[(r - 1) * cols_ + c];
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

std::string VtScreen::text() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) out += row(r) + '\n';
    return out;
}

void VtScreen::put(const std::string& ch) {
    if (wrap_pending_ && autowrap_) {
        col_ = 1;
        line_feed();
    }
    wrap_pending_ = false;
    cell(col_, row_) = ch;
    last_ = ch;
    if (visible_) ++drawn_visible_;
    if (col_ < cols_) ++col_;
    else wrap_pending_ = autowrap_;
}

void VtScreen::control(char c) {
    switch (c) {
    case '\r': col_ = 1; wrap_pending_ = false; break;
    case '\n': line_feed(); break;
    case '\b': col_ = std::max(1, col_ - 1); wrap_pending_ = false; break;
    case '\t': col_ = std::min(cols_, (col_ - 1) / 8 * 8 + 9); break;
    case ESC: mode_ = Mode::escape; seq_.clear(); break;
    default: break;   // BEL, SO, SI, NUL
    }
}

void VtScreen::escape(char c) {
    mode_ = Mode::text;
    switch (c) {
    case '[': mode_ = Mode::csi; seq_.clear(); break;
    case ']': mode_ = Mode::osc; seq_.clear(); break;
    case '(': case ')': case '*': case '+': mode_ = Mode::charset; break;
    case '7': saved_col_ = col_; saved_row_ = row_; break;
    case '8': move(saved_col_, saved_row_); break;
    case 'M': reverse_line_feed(); break;
    default: break;   // keypad modes and the like
    }
}

int VtScreen::param(size_t i, int fallback) const {
    std::string digits;
    size_t index = 0;
    for (char c : seq_) {
        if (c == ';') {
            if (index++ == i) break;
            digits.clear();
        } else if (c >= '0' && c <= '9' && index == i) {
            digits += c;
        }
    }
    if (index < i || digits.empty()) return fallback;
    int n = std::atoi(digits.c_str());
    return n == 0 ? fallback : n;
}

void VtScreen::csi(char f) {
    bool is_private = !seq_.empty() && seq_[0] == '?';
    if (is_private) seq_.erase(0, 1);
    if (!seq_.empty() && seq_.find_first_of(" !\"$'") != std::string::npos) return;  // DECSCUSR and others
    int n = param(0, 1);
    switch (f) {
    case 'A': move(col_, row_ - n); break;
    case 'B': move(col_, row_ + n); break;
    case 'C': move(col_ + n, row_); break;
    case 'D': move(col_ - n, row_); break;
    case 'G': move(n, row_); break;
    case 'd': move(col_, n); break;
    case 'H': case 'f': move(param(1, 1), n); break;
    case 'J':
        if (param(0, 0) == 0) erase(col_, row_, cols_, rows_);
        else if (param(0, 0) == 1) erase(1, 1, col_, row_);
        else erase(1, 1, cols_, rows_);
        break;
    case 'K':
        if (param(0, 0) == 0) erase(col_, row_, cols_, row_);
        else if (param(0, 0) == 1) erase(1, row_, col_, row_);
        else erase(1, row_, cols_, row_);
        break;
    case 'b': for (int i = 0; i < n && !last_.empty(); ++i) put(last_); break;
    case 'r':
        // DECSTBM: the scroll region, the cursor home.
        if (!is_private && param(0, 1) < param(1, rows_) && param(1, rows_) <= rows_) {
            top_ = param(0, 1);
            bottom_ = param(1, rows_);
            move(1, 1);
        }
        break;
    case 'S': if (!is_private) scroll(top_, bottom_, n); break;
    case 'T': if (!is_private && seq_.find(';') == std::string::npos) scroll(top_, bottom_, -n); break;
    case 'L': case 'M':
        // IL and DL: at the cursor's row, within the scroll region.
        if (!is_private && row_ >= top_ && row_ <= bottom_) {
            scroll(row_, bottom_, f == 'M' ? n : -n);
            col_ = 1;
            wrap_pending_ = false;
        }
        break;
    case 'h': case 'l':
        if (is_private)
            for (size_t i = 0; param(i, -1) != -1; ++i) private_mode(param(i, -1), f == 'h');
        break;
    default: break;   // SGR, window operations, reports
    }
}

void VtScreen::private_mode(int mode, bool on) {
    switch (mode) {
    case 7: autowrap_ = on; break;
    case 25: visible_ = on; break;
    case 47: case 1047: case 1049:
        if (on == alternate_) break;
        if (on && mode == 1049) saved_col_ = col_, saved_row_ = row_;
        alternate_ = on;
        if (on) {
            ++entries_;
            std::fill(alt_.begin(), alt_.end(), " ");
        }
        if (!on && mode == 1049) move(saved_col_, saved_row_);
        break;
    default: break;
    }
}

void VtScreen::line_feed() {
    wrap_pending_ = false;
    if (row_ == bottom_) {
        if (!alternate_ && top_ == 1) ++scrolled_;
        scroll(top_, bottom_, 1);
    } else if (row_ < rows_) {
        ++row_;
    }
}

void VtScreen::reverse_line_feed() {
    wrap_pending_ = false;
    if (row_ == top_) scroll(top_, bottom_, -1);
    else if (row_ > 1) --row_;
}

void VtScreen::scroll(int from, int to, int n) {
    Grid& g = grid();
    const int span = to - from + 1, by = std::min(std::abs(n), span);
    moved_ += by;
    auto at = [&](int row) { return g.begin() + (row - 1) * cols_; };
    if (n > 0) {
        std::copy(at(from + by), at(to + 1), at(from));
        std::fill(at(to + 1 - by), at(to + 1), " ");
    } else if (n < 0) {
        std::copy_backward(at(from), at(to + 1 - by), at(to + 1));
        std::fill(at(from), at(from + by), " ");
    }
}

void VtScreen::erase(int from_col, int from_row, int to_col, int to_row) {
    for (int i = (from_row - 1) * cols_ + from_col - 1; i <= (to_row - 1) * cols_ + to_col - 1; ++i) grid()[i] = " ";
}

void VtScreen::move(int col, int row) {
    col_ = std::clamp(col, 1, cols_);
    row_ = std::clamp(row, 1, rows_);
    wrap_pending_ = false;
}
