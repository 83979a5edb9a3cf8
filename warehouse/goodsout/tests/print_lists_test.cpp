// The goods-out print lists on both databases, read back by position; the
// destination's box list and address; and the result labels the print
// engine receives (a recorder in its place, each record read back by a
// strict reader of the engine's record grammar, in CP932).
#include "../../goodslines/tests/label_recorder.h"
#include "goodsout_fixture.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <functional>

namespace goodsout {
namespace {

using namespace goodsout::testing;
using goodslines::testing::RecordingPrinter;
using goodslines::testing::strictCsv;

// Order OUT1: a finished line of one row (1), a finished line split by lot
// into two rows (2), an inspected line (3), an open one (4), one being
// inspected (5), a line no master knows (6) and an urgent line (7), with
// issued lots; their lot rows differ from their lines in destination,
// expiry, memos and result day. Orders OUT3 and OUT4 finished the same
// later day for destination D1.
template <class Exec>
void fillPrints(Exec exec)
{
    exec(
        "INSERT INTO t_item (code, type, name, memo1, trackflag, deleteflag) VALUES "
        "('P1', 'A', '部品一', '品メモ', '1', '0'), ('P1', 'B', '部品一B', '', '1', '0')");
    exec("INSERT INTO t_reason (code, name) VALUES ('201', '出庫')");
    exec(
        "INSERT INTO t_dest (code, name, person, postno, address, tel, fax) VALUES ('DX', 'ロット先', '', '', '', '', "
        "'')");
    exec("UPDATE t_dest SET person = '担当', postno = '1000001', address = '東京都', tel = '03-1', fax = '03-2'");
    // order, line, kind, item, lot, cell, instructed, shipped, status, result date, group
    const char* lines[] = {
        "'OUT1', 1, '0', 'P1', '', '010101', 4, 4, '3', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 2, '0', 'P1', 'L1', '010102', 3, 3, '3', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 2, '0', 'P1', 'L2', '010103', 2, 2, '3', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 3, '0', 'P1', '', '010104', 1, 1, '5', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 4, '0', 'P1', '', '010105', 5, 0, '0', NULL, 'G1'",
        "'OUT1', 5, '0', 'P1', '', '010106', 6, 6, '4', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 6, '0', 'ZZ', '', '010107', 7, 7, '3', '2026-02-02 15:30:00', 'G1'",
        "'OUT1', 7, '2', 'P1', '', '010108', 0, 2, '3', '2026-02-02 15:30:00', 'G1'",
        "'OUT3', 1, '0', 'P1', '', '010101', 1, 1, '3', '2026-02-03 08:00:00', 'G2'",
        "'OUT3', 2, '0', 'P1', '', '010101', 1, 1, '3', '2026-02-03 08:30:00', 'G3'",
        "'OUT4', 1, '0', 'P1', '', '010101', 1, 1, '3', '2026-02-03 07:00:00', 'G4'",
    };
    for (const char* l : lines)
        exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, item_code, lotno, cell_no, denotenum, realnum, status, "
            "realdate, groupno, item_type, stock_no, mix_no, orderdate, dest_code, reason_code, period, memo1, memo2, "
            "memo3, memo4, procflag, operateid) VALUES (" +
            std::string(l) +
            ", 'A', '01', '1', '2026-02-01 00:00:00', 'D1', '201', '20261231', 'm1', 'm2', 'm3', 'm4', '1', 'op')");
    // line, lot number, kind, item, lot, cell, instructed, shipped, status
    const char* lots[] = {
        "1, 1, '0', 'P1', 'L0', '010101', 4, 4, '3'", "2, 1, '0', 'P1', 'L1', '010102', 5, 3, '3'",
        "2, 2, '0', 'P1', 'L3', '010103', 5, 2, '3'", "3, 1, '0', 'P1', 'L5', '010104', 1, 1, '5'",
        "7, 1, '2', 'P1', 'L7', '010108', 0, 2, '3'", "7, 2, '2', 'ZZ', 'L8', '010109', 0, 1, '3'",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, item_code, lotno, cell_no, denotenum, "
            "realnum, status, item_type, stock_no, mix_no, orderdate, dest_code, reason_code, period, groupno, memo1, "
            "memo2, memo3, memo4, procflag, operateid, realdate) VALUES ('OUT1', " +
            std::string(l) +
            ", 'A', '01', '2', '2026-02-01 00:00:00', 'DX', '201', '20270101', 'GL', 'd1', 'd2', 'd3', 'd4', '2', "
            "'op', '2026-02-03 08:00:00')");
}

template <class Param>
class PrintTest : public GoodsOutTest<Param> {
protected:
    void SetUp() override
    {
        GoodsOutTest<Param>::SetUp();
        if (!this->db_) return;
        fillPrints([this](const std::string& sql) { this->db_->exec(sql); });
        this->out_->OrderNo = "OUT1";
        this->out_->TargetNo = "0";
        this->out_->IIndex = 0;
    }
};

struct PrintCase {
    std::string name;
    std::function<std::int32_t(Cls_Output&)> call;
    std::size_t columns;
    std::vector<std::string> rows;  // in the list's order
};
WMS_CASE_PRINTS_NAME(PrintCase)

class GoodsOutPrintLists : public PrintTest<std::tuple<Dialect, PrintCase>> {};

TEST_P(GoodsOutPrintLists, GiveTheirColumnsInTheirOrder)
{
    const PrintCase& c = std::get<1>(GetParam());
    EXPECT_EQ(c.call(*out_), static_cast<std::int32_t>(c.rows.size()));
    expectRowsByPosition(resultLines(), c.rows, c.columns);
}

// A planned lot: the line's values, the lot's quantity, place, lot and
// number.
std::string plannedLot(const std::string& qty, const std::string& cell, const std::string& line,
                       const std::string& status, const std::string& lot, const std::string& sub,
                       const std::string& asked)
{
    return "P1|A|部品一|" + qty + "|D1|出荷先一|01|" + cell + "|201|出庫|20261231|m1|m2|m3|m4|1|" + line + "|" +
           status + "||1|1|||1|20260202|G1|" + lot + "|品メモ|||||" + sub + "|" + asked;
}

// A line of the line lists.
std::string listLine(const std::string& qty, const std::string& cell, const std::string& line,
                     const std::string& status, const std::string& day, const std::string& lot = "")
{
    return "P1|A|部品一|" + qty + "|D1|出荷先一|01|" + cell + "|201|出庫|20261231|m1|m2|m3|m4|1|" + line + "|" +
           status + "||1|1|||1|" + day + "|G1|" + lot;
}

std::string boxLine(const std::string& order, const std::string& group, const std::string& when,
                    const std::string& item, const std::string& name, const std::string& qty)
{
    return order + "|D1|出荷先一|" + group + "|" + when + "|m1|m2|m3|m4|" + item + "|A|" + name + "|" + qty +
           "|担当|1000001|東京都|03-1|03-2";
}

const PrintCase kPrintCases[] = {
    // Each lot of the split line once, with the row of its own lot, or
    // else its line's first finished row.
    {"LotsOfASplitLineOncePerLot",
     [](Cls_Output& o) {
         o.IIndex = 2;
         o.IIndexArray = "3";
         return o.GetPrintList(false, true, false);
     },
     34,
     {plannedLot("3", "010102", "2", "3", "L1", "1", "3"), plannedLot("2", "010103", "2", "3", "L3", "2", "3")}},
    {"LotsOfTheListedLines",
     [](Cls_Output& o) {
         o.IIndexArray = "3,1";
         return o.GetPrintList(false, true, false);
     },
     34,
     {plannedLot("4", "010101", "1", "3", "L0", "1", "4"), plannedLot("1", "010104", "3", "5", "L5", "1", "1")}},
    {"LotsOfTheListedLinesForAnyIndexBelowOne",
     [](Cls_Output& o) {
         o.IIndex = -1;
         o.IIndexArray = "1";
         return o.GetPrintList(true, true, false);
     },
     34,
     {plannedLot("4", "010101", "1", "3", "L0", "1", "4")}},
    // Every value from the lot; an item the master does not know stays out.
    {"UrgentLots",
     [](Cls_Output& o) {
         o.IIndex = 7;
         return o.GetPrintList(false, true, true);
     },
     34,
     {"P1|A|部品一|2|DX|ロット先|01|010108|201|出庫|20270101|d1|d2|d3|d4|2|7|3||2|2|||2|20260203|GL|L7|品メモ|||||1|"
      "0"}},
    {"FinishedLinesForTheResultList",
     [](Cls_Output& o) { return o.GetPrintList(true, false, false); },
     27,
     {listLine("4", "010101", "1", "3", "20260202"), listLine("3", "010102", "2", "3", "20260202", "L1"),
      listLine("2", "010103", "2", "3", "20260202", "L2"), listLine("1", "010104", "3", "5", "20260202"),
      listLine("6", "010106", "5", "4", "20260202")}},
    // Lines being inspected stay on the instruction list.
    {"OpenLinesForTheInstructionList",
     [](Cls_Output& o) { return o.GetPrintList(false, false, true); },
     27,
     {listLine("5", "010105", "4", "0", "20260201"), listLine("6", "010106", "5", "4", "20260201")}},
    {"AnEntryOfTheListThatIsNoNumber",
     [](Cls_Output& o) {
         o.IIndexArray = "1,x";
         return o.GetPrintList(false, true, false);
     },
     34,
     {}},
    {"TheBoxListOfAPickingGroup",
     [](Cls_Output& o) { return o.FindListData("D1", "G2"); },
     18,
     {boxLine("OUT3", "G2", "2026-02-03 08:00:00", "P1", "部品一", "1")}},
    // Of two orders finished on the latest day, the lower number.
    {"TheAddressOfTheLatestOrder",
     [](Cls_Output& o) { return o.FindLabelData("D1"); },
     10,
     {"OUT3|D1|出荷先一|G3|2026/02/03|担当|1000001|東京都|03-1|03-2"}},
    {"NoAddressWithoutAFinishedLine", [](Cls_Output& o) { return o.FindLabelData("DX"); }, 10, {}},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutPrintLists, onBothDatabases(kPrintCases), DialectCaseName());

class GoodsOutLabels : public PrintTest<Dialect> {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        if (!db_) return;
        platform::testing::writeFile(frame::program().paths.settingsFile,
                                     platform::text::cp932("[MEMOSET]\r\n1OUTPUTMEMO=備考１\r\n2OUTPUTMEMO=備考2\r\n"));
        frame::program().settings.load(frame::program().paths.settingsFile);
        format_ = (root_.rft() / "出庫実績.fmt").string();
        platform::testing::writeFile(format_, "fmt");
    }
    std::vector<std::string> records() const
    {
        std::vector<std::string> utf8;
        for (const std::string& r : printer_.records())
            utf8.push_back(platform::testing::iconvProgram("CP932", "UTF-8", r));
        return utf8;
    }
    std::string format_;
    RecordingPrinter printer_;
};

