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

// What the loader keeps from one load to the next (helpload_reset).
struct LastLoad {
    int error = 0;   // helpload_error
};
LastLoad last_load;

// A Ctrl-C ends a slow load as it comes, not once the text is shown.
void show_progress(uint32_t count, uint32_t length) {
    wnprogress(static_cast<int>(count * 100u / length), nullptr);
    platform_check_break();
}

}  // namespace

int helpload_error() { return last_load.error; }

void helpload_reset() { last_load = LastLoad{}; }

char* helpload(const char* name, uint16_t* length) {
    WNREC* before = wncurrent;
    WNREC* box;
    {
        // No memory for the box ends the program, whoever turned that off.
        Lend<uint8_t> fatal(fatalon, 1);
        box = wnprogress(0, "Loading File...");
    }
    platform_check_break();
    char* text = nullptr;
    *length = 0;
    std::FILE* in = nullptr;
    last_load.error = name ? open_regular_file(name, &in) : ENOENT;
    if (in) {
        uint16_t size = 0;
        if (hlx_read_header(in, &size) == HlxHeader::ok) {
            text = static_cast<char*>(mem_alloc(size));
            if (text) lzhuf::expand(in, reinterpret_cast<uint8_t*>(text), size, show_progress);
            *length = size;
        }
        std::fclose(in);
    }
    wnclose(box, before);
    return text;
}
