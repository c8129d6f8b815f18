// The help packer: hlxpack SOURCE OUT.HLX packs a text of 1 to 65535 bytes
// into a help file; hlxpack -d FILE.HLX writes the text of a help file to
// standard output. Neither ever removes a file it did not make: a failed
// write leaves the old output as it was.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helpview/hlxfile.h"
#include "helpview/lzhuf.h"
#include "platform/file_output.h"

namespace {

int fail(const char* what, const char* name) {
    std::fprintf(stderr, "hlxpack: %s: %s\n", name, what);
    return 1;
}

int fail_errno(const char* name) { return fail(std::strerror(errno), name); }

int pack(const char* source, const char* target) {
    std::FILE* in = std::fopen(source, "rb");
    if (!in) return fail_errno(source);
    // One byte more than a help text may hold tells a text that is too long.
    std::vector<uint8_t> text(HLX_MAX_TEXT + 1);
    const std::size_t size = std::fread(text.data(), 1, text.size(), in);
    const bool bad = std::ferror(in);
    std::fclose(in);
    if (bad) return fail("read error", source);
    if (size == 0) return fail("empty: a help text holds 1 to 65535 bytes", source);
    if (size > HLX_MAX_TEXT) return fail("longer than 65535 bytes, the most a help file holds", source);

    const std::vector<uint8_t> file = hlx_pack(text.data(), size);
    if (int failed = write_whole_file(target, file.data(), file.size())) return fail(std::strerror(failed), target);
    return 0;
}

int unpack(const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (!in) return fail_errno(name);
    const uint16_t size = hlx_read_header(in);
    if (size == 0) {
        std::fclose(in);
        return fail("not a help file", name);
    }
    std::vector<uint8_t> text(size);
    lzhuf::expand(in, text.data(), size, nullptr);
    std::fclose(in);
    if (std::fwrite(text.data(), 1, size, stdout) != size || std::fflush(stdout) != 0)
        return fail_errno("standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "-d") == 0) return unpack(argv[2]);
    if (argc == 3 && argv[1][0] != '-') return pack(argv[1], argv[2]);
    std::fputs("usage: hlxpack SOURCE OUT.HLX   pack a text of 1 to 65535 bytes\n"
               "       hlxpack -d FILE.HLX      write the text of a help file to standard output\n",
               stderr);
    return 1;
}
