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
// back to it, every symbol at exactly one leaf, node 0 among them, and the
// first node of each small count noted.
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
    // Nodes being in order of count, the first of count k or more comes
    // after all those of less.
    for (int k = 1; k < SMALL_COUNTS; ++k) {
        const auto below = std::count_if(std::begin(t.freq), std::begin(t.freq) + T, [k](uint16_t f) { return f < k; });
        ASSERT_EQ(t.first_at[k], below) << "count " << k;
    }
}

// Mostly a few symbols, as in text, with every symbol now and then.
int skewed_symbol(std::mt19937& rng) {
    return rng() % 4 ? static_cast<int>(rng() % 24) * 13 % N_CHAR : static_cast<int>(rng() % N_CHAR);
}

TEST(Lzhuf, TreeStaysSoundThroughUpdatesAndRebuilds) {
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

TEST(Lzhuf, TreeUpdateGivesTheTreeOfThePublishedWalk) {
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

TEST(Lzhuf, TreeRebuildHalvesEveryCountRoundingUp) {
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

TEST(Lzhuf, TablesPositionCodeAsPublished) {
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

// The decoder as first published, from the stream in memory: a bit at a
// time down the tree, the tree updated by walking (above), every byte
// also written into the ring, matches copied from the ring.
std::vector<uint8_t> expand_as_published(const std::vector<uint8_t>& stream, uint32_t length) {
    auto t = std::make_unique<Tree>();
    start_huff(*t);
    std::vector<uint8_t> ring(N, ' ');
    std::fill(ring.begin() + RING_START, ring.end(), 0);
    size_t bit = 0;
    auto next_bit = [&] {
        const int b = bit / 8 < stream.size() ? stream[bit / 8] >> (7 - bit % 8) & 1 : 0;
        ++bit;
        return b;
    };
    std::vector<uint8_t> out;
    unsigned r = RING_START;
    while (out.size() < length) {
        int c = t->son[R];
        while (c < T) c = t->son[c + next_bit()];
        const int s = c - T;
        update_by_walking(*t, s);
        if (s < 256) {
            out.push_back(static_cast<uint8_t>(s));
            ring[r++ & (N - 1)] = static_cast<uint8_t>(s);
            continue;
        }
        unsigned first = 0;
        for (int k = 0; k < 8; ++k) first = first << 1 | next_bit();
        unsigned position = first;
        for (int k = 0; k < d_len[first] - 2; ++k) position = position << 1 | next_bit();
        position = static_cast<unsigned>(d_code[first]) << 6 | (position & 63);
        unsigned i = r - position - 1;
        for (int k = 0; k < s - 253 && out.size() < length; ++k) {
            const uint8_t b = ring[i++ & (N - 1)];
            out.push_back(b);
            ring[r++ & (N - 1)] = b;
        }
    }
    return out;
}

// expand, or expand_begin and then expand_to at each of the stops.
std::vector<uint8_t> expand_stream(const std::vector<uint8_t>& stream, uint32_t length,
                                   const std::vector<uint32_t>& stops = {}) {
    std::vector<uint8_t> copy = stream;
    copy.push_back(0);  // fmemopen wants room
    std::FILE* in = fmemopen(copy.data(), stream.size(), "rb");
    std::vector<uint8_t> out(length);
    if (stops.empty()) {
        expand(in, out.data(), length, nullptr);
    } else {
        expand_begin(in, out.data(), length, nullptr);
        uint32_t done = 0;
        for (uint32_t stop : stops) {
            const uint32_t now = expand_to(stop);
            EXPECT_GE(now, std::min(stop, length)) << "stop " << stop;
            EXPECT_GE(now, done);
            done = now;
        }
        EXPECT_EQ(expand_to(length), length);
    }
    std::fclose(in);
    return out;
}

std::vector<uint8_t> random_stream(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> s(size);
    for (auto& b : s) b = static_cast<uint8_t>(rng());
    return s;
}

// Streams the encoder never makes: any bits decode to something, and to
// the same as the published decoder gives, matches into the ring's blanks
// and zeros and the stream's end (zero bits on) included.
TEST(Lzhuf, DecodeAnyStreamGivesWhatThePublishedDecoderGives) {
    const struct {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t length;
    } cases[] = {
        {"random bits, longer than one read", random_stream(20000, 1), 65535},
        {"random bits running out early", random_stream(300, 2), 4000},
        {"all one bits", std::vector<uint8_t>(9000, 0xFF), 30000},
        {"all zero bits", std::vector<uint8_t>(10, 0), 65535},
        {"alternating bits", std::vector<uint8_t>(5000, 0x55), 20000},
        {"an empty stream", {}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> expected = expand_as_published(c.stream, c.length);
        ASSERT_EQ(expand_stream(c.stream, c.length), expected);
    }
}

std::string skewed_text(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) {
        const unsigned pick = rng() % 10;
        if (pick < 6) s += static_cast<char>("etaoin shrdlu"[rng() % 13]);
        else if (pick < 9) s += std::string(rng() % 70, static_cast<char>('a' + rng() % 3));  // runs past the longest match
        else s += static_cast<char>(rng());
    }
    s.resize(size);
    return s;
}

// Packed and expanded again, whole and in parts, as the published decoder
// also gives it. One symbol 65535 times drives the root count to the
// rebuild twice over.
TEST(Lzhuf, DecodeTextsComeBackWholeOrInParts) {
    const struct {
        const char* name;
        std::string text;
        std::vector<uint32_t> stops;
    } cases[] = {
        {"random bytes", [] {
             std::mt19937 rng(5);
             std::string s(65535, '\0');
             for (char& ch : s) ch = static_cast<char>(rng());
             return s;
         }(), {1, 4096, 4097, 40000}},
        {"skewed bytes and long runs", skewed_text(65535, 6), {0, 59, 60, 61, 100, 8191, 65534}},
        {"one byte repeated", std::string(65535, 'x'), {3, 33000}},
        {"blanks the ring starts with", std::string(5000, ' ') + "Index" + std::string(61, '\0'), {2, 4036, 4500}},
        {"one byte", "A", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
        const std::vector<uint8_t> stream = compress(bytes, c.text.size());
        const std::vector<uint8_t> text(bytes, bytes + c.text.size());
        const auto length = static_cast<uint32_t>(text.size());
        ASSERT_EQ(expand_as_published(stream, length), text);
        ASSERT_EQ(expand_stream(stream, length), text);
        ASSERT_EQ(expand_stream(stream, length, c.stops), text);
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

TEST(Lzhuf, ProgressReportedOnlyWhileAMatchIsCopiedAtMultiplesOf100) {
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
