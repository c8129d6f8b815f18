/*
 * Maps the byte sequences terminals send to PC key codes, and works out the code a key has with
 * Shift, Ctrl or Alt. The decoder in key_decode.cpp matches input against these sequences together
 * with the strings the terminal's own description gives for the capability names. A sequence that
 * carries its modifiers as a number is first reduced to its plain form, and that form's code goes
 * through pc_modified_code. A plain character after ESC goes through pc_alt_code instead. The
 * tables are constant, so no call depends on an earlier one.
 */
#include "platform/key_table.h"

namespace {

// F1 to F10 must stay consecutive, because pc_modified_code uses code - F1 as an index. F11 and
// F12 lie outside that run and have rows in modified instead.
constexpr int F1 = pc_ext(0x3B), F2 = pc_ext(0x3C), F3 = pc_ext(0x3D), F4 = pc_ext(0x3E),
              F5 = pc_ext(0x3F), F6 = pc_ext(0x40), F7 = pc_ext(0x41), F8 = pc_ext(0x42),
              F9 = pc_ext(0x43), F10 = pc_ext(0x44), F11 = pc_ext(0x85), F12 = pc_ext(0x86);
constexpr int HOME = pc_ext(0x47), UP = pc_ext(0x48), PGUP = pc_ext(0x49), LEFT = pc_ext(0x4B),
              CENTRE = pc_ext(0x4C), RIGHT = pc_ext(0x4D), END = pc_ext(0x4F), DOWN = pc_ext(0x50),
              PGDN = pc_ext(0x51), INS = pc_ext(0x52), DEL = pc_ext(0x53);
constexpr int SHIFT_TAB = pc_ext(0x0F);
// Each starts a run of ten codes: SHIFT_F1 + 2 is Shift-F3 (0x56), CTRL_F1 + 9 is Ctrl-F10 (0x67).
constexpr int SHIFT_F1 = pc_ext(0x54), CTRL_F1 = pc_ext(0x5E);
// These keep no fixed distance from the plain keys (LEFT 0x4B becomes 0x73, UP 0x48 becomes 0x8D),
// hence a table rather than arithmetic.
constexpr int CTRL_LEFT = pc_ext(0x73), CTRL_RIGHT = pc_ext(0x74), CTRL_END = pc_ext(0x75),
              CTRL_PGDN = pc_ext(0x76), CTRL_HOME = pc_ext(0x77), CTRL_PGUP = pc_ext(0x84),
              CTRL_UP = pc_ext(0x8D), CTRL_DOWN = pc_ext(0x91), CTRL_INS = pc_ext(0x92),
              CTRL_DEL = pc_ext(0x93);

constexpr const char* ALL = "xterm, rxvt, VT220, Linux console, tmux/screen";
constexpr const char* XTERM = "xterm, tmux/screen";
constexpr const char* XTERM_APP = "xterm, VT220, tmux/screen (application mode)";
constexpr const char* RXVT = "rxvt";
constexpr const char* RXVT_LINUX = "rxvt, Linux console";
constexpr const char* VT220_LINUX = "VT220, Linux console, tmux/screen";
constexpr const char* LINUX = "Linux console";

// The longest match wins, so an entry that begins another one is held back until more bytes or the
// escape delay settle it. Plain rows also serve modified_key: ESC [ 15 ; 5 ~ is looked up as ESC [
// 15 ~, which gives F5 and then Ctrl-F5 (0x62). The Linux ESC [ [ rows are needed because
// control_length would end such a sequence at the second bracket and leave its letter to be typed.
constexpr KeySequence sequences[] = {
    {"\x7f", 8, "xterm, rxvt, Linux console, tmux/screen (Backspace as DEL)"},
    {"\b", 8, "VT220 and terminals set to send ^H for Backspace"},

    {"\033[A", UP, ALL}, {"\033[B", DOWN, ALL}, {"\033[C", RIGHT, ALL}, {"\033[D", LEFT, ALL},
    {"\033OA", UP, XTERM_APP}, {"\033OB", DOWN, XTERM_APP},
    {"\033OC", RIGHT, XTERM_APP}, {"\033OD", LEFT, XTERM_APP},
    {"\033[H", HOME, XTERM}, {"\033[F", END, XTERM},
    {"\033OH", HOME, XTERM_APP}, {"\033OF", END, XTERM_APP},
    {"\033[1~", HOME, VT220_LINUX}, {"\033[4~", END, VT220_LINUX},
    {"\033[7~", HOME, RXVT}, {"\033[8~", END, RXVT},
    {"\033[2~", INS, ALL}, {"\033[3~", DEL, ALL}, {"\033[5~", PGUP, ALL}, {"\033[6~", PGDN, ALL},
    {"\033[E", CENTRE, "xterm (keypad 5)"}, {"\033OE", CENTRE, "xterm (keypad 5, application mode)"},
    {"\033[G", CENTRE, "Linux console (keypad 5)"},
    {"\033[Z", SHIFT_TAB, "xterm, rxvt, Linux console, tmux/screen"},

    {"\033OP", F1, "xterm, VT220 (PF1), tmux/screen"}, {"\033OQ", F2, "xterm, VT220 (PF2), tmux/screen"},
    {"\033OR", F3, "xterm, VT220 (PF3), tmux/screen"}, {"\033OS", F4, "xterm, VT220 (PF4), tmux/screen"},
    {"\033[11~", F1, "rxvt, older xterm"}, {"\033[12~", F2, "rxvt, older xterm"},
    {"\033[13~", F3, "rxvt, older xterm"}, {"\033[14~", F4, "rxvt, older xterm"},
    {"\033[15~", F5, "xterm, rxvt, tmux/screen"},
    {"\033[[A", F1, LINUX}, {"\033[[B", F2, LINUX}, {"\033[[C", F3, LINUX},
    {"\033[[D", F4, LINUX}, {"\033[[E", F5, LINUX},
    {"\033[17~", F6, ALL}, {"\033[18~", F7, ALL}, {"\033[19~", F8, ALL},
    {"\033[20~", F9, ALL}, {"\033[21~", F10, ALL},
    {"\033[23~", F11, "xterm, rxvt, Linux console, tmux/screen"},
    {"\033[24~", F12, "xterm, rxvt, Linux console, tmux/screen"},
    {"\033[25~", SHIFT_F1 + 2, RXVT_LINUX}, {"\033[26~", SHIFT_F1 + 3, RXVT_LINUX},
    {"\033[28~", SHIFT_F1 + 4, RXVT_LINUX}, {"\033[29~", SHIFT_F1 + 5, RXVT_LINUX},
    {"\033[31~", SHIFT_F1 + 6, RXVT_LINUX}, {"\033[32~", SHIFT_F1 + 7, RXVT_LINUX},
    {"\033[33~", SHIFT_F1 + 8, RXVT_LINUX}, {"\033[34~", SHIFT_F1 + 9, RXVT_LINUX},

    {"\033[11^", CTRL_F1, RXVT}, {"\033[12^", CTRL_F1 + 1, RXVT}, {"\033[13^", CTRL_F1 + 2, RXVT},
    {"\033[14^", CTRL_F1 + 3, RXVT}, {"\033[15^", CTRL_F1 + 4, RXVT}, {"\033[17^", CTRL_F1 + 5, RXVT},
    {"\033[18^", CTRL_F1 + 6, RXVT}, {"\033[19^", CTRL_F1 + 7, RXVT}, {"\033[20^", CTRL_F1 + 8, RXVT},
    {"\033[21^", CTRL_F1 + 9, RXVT}, {"\033[23^", pc_ext(0x89), RXVT}, {"\033[24^", pc_ext(0x8A), RXVT},
    {"\033Oa", CTRL_UP, RXVT}, {"\033Ob", CTRL_DOWN, RXVT},
    {"\033Oc", CTRL_RIGHT, RXVT}, {"\033Od", CTRL_LEFT, RXVT},
    {"\033[a", UP, "rxvt (Shift)"}, {"\033[b", DOWN, "rxvt (Shift)"},
    {"\033[c", RIGHT, "rxvt (Shift)"}, {"\033[d", LEFT, "rxvt (Shift)"},
    {"\033[2^", CTRL_INS, RXVT}, {"\033[3^", CTRL_DEL, RXVT}, {"\033[5^", CTRL_PGUP, RXVT},
    {"\033[6^", CTRL_PGDN, RXVT}, {"\033[7^", CTRL_HOME, RXVT}, {"\033[8^", CTRL_END, RXVT},
    {"\033[2$", INS, "rxvt (Shift)"}, {"\033[3$", DEL, "rxvt (Shift)"},
    {"\033[5$", PGUP, "rxvt (Shift)"}, {"\033[6$", PGDN, "rxvt (Shift)"},
    {"\033[7$", HOME, "rxvt (Shift)"}, {"\033[8$", END, "rxvt (Shift)"},
    {"\033[23$", pc_ext(0x87), "rxvt (Shift-F11)"}, {"\033[24$", pc_ext(0x88), "rxvt (Shift-F12)"},

    {"\033OM", 13, "xterm, VT220, rxvt (keypad Enter, application mode)"},
    {"\033Oj", '*', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ok", '+', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ol", ',', "VT220 (keypad, application mode)"},
    {"\033Om", '-', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033On", '.', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Oo", '/', "xterm, rxvt (keypad, application mode)"},
    {"\033Op", '0', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Oq", '1', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Or", '2', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Os", '3', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ot", '4', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ou", '5', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ov", '6', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ow", '7', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Ox", '8', "xterm, VT220, rxvt (keypad, application mode)"},
    {"\033Oy", '9', "xterm, VT220, rxvt (keypad, application mode)"},
};

// At equal length a string found under these names beats the built-in row. decode_add_terminfo
// skips one-byte strings, so a one-byte kbs leaves Backspace to the table above. The 5 in names
// such as kLFT5 is the xterm modifier number: 5 - 1 = 4, MOD_CTRL.
constexpr TerminfoKey terminfo_names[] = {
    {"kf1", F1}, {"kf2", F2}, {"kf3", F3}, {"kf4", F4}, {"kf5", F5}, {"kf6", F6},
    {"kf7", F7}, {"kf8", F8}, {"kf9", F9}, {"kf10", F10}, {"kf11", F11}, {"kf12", F12},
    {"kcuu1", UP}, {"kcud1", DOWN}, {"kcub1", LEFT}, {"kcuf1", RIGHT},
    {"khome", HOME}, {"kend", END}, {"kpp", PGUP}, {"knp", PGDN},
    {"kich1", INS}, {"kdch1", DEL}, {"kcbt", SHIFT_TAB}, {"kbs", 8}, {"kent", 13}, {"kb2", CENTRE},
    {"kLFT5", CTRL_LEFT}, {"kRIT5", CTRL_RIGHT}, {"kUP5", CTRL_UP}, {"kDN5", CTRL_DOWN},
    {"kHOM5", CTRL_HOME}, {"kEND5", CTRL_END}, {"kPRV5", CTRL_PGUP}, {"kNXT5", CTRL_PGDN},
};

// A key's PC codes with Shift, Ctrl and Alt.
struct Modified {
    // Full key codes, not bare scan codes. A column that repeats base means the modifier makes no
    // difference.
    int base, shift, ctrl, alt;
};

// The first row with a matching base decides, so a base belongs here once. SHIFT_TAB is itself a
// base: ESC [ 1 ; 5 Z reaches it through ESC [ Z and gives 0x94.
constexpr Modified modified[] = {
    {UP, UP, CTRL_UP, pc_ext(0x98)},         {DOWN, DOWN, CTRL_DOWN, pc_ext(0xA0)},
    {LEFT, LEFT, CTRL_LEFT, pc_ext(0x9B)},   {RIGHT, RIGHT, CTRL_RIGHT, pc_ext(0x9D)},
    {HOME, HOME, CTRL_HOME, pc_ext(0x97)},   {END, END, CTRL_END, pc_ext(0x9F)},
    {PGUP, PGUP, CTRL_PGUP, pc_ext(0x99)},   {PGDN, PGDN, CTRL_PGDN, pc_ext(0xA1)},
    {INS, INS, CTRL_INS, pc_ext(0xA2)},      {DEL, DEL, CTRL_DEL, pc_ext(0xA3)},
    {CENTRE, CENTRE, pc_ext(0x8F), CENTRE},  {SHIFT_TAB, SHIFT_TAB, pc_ext(0x94), pc_ext(0xA5)},
    {F11, pc_ext(0x87), pc_ext(0x89), pc_ext(0x8B)},
    {F12, pc_ext(0x88), pc_ext(0x8A), pc_ext(0x8C)},
};

// Alt with a character: the scan code of the key that types it.
int alt_scan(unsigned char ch) {
    // Index plus 0x10 is the scan code: 'a' at 14 gives 0x1E, 'z' at 28 gives 0x2C. The two zero
    // bytes hold the places of 0x1D and 0x2A, so the keys after them keep the right index.
    static constexpr const char rows[] = "qwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./";
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
    // Digits have Alt codes of their own, outside the rows scheme: '5' gives 0x7C.
    if (ch >= '1' && ch <= '9') return 0x78 + (ch - '1');
    switch (ch) {
    case '0': return 0x81;
    case '-': return 0x82;
    case '=': return 0x83;
    case 27: return 0x01;
    case 8: case 0x7f: return 0x0E;
    case '\t': return 0xA5;
    // Without this case a zero byte would match the filler at index 13 and come back as 0x1D.
    case 0: return 0;
    default: break;
    }
    // The length comes from sizeof, less the terminator, because a string function would stop at
    // the first filler.
    for (int i = 0; i < static_cast<int>(sizeof rows) - 1; ++i)
        if (rows[i] == static_cast<char>(ch)) return 0x10 + i;
    return 0;
}

}  // namespace

