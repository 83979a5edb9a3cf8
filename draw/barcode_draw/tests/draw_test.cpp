// What DrawBarcodeFnSW leaves in the record and where it puts ink: the
// written-back box in each turn, the human-readable text above or below
// the bars, refused data drawing nothing, and measuring without a target.
#include "draw/barcode.h"
#include "draw/symbols_frame.h"
#include "page.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <thread>

namespace draw::barcode_draw {
namespace {

using testing::barcodeRecord;
using testing::Page;
namespace rec = testing::rec;
namespace gdi = platform::gdi;
namespace f = barcode::flags;

std::int16_t field(const testing::Record& r, std::size_t at)
{
    return rec::i16(r.data(), at);
}

class BarcodeDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetHeadDpmFnV(80);
        SetDispRateFnV(1.0);
        RepParaSetFnV(0, 0, 0, 0);
    }
};

// EAN-13 at 3-dot modules: 95 modules and a quiet zone of 11 modules on
// each side (the first digit stands in the left one, the left guard at 11
// modules) make 117 modules, 351 dots; bars 15 mm, 120 dots.
constexpr int kEan13Length = 117 * 3;
constexpr int kBarDots = 120;

struct Turn {
    const char* name;
    int rotation;
    int width;  // in lengths L and thicknesses T
    int height;
};
WMS_CASE_PRINTS_NAME(Turn)
// Signed box from the anchor: L along, T across.
const Turn kTurns[] = {
    {"turn0", 0, 'L', 'T'}, {"turn1", 1, 'T', -'L'}, {"turn2", 2, -'L', -'T'}, {"turn3", 3, -'T', 'L'}};

class BoxByTurn : public BarcodeDrawing, public ::testing::WithParamInterface<Turn> {};

int resolve(int code, int L, int T)
{
    const int sign = code < 0 ? -1 : 1;
    return sign * (std::abs(code) == 'L' ? L : T);
}

TEST_P(BoxByTurn, SignedFromTheAnchorAndInkInsideIt)
{
    const Turn& t = GetParam();
    Page page;
    auto r = barcodeRecord(3, f::kCheckDigit, t.rotation, 12);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "490123456789", ""), 0);
    EXPECT_EQ(field(r, rec::kX), 1200);
    EXPECT_EQ(field(r, rec::kY), 1200);
    EXPECT_EQ(field(r, rec::kWidth), resolve(t.width, kEan13Length, kBarDots));
    EXPECT_EQ(field(r, rec::kHeight), resolve(t.height, kEan13Length, kBarDots));
    EXPECT_EQ(field(r, rec::kModuleWidth), 3);  // 375 um at 8 dots/mm
    EXPECT_EQ(field(r, rec::kBarHeight), kBarDots);
    const gdi::Rect box = testing::drawnBox(r);
    EXPECT_GT(page.inkIn(box), 0);
    const gdi::Rect around{box.left - 50, box.top - 50, box.right + 50, box.bottom + 50};
    EXPECT_EQ(page.inkIn(around), page.inkIn(box)) << "ink outside the written-back box";
}
INSTANTIATE_TEST_SUITE_P(Barcode, BoxByTurn, ::testing::ValuesIn(kTurns), platform::testing::CaseName{});

// Ink in rows [top, bottom) over the symbol's length, drawn at turn 0.
int inkRows(const Page& page, int top, int bottom)
{
    return page.inkIn({1200, top, 1200 + kEan13Length, bottom});
}

struct TextSide {
    const char* name;
    std::uint8_t type;
    std::uint32_t flags;
    std::string data;
    int length;  // symbol length in dots
    bool guards;
};
WMS_CASE_PRINTS_NAME(TextSide)
const TextSide kSides[] = {
    {"ean13_below", 3, f::kCheckDigit | f::kTextBelow, "490123456789", kEan13Length, true},
    {"ean13_above", 3, f::kCheckDigit | f::kTextAbove, "490123456789", kEan13Length, true},
    // Code 39 *ABC*: 5 characters of 13 modules (wide = 8 dots: 3 narrow + 3 wide
    // of 3 and 8), 4 gaps, 10-module quiet zones.
    {"code39_below", 0, f::kTextBelow, "*ABC*", 0, false},
    {"code39_above", 0, f::kTextAbove, "*ABC*", 0, false},
};

class TextBand : public BarcodeDrawing, public ::testing::WithParamInterface<TextSide> {};

