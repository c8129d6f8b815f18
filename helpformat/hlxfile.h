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

// Reads the header: the expanded length, or 0 when the file cannot be read
// that far, does not carry the signature or announces no text.
uint16_t hlx_read_header(std::FILE* in);

// The whole help file for a text of 1 to HLX_MAX_TEXT bytes.
std::vector<uint8_t> hlx_pack(const uint8_t* text, std::size_t size);
