// The hypertext help viewer: topics shown a page at a time in one window
// over the whole screen, links chosen with Tab, the arrows, Enter or the
// mouse, "RET" back along the path followed, Esc to leave.
//
// The help reader's conventions, in every header of this folder: the
// viewer's routines return the HELP_ codes below; other routines that can
// fail return 0 or 1 (a null text from the loader); a lookup that finds a
// topic, a word or a line answers bool. The reader's state is the viewer's
// record and what the loader and the progress box keep; reader_reset
// (reset.h) gives it its start value.
#pragma once
#include <cstdint>

// Loads the help file named: the text and its length, as helpload does.
using HelpLoader = char* (*)(const char* name, uint16_t* length);
// Expands the loaded text on until at least until bytes of it are there,
// as helpload_more does: how many are.
using HelpMore = uint16_t (*)(uint16_t until);

struct HelpViewer {
    uint8_t width;            // inner size of the window
    uint8_t height;           // also the lines PgUp moves back
    uint16_t frame;           // frame type, placement and save for wnopen2
    uint8_t placement;
    uint8_t save;
    char marker;              // the escape character
    const char* start;        // topic code or search word; "" shows plain text
    uint16_t link_buffer;     // bytes for one page's link labels (0: 255)
    const char* file;
    HelpLoader loader;        // null: the viewer answers "file missing"
    HelpMore more;            // null: the loader gives the whole text
    char* text;               // the expanded text, kept once loaded
    uint16_t length;
    uint16_t ready;           // the bytes of it expanded so far
};

inline constexpr int HELP_OK = 0;       // the user left
inline constexpr int HELP_NOMEM = 1;
inline constexpr int HELP_MISSING = 2;
inline constexpr int HELP_NO_TOPIC = 3;  // no topic or search line matches the start

// The reader's viewer: 78 x 23 inside a double frame, centred, saving the
// screen, "~" as the marker. The start-up sets the loader and the buffer.
extern HelpViewer help_viewer;

// Program start: help_viewer as above, with no loader and no text (a text
// still there is dropped, not freed: its loader owns it).
void viewer_reset();

int helpview(HelpViewer* viewer);
// Runs help_viewer on start and file and shows its failures in a box.
// Returns what helpview returned.
int helprun(const char* start, const char* file);
