#include "qr_mask.h"

#include <zint.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace cubemark::qr {
namespace {

constexpr int kMasks = 8;

// libzint takes a given mask as its number + 1 in bits 8 and up of the
// QR Code option.
int maskOption(int mask)
{
    return ZINT_FULL_MULTIBYTE | ((mask + 1) << 8);
}

bool masks(int mask, int x, int y)
{
    switch (mask) {
        case 0:
            return ((y + x) & 1) == 0;
        case 1:
            return (y & 1) == 0;
        case 2:
            return x % 3 == 0;
        case 3:
            return (y + x) % 3 == 0;
        case 4:
            return (((y / 2) + (x / 3)) & 1) == 0;
        case 5:
            return (y * x) % 6 == 0;
        case 6:
            return ((((y * x) & 1) + ((y * x) % 3)) & 1) == 0;
        default:
            return ((((y + x) & 1) + ((y * x) % 3)) & 1) == 0;
    }
}

// The 15 format bits, bit i at two places: along column 8 and row 8 beside
// the top left finder, and beside the other two finders.
struct Place {
    int x, y;
};
std::array<Place, 15> firstCopy()
{
    std::array<Place, 15> p{};
    for (int i = 0; i < 6; ++i) p[std::size_t(i)] = {8, i};
    p[6] = {8, 7}, p[7] = {8, 8}, p[8] = {7, 8};
    for (int i = 9; i < 15; ++i) p[std::size_t(i)] = {14 - i, 8};
    return p;
}
std::array<Place, 15> secondCopy(int size)
{
    std::array<Place, 15> p{};
    for (int i = 0; i < 8; ++i) p[std::size_t(i)] = {size - 1 - i, 8};
    for (int i = 8; i < 15; ++i) p[std::size_t(i)] = {8, size - 15 + i};
    return p;
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// One small symbol with a given mask, version and level, as modules.
std::vector<std::uint8_t> madeWith(int mask, int version, int level)
{
    Symbol s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s) return {};
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = level + 1;
    s->option_2 = version;
    s->option_3 = maskOption(mask);
    const std::string_view data = "1";
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size())) >= ZINT_ERROR)
        return {};
    std::vector<std::uint8_t> m(std::size_t(s->rows) * std::size_t(s->width));
    for (int r = 0; r < s->rows; ++r)
        for (int c = 0; c < s->width; ++c)
            m[std::size_t(r * s->width + c)] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    return m;
}

// A symbol as bits: line j of the board holds row j (or, on the turned
// board, column j) with module i at bit i % 64 of word i / 64. Four light
// lines stand before the first and eleven after the last, so that every
// test of a line's neighbours reads light beyond the edge, as libzint has
// it.
constexpr int kWords = 3;  // 177 modules, the largest side
constexpr int kBefore = 4, kAfter = 11;
struct Board {
    int size = 0;
    std::vector<std::uint64_t> words;  // (kBefore + size + kAfter) lines of kWords
    explicit Board(int n) : size(n), words(std::size_t(kBefore + n + kAfter) * kWords, 0) {}
    std::uint64_t* line(int j) { return words.data() + std::size_t(j + kBefore) * kWords; }
    const std::uint64_t* line(int j) const { return words.data() + std::size_t(j + kBefore) * kWords; }
    void flip(int j, int i) { line(j)[i / 64] ^= std::uint64_t(1) << (i % 64); }
    Board& operator^=(const Board& o)
    {
        for (std::size_t w = 0; w < words.size(); ++w) words[w] ^= o.words[w];
        return *this;
    }
};

// A symbol on both boards: rows as lines, and columns as lines.
struct Boards {
    Board rows, columns;
    explicit Boards(int n) : rows(n), columns(n) {}
    void flip(int x, int y) { rows.flip(y, x), columns.flip(x, y); }
    Boards& operator^=(const Boards& o)
    {
        rows ^= o.rows, columns ^= o.columns;
        return *this;
    }
};

