// The adaptive Huffman tree shared by the LZHUF decoder and encoder.
#include <algorithm>
#include <cstring>

#include "helpformat/lzhuf.h"

namespace lzhuf {

namespace {

// Notes the first node of each small count.
constexpr void note_small_counts(Tree& t) {
    int i = 0;
    for (int k = 0; k < SMALL_COUNTS; ++k) {
        while (t.freq[i] < k) ++i;  // the sentinel ends it
        t.first_at[k] = static_cast<int16_t>(i);
    }
}

constexpr Tree starting_tree() {
    Tree t{};
    for (int i = 0; i < N_CHAR; ++i) {
        t.freq[i] = 1;
        t.son[i] = static_cast<int16_t>(i + T);
        t.prnt[i + T] = static_cast<int16_t>(i);
    }
    for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
        t.freq[j] = static_cast<uint16_t>(t.freq[i] + t.freq[i + 1]);
        t.son[j] = static_cast<int16_t>(i);
        t.prnt[i] = t.prnt[i + 1] = static_cast<int16_t>(j);
    }
    t.freq[T] = 0xFFFF;
    t.prnt[R] = 0;
    note_small_counts(t);
    return t;
}

// Worked out when the program is built: every load starts from it.
constexpr Tree STARTING_TREE = starting_tree();

}  // namespace

void start_huff(Tree& t) { t = STARTING_TREE; }

namespace {

// The last node l after c with freq[l] < k, given that freq[c + 1] < k.
// Most runs of equal counts are short: the first few nodes are looked at
// one by one (the sentinel stops that at the end). Past them, counts being
// in node order, the search gallops, then halves; it stays within the
// nodes and the sentinel whatever the counts.
int last_below(const Tree& t, int c, uint16_t k) {
    constexpr int NEAR = 4;
    for (int l = c + 1; l <= c + NEAR; ++l)
        if (t.freq[l + 1] >= k) return l;
    int lo = c + NEAR + 1, hi = std::min(lo + 1, T), step = 1;
    while (t.freq[hi] < k) {
        lo = hi;
        step *= 2;
        hi = std::min(lo + step, T);
    }
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (t.freq[mid] < k) lo = mid;
        else hi = mid;
    }
    return lo;
}

// Node i's subtree now hangs at node at: its children (or its symbol)
// point up to it.
void adopt(Tree& t, int i, int at) {
    t.prnt[i] = static_cast<int16_t>(at);
    if (i < T) t.prnt[i + 1] = static_cast<int16_t>(at);
}

}  // namespace

void update(Tree& t, int s) {
    if (t.freq[R] == MAX_FREQ) reconst(t);
    int c = t.prnt[s + T];
    do {
        const uint16_t k = ++t.freq[c];
        // Counts are in node order: a node that outgrows its successors
        // trades places with the last of those it passed, which then is
        // the first of count k. Nothing else changes place, so no other
        // first node does.
        if (k > t.freq[c + 1]) {
            const int l = k < SMALL_COUNTS ? t.first_at[k] - 1 : last_below(t, c, k);
            t.freq[c] = t.freq[l];
            t.freq[l] = k;
            const int i = t.son[c];
            const int j = t.son[l];
            adopt(t, i, l);
            adopt(t, j, c);
            t.son[l] = static_cast<int16_t>(i);
            t.son[c] = static_cast<int16_t>(j);
            c = l;
        }
        if (k < SMALL_COUNTS) t.first_at[k] = static_cast<int16_t>(c);
        c = t.prnt[c];
    } while (c != 0);
}

void reconst(Tree& t) {
    // The leaves, in node order, to the front with their counts halved.
    int j = 0;
    for (int i = 0; i < T; ++i) {
        if (t.son[i] >= T) {
            t.freq[j] = static_cast<uint16_t>((t.freq[i] + 1) / 2);
            t.son[j] = t.son[i];
            ++j;
        }
    }
    // Pair them up again, each new node sorted in among those before it.
    for (int i = 0; j < T; i += 2, ++j) {
        const uint16_t f = static_cast<uint16_t>(t.freq[i] + t.freq[i + 1]);
        int k = j - 1;
        while (f < t.freq[k]) --k;
        ++k;
        std::memmove(&t.freq[k + 1], &t.freq[k], (j - k) * sizeof t.freq[0]);
        std::memmove(&t.son[k + 1], &t.son[k], (j - k) * sizeof t.son[0]);
        t.freq[k] = f;
        t.son[k] = static_cast<int16_t>(i);
    }
    for (int i = 0; i < T; ++i) adopt(t, t.son[i], i);
    note_small_counts(t);
}

}  // namespace lzhuf
