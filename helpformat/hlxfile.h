// The help file: an 11-byte signature, the expanded length (16 bits, low
// byte first) and the LZHUF stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

inline constexpr char HLX_SIGNATURE[] = "HLXHELPFILE";
inline constexpr int HLX_SIGNATURE_SIZE = 11;
inline constexpr int HLX_HEADER_SIZE = 13;
inline constexpr std::size_t HLX_MAX_TEXT = 65535;

// What hlx_read_header found.
enum class HlxHeader {
    ok,
    short_file,     // the file cannot be read as far as the header's end
    no_signature,   // it does not start with HLX_SIGNATURE
    no_text,        // it announces a text of 0 bytes
};

// Reads the header: ok with *length the expanded length (1 to
// HLX_MAX_TEXT), else which failure it was, *length then 0.
HlxHeader hlx_read_header(std::FILE* in, uint16_t* length);

// The whole help file for a text of 1 to HLX_MAX_TEXT bytes.
std::vector<uint8_t> hlx_pack(const uint8_t* text, std::size_t size);
