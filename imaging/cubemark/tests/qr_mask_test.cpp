// The mask our QR Code symbols get is the one libzint chooses itself: the
// same data, level and version made by libzint alone give the same modules,
// over every version, every level and text, numbers, Kanji and binary data.
#include "cubemark/encoder.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace cubemark {
namespace {

// libzint's own symbol for the options, as modules.
std::vector<std::uint8_t> zintsChoice(const QrOptions& o, const std::string& data, int& columns)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->warn_level = WARN_FAIL_ALL;
    s->option_1 = int(o.level) + 1;
    s->option_2 = o.version;
    s->option_3 = ZINT_FULL_MULTIBYTE;
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size())) >= ZINT_ERROR)
        return {};
    columns = s->width;
    std::vector<std::uint8_t> m;
    for (int r = 0; r < s->rows; ++r)
        for (int c = 0; c < s->width; ++c) m.push_back((s->encoded_data[r][c >> 3] >> (c & 7)) & 1);
    return m;
}

// Texts of lengths spread up to the largest symbols, of four kinds.
std::string someData(std::mt19937& random, int kind, std::size_t length)
{
    static const std::string kanji = "\x8f\x6f\x89\xd7\x97\x70\x83\x50\x81\x5b\x83\x58";  // CP932 pairs
    std::string d;
    while (d.size() < length) {
        switch (kind) {
            case 0:
                d += char('0' + random() % 10);
                break;
            case 1:
                d += "ITEM=4901234567894;LOT=A1-"[random() % 26];
                break;
            case 2:
                d += kanji.substr(2 * (random() % 6), 2);
                break;
            default:
                d += char(1 + random() % 255);
        }
    }
    return d;
}

TEST(QrMask, IsTheOneLibzintChooses)
{
    std::mt19937 random(78);
    int compared = 0;
    for (int level = 0; level < 4; ++level)
        for (int kind = 0; kind < 4; ++kind)
            for (std::size_t length : {1, 7, 20, 45, 90, 150, 300, 500, 800, 1200, 1700, 2300, 2900, 4000, 7000}) {
                const std::string data = someData(random, kind, length);
                const QrOptions o{QrModel::Model2, 0, QrLevel(level)};
                int columns = 0;
                const std::vector<std::uint8_t> theirs = zintsChoice(o, data, columns);
                const Encoded ours = encode(o, data);
                if (theirs.empty()) {
                    EXPECT_FALSE(ours.ok()) << "level " << level << " kind " << kind << " length " << length;
                    continue;
                }
                ASSERT_TRUE(ours.ok()) << ours.message;
                EXPECT_EQ(ours.matrix.columns, columns);
                EXPECT_EQ(ours.matrix.dark, theirs) << "level " << level << " kind " << kind << " length " << length;
                ++compared;
            }
    EXPECT_GT(compared, 150);
}

// Every version given, with a label's text at each level, and many lots of
// the same label: each symbol's mask is chosen afresh.
TEST(QrMask, IsTheOneLibzintChoosesAtEveryGivenVersionAndForEveryLot)
{
    for (int version = 1; version <= 40; ++version)
        for (int level = 0; level < 4; ++level) {
            const QrOptions o{QrModel::Model2, version, QrLevel(level)};
            const std::string data = "LOT-" + std::to_string(version * 4 + level);
            int columns = 0;
            const std::vector<std::uint8_t> theirs = zintsChoice(o, data, columns);
            const Encoded ours = encode(o, data);
            ASSERT_TRUE(ours.ok()) << ours.message;
            EXPECT_EQ(ours.matrix.dark, theirs) << "version " << version << " level " << level;
        }
    for (int lot = 0; lot < 400; ++lot) {
        const QrOptions o{QrModel::Model2, 0, QrLevel::M};
        const std::string data = "ITEM=4901234567894;LOT=A1-" + std::to_string(lot) + ";QTY=120";
        int columns = 0;
        EXPECT_EQ(encode(o, data).matrix.dark, zintsChoice(o, data, columns)) << data;
    }
}

}  // namespace
}  // namespace cubemark
