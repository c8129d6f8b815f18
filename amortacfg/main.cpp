// amortacfg: shows or changes the installed settings of an AMORTA program.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "amortacfg/program_image.h"
#include "amortacfg/settings_record.h"

namespace {

const char USAGE[] =
    "usage: amortacfg [-o OUT] PROGRAM [name=value ...]\n"
    "  Without assignments, prints the installed settings of PROGRAM.\n"
    "  With them, changes those settings in PROGRAM, or writes the changed\n"
    "  program to OUT with -o.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "amortacfg: %s\n", message.c_str());
    return 1;
}

int usage_error(const std::string& message) {
    if (!message.empty()) fail(message);
    std::fputs(USAGE, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int option;
    ::opterr = 0;
    while ((option = ::getopt(argc, argv, "ho:")) != -1) {
        if (option == 'o') {
            out = optarg;
        } else if (option == 'h') {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            return usage_error(::optopt == 'o' ? "-o needs a file name" : std::string("unknown option -") +
                                                                            static_cast<char>(::optopt));
        }
    }
    if (optind >= argc) return usage_error("");
    const std::string program = argv[optind++];
    ProgramImage image;
    if (const std::string message = load_image(program, image); !message.empty()) return fail(message);
    RecordBytes record = image_record(image);
    if (optind == argc && out.empty()) {
        std::fputs(describe_record(record).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : fail("cannot write the settings");
    }
    for (int k = optind; k < argc; ++k) {
        if (const std::string message = assign_field(record, argv[k]); !message.empty()) return fail(message);
    }
    set_image_record(image, record);
    if (const std::string message = save_image(image, out.empty() ? program : out); !message.empty())
        return fail(message);
    return 0;
}
