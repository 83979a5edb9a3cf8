// The record base without a database: the fault trap and the width check.
#include "warehouse/records/record.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>

namespace records {
namespace {

class Probe : public RecordBase {
public:
    Probe() : RecordBase("Cls_Probe") {}
    std::int32_t Faulty() const
    {
        return guarded("Faulty", []() -> std::int32_t { throw RecordFault("壊れた結果ファイル"); });
    }
    std::string FaultyText() const
    {
        return guardedText("FaultyText", []() -> std::string { throw std::runtime_error("x"); });
    }
    bool Fits(const std::string& code) const { return fits("Fits", {{"code", code, 4}}); }
    static std::string Name(const std::string& n) { return sqlName(n); }
};

TEST(RecordBase, AFaultIsReportedAndAnswersTheFailureResult)
{
    platform::ui::ScriptedResponder boxes;
    frame::testing::LogRecorder log;
    Probe p;
    EXPECT_EQ(p.Faulty(), kFailed);
    EXPECT_EQ(p.FaultyText(), "");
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
    EXPECT_TRUE(p.Fits("部門"));
    EXPECT_TRUE(p.Fits("ABCD"));
    EXPECT_TRUE(p.Fits(""));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(p.Fits("部門A"));
    EXPECT_FALSE(p.Fits("ｱｲｳｴｵ"));  // half-width kana are one byte each: five
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(RecordBase, OnlyPlainNamesEnterStatementText)
{
    EXPECT_EQ(Probe::Name("t_goods_class"), "t_goods_class");
    for (const char* bad : {"", "t_class;", "t class", "\"t\"", "t_class--"})
        EXPECT_THROW(Probe::Name(bad), RecordFault) << bad;
}

}  // namespace
}  // namespace records
