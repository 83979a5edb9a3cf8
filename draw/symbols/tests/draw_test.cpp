// QR Code, PDF417 and DataMatrix objects drawn through Cubemark onto a
// page, in each of the four turns, and read back by the outside readers;
// the written-back record, the refusals and the binding's life.
#include "draw/symbols.h"

#include "draw/symbols_frame.h"
#include "platform/gdi/picture.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <array>

namespace draw::symbols {
namespace {

namespace gdi = platform::gdi;
using cubemark::testing::get16;
using cubemark::testing::put16;
using cubemark::testing::Record;

enum class Kind { Qr, Pdf, DataMatrix };

std::int16_t drawObject(Kind k, gdi::HDC dc, Record& r, const std::string& data)
{
    switch (k) {
        case Kind::Qr:
            return DrawQrCodeFnSW(dc, r.data(), data.c_str());
        case Kind::Pdf:
            return DrawPdfCodeFnSW(dc, r.data(), data.c_str());
        case Kind::DataMatrix:
            return DrawDataMatrixFnSW(dc, r.data(), data.c_str(), 0x60);
    }
    return -1;
}

// A page of 600 x 600 dots at 8 dots per mm, white.
struct Page {
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP bitmap = gdi::createCompatibleBitmap(gdi::getScreenDC(), 600, 600);
    gdi::HBITMAP old = gdi::selectObject(dc, bitmap);
    Page() { gdi::patBlt(dc, 0, 0, 600, 600, gdi::WHITENESS); }
    ~Page()
    {
        gdi::selectObject(dc, old);
        gdi::deleteDC(dc);
        gdi::deleteObject(bitmap);
    }
    bool writeBox(int x, int y, int w, int h, const std::string& png) const
    {
        gdi::HDC box = gdi::createCompatibleDC(nullptr);
        gdi::HBITMAP b = gdi::createCompatibleBitmap(gdi::getScreenDC(), w, h);
        gdi::HBITMAP was = gdi::selectObject(box, b);
        gdi::bitBlt(box, 0, 0, w, h, dc, x, y, gdi::SRCCOPY);
        gdi::selectObject(box, was);
        gdi::deleteDC(box);
        const bool ok = cubemark::testing::writePng(b, png);
        gdi::deleteObject(b);
        return ok;
    }
    bool blank() const
    {
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 600; x += 2)
                if (gdi::getPixel(dc, x, y) != gdi::rgb(255, 255, 255)) return false;
        return true;
    }
};

// Anchor in the page's middle (37.5 mm = 300 dots), modules of 0.5 mm
// (4 dots at 8 dots per mm).
Record baseRecord(int rotation, std::size_t length)
{
    Record r{};
    put16(r, 4, 375);
    put16(r, 6, 375);
    put16(r, 12, rotation);
    put16(r, 20, 500);
    put16(r, 24, int(length));
    return r;
}

class Bound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setCubemarkFolder(CUBEMARK_FOLDER);
        ASSERT_EQ(LoadQRMakerDLL(), 1);
    }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        frame::settings().dotsPerMm = 8.0;
        frame::settings().zoom = 1.0;
        frame::settings().rep = {};
    }
};

struct Scan {
    const char* name;
    Kind kind;
    std::string dataUtf8;
    std::uint8_t byte32, byte33, byte17;
    std::string zxingFormat;
    bool zbarReads;
};
WMS_CASE_PRINTS_NAME(Scan)

const Scan kScans[] = {
    {"qr_kanji", Kind::Qr, "出荷ラベル　倉庫Ａ０４２", 0, 1, 0, "QRCode", true},
    {"qr_ascii_level_h", Kind::Qr, "PALLET-0042", 0, 1, 3, "QRCode", true},
    {"pdf417", Kind::Pdf, "LOT A1 2024-05-01 QTY 12", 0, 0, 0, "PDF417", false},
    {"pdf417_level_2", Kind::Pdf, "LOT B2", 0, 0, 3, "PDF417", false},
    {"datamatrix", Kind::DataMatrix, "PALLET-0042", 0, 1, 0, "DataMatrix", false},
    {"datamatrix_rectangle", Kind::DataMatrix, "LOT 7", 0, 2, 0, "DataMatrix", false},
};

