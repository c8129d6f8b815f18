// Code page 437, the PC's character set, as Unicode and as the fallbacks
// for terminals that cannot show Unicode.
#pragma once
#include <cstdint>
#include <string>

// The Unicode character a PC shows for the byte (0x00 shows as a blank).
char32_t cp437_unicode(uint8_t ch);
// Appends the byte's character to out as UTF-8.
void cp437_append_utf8(std::string& out, uint8_t ch);
std::string cp437_utf8(uint8_t ch);
// The byte that shows the Unicode character, or -1 when code page 437 has none.
int cp437_from_unicode(char32_t u);
// Fallbacks for a non-UTF-8 locale: the index into the terminal's
// line-drawing set (the ACS letter, e.g. 'l' for the top-left corner), or 0
// when the set has no fit; and a plain ASCII stand-in, always printable.
char cp437_acs(uint8_t ch);
char cp437_ascii(uint8_t ch);
