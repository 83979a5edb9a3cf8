/*
 * Turns a label's dots into the bytes a printer is sent, and turns its status index and
 * temperature reading into numbers. Dots are one bit each, 1 for white, and the row shifts change
 * them in place, so a shift has to come before rasterRecord or the content map to show in it. For
 * the map, contentMapCommand has contentMapOf mark the rows that hold black, widens the marks,
 * tops them up to a wanted share and packs six lines into a bit. CommandBuffer is a fixed-size
 * byte store that refuses what does not fit.
 */
#include "printengine/protocols/portprn/link.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace printengine::protocols::portprn {

namespace {

constexpr std::uint16_t kStatusMessages[8] = {0, 40080, 40082, 40081, 40091, 40079, 40092, 40093};

// Readings at (k - 4) x 5 degrees C for k = 0 ... 24.
constexpr std::array<int, 25> kTemperatureTable = {253, 244, 235, 226, 217, 208, 197, 186, 173, 160, 147, 133, 120,
                                                   107, 96,  85,  75,  66,  58,  51,  45,  39,  34,  30,  27};

// Lowest byte first. The vector must already hold at + 4 bytes, as nothing is grown here.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One pass of the widening: each set line sets up to `run` clear lines
// after it (in the pass's direction); gives the clear lines before the
// first set line.
int widen(ContentMap& map, int run, bool forward)
{
    const int n = map.lines;
    int left = 0, leading = 0;
    bool seen = false;
    for (int k = 0; k < n; ++k) {
        const int j = forward ? k : n - 1 - k;
        if (map.line(j)) {
            // Lines set by this pass lie behind the cursor, so a run does not feed itself: only
            // lines set before the pass restart the count.
            left = run;
            seen = true;
        } else if (left > 0) {
            map.set(j);
            --left;
        } else if (!seen) {
            ++leading;
        }
    }
    // With no set line the result is n, by which the caller recognises a blank map.
    return leading;
}

// Whether every byte is 0xFF, eight at a time: a label's rows are mostly
// white.
bool allWhite(const std::uint8_t* row, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // memcpy reads the eight bytes whatever the alignment of row + i.
        std::memcpy(&w, row + i, 8);
        if (w != ~std::uint64_t{0}) return false;
    }
    for (; i < n; ++i)
        if (row[i] != 0xFF) return false;
    return true;
}

int setLines(const ContentMap& map)
{
    int m = 0;
    for (int j = 0; j < map.lines; ++j) m += map.line(j) ? 1 : 0;
    return m;
}

// The minimum share of set lines: from the last line down, the clear lines
// after the first set one are set; when line 0 is reached first every line
// is set and what is left goes to the lead and the trail.
void minimumShare(ContentMap& map, const ContentMapInputs& in, Widening& w)
{
    const std::uint32_t lines = static_cast<std::uint32_t>(in.lengthDots + in.gapDots);
    // The share counts the other way round: e is (100 - minimumShare) percent of label plus gap,
    // so 100 asks for nothing. 60 lines without a gap at 50 want 30; if 7 are set, 23 more follow
    // below the highest set line.
    const std::uint32_t e = lines * static_cast<std::uint32_t>(100 - in.minimumShare) / 100u;
    const auto m = static_cast<std::uint32_t>(setLines(map));
    if (m >= e) return;
    std::uint32_t n = e - m;
    bool passed = false;
    for (int j = map.lines - 1; j >= 0 && n > 0; --j) {
        if (map.line(j)) {
            passed = true;
        } else if (passed) {
            map.set(j);
            --n;
        }
    }
    if (n == 0) return;
    for (int j = 0; j < map.lines; ++j) map.set(j);
    // A negative widening is spare room and counts as 0 here. An odd remainder gives its extra
    // line to b: 5 splits into 2 and 3.
    w.a = std::max(w.a, 0) + static_cast<int>(n / 2);
    w.b = std::max(w.b, 0) + static_cast<int>(n - n / 2);
}

}  // namespace

