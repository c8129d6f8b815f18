#include "helpformat/hlxfile.h"

#include <cstring>

#include "helpformat/lzhuf.h"

uint16_t hlx_read_header(std::FILE* in) {
    uint8_t header[HLX_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, in) != sizeof header) return 0;
    if (std::memcmp(header, HLX_SIGNATURE, HLX_SIGNATURE_SIZE) != 0) return 0;
    return static_cast<uint16_t>(header[11] | header[12] << 8);
}

std::vector<uint8_t> hlx_pack(const uint8_t* text, std::size_t size) {
    std::vector<uint8_t> file(HLX_SIGNATURE, HLX_SIGNATURE + HLX_SIGNATURE_SIZE);
    file.push_back(static_cast<uint8_t>(size & 0xFF));
    file.push_back(static_cast<uint8_t>(size >> 8));
    const std::vector<uint8_t> stream = lzhuf::compress(text, size);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}
