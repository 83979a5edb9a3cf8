// Head protection for the fine print heads: a long run of heated dots down
// one column of the head overheats it, so every limit + 1 rows one dot of
// such a run is left cold.
#include "head_protect.h"

#include "common/yvlib.h"
#include "imaging/dib.h"
#include "imaging/random.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace imaging::dib {
namespace {

// The head's dots that the settings cover: 512 bytes of a row.
constexpr std::size_t kMostRowBytes = 512;
constexpr std::uint32_t kMostRandom = 32767;

HeadTune readHeadTune()
{
    char text[64] = "";
    GetPrivateProfileString("Maintenance", "RZ7_SW_TUNE", "", text, sizeof text, MQLGetIniFileName());
    return parseHeadTune(text);
}

// One byte of a row: set bits end their dots' runs, clear bits start a run
// at the next phase or count on, and a run longer than the limit gets this
// bit set when the run goes on in the next row.
void protectByte(std::uint8_t& byte, const std::uint8_t* below, std::int64_t* counter, int limit, const Phases& phases,
                 std::size_t& cursor)
{
    for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t mask = std::uint8_t(0x80 >> bit);
        std::int64_t& c = counter[bit];
        if (byte & mask) {
            c = -1;
        } else if (c < 0) {
            c = phases[cursor];
            cursor = (cursor + 1) % kPhaseCount;
        } else if (++c > limit && below && !(*below & mask)) {
            byte |= mask;
            c = 0;
        }
    }
}

}  // namespace

HeadTune parseHeadTune(const char* text)
{
    HeadTune tune;
    int unused = 0;
    if (text) std::sscanf(text, "%i %i %i", &tune.enable, &tune.limit, &unused);
    return tune;
}

std::int64_t phaseOf(std::uint32_t random, int limit)
{
    return std::int64_t(double(random) / double(kMostRandom) * (double(limit) + 1.0));
}

Phases drawPhases(int limit)
{
    Phases phases;
    for (std::int64_t& p : phases) p = phaseOf(randomGenerator()() % (kMostRandom + 1), limit);
    return phases;
}

void seedHeadProtection(std::uint32_t seed)
{
    randomGenerator().seed(seed);
}

void protectRows(std::uint8_t* bits, std::int32_t rows, std::size_t rowBytes, int limit, const Phases& phases)
{
    const std::size_t handled = std::min(rowBytes, kMostRowBytes);
    std::array<std::int64_t, kMostRowBytes * 8> counter;
    counter.fill(-1);
    std::size_t cursor = 0;
    for (std::int32_t y = 0; y < rows; ++y) {
        std::uint8_t* row = bits + std::size_t(y) * rowBytes;
        const std::uint8_t* below = y + 1 < rows ? row + rowBytes : nullptr;
        for (std::size_t k = 0; k < handled; ++k) {
            // A byte of set bits only ends runs: the common white of a label.
            if (row[k] == 0xFF) {
                std::fill_n(counter.begin() + std::ptrdiff_t(k * 8), 8, -1);
                continue;
            }
            protectByte(row[k], below ? below + k : nullptr, counter.data() + k * 8, limit, phases, cursor);
        }
    }
}

}  // namespace imaging::dib

using namespace imaging::dib;

extern "C" void PrintHeadProtectFnV(void* bits, YvBitmapDesc desc)
{
    if (!bits || desc.height <= 0 || desc.widthBytes <= 0) return;
    const HeadTune tune = readHeadTune();
    if (tune.enable == 0 || tune.limit <= 0) return;
    protectRows(static_cast<std::uint8_t*>(bits), desc.height, std::size_t(desc.widthBytes), tune.limit,
                drawPhases(tune.limit));
}
