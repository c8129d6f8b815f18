// Terminal input bytes to key codes and mouse events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decode.h"
#include "platform/platform.h"
#include "testkit/headless.h"

namespace {

// Decodes bytes and returns the key codes that came out and the bytes used.
struct Decoded {
    std::vector<int> keys;
    size_t used;
};

Decoded decode(const std::string& bytes, bool final = true) {
    size_t used = decode_input(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), final);
    std::vector<int> keys;
    while (kb_ready()) {
        uint16_t word = kb_bios_read();
        keys.push_back((word & 0xFF) ? (word & 0xFF) : 256 + (word >> 8));
    }
    return {keys, used};
}

class KeyDecode : public ::testing::Test {
protected:
    void SetUp() override { headless_begin(); }
};

struct Case {
    const char* family;
    std::string bytes;
    std::vector<int> keys;
};

const std::vector<Case> cases = {
    {"xterm CSI", "\033[A", {328}}, {"xterm CSI", "\033[B", {336}},
    {"xterm CSI", "\033[C", {333}}, {"xterm CSI", "\033[D", {331}},
    {"xterm CSI", "\033[H", {327}}, {"xterm CSI", "\033[F", {335}},
    {"xterm CSI", "\033[2~", {338}}, {"xterm CSI", "\033[3~", {339}},
    {"xterm CSI", "\033[5~", {329}}, {"xterm CSI", "\033[6~", {337}},
    {"xterm CSI", "\033[15~", {319}}, {"xterm CSI", "\033[21~", {324}},
    {"xterm SS3", "\033OP", {315}}, {"xterm SS3", "\033OQ", {316}},
    {"xterm SS3", "\033OR", {317}}, {"xterm SS3", "\033OS", {318}}, {"xterm CSI", "\033[18~", {321}},
    {"application cursor", "\033OA", {328}}, {"application cursor", "\033OD", {331}},
    {"application cursor", "\033OH", {327}}, {"application cursor", "\033OF", {335}},
    {"Linux console", "\033[[A", {315}}, {"Linux console", "\033[[B", {316}},
    {"Linux console", "\033[[E", {319}}, {"Linux console", "\033[1~", {327}},
    {"Linux console", "\033[4~", {335}},
    {"rxvt", "\033[11~", {315}}, {"rxvt", "\033[7~", {327}}, {"rxvt", "\033[8~", {335}},
    {"rxvt", "\033Od", {371}}, {"rxvt", "\033Oc", {372}}, {"rxvt", "\033[5^", {388}},
    {"rxvt", "\033[6^", {374}}, {"rxvt", "\033[7^", {375}}, {"rxvt", "\033[8^", {373}},
    {"VT220", "\033[17~", {320}}, {"VT220", "\033[19~", {322}}, {"VT220", "\033[20~", {323}},
    {"modifiers", "\033[1;5D", {371}}, {"modifiers", "\033[1;5C", {372}},
    {"modifiers", "\033[1;5H", {375}}, {"modifiers", "\033[1;5F", {373}},
    {"modifiers", "\033[5;5~", {388}}, {"modifiers", "\033[6;5~", {374}},
    {"modifiers", "\033[1;2P", {256 + 0x54}}, {"modifiers", "\033[15;5~", {256 + 0x62}},
    {"modifiers", "\033[1;3A", {256 + 0x98}}, {"modifiers", "\033[1;2A", {328}},
    {"modifiers", "\033O5D", {371}}, {"modifiers", "\033[1;9C", {256 + 0x9D}},
    {"Shift-Tab", "\033[Z", {271}},
    {"Alt by ESC prefix", "\033x", {301}}, {"Alt by ESC prefix", "\033m", {306}},
    {"Alt by ESC prefix", "\033q", {272}}, {"Alt by ESC prefix", "\033M", {306}},
    {"Alt by ESC prefix", "\0331", {376}}, {"Alt by ESC prefix", "\0330", {385}},
    {"Alt by ESC prefix", "\033\033OP", {256 + 0x68}}, {"Alt by ESC prefix", "\033[", {256 + 0x1A}},
    {"Backspace", "\x7f", {8}}, {"Backspace", "\b", {8}},
    {"plain", "a\r\t", {'a', 13, 9}}, {"plain", "\x01\x19", {1, 25}}, {"plain", "\033[Ab", {328, 'b'}},
    {"typed UTF-8", "\xc3\xa9", {0x82}},
    {"lone ESC", "\033", {27}}, {"two ESC", "\033\033", {27, 27}},
};