// One label per lot row, each its own job with method 1; the captions in
// plain quotes, a text of three double-byte characters in the fields with
// a blank before its closing quote; the object's order number first; the
// work word done only for status 3.
TEST_P(GoodsOutLabels, PrintOneRecordPerLotRow)
{
    out_->IIndexArray = "1,2,3";
    ASSERT_EQ(out_->GetPrintList(false, true, false), 4);
    out_->OrderNo = "札";
    EXPECT_EQ(out_->PrintFact(frame::program().paths.queryResultFile, format_, printer_), 0);
    const std::string path = platform::text::cp932(format_);
    ASSERT_EQ(printer_.calls.size(), 10u);
    EXPECT_EQ(printer_.calls[0], "fmt " + path + " 0");
    for (std::size_t i = 2; i < printer_.calls.size(); i += 2) {
        EXPECT_EQ(printer_.calls[i].rfind("data 1 ", 0), 0u) << printer_.calls[i];
        EXPECT_EQ(printer_.calls[i + 1], "print");
    }
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0],
              "\"札 \",\"備考１\",\"備考2\",\"\",\"\",\"01\",\"010101\",\"P1\",\"A\",\"部品一 \",\"4\",\"m1\","
              "\"作業済 \",\"出荷先一\",\"D1\",\"201\",\"出庫\",\"20261231\",\"m2\",\"m3\",\"m4\",\"1\",\"1\",\"\","
              "\"G1\",\"20260202\",\"L0\",\"品メモ \",\"\",\"\",\"\",\"\",\"1\",\"4\"");
    for (const std::string& rec : r) EXPECT_EQ(strictCsv(rec).size(), 34u) << rec;
    EXPECT_EQ(strictCsv(r[1]).at(26), "L1");
    EXPECT_EQ(strictCsv(r[2]).at(26), "L3");
    EXPECT_EQ(strictCsv(r[3]).at(12), "未作業 ") << "status 5 is not done";
    EXPECT_TRUE(boxTexts().empty());
}

// A result file with a row short of the lots layout prints nothing and
// says so; a missing format is warned of and prints nothing.
TEST_P(GoodsOutLabels, PrintNothingOfABadFile)
{
    out_->IIndexArray = "1,2";
    ASSERT_EQ(out_->GetPrintList(false, true, false), 3);
    const std::string file = frame::program().paths.queryResultFile;
    platform::testing::writeFile(file, platform::testing::readFile(file) + "P1\tA\tshort\r\n");
    EXPECT_EQ(out_->PrintFact(file, format_, printer_), 0);
    EXPECT_TRUE(printer_.calls.empty());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("出庫ロットの列に足りません"), std::string::npos) << boxTexts()[0];

    ASSERT_EQ(out_->GetPrintList(false, true, false), 3);
    EXPECT_EQ(out_->PrintFact(file, format_ + ".none", printer_), 0);
    EXPECT_TRUE(printer_.records().empty());
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_NE(boxTexts()[1].find("フォーマットファイルが存在しません！"), std::string::npos) << boxTexts()[1];

    EXPECT_EQ(out_->PrintFact(file + ".none", format_, printer_), 0);
    EXPECT_TRUE(printer_.records().empty());
    EXPECT_EQ(boxTexts().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace goodsout
