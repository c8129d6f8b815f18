// Help files: expanding a 64 KB help text (the decoder alone, from memory),
// loading it with helpload from a file behind the progress box, and packing
// it. The text is the file named by HELP_BENCH_TEXT, else the shipped help,
// repeated up to 65535 bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "helpformat/lzhuf.h"
#include "helpview/helpfile.h"
#include "testkit/headless.h"
#include "textwin/memory.h"
#include "textwin/reset.h"
#include "textwin/video.h"

namespace {

const std::string& text() {
    static const std::string t = [] {
        const char* name = std::getenv("HELP_BENCH_TEXT");
        std::ifstream in(name ? name : HELP_SOURCE, std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (source.empty()) std::abort();
        std::string s;
        while (s.size() < HLX_MAX_TEXT) s += source;
        s.resize(HLX_MAX_TEXT);
        return s;
    }();
    return t;
}

const uint8_t* text_bytes() { return reinterpret_cast<const uint8_t*>(text().data()); }

void BM_Expand(benchmark::State& state) {
    std::vector<uint8_t> stream = lzhuf::compress(text_bytes(), text().size());
    std::vector<uint8_t> out(text().size());
    for (auto _ : state) {
        std::FILE* in = fmemopen(stream.data(), stream.size(), "rb");
        lzhuf::expand(in, out.data(), static_cast<uint32_t>(out.size()), nullptr);
        std::fclose(in);
        benchmark::DoNotOptimize(out.data());
    }
    if (std::string(out.begin(), out.end()) != text()) state.SkipWithError("expanded text differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["packed_bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_Expand)->Unit(benchmark::kMicrosecond);

void BM_Helpload(benchmark::State& state) {
    char name[] = "/tmp/help-bench-XXXXXX";
    const int fd = mkstemp(name);
    const std::vector<uint8_t> file = hlx_pack(text_bytes(), text().size());
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) std::abort();
    close(fd);
    headless_begin();
    textwin_reset();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    for (auto _ : state) {
        uint16_t length = 0;
        char* loaded = helpload(name, &length);
        if (length != text().size()) state.SkipWithError("load failed");
        mem_free(loaded);
    }
    unlink(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_Helpload)->Unit(benchmark::kMicrosecond);

void BM_Compress(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lzhuf::compress(text_bytes(), text().size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