std::uint16_t statusMessage(unsigned index, std::uint32_t options)
{
    // The mask keeps the index inside the eight entries, so 11 reads the same entry as 3.
    const std::uint16_t m = kStatusMessages[index & 7];
    return m == 40081 && (options & 0x2) ? 40085 : m;
}

int temperatureOf(int x)
{
    const auto& t = kTemperatureTable;
    // Readings fall as the temperature rises, so a high reading is the cold end. Results are
    // tenths of a degree, held between -200 and 1000.
    if (x >= t.front()) return -200;
    if (x < t.back()) return 1000;
    for (int i = 1; i < 25; ++i) {
        const int hi = t[static_cast<std::size_t>(i - 1)], lo = t[static_cast<std::size_t>(i)];
        // Linear between two points 50 tenths apart. At x = lo it gives (i - 4) * 50: 208 is entry
        // 5, so 50, which is 5 degrees.
        if (hi > x && x >= lo) return ((i - 5) * lo - (i - 4) * hi + x) * 50 / (lo - hi);
    }
    return 1000;
}

int CommandBuffer::addByte(std::uint8_t b)
{
    if (length_ >= kSize) return -1;
    bytes_[length_++] = b;
    return 0;
}

int CommandBuffer::addWord(std::uint8_t number, std::uint16_t value)
{
    // Room for all three bytes is checked first, so a pair is never stored in part.
    if (length_ + 3 > kSize) return -1;
    bytes_[length_++] = number;
    bytes_[length_++] = static_cast<std::uint8_t>(value >> 8);
    bytes_[length_++] = static_cast<std::uint8_t>(value);
    return 0;
}

int CommandBuffer::addPairs(std::span<const Pair> pairs)
{
    int r = 0;
    // The loop goes on after a failure, but each pair needs the same three bytes, so the later
    // ones fail too and what is kept is an unbroken start of the list.
    for (const Pair& p : pairs) r |= addWord(p.number, p.value);
    return r;
}

bool rowFits(int widthDots)
{
    return widthDots >= 0 && static_cast<std::size_t>((widthDots + 15) / 16 * 2) <= kMaxRowBytes;
}

bool mapFits(int lines)
{
    return lines >= 0 && static_cast<std::size_t>((lines + 7) / 8) <= kMaxMapBytes;
}

void ShiftCardRowsFnV(LabelBits& label, int s)
{
    if (s == 0 || s > 16 || s < -16) return;
    const int n = static_cast<int>(label.rowBytes);
    // 11 splits into q = 1 and u = 3, so byte k is built from row[k - 1] >> 3 and row[k - 2] << 5.
    const int q = std::abs(s) / 8, u = std::abs(s) % 8;
    for (int y = 0; y < label.rows; ++y) {
        std::uint8_t* row = label.row(y);
        auto at = [&](int k) -> unsigned { return k >= 0 && k < n ? row[k] : 0xFFu; };
        if (s > 0) {
            // The walk runs against the shift, so source bytes are read before they are
            // overwritten. With u = 0 the second term is shifted out of the byte and adds nothing.
            for (int k = n - 1; k >= 0; --k)
                row[k] = static_cast<std::uint8_t>(at(k - q) >> u | at(k - q - 1) << (8 - u));
        } else {
            for (int k = 0; k < n; ++k) row[k] = static_cast<std::uint8_t>(at(k + q) << u | at(k + q + 1) >> (8 - u));
        }
    }
}

void shiftParallelRows(LabelBits& label, int s)
{
    if (s >= -8 && s <= 8) ShiftCardRowsFnV(label, s);
}

std::vector<std::uint8_t> rasterRecord(const LabelBits& label)
{
    std::vector<std::uint8_t> out(8 + label.bits.size());
    put32(out, 0, static_cast<std::uint32_t>(label.width));
    put32(out, 4, static_cast<std::uint32_t>(label.rows));
    std::copy(label.bits.begin(), label.bits.end(), out.begin() + 8);
    return out;
}

