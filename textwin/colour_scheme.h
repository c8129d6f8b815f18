// The colour schemes: the PC's own colours (the default) and a high-contrast
// one for users with low vision, in which every text stands at least 4.5:1
// against its background (the WCAG contrast ratio) in whatever colours the
// terminal is sent (its 16 or 8, the 256-colour palette, any colour), and
// the focused choice shows in reverse video (black on light grey), which a
// monochrome terminal shows too. The layout is the same in both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum ColourScheme : int { SCHEME_NORMAL = 0, SCHEME_HIGH = 1 };

// The words the settings, the environment and the options name a scheme
// by: "normal" and "high", in any case. Returns 0 with the scheme, or 1
// when the word names none.
int scheme_named(const char* word, int* scheme);
// The word of a scheme.
const char* scheme_word(int scheme);

// What both programs take a scheme from, each over the one before: the
// calculator's settings, then the environment variable, then the option
// (--colours WORD or --colours=WORD).
inline constexpr const char* COLOURS_VARIABLE = "AMORTA_COLOURS";
inline constexpr const char* COLOURS_OPTION = "--colours";

// Takes the colours option out of the arguments (argv[1] on, up to a "--"),
// the last one given counting: rest gets the others in order, argv[0]
// first. Returns 0 with scheme set when one was given (else left as it
// is), or 1 with why when its word is missing or names no scheme.
int take_colours_option(int argc, char** argv, std::vector<char*>& rest, int* scheme, std::string& why);
// The scheme the variable's value names (null or empty: scheme left as it
// is): 0, or 1 with why naming the variable and the value.
int colours_from_variable(const char* value, int* scheme, std::string& why);

// Puts the scheme's colours into clrtab, after vidinit (which may have put
// a monochrome adapter's colours there: those stay). The default scheme
// leaves clrtab as the program set it up.
void use_colour_scheme(int scheme);
// The scheme in use; SCHEME_NORMAL until use_colour_scheme says otherwise
// (textwin_reset starts it over).
int colour_scheme();

// The high-contrast scheme's colour table.
extern const uint8_t high_contrast_colours[];

// Start of program: the default scheme.
void colour_scheme_reset();
