// lzh_archive TEXT OUT.LZH OUT.HLX: packs TEXT once and stores the same
// bit stream twice, as an -lh1- entry of an LZH archive (a level-0 header
// in front) and as a help file, so another LZH tool can expand it and be
// compared with the help loader.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpformat/lzhuf.h"

namespace {

// CRC-16 with the polynomial 0xA001 (reflected), starting at 0.
uint16_t crc16(const std::string& data) {
    uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Level 0: header size and checksum of the bytes after them; method,
// packed and original sizes, DOS time stamp, attribute, level, name, CRC.
std::vector<uint8_t> lzh_entry(const std::string& name, const std::string& text, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> h;
    for (char c : std::string("-lh1-")) h.push_back(static_cast<uint8_t>(c));
    put32(h, static_cast<uint32_t>(stream.size()));
    put32(h, static_cast<uint32_t>(text.size()));
    put32(h, 0x21 << 16);  // 1 January 1980, midnight
    h.push_back(0x20);     // archive attribute
    h.push_back(0);        // level 0
    h.push_back(static_cast<uint8_t>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    const uint16_t crc = crc16(text);
    h.push_back(static_cast<uint8_t>(crc & 0xFF));
    h.push_back(static_cast<uint8_t>(crc >> 8));
    uint8_t sum = 0;
    for (uint8_t b : h) sum = static_cast<uint8_t>(sum + b);
    std::vector<uint8_t> entry{static_cast<uint8_t>(h.size()), sum};
    entry.insert(entry.end(), h.begin(), h.end());
    entry.insert(entry.end(), stream.begin(), stream.end());
    entry.push_back(0);  // end of the archive
    return entry;
}

bool write_file(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lzh_archive TEXT OUT.LZH OUT.HLX\n", stderr);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty() || text.size() > HLX_MAX_TEXT) {
        std::fprintf(stderr, "lzh_archive: %s: not a text of 1 to 65535 bytes\n", argv[1]);
        return 1;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::vector<uint8_t> stream = lzhuf::compress(bytes, text.size());
    std::vector<uint8_t> help = hlx_pack(bytes, text.size());
    const std::string name = "help.txt";
    if (!write_file(argv[2], lzh_entry(name, text, stream)) || !write_file(argv[3], help)) {
        std::fputs("lzh_archive: cannot write the output\n", stderr);
        return 1;
    }
    return 0;
}
