// The goods-out result labels through the real print engine: a format with
// an input object for every field of the record, the lot number as a
// Code 128 and the part name as a QR Code, printed by PrintFact to the test
// printer plug-in. Every label it was sent is read back by zbarimg: one
// label per finished lot of the chosen lines, in the lots' order, each
// carrying its lot's number and part name as the engine took them from the
// record.
#include "../../goodslines/tests/result_label_format.h"
#include "goodsout_fixture.h"
#include "real_engine.h"

#include "labelformat/tests/fmt_builder.h"
#include "symbol_testing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace goodsout {
namespace {

using namespace goodsout::testing;
namespace fs = std::filesystem;

constexpr std::size_t kFields = 34;     // fields of the goods-out record
constexpr std::size_t kNameField = 10;  // the part name, from 1
constexpr std::size_t kLotField = 27;   // the lot number

// A text as an SQL literal's inside: a quote goes twice.
std::string sqlText(const std::string& text)
{
    std::string out;
    for (char ch : text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out;
}

struct LabelCase {
    std::string name;
    std::string partName;
    std::vector<std::string> lots;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

const LabelCase kCases[] = {
    {"OneLot", "部品一", {"L0001"}},
    {"LotsOfALineSplitByLot", "ブヒン", {"L0001", "L0002", "L0003"}},
    {"QuoteInTheLot", "ブヒン\"A", {"5\"X", "L\"2"}},
};

class GoodsOutLabelPrint : public GoodsOutTest<std::tuple<Dialect, LabelCase>> {
protected:
    void SetUp() override
    {
        GoodsOutTest::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        fs::create_directories(root_.rft());
        format_ = (root_.rft() / "出庫実績.fmt").string();
        platform::testing::writeFile(format_, goodslines::testing::resultLabelFormat(kFields, kNameField, kLotField));
    }
    void TearDown() override
    {
        engine_.close();
        GoodsOutTest::TearDown();
    }
    static std::vector<std::string> read(const std::vector<cubemark::testing::Read>& found, const std::string& kind)
    {
        std::vector<std::string> texts;
        for (const auto& r : found)
            if (r.format == kind) texts.push_back(r.text);
        return texts;
    }

    frame::testing::RealEngine engine_;
    std::string format_;
};

TEST_P(GoodsOutLabelPrint, EachFinishedLotsLabelReadsBackItsLotAndPartName)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const LabelCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_item (code, type, name, memo1, trackflag, deleteflag) VALUES ('P1', 'A', '" + c.partName +
              "', '', '1', '0')");
    // Line 2 of order OUT1, finished, with one row per lot; line 1 too,
    // which is not chosen.
    for (std::size_t l = 0; l <= c.lots.size(); ++l) {
        const std::string line = l == 0 ? "1" : "2", lot = l == 0 ? "OTHER" : c.lots[l - 1];
        db_->exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, item_code, item_type, lotno, stock_no, cell_no, "
            "denotenum, realnum, status, dest_code, realdate) VALUES ('OUT1', " +
            line + ", '0', 'P1', 'A', '" + sqlText(lot) + "', '01', '010101', 2, 2, '3', 'D1', '2026-02-03 08:00:00')");
        db_->exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, item_code, item_type, lotno, "
            "stock_no, cell_no, denotenum, realnum, status, dest_code) VALUES ('OUT1', " +
            line + ", " + std::to_string(l == 0 ? 1 : l) + ", '0', 'P1', 'A', '" + sqlText(lot) +
            "', '01', '010101', 2, 2, '3', 'D1')");
    }
    out_->IIndex = 2;
    ASSERT_EQ(out_->GetPrintList(false, true, false), static_cast<std::int32_t>(c.lots.size()));
    EXPECT_EQ(out_->PrintFact(frame::program().paths.queryResultFile, format_, goodslines::engineLabelPrinter()), 0);
    EXPECT_EQ(labelformat::testing::boxNumbers(boxes_), std::vector<int>{}) << "no message, no refused record";

    const std::vector<fs::path> sent = engine_.labels();
    ASSERT_EQ(sent.size(), c.lots.size());
    for (std::size_t l = 0; l < sent.size(); ++l) {
        const auto byZbar = cubemark::testing::zbar(sent[l].string());
        EXPECT_EQ(read(byZbar, "CODE-128"), std::vector<std::string>{c.lots[l]}) << sent[l];
        EXPECT_EQ(read(byZbar, "QR-Code"), std::vector<std::string>{c.partName}) << sent[l];
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, GoodsOutLabelPrint, onBothDatabases(kCases), DialectCaseName());

// The labels of an urgent confirm: the lines it just wrote (IIndexArray),
// one label per issued lot, and none of a line an earlier confirm wrote.
class UrgentLabelPrint : public GoodsOutLabelPrint {};

TEST_P(UrgentLabelPrint, EachLotJustIssuedReadsBackItsLot)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const LabelCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_item (code, type, name, memo1, trackflag, deleteflag) VALUES ('P1', 'A', '" + c.partName +
              "', '', '1', '0')");
    for (const std::string& lot : c.lots)
        db_->exec("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, outnum) VALUES "
                  "('01', '010102', 'P1', 'A', '" + sqlText(lot) + "', 5, 0)");
    const goodslines::EnteredLine earlier{.no = "1", .itemCode = "P1", .itemType = "A", .partner = "D1",
                                          .lotNo = "L1", .stockNo = "01", .cellNo = "010101", .real = 1};
    goodslines::EnteredLine lotLine{.no = "2", .itemCode = "P1", .itemType = "A", .partner = "D1",
                                    .stockNo = "01", .cellNo = "010102", .lotRows = true};
    for (const std::string& lot : c.lots)
        lotLine.lots.push_back({.lotNo = lot, .ticked = true, .real = 2, .stockNo = "01", .cellNo = "010102"});
    const auto confirm = [&](const goodslines::EnteredLine& line) {
        return out_->ConfirmUrgentLines({.orderNo = "U1", .realDate = "2026-02-03 09:00:00", .lines = {line}}).ended;
    };
    ASSERT_EQ(confirm(earlier), goodslines::ResultsOutcome::Ended::Written);
    ASSERT_EQ(confirm(lotLine), goodslines::ResultsOutcome::Ended::Written);
    ASSERT_EQ(out_->IIndexArray, "2");
    out_->OrderNo = "U1";
    out_->TargetNo = "0";
    out_->IIndex = -1;
    ASSERT_EQ(out_->GetPrintList(false, true, true), static_cast<std::int32_t>(c.lots.size()));
    EXPECT_EQ(out_->PrintFact(frame::program().paths.queryResultFile, format_, goodslines::engineLabelPrinter()), 0);
    EXPECT_EQ(labelformat::testing::boxNumbers(boxes_), std::vector<int>{});
    const std::vector<fs::path> sent = engine_.labels();
    ASSERT_EQ(sent.size(), c.lots.size());
    for (std::size_t l = 0; l < sent.size(); ++l)
        EXPECT_EQ(read(cubemark::testing::zbar(sent[l].string()), "CODE-128"), std::vector<std::string>{c.lots[l]})
            << sent[l];
}

INSTANTIATE_TEST_SUITE_P(Labels, UrgentLabelPrint, onBothDatabases(kCases), DialectCaseName());

}  // namespace
}  // namespace goodsout
