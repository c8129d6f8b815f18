// pow and log as the programs have them (linked in from the C library's
// static math library where the build found its objects) give the shared
// math library's results bit for bit, errno included; and the programs
// then do without that library.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

using Pow = double (*)(double, double);
using Log = double (*)(double);

// The functions as this program links them, called through pointers so
// that the compiler works nothing out itself.
Pow volatile linked_pow = &::pow;
Log volatile linked_log = &::log;

void* shared_math() {
    static void* const library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return library;
}

struct Outcome {
    uint64_t bits;
    int error;
    bool operator==(const Outcome&) const = default;
};

template <typename F, typename... Args>
Outcome outcome(F f, Args... args) {
    errno = 0;
    const double y = f(args...);
    return {std::bit_cast<uint64_t>(y), errno};
}

// A reproducible spread of numbers: a linear congruential generator.
struct Numbers {
    uint64_t state = 0x2545F4914F6CDD1Dull;
    uint64_t next() { return state = state * 6364136223846793005ull + 1442695040888963407ull; }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }
};

constexpr double INF = std::numeric_limits<double>::infinity(), NAN_ = std::numeric_limits<double>::quiet_NaN();

TEST(LinkedMath, PowAsTheSharedLibraryHasIt) {
    ASSERT_NE(shared_math(), nullptr) << dlerror();
    const auto shared = reinterpret_cast<Pow>(dlsym(shared_math(), "pow"));
    ASSERT_NE(shared, nullptr);
    std::vector<std::pair<double, double>> cases = {
        // The solver's (1 + i)^-n and the colours' ((v + 0.055) / 1.055)^2.4.
        {1.01, -12}, {1.00375, -360}, {1 + 0.0825 / 12, -360}, {1.000001, -32767}, {0.5, 2.4}, {1.0, 2.4},
        // Edges: zeros, infinities, NaN, negative bases, overflow, underflow, subnormals.
        {0.0, -1}, {-0.0, -1}, {0.0, -0.5}, {-0.0, 3}, {0.0, 0.0}, {INF, -1}, {-INF, 3}, {2, INF}, {0.5, INF},
        {-1, INF}, {NAN_, 0}, {1, NAN_}, {NAN_, 1}, {-2, 0.5}, {-2, 3}, {-2, -3}, {10, 400}, {10, -400}, {-10, 401},
        {2, -1074}, {2, -1075}, {0x1p-1060, 0.5}, {1e-310, 1.5}, {1.0000000000000002, 1e17}, {0.9999999999999999, 1e17},
    };
    Numbers n;
    for (int k = 0; k < 200000; ++k) {
        // Rates and periods as loans have them, then any positive base and
        // exponent over a wide range.
        cases.push_back({1 + n.uniform() * 0.05, -std::floor(1 + n.uniform() * 32767)});
        cases.push_back({std::ldexp(n.uniform() + 0.5, static_cast<int>(n.next() % 80) - 40), (n.uniform() - 0.5) * 200});
    }
    int differ = 0;
    for (const auto& [x, y] : cases) {
        const Outcome mine = outcome(linked_pow, x, y), theirs = outcome(shared, x, y);
        if (mine == theirs) continue;
        if (++differ <= 10) ADD_FAILURE() << "pow(" << x << ", " << y << "): " << std::hex << mine.bits << " errno "
                                          << mine.error << ", the shared library " << theirs.bits << " errno " << theirs.error;
    }
    EXPECT_EQ(differ, 0);
}

TEST(LinkedMath, LogAsTheSharedLibraryHasIt) {
    ASSERT_NE(shared_math(), nullptr) << dlerror();
    const auto shared = reinterpret_cast<Log>(dlsym(shared_math(), "log"));
    ASSERT_NE(shared, nullptr);
    std::vector<double> cases = {1.0, 1.01, 1 - 1e-15, 1 + 1e-15, 0.5, 2, 10, 1e308, 0x1p-1074, 0.0, -0.0, -1, INF, -INF, NAN_};
    Numbers n;
    for (int k = 0; k < 200000; ++k) {
        cases.push_back(1 - n.uniform() * 0.5);   // the solver's 1 - interest / payment
        cases.push_back(std::ldexp(n.uniform() + 0.5, static_cast<int>(n.next() % 2100) - 1075));
    }
    int differ = 0;
    for (double x : cases) {
        const Outcome mine = outcome(linked_log, x), theirs = outcome(shared, x);
        if (mine == theirs) continue;
        if (++differ <= 10) ADD_FAILURE() << "log(" << x << "): " << std::hex << mine.bits << " errno " << mine.error
                                          << ", the shared library " << theirs.bits << " errno " << theirs.error;
    }
    EXPECT_EQ(differ, 0);
}

#ifdef AMORTA_LINKED_MATH
// The shared libraries a program needs, from its dynamic section.
std::string needed(const char* program) {
    const ProgramRun run = run_program({program_on_path("readelf"), "-d", program});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}
#endif

TEST(LinkedMath, ProgramsNeedNoSharedMathLibrary) {
#ifndef AMORTA_LINKED_MATH
    GTEST_SKIP() << "this build takes pow and log from the shared math library";
#else
    if (program_on_path("readelf").empty()) GTEST_SKIP() << "readelf is not installed";
    for (const char* program : {AMORTA_EXE, HLPVIEW_EXE}) {
        const std::string dynamic = needed(program);
        EXPECT_NE(dynamic.find("libc.so"), std::string::npos) << program << ":\n" << dynamic;
        EXPECT_EQ(dynamic.find("libm.so"), std::string::npos) << program << ":\n" << dynamic;
    }
#endif
}

}  // namespace
