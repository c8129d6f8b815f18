// Any text of 1 to 65535 bytes packs into a stream that expands back to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpformat/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > HLX_MAX_TEXT) return 0;
    std::vector<uint8_t> stream = lzhuf::compress(data, size);
    std::vector<uint8_t> out(size);
    std::FILE* in = fmemopen(stream.data(), stream.size(), "rb");
    if (!in) std::abort();
    lzhuf::expand(in, out.data(), static_cast<uint32_t>(size), nullptr);
    std::fclose(in);
    if (std::memcmp(out.data(), data, size) != 0) std::abort();
    return 0;
}