using Turned = cubemark::testing::Turned<Scan>;

class Drawn : public Bound, public ::testing::WithParamInterface<Turned> {
protected:
    platform::testing::TempDir dir;
};

TEST_P(Drawn, ReadBackFromThePage)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const Turned& t = GetParam();
    const std::string data = platform::text::cp932(t.row.dataUtf8);
    Record r = baseRecord(t.rotation, data.size());
    if (t.row.kind == Kind::Pdf) put16(r, 20, 250);  // 2 dots: the wide symbol stays on the page
    r[32] = t.row.byte32;
    r[33] = t.row.byte33;
    r[17] = t.row.byte17;
    r[37] = 0;
    Page page;
    ASSERT_EQ(drawObject(t.row.kind, page.dc, r, data), 0);
    EXPECT_EQ(get16(r, 4), 300);  // the anchor in dots, not the corner
    EXPECT_EQ(get16(r, 6), 300);
    const int w = get16(r, 8), h = get16(r, 10);
    EXPECT_EQ(w > 0, t.rotation == 0 || t.rotation == 1);
    EXPECT_EQ(h > 0, t.rotation == 0 || t.rotation == 3);
    if (t.row.kind != Kind::Pdf) {
        EXPECT_EQ(get16(r, 20), 4);  // module size in dots
    }
    // Only the box that the record reports, so the readers also show that
    // the box holds the whole symbol.
    const std::string png = (dir / (t.name + ".png")).string();
    ASSERT_TRUE(page.writeBox(std::min(300, 300 + w), std::min(300, 300 + h), std::abs(w), std::abs(h), png));
    const auto byZxing = cubemark::testing::zxing(png);
    ASSERT_EQ(byZxing.size(), 1u) << png;
    EXPECT_EQ(byZxing[0].format, t.row.zxingFormat);
    EXPECT_EQ(byZxing[0].text, t.row.dataUtf8);
    if (t.row.zbarReads) {
        const auto byZbar = cubemark::testing::zbar(png);
        ASSERT_EQ(byZbar.size(), 1u) << png;
        EXPECT_EQ(byZbar[0].text, t.row.dataUtf8);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, Drawn, ::testing::ValuesIn(cubemark::testing::inEveryTurn(kScans)),
                         platform::testing::CaseName{});

TEST_F(Bound, QrSizeFollowsTheVersion)
{
    // Version 3 (29 modules) at 4 dots with the dot adjustment -1.
    Record r = baseRecord(0, 5);
    r[33] = 1;
    r[34] = 0xFF;
    r[36] = 3;
    Page page;
    ASSERT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "HELLO"), 0);
    EXPECT_EQ(get16(r, 8), 115);
    EXPECT_EQ(get16(r, 10), 115);
}

TEST_F(Bound, RaisedTurnsSignTheSizeByTheWholeField)
{
    Record r = baseRecord(5, 5);  // places as a single turn, signs as "other"
    r[33] = 1;
    Page page;
    ASSERT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "HELLO"), 0);
    EXPECT_GT(get16(r, 8), 0);
    EXPECT_GT(get16(r, 10), 0);
}

