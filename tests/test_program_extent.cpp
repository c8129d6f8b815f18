// The length an ELF file's headers account for, on headers built by hand in
// both classes and byte orders (test_amortacfg cuts the calculator itself).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "amortacfg/program_extent.h"

namespace {

// An ELF file being built: fields put at their offsets in its byte order.
struct ElfBuilder {
    std::string bytes;
    bool little;

    void put(std::size_t at, uint64_t value, unsigned size) {
        if (bytes.size() < at + size) bytes.resize(at + size, '\0');
        for (unsigned k = 0; k < size; ++k) {
            const unsigned shift = 8 * (little ? k : size - 1 - k);
            bytes[at + k] = static_cast<char>(value >> shift & 0xFF);
        }
    }
};

struct Segment {
    uint64_t offset, size;
};
struct Section {
    uint32_t type;
    uint64_t offset, size;
};

// A file of length bytes with a header, a program header table at phoff
// and a section header table at shoff (0: none).
std::string elf_file(bool wide, bool little, std::size_t length, uint64_t phoff, const std::vector<Segment>& segments,
                     uint64_t shoff, const std::vector<Section>& sections) {
    ElfBuilder elf{std::string(length, '\0'), little};
    elf.bytes.replace(0, 4, "\x7F" "ELF");
    elf.put(4, wide ? 2 : 1, 1);
    elf.put(5, little ? 1 : 2, 1);
    elf.put(6, 1, 1);
    const unsigned word = wide ? 8 : 4, base = wide ? 52 : 40;
    const unsigned phentsize = wide ? 56 : 32, shentsize = wide ? 64 : 40;
    elf.put(wide ? 32 : 28, phoff, word);
    elf.put(wide ? 40 : 32, shoff, word);
    elf.put(base, wide ? 64 : 52, 2);
    elf.put(base + 2, phentsize, 2);
    elf.put(base + 4, segments.size(), 2);
    elf.put(base + 6, shentsize, 2);
    elf.put(base + 8, sections.size(), 2);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const std::size_t at = phoff + k * phentsize;
        elf.put(at, 1, 4);  // PT_LOAD
        elf.put(at + (wide ? 8 : 4), segments[k].offset, word);
        elf.put(at + (wide ? 32 : 16), segments[k].size, word);
    }
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const std::size_t at = shoff + k * shentsize;
        elf.put(at + 4, sections[k].type, 4);
        elf.put(at + (wide ? 24 : 16), sections[k].offset, word);
        elf.put(at + (wide ? 32 : 20), sections[k].size, word);
    }
    elf.bytes.resize(length);
    return elf.bytes;
}

constexpr uint32_t PROGBITS = 1, NOBITS = 8;

}  // namespace

TEST(ProgramExtent, CountsEveryTableSegmentAndSection) {
    const struct {
        const char* name;
        bool wide, little;
        std::size_t length;
        uint64_t phoff;
        std::vector<Segment> segments;
        uint64_t shoff;
        std::vector<Section> sections;
        uint64_t needed;
    } cases[] = {
        // 64 + 2 x 56 = 176 for the program headers; the segment ends at 100 + 900.
        // 64 + 2 x 56 = 176 for the program headers; the segment ends at 100 + 900.
        {"64-bit, segments last", true, true, 1000, 64, {{0, 500}, {100, 900}}, 0, {}, 1000},
        // The section headers at 2000: 3 x 64 more; a section without bytes in the file does not count.
        {"64-bit, section headers last", true, true, 2192, 64, {{0, 1200}}, 2000,
         {{0, 0, 0}, {PROGBITS, 1200, 800}, {NOBITS, 1200, 1000000}}, 2192},
        // A section past every segment: 3000 + 500, beyond the table's end at 1500 + 2 x 64.
        {"64-bit big-endian, a section last", true, false, 3500, 64, {{0, 1000}}, 1500,
         {{0, 0, 0}, {PROGBITS, 3000, 500}}, 3500},
        // 52 + 32: the header and one program header; the section table at 400 ends at 400 + 2 x 40.
        {"32-bit big-endian", false, false, 480, 52, {{0, 300}}, 400, {{0, 0, 0}, {PROGBITS, 300, 100}}, 480},
        {"32-bit, the header only", false, true, 52, 0, {}, 0, {}, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = elf_file(c.wide, c.little, c.length, c.phoff, c.segments, c.shoff, c.sections);
        uint64_t needed = 0;
        std::string why;
        ASSERT_EQ(elf_extent(bytes, needed, why), 0) << why;
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(check_whole_program(bytes, why), 0) << why;
        // One byte less is a file cut short.
        EXPECT_EQ(check_whole_program(bytes.substr(0, bytes.size() - 1), why), 1);
        EXPECT_EQ(why, "not a whole program: it holds " + std::to_string(c.length - 1) +
                           " bytes, its headers account for " + std::to_string(c.needed) + "; it was cut short");
    }
}

TEST(ProgramExtent, RefusesWhatIsNoElfFile) {
    const struct {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"#!/bin/sh\necho not a program\n", "not a program: no ELF header at its start"},
        {"\x7F" "ELF", "not a program: no ELF header at its start"},
        {std::string("\x7F" "ELF\x03\x01\x01", 7) + std::string(60, '\0'),
         "not a program: an ELF header of a kind this does not read"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(check_whole_program(c.bytes, why), 1);
        EXPECT_EQ(why, c.why);
    }
    // A section table whose entries are shorter than a section header.
    std::string bytes = elf_file(true, true, 400, 0, {}, 200, {{0, 0, 0}});
    bytes[58] = 16;  // e_shentsize
    std::string why;
    EXPECT_EQ(check_whole_program(bytes, why), 1);
    EXPECT_EQ(why, "not a program: an ELF header whose table entries are too short");
}

// Past 65279 sections the header's count is 0 and section 0's size holds it.
TEST(ProgramExtent, ReadsTheSectionCountFromSectionZero) {
    std::string bytes = elf_file(true, true, 1000 + 3 * 64, 0, {}, 1000, {{0, 0, 0}, {PROGBITS, 64, 10}, {0, 0, 0}});
    bytes[60] = 0;  // e_shnum
    bytes[1000 + 32] = 3;  // section 0's sh_size
    uint64_t needed = 0;
    std::string why;
    ASSERT_EQ(elf_extent(bytes, needed, why), 0) << why;
    EXPECT_EQ(needed, 1000u + 3 * 64);
    bytes[1000 + 32] = 4;
    ASSERT_EQ(elf_extent(bytes, needed, why), 0) << why;
    EXPECT_EQ(needed, 1000u + 4 * 64);
}