TEST_F(KeyDecode, EverySequenceFamilyGivesItsKeyCode) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + ": " + c.bytes.substr(1));
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.keys, c.keys);
        EXPECT_EQ(d.used, c.bytes.size());
    }
}

TEST_F(KeyDecode, AltByTheMetaBitWhenNotUtf8) {
    decode_set_utf8(false);
    EXPECT_EQ(decode("\xf8").keys, std::vector<int>{301});   // 'x' | 0x80
    EXPECT_EQ(decode("\xb1").keys, std::vector<int>{376});   // '1' | 0x80
}

// A terminal that sends Alt as the meta bit (xterm's default) in a UTF-8
// stream: the bytes that start no character, or a character that never
// comes, are Alt keys; whole characters stay characters.
TEST_F(KeyDecode, AltByTheMetaBitInAUtf8Stream) {
    const Case meta[] = {
        {"Alt-M", "\xed", {306}},
        {"Alt-X", "\xf8", {301}},
        {"Alt-A", "\xe1", {256 + 0x1E}},
        {"Alt-M then x", "\xedx", {306, 'x'}},
        {"a character", "\xc3\xad", {0xA1}},
    };
    for (const Case& c : meta) {
        SCOPED_TRACE(c.family);
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.keys, c.keys);
        EXPECT_EQ(d.used, c.bytes.size());
    }
    // The rest of a character may still come until the escape delay is over.
    EXPECT_EQ(decode("\xe1", false).used, 0u);
}

// A terminal that sets the eighth bit for Alt and encodes the result as
// UTF-8 (xterm's default behind a terminal multiplexer): Alt-M comes as
// "\xed" ('m' | 0x80). A letter or digit with the meta bit is queued with both
// readings, the code page 437 character (0 where there is none) and the
// Alt key; the reader picks one. Other characters have one reading.
struct MetaCase {
    const char* what;
    std::string bytes;
    int word;   // the character's key word
    int alt;    // the Alt key's word
};

TEST_F(KeyDecode, LetterOrDigitWithTheMetaBitHasBothReadings) {
    const MetaCase cases[] = {
        {"U+00ED is Alt-M", "\xc3\xad", 0xA1, 0x3200},
        {"U+00F8 is Alt-X, no code page 437 form", "\xc3\xb8", 0, 0x2D00},
        {"U+00C1 is Alt-A (Shift)", "\xc3\x81", 0, 0x1E00},
        {"U+00E9 is Alt-I", "\xc3\xa9", 0x82, 0x1700},
        {"U+00B1 is Alt-1", "\xc2\xb1", 0xF1, 0x7800},
        {"U+00B0 is Alt-0", "\xc2\xb0", 0xF8, 0x8100},
        {"U+00E0 is '`' with the bit: a character only", "\xc3\xa0", 0x85, 0},
        {"U+00DF is '_' with the bit: a character only", "\xc3\x9f", 0xE1, 0},
        {"U+00A3 is '#' with the bit: a character only", "\xc2\xa3", 0x9C, 0},
        {"U+20AC is past the meta range", "\xe2\x82\xac", 0, 0},
    };
    for (const MetaCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_input(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), true),
                  c.bytes.size());
        uint16_t word = 0, alt = 0;
        const bool queued = kb_take(&word, &alt);
        EXPECT_EQ(queued, c.word != 0 || c.alt != 0);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(alt, c.alt);
        EXPECT_FALSE(kb_take(&word, &alt));
    }
    // The BIOS reading: the character, or the Alt key where there is none.
    EXPECT_EQ(decode("\xc3\xad\xc3\xb8").keys, (std::vector<int>{0xA1, 301}));
}

TEST_F(KeyDecode, IncompleteSequenceWaitsUntilFinal) {
    for (const std::string bytes : {"\033", "\033[", "\033[1;5", "\033O", "\033[[", "\033[<0;10"}) {
        SCOPED_TRACE(bytes.substr(1));
        Decoded d = decode(bytes, false);
        EXPECT_EQ(d.used, 0u);
        EXPECT_TRUE(d.keys.empty());
    }
    Decoded d = decode("a\033[1;5", false);
    EXPECT_EQ(d.used, 1u);
    EXPECT_EQ(d.keys, std::vector<int>{'a'});
}

TEST_F(KeyDecode, EscThenFinalIsTheEscKey) {
    EXPECT_TRUE(decode("\033", false).keys.empty());
    EXPECT_EQ(decode("\033", true).keys, std::vector<int>{27});
}

struct MouseNow {
    int x, y, held;
};

MouseNow mouse_now() {
    MouseNow m{};
    m.held = mouse_status(&m.x, &m.y);
    return m;
}

