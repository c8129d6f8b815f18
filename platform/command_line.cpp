#include "platform/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/console_text.h"
#include "platform/self_path.h"

std::string program_name() {
    const char* name = program_invocation_short_name;
    if (name && *name) return name;
    std::string path = self_path(nullptr);
    return path.substr(path.find_last_of('/') + 1);
}

const char* program_version() { return AMORTA_VERSION; }

bool is_long_option(const char* arg) { return arg && std::strncmp(arg, "--", 2) == 0; }

int print_text(const char* text, std::size_t length) {
    return write_text_fd(STDOUT_FILENO, text, length) == 0 ? 0 : FAILURE_STATUS;
}

int print_version() {
    const std::string line = program_name() + " " + program_version() + "\n";
    return print_text(line.data(), line.size());
}

namespace {

// The length of the UTF-8 sequence at text[at] with its code point in
// *code, or 0 for a byte that starts no such sequence (overlong forms,
// surrogates and what lies beyond Unicode included).
std::size_t utf8_length(const std::string& text, std::size_t at, uint32_t* code) {
    const unsigned lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xc0 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf8 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    *code = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0) != 0x80) return 0;
        *code = *code << 6 | (next & 0x3f);
    }
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (*code < least[length] || *code > 0x10ffff || (*code >= 0xd800 && *code <= 0xdfff)) return 0;
    return length;
}

// C0, DEL and C1: what a terminal takes as a command.
bool is_control(uint32_t code) { return code < 0x20 || (code >= 0x7f && code < 0xa0); }

// The text with what would act on a terminal shown instead: \n, \r, \t,
// else \xHH for each byte of a control character or of broken UTF-8.
std::string shown_escaped(const std::string& text) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (std::size_t k = 0; k < text.size();) {
        uint32_t code = 0;
        const std::size_t length = utf8_length(text, k, &code);
        if (length > 0 && !is_control(code)) {
            out.append(text, k, length);
            k += length;
            continue;
        }
        for (const std::size_t end = k + std::max<std::size_t>(length, 1); k < end; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[k]);
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else out += {'\\', 'x', HEX[c >> 4], HEX[c & 0xf]};
        }
    }
    return out;
}

}  // namespace

void error_line(const std::string& message) {
    const std::string line = shown_escaped(program_name() + ": " + message) + "\n";
    write_text_fd(STDERR_FILENO, line.data(), line.size());
}

int command_error(const std::string& message) {
    error_line(message);
    return FAILURE_STATUS;
}

int usage_error(const std::string& message) {
    const std::string name = program_name();
    error_line(message + " (see '" + name + " --help')");
    return USAGE_STATUS;
}

int unknown_option(const char* arg) { return usage_error(std::string("unknown option '") + arg + "'"); }

namespace {

// The option getopt_long just met: its long name, or its letter.
std::string option_typed(const option* longopts) {
    for (const option* o = longopts; o->name; ++o) {
        if (o->val == ::optopt) return std::string("--") + o->name;
    }
    return std::string("-") + static_cast<char>(::optopt);
}

}  // namespace

int option_error(int result, char* const* argv, const option* longopts) {
    if (result == ':') return usage_error("option '" + option_typed(longopts) + "' needs a value");
    if (::optopt == 0) return unknown_option(argv[::optind - 1]);
    if (::optopt > 255) return usage_error("option '" + option_typed(longopts) + "' takes no value");
    return usage_error("unknown option '" + option_typed(longopts) + "'");
}
