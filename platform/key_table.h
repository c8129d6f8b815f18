// PC key codes and the terminal sequences that produce them.
#pragma once
#include <span>

// Library key code of an extended PC key: 256 + its scan code.
constexpr int pc_ext(int scan) { return 256 + scan; }

struct KeySequence {
    const char* bytes;    // what the terminal sends
    int code;             // library key code
    const char* sent_by;  // terminals that send it
};

// Every sequence known without asking the terminal's description.
std::span<const KeySequence> key_sequences();

// Capability names of a terminal description that name keys, with their codes.
struct TerminfoKey {
    const char* capname;
    int code;
};
std::span<const TerminfoKey> terminfo_keys();

// Modifier bits as the xterm-style "CSI 1;m" forms carry them in m - 1.
constexpr int MOD_SHIFT = 1;
constexpr int MOD_ALT = 2;
constexpr int MOD_CTRL = 4;
constexpr int MOD_META = 8;

// The PC code of a key pressed with modifiers (Ctrl wins over Alt, Alt over
// Shift); keys the PC does not tell apart with a modifier keep their code.
int pc_modified_code(int code, int mods);
// The PC code of Alt with the key that sends ch (a letter, digit, Enter,
// Backspace, ...), or 0 when the PC has no such key.
int pc_alt_code(unsigned char ch);
