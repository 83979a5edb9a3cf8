// Selecting a format while another is loaded: the operator's notice, the
// labels waiting on a multi-up sheet, the printer-size warnings; the
// inserted-label range and the split-cell record, on formats packed by
// hand from the header's byte table.
#include "loaded_format_fixture.h"

#include "format_change.h"
#include "format_load.h"
#include "format_select.h"
#include "job_record.h"
#include "platform/test_cases.h"
#include "settings.h"

#include <cstdlib>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;
using platform::ui::Button;

// A header field and the value a second format holds there.
struct Patch {
    std::size_t at;
    std::size_t width;  // 1, 2 or 4 bytes
    std::uint32_t value;
};

void apply(std::string& bytes, const Patch& p)
{
    if (p.width == 1) bytes[p.at] = static_cast<char>(p.value);
    if (p.width == 2) lt::put16(bytes, p.at, static_cast<std::uint16_t>(p.value));
    if (p.width == 4) lt::put32(bytes, p.at, p.value);
}

class FormatChangeTest : public LoadedFormatTest {
protected:
    // A format of one input object, patched; written under name.
    std::string format(const std::string& name, std::vector<Patch> patches = {}, lt::Spec spec = {})
    {
        if (spec.objects.empty()) spec.objects = {input(4)};
        std::string bytes = lt::build(spec);
        for (const Patch& p : patches) apply(bytes, p);
        const auto path = dir / name;
        platform::testing::writeFile(path, bytes);
        return path.string();
    }
    // The number of the last box shown, as the message service marks it.
    static int lastNumber() { return std::atoi(settings::text("BackPrinting", "Error").c_str()); }
};

struct NoticeCase {
    const char* name;
    Patch patch;
    bool notice;
};
WMS_CASE_PRINTS_NAME(NoticeCase)

const NoticeCase kNotices[] = {
    {"same_layout_says_nothing", {36, 2, 1000}, false},
    {"gap_between_rows_is_not_looked_at", {952, 2, 30}, false},
    {"rows_0_load_as_one_row", {72, 2, 0}, false},
    {"label_width", {36, 2, 800}, true},
    {"label_length", {38, 2, 400}, true},
    {"rows", {72, 2, 2}, true},
    {"columns", {74, 2, 3}, true},
    {"left_margin", {76, 2, 5}, true},
    {"top_margin", {78, 2, 5}, true},
    {"right_margin", {80, 2, 5}, true},
    {"bottom_margin", {82, 2, 5}, true},
    {"feed_gap", {84, 2, 20}, true},
    {"printer_type", {856, 2, 2}, true},
    {"printer_number", {864, 1, 2}, true},
    {"option_bit_0", {870, 2, 1}, true},
    {"other_option_bits_are_not_looked_at", {870, 2, 4}, false},
};

