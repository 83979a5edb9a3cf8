// The record base without a database: the fault trap and the width check.
#include "warehouse/records/record.h"

#include "frame_fixture.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace records {
namespace {

// Opens the protected helpers to the tests, with bodies that fail on purpose.
class Probe : public RecordBase {
public:
    Probe() : RecordBase("Cls_Probe") {}
    std::int32_t Faulty() const
    {
        // The return type must be written out: a lambda that only throws would deduce void, which
        // the trap can't return as a number.
        return guarded("Faulty", []() -> std::int32_t { throw RecordFault("壊れた結果ファイル"); });
    }
    std::string FaultyText() const
    {
        // A plain runtime_error, to show that the trap catches more than RecordFault.
        return guardedText("FaultyText", []() -> std::string { throw std::runtime_error("x"); });
    }
    // The width is given here, so these checks don't depend on the generated table.
    bool Fits(const std::string& code) const { return fits("Fits", {{"code", code, 4}}); }
    bool Writable(const std::string& lot, const std::string& memo) const
    {
        // The lot comes first, so it would be the one named if both texts were refused.
        return writable("Writable", "t_detail", {{"lotno", lot}, {"memo1", memo}});
    }
    static std::string Name(const std::string& n) { return sqlName(n); }
};

TEST(RecordBase, AFaultIsReportedAndAnswersTheFailureResult)
{
    platform::ui::ScriptedResponder boxes;
    frame::testing::LogRecorder log;
    Probe p;
    EXPECT_EQ(p.Faulty(), kFailed);
    EXPECT_EQ(p.FaultyText(), "");
    // One box for each of the two calls: the empty text answer is reported just as the -1 is.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "【Cls_Probe.Faulty】エラー・メッセージ");
    EXPECT_EQ(boxes.shown()[0].text, "[No.-1]壊れた結果ファイル");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].category, "ER");
}

TEST(RecordBase, WidthsCountCp932Bytes)
{
    frame::testing::LogRecorder log;
    Probe p;
    // Two characters of 2 bytes each fill the width of 4 exactly.
    EXPECT_TRUE(p.Fits("部門"));
    EXPECT_TRUE(p.Fits("ABCD"));
    EXPECT_TRUE(p.Fits(""));
    EXPECT_TRUE(log.lines.empty());
    // 2 + 2 + 1 makes five bytes, one too many.
    EXPECT_FALSE(p.Fits("部門A"));
    EXPECT_FALSE(p.Fits("ｱｲｳｴｵ"));  // half-width kana are one byte each: five
    // One line for each refusal; the three texts that fit wrote none.
    EXPECT_EQ(log.lines.size(), 2u);
}

// What a write refuses, for t_detail: a 32-byte lot and 64-byte memos.
struct TextCase {
    std::string name;
    std::string lot, memo;
    // Holds the whole box text, so a change of wording in TextRefusal has to be made here too.
    std::string refusal;  // empty: written
};
WMS_CASE_PRINTS_NAME(TextCase)

const TextCase kTextCases[] = {
    {"FortyCharacterLot", std::string(40, 'L'), "",
     "「t_detail.lotno」が長すぎます（40バイト、最大32バイト）。短くしてから保存してください。"},
    {"ThirtyTwoBytesFit", std::string(32, 'L'), std::string(64, 'M'), ""},
    {"SixteenKanjiFit", "漢字漢字漢字漢字漢字漢字漢字漢字", "", ""},
    {"SeventeenKanjiAreThirtyFourBytes", "漢字漢字漢字漢字漢字漢字漢字漢字漢", "",
     "「t_detail.lotno」が長すぎます（34バイト、最大32バイト）。短くしてから保存してください。"},
    {"NinetyFiveCharacterMemo", "L1", std::string(95, 'M'),
     "「t_detail.memo1」が長すぎます（95バイト、最大64バイト）。短くしてから保存してください。"},
    {"TabInTheMemo", "L1", "a\tb", "「t_detail.memo1」にタブか改行が含まれています。取り除いてから保存してください。"},
    {"LineFeedInTheLot", "L\n1", "",
     "「t_detail.lotno」にタブか改行が含まれています。取り除いてから保存してください。"},
    {"CarriageReturnInTheMemo", "L1", "a\rb",
     "「t_detail.memo1」にタブか改行が含まれています。取り除いてから保存してください。"},
};

class WritableText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WritableText, IsRefusedWithABoxNamingTheField)
{
    const TextCase& c = GetParam();
    platform::ui::ScriptedResponder boxes;
    frame::testing::LogRecorder log;
    Probe p;
    // An empty refusal in the case means the write is expected to be allowed.
    EXPECT_EQ(p.Writable(c.lot, c.memo), c.refusal.empty());
    ASSERT_EQ(boxes.shown().size(), c.refusal.empty() ? 0u : 1u);
    // An accepted text has no box or log line, so the indexing below must not be reached.
    if (c.refusal.empty()) return;
    EXPECT_EQ(boxes.shown()[0].text, c.refusal);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].category, "ER");
    // The log carries the same words as the box, with the class and operation in front.
    EXPECT_EQ(log.lines[0].text, "【Cls_Probe.Writable】" + c.refusal);
}

INSTANTIATE_TEST_SUITE_P(RecordBase, WritableText, ::testing::ValuesIn(kTextCases), platform::testing::CaseName{});

TEST(RecordBase, OnlyPlainNamesEnterStatementText)
{
    EXPECT_EQ(Probe::Name("t_goods_class"), "t_goods_class");
    // Each entry breaks the rule its own way: nothing at all, a semicolon, a space, quotes and
    // hyphens.
    for (const char* bad : {"", "t_class;", "t class", "\"t\"", "t_class--"})
        EXPECT_THROW(Probe::Name(bad), RecordFault) << bad;
}

}  // namespace
}  // namespace records
