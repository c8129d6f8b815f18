// Texts for markup: XML and HTML escaping, and figures with their digits
// grouped in thousands as people read them (1,234,567.89).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// text with &, <, >, " and ' written as references, fit for element text
// and for attribute values in either quotes. Bytes below 0x20 other than
// tab and line feed (which XML 1.0 does not allow) become spaces.
std::string markup_escape(std::string_view text);
void append_escaped(std::string& out, std::string_view text);

// A plain number (-1234567.89, 2024) with commas between its thousands.
std::string grouped(std::string_view plain);

