/*
 * Finds the highest contrast for a printer at a given speed. ContrastLimitFnUW decides by type
 * first, giving a fixed 99 or the RZ8 interpolation, and otherwise by head density, where a
 * formula or a table row chosen by speed and a column chosen by the extra value gives the limit.
 * Tuning flags can switch the table or scale the result. Nothing is kept between calls;
 * limits600Of only parses replacement limits, which the caller passes in through ContrastInputs.
 */
#include "printengine/protocols/portprn/contrast.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace printengine::protocols::portprn {

namespace {

using Row = std::array<std::uint8_t, 8>;  // by extra value 0-7

// Rows by the speed they stand for, fastest first for C8a, C8b and C12,
// slowest first for the 24-dot tables.
constexpr Row kC8a[] = {
    {44, 46, 47, 49, 50, 51, 52, 53}, {43, 44, 45, 47, 48, 49, 51, 52}, {42, 43, 44, 46, 47, 48, 50, 51},  // 150-120
    {41, 42, 43, 45, 46, 47, 49, 50}, {40, 41, 42, 44, 45, 46, 48, 49}, {37, 40, 41, 42, 43, 44, 45, 47},  // 105-75
    {36, 37, 38, 39, 40, 41, 43, 44}, {32, 33, 34, 35, 36, 38, 39, 40},                                    // 60, 45
};
constexpr Row kC8b[] = {
    {40, 41, 42, 43, 44, 45, 46, 46}, {38, 39, 40, 41, 42, 43, 44, 44}, {36, 37, 37, 38, 39, 40, 41, 41},  // 120-100
    {34, 34, 35, 36, 36, 37, 38, 38}, {32, 32, 33, 33, 34, 34, 35, 36}, {29, 29, 30, 30, 31, 31, 32, 33},  // 90-70
};
constexpr Row kC12[] = {
    {56, 58, 60, 62, 64, 66, 68, 70}, {55, 57, 58, 60, 62, 64, 65, 67}, {54, 56, 57, 59, 61, 63, 64, 66},  // 200-180
    {53, 55, 56, 58, 60, 61, 63, 65}, {52, 54, 55, 57, 59, 60, 62, 64}, {51, 53, 54, 56, 58, 59, 61, 63},  // 170-150
    {50, 52, 53, 55, 57, 58, 60, 62}, {49, 51, 52, 54, 56, 57, 59, 60}, {48, 49, 51, 52, 54, 55, 57, 58},  // 140-120
    {47, 48, 50, 51, 53, 54, 56, 57}, {46, 47, 49, 50, 52, 53, 55, 56}, {44, 45, 47, 48, 49, 51, 52, 54},  // 110-90
    {42, 43, 45, 46, 47, 49, 50, 52}, {40, 41, 43, 44, 45, 47, 48, 49},                                    // 80, 70
};
constexpr Row kC24a[] = {
    {62, 64, 66, 68, 70, 73, 75, 77},
    {66, 69, 71, 73, 75, 78, 80, 82},  // 70, 80
    {70, 73, 75, 77, 80, 82, 85, 87},
    {74, 76, 79, 81, 84, 86, 89, 91},  // 90, 100
};
constexpr Row kC24b[] = {
    {43, 45, 46, 48, 49, 51, 52, 54},
    {46, 48, 49, 51, 53, 54, 56, 57},  // 70, 80
    {49, 51, 52, 54, 56, 57, 59, 61},
    {52, 53, 55, 57, 59, 60, 62, 64},  // 90, 100
};

// The RZ8 heads' drive limits at speeds 200, 100 and 80, by head part.
struct Rz8Row {
    int speed;
    // One limit per head part, paired in rz8Limit with tuning positions 13 to 17.
    std::array<std::uint32_t, 5> g;
};
constexpr Rz8Row kRz8[] = {
    {200, {400, 320, 320, 180, 180}},
    {100, {620, 520, 520, 320, 320}},
    {80, {660, 590, 590, 490, 490}},
};

std::uint32_t rz8Limit(const ContrastInputs& in, int s)
{
    // The result is not checked for a miss, so s must be 200, 100 or 80, the speeds in kRz8.
    const Rz8Row* row = std::find_if(std::begin(kRz8), std::end(kRz8), [&](const Rz8Row& r) { return r.speed == s; });
    const std::uint32_t kx = 84700u / static_cast<std::uint32_t>(s);
    std::uint32_t m = 1'000'000;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::int32_t p = in.tuning[13 + i];
        // Values of 1 or less count as 1, which keeps zero and negative tuning out of the divisor.
        const std::uint32_t part = p > 1 ? static_cast<std::uint32_t>(p) : 1u;
        // The weakest part decides. With all five tuning values at 100 and s = 200, kx is 423 and
        // the smallest quotient is 180 x 100,000 / 42,300 = 425.
        m = std::min(m, row->g[i] * 100'000u / (kx * part));
    }
    return m;
}

std::uint16_t rz8Contrast(const ContrastInputs& in, int speed)
{
    // Speeds up to 100 use the line through 80 and 100, higher ones the line through 100 and 200.
    const int e = speed <= 100 ? 100 : 200, l = speed <= 100 ? 80 : 100;
    // Signed, because the limit at the higher speed can be the smaller one and the difference then
    // goes below zero.
    const std::int64_t me = rz8Limit(in, e), ml = rz8Limit(in, l);
    const auto x = static_cast<std::uint16_t>((me - ml) * (speed - l) / (e - l) + ml);
    // Drops the last digit, rounding up only from 6: 425 gives 42, 426 gives 43.
    return static_cast<std::uint16_t>(x / 10 + (x % 10 >= 6 ? 1 : 0));
}

int column(const ContrastInputs& in)
{
    // Each table row has eight entries, so an extra value outside 0-7 takes the nearest end.
    return std::clamp(in.extra, 0, 7);
}

// value x 100 / (100 - 2 x P13) when the model's flags ask for it.
int scaledByHead(const ContrastInputs& in, int value)
{
    if (!(in.tuning[22] & 0x1)) return value;
    // With P13 = 10 the divisor is 80 and a value of 60 becomes 75; P13 = 50 would make it zero,
    // so the value then stays unscaled.
    const int d = 100 - 2 * in.tuning[13];
    return d == 0 ? value : value * 100 / d;
}

}  // namespace

