#include "textwin/word_search.h"

#include <algorithm>
#include <cstring>

#include "textwin/colour_scheme.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr uint8_t MATCH_COLOUR = 0x0E, MATCH_HIGH = 0x0A, MATCH_MONO = 0x70;

uint8_t lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

}  // namespace

bool ask_search_word(int left, int row, int width, uint8_t attr, char* word) {
    word[0] = '\0';
    width = std::min(width, SEARCH_WORD_MAX);
    if (width < 1) return false;
    char field[SEARCH_WORD_MAX + 1];
    std::memset(field, ' ', width);
    field[width] = '\0';
    BareScreen screen;
    vidputs("/", left, row, 1, attr);
    vidcursor(1, CUR_KEEP);
    for (int pos = 0;;) {
        pos = edit_field(pos, field, left + 1, row, width, 0, attr);
        if (lastkey == KEY_ESC || lastkey == KEY_CTRL_C || (lastkey == KEY_BACKSPACE && pos < 0)) return false;
        if (lastkey == KEY_ENTER) break;
        pos = std::clamp(pos, 0, width - 1);   // ran off an end: stay in the field
    }
    int length = width;
    while (length > 0 && field[length - 1] == ' ') --length;
    std::memcpy(word, field, length);
    word[length] = '\0';
    return true;
}

int find_word(const uint8_t* cells, int count, int from, int to, const char* word) {
    const int length = static_cast<int>(std::strlen(word));
    if (length == 0) return 0;
    for (int col = std::max(from, 1); col <= to && col + length - 1 <= count; ++col) {
        int i = 0;
        while (i < length && lower(cells[col - 1 + i]) == lower(static_cast<uint8_t>(word[i]))) ++i;
        if (i == length) return col;
    }
    return 0;
}

uint8_t found_word_colour() {
    if (vidtype == ADAPTER_MONO) return MATCH_MONO;
    return colour_scheme() == SCHEME_HIGH ? MATCH_HIGH : MATCH_COLOUR;
}
