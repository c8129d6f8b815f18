#include "helpview/reader.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/self_path.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"

namespace {

constexpr int LINK_BUFFER = 250;
constexpr const char* START_TOPIC = "NDX";
constexpr const char* EXTENSION = ".HLX";

const char NOTICE[] =
    "HLPVIEW 2.1  Hypertext Help Reader\n"
    "Shows a help file a page at a time, with links between its topics.\n"
    "Usage:  HLPVIEW file [topic]\n";

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool used_as_given(const char* name) {
    return is_separator(name[0]) || (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

// The program's directory, up to and including its last separator.
std::string directory_of(const std::string& program) {
    std::size_t last = program.find_last_of("/\\");
    return last == std::string::npos ? std::string() : program.substr(0, last + 1);
}

bool readable(const char* path) { return access(path, R_OK) == 0; }

}  // namespace

bool help_path(const char* name, const std::string& program, bool (*exists)(const char*), char* out) {
    const std::string extension = std::strchr(name, '.') ? "" : EXTENSION;
    std::string path = name + extension;
    if (!used_as_given(name) && !std::strchr(name, '/')) {
        std::string beside = directory_of(program) + path;
        if (exists(beside.c_str()) || !exists(path.c_str())) path = beside;
    }
    if (path.size() >= HELP_PATH_SIZE) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

int reader_main(int argc, char** argv, HelpLoader loader) {
    if (argc < 2) {
        std::fputs(NOTICE, stdout);
        return 1;
    }
    char path[HELP_PATH_SIZE];
    if (!help_path(argv[1], self_path(argv[0]), readable, path)) {
        std::fprintf(stderr, "HLPVIEW: the help file's path is longer than %d characters: %s\n", HELP_PATH_SIZE - 1,
                     argv[1]);
        return 1;
    }
    const char* topic = argc == 3 ? argv[2] : START_TOPIC;
    clrtab_use_reader_colours();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    install_userbreak();
    help_viewer.loader = loader;
    help_viewer.link_buffer = LINK_BUFFER;
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    relief = 1;
    vidclear();
    helprun(topic, path);
    if (msactive) msfunc(MS_HIDE);
    vidclear();
    return 0;
}
