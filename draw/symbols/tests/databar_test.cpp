// GS1 DataBar objects in each turn, read back by zbarimg and ZXingReader
// where they can (zbarimg reads Omnidirectional, both Stacked forms and
// Expanded; ZXingReader Omnidirectional and Expanded); Limited, which
// neither reads, is checked module for module against `zint --dump`.
#include "draw/symbols.h"

#include "cubemark/encoder.h"
#include "draw/symbols_frame.h"
#include "platform/gdi/picture.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "support.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <array>

namespace draw::symbols {
namespace {

namespace gdi = platform::gdi;
using cubemark::testing::get16;
using cubemark::testing::put16;
using cubemark::testing::Record;

// As the barcode drawing hands it over: module 3 dots, bars 100 dots.
Record dataBarRecord(std::uint8_t type, int rotation, std::size_t length)
{
    Record r{};
    r[16] = type;
    put16(r, 12, rotation);
    put16(r, 20, 3);
    put16(r, 22, 100);
    put16(r, 24, int(length));
    return r;
}

struct Scan {
    const char* name;
    std::uint8_t type;
    std::string data;
    std::string zbarText;   // empty: zbarimg does not read it
    std::string zxingText;  // empty: ZXingReader does not read it
};
WMS_CASE_PRINTS_NAME(Scan)

const Scan kScans[] = {
    {"omnidirectional", 20, "0491234512345", "0104912345123459", "04912345123459"},
    {"omnidirectional_21", 21, "0491234512345", "0104912345123459", "04912345123459"},
    {"stacked", 22, "0491234512345", "0104912345123459", ""},
    {"stacked_omnidirectional", 23, "0491234512345", "0104912345123459", ""},
    {"expanded_parentheses", 25, "(01)04912345123459(10)ABC123", "010491234512345910ABC123",
     "(01)04912345123459(10)ABC123"},
    {"expanded_brackets_date", 25, "[01]04912345123459[17]250131[10]L42", "01049123451234591725013110L42",
     "(01)04912345123459(17)250131(10)L42"},
};

using Turned = cubemark::testing::Turned<Scan>;

class DataBar : public ::testing::TestWithParam<Turned> {
protected:
    void SetUp() override { frame::settings().dotsPerMm = 8.0; }
    platform::testing::TempDir dir;
};

TEST_P(DataBar, ReadBack)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const Turned& t = GetParam();
    Record r = dataBarRecord(t.row.type, t.rotation, t.row.data.size());
    gdi::HBITMAP bitmap = MakeDataBarBitmapFnHB(r.data(), t.row.data.c_str());
    ASSERT_NE(bitmap, nullptr);
    gdi::BitmapDesc d;
    ASSERT_TRUE(gdi::getBitmap(bitmap, &d));
    EXPECT_EQ(d.bitsPixel, 1u);
    EXPECT_EQ(get16(r, 8), d.width);
    EXPECT_EQ(get16(r, 10), d.height);
    EXPECT_EQ(d.width > d.height, t.rotation % 2 == 0);  // 100-dot bars, wider than high
    const std::string png = (dir / (t.name + ".png")).string();
    ASSERT_TRUE(cubemark::testing::writePng(bitmap, png));
    gdi::deleteObject(bitmap);
    if (!t.row.zbarText.empty()) {
        const auto read = cubemark::testing::zbar(png);
        ASSERT_EQ(read.size(), 1u) << png;
        EXPECT_EQ(read[0].text, t.row.zbarText);
    }
    if (!t.row.zxingText.empty()) {
        const auto read = cubemark::testing::zxing(png);
        ASSERT_EQ(read.size(), 1u) << png;
        EXPECT_EQ(read[0].text, t.row.zxingText);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, DataBar, ::testing::ValuesIn(cubemark::testing::inEveryTurn(kScans)),
                         platform::testing::CaseName{});

TEST(DataBarModules, LimitedAsZintDumpsIt)
{
    ASSERT_EQ(draw::barcode::testing::missingTool("zint", "zint"), "");
    const auto e = cubemark::encode(cubemark::DataBarOptions{cubemark::DataBarKind::Limited}, "1501234567890");
    ASSERT_TRUE(e.ok()) << e.message;
    std::vector<std::string> rows;
    for (int r = 0; r < e.matrix.rows(); ++r) {
        std::string row;
        for (int c = 0; c < e.matrix.columns; ++c) row += e.matrix.at(r, c) ? '1' : '0';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, cubemark::testing::zintDump(30, "1501234567890", {}, e.matrix.columns));
}

struct Bad {
    const char* name;
    std::uint8_t type;
    std::string data;
    std::string text;  // the message shown
};
WMS_CASE_PRINTS_NAME(Bad)
const Bad kBad[] = {
    {"too_long", 20, "049123451234567", "GS1 データバーのデータの桁数が正しくありません。"},
    {"letters", 22, "04912345ABCDE", "GS1 データバーのデータに使用できない文字があります。"},
    {"wrong_check_digit", 20, "04912345123458", "GS1 データバーのチェックデジットが正しくありません。"},
    {"limited_first_digit_above_1", 24, "2491234512345", "GS1 データバーのデータに使用できない文字があります。"},
    {"expanded_without_ai", 25, "04912345123459", "GS1 データバーのデータに使用できない文字があります。"},
};
class DataBarRefused : public ::testing::TestWithParam<Bad> {};
TEST_P(DataBarRefused, MessageAndNoBitmap)
{
    const Bad& b = GetParam();
    platform::ui::ScriptedResponder boxes;
    frame::settings().lastError = 0;
    Record r = dataBarRecord(b.type, 0, b.data.size());
    EXPECT_EQ(MakeDataBarBitmapFnHB(r.data(), b.data.c_str()), nullptr);
    EXPECT_EQ(frame::settings().lastError, kErrorSymbol);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, b.text);
}
INSTANTIATE_TEST_SUITE_P(Symbols, DataBarRefused, ::testing::ValuesIn(kBad), platform::testing::CaseName{});

TEST(DataBarDimensions, HundredthsOfAMillimetreToDots)
{
    frame::settings().dotsPerMm = 8.0;
    Record r = dataBarRecord(20, 0, 13);
    put16(r, 14, 25);
    put16(r, 48, -25);
    put16(r, 50, 100);
    gdi::HBITMAP b = MakeDataBarBitmapFnHB(r.data(), "0491234512345");
    ASSERT_NE(b, nullptr);
    gdi::deleteObject(b);
    EXPECT_EQ(get16(r, 14), 2);
    EXPECT_EQ(get16(r, 48), -2);
    EXPECT_EQ(get16(r, 50), 8);
}

}  // namespace
}  // namespace draw::symbols
