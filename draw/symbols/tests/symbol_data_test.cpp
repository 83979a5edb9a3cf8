// Data preparation of the 2-D symbols: trimming, the file-insert escapes
// and the folder they may read from; and the resolution table.
#include "draw/symbols.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace draw::symbols {
namespace {

namespace fs = std::filesystem;

using Record = std::array<std::uint8_t, 64>;

Record record(std::uint32_t flags, std::size_t length)
{
    Record r{};
    r[0] = std::uint8_t(flags);
    r[24] = std::uint8_t(length);
    r[25] = std::uint8_t(length >> 8);
    return r;
}
std::uint16_t lengthOf(const Record& r)
{
    return std::uint16_t(r[24] | (r[25] << 8));
}

struct Prep {
    const char* name;
    std::uint32_t flags;
    std::string textUtf8;
    std::string expectedUtf8;  // empty: refused (result 0)
    int expectedLength = -1;   // the record's data length afterwards, -1 unchanged
    int expectedMode = -1;     // the record's data mode, -1 unchanged (0)
};
WMS_CASE_PRINTS_NAME(Prep)

constexpr std::uint32_t kTrim = 0x08;

const Prep kPreps[] = {
    {"trim_half_width", kTrim, "  ABC  ", "ABC", 3},
    {"trim_full_width", kTrim, "　　ABC　　", "ABC", 3},
    {"trim_single_letter", kTrim, " A ", "A", 1},
    {"trim_inner_blanks_kept", kTrim, " A B ", "A B", 3},
    {"trim_blanks_only", kTrim, "  　 ", ""},
    {"no_trim_keeps_blanks", 0, "  ABC  ", "  ABC  "},
    {"empty", 0, "", ""},
    {"insert_t", 0, "A^Tpart.txt^TZ", "A<file>Z", -1, 0},
    {"insert_v_sets_mode_2", 0, "^Vpart.txt^V", "<file>", -1, 2},
    {"insert_u_sets_mode_1", 0, "^Upart.txt^U^Upart.txt^U", "<file><file>", -1, 1},
    {"t_then_u_refused", 0, "^Tpart.txt^T^Upart.txt^U", ""},
    {"no_closing_pair_refused", 0, "^Tpart.txt", ""},
    {"closing_other_letter_refused", 0, "^Tpart.txt^U", ""},
    {"other_letter_stays", 0, "A^XB", "A^XB"},
    {"double_caret_stays", 0, "A^^B", "A^^B"},
    {"caret_at_end_stays", 0, "AB^", "AB^"},
    {"caret_as_trail_byte_is_a_character", 0, "／^X", "／^X"},
    {"missing_file_refused", 0, "^Tnone.txt^T", ""},
    {"absolute_path_outside_refused", 0, "^T/etc/passwd^T", ""},
    {"dot_dot_refused", 0, "^T../secret.txt^T", ""},
    {"link_out_refused", 0, "^Tlink.txt^T", ""},
    {"subfolder_allowed", 0, "^Tsub/part.txt^T", "<file>", -1, 0},
};

class Prepare : public ::testing::TestWithParam<Prep> {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "Dat" / "sub");
        platform::testing::writeFile(dir / "Dat" / "part.txt", "IN");
        platform::testing::writeFile(dir / "Dat" / "sub" / "part.txt", "IN");
        platform::testing::writeFile(dir / "secret.txt", "PWD=x");
        fs::create_symlink(dir / "secret.txt", dir / "Dat" / "link.txt");
        setInsertFolder(dir / "Dat");
    }
    void TearDown() override { setInsertFolder({}); }
    platform::testing::TempDir dir;
    platform::ui::ScriptedResponder boxes;
};

TEST_P(Prepare, Data)
{
    const Prep& p = GetParam();
    const std::string text = platform::text::cp932(p.textUtf8);
    Record r = record(p.flags, text.size());
    std::string out;
    const std::uint32_t n = PrepareSymbolDataFnDW(r.data(), text.c_str(), out);
    std::string expected = p.expectedUtf8;
    for (size_t at; (at = expected.find("<file>")) != std::string::npos;) expected.replace(at, 6, "IN");
    if (expected.empty()) {
        EXPECT_EQ(n, 0u);
        return;
    }
    EXPECT_EQ(n, out.size());
    EXPECT_EQ(out, platform::text::cp932(expected));
    EXPECT_EQ(lengthOf(r), p.expectedLength >= 0 ? std::uint16_t(p.expectedLength) : text.size());
    EXPECT_EQ(r[35], p.expectedMode >= 0 ? p.expectedMode : 0);
}

INSTANTIATE_TEST_SUITE_P(Symbols, Prepare, ::testing::ValuesIn(kPreps), platform::testing::CaseName{});

TEST(PrepareFailures, AnInsertFileThatDoesNotOpenIsReported)
{
    platform::testing::TempDir dir;
    setInsertFolder(dir.path());
    platform::ui::ScriptedResponder boxes;
    Record r = record(0, 12);
    std::string out;
    EXPECT_EQ(PrepareSymbolDataFnDW(r.data(), "^Tnone.txt^T", out), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルを開くことができませんでした。");
    setInsertFolder({});
}

TEST(PrepareFailures, TheInsertFolderIsTheInstallationsDatByDefault)
{
    EXPECT_EQ(insertFolder().filename(), "Dat");
}

struct Dpi {
    const char* name;
    std::uint16_t density;
    std::int16_t dpi;
};
WMS_CASE_PRINTS_NAME(Dpi)
const Dpi kDpis[] = {
    {"dpm8", 80, 203}, {"dpm12", 120, 304}, {"dpm24", 240, 609}, {"dpm11_8", 118, 299}, {"dpm23_5", 235, 598}};
class Resolution : public ::testing::TestWithParam<Dpi> {};
TEST_P(Resolution, FromHeadDensity)
{
    EXPECT_EQ(HeadDensityToDpiFnSW(GetParam().density), GetParam().dpi);
}
INSTANTIATE_TEST_SUITE_P(Symbols, Resolution, ::testing::ValuesIn(kDpis), platform::testing::CaseName{});

}  // namespace
}  // namespace draw::symbols
