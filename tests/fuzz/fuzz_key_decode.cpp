// Any terminal input, cut into pieces at any points: when the pieces come
// within the escape delay (the decoder is told the input may go on), the
// keys and the mouse come out exactly as from the bytes in one piece, and
// once the delay has passed every byte is taken. Pieces that come after the
// delay (the input really stopped there) may decode otherwise, but still
// take every byte and give only valid key words.
//
// Input: byte 0 options (bit 0 non-UTF-8, bit 1 a terminal description's
// keys, bit 2 the delay passes at every cut), byte 1 the count n of piece
// lengths that follow (0-15), then the n lengths (used in turn), then the
// terminal bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/key_decode.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "testkit/headless.h"

namespace {

// A description whose keys overlap the built-in table, differ from it and
// extend it, as real ones do.
const char* terminfo(const char* cap) {
    static const struct { const char* cap; const char* seq; } keys[] = {
        {"kf1", "\033OP"}, {"kf5", "\033[15~"}, {"kf11", "\033[23~"}, {"kcuu1", "\033OA"},
        {"khome", "\033[1~"}, {"kend", "\033[4~"}, {"kbs", "\177"}, {"kLFT5", "\033[1;5D"},
        {"kb2", "\033[G"}, {"kent", "\033OM"}, {"kcbt", "\033[Z"}, {"kf12", "\033[24;2~"},
    };
    for (const auto& k : keys)
        if (std::strcmp(k.cap, cap) == 0) return k.seq;
    return nullptr;
}

struct Outcome {
    std::vector<uint16_t> keys;
    int x = 0, y = 0, held = 0;
    int releases[3][3] = {};

    bool operator==(const Outcome&) const = default;
};

void start(uint8_t options) {
    headless_begin(true, true);
    decode_reset();
    mouse_reset();
    if (options & 1) decode_set_utf8(false);
    if (options & 2) decode_add_terminfo(terminfo);
}

// Decodes what is pending, as the terminal backend does after each read.
void decode(std::string& pending, bool final) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pending.data());
    const size_t used = decode_input(bytes, pending.size(), final);
    if (used > pending.size()) std::abort();
    if (final && used != pending.size()) std::abort();  // after the delay all is taken
    pending.erase(0, used);
}

Outcome collect() {
    Outcome o;
    while (keyboard_pending()) {
        const uint16_t word = kb_bios_read();
        if (word == 0) std::abort();
        o.keys.push_back(word);
    }
    o.held = mouse_status(&o.x, &o.y);
    if (o.x < 0 || o.x >= SCREEN_COLS * 8 || o.y < 0 || o.y >= SCREEN_ROWS * 8) std::abort();
    for (int b = 0; b < 3; ++b) o.releases[b][0] = mouse_release(b, &o.releases[b][1], &o.releases[b][2]);
    return o;
}

Outcome in_pieces(uint8_t options, const std::string& input, const std::vector<size_t>& lengths,
                  bool delay_at_cuts) {
    start(options);
    std::string pending;
    size_t at = 0;
    for (size_t k = 0; at < input.size(); ++k) {
        const size_t n = lengths.empty() ? input.size() : lengths[k % lengths.size()];
        pending.append(input, at, n);
        at += n;
        decode(pending, delay_at_cuts);
    }
    decode(pending, true);
    return collect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t options = data[0];
    const size_t count = data[1] % 16;
    if (size < 2 + count) return 0;
    std::vector<size_t> lengths;
    for (size_t k = 0; k < count; ++k) lengths.push_back(data[2 + k] % 32 + 1);
    const std::string input(reinterpret_cast<const char*>(data + 2 + count), size - 2 - count);

    const Outcome whole = in_pieces(options, input, {}, false);
    const Outcome pieces = in_pieces(options, input, lengths, false);
    if (!(whole == pieces)) std::abort();
    if (options & 4) in_pieces(options, input, lengths, true);
    return 0;
}