ContentMap contentMapOf(const LabelBits& label, int widthDots, int lengthDots)
{
    ContentMap map;
    map.lines = std::max(lengthDots, 0);
    map.bytes.assign(static_cast<std::size_t>((map.lines + 7) / 8), 0);
    const std::size_t w = std::min(static_cast<std::size_t>((widthDots + 15) / 16 * 2), label.rowBytes);
    const int k = widthDots % 16;
    const std::uint8_t fill = k >= 8 ? static_cast<std::uint8_t>(255 >> (k - 8)) : 0;
    for (int r = 0; r < std::min(map.lines, label.rows) && w > 0; ++r) {
        const std::uint8_t* row = label.row(r);
        // The last byte is tested apart because of its fill: at 108 dots k is 12 and the fill 0x0F
        // hides the low four bits. Map lines run opposite to rows, so row 0 becomes the highest
        // line.
        if (static_cast<std::uint8_t>(row[w - 1] | fill) != 0xFF || !allWhite(row, w - 1)) map.set(map.lines - 1 - r);
    }
    return map;
}

Widening WidenContentMapFnV(ContentMap& map, const ContentMapInputs& in)
{
    const int n = map.lines;
    const int f = 6 * in.unit, a = in.speed * in.unit / 10;
    const int lead = widen(map, f, true);
    const int trail = widen(map, a, false);
    Widening w;
    if (n == 0) return w;
    if (lead == n || trail == n) {
        map.set(n / 2);
    } else {
        // What each run has left over at its end of the map: positive runs past the end, negative
        // means clear lines remain there.
        w.a = static_cast<std::int16_t>(a - lead);
        w.b = static_cast<std::int16_t>(f - trail);
        const int g = in.gapDots;
        // An overrun longer than the gap goes on at the far end of the map. With a = 20, lead = 5
        // and a gap of 10, w.a is 15, so up to 5 of the last lines are set.
        if (w.b < 0 && w.a > 0 && g < w.a) {
            const int c =
                std::min<std::uint16_t>(static_cast<std::uint16_t>(w.a - g), static_cast<std::uint16_t>(-w.b));
            w.b = 0;
            for (int j = n - 1, left = c; j >= 0 && left > 0; --j, --left) map.set(j);
        }
        if (w.b > 0 && w.a < 0 && g < w.b) {
            const int c = std::min(w.b - g, -w.a);
            w.a = 0;
            for (int j = 0, left = c; j < n && left > 0; ++j, --left) map.set(j);
        }
    }
    minimumShare(map, in, w);
    return w;
}

std::vector<std::uint8_t> contentMapCommand(const LabelBits& label, int widthDots, const ContentMapInputs& in)
{
    ContentMap map = contentMapOf(label, widthDots, in.lengthDots);
    Widening w = WidenContentMapFnV(map, in);
    w.a = std::max(w.a, 0);
    w.b = std::max(w.b, 0);
    // When both do not fit the gap, the whole gap is sent as lead, with no clear bits.
    if (in.gapDots < w.a + w.b) {
        w.a = in.gapDots;
        w.b = 0;
    }
    // Compressed: one bit per six lines, then the lead, the gap and the
    // trail in steps of six.
    std::vector<bool> bits;
    for (int i = 0; i < map.lines; i += 6) {
        bool any = false;
        for (int j = i; j < std::min(i + 6, map.lines); ++j) any = any || map.line(j);
        bits.push_back(any);
    }
    // Each stretch rounds up by itself: 24 gap lines split 7, 10 and 7 take 2 + 2 + 2 bits, not 4.
    for (int c = 0; c < w.a; c += 6) bits.push_back(true);
    for (int c = 0; c < in.gapDots - w.a - w.b; c += 6) bits.push_back(false);
    for (int c = 0; c < w.b; c += 6) bits.push_back(true);
    const auto count = static_cast<std::uint8_t>((bits.size() + 7) / 8);
    std::vector<std::uint8_t> out{kCmdContentMap, count};
    out.resize(2 + count, 0);
    // The earliest group is the highest bit of its byte, and the bound on count keeps the writes
    // inside the bytes sized above.
    for (std::size_t o = 0; o < bits.size() && o / 8 < count; ++o)
        if (bits[o]) out[2 + o / 8] |= static_cast<std::uint8_t>(0x80 >> (o % 8));
    return out;
}

}  // namespace printengine::protocols::portprn
