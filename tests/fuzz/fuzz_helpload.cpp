// Any bytes as a help file: helpload gives one of its outcomes, the text
// exactly when the header is sound, and leaves no window behind; loaded a
// part at a time (parts of a size the input's last byte picks), the same
// text.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "helpformat/hlxfile.h"
#include "helpview/helpfile.h"
#include "helpview/reset.h"
#include "testkit/headless.h"
#include "textwin/memory.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// The input lives in an in-memory file that helpload opens by name.
struct InputFile {
    int fd = memfd_create("hlx", 0);
    char path[64];
    InputFile() { std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd); }
    void fill(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    }
};

uint16_t announced_length(const uint8_t* data, size_t size) {
    if (size < HLX_HEADER_SIZE || std::memcmp(data, HLX_SIGNATURE, HLX_SIGNATURE_SIZE) != 0) return 0;
    return static_cast<uint16_t>(data[11] | data[12] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile file;
    file.fill(data, size);
    headless_begin();
    textwin_reset();
    reader_reset();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);

    uint16_t length = 1;
    char* text = helpload(file.path, &length);
    const uint16_t expected = announced_length(data, size);
    if (length != expected || (text != nullptr) != (expected != 0)) std::abort();
    if (wncurrent || wnlist) std::abort();

    uint16_t part_length = 1;
    char* parts = helpload_first(file.path, &part_length);
    if (part_length != length || (parts != nullptr) != (text != nullptr)) std::abort();
    if (parts) {
        const unsigned step = 1 + (size ? data[size - 1] : 0) * 61u;
        unsigned ready = helpload_more(0);
        while (ready < length) {
            const unsigned now = helpload_more(static_cast<uint16_t>(std::min(ready + step, 65535u)));
            if (now < std::min(ready + step, unsigned{length}) || wncurrent || wnlist) std::abort();
            ready = now;
        }
        if (std::memcmp(parts, text, length) != 0) std::abort();
    }
    mem_free(parts);
    mem_free(text);
    return 0;
}
