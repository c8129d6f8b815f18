#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpview/helpfile.h"
#include "helpview/progress.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"
#include "testkit/alloc_hook.h"
#include "testkit/headless.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

std::vector<uint8_t> from_hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A header announcing length, then the stream.
std::vector<uint8_t> help_file(uint16_t length, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> file(HLX_SIGNATURE, HLX_SIGNATURE + HLX_SIGNATURE_SIZE);
    file.push_back(static_cast<uint8_t>(length & 0xFF));
    file.push_back(static_cast<uint8_t>(length >> 8));
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

std::vector<uint8_t> pack(const std::string& text) {
    return hlx_pack(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Words and lines the way a help text has them.
std::string help_like_text(size_t size, unsigned seed) {
    static const char* words[] = {"the", "loan", "payment", "interest", "rate", "~ypress~u", "Enter", "period",
                                  "of", "amount", "and", "schedule", "to", "balance", "F2", "a", "field"};
    std::mt19937 rng(seed);
    std::string text = "Calculator Help\n";
    while (text.size() < size) {
        if (rng() % 40 == 0) text += "@" + std::string(1, static_cast<char>('A' + rng() % 26)) + "BCp RET\n";
        std::string line;
        while (line.size() < 60) line += std::string(words[rng() % std::size(words)]) + " ";
        text += line + "\r\n";
    }
    text.resize(size);
    return text;
}

std::string random_bytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

size_t big_allocation_limit;
void* small_allocations_only(std::size_t bytes) { return bytes < big_allocation_limit ? std::malloc(bytes) : nullptr; }

class HelpFile : public ScreenTest {
protected:
    // Something on the screen for the progress box to cover.
    static void cover_screen() { vidfill(0xB1, 0x1E); }
    void TearDown() override {
        set_alloc_hook(nullptr);
        while (wncurrent) wnclose(wncurrent, nullptr);
    }

    struct Loaded {
        bool text;
        uint16_t length;
        std::string bytes;
    };

    // helpload, which must leave the screen and the windows as it found them.
    Loaded load(const std::string& path) {
        const Cells before = snapshot();
        uint16_t length = 12345;
        char* text = helpload(path.c_str(), &length);
        EXPECT_EQ(differences(before, snapshot()), 0);
        EXPECT_EQ(wncurrent, nullptr);
        EXPECT_EQ(wnlist, nullptr);
        Loaded r{text != nullptr, length, text ? std::string(text, length) : std::string()};
        mem_free(text);
        return r;
    }

    // The bar of the progress box.
    static std::string bar() { return text(32, 12, 17); }
    static std::string cells(const char* c, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += c;
        return s;
    }

    TempDir dir;
};

TEST_F(HelpFile, PackedFilesLoadBackUnchanged) {
    cover_screen();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a help text", help_like_text(20000, 1)},
        {"one byte", "A"},
        {"one byte repeated to the longest text", std::string(65535, 'A')},
        {"random bytes", random_bytes(30000, 2)},
        {"random bytes, the longest text", random_bytes(65535, 3)},
        {"the longest help text", help_like_text(65535, 4)},
        {"a text starting with blanks", std::string(70, ' ') + help_like_text(3000, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(dir.write("case.hlx", pack(c.text)));
        ASSERT_TRUE(r.text);
        EXPECT_EQ(r.length, c.text.size());
        EXPECT_TRUE(r.bytes == c.text);
    }
}

TEST_F(HelpFile, TextsCompress) {
    cover_screen();
    EXPECT_LT(pack(help_like_text(20000, 1)).size(), 20000u / 3);
    EXPECT_LT(pack(std::string(65535, 'A')).size(), 2000u);
}

// Streams written bit by bit: each symbol's code in the tree as the stream
// has built it so far, then for a match its position (prefix, six bits).
TEST_F(HelpFile, HandMadeStreams) {
    cover_screen();
    const struct {
        const char* name;
        const char* stream;
        uint16_t length;
        std::string text;
    } cases[] = {
        // 'x' 00000100; symbol 313 00000100; position 0 000 000000.
        {"a match from position 0 repeats the byte before it", "04040000", 61, std::string(61, 'x')},
        {"a match running past the length stops there", "04040000", 10, std::string(10, 'x')},
        // Symbol 256 10001100; position 0.
        {"symbol 256 is a match of 3, here of the ring's blanks", "8c0000", 3, "   "},
        // 'a' 111000110; 'b' 111000111; symbol 256 010001100; position 1 000 000001.
        {"position 1 reaches two bytes back", "f6fba30020", 5, "ababa"},
        // Symbol 313 11000101; position 4035 11111111 000011.
        {"the ring's first byte is a blank, 4036 places back", "c5ff0c", 60, std::string(60, ' ')},
        // Symbol 256 10001100; position 4095 11111111 111111.
        {"the ring's last 60 places start as zeros", "8cfffc", 3, std::string(3, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(dir.write("made.hlx", help_file(c.length, from_hex(c.stream))));
        ASSERT_TRUE(r.text);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.bytes, c.text);
    }
}

TEST_F(HelpFile, EveryLoadStartsFromTheSameRing) {
    cover_screen();
    // The first load writes 'x' over the ring's last places; the second
    // still finds the zeros there.
    EXPECT_EQ(load(dir.write("x.hlx", help_file(61, from_hex("04040000")))).bytes, std::string(61, 'x'));
    EXPECT_EQ(load(dir.write("tail.hlx", help_file(3, from_hex("8cfffc")))).bytes, std::string(3, '\0'));
}

TEST_F(HelpFile, FilesThatAreNoHelpFiles) {
    cover_screen();
    const std::vector<uint8_t> good = pack("Help\n@NDXp\nText\n");
    struct Case {
        std::string name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"no such file", dir.file("missing.hlx")},
        {"a folder", dir.path},
        {"an empty file", dir.write("empty.hlx", "")},
        {"shorter than the header", dir.write("short.hlx", std::vector<uint8_t>(good.begin(), good.begin() + 12))},
        {"length 0", dir.write("zero.hlx", help_file(0, {}))},
        {"length 0 before a stream", dir.write("zero2.hlx", help_file(0, from_hex("04040000")))},
    };
    for (int i = 0; i < HLX_SIGNATURE_SIZE; ++i) {
        std::vector<uint8_t> bad = good;
        bad[i] ^= 0x20;
        cases.push_back({"signature byte " + std::to_string(i), dir.write("sig" + std::to_string(i) + ".hlx", bad)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.path);
        EXPECT_FALSE(r.text);
        EXPECT_EQ(r.length, 0);
    }
    EXPECT_TRUE(load(dir.write("good.hlx", good)).text);
}

// The header says which of its failures a file that is no help file has;
// the length is the 16 bits after the signature, low byte first.
TEST_F(HelpFile, TheHeaderSaysWhatIsWrongWithIt) {
    cover_screen();
    const std::string signature(HLX_SIGNATURE, HLX_SIGNATURE_SIZE);
    const struct {
        const char* name;
        std::string bytes;
        HlxHeader result;
        uint16_t length;
    } cases[] = {
        {"empty", "", HlxHeader::short_file, 0},
        {"signature alone", signature, HlxHeader::short_file, 0},
        {"one length byte", signature + "\x05", HlxHeader::short_file, 0},
        {"another signature", std::string("HLXHELPFILF\x05\x00", 13), HlxHeader::no_signature, 0},
        {"lower-case signature", std::string("hlxhelpfile\x05\x00", 13), HlxHeader::no_signature, 0},
        {"length 0", signature + std::string("\x00\x00", 2), HlxHeader::no_text, 0},
        {"length 5", signature + std::string("\x05\x00", 2), HlxHeader::ok, 5},
        {"length 0x1234", signature + "\x34\x12", HlxHeader::ok, 0x1234},
        {"length 65535", signature + "\xff\xff" + "stream", HlxHeader::ok, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* in = std::fopen(dir.write("header.hlx", c.bytes).c_str(), "rb");
        ASSERT_TRUE(in);
        uint16_t length = 77;
        EXPECT_EQ(hlx_read_header(in, &length), c.result);
        EXPECT_EQ(length, c.length);
        std::fclose(in);
    }
}

TEST_F(HelpFile, NoMemoryForTheTextGivesItsLength) {
    cover_screen();
    const std::string path = dir.write("big.hlx", pack(help_like_text(5000, 6)));
    big_allocation_limit = 5000;
    set_alloc_hook(small_allocations_only);
    const Loaded r = load(path);
    EXPECT_FALSE(r.text);
    EXPECT_EQ(r.length, 5000);
}

TEST_F(HelpFile, NoMemoryForTheProgressBoxEndsTheProgram) {
    cover_screen();
    const std::string path = dir.write("help.hlx", pack("Help\n"));
    fatalon = 0;
    big_allocation_limit = 0;
    set_alloc_hook(small_allocations_only);
    uint16_t length;
    EXPECT_EXIT(helpload(path.c_str(), &length), testing::ExitedWithCode(1), "Fatal Error\\.\\.\\.wnopen\nOut of Memory");
}

TEST_F(HelpFile, AStreamEndingEarlyReadsOnAsZeroBits) {
    cover_screen();
    const std::string text = help_like_text(5000, 7);
    std::vector<uint8_t> file = pack(text);
    file.resize(HLX_HEADER_SIZE + (file.size() - HLX_HEADER_SIZE) / 2);
    const Loaded cut = load(dir.write("cut.hlx", file));
    file.resize(file.size() + 4000, 0);
    const Loaded zeros = load(dir.write("zeros.hlx", file));
    ASSERT_TRUE(cut.text);
    EXPECT_EQ(cut.length, 5000);
    EXPECT_EQ(cut.bytes, zeros.bytes);
    EXPECT_EQ(cut.bytes.substr(0, 1000), text.substr(0, 1000));
    EXPECT_NE(cut.bytes, text);
}

int open_files() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) n += entry.exists() ? 1 : 0;
    return n;
}

// helpload_first, then helpload_more on to each stop and to the end: every
// part as the text has it, the screen as it was after each, the file open
// only while some of the text is not out.
TEST_F(HelpFile, TextsLoadInParts) {
    cover_screen();
    const struct {
        const char* name;
        std::string text;
        std::vector<uint16_t> stops;
    } cases[] = {
        {"a help text", help_like_text(20000, 8), {HELPLOAD_FIRST, 3000, 3001, 12000}},
        {"random bytes, the longest text", random_bytes(65535, 9), {5000, 65534}},
        {"a text shorter than the first part", "Help\n@NDXp\nText\n", {}},
    };
    const int files_before = open_files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("parts.hlx", pack(c.text));
        const Cells before = snapshot();
        uint16_t length = 0;
        char* text = helpload_first(path.c_str(), &length);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(length, c.text.size());
        const uint16_t first = helpload_more(0);
        EXPECT_GE(first, std::min<size_t>(HELPLOAD_FIRST, c.text.size()));
        if (c.text.size() > HELPLOAD_FIRST + 60u) {
            EXPECT_LT(first, c.text.size());  // the rest is left for later
            EXPECT_EQ(open_files(), files_before + 1);
        }
        EXPECT_EQ(std::string(text, first), c.text.substr(0, first));
        for (uint16_t stop : c.stops) {
            const uint16_t ready = helpload_more(stop);
            EXPECT_GE(ready, stop);
            EXPECT_EQ(std::string(text, ready), c.text.substr(0, ready)) << "stop " << stop;
            EXPECT_EQ(differences(before, snapshot()), 0);
            EXPECT_EQ(wncurrent, nullptr);
        }
        EXPECT_EQ(helpload_more(UINT16_MAX), c.text.size());
        EXPECT_TRUE(std::string(text, length) == c.text);
        EXPECT_EQ(differences(before, snapshot()), 0);
        EXPECT_EQ(wnlist, nullptr);
        EXPECT_EQ(open_files(), files_before);
        mem_free(text);
    }
}

// The decoder is one: a load that follows one left unfinished expands the
// rest of that text first.
TEST_F(HelpFile, ALoadFinishesTheTextLeftUnfinished) {
    cover_screen();
    const std::string first_text = help_like_text(30000, 10), second_text = help_like_text(9000, 11);
    const std::string first_path = dir.write("first.hlx", pack(first_text));
    uint16_t length = 0;
    char* first = helpload_first(first_path.c_str(), &length);
    ASSERT_NE(first, nullptr);
    ASSERT_LT(helpload_more(0), first_text.size());
    const Loaded second = load(dir.write("second.hlx", pack(second_text)));
    EXPECT_TRUE(std::string(first, length) == first_text);
    EXPECT_TRUE(second.bytes == second_text);
    mem_free(first);
}

// The rest comes behind the progress box too: with no memory for it, the
// program ends as at the first load. Nothing left to expand opens no box.
TEST_F(HelpFile, TheRestLoadsBehindTheProgressBox) {
    cover_screen();
    const std::string path = dir.write("help.hlx", pack(help_like_text(20000, 12)));
    std::vector<char*> texts;
    const auto rest_without_memory = [&](uint16_t until) {
        set_alloc_hook(nullptr);
        uint16_t length;
        texts.push_back(helpload_first(path.c_str(), &length));
        fatalon = 0;
        big_allocation_limit = 0;
        set_alloc_hook(small_allocations_only);
        return helpload_more(until);
    };
    EXPECT_EXIT(rest_without_memory(UINT16_MAX), testing::ExitedWithCode(1), "Fatal Error\\.\\.\\.wnopen\nOut of Memory");
    EXPECT_EQ(rest_without_memory(0), rest_without_memory(HELPLOAD_FIRST));
    set_alloc_hook(nullptr);
    EXPECT_EQ(helpload_more(UINT16_MAX), 20000);
    for (char* text : texts) mem_free(text);
}

// The progress box of "Loading File...": 17 by 2 inside a double frame,
// centred (columns 31 to 49, rows 10 to 13), a bar of 15 cells from
// column 33.

TEST_F(HelpFile, ProgressOpensTheBoxWithAnEmptyBar) {
    WNREC* box = wnprogress(0, "Loading File...");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(wncurrent, box);
    EXPECT_EQ(row_text(9), "");
    EXPECT_EQ(row_text(10), std::string(30, ' ') + "╔═════════════════╗");
    EXPECT_EQ(row_text(11), std::string(30, ' ') + "║ Loading File... ║");
    EXPECT_EQ(row_text(12), std::string(30, ' ') + "║ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ ║");
    EXPECT_EQ(row_text(13), std::string(30, ' ') + "╚═════════════════╝");
    EXPECT_EQ(row_text(14), "");
    EXPECT_EQ(attr(33, 11), clrtab[CLR_ATTENTION]);
    EXPECT_EQ(attr(33, 12), clrtab[CLR_PROGRESS]);
    EXPECT_EQ(attr(47, 12), clrtab[CLR_PROGRESS]);
    EXPECT_EQ(attr(48, 12), clrtab[CLR_DLG_TEXT]);
    EXPECT_FALSE(headless_cursor().visible);
}

TEST_F(HelpFile, ProgressFillsUpToThePercent) {
    wnprogress(0, "Loading File...");
    const struct {
        int percent;
        int filled;
    } steps[] = {{6, 0}, {7, 1}, {50, 7}, {50, 7}, {99, 14}, {100, 15}, {250, 15}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.percent);
        wnprogress(s.percent, nullptr);
        EXPECT_EQ(bar(), " " + cells("█", s.filled) + cells("▒", 15 - s.filled) + " ");
    }
    EXPECT_EQ(attr(47, 12), clrtab[CLR_PROGRESS]);
}

TEST_F(HelpFile, ProgressDrawsOnlyTheCellsNewlyFilled) {
    wnprogress(0, "Loading File...");
    wnprogress(40, nullptr);
    vidputc('Z', 2, 2, 0x07);  // a filled cell, overwritten
    wnprogress(60, nullptr);
    EXPECT_EQ(ch(33, 12), 'Z');
    EXPECT_EQ(ch(41, 12), 219);
    EXPECT_EQ(ch(42, 12), 177);
}

TEST_F(HelpFile, ProgressNothingToFillWithoutABox) {
    EXPECT_EQ(wnprogress(50, nullptr), nullptr);
    EXPECT_EQ(row_text(12), "");
}

}  // namespace
