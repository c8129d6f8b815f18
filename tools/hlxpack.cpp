// The help packer: hlxpack SOURCE OUT.HLX packs a text of 1 to 65535 bytes
// into a help file; hlxpack -d FILE.HLX writes the text of a help file to
// standard output. Neither ever removes a file it did not make: a failed
// write leaves the old output as it was.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpformat/lzhuf.h"
#include "platform/command_line.h"
#include "platform/file_output.h"

namespace {

int file_error(const char* name, const char* why) { return command_error(std::string(name) + ": " + why); }

int errno_error(const char* name) { return file_error(name, std::strerror(errno)); }

int pack(const char* source, const char* target) {
    std::FILE* in = std::fopen(source, "rb");
    if (!in) return errno_error(source);
    // One byte more than a help text may hold tells a text that is too long.
    std::vector<uint8_t> text(HLX_MAX_TEXT + 1);
    const std::size_t size = std::fread(text.data(), 1, text.size(), in);
    const bool bad = std::ferror(in);
    std::fclose(in);
    if (bad) return file_error(source, "read error");
    if (size == 0) return file_error(source, "empty: a help text holds 1 to 65535 bytes");
    if (size > HLX_MAX_TEXT) return file_error(source, "longer than 65535 bytes, the most a help file holds");

    const std::vector<uint8_t> file = hlx_pack(text.data(), size);
    if (int failed = write_whole_file(target, file.data(), file.size())) return file_error(target, std::strerror(failed));
    return 0;
}

int unpack(const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (!in) return errno_error(name);
    uint16_t size = 0;
    if (hlx_read_header(in, &size) != HlxHeader::ok) {
        std::fclose(in);
        return file_error(name, "not a help file");
    }
    std::vector<uint8_t> text(size);
    lzhuf::expand(in, text.data(), size, nullptr);
    std::fclose(in);
    if (std::fwrite(text.data(), 1, size, stdout) != size || std::fflush(stdout) != 0)
        return errno_error("standard output");
    return 0;
}

const char USAGE[] =
    "Usage: hlxpack SOURCE OUT.HLX   pack a text of 1 to 65535 bytes into a help file\n"
    "       hlxpack -d FILE.HLX      write the text of a help file to standard output\n"
    "       hlxpack --help | --version\n";

enum Option { HELP = 256, VERSION };

const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    bool expand = false;
    int result;
    ::opterr = 0;
    while ((result = ::getopt_long(argc, argv, ":d", LONG_OPTIONS, nullptr)) != -1) {
        switch (result) {
        case 'd': expand = true; break;
        case HELP: return print_text(USAGE, std::strlen(USAGE));
        case VERSION: return print_version();
        default: return option_error(result, argv, LONG_OPTIONS);
        }
    }
    const int files = argc - ::optind;
    if (expand && files == 1) return unpack(argv[::optind]);
    if (!expand && files == 2) return pack(argv[::optind], argv[::optind + 1]);
    if (expand) return usage_error("-d takes one help file");
    return usage_error(files < 2 ? "a source and an output file are needed" : "too many files");
}