class Notices : public FormatChangeTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Notices, TellTheOperatorWhatChanges)
{
    ini("[System Data]\r\nAskWhenFmtChange=1\r\n");
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt").c_str(), 0), 0);
    ASSERT_TRUE(boxes.shown().empty());
    EXPECT_EQ(YvSetFmtDbs(format("b.fmt", {GetParam().patch}).c_str(), 0), 0);
    if (!GetParam().notice) {
        EXPECT_TRUE(boxes.shown().empty());
        return;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(lastNumber(), kMsgFormatChanged);
}

INSTANTIATE_TEST_SUITE_P(AskWhenFmtChange, Notices, ::testing::ValuesIn(kNotices), platform::testing::CaseName{});

TEST_F(FormatChangeTest, NoticeNamesTheComingSizeAndPrinter)
{
    ini("[System Data]\r\nAskWhenFmtChange=1\r\n");
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt").c_str(), 0), 0);
    ASSERT_EQ(YvSetFmtDbs(format("b.fmt", {{36, 2, 825}, {864, 1, 3}}).c_str(), 0), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_NE(text.find("82.5"), std::string::npos) << text;
    EXPECT_NE(text.find("50.0"), std::string::npos) << text;
    EXPECT_NE(text.find("3"), std::string::npos) << text;
}

TEST_F(FormatChangeTest, NoNoticeWithoutTheSettingOrALoadedFormat)
{
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt").c_str(), 0), 0);
    ASSERT_EQ(YvSetFmtDbs(format("b.fmt", {{36, 2, 800}}).c_str(), 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
    ini("[System Data]\r\nAskWhenFmtChange=1\r\n");
    ResetJobFnV();
    ASSERT_EQ(YvSetFmtDbs(format("c.fmt", {{36, 2, 700}}).c_str(), 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormatChangeTest, ABadHeaderRefusesTheSelectionAndKeepsTheLoadedFormat)
{
    ini("[System Data]\r\nAskWhenFmtChange=1\r\n");
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt").c_str(), 0), 0);
    EXPECT_EQ(YvSetFmtDbs(format("b.fmt", {{1, 1, '1'}}).c_str(), 0), -1);
    EXPECT_EQ(lastNumber(), 40285);
    EXPECT_EQ(state().format.file.header.sheetWidth, 1000);
}

struct LayoutCase {
    const char* name;
    std::vector<Patch> patches;
    int result;
    int number;  // the message shown, 0 none
};
WMS_CASE_PRINTS_NAME(LayoutCase)

// Against a loaded sheet of 2 x 2 labels.
const LayoutCase kLayouts[] = {
    {"same_layout", {}, 0, 0},
    {"fill_order", {{28, 4, 0x4}}, 1, 0},
    {"other_format_flags_are_not_looked_at", {{28, 4, 0x10000}}, 0, 0},
    {"columns", {{74, 2, 3}}, 1, 0},
    {"printer_number", {{864, 1, 4}}, 1, 0},
    {"option_bit_0_is_not_looked_at", {{870, 2, 1}}, 0, 0},
    {"version_1_is_named_as_version_2", {{1, 1, '1'}}, -1, 40294},
    {"version_2", {{1, 1, '2'}}, -1, 40294},
    {"no_signature", {{0, 1, 'X'}}, -1, 40017},
    {"data_area_too_large", {{32, 4, 0x20001}, {4, 4, 1024 + 16 + 0x20001}}, -1, 40013},
};

TEST_F(FormatChangeTest, AHugeSheetCountsAtMostTheLargestSheetSize)
{
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {{72, 2, 64512}, {74, 2, 65535}}).c_str(), 0), 0);
    EXPECT_EQ(state().SheetSizeUW, 65535);
}

class LayoutChanges : public FormatChangeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutChanges, CompareTheSheetWithTheLoadedOne)
{
    const std::vector<Patch> sheet = {{72, 2, 2}, {74, 2, 2}};
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", sheet).c_str(), 0), 0);
    EXPECT_EQ(state().SheetSizeUW, 4);
    state().SheetCountUW = 1;
    std::vector<Patch> patches = sheet;
    patches.insert(patches.end(), GetParam().patches.begin(), GetParam().patches.end());
    EXPECT_EQ(IsLayoutChangedFnSW(format("b.fmt", patches).c_str()), GetParam().result);
    if (GetParam().number)
        EXPECT_EQ(lastNumber(), GetParam().number);
    else
        EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(IsLayoutChangedFnSW, LayoutChanges, ::testing::ValuesIn(kLayouts),
                         platform::testing::CaseName{});

TEST_F(FormatChangeTest, NothingWaitingOnTheSheetIsNoChange)
{
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {{72, 2, 2}}).c_str(), 0), 0);
    EXPECT_EQ(IsLayoutChangedFnSW(format("b.fmt", {{0, 1, 'X'}}).c_str()), 0);
    state().SheetCountUW = 1;
    state().SheetSizeUW = 1;
    EXPECT_EQ(IsLayoutChangedFnSW(format("c.fmt", {{0, 1, 'X'}}).c_str()), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormatChangeTest, WaitingLabelsOfAnotherLayoutAreConfirmedBeforeTheyWouldPrint)
{
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {{72, 2, 2}}).c_str(), 0), 0);
    state().SheetCountUW = 1;
    const std::string other = format("b.fmt", {{72, 2, 3}});
    boxes.then(Button::No);
    EXPECT_EQ(YvSetFmtDbs(other.c_str(), 0), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(state().format.file.header.rows, 2);
    // Yes prints the waiting sheet first; a sheet that cannot be printed
    // (here its labels were never stored) keeps the format loaded.
    boxes.then(Button::Yes);
    EXPECT_EQ(YvSetFmtDbs(other.c_str(), 0), -1);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(lastNumber(), kMsgJobRecordFile);
    EXPECT_EQ(state().format.file.header.rows, 2);
}

TEST_F(FormatChangeTest, WaitingLabelsOfTheSameLayoutLetTheSelectionGoOn)
{
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {{72, 2, 2}}).c_str(), 0), 0);
    state().SheetCountUW = 1;
    EXPECT_EQ(YvSetFmtDbs(format("b.fmt", {{72, 2, 2}}).c_str(), 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// A printer that reports how large a label it prints.
class SizedPrinter final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData& data) override
    {
        data.largestWidth = width;
        data.largestLength = length;
        return 0;
    }
    std::uint16_t width = 0, length = 0;
};

