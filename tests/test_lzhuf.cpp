#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "helpformat/lzhuf.h"

namespace {

using namespace lzhuf;

// What every tree must keep: counts in node order below the sentinel, each
// inner node the sum of its two children, which lie before it and point
// back to it, and every symbol at exactly one leaf, node 0 among them.
void expect_sound(const Tree& t) {
    ASSERT_EQ(t.freq[T], 0xFFFF);
    ASSERT_GE(t.son[0], T);
    std::vector<int> leaves(N_CHAR, 0);
    for (int i = 0; i < T; ++i) {
        if (i > 0) {
            ASSERT_LE(t.freq[i - 1], t.freq[i]) << "node " << i;
        }
        const int s = t.son[i];
        if (s >= T) {
            ASSERT_LT(s - T, N_CHAR);
            ++leaves[s - T];
            ASSERT_EQ(t.prnt[s], i);
            continue;
        }
        ASSERT_LT(s + 1, i) << "node " << i;
        ASSERT_EQ(t.freq[i], t.freq[s] + t.freq[s + 1]) << "node " << i;
        ASSERT_EQ(t.prnt[s], i);
        ASSERT_EQ(t.prnt[s + 1], i);
    }
    for (int s = 0; s < N_CHAR; ++s) ASSERT_EQ(leaves[s], 1) << "symbol " << s;
}

// Mostly a few symbols, as in text, with every symbol now and then.
int skewed_symbol(std::mt19937& rng) {
    return rng() % 4 ? static_cast<int>(rng() % 24) * 13 % N_CHAR : static_cast<int>(rng() % N_CHAR);
}

TEST(LzhufTree, StaysSoundThroughUpdatesAndRebuilds) {
    auto t = std::make_unique<Tree>();
    start_huff(*t);
    expect_sound(*t);
    std::mt19937 rng(9);
    int rebuilds = 0;
    for (int n = 1; n <= 100000; ++n) {
        rebuilds += t->freq[R] == MAX_FREQ;
        update(*t, skewed_symbol(rng));
        if (n % 4999 == 0) {
            ASSERT_NO_FATAL_FAILURE(expect_sound(*t)) << "after " << n;
        }
    }
    EXPECT_GE(rebuilds, 2);
    expect_sound(*t);
}

// Update as first published: the node that outgrows its successors is
// swapped with the last of them found by walking on one node at a time.
void update_by_walking(Tree& t, int s) {
    if (t.freq[R] == MAX_FREQ) reconst(t);
    int c = t.prnt[s + T];
    do {
        const unsigned k = ++t.freq[c];
        if (k > t.freq[c + 1]) {
            int l = c + 1;
            while (k > t.freq[l + 1]) ++l;
            t.freq[c] = t.freq[l];
            t.freq[l] = static_cast<uint16_t>(k);
            const int i = t.son[c];
            t.prnt[i] = static_cast<int16_t>(l);
            if (i < T) t.prnt[i + 1] = static_cast<int16_t>(l);
            const int j = t.son[l];
            t.son[l] = static_cast<int16_t>(i);
            t.prnt[j] = static_cast<int16_t>(c);
            if (j < T) t.prnt[j + 1] = static_cast<int16_t>(c);
            t.son[c] = static_cast<int16_t>(j);
            c = l;
        }
    } while ((c = t.prnt[c]) != 0);
}

bool same_tree(const Tree& a, const Tree& b) {
    return std::equal(std::begin(a.freq), std::end(a.freq), std::begin(b.freq)) &&
           std::equal(std::begin(a.son), std::end(a.son), std::begin(b.son)) &&
           std::equal(std::begin(a.prnt), std::end(a.prnt), std::begin(b.prnt));
}

TEST(LzhufTree, UpdateGivesTheTreeOfThePublishedWalk) {
    auto fast = std::make_unique<Tree>(), walked = std::make_unique<Tree>();
    start_huff(*fast);
    start_huff(*walked);
    std::mt19937 rng(11);
    for (int n = 0; n < 70000; ++n) {
        // Runs of one symbol push it across long runs of equal counts.
        const int s = n % 3000 < 500 ? 7 : skewed_symbol(rng);
        update(*fast, s);
        update_by_walking(*walked, s);
        ASSERT_TRUE(same_tree(*fast, *walked)) << "after " << n + 1 << " updates";
    }
}

TEST(LzhufTree, RebuildHalvesEveryCountRoundingUp) {
    auto t = std::make_unique<Tree>();
    start_huff(*t);
    std::mt19937 rng(4);
    for (int n = 0; n < 20000; ++n) update(*t, skewed_symbol(rng));
    std::vector<int> before(N_CHAR);
    for (int s = 0; s < N_CHAR; ++s) before[s] = t->freq[t->prnt[T + s]];
    reconst(*t);
    expect_sound(*t);
    for (int s = 0; s < N_CHAR; ++s) EXPECT_EQ(t->freq[t->prnt[T + s]], (before[s] + 1) / 2) << "symbol " << s;
}

TEST(LzhufTables, PositionCodeAsPublished) {
    // Upper values and how many first bytes each takes.
    const struct { int first, last, bytes; } runs[] = {
        {0, 0, 32}, {1, 3, 16}, {4, 11, 8}, {12, 23, 4}, {24, 47, 2}, {48, 63, 1}};
    int byte = 0;
    for (const auto& run : runs)
        for (int value = run.first; value <= run.last; ++value)
            for (int k = 0; k < run.bytes; ++k, ++byte) ASSERT_EQ(d_code[byte], value) << "byte " << byte;
    ASSERT_EQ(byte, 256);

    std::map<int, int> lengths;
    for (int b = 0; b < 256; ++b) ++lengths[d_len[b]];
    EXPECT_EQ(lengths, (std::map<int, int>{{3, 32}, {4, 48}, {5, 64}, {6, 48}, {7, 48}, {8, 16}}));

    // The encoder's prefix of each value is the start of the bytes that
    // decode to it.
    for (int b = 0; b < 256; ++b) {
        const int value = d_code[b];
        ASSERT_EQ(p_len[value], d_len[b]) << "byte " << b;
        ASSERT_EQ(p_code[value] >> (8 - p_len[value]), b >> (8 - d_len[b])) << "byte " << b;
    }
}

std::vector<uint32_t> marks;
void record_mark(uint32_t count, uint32_t) { marks.push_back(count); }

// Packs text and expands it again, noting where progress was reported.
std::string expand_noting_marks(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> stream = compress(bytes, text.size());
    std::FILE* in = fmemopen(stream.data(), stream.size(), "rb");
    std::string out(text.size(), '\0');
    marks.clear();
    expand(in, reinterpret_cast<uint8_t*>(out.data()), static_cast<uint32_t>(out.size()), record_mark);
    std::fclose(in);
    return out;
}

std::string distinct_bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(i);
    return s;
}

TEST(LzhufProgress, ReportedOnlyWhileAMatchIsCopiedAtMultiplesOf100) {
    const struct {
        const char* name;
        std::string text;
        std::vector<uint32_t> marks;
    } cases[] = {
        {"literals only", distinct_bytes(99), {}},
        {"literals past 100 and 200, then matches", distinct_bytes(250) + std::string(200, 'x'), {300, 400}},
        {"a first match, copying the ring's blanks", std::string(50, ' ') + "Index", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expand_noting_marks(c.text), c.text);
        EXPECT_EQ(marks, c.marks);
    }
}

}  // namespace