Boards boardsOf(const std::vector<std::uint8_t>& modules, int size)
{
    Boards b(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (modules[std::size_t(y) * std::size_t(size) + std::size_t(x)]) b.flip(x, y);
    return b;
}

// Per version, the data modules that each mask turns where mask 0 does not
// (or the other way round). The format bits are laid on apart, and the
// finders, timing, alignment and version information never change with
// the mask (libzint has the version information in place while it
// scores). Which modules hold data is learnt from libzint itself, once a
// version: every data module is turned by at least one of the eight masks,
// and nothing but data and format bits changes with the mask.
using Turns = std::vector<Boards>;

std::optional<Turns> learnTurns(int version)
{
    const int size = 4 * version + 17;
    const std::size_t modules = std::size_t(size) * std::size_t(size);
    std::vector<std::uint8_t> data(modules, 0);
    const std::vector<std::uint8_t> first = madeWith(0, version, 0);
    if (first.size() != modules) return std::nullopt;
    for (int mask = 1; mask < kMasks; ++mask) {
        const std::vector<std::uint8_t> other = madeWith(mask, version, 0);
        if (other.size() != modules) return std::nullopt;
        for (std::size_t i = 0; i < modules; ++i) data[i] |= std::uint8_t(other[i] != first[i]);
    }
    for (const auto& copy : {firstCopy(), secondCopy(size)})
        for (const Place& p : copy) data[std::size_t(p.y * size + p.x)] = 0;
    Turns turns;
    for (int mask = 0; mask < kMasks; ++mask) {
        Boards& t = turns.emplace_back(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (data[std::size_t(y) * std::size_t(size) + std::size_t(x)] && masks(0, x, y) != masks(mask, x, y))
                    t.flip(x, y);
    }
    return turns;
}

// The format bits of each mask at one level, read off version 1 symbols.
std::optional<std::array<std::uint16_t, kMasks>> learnFormats(int level)
{
    std::array<std::uint16_t, kMasks> formats{};
    const std::array<Place, 15> places = firstCopy();
    for (int mask = 0; mask < kMasks; ++mask) {
        const std::vector<std::uint8_t> m = madeWith(mask, 1, level);
        if (m.size() != 21 * 21) return std::nullopt;
        for (std::size_t i = 0; i < places.size(); ++i)
            if (m[std::size_t(places[i].y * 21 + places[i].x)]) formats[std::size_t(mask)] |= std::uint16_t(1u << i);
    }
    return formats;
}

// What is learnt, kept for the process; a version or level whose learning
// failed stays unlearnt, and its symbols keep libzint's own choice.
struct Learnt {
    std::mutex lock;
    std::array<std::optional<Turns>, 41> turns;
    std::array<bool, 41> turnsTried{};
    std::array<std::optional<std::array<std::uint16_t, kMasks>>, 4> formats;
    std::array<bool, 4> formatTried{};
};

Learnt& learnt()
{
    static Learnt l;
    return l;
}

int ones(std::uint64_t w)
{
    return std::popcount(w);
}

// What the lines of one board give to libzint's score, the modules across
// them taken 64 at a time: runs of five or more modules alike along the
// lines (length - 2 each: one for each five in a row, two more where the
// run starts), and the finder-like pattern 1011101 along them with four
// light modules (or the edge) before or after it (40 each, however many
// sides are light).
int acrossLines(const Board& b)
{
    const int n = b.size;
    int result = 0;
    for (int w = 0; w < kWords; ++w) {
        const int low = w * 64;
        if (low >= n) break;
        const std::uint64_t inside = n - low >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << (n - low)) - 1;
        auto at = [&](int j) { return b.line(j)[w]; };
        // alike[j]: module j of the line equals module j + 1.
        auto alike = [&](int j) { return j + 1 < n ? ~(at(j) ^ at(j + 1)) & inside : 0; };
        std::uint64_t fivesBefore = 0;
        for (int j = 0; j < n; ++j) {
            const std::uint64_t fives = alike(j) & alike(j + 1) & alike(j + 2) & alike(j + 3);
            result += ones(fives) + 2 * ones(fives & ~fivesBefore);
            fivesBefore = fives;
            const std::uint64_t pattern =
                at(j) & ~at(j + 1) & at(j + 2) & at(j + 3) & at(j + 4) & ~at(j + 5) & at(j + 6);
            const std::uint64_t lightBefore = ~(at(j - 1) | at(j - 2) | at(j - 3) | at(j - 4));
            const std::uint64_t lightAfter = ~(at(j + 7) | at(j + 8) | at(j + 9) | at(j + 10));
            result += 40 * ones(pattern & (lightBefore | lightAfter));
        }
    }
    return result;
}

// libzint's score of one masked symbol: its rows and columns, 2 x 2 blocks
// alike (3 each), and 10 for every 5 % that the dark modules stray from
// half.
int score(const Boards& s)
{
    const int n = s.rows.size;
    int result = acrossLines(s.rows) + acrossLines(s.columns), dark = 0, blocks = 0;
    for (int y = 0; y < n; ++y) {
        const std::uint64_t* row = s.rows.line(y);
        const std::uint64_t* next = s.rows.line(y + 1);
        for (int w = 0; w < kWords && w * 64 < n; ++w) {
            dark += ones(row[w]);
            if (y + 1 == n) continue;
            // Bit i: module i + 1 of the row; blocks start at 0 .. n - 2.
            const int left = n - 1 - w * 64;
            const std::uint64_t inside = left >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << left) - 1;
            const std::uint64_t carry = w + 1 < kWords ? row[w + 1] << 63 : 0;
            const std::uint64_t carryNext = w + 1 < kWords ? next[w + 1] << 63 : 0;
            const std::uint64_t rowOn = (row[w] >> 1) | carry, nextOn = (next[w] >> 1) | carryNext;
            blocks += ones(~(row[w] ^ rowOn) & ~(row[w] ^ next[w]) & ~(next[w] ^ nextOn) & inside);
        }
    }
    const double percentage = (100.0 * dark) / (n * n);
    return result + 3 * blocks + 10 * int(std::fabs(percentage - 50.0) / 5.0);
}

