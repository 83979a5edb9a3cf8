// The edition ZORE's goods-out file as the host sends it, one line of
// 128-byte records, turned into the work file the import reads: a table of
// received lines and the work files they give, records and their fields
// counted in bytes whatever characters they hold.
#include "warehouse/import/guide_import.h"

#include "frame_fixture.h"
#include "program_root.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <optional>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;

// One record of the received line in CP932: blanks with the fields' UTF-8
// texts put in at their byte positions (from 1).
std::string record(const std::vector<std::pair<int, std::string>>& fields)
{
    std::string r(128, ' ');
    for (const auto& [at, text] : fields) {
        const std::string bytes = platform::text::cp932(text);
        r.replace(static_cast<std::size_t>(at - 1), bytes.size(), bytes);
    }
    return r.substr(0, 128);
}

const std::string kHeader = record({{1, "B"}, {4, " ORDER123"}, {19, "SH1"}, {34, "260203"}});
const std::string kDetailA = record({{1, "D"}, {4, "01"}, {6, "ITEM-A"}, {19, "T1"}, {29, "5"}});
const std::string kDetailB = record({{1, "D"}, {4, "02"}, {6, "ITEM-B"}, {19, "T2"}, {29, "12"}});
const std::string kLineA = "SH1,SH1,ITEM-A,T1  ,5    ,26/02/03,ORDER123,01\r\n";
const std::string kLineB = "SH1,SH1,ITEM-B,T2  ,12   ,26/02/03,ORDER123,02\r\n";

struct ZoreCase {
    std::string name;
    std::optional<std::string> received;  // CP932 bytes; none: no file
    std::optional<std::string> work;      // UTF-8; none: no work file
};
WMS_CASE_PRINTS_NAME(ZoreCase)

const ZoreCase kZoreCases[] = {
    {"HeaderAndTwoDetailsGiveTwoLines", kHeader + kDetailA + record({{1, "X"}}) + kDetailB + "\r\n", kLineA + kLineB},
    {"LineWithoutLineEnd", kHeader + kDetailA, kLineA},
    {"DetailBeforeAnyHeaderHasEmptyHeaderFields", kDetailA + kHeader + kDetailB,
     ",,ITEM-A,T1  ,5    ,,,01\r\n" + kLineB},
    {"LaterHeaderServesTheDetailsAfterIt",
     kHeader + kDetailA + record({{1, "B"}, {4, "ORDER9"}, {19, "SH2"}, {34, "261231"}}) + kDetailB,
     kLineA + "SH2,SH2,ITEM-B,T2  ,12   ,26/12/31,ORDER9,02\r\n"},
    {"UnfinishedLastRecordIsLeftOut", kHeader + kDetailA + kDetailB.substr(0, 100), kLineA},
    {"LineShorterThanARecordGivesAnEmptyWorkFile", kDetailA.substr(0, 127) + "\r\n", ""},
    {"OnlyTheFirstLineIsRead", kHeader + kDetailA + "\r\n" + kHeader + kDetailB + "\r\n", kLineA},
    // Double-byte characters take two of the 128 bytes and of a field's
    // width, so the next record and the next field start where the bytes
    // say, not two characters later.
    {"DoubleByteTextsAreCutByBytes",
     record({{1, "B"}, {4, "東京倉庫"}, {19, "便"}, {34, "260203"}}) +
         record({{1, "D"}, {4, "01"}, {6, "部品Ａ型"}, {19, "赤"}, {29, "5"}}) + kDetailB,
     "便 ,便 ,部品Ａ型,赤  ,5    ,26/02/03,東京倉庫,01\r\n便 ,便 ,ITEM-B,T2  ,12   ,26/02/03,東京倉庫,02\r\n"},
    // Bytes that are no text are handed on as they are (here shown as
    // U+FFFD), so that the import refuses the line naming the field; they
    // never become a '?' that would be written as if it were the code.
    {"BytesThatAreNoTextReachTheWorkFileAsTheyAre",
     kHeader + record({{1, "D"}, {4, "01"}, {6, "ITEM-A"}, {19, "T1"}, {29, "5"}}).replace(10, 2, "\x85\x40"),
     "SH1,SH1,ITEM-\xEF\xBF\xBD,T1  ,5    ,26/02/03,ORDER123,01\r\n"},
    {"DateOfDoubleByteCharactersIsKeptAsItIs",
     record({{1, "B"}, {4, "ORDER1"}, {19, "SH1"}, {34, "令和八"}}) + kDetailA,
     "SH1,SH1,ITEM-A,T1  ,5    ,令和八,ORDER1,01\r\n"},
    {"EmptyFileIsNotConverted", std::string(), std::nullopt},
    {"MissingFileIsNotConverted", std::nullopt, std::nullopt},
};

class ZoreConversion : public ::testing::TestWithParam<ZoreCase>, protected importtest::ProgramRoot {
protected:
    ZoreConversion() : ProgramRoot(platform::makeLocalTime(2026, 2, 3, 9, 0, 0)) {}
};

TEST_P(ZoreConversion, GivesOneWorkLinePerDetailRecord)
{
    const ZoreCase& c = GetParam();
    const fs::path received = root_.path() / "out.dat";
    if (c.received) writeFile(received, *c.received);
    const std::string work = GuideImport::OutGuideWorkFile();
    platform::ui::ScriptedResponder boxes;
    if (!c.received) boxes.then(platform::ui::Button::Ok);
    const std::string written = GuideImport::ConvertOutGuideFile(received.string(), work, false);
    if (c.work) {
        EXPECT_EQ(written, work);
        ASSERT_TRUE(fs::exists(work));
        EXPECT_EQ(platform::text::utf8(readFile(work)), *c.work);
    } else {
        EXPECT_EQ(written, "");
        EXPECT_FALSE(fs::exists(work));
    }
    std::vector<std::string> shown;
    for (const auto& request : boxes.shown()) shown.push_back(request.text);
    EXPECT_EQ(shown, c.received ? std::vector<std::string>{} : std::vector<std::string>{"データファイルは存在しない"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoreConversion, ::testing::ValuesIn(kZoreCases), platform::testing::CaseName{});

TEST(ZoreConversionSilently, ShowsNoBoxForAMissingFile)
{
    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    frame::testing::resetProgram(root, clock);
    platform::ui::ScriptedResponder boxes;
    EXPECT_EQ(
        GuideImport::ConvertOutGuideFile((root.path() / "none.dat").string(), GuideImport::OutGuideWorkFile(), true),
        "");
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace hostimport
