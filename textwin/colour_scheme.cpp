#include "textwin/colour_scheme.h"

#include <strings.h>

#include <cstring>

#include "textwin/video.h"

namespace {

// A few pairs only, each readable in every palette a terminal ships with:
// white (0x0F) and light grey (0x07) on black, bright cyan (0x0B) on black
// for hot letters and links, black on light grey (0x70) for what has the
// focus, is being edited or asks for attention, with the hot letter of a
// focused button black on bright white (0xF0: the blink bit is the bright
// background; light grey where there is none). The shadows and the frames'
// relief draw light grey or white on the black below them.
constexpr uint8_t W = 0x0F, G = 0x07, C = 0x0B, R = 0x70, F = 0xF0;

int scheme_now = SCHEME_NORMAL;

}  // namespace

const uint8_t high_contrast_colours[CLR_COUNT] = {
    G, W, W, C, W, R, W, R, R, W,  // 0-9: normal, critical, ..., field edit, error, prompt, dialog text
    W, W, C, W, R, W, R, R, W, G,  // 10-19: dialog frame, title, accent, ..., attention
    G, W, W, W, W, G, W, G, W, R,  // 20-29: ..., button, button focus
    C, F, G, G, R, R, R, W, G, W,  // 30-39: hot, focused hot, button shadow, ...
    W, G, R, W, G, G, W, W, C, W,  // 40-49: progress, relief light, relief dark, shadow, help text, help frame
    C, R,                          // 50-51: link, focused link
};

int scheme_named(const char* word, int* scheme) {
    if (!word) return 1;
    if (strcasecmp(word, "normal") == 0) *scheme = SCHEME_NORMAL;
    else if (strcasecmp(word, "high") == 0) *scheme = SCHEME_HIGH;
    else return 1;
    return 0;
}

namespace {

std::string refused(const std::string& what, const char* word) {
    return what + " must be normal or high, not '" + (word ? word : "") + "'";
}

}  // namespace

int take_colours_option(int argc, char** argv, std::vector<char*>& rest, int* scheme, std::string& why) {
    const std::string option = COLOURS_OPTION, with_value = option + "=";
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        char* arg = argv[i];
        if (i == 0 || !options) {
            rest.push_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) options = false;
        const char* word = nullptr;
        if (option == arg) {
            if (i + 1 >= argc) {
                why = option + " needs a value: normal or high";
                return 1;
            }
            word = argv[++i];
        } else if (std::strncmp(arg, with_value.c_str(), with_value.size()) == 0) {
            word = arg + with_value.size();
        } else {
            rest.push_back(arg);
            continue;
        }
        if (scheme_named(word, scheme) != 0) {
            why = refused(option, word);
            return 1;
        }
    }
    return 0;
}

int colours_from_variable(const char* value, int* scheme, std::string& why) {
    if (!value || !*value) return 0;
    if (scheme_named(value, scheme) == 0) return 0;
    why = refused(COLOURS_VARIABLE, value);
    return 1;
}

const char* scheme_word(int scheme) { return scheme == SCHEME_HIGH ? "high" : "normal"; }

void use_colour_scheme(int scheme) {
    scheme_now = scheme == SCHEME_HIGH ? SCHEME_HIGH : SCHEME_NORMAL;
    if (scheme_now == SCHEME_HIGH && vidtype != ADAPTER_MONO)
        std::memcpy(clrtab, high_contrast_colours, CLR_COUNT);
}

int colour_scheme() { return scheme_now; }

void colour_scheme_reset() { scheme_now = SCHEME_NORMAL; }