// The format bits of a mask laid over those of mask 0.
void layFormat(Boards& b, std::uint16_t from, std::uint16_t to)
{
    const std::uint16_t changed = from ^ to;
    for (const auto& copy : {firstCopy(), secondCopy(b.rows.size)})
        for (std::size_t i = 0; i < copy.size(); ++i)
            if (changed >> i & 1) b.flip(copy[i].x, copy[i].y);
}

}  // namespace

int maskZeroOption()
{
    return maskOption(0);
}

bool applyBestMask(ModuleMatrix& matrix, QrLevel level)
{
    const int size = matrix.columns, version = (size - 17) / 4;
    if (version < 1 || version > 40 || 4 * version + 17 != size || matrix.rows() != size) return false;
    const Turns* turns = nullptr;
    const std::array<std::uint16_t, kMasks>* formats = nullptr;
    {
        Learnt& l = learnt();
        const std::lock_guard<std::mutex> hold(l.lock);
        const std::size_t v = std::size_t(version), lv = std::size_t(level);
        if (!l.turnsTried[v]) l.turns[v] = learnTurns(version), l.turnsTried[v] = true;
        if (!l.formatTried[lv]) l.formats[lv] = learnFormats(int(level)), l.formatTried[lv] = true;
        // Learnt once and never changed, so they are read unlocked below.
        if (l.turns[v]) turns = &*l.turns[v];
        if (l.formats[lv]) formats = &*l.formats[lv];
    }
    if (!turns || !formats) return false;
    const Boards given = boardsOf(matrix.dark, size);
    int best = 0, bestScore = 0;
    for (int mask = 0; mask < kMasks; ++mask) {
        Boards b = given;
        b ^= (*turns)[std::size_t(mask)];
        layFormat(b, (*formats)[0], (*formats)[std::size_t(mask)]);
        const int s = score(b);
        if (mask == 0 || s < bestScore) best = mask, bestScore = s;
    }
    if (best == 0) return true;
    Boards b = given;
    b ^= (*turns)[std::size_t(best)];
    layFormat(b, (*formats)[0], (*formats)[std::size_t(best)]);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            matrix.dark[std::size_t(y) * std::size_t(size) + std::size_t(x)] = (b.rows.line(y)[x / 64] >> (x % 64)) & 1;
    return true;
}

}  // namespace cubemark::qr