TEST_F(KeyDecode, SgrMouseReportsWithTheCentringOffset) {
    decode_set_screen(11, 3, true);
    decode("\033[<0;11;3M");                       // left press at screen (1, 1)
    MouseNow m = mouse_now();
    EXPECT_EQ(m.held, 1);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    decode("\033[<32;20;7M");                      // motion with left held
    m = mouse_now();
    EXPECT_EQ(m.held, 1);
    EXPECT_EQ(m.x, (20 - 11) * 8);
    EXPECT_EQ(m.y, (7 - 3) * 8);
    decode("\033[<0;21;7m");                       // release
    EXPECT_EQ(mouse_now().held, 0);
    int x, y;
    EXPECT_EQ(mouse_release(0, &x, &y), 1);
    EXPECT_EQ(x, (21 - 11) * 8);
    EXPECT_EQ(y, (7 - 3) * 8);
    EXPECT_EQ(mouse_release(0, &x, &y), 0);
}

TEST_F(KeyDecode, X10MouseReleaseLetsGoOfEveryButton) {
    decode("\033[M\x20\x25\x23");            // left press at (5, 3)
    decode("\033[M\x22\x25\x23");            // right press too
    EXPECT_EQ(mouse_now().held, 3);
    decode("\033[M\x23\x26\x24");            // release at (6, 4)
    EXPECT_EQ(mouse_now().held, 0);
    int x, y;
    EXPECT_EQ(mouse_release(0, &x, &y), 1);
    EXPECT_EQ(x, 5 * 8);
    EXPECT_EQ(y, 3 * 8);
    EXPECT_EQ(mouse_release(1, &x, &y), 1);
}

TEST_F(KeyDecode, SgrMouseButtonsAndPlainMotion) {
    struct {
        std::string bytes;
        int held;
    } steps[] = {
        {"\033[<2;5;5M", 2},    // right press
        {"\033[<1;5;5M", 6},    // middle press too
        {"\033[<2;5;5m", 4},    // right release
        {"\033[<1;5;5m", 0},
        {"\033[<35;9;8M", 0},   // motion, no button
    };
    for (const auto& s : steps) {
        Decoded d = decode(s.bytes);
        EXPECT_TRUE(d.keys.empty());
        EXPECT_EQ(mouse_now().held, s.held) << s.bytes.substr(1);
    }
    MouseNow m = mouse_now();
    EXPECT_EQ(m.x, 8 * 8);
    EXPECT_EQ(m.y, 7 * 8);
    int x, y;
    EXPECT_EQ(mouse_release(1, &x, &y), 1);
    EXPECT_EQ(mouse_release(2, &x, &y), 1);
}

TEST_F(KeyDecode, WheelNotchesOnTheScreenOnly) {
    decode_set_screen(11, 3, true);   // screen cell (1, 1) is terminal cell (11, 3)
    struct {
        const char* what;
        std::string bytes;
        int notches;
    } cases[] = {
        {"SGR up", "\033[<64;20;7M", -1},
        {"SGR down", "\033[<65;20;7M", 1},
        {"SGR down with Shift, Alt and Ctrl", "\033[<93;20;7M", 1},
        {"SGR three notches", "\033[<65;20;7M\033[<65;20;7M\033[<64;20;7M\033[<65;20;7M", 2},
        {"a release is no notch", "\033[<65;20;7m", 0},
        {"sideways", "\033[<66;20;7M\033[<67;20;7M", 0},
        {"motion with the wheel", "\033[<97;20;7M", 0},
        {"in the margin", "\033[<65;10;7M\033[<65;20;2M", 0},
        {"X10 up", "\033[M\x60\x34\x27", -1},
        {"X10 down", "\033[M\x61\x34\x27", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(decode(c.bytes).keys.empty());
        EXPECT_EQ(mouse_wheel_turns(), c.notches);
        EXPECT_EQ(mouse_now().held, 0);   // the wheel holds no button
    }
    decode_set_screen(11, 3, false);      // the size notice is up
    decode("\033[<65;20;7M");
    EXPECT_EQ(mouse_wheel_turns(), 0);
}

// While the size notice is up keys are dropped, but for Ctrl-L, which
// draws the notice again.
TEST_F(KeyDecode, OnlyCtrlLGetsThroughTheSizeNotice) {
    decode_set_screen(1, 1, false);
    EXPECT_EQ(decode("a\x0c\r\033[A\xc3\xad").keys, std::vector<int>{12});
    decode_set_screen(1, 1, true);
    EXPECT_EQ(decode("a\x0c").keys, (std::vector<int>{'a', 12}));
}

}  // namespace
