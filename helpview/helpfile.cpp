// Loading a help file: the header checked, the text expanded into one block
// behind the progress box.
#include "helpview/helpfile.h"

#include <cerrno>
#include <cstdio>

#include "helpformat/hlxfile.h"
#include "helpformat/lzhuf.h"
#include "helpview/progress.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "textwin/lend.h"
#include "textwin/memory.h"
#include "textwin/windows.h"

namespace {

// What the loader keeps from one load to the next (helpload_reset): why the
// last load found no help, and the last text loaded and how far it is
// expanded; its file stays open while some of it is not.
struct Load {
    int error = 0;   // helpload_error
    std::FILE* in = nullptr;
    uint16_t length = 0;
    uint16_t ready = 0;
};
Load last;

// A Ctrl-C ends a slow load as it comes, not once the text is shown.
void show_progress(uint32_t count, uint32_t length) {
    wnprogress(static_cast<int>(count * 100u / length), nullptr);
    platform_check_break();
}

// The progress box, open on the window that was current before; no memory
// for it ends the program, whoever turned that off.
WNREC* open_box(int percent) {
    Lend<uint8_t> fatal(fatalon, 1);
    WNREC* box = wnprogress(0, "Loading File...");
    if (percent) wnprogress(percent, nullptr);
    return box;
}

// Expands the last text on to until bytes at least; the file is closed
// once the whole text is out.
void expand_last(uint16_t until) {
    last.ready = static_cast<uint16_t>(lzhuf::expand_to(until));
    if (last.ready == last.length) {
        std::fclose(last.in);
        last.in = nullptr;
    }
}

// Loads the file, expanding its text as far as until. A text not yet
// whole is expanded to its end first: the decoder is one, and no text is
// left half made.
char* load(const char* name, uint16_t* length, uint16_t until) {
    helpload_more(UINT16_MAX);
    last = {};
    WNREC* before = wncurrent;
    WNREC* box = open_box(0);
    platform_check_break();
    char* text = nullptr;
    *length = 0;
    std::FILE* in = nullptr;
    last.error = name ? open_regular_file(name, &in) : ENOENT;
    if (in) {
        uint16_t size = 0;
        if (hlx_read_header(in, &size) == HlxHeader::ok) {
            text = static_cast<char*>(mem_alloc(size));
            *length = size;
        }
        if (text) {
            lzhuf::expand_begin(in, reinterpret_cast<uint8_t*>(text), size, show_progress);
            last = {last.error, in, size, 0};
            expand_last(until);
        } else {
            std::fclose(in);
        }
    }
    wnclose(box, before);
    return text;
}

}  // namespace

int helpload_error() { return last.error; }

void helpload_reset() {
    if (last.in) std::fclose(last.in);
    last = Load{};
}

char* helpload(const char* name, uint16_t* length) { return load(name, length, UINT16_MAX); }

char* helpload_first(const char* name, uint16_t* length) { return load(name, length, HELPLOAD_FIRST); }

uint16_t helpload_more(uint16_t until) {
    if (last.in && until > last.ready) {
        WNREC* before = wncurrent;
        WNREC* box = open_box(last.ready * 100 / last.length);
        platform_check_break();
        expand_last(until);
        wnclose(box, before);
    }
    return last.ready;
}