// The spans view arrays with static lifetime, so callers may keep them.
std::span<const KeySequence> key_sequences() { return sequences; }
std::span<const TerminfoKey> terminfo_keys() { return terminfo_names; }

int pc_modified_code(int code, int mods) {
    // Meta counts as Alt: ESC [ 1 ; 9 A carries 9 - 1 = 8 and gives Alt-Up.
    if (mods & MOD_META) mods |= MOD_ALT;
    if (code >= F1 && code <= F10) {
        int i = code - F1;
        if (mods & MOD_CTRL) return CTRL_F1 + i;
        // The Alt run starts right after Ctrl-F10, so Alt-F5 is 0x6C.
        if (mods & MOD_ALT) return pc_ext(0x68) + i;
        if (mods & MOD_SHIFT) return SHIFT_F1 + i;
        return code;
    }
    // A code that is already modified, such as CTRL_UP from rxvt, is no row's base and drops
    // through unchanged.
    for (const Modified& m : modified) {
        if (m.base != code) continue;
        if (mods & MOD_CTRL) return m.ctrl;
        if (mods & MOD_ALT) return m.alt;
        if (mods & MOD_SHIFT) return m.shift;
        return code;
    }
    // Keypad rows yield plain characters: Alt with keypad Enter turns 13 into 256 + 0x1C, while
    // '*' has no Alt code and stays '*'.
    if ((mods & MOD_ALT) && code > 0 && code < 256) {
        int alt = pc_alt_code(static_cast<unsigned char>(code));
        if (alt) return alt;
    }
    return code;
}

int pc_alt_code(unsigned char ch) {
    // alt_scan knows no space; a 0 here would make decode_escape send Esc and then a space.
    if (ch == ' ') return ' ';
    int scan = alt_scan(ch);
    // The test keeps "no such key" at 0, since pc_ext(0) would be 256. On 0, decode_escape sends
    // Esc alone and decodes the character next.
    return scan ? pc_ext(scan) : 0;
}