struct SizeCase {
    const char* name;
    std::uint16_t width, length;
    std::vector<int> numbers;
};
WMS_CASE_PRINTS_NAME(SizeCase)

// For a label of 1000 x 500 (0.1 mm).
const SizeCase kSizes[] = {
    {"label_fits", 1000, 500, {}},
    {"label_wider_than_the_printer", 999, 500, {40019}},
    {"label_longer_than_the_printer", 1000, 499, {40020}},
    {"both", 100, 100, {40019, 40020}},
};

class PrinterSizes : public FormatChangeTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PrinterSizes, WarnAndLoadingGoesOn)
{
    SizedPrinter printer;
    printer.width = GetParam().width;
    printer.length = GetParam().length;
    setPreparedDevice(&printer);
    const std::string path = format("a.fmt");
    EXPECT_EQ(YvSetFmtDbs(path.c_str(), 0), 0);
    ASSERT_EQ(boxes.shown().size(), GetParam().numbers.size());
    for (std::size_t i = 0; i < GetParam().numbers.size(); ++i) {
        EXPECT_TRUE(showed(i, static_cast<std::uint16_t>(GetParam().numbers[i]))) << i;
        EXPECT_NE(boxes.shown()[i].text.find(path), std::string::npos);
    }
    setPreparedDevice(&ready);
}

INSTANTIATE_TEST_SUITE_P(SelectFmtDbsFnSW, PrinterSizes, ::testing::ValuesIn(kSizes), platform::testing::CaseName{});

lt::Object insertedLabel(std::size_t recordSize)
{
    lt::Object o;
    o.kindSource = lt::ks(31, 0x00);
    o.record = std::string(recordSize, '\0');
    return o;
}

TEST_F(FormatChangeTest, InsertedLabelBecomesTheRangeAndMainLabelComesBack)
{
    lt::Spec spec;
    spec.objects = {input(4), insertedLabel(3), input(4), input(4)};
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {{86, 2, 1}}, spec).c_str(), 0), 0);
    EXPECT_EQ(state().format.end, 1);
    EXPECT_EQ(SelectInsertPartFnSW(), 0);
    EXPECT_EQ(state().format.first, 2);
    EXPECT_EQ(state().format.end, 4);
    EXPECT_EQ(state().InsertModeBL, 1u);
    SelectMainPartFnV();
    EXPECT_EQ(state().format.first, 0);
    EXPECT_EQ(state().format.end, 1);
    EXPECT_EQ(state().InsertModeBL, 0u);
}

TEST_F(FormatChangeTest, WithoutAnInsertedLabelTheRangeStays)
{
    lt::Spec spec;
    spec.objects = {input(4), input(4)};
    ASSERT_EQ(YvSetFmtDbs(format("a.fmt", {}, spec).c_str(), 0), 0);
    EXPECT_EQ(SelectInsertPartFnSW(), 0);
    EXPECT_EQ(state().format.first, 0);
    EXPECT_EQ(state().format.end, 2);
    EXPECT_EQ(state().InsertModeBL, 0u);
}

struct SplitCellCase {
    const char* name;
    std::uint16_t columns;
    std::size_t recordSize;
    std::vector<std::uint16_t> expected;  // the u16 at 40 of each entry that fits
};
WMS_CASE_PRINTS_NAME(SplitCellCase)

const SplitCellCase kSplitCells[] = {
    {"values_go_into_their_entries", 3, 92 + 6 + 3 * 88, {11, 22, 33}},
    {"no_columns_changes_nothing", 0, 92 + 6 + 3 * 88, {0, 0, 0}},
    {"a_record_cut_short_keeps_what_it_has", 3, 92 + 6 + 88 + 41, {11, 0, 0}},
};

class SplitCells : public ::testing::TestWithParam<SplitCellCase> {};

TEST_P(SplitCells, CopyTheColumnValues)
{
    const SplitCellCase& c = GetParam();
    const std::size_t offset = 16;  // the record lies inside a data area
    std::string data(offset + c.recordSize, '\0');
    lt::put16(data, offset + 4, c.columns);
    const std::uint16_t values[] = {11, 22, 33};
    for (std::size_t i = 0; i < 3; ++i) lt::put16(data, offset + 92 + 2 * i, values[i]);
    FixSplitCellRecFnV(data, static_cast<std::uint32_t>(offset));
    ASSERT_EQ(data.size(), offset + c.recordSize);
    const std::size_t entries = offset + 92 + 2u * c.columns;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const std::size_t at = entries + i * 88 + 40;
        if (at + 2 > data.size()) break;
        EXPECT_EQ(lt::get16(data, at), c.expected[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FixSplitCellRecFnV, SplitCells, ::testing::ValuesIn(kSplitCells),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
