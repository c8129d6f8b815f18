// pow and log for the programs, linked in from the C library's static math
// library where the build found its objects (cmake/linked_math.cmake), so
// that the shared math library is never mapped: glibc's versions for
// processors with FMA and AVX2, used where its shared library would use
// them, and the shared library's own choice elsewhere (opened then, at the
// first call). Either way each result is the shared library's, bit for
// bit, errno included. The helpers at the end are what those versions call
// to report an overflow, an underflow, a division by zero or an invalid
// argument; they set errno as the C library's do.
#ifdef AMORTA_LINKED_MATH
#include <dlfcn.h>
#include <sys/platform/x86.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

extern "C" {
double __ieee754_pow_fma(double, double);
double __ieee754_log_fma(double);
}

namespace {

using Pow = double (*)(double, double);
using Log = double (*)(double);

// glibc picks its FMA versions when the processor has both in use.
bool fma_versions() { return CPU_FEATURE_ACTIVE(FMA) && CPU_FEATURE_ACTIVE(AVX2); }

void* shared_math(const char* name) {
    static void* const library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

double with_errno(double y, int e) {
    errno = e;
    return y;
}

// A result too large or too small, of the sign asked for; the product
// raises the floating-point exception too.
double xflow(uint32_t sign, double y) {
    volatile double v = sign ? -y : y;
    return with_errno(v * y, ERANGE);
}

}  // namespace

extern "C" {

double pow(double x, double y) {
    static const Pow chosen = fma_versions() ? __ieee754_pow_fma : reinterpret_cast<Pow>(shared_math("pow"));
    return chosen(x, y);
}

double log(double x) {
    static const Log chosen = fma_versions() ? __ieee754_log_fma : reinterpret_cast<Log>(shared_math("log"));
    return chosen(x);
}

double __math_oflow(uint32_t sign) { return xflow(sign, 0x1p769); }
double __math_uflow(uint32_t sign) { return xflow(sign, 0x1p-767); }
double __math_may_uflow(uint32_t sign) { return xflow(sign, 0x1.8p-538); }

double __math_divzero(uint32_t sign) {
    volatile double zero = 0.0;
    return with_errno((sign ? -1.0 : 1.0) / zero, ERANGE);
}

double __math_invalid(double x) {
    volatile double v = x;
    const double y = (v - v) / (v - v);
    return x != x ? y : with_errno(y, EDOM);
}

double __math_check_oflow(double y) {
    return y - y != y - y && y == y ? with_errno(y, ERANGE) : y;   // infinite
}

double __math_check_uflow(double y) { return y == 0.0 ? with_errno(y, ERANGE) : y; }

}  // extern "C"
#endif
