// Any bytes as a program file: reading its ELF headers stays inside the
// bytes, a file the check takes has at least the length the headers give,
// and no shorter cut of it is taken.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "amortacfg/program_extent.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    uint64_t needed = 0;
    std::string why;
    const int read = elf_extent(bytes, needed, why);
    const int whole = check_whole_program(bytes, why);
    check(read == 0 || whole == 1);
    if (whole == 0) {
        check(needed <= size);
        if (needed > 0) check(check_whole_program(bytes.substr(0, needed - 1), why) == 1);
    }
    return 0;
}
