#include "printengine/protocols/rz74/image.h"

#include "printengine/protocols/rz74/frame.h"

#include <array>

namespace printengine::protocols::rz74 {
namespace {

constexpr std::array<std::uint8_t, 256> kConverted = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) r |= 0x80 >> i;
        t[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(~r);
    }
    return t;
}();

// The inverse of kConverted: bit-reversing is its own inverse once the
// inversion is undone.
constexpr std::array<std::uint8_t, 256> kRestored = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[kConverted[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
    return t;
}();

// Group order of a row of n bytes: the last 2-byte group first. An odd
// row's last byte is a group of its own.
template <typename Out, typename In, typename Map>
void regroup(Out& out, const In& in, std::size_t n, Map map)
{
    std::size_t end = n;
    while (end > 0) {
        const std::size_t start = end >= 2 ? (end % 2 ? end - 1 : end - 2) : 0;
        for (std::size_t i = start; i < end; ++i) out.push_back(map(static_cast<std::uint8_t>(in[i])));
        end = start;
    }
}

}  // namespace

std::uint8_t convertByte(std::uint8_t b)
{
    return kConverted[b];
}

std::string convertRow(std::span<const std::uint8_t> row)
{
    std::string out;
    out.reserve(row.size());
    regroup(out, row, row.size(), [](std::uint8_t b) { return static_cast<char>(kConverted[b]); });
    return out;
}

std::vector<std::uint8_t> restoreRow(std::string_view converted)
{
    // The groups of a converted row come in reverse order; undoing the
    // order is the same regrouping, taken from the row's far end.
    const std::size_t n = converted.size();
    std::size_t start = 0;
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    std::size_t end = n;
    while (end > 0) {
        const std::size_t s = end >= 2 ? (end % 2 ? end - 1 : end - 2) : 0;
        groups.emplace_back(s, end - s);
        end = s;
    }
    // groups[i] is where original group i (counted from the end) came from;
    // in the converted text they are laid out in that order.
    std::vector<std::uint8_t> out(n);
    for (const auto& [from, size] : groups) {
        for (std::size_t i = 0; i < size; ++i)
            out[from + i] = kRestored[static_cast<std::uint8_t>(converted[start + i])];
        start += size;
    }
    return out;
}

std::vector<std::string> wholeImageBlocks(const HeadModel& m, const LabelImage& image, int labelWidthDots, int rows)
{
    const int perBlock = m.rowsPerBlock;
    const int blocks = (rows + perBlock - 1) / perBlock;
    const std::size_t slot = m.rowSlot();
    const std::size_t used = std::min(image.rowBytes, slot);
    const int partial = labelWidthDots % 16;
    const std::uint16_t mask = static_cast<std::uint16_t>(~(0xFFFFu >> partial));
    const std::size_t maskAt = 2 * static_cast<std::size_t>(labelWidthDots / 16);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(blocks));
    for (int j = 0; j < blocks; ++j) {
        std::string fields = digits(j, 4);
        fields.reserve(4 + static_cast<std::size_t>(perBlock) * (2 + slot));
        for (int i = 0; i < perBlock; ++i) {
            fields += "00";
            std::string row(slot, '\0');
            const int y = image.height - 1 - (j * perBlock + i);
            if (y >= 0) {
                std::string c = convertRow(std::span(image.row(y), used));
                if (partial && maskAt + 1 < c.size()) {
                    c[maskAt] = static_cast<char>(c[maskAt] & (mask >> 8));
                    c[maskAt + 1] = static_cast<char>(c[maskAt + 1] & (mask & 0xFF));
                }
                row.replace(slot - used, used, c);
            }
            fields += row;
        }
        out.push_back(std::move(fields));
    }
    return out;
}

std::string bandStart(const HeadModel& m, int count, int k, const Band& b, int rows)
{
    return digits(count, 1) + digits(k, 1) + digits(m.headWidth - b.width - b.x, 4) + digits(rows - b.height - b.y, 4) +
           digits(b.width, 4) + digits(b.height, 4);
}

std::vector<std::string> bandBlocks(const LabelImage& image, const Band& b)
{
    std::vector<std::string> out;
    std::string data;
    const std::size_t from = static_cast<std::size_t>(b.x / 8), n = static_cast<std::size_t>(b.width / 8);
    const auto flush = [&] {
        out.push_back(digits(static_cast<long>(out.size()), 4) + data);
        data.clear();
    };
    for (int y = b.y + b.height - 1; y >= b.y; --y) {
        const std::string row = convertRow(std::span(image.row(y) + from, n));
        for (char c : row) {
            data += c;
            if (data.size() == kBandData) flush();
        }
    }
    if (!data.empty()) flush();
    return out;
}

Band unchangedBand()
{
    // Sent with bandStart, this is X = head width - 16 and Y = rows - 1.
    return Band{.x = 0, .y = 0, .width = 16, .height = 1};
}

std::string unchangedBlock(const LabelImage& image)
{
    return "0000" + convertRow(std::span(image.row(0), 2));
}

}  // namespace printengine::protocols::rz74
