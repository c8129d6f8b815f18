#include "amortacfg/program_extent.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint64_t NO_END = std::numeric_limits<uint64_t>::max();
constexpr unsigned SECTION_NULL = 0, SECTION_NOBITS = 8;  // sh_type: no bytes in the file
constexpr unsigned MANY_PROGRAM_HEADERS = 0xFFFF;        // e_phnum: the count is in section 0

// The ELF file's fields, read in its own byte order; a field past the end
// of the bytes reads as 0 with fits false.
struct ElfReader {
    std::string_view bytes;
    bool little = true;
    bool wide = true;  // 64 bits
    bool fits = true;

    uint64_t at(uint64_t offset, unsigned size) {
        if (offset > bytes.size() || bytes.size() - offset < size) {
            fits = false;
            return 0;
        }
        uint64_t value = 0;
        for (unsigned k = 0; k < size; ++k) {
            const uint64_t byte = static_cast<unsigned char>(bytes[offset + (little ? size - 1 - k : k)]);
            value = value << 8 | byte;
        }
        return value;
    }
    // An address-sized field: 8 bytes at wide_offset, or 4 at narrow_offset.
    uint64_t word(uint64_t base, unsigned wide_offset, unsigned narrow_offset) {
        return wide ? at(base + wide_offset, 8) : at(base + narrow_offset, 4);
    }
};

uint64_t end_of(uint64_t offset, uint64_t size) { return size > NO_END - offset ? NO_END : offset + size; }

uint64_t table_end(uint64_t offset, uint64_t count, uint64_t entry) {
    if (count == 0) return 0;
    if (entry != 0 && count > NO_END / entry) return NO_END;
    return end_of(offset, count * entry);
}

}  // namespace

int elf_extent(std::string_view bytes, uint64_t& needed, std::string& why) {
    if (bytes.size() < 16 || bytes.substr(0, 4) != "\x7F" "ELF") {
        why = "no ELF header at its start";
        return 1;
    }
    ElfReader elf{bytes};
    const char elf_class = bytes[4], data = bytes[5];
    if ((elf_class != 1 && elf_class != 2) || (data != 1 && data != 2)) {
        why = "an ELF header of a kind this does not read";
        return 1;
    }
    elf.wide = elf_class == 2;
    elf.little = data == 1;
    const uint64_t header_size = elf.wide ? 64 : 52;
    const uint64_t phoff = elf.word(0, 32, 28), shoff = elf.word(0, 40, 32);
    const unsigned base = elf.wide ? 52 : 40;  // e_ehsize
    const uint64_t phentsize = elf.at(base + 2, 2), phnum_field = elf.at(base + 4, 2);
    const uint64_t shentsize = elf.at(base + 6, 2), shnum_field = elf.at(base + 8, 2);
    needed = header_size;
    if (!elf.fits) return 0;  // the header itself is cut
    // Entries shorter than the fields read from them: no table of this kind.
    const uint64_t least_ph = elf.wide ? 56 : 32, least_sh = elf.wide ? 64 : 40;
    if ((phoff != 0 && phnum_field != 0 && phentsize < least_ph) || (shoff != 0 && shentsize < least_sh)) {
        why = "an ELF header whose table entries are too short";
        return 1;
    }
    const uint64_t phnum_or_none = phoff == 0 ? 0 : phnum_field;

    // Section 0 holds the counts that do not fit the header's fields.
    uint64_t shnum = shoff == 0 ? 0 : shnum_field, phnum = phnum_or_none;
    if (shoff != 0 && (shnum_field == 0 || phnum_or_none == MANY_PROGRAM_HEADERS)) {
        ElfReader first = elf;
        const uint64_t count = first.word(shoff, 32, 20), info = first.at(shoff + (elf.wide ? 44 : 28), 4);
        if (!first.fits) {
            needed = std::max(needed, end_of(shoff, shentsize));
            return 0;
        }
        if (shnum_field == 0) shnum = count;
        if (phnum_or_none == MANY_PROGRAM_HEADERS) phnum = info;
    }
    needed = std::max({needed, table_end(phoff, phnum, phentsize), table_end(shoff, shnum, shentsize)});
    if (needed > bytes.size()) return 0;  // a table is cut: its entries cannot be read

    for (uint64_t k = 0; k < phnum; ++k) {
        const uint64_t entry = phoff + k * phentsize;
        needed = std::max(needed, end_of(elf.word(entry, 8, 4), elf.word(entry, 32, 16)));
    }
    for (uint64_t k = 0; k < shnum; ++k) {
        const uint64_t entry = shoff + k * shentsize;
        const uint64_t type = elf.at(entry + 4, 4);
        if (type == SECTION_NULL || type == SECTION_NOBITS) continue;
        needed = std::max(needed, end_of(elf.word(entry, 24, 16), elf.word(entry, 32, 20)));
    }
    return 0;
}

int check_whole_program(std::string_view bytes, std::string& why) {
    uint64_t needed = 0;
    std::string problem;
    if (elf_extent(bytes, needed, problem) != 0) {
        why = "not a program: " + problem;
        return 1;
    }
    if (needed <= bytes.size()) return 0;
    why = "not a whole program: it holds " + std::to_string(bytes.size()) + " bytes, its headers account for " +
          (needed == NO_END ? std::string("more than can be") : std::to_string(needed)) + "; it was cut short";
    return 1;
}
