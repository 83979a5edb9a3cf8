// Every symbology of Cubemark, in each of the four turns, drawn for a table
// of data and read back by the outside readers: what they read must be the
// data. zbarimg reads QR Code and Code 93 only (it has no PDF417,
// DataMatrix, MaxiCode or micro QR reader), so those rows are checked by
// ZXingReader.
#include "cubemark/cubemark.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

namespace cubemark {
namespace {

namespace rq = request;
using testing::Field;
using testing::makeRequest;

// The value picks the drawing call, the request layout and the place of the rotation in the three
// functions below. A new symbology needs a look at each of them, as their fallbacks are -1, the QR
// layout and offset 4.
enum class Entry { Qr, Pdf, DataMatrix, MaxiCode, Code93 };

struct Scan {
    const char* name;
    Entry entry;
    std::string dataUtf8;  // the label holds it in CP932
    // Written over a request that holds only the data. The rotation is not listed, because the
    // test sets it for each turn.
    std::vector<Field> fields;
    std::string zxingFormat;
    std::string zbarFormat;  // empty: zbarimg cannot read this symbology
    // ZXingReader reads MaxiCode only upright; its turned pictures are
    // checked as turns of the upright one.
    bool readsTurned = true;
};
WMS_CASE_PRINTS_NAME(Scan)

std::vector<Field> qr(int model, int ecc, int version = 0)
{
    return {{rq::qr::kModel, 4, model},
            {rq::qr::kEccValue, 4, ecc},
            {rq::qr::kVersion, 2, version},
            {rq::qr::kModuleDots, 2, 4}};
}
std::vector<Field> pdf(int variant, int ecc = 0, int rows = 0, int columns = 0)
{
    return {{rq::pdf417::kVariant, 4, variant}, {rq::pdf417::kEccChoice, 4, ecc}, {rq::pdf417::kRows, 2, rows},
            {rq::pdf417::kColumns, 2, columns}, {rq::pdf417::kRowValue, 2, 1},    {rq::pdf417::kModuleDots, 2, 2},
            {rq::pdf417::kAspect, 2, 4}};
}
std::vector<Field> dm(int option)
{
    return {{rq::matrix::kOption, 4, option}, {rq::matrix::kModuleDots, 2, 4}};
}

// Each row runs once for every turn, so the 11 rows make 44 cases. The Kanji rows also check the
// way through the encoding: the text goes in as CP932 and must come back from the reader as the
// same UTF-8.
const Scan kScans[] = {
    {"qr_ascii", Entry::Qr, "PALLET-0042/LOT A1", qr(2, 3), "QRCode", "QR-Code"},
    {"qr_kanji", Entry::Qr, "倉庫ラベル漢字テスト", qr(2, 2), "QRCode", "QR-Code"},
    {"qr_kanji_and_ascii", Entry::Qr, "品番ABC-123 数量45", qr(2, 0), "QRCode", "QR-Code"},
    {"qr_numeric_fixed_version", Entry::Qr, "01234567890123456789", qr(2, 1, 4), "QRCode", "QR-Code"},
    {"micro_qr", Entry::Qr, "12345", qr(3, 3), "MicroQRCode", ""},
    {"pdf417", Entry::Pdf, "PALLET 0042 LOT A1 2024-05-01", pdf(1), "PDF417", ""},
    {"pdf417_rows_columns_level", Entry::Pdf, "WAREHOUSE 7", pdf(1, 3, 10, 4), "PDF417", ""},
    {"datamatrix_square", Entry::DataMatrix, "PALLET-0042", dm(1), "DataMatrix", ""},
    {"datamatrix_rectangle", Entry::DataMatrix, "LOT A1 0042", dm(2), "DataMatrix", ""},
    {"maxicode_mode4",
     Entry::MaxiCode,
     "WAREHOUSE PALLET 0042",
     {{rq::matrix::kOption, 4, 4}, {rq::matrix::kModuleDots, 2, 6}},
     "MaxiCode",
     "",
     false},
    {"code93",
     Entry::Code93,
     "CODE-93 TEST",
     {{rq::code93::kModuleDots, 2, 2}, {rq::code93::kValue, 4, 80}},
     "Code93",
     "CODE-93"},
};

using Turned = testing::Turned<Scan>;

std::int32_t draw(Entry e, const std::vector<std::uint8_t>& b)
{
    switch (e) {
        case Entry::Qr:
            return denso_DrawQR(b.data());
        case Entry::Pdf:
            return denso_DrawPDF(b.data());
        case Entry::DataMatrix:
            return denso_DrawDataMatrix(b.data());
        case Entry::MaxiCode:
            return denso_DrawMaxiCode(b.data());
        case Entry::Code93:
            return denso_DrawCode93(b.data());
    }
    // Reached only by a value outside the enum; -1 is also what a refused call returns, so the
    // test stops at its check for 0.
    return -1;
}

const rq::Layout& layoutOf(Entry e)
{
    switch (e) {
        case Entry::Qr:
            return rq::kQr;
        case Entry::Pdf:
            return rq::kPdf417;
        case Entry::DataMatrix:
            return rq::kDataMatrix;
        case Entry::MaxiCode:
            return rq::kMaxiCode;
        case Entry::Code93:
            return rq::kCode93;
    }
    return rq::kQr;
}

std::size_t rotationAt(Entry e)
{
    return e == Entry::Qr ? rq::qr::kRotation : 4;  // offset 4 in every head
}

class Readers : public ::testing::TestWithParam<Turned> {
protected:
    void SetUp() override
    {
        // A missing reader fails the case instead of skipping it. A fatal failure here keeps the
        // test body from running, but TearDown still runs; deleting without a creation is
        // harmless, as it returns 0 with nothing to do.
        ASSERT_EQ(testing::missingReaders(), "");
        CreateObjectOCX();
    }
    void TearDown() override { DeleteObjectOCX(0); }
    platform::testing::TempDir dir;
};

// One case builds the request, draws it, takes the picture and gives it to the readers as a PNG. A
// turned picture that ZXingReader cannot read is compared with an upright one instead and never
// reaches a file.
TEST_P(Readers, ReadTheData)
{
    const Turned& t = GetParam();
    const Scan& s = t.row;
    std::vector<std::uint8_t> b = makeRequest(layoutOf(s.entry), platform::text::cp932(s.dataUtf8), {});
    // Only widths of 2 and 4 bytes are written; a row with a field of another width needs a branch
    // here.
    for (const Field& f : s.fields) {
        if (f.bytes == 2) rq::put16(b.data(), f.at, f.value);
        if (f.bytes == 4) rq::put32(b.data(), f.at, f.value);
    }
    // Set after the row's own fields, so the turn of the case decides.
    rq::put32(b.data(), rotationAt(s.entry), t.rotation);
    ASSERT_EQ(draw(s.entry, b), 0);
    platform::HGLOBAL dib = TakeSymbolDibFnH();
    ASSERT_NE(dib, nullptr);
    if (!s.readsTurned && t.rotation != 0) {
        // The same request is drawn again with only the rotation cleared, so the turn is the one
        // difference between the pictures. The first was already taken, so the second draw cannot
        // replace it and both can be held together.
        rq::put32(b.data(), rotationAt(s.entry), 0);
        ASSERT_EQ(draw(s.entry, b), 0);
        platform::HGLOBAL upright = TakeSymbolDibFnH();
        // An EXPECT, so both blocks are still freed when the comparison fails.
        EXPECT_TRUE(testing::isTurnOf(dib, upright, t.rotation));
        platform::globalFree(upright);
        platform::globalFree(dib);
        return;
    }
    const std::string png = (dir / (t.name + ".png")).string();
    ASSERT_TRUE(testing::writePng(dib, png));
    platform::globalFree(dib);

    const auto byZxing = testing::zxing(png);
    // Exactly one symbol must be found: none would leave no element 0 to look at, and a second
    // would be a false reading.
    ASSERT_EQ(byZxing.size(), 1u) << png;
    EXPECT_EQ(byZxing[0].format, s.zxingFormat);
    EXPECT_EQ(byZxing[0].text, s.dataUtf8);
    if (!s.zbarFormat.empty()) {
        // A second, independent reader makes it less likely that a fault of the symbol passes
        // because one reader tolerates it.
        const auto byZbar = testing::zbar(png);
        ASSERT_EQ(byZbar.size(), 1u) << png;
        EXPECT_EQ(byZbar[0].format, s.zbarFormat);
        EXPECT_EQ(byZbar[0].text, s.dataUtf8);
    }
}

INSTANTIATE_TEST_SUITE_P(Cubemark, Readers, ::testing::ValuesIn(testing::inEveryTurn(kScans)),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace cubemark