TEST_P(TextBand, InkOnItsSideOfTheBarsAndTheBoxGrows)
{
    const TextSide& c = GetParam();
    Page page;
    auto r = barcodeRecord(c.type, c.flags, 0, c.data.size());
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), c.data.c_str(), ""), 0);
    const int L = field(r, rec::kWidth), T = field(r, rec::kHeight);
    if (c.length) {
        EXPECT_EQ(L, c.length);
    }
    const int H = T - kBarDots;
    ASSERT_GT(H, 4) << "no text band";
    const bool above = (c.flags & f::kTextAbove) != 0;
    const int y = 1200;
    const int barsTop = above ? y + H : y, textTop = above ? y : y + kBarDots + 4;
    const auto rows = [&](int top, int bottom) { return page.inkIn({1200, top, 1200 + L, bottom}); };
    EXPECT_GT(rows(textTop, textTop + H - 4), 0) << "no text where it belongs";
    // Nothing on the other side of the bars, nor past the box.
    EXPECT_EQ(rows(y - 40, y), 0);
    EXPECT_EQ(rows(y + T, y + T + 40), 0);
    // The data bars run the bar height, the gap beside them is free of text
    // (only the guard bars reach into it).
    const int gapTop = above ? y + H - 4 : y + kBarDots;
    const int gapInk = rows(gapTop, gapTop + 4);
    if (c.guards) {
        // EAN-13 guard bars: 3 pairs of 1-module bars, 6 bars of 3 dots.
        EXPECT_EQ(gapInk, 6 * 3 * 4);
    } else {
        EXPECT_EQ(gapInk, 0);
    }
    EXPECT_GT(rows(barsTop, barsTop + 1), 0);
}
INSTANTIATE_TEST_SUITE_P(Barcode, TextBand, ::testing::ValuesIn(kSides), platform::testing::CaseName{});

// The text band's font and measures as the drawing keeps them from one
// symbol to the next never serve the next with the last one's: two Code 128
// symbols in a row that differ only in the text, the module (and so the
// font size) or the turn, the second drawn as on a thread that drew
// nothing before.
struct Symbol {
    std::string data = "LOT-A42";
    int rotation = 0;
    int moduleMicrometres = 375;
};

std::string drawnSymbol(const Symbol& s)
{
    Page page;
    auto r = barcodeRecord(8, f::kTextBelow, s.rotation, s.data.size(), 1500, 1500, s.moduleMicrometres);
    if (DrawBarcodeFnSW(page.dc(), r.data(), s.data.c_str(), "") != 0) return "refused";
    std::string dots;
    for (int y = 700; y < 1700; ++y)
        for (int x = 700; x < 1700; ++x) dots += page.ink(x, y) ? '#' : '.';
    return dots;
}

struct SymbolsInARow {
    const char* name;
    Symbol first;
    Symbol second;
};
WMS_CASE_PRINTS_NAME(SymbolsInARow)
const SymbolsInARow kSymbolsInARow[] = {
    {"text", {}, {.data = "LOT-B42"}},
    {"font_size", {}, {.moduleMicrometres = 500}},
    {"turn", {}, {.rotation = 1}},
};

class TextInARow : public BarcodeDrawing, public ::testing::WithParamInterface<SymbolsInARow> {};

TEST_P(TextInARow, SecondDrawsAsOnItsOwn)
{
    const SymbolsInARow& c = GetParam();
    const std::string first = drawnSymbol(c.first);
    const std::string second = drawnSymbol(c.second);
    std::string alone;
    std::thread([&] { alone = drawnSymbol(c.second); }).join();
    EXPECT_TRUE(second == alone) << "the second symbol drew otherwise after the first";
    EXPECT_NE(first, alone);
}
INSTANTIATE_TEST_SUITE_P(Barcode, TextInARow, ::testing::ValuesIn(kSymbolsInARow), platform::testing::CaseName{});

TEST_F(BarcodeDrawing, NoTextGivesTheBarsAlone)
{
    Page page;
    auto r = barcodeRecord(3, f::kCheckDigit, 0, 12);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "490123456789", ""), 0);
    EXPECT_EQ(field(r, rec::kHeight), kBarDots);
    EXPECT_EQ(inkRows(page, 1200 + kBarDots, 1200 + kBarDots + 60), 0);
}

TEST_F(BarcodeDrawing, CustomerBarcodeNeverHasText)
{
    Page page;
    auto r = barcodeRecord(10, f::kTextBelow | f::kTextAbove, 0, 7);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "1234567", ""), 0);
    EXPECT_EQ(field(r, rec::kHeight), kBarDots);
}

TEST_F(BarcodeDrawing, TextBeforeTheDensityIsSetIsNone)
{
    // A record already in dots: Code 128 "ABC", 3-dot modules, 264 dots
    // long, text below. With a density the text is drawn; before one is
    // set the font has no size, so there is no text.
    auto r = barcodeRecord(8, f::kTextBelow, 0, 3);
    rec::put16(r.data(), rec::kX, 1200);
    rec::put16(r.data(), rec::kY, 1200);
    rec::put16(r.data(), rec::kModuleWidth, 3);
    rec::put16(r.data(), rec::kBarHeight, kBarDots);
    rec::put16(r.data(), rec::kWidth, 264);
    Page drawn;
    EXPECT_GT(DrawBarcodeTextFnSW(drawn.dc(), r.data(), "ABC"), 4);
    EXPECT_GT(drawn.inkIn({1200, 1200 + kBarDots, 1464, 1200 + kBarDots + 100}), 0);
    SetHeadDpmFnV(0);
    Page none;
    EXPECT_EQ(DrawBarcodeTextFnSW(none.dc(), r.data(), "ABC"), 0);
    EXPECT_EQ(none.inkIn({0, 0, 3000, 3000}), 0);
}

