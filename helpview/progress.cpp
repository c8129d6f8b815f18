// The progress box: a line of text over a bar of light shade that fills
// with full blocks.
#include <algorithm>
#include <cstring>

#include "helpview/progress.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int BAR_START = 2;   // the bar's first cell
WNREC* box = nullptr;          // the box the last call with a text opened
int bar_start = BAR_START;     // the first cell not yet filled

void draw_bar(int from, int to, int ch) {
    for (int col = from; col <= to; ++col) vidputc(ch, col, 2, clrtab[CLR_PROGRESS]);
}

}  // namespace

void progress_reset() {
    box = nullptr;
    bar_start = BAR_START;
}

WNREC* wnprogress(int percent, const char* text) {
    if (text) {
        box = wnopen2(static_cast<int>(std::strlen(text)) + 2, 2, FRAME_DOUBLE, WN_CENTRED, WN_SAVE, "");
        if (!box) return nullptr;
        vidcursor(0, CUR_KEEP);
        vidputs(text, 2, 1, 0, clrtab[CLR_ATTENTION]);
        bar_start = BAR_START;
    } else if (!box || wncurrent != box) {
        return nullptr;
    }
    percent = std::clamp(percent, 0, 100);
    const int width = vidstate.right - vidstate.left + 1 - 2;
    const int end = percent * width / 100 + 1;
    const int last = text ? width + 1 : end;
    if (last >= bar_start) {
        draw_bar(bar_start, last, text ? 177 : 219);
        vidflush();
    }
    bar_start = end + 1;
    return wncurrent;
}
