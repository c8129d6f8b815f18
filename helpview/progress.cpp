// The progress box: a line of text over a bar of light shade that fills
// with full blocks.
#include "helpview/progress.h"

#include <algorithm>
#include <cstring>

#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int BAR_START = 2;   // the bar's first cell
// Code page 437: the bar's cells before and after they fill.
constexpr int MEDIUM_SHADE = 0xB1, FULL_BLOCK = 0xDB;

// The box's whole state (progress_reset).
struct ProgressBox {
    WNREC* box = nullptr;          // the box the last call with a text opened
    int bar_start = BAR_START;     // the first cell not yet filled
};
ProgressBox progress;

void draw_bar(int from, int to, int ch) {
    for (int col = from; col <= to; ++col) vidputc(ch, col, 2, clrtab[CLR_PROGRESS]);
}

}  // namespace

void progress_reset() { progress = ProgressBox{}; }

WNREC* wnprogress(int percent, const char* text) {
    if (text) {
        progress.box = wnopen2(static_cast<int>(std::strlen(text)) + 2, 2, FRAME_DOUBLE, WN_CENTRED, WN_SAVE, "");
        if (!progress.box) return nullptr;
        vidcursor(0, CUR_KEEP);
        vidputs(text, 2, 1, 0, clrtab[CLR_ATTENTION]);
        progress.bar_start = BAR_START;
    } else if (!progress.box || wncurrent != progress.box) {
        return nullptr;
    }
    percent = std::clamp(percent, 0, 100);
    const int width = vidstate.right - vidstate.left + 1 - 2;
    const int end = percent * width / 100 + 1;
    const int last = text ? width + 1 : end;
    if (last >= progress.bar_start) {
        draw_bar(progress.bar_start, last, text ? MEDIUM_SHADE : FULL_BLOCK);
        vidflush();
    }
    progress.bar_start = end + 1;
    return wncurrent;
}
