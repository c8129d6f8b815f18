// The LZHUF decoder: one static state (tree, input block, where the output
// stands), as help loading needs no more. The text is its own history: a
// match is copied from the output already written, and only a match that
// reaches back before the text reads the ring's starting bytes.
#include <bit>
#include <cstring>

#include "helpformat/lzhuf.h"

namespace lzhuf {

namespace {

constexpr int BLOCK = 4096;
constexpr int PEEK = 8;   // bytes one peek reads
// Bits a peek holds for certain: 64 less the seven that may already be
// taken of its first byte.
constexpr int PEEK_BITS = 57;

// The input, read a block at a time. Bits are numbered from the start of
// the block, most significant bit of each byte first; past the end of the
// file every byte reads as 0.
struct BitInput {
    std::FILE* in = nullptr;
    uint8_t bytes[BLOCK + PEEK] = {};
    uint32_t size = 0;     // bytes of the block read
    uint32_t bit = 0;      // the next bit
    bool ended = false;
};

// Moves what is left of the block to its front and reads on behind it.
[[gnu::noinline]] void read_block(BitInput& b) {
    const uint32_t at = b.bit >> 3;
    const uint32_t left = b.size - at;
    std::memmove(b.bytes, b.bytes + at, left);
    b.bit &= 7;
    b.size = left;
    if (!b.ended) {
        const size_t got = std::fread(b.bytes + left, 1, BLOCK + PEEK - left, b.in);
        b.size += static_cast<uint32_t>(got);
        if (got < BLOCK + PEEK - left) b.ended = true;
    }
    if (b.size < PEEK) {
        std::memset(b.bytes + b.size, 0, PEEK - b.size);
        b.size = PEEK;
    }
}

// Makes sure at least PEEK bytes from the next bit's byte are in the block.
inline void refill(BitInput& b) {
    if ((b.bit >> 3) + PEEK > b.size) read_block(b);
}

// The next 64 bits, of which the first PEEK_BITS are the stream's; refill
// first.
inline uint64_t peek(const BitInput& b) {
    uint64_t w;
    std::memcpy(&w, b.bytes + (b.bit >> 3), sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w << (b.bit & 7);
}

struct State {
    Tree tree;
    BitInput input;
    uint8_t* out = nullptr;
    uint32_t length = 0;
    uint32_t count = 0;        // bytes expanded
    uint32_t mark = 0;         // the next progress mark not yet passed
    Progress progress = nullptr;
};

State state;

// Walks down from the root, one bit a level (0 left, 1 right); -1 when the
// walk does not end on a symbol, which a tree built here never does. A
// peek is deep enough: the counts of a tree kept in order grow at least as
// the Fibonacci numbers from a leaf up, so a root of at most MAX_FREQ lies
// no more than 21 levels above any leaf.
int decode_char(BitInput& in) {
    refill(in);
    // A marker bit just below the sure bits: where it stands at the end
    // tells how many were taken, and it is gone when more were.
    uint64_t w = (peek(in) & ~((uint64_t{1} << (64 - PEEK_BITS)) - 1)) | uint64_t{1} << (63 - PEEK_BITS);
    const Tree& t = state.tree;
    int c = t.son[R];
    while (c < R) {  // a child is never the root
        c = t.son[c + static_cast<int>(w >> 63)];
        w <<= 1;
    }
    const int s = c - T;
    if (w == 0 || s < 0 || s >= N_CHAR) return -1;
    in.bit += static_cast<uint32_t>(std::countr_zero(w) - (63 - PEEK_BITS));
    update(state.tree, s);
    return s;
}

// A match position, counting back from the byte before the one to come: a
// byte whose prefix gives the upper six bits, then bits up to the lower six.
unsigned decode_position(BitInput& in) {
    refill(in);
    const uint64_t w = peek(in);
    const unsigned first = static_cast<unsigned>(w >> 56);
    const int taken = 8 + d_len[first] - 2;
    const unsigned low = static_cast<unsigned>(w >> (64 - taken)) & 63;
    in.bit += static_cast<uint32_t>(taken);
    return static_cast<unsigned>(d_code[first]) << 6 | low;
}

// The ring's starting bytes, at from (< 0) bytes before the text: blanks,
// and zeros in the last F places of the ring, which the text's first F
// bytes take over.
inline uint8_t before_text(int from) { return from < F - N ? 0 : ' '; }

// Copies the match of distance back into out from count to end.
void copy_match(uint8_t* out, uint32_t count, uint32_t end, uint32_t length, unsigned back) {
    if (count < back) {
        for (; count < end; ++count) {
            const int from = static_cast<int>(count) - static_cast<int>(back);
            out[count] = from < 0 ? before_text(from) : out[from];
        }
        return;
    }
    uint8_t* to = out + count;
    const uint8_t* from = to - back;
    const uint32_t n = end - count;
    // Eight bytes at a time where the source lies a word back or more and
    // the bytes written beyond the match (which later bytes overwrite) are
    // still inside the text.
    if (back >= 8 && count + ((n + 7) & ~7u) <= length) {
        for (uint32_t i = 0; i < n; i += 8) std::memcpy(to + i, from + i, 8);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace

void expand_begin(std::FILE* in, uint8_t* out, uint32_t length, Progress progress) {
    start_huff(state.tree);
    BitInput& b = state.input;
    b.in = in;
    b.size = 0;
    b.bit = 0;
    b.ended = false;
    state.out = out;
    state.length = length;
    state.count = 0;
    state.mark = 0;
    state.progress = progress;
}

uint32_t expand_to(uint32_t until) {
    State& st = state;
    uint8_t* const out = st.out;
    const uint32_t length = st.length;
    if (until > length) until = length;
    uint32_t count = st.count;
    while (count < until) {
        const int c = decode_char(st.input);
        if (c < 0) {
            std::memset(out + count, 0, length - count);
            count = length;
            break;
        }
        if (c < 256) {
            out[count++] = static_cast<uint8_t>(c);
            continue;
        }
        const unsigned back = decode_position(st.input) + 1;
        const uint32_t start = count;
        // Symbols 256 to 313 are the lengths 3 to 60.
        uint32_t end = count + static_cast<uint32_t>(c - 255 + THRESHOLD);
        if (end > length) end = length;
        copy_match(out, count, end, length, back);
        count = end;
        // A match is shorter than 100, so it holds one multiple at most.
        if (st.progress) {
            while (st.mark < start) st.mark += 100;
            if (st.mark < end) st.progress(st.mark, length);
        }
    }
    st.count = count;
    return count;
}

void expand(std::FILE* in, uint8_t* out, uint32_t length, Progress progress) {
    expand_begin(in, out, length, progress);
    expand_to(length);
}

}  // namespace lzhuf
