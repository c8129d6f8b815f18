#include "helpformat/hlxfile.h"

#include <cstring>

#include "helpformat/lzhuf.h"

HlxHeader hlx_read_header(std::FILE* in, uint16_t* length) {
    *length = 0;
    uint8_t header[HLX_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, in) != sizeof header) return HlxHeader::short_file;
    if (std::memcmp(header, HLX_SIGNATURE, HLX_SIGNATURE_SIZE) != 0) return HlxHeader::no_signature;
    *length = static_cast<uint16_t>(header[HLX_SIGNATURE_SIZE] | header[HLX_SIGNATURE_SIZE + 1] << 8);
    return *length ? HlxHeader::ok : HlxHeader::no_text;
}

std::vector<uint8_t> hlx_pack(const uint8_t* text, std::size_t size) {
    std::vector<uint8_t> file(HLX_SIGNATURE, HLX_SIGNATURE + HLX_SIGNATURE_SIZE);
    // The length after the signature, low byte first.
    file.push_back(static_cast<uint8_t>(size & 0xFF));
    file.push_back(static_cast<uint8_t>(size >> 8));
    const std::vector<uint8_t> stream = lzhuf::compress(text, size);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}
