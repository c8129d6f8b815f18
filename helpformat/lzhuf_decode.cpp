// The LZHUF decoder: one static set of tree and ring, as help loading needs
// no more.
#include <cstring>

#include "helpformat/lzhuf.h"

namespace lzhuf {

namespace {

Tree tree;
uint8_t ring[N];

// Bits are taken from the top of a 64-bit buffer, most significant bit of
// each byte first; the end of the input reads as zero bytes.
struct BitInput {
    std::FILE* in;
    uint64_t bits = 0;
    int count = 0;
};

void fill(BitInput& b) {
    while (b.count <= 56) {
        int byte = getc_unlocked(b.in);
        if (byte == EOF) byte = 0;
        b.bits |= static_cast<uint64_t>(byte) << (56 - b.count);
        b.count += 8;
    }
}

// Walks down from the root, one bit a level (0 left, 1 right); -1 when the
// walk does not end on a symbol, which a tree built here never does.
int decode_char(BitInput& in) {
    int c = tree.son[R];
    while (c < R) {  // a child is never the root
        if (in.count == 0) fill(in);
        c = tree.son[c + static_cast<int>(in.bits >> 63)];
        in.bits <<= 1;
        --in.count;
    }
    const int s = c - T;
    if (s < 0 || s >= N_CHAR) return -1;
    update(tree, s);
    return s;
}

// A match position, counting back from the byte before the ring position:
// a byte whose prefix gives the upper six bits, then bits up to the lower six.
unsigned decode_position(BitInput& in) {
    if (in.count < 14) fill(in);
    const unsigned first = static_cast<unsigned>(in.bits >> 56);
    const int taken = 8 + d_len[first] - 2;
    const unsigned low = static_cast<unsigned>(in.bits >> (64 - taken)) & 63;
    in.bits <<= taken;
    in.count -= taken;
    return static_cast<unsigned>(d_code[first]) << 6 | low;
}

}  // namespace

void expand(std::FILE* in, uint8_t* out, uint32_t length, Progress progress) {
    start_huff(tree);
    // Matches may reach back before the text: to blanks, or, in the last F
    // places (which the first F bytes fill), to zeros. Every load starts so.
    std::memset(ring, ' ', RING_START);
    std::memset(ring + RING_START, 0, F);
    BitInput bits{in};
    unsigned r = RING_START;
    uint32_t count = 0;
    while (count < length) {
        const int c = decode_char(bits);
        if (c < 0) {
            std::memset(out + count, 0, length - count);
            return;
        }
        if (c < 256) {
            out[count++] = static_cast<uint8_t>(c);
            ring[r] = static_cast<uint8_t>(c);
            r = (r + 1) & (N - 1);
            continue;
        }
        unsigned i = (r - decode_position(bits) - 1) & (N - 1);
        const uint32_t start = count;
        // Symbols 256 to 313 are the lengths 3 to 60.
        uint32_t end = count + static_cast<uint32_t>(c - 255 + THRESHOLD);
        if (end > length) end = length;
        for (; count < end; ++count) {
            const uint8_t b = ring[i];
            i = (i + 1) & (N - 1);
            out[count] = b;
            ring[r] = b;
            r = (r + 1) & (N - 1);
        }
        // A match is shorter than 100, so it holds one multiple at most.
        if (progress) {
            const uint32_t mark = (start + 99) / 100 * 100;
            if (mark < end) progress(mark, length);
        }
    }
}

}  // namespace lzhuf