struct Refusal {
    const char* name;
    Kind kind;
    std::string data;
    std::uint8_t byte33, byte36;
    int moduleMicrometres = 500;
};
WMS_CASE_PRINTS_NAME(Refusal)
const Refusal kRefusals[] = {
    {"qr_model_1_unsupported", Kind::Qr, "HELLO", 0, 0},
    {"qr_too_long_for_version_1", Kind::Qr, std::string(60, 'A'), 1, 1},
    {"qr_too_long_for_any_version", Kind::Qr, std::string(7300, '\x81'), 1, 0},
    {"micro_qr_lower_case_too_long", Kind::Qr, "abcdefghijklmnopqrstuvwxyz", 2, 0},
    {"datamatrix_too_long", Kind::DataMatrix, std::string(3200, 'x'), 1, 0},
    {"pdf417_empty", Kind::Pdf, "", 0, 0},
    // 65.535 mm modules (524 dots) make pictures of hundreds of millions
    // of dots, refused before they are made.
    {"qr_modules_too_wide", Kind::Qr, std::string(200, '7'), 1, 0, 65535},
    {"pdf417_modules_too_wide", Kind::Pdf, std::string(200, '7'), 0, 0, 65535},
    {"datamatrix_modules_too_wide", Kind::DataMatrix, std::string(200, '7'), 1, 0, 65535},
};
class Refused : public Bound, public ::testing::WithParamInterface<Refusal> {};
TEST_P(Refused, ErrorAndNothingDrawn)
{
    const Refusal& c = GetParam();
    Record r = baseRecord(0, c.data.size());
    r[33] = c.byte33;
    r[36] = c.byte36;
    put16(r, 20, c.moduleMicrometres);
    frame::settings().lastError = 0;
    Page page;
    EXPECT_EQ(drawObject(c.kind, page.dc, r, c.data), -1);
    EXPECT_EQ(frame::settings().lastError, kErrorSymbol);
    EXPECT_TRUE(page.blank());
}
INSTANTIATE_TEST_SUITE_P(Symbols, Refused, ::testing::ValuesIn(kRefusals), platform::testing::CaseName{});

TEST_F(Bound, InsertedZeroBytesAreRefusedNotCut)
{
    platform::testing::TempDir dir;
    platform::testing::writeFile(dir / "z.bin", std::string("AB\0CD", 5));
    setInsertFolder(dir.path());
    Record r = baseRecord(0, 9);
    r[33] = 1;
    Page page;
    EXPECT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "^Tz.bin^T"), -1);
    EXPECT_EQ(frame::settings().lastError, kErrorSymbol);
    setInsertFolder({});
}

TEST_F(Bound, RasterPrinterTakesThePackedRows)
{
    gdi::HDC printer = gdi::createPrinterDC({.widthDots = 600, .heightDots = 600, .dotsPerMm = 8.0});
    Record r = baseRecord(1, 11);
    r[33] = 1;
    ASSERT_EQ(DrawQrCodeFnSW(printer, r.data(), "PRINTER-042"), 0);
    platform::testing::TempDir dir;
    const std::string png = (dir / "printer.png").string();
    ASSERT_TRUE(gdi::savePng(gdi::printerPage(printer), png));
    const auto read = cubemark::testing::zxing(png);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].text, "PRINTER-042");
    gdi::deleteDC(printer);
}

TEST_F(Bound, ZoomStretchesPositionAndSize)
{
    frame::settings().zoom = 0.5;
    Record r = baseRecord(0, 5);
    r[33] = 1;
    Page page;
    ASSERT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "HELLO"), 0);
    // 21 modules x 4 dots = 84 dots at the anchor 300: drawn at 150..191.
    EXPECT_EQ(get16(r, 8), 84);
    EXPECT_NE(gdi::getPixel(page.dc, 151, 151), gdi::rgb(255, 255, 255));  // finder pattern corner
    EXPECT_EQ(gdi::getPixel(page.dc, 193, 151), gdi::rgb(255, 255, 255));
    EXPECT_EQ(gdi::getPixel(page.dc, 301, 301), gdi::rgb(255, 255, 255));
}

TEST_F(Bound, RepeatDrawsOnlyTheCopies)
{
    frame::settings().rep = {3, 200, 1, 0};  // 20 mm = 160 dots to the right
    Record r = baseRecord(0, 5);
    put16(r, 4, 100);  // 80 dots
    r[33] = 1;
    Page page;
    ASSERT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "HELLO"), 0);
    EXPECT_EQ(gdi::getPixel(page.dc, 301, 81), gdi::rgb(255, 255, 255));  // no copy at the anchor (80)
    EXPECT_NE(gdi::getPixel(page.dc, 80 + 160 + 1, 300 + 1), gdi::rgb(255, 255, 255));
    EXPECT_NE(gdi::getPixel(page.dc, 80 + 320 + 1, 300 + 1), gdi::rgb(255, 255, 255));
    EXPECT_EQ(gdi::getPixel(page.dc, 80 + 1, 300 + 1), gdi::rgb(255, 255, 255));
}

