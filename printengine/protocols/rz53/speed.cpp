/*
 * Picks a base from one of two tables by speed and rank, divides it by a term made from the T1
 * parameter and holds the result to 0..99.
 */
#include "printengine/protocols/rz53/speed.h"

#include <algorithm>

namespace printengine::protocols::rz53 {
namespace {

// Rows by speed (row 0 150-159 mm/s down to row 8 70-79 mm/s), columns by
// the head's resistance rank.
constexpr int kRows = 9, kRanks = 8;
constexpr int kTableA[kRows][kRanks] = {
    {518, 539, 546, 567, 581, 602, 609, 637}, {497, 518, 525, 546, 560, 581, 588, 616},
    {469, 490, 497, 518, 532, 553, 560, 588}, {441, 462, 469, 490, 504, 525, 532, 560},
    {413, 434, 441, 462, 476, 497, 504, 532}, {385, 406, 413, 434, 448, 469, 476, 504},
    {448, 469, 476, 497, 511, 532, 539, 567}, {420, 441, 448, 469, 483, 504, 511, 539},
    {392, 413, 420, 441, 455, 476, 483, 511},
};
constexpr int kTableB[kRows][kRanks] = {
    {54, 56, 58, 59, 61, 63, 65, 66}, {53, 55, 56, 58, 60, 62, 63, 65}, {52, 54, 55, 57, 59, 61, 62, 64},
    {51, 53, 54, 56, 58, 59, 61, 63}, {50, 52, 53, 55, 57, 58, 60, 61}, {49, 51, 52, 54, 55, 57, 59, 60},
    {48, 50, 51, 53, 54, 56, 57, 59}, {47, 49, 50, 52, 53, 55, 56, 58}, {46, 47, 49, 51, 52, 54, 55, 57},
};

constexpr int kHistoryField = 0, kT1Field = 1;
constexpr long kLargest = 99;

}  // namespace

std::uint16_t RzSpeedFactor(int speed, std::uint32_t mode, int rank, const Rz53Settings& s)
{
    // Speed 150 gives row 0 and 70 gives row 8; 160 gives -1 and 69 gives 9, which the clamp
    // brings back.
    const int row = std::clamp(15 - speed / 10, 0, kRows - 1);
    const int column = std::clamp(rank, 0, kRanks - 1);
    long base = mode != 0 ? kTableA[row][column] - (speed > 90 && speed < 150 ? 9 : 0) : kTableB[row][column] * 10L;
    // Happens before the division below, so the last digit of the base is lost: 376 becomes 37.
    if (s.param(kHistoryField) == "0") base /= 10;
    const long divisor = (50 - s.paramValue(kT1Field)) * 2;
    // A T1 of 50 or more leaves nothing to divide by: the largest factor.
    if (divisor <= 0) return kLargest;
    // Speed 100 in table A at rank 0 gives 385 - 9 = 376; with T1 at 15 the divisor is 70, and
    // 3760 / 70 gives 53.
    return static_cast<std::uint16_t>(std::clamp(base * 10 / divisor, 0L, kLargest));
}

}  // namespace printengine::protocols::rz53