struct Refused {
    const char* name;
    std::uint8_t type;
    std::uint32_t flags;
    std::string data;
    int dataLength;  // -1: the data's own
    int moduleMicrometres = 375;
    int barHeight = 150;
};
WMS_CASE_PRINTS_NAME(Refused)
const Refused kRefused[] = {
    {"ean13_letters", 3, f::kCheckDigit, "49012345678A", -1},
    {"ean8_wrong_digit_count", 2, f::kCheckDigit, "12345", -1},
    {"itf_odd_digits_without_check", 1, 0, "12345", -1},
    {"code39_lower_case_symbol", 0, 0, "AB#C", -1},
    {"code128_length_differs", 8, 0, "ABC", 5},
    {"unknown_type", 17, 0, "123", -1},
    {"check_mode_without_rule", 0, f::kCheckDigit, "123", -1},
    // 88 modules of 524 dots by 3276.7 mm bars: 46112 x 26214 dots, a
    // bitmap of 1.2 G dots, refused before it is made.
    {"code128_bitmap_too_large", 8, 0, "ABC", -1, 65535, 32767},
};
class RefusedData : public BarcodeDrawing, public ::testing::WithParamInterface<Refused> {};
TEST_P(RefusedData, ErrorAndNothingDrawn)
{
    const Refused& c = GetParam();
    Page page;
    auto r = barcodeRecord(c.type, c.flags | f::kTextBelow, 0, c.dataLength < 0 ? c.data.size() : c.dataLength, 1500,
                           1500, c.moduleMicrometres, c.barHeight);
    if (std::string(c.name) == "check_mode_without_rule") r[rec::kCheckMode] = 9;
    draw::symbols::frame::settings().lastError = 0;
    EXPECT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), c.data.c_str(), ""), -1);
    EXPECT_EQ(GetErrorCodeFnUW(), 40007);
    EXPECT_EQ(page.inkIn({1000, 1000, 2000, 1600}), 0);
    EXPECT_EQ(field(r, rec::kX), 1200);  // the anchor already in dots
}
INSTANTIATE_TEST_SUITE_P(Barcode, RefusedData, ::testing::ValuesIn(kRefused), platform::testing::CaseName{});

TEST_F(BarcodeDrawing, NothingToDrawIsNoError)
{
    Page page;
    draw::symbols::frame::settings().lastError = 0;
    auto blanks = barcodeRecord(0, f::kTrim, 0, 3);
    EXPECT_EQ(DrawBarcodeFnSW(page.dc(), blanks.data(), "   ", ""), 0);
    auto empty = barcodeRecord(0, 0, 0, 0);
    EXPECT_EQ(DrawBarcodeFnSW(page.dc(), empty.data(), "ABC", ""), 0);
    EXPECT_EQ(GetErrorCodeFnUW(), 0);
    EXPECT_EQ(page.inkIn({1000, 1000, 2000, 1600}), 0);
}

TEST_F(BarcodeDrawing, MeasuringCode128DrawsNothing)
{
    // Code 128 "ABC": start, 3 characters, check (11 modules each), stop (13)
    // and two 10-module quiet zones: 88 modules, 264 dots.
    auto r = barcodeRecord(8, f::kTextBelow, 1, 3);
    EXPECT_EQ(DrawBarcodeFnSW(nullptr, r.data(), "ABC", ""), 0);
    EXPECT_EQ(field(r, rec::kWidth), kBarDots);  // swapped for the odd turn
    EXPECT_EQ(field(r, rec::kHeight), 264);
    EXPECT_EQ(field(r, rec::kDataLength), 3);  // the display text's length
}

TEST_F(BarcodeDrawing, DrawnDataLengthIsTheSymbolCount)
{
    Page page;
    auto r = barcodeRecord(8, 0, 0, 3);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "ABC", ""), 0);
    EXPECT_EQ(field(r, rec::kWidth), 264);
    EXPECT_GT(field(r, rec::kDataLength), 3);  // start, data, check, stop, quiet zones
}

TEST_F(BarcodeDrawing, WideElementWidthWrittenBack)
{
    Page page;
    // 330 um at 8 dots/mm is 2.64 dots, drawn as 3; ratio 2.5 gives 8 dots.
    auto r = barcodeRecord(0, 0, 0, 3, 1500, 1500, 330);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "ABC", ""), 0);
    EXPECT_EQ(field(r, rec::kModuleWidth), 3);
    EXPECT_EQ(field(r, rec::kRatio), 8);
}

TEST_F(BarcodeDrawing, ReverseGivesWhiteBarsOnBlack)
{
    Page page;
    auto r = barcodeRecord(8, f::kReverse, 0, 3);
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), "ABC", ""), 0);
    const gdi::Rect box = testing::drawnBox(r);
    const int area = (box.right - box.left) * (box.bottom - box.top);
    // Quiet zones are black now, and more than half the box is.
    EXPECT_TRUE(page.ink(box.left + 1, box.top + 1));
    EXPECT_GT(page.inkIn(box), area / 2);
    EXPECT_LT(page.inkIn(box), area);
}

}  // namespace
}  // namespace draw::barcode_draw