std::optional<Limits600> limits600Of(std::string_view text)
{
    Limits600 l{};
    const std::string s(text);
    // %i also takes hexadecimal and octal, so 010 reads as 8; text after the fourth number is
    // ignored.
    if (std::sscanf(s.c_str(), "%i %i %i %i", &l[0], &l[1], &l[2], &l[3]) != 4) return std::nullopt;
    if (!(l[0] <= l[1] && l[1] <= l[2] && l[2] <= l[3] && l[3] <= 100)) return std::nullopt;
    return l;
}

std::uint16_t ContrastLimitFnUW(const ContrastInputs& in, int speed)
{
    const int t = in.type;
    if ((t >= 0 && t <= 2) || (t >= 14 && t <= 16)) return 99;
    if (t == 5 || t == 11) return rz8Contrast(in, speed);
    const int c = column(in);
    switch (in.res / 10) {
        case 12: {
            // The clamp keeps the row index within 0-13; speeds between steps use the slower row,
            // so 155 reads the row for 150.
            const int v = std::clamp(speed, 70, 200);
            return static_cast<std::uint16_t>(scaledByHead(in, kC12[20 - v / 10][c]));
        }
        case 16: {
            // A zero share would divide by zero: taken as the full head.
            const double r = (in.tuning[22] & 0x1) && in.tuning[17] > 0 ? in.tuning[17] : 100;
            // Uses the extra value itself, not the clamped column: speed 100, share 80 and extra
            // 1164 give 33 x 1.25 = 41.25, stored as 41.
            return static_cast<std::uint16_t>((speed * 0.2 + 13) * (100 / r) * (in.extra / 1164.0) + 0.5);
        }
        case 24: {
            const int v = std::clamp(speed, 70, 110);
            // Speeds from 100 up share the last step, as there are only four.
            const int step = std::min(v / 10 - 7, 3);
            if (t == 12 || t == 13) return static_cast<std::uint16_t>(in.limits600[step]);
            // Here the flag picks a different table instead of scaling through scaledByHead.
            return (in.tuning[22] & 0x1) ? kC24a[step][c] : kC24b[step][c];
        }
        default:
            break;
    }
    int value = 0;
    if (in.options & 0x1) {
        value = kC8b[12 - std::clamp(speed, 70, 120) / 10][c];
    } else {
        // Rows are 15 apart: speed 100 gives 10 - 6 = 4, the row for 90.
        value = kC8a[10 - std::clamp(speed, 45, 150) / 15][c];
    }
    // Added before the scaling, so the 5 is scaled too: 44 becomes 49, and with P13 = 10 the
    // result is 61.
    if (t == 9 && (in.tuning[22] & 0x20)) value += 5;
    return static_cast<std::uint16_t>(scaledByHead(in, value));
}

}  // namespace printengine::protocols::portprn
