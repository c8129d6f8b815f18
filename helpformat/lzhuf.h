// LZHUF: LZSS over a 4096-byte ring whose literals and match lengths are
// coded with an adaptive Huffman tree, and whose match positions carry
// their upper six bits in a fixed prefix code. The tree and the tables are
// shared by the decoder (help loading) and the encoder (the help packer).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace lzhuf {

inline constexpr int N = 4096;                    // ring size
inline constexpr int F = 60;                      // longest match
inline constexpr int THRESHOLD = 2;               // matches are THRESHOLD + 1 to F long
inline constexpr int N_CHAR = 256 - THRESHOLD + F;  // 256 literals + 58 lengths
inline constexpr int T = 2 * N_CHAR - 1;          // tree nodes
inline constexpr int R = T - 1;                   // the root
inline constexpr uint16_t MAX_FREQ = 0x8000;      // root count that halves the tree
inline constexpr int RING_START = N - F;          // first ring position written

// The position code: the upper six bits of a match position take a prefix
// of 3 to 8 bits; so many of the 64 values take each length, shortest first.
inline constexpr int CODES_OF_LENGTH[6] = {1, 3, 8, 12, 24, 16};

struct PositionTables {
    // Indexed by the first byte of a coded position: its upper six bits and
    // the length of their prefix, after which come the six lower bits.
    std::array<uint8_t, 256> d_code{}, d_len{};
    // The encoder's side, indexed by the upper six bits: the first byte
    // that decodes to them and the length of their prefix.
    std::array<uint8_t, 64> p_code{}, p_len{};
};

constexpr PositionTables build_position_tables() {
    PositionTables t;
    int byte = 0, value = 0;
    for (int bits = 3; bits <= 8; ++bits) {
        for (int n = 0; n < CODES_OF_LENGTH[bits - 3]; ++n, ++value) {
            t.p_code[value] = static_cast<uint8_t>(byte);
            t.p_len[value] = static_cast<uint8_t>(bits);
            for (int k = 0; k < 1 << (8 - bits); ++k, ++byte) {
                t.d_code[byte] = static_cast<uint8_t>(value);
                t.d_len[byte] = static_cast<uint8_t>(bits);
            }
        }
    }
    return t;
}

inline constexpr PositionTables POSITION = build_position_tables();
inline constexpr const std::array<uint8_t, 256>& d_code = POSITION.d_code;
inline constexpr const std::array<uint8_t, 256>& d_len = POSITION.d_len;
inline constexpr const std::array<uint8_t, 64>& p_code = POSITION.p_code;
inline constexpr const std::array<uint8_t, 64>& p_len = POSITION.p_len;

// Counts below this have their first node noted.
inline constexpr int SMALL_COUNTS = 128;

// The adaptive tree. Nodes are kept in order of count; son[i] >= T marks a
// leaf of symbol son[i] - T, otherwise son[i] and son[i] + 1 are the
// children. prnt[T + s] is the leaf node of symbol s; freq[T] is a sentinel.
// first_at[k] is the first node whose count is k or more (T for none), for
// the small counts, which long runs of nodes share.
struct Tree {
    uint16_t freq[T + 1];
    int16_t son[T];
    int16_t prnt[T + N_CHAR];
    int16_t first_at[SMALL_COUNTS];
};

void start_huff(Tree& t);
// Counts one more use of symbol s, keeping the nodes in order.
void update(Tree& t, int s);
// Halves every count and rebuilds the tree.
void reconst(Tree& t);

// Called while a match is copied, at each output count that is a multiple
// of 100, before that byte is counted.
using Progress = void (*)(uint32_t count, uint32_t length);

// Expands exactly length bytes into out from the bit stream read from in;
// past the end of the input every bit reads as 0. Uses the one static
// decoder state.
void expand(std::FILE* in, uint8_t* out, uint32_t length, Progress progress);

// The same a part at a time: expand_begin sets the one static state going,
// and each expand_to expands on until at least until bytes of the length
// are out (a match is not cut short to stop there) and returns how many
// are; in is read from as they need it, so it stays open until the whole
// length is out. The bytes come out as expand gives them, whatever the
// parts; bytes past those out may already have been written.
void expand_begin(std::FILE* in, uint8_t* out, uint32_t length, Progress progress);
uint32_t expand_to(uint32_t until);

// The bit stream for data, padded with zero bits to a whole byte.
std::vector<uint8_t> compress(const uint8_t* data, std::size_t size);

}  // namespace lzhuf