// The symbol maker's pictures are kept for requests that come again: each
// data still draws its own symbol, a kind its own symbology after a QR Code
// of the same data, and a repeat (also after the maker was loaded anew)
// the very same pixels.
struct Repeat {
    const char* name;
    Kind kind;
    std::uint8_t byte33;
    std::uint16_t moduleWidth;
    std::string zxingFormat;
};
WMS_CASE_PRINTS_NAME(Repeat)

const Repeat kRepeats[] = {
    {"qr", Kind::Qr, 1, 500, "QRCode"},
    {"pdf417", Kind::Pdf, 0, 250, "PDF417"},
    {"datamatrix", Kind::DataMatrix, 1, 500, "DataMatrix"},
};

class Repeated : public Bound, public ::testing::WithParamInterface<Repeat> {
protected:
    // The page's pixels after drawing the data, and what ZXingReader read
    // in the record's box.
    std::pair<std::vector<gdi::COLORREF>, std::string> drawn(Kind kind, const std::string& data, int step)
    {
        const Repeat& c = GetParam();
        Record r = baseRecord(0, data.size());
        put16(r, 20, kind == c.kind ? c.moduleWidth : 500);
        r[33] = kind == c.kind ? c.byte33 : 1;
        Page page;
        EXPECT_EQ(drawObject(kind, page.dc, r, data), 0);
        const std::string png = (dir / (std::to_string(step) + ".png")).string();
        EXPECT_TRUE(page.writeBox(300, 300, get16(r, 8), get16(r, 10), png));
        const auto read = cubemark::testing::zxing(png);
        std::vector<gdi::COLORREF> pixels;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) pixels.push_back(gdi::getPixel(page.dc, x, y));
        return {std::move(pixels), read.size() == 1 ? read[0].format + " " + read[0].text : "unread"};
    }
    platform::testing::TempDir dir;
};

TEST_P(Repeated, EachDataDrawsItsOwnSymbolAndARepeatTheSamePixels)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const Repeat& c = GetParam();
    const std::string own = c.zxingFormat + " ";
    drawn(Kind::Qr, "PALLET-1", 0);
    const auto first = drawn(c.kind, "PALLET-1", 1);
    EXPECT_EQ(first.second, own + "PALLET-1");
    EXPECT_EQ(drawn(c.kind, "PALLET-2", 2).second, own + "PALLET-2");
    const auto again = drawn(c.kind, "PALLET-1", 3);
    EXPECT_EQ(again.second, own + "PALLET-1");
    EXPECT_TRUE(again.first == first.first) << "a repeat draws other pixels";
    UnLoadQRMakerDLL();
    ASSERT_EQ(LoadQRMakerDLL(), 1);
    const auto reloaded = drawn(c.kind, "PALLET-1", 4);
    EXPECT_EQ(reloaded.second, own + "PALLET-1");
    EXPECT_TRUE(reloaded.first == first.first) << "the maker loaded anew draws other pixels";
}

INSTANTIATE_TEST_SUITE_P(Symbols, Repeated, ::testing::ValuesIn(kRepeats), platform::testing::CaseName{});

TEST(Binding, UnboundDrawingFailsAndUnloadingTwiceDoesNothing)
{
    setCubemarkFolder(CUBEMARK_FOLDER);
    ASSERT_EQ(LoadQRMakerDLL(), 1);
    EXPECT_NE(UnLoadQRMakerDLL(), 0);
    EXPECT_EQ(UnLoadQRMakerDLL(), 0);
    frame::settings().lastError = 0;
    Record r = baseRecord(0, 5);
    r[33] = 1;
    Page page;
    EXPECT_EQ(DrawQrCodeFnSW(page.dc, r.data(), "HELLO"), -1);
    EXPECT_EQ(frame::settings().lastError, kErrorSymbol);
    setCubemarkFolder("/nonexistent-folder");
    EXPECT_EQ(LoadQRMakerDLL(), 0);
    EXPECT_EQ(UnLoadQRMakerDLL(), 0);
}

}  // namespace
}  // namespace draw::symbols
