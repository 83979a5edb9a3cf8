// Every linear symbology that a reader knows, drawn through DrawBarcodeFnSW
// in each quarter turn onto a one-bit page at 8 dots per mm, saved as PNG
// and read back by zbarimg and ZXingReader: what they pass on must be the
// data with the check character that the symbology's rules give (worked out
// by hand in each row). GS1 DataBar takes the same road and is read by
// zbarimg.
#include "draw/symbols_frame.h"
#include "page.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "support.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace draw::barcode_draw {
namespace {

using testing::barcodeRecord;
using testing::Page;
namespace rec = testing::rec;
namespace tools = draw::barcode::testing;
constexpr std::uint32_t kCheck = barcode::flags::kCheckDigit;

struct Scan {
    const char* name;
    std::uint8_t type;
    std::uint32_t flags;
    std::uint8_t mode;
    std::string data;
    std::string expected;
    std::string zbarText = {};  // zbar passes on the NW-7 start and stop characters
    bool zxingReads = true;     // false: DataBar Stacked, which ZXingReader does not read
};
WMS_CASE_PRINTS_NAME(Scan)

const Scan kScans[] = {
    {"ean13_check_computed", 3, kCheck, 0, "490123456789", "4901234567894"},
    {"ean13_check_given", 3, 0, 0, "4901234567894", "4901234567894"},
    {"ean13_data_of_ean8_length", 3, kCheck, 0, "1234567", "12345670"},
    {"ean8", 2, kCheck, 0, "9031101", "90311017"},
    {"upca", 4, kCheck, 0, "03600029145", "036000291452"},
    {"upce", 14, kCheck, 0, "123456", "01234565"},
    {"in_store_price4", 6, kCheck, 0, "20123452875", "2012345928756"},
    {"in_store_price5", 7, kCheck, 0, "20123414685", "2012346146852"},
    {"inner_check", 13, kCheck, 0, "11111123456", "1111112234562"},
    {"itf_with_check", 1, kCheck, 0, "12345", "123457"},
    {"code39_mod43", 0, kCheck, 0, "ABC", "ABCX"},
    {"code39_gs1_mode", 0, kCheck, 1, "12345", "123457"},
    {"nw7_mod16", 5, kCheck, 0, "1234", "12346", "A12346A"},
    {"code128_set_c", 8, 0, 0, "AB^C1234^BCD", "AB1234CD"},
    {"gs1_128", 12, 0, 0, "(01)04912345123459(10)123456", "010491234512345910123456"},
    {"databar_omnidirectional", 20, 0, 0, "0491234512345", "0104912345123459"},
    {"databar_stacked", 22, 0, 0, "0491234512345", "0104912345123459", "", false},
};

std::vector<std::string> zbar(const std::string& png)
{
    const auto run = tools::runTool("zbarimg", {"-q", "-Supca.enable=1", "-Supce.enable=1", png});
    std::vector<std::string> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (const size_t colon = line.find(':'); colon != std::string::npos) found.push_back(line.substr(colon + 1));
    return found;
}

std::string zxingBytes(const std::string& png)
{
    const auto run = tools::runTool("ZXingReader", {png});
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Bytes:", 0) != 0) continue;
        const size_t value = line.find_first_not_of(' ', 6);
        return value == std::string::npos ? "" : tools::fromHex(line.substr(value));
    }
    return "(nothing read)";
}

using Turned = cubemark::testing::Turned<Scan>;

class DrawnBarcodes : public ::testing::TestWithParam<Turned> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(cubemark::testing::missingReaders(), "");
        SetHeadDpmFnV(80);
        SetDispRateFnV(1.0);
        RepParaSetFnV(0, 0, 0, 0);
    }
    platform::testing::TempDir dir;
};

TEST_P(DrawnBarcodes, ReadBackWithTheCheckCharacter)
{
    const Turned& t = GetParam();
    Page page;
    auto r = barcodeRecord(t.row.type, t.row.flags, t.rotation, t.row.data.size());
    r[rec::kCheckMode] = t.row.mode;
    ASSERT_EQ(DrawBarcodeFnSW(page.dc(), r.data(), t.row.data.c_str(), ""), 0);
    const std::string png = (dir / (t.name + ".png")).string();
    ASSERT_TRUE(page.save(png, testing::drawnBox(r)));

    const auto byZbar = zbar(png);
    ASSERT_EQ(byZbar.size(), 1u) << png;
    EXPECT_EQ(byZbar[0], t.row.zbarText.empty() ? t.row.expected : t.row.zbarText);
    // ZXingReader gives DataBar's data without its application identifier.
    if (t.row.zxingReads) {
        EXPECT_EQ(zxingBytes(png), t.row.type >= 20 ? t.row.expected.substr(2) : t.row.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Barcode, DrawnBarcodes, ::testing::ValuesIn(cubemark::testing::inEveryTurn(kScans)),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace draw::barcode_draw
