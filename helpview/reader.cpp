#include "helpview/reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helpview/helpfile.h"
#include "platform/child.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/self_path.h"
#include "textwin/colour_scheme.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"

namespace {

constexpr int LINK_BUFFER = 250;
constexpr const char* START_TOPIC = "NDX";
constexpr const char* EXTENSION = ".HLX";
// The calculator sets it to its process id for the reader it runs on F1.
constexpr const char* CALLER_VARIABLE = "AMORTA_CALLER";

const char NOTICE[] =
    "HLPVIEW 2.1  Hypertext Help Reader\n"
    "Shows a help file a page at a time, with links between its topics.\n"
    "Usage:  HLPVIEW file [topic]\n";

// After "Usage: NAME".
const char USAGE[] =
    " [--colours normal|high] [--help] [--version] [--] file [topic]\n"
    "Shows a help file a page at a time, with links between its topics.\n"
    "\n"
    "  file       the help file; a name without a directory is looked for\n"
    "             beside the reader, then in the current directory, and\n"
    "             \".HLX\" is added to a name without a dot; where the\n"
    "             exact name is missing, it is looked up without regard\n"
    "             to case\n"
    "  topic      the topic code or search word to start at (default: the index)\n"
    "  --colours normal|high\n"
    "             the PC's colours, or the high-contrast scheme (over\n"
    "             AMORTA_COLOURS)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 after Esc, 1 when the help file, its memory or the topic\n"
    "is missing, 2 for a wrong option, 130 after Ctrl-C.\n";

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool used_as_given(const char* name) {
    return is_separator(name[0]) || (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

// The program's directory, up to and including its last separator.
std::string directory_of(const std::string& program) {
    std::size_t last = program.find_last_of("/\\");
    return last == std::string::npos ? std::string() : program.substr(0, last + 1);
}

bool same_but_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The file to read at path: path itself, else the first in byte order of
// the files in its directory named as its last part but for case; "" when
// there is none.
std::string file_named(const std::string& path, int (*check)(const char*), DirectoryList list) {
    if (check(path.c_str()) == 0) return path;
    const std::string directory = directory_of(path), base = path.substr(directory.size());
    std::vector<std::string> names;
    if (base.empty() || list(directory.empty() ? "." : directory, names) != 0) return "";
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string candidate = directory + n;
        if (same_but_case(n, base) && check(candidate.c_str()) == 0) return candidate;
    }
    return "";
}

int print_usage() {
    const std::string text = "Usage: " + program_name() + USAGE;
    return print_text(text.data(), text.size());
}

// What the command line asks for: the file and topic, or an end already.
struct Request {
    std::vector<const char*> operands;
    int status = -1;   // >= 0: the program ends with it
    int scheme = SCHEME_NORMAL;
};

// Long options anywhere before "--"; everything else is an operand. The
// colours come from the option, else from AMORTA_COLOURS (a wrong value
// named and passed over).
Request read_command_line(int argc_given, char** argv_given) {
    Request r;
    std::string why;
    std::vector<char*> args;
    int option_scheme = -1;
    if (take_colours_option(argc_given, argv_given, args, &option_scheme, why) != 0) {
        r.status = usage_error(why);
        return r;
    }
    // The variable only where no option says otherwise: the calculator
    // always gives one when the variable is set, so nothing is written over
    // its screen.
    if (option_scheme >= 0) r.scheme = option_scheme;
    else if (colours_from_variable(std::getenv(COLOURS_VARIABLE), &r.scheme, why) != 0)
        error_line(why + "; the PC's colours are used");
    const int argc = static_cast<int>(args.size());
    char** argv = args.data();
    bool options = true;
    for (int i = 1; i < argc && r.status < 0; ++i) {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0) options = false;
        else if (!options || !is_long_option(arg)) r.operands.push_back(arg);
        else if (std::strcmp(arg, "--help") == 0) r.status = print_usage();
        else if (std::strcmp(arg, "--version") == 0) r.status = print_version();
        else r.status = unknown_option(arg);
    }
    return r;
}

// Why the viewer did not show the file, for standard error.
std::string failure(int result, const std::string& path, const char* topic) {
    if (result == HELP_NOMEM) return "not enough memory to load help from " + path;
    if (result == HELP_NO_TOPIC) return std::string("no topic or search word '") + topic + "' in " + path;
    const int err = helpload_error();
    return path + ": " + (err ? file_error_text(err) : std::string("not a help file"));
}

// The program of ours that says it runs this one; 0 for none.
pid_t caller_named() {
    const char* value = std::getenv(CALLER_VARIABLE);
    return value ? static_cast<pid_t>(std::atol(value)) : 0;
}

}  // namespace

std::string help_path(const char* name, const std::string& program, int (*check)(const char*),
                      DirectoryList list) {
    const std::string extension = std::strchr(name, '.') ? "" : EXTENSION;
    const std::string path = name + extension;
    if (used_as_given(name) || std::strchr(name, '/')) {
        const std::string found = file_named(path, check, list);
        return found.empty() ? path : found;
    }
    const std::string beside = directory_of(program) + path;
    for (const std::string& place : {beside, path}) {
        const std::string found = file_named(place, check, list);
        if (!found.empty()) return found;
    }
    return missing_file(check(path.c_str())) ? beside : path;
}

void use_reader_colours() {
    clrtab_reset();
    clrtab[CLR_FIELD_EDIT] = 0x6F;
    clrtab[CLR_SPARE_6] = 0x0F;
    clrtab[CLR_PROMPT] = 0x8F;
    clrtab[CLR_SPARE_14] = 0x6F;
}

int reader_main(int argc, char** argv, HelpLoader loader, HelpMore more) {
    platform_set_caller(caller_named());
    const Request request = read_command_line(argc, argv);
    if (request.status >= 0) return request.status;
    if (request.operands.empty()) {
        std::fputs(NOTICE, stdout);
        return READER_NO_FILE_STATUS;
    }
    const std::string path = help_path(request.operands[0], self_path(argv[0]), readable_regular_file, directory_names);
    const char* topic = request.operands.size() == 2 ? request.operands[1] : START_TOPIC;
    use_reader_colours();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    use_colour_scheme(request.scheme);
    install_userbreak();
    help_viewer.loader = loader;
    help_viewer.more = more;
    help_viewer.link_buffer = LINK_BUFFER;
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    relief = 1;
    vidclear();
    const int result = helprun(topic, path.c_str());
    if (msactive) msfunc(MS_HIDE);
    vidclear();
    if (result == HELP_OK) return 0;
    // Said after the screen is put back, unless the program that ran this
    // one paints over it.
    platform_shutdown();
    if (!run_by_caller()) error_line(failure(result, path, topic));
    return READER_FAILED_STATUS;
}
