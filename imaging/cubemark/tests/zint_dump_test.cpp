// Module matrices against zint's own command line for the same data and
// options: MaxiCode, which neither outside reader reads, and the option
// mapping of QR Code (level, version, Kanji mode from CP932 text).
#include "cubemark/encoder.h"

#include "platform/test_cases.h"
#include "platform/text.h"
#include "support.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

namespace cubemark {
namespace {

// Writes the matrix in the form zintDump returns, so that a failed comparison prints both sides as
// readable rows.
std::vector<std::string> rowsOf(const ModuleMatrix& m)
{
    std::vector<std::string> rows;
    for (int r = 0; r < m.rows(); ++r) {
        std::string row;
        for (int c = 0; c < m.columns; ++c) row += m.at(r, c) ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

struct Dump {
    const char* name;
    int symbology;
    // Goes to zint as it stands, while our encoder gets the same text converted to CP932.
    std::string dataUtf8;
    std::vector<std::string> zintOptions;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Encoded (*ours)(std::string_view cp932);
};
WMS_CASE_PRINTS_NAME(Dump)

const Dump kDumps[] = {
    {"maxicode_mode4",
     57,
     "WAREHOUSE PALLET 0042",
     {"--mode=4"},
     [](std::string_view d) { return encode(MaxiCodeOptions{4}, d); }},
    {"maxicode_mode5",
     57,
     "LOT A1 2024",
     {"--mode=5"},
     [](std::string_view d) { return encode(MaxiCodeOptions{5}, d); }},
    {"qr_kanji_mode",
     58,
     "倉庫ラベル漢字",
     {"--secure=1"},
     [](std::string_view d) {
         // Version 0 is paired with a zint call that has no --vers option, and level L with
         // --secure=1.
         return encode(QrOptions{QrModel::Model2, 0, QrLevel::L}, d);
     }},
    {"qr_level_h_version_5",
     58,
     "PALLET-0042",
     {"--secure=4", "--vers=5"},
     [](std::string_view d) {
         return encode(QrOptions{QrModel::Model2, 5, QrLevel::H}, d);
     }},
    {"micro_qr_m3",
     97,
     "12345678",
     {"--vers=3", "--secure=2"},
     [](std::string_view d) {
         // Here --vers=3 stands for the Micro version 3, and --secure=2 for level M.
         return encode(QrOptions{QrModel::Micro, 3, QrLevel::M}, d);
     }},
};

class ZintDump : public ::testing::TestWithParam<Dump> {};

TEST_P(ZintDump, SameModules)
{
    const Dump& d = GetParam();
    // Without zint the test fails rather than being skipped.
    ASSERT_EQ(draw::barcode::testing::missingTool("zint", "zint"), "");
    const Encoded e = d.ours(platform::text::cp932(d.dataUtf8));
    // Stops here on a failed encoding, so the message is shown instead of a comparison of
    // matrices.
    ASSERT_TRUE(e.ok()) << e.message;
    // Whole lists are compared, so a different number of rows fails as well. Our column count
    // tells zintDump where to cut the filler bits.
    EXPECT_EQ(rowsOf(e.matrix), testing::zintDump(d.symbology, d.dataUtf8, d.zintOptions, e.matrix.columns));
}

INSTANTIATE_TEST_SUITE_P(Cubemark, ZintDump, ::testing::ValuesIn(kDumps), platform::testing::CaseName{});

}  // namespace
}  // namespace cubemark
