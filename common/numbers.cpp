// Number functions with one shared error value.
#include "internal.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace yvlib {
namespace {

enum NumberError { kNoError = 0, kNotANumber = 1, kBadDivisor = 2 };
// One value for the whole process: read it through yverrno before another yvatol, yvpow or yvmod
// call replaces it.
int g_errno = kNoError;

// The decimal value of leading blanks, an optional sign and digits, in
// 32 bits; ok is false when anything follows.
std::int32_t decimal(const char* text, bool& ok)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long v = 0;
    const char* digits = p;
    // Digits are still consumed once v passes INT_MAX but no longer added, so v cannot overflow
    // however long the text is. The clamps below turn 99999999999 into 2147483647, with ok still
    // true.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
    // A sign or blanks without digits are rejected, yet the empty string passes as 0.
    ok = *p == '\0' && (p > digits || p == text);
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

double yvfloor(double value)
{
    return std::floor(value);
}

double yvceil(double value)
{
    return std::ceil(value);
}

std::int32_t yvatol(const char* text)
{
    bool ok = false;
    std::int32_t v = text ? decimal(text, ok) : 0;
    g_errno = ok ? kNoError : kNotANumber;
    return ok ? v : 0;
}

int yvatoi(const char* text)
{
    return yvatol(text);
}

double yvpow(double base, double exponent)
{
    g_errno = kNoError;
    return std::pow(base, exponent);
}

std::int32_t yvmod(const char* digits, std::int32_t divisor)
{
    if (divisor < 1) {
        g_errno = kBadDivisor;
        return 0;
    }
    // Chunks of k digits keep r * 10^k + chunk below 2^31.
    int k = 0;
    // Divisor 97 gives k = 7: the largest remainder, 96, followed by seven nines is 969999999.
    // Above 214748364 the quotient is below 10, k stays 0 and the divisor is refused.
    for (std::int32_t q = INT_MAX / divisor; q >= 10; q /= 10) ++k;
    if (k < 1) {
        g_errno = kBadDivisor;
        return 0;
    }
    if (!digits || !*digits) return 0;
    std::size_t length = std::strlen(digits);
    long long r = 0;
    for (std::size_t pos = 0; pos < length;) {
        std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(k), length - pos);
        std::string chunk(digits + pos, m);
        std::int32_t value = yvatol(chunk.c_str());
        if (g_errno != kNoError) return 0;
        long long scale = 1;
        for (std::size_t i = 0; i < m; ++i) scale *= 10;
        // Long division by chunks: "12345678" modulo 97 takes 1234567, remainder 48, then 48 * 10
        // + 8 = 488, remainder 3. The last chunk may be shorter, so scale follows m, not k.
        r = (r * scale + value) % divisor;
        pos += m;
    }
    return static_cast<std::int32_t>(r);
}

int yverrno(void)
{
    return g_errno;
}

}  // extern "C"
