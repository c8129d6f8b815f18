// The LZHUF encoder: greedy matching with one step of lookahead over hash
// chains, coded with the same adaptive tree as the decoder.
#include <algorithm>
#include <cstring>
#include <memory>

#include "helpformat/lzhuf.h"

namespace lzhuf {

namespace {

// Bits go out most significant first, whole bytes at a time.
class BitOutput {
public:
    void put(uint32_t value, int n) {  // the low n bits of value, n <= 24
        pending_ = pending_ << n | (value & ((1u << n) - 1));
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            bytes_.push_back(static_cast<uint8_t>(pending_ >> count_));
        }
        pending_ &= (1u << count_) - 1;
    }
    std::vector<uint8_t> finish() {
        if (count_) bytes_.push_back(static_cast<uint8_t>(pending_ << (8 - count_)));
        count_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t pending_ = 0;
    int count_ = 0;
};

// The path from the root to symbol s's leaf, then the count of s.
void encode_char(Tree& t, BitOutput& out, int s) {
    int path[T];
    int depth = 0;
    for (int k = t.prnt[s + T]; k != R; k = t.prnt[k]) path[depth++] = k - t.son[t.prnt[k]];
    while (depth > 0) out.put(static_cast<uint32_t>(path[--depth]), 1);
    update(t, s);
}

void encode_position(BitOutput& out, unsigned position) {
    const unsigned upper = position >> 6;
    out.put(p_code[upper] >> (8 - p_len[upper]), p_len[upper]);
    out.put(position & 63, 6);
}

struct Match {
    int length = 0;
    int distance = 0;  // 1 to N: the source lies that many bytes back
};

// Positions of the history (the blanks the ring starts with, then the data)
// chained by the hash of their first three bytes, newest first.
class MatchFinder {
public:
    MatchFinder(const std::vector<uint8_t>& history)
        : h_(history), head_(HASH_SIZE, -1), prev_(history.size(), -1) {}

    void insert(int pos) {
        if (pos + 2 >= size()) return;
        const unsigned key = hash(pos);
        prev_[pos] = head_[key];
        head_[key] = pos;
    }

    // The longest match for pos, the nearest of equal ones. Sources stay in
    // the window and never reach before the blanks.
    Match find(int pos) const {
        Match best;
        const int longest = std::min(F, size() - pos);
        if (longest <= THRESHOLD) return best;
        const int oldest = std::max(pos - N, 0);
        int steps = MAX_CHAIN;
        for (int cand = head_[hash(pos)]; cand >= oldest && steps-- > 0; cand = prev_[cand]) {
            int len = 0;
            while (len < longest && h_[cand + len] == h_[pos + len]) ++len;
            if (len > best.length) {
                best = {len, pos - cand};
                if (len == longest) break;
            }
        }
        return best;
    }

private:
    static constexpr int HASH_SIZE = 1 << 15;
    static constexpr int MAX_CHAIN = 1024;

    int size() const { return static_cast<int>(h_.size()); }
    unsigned hash(int pos) const {
        return (h_[pos] << 10 ^ h_[pos + 1] << 5 ^ h_[pos + 2]) & (HASH_SIZE - 1);
    }

    const std::vector<uint8_t>& h_;
    std::vector<int> head_;
    std::vector<int> prev_;
};

}  // namespace

std::vector<uint8_t> compress(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> history(RING_START + size, ' ');
    if (size) std::memcpy(history.data() + RING_START, data, size);
    const int total = static_cast<int>(history.size());

    auto tree = std::make_unique<Tree>();
    start_huff(*tree);
    BitOutput out;
    MatchFinder finder(history);
    for (int pos = 0; pos < RING_START; ++pos) finder.insert(pos);

    int pos = RING_START;
    Match cur = finder.find(pos);
    while (pos < total) {
        finder.insert(pos);
        if (cur.length > THRESHOLD) {
            // A longer match one byte on is worth a literal first.
            const Match next = finder.find(pos + 1);
            if (next.length <= cur.length) {
                encode_char(*tree, out, 255 - THRESHOLD + cur.length);
                encode_position(out, static_cast<unsigned>(cur.distance - 1));
                for (int k = 1; k < cur.length; ++k) finder.insert(pos + k);
                pos += cur.length;
                cur = finder.find(pos);
                continue;
            }
            encode_char(*tree, out, history[pos++]);
            cur = next;
            continue;
        }
        encode_char(*tree, out, history[pos++]);
        cur = finder.find(pos);
    }
    return out.finish();
}

}  // namespace lzhuf
