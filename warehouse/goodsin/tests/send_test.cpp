// The goods-in result send on both databases, every variant read back by
// position with a strict reader: each row exactly as many fields as the
// header names. An order of finished, open, urgent, short, lot-tracked,
// masterless and goods lines with their lots.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"

#include <algorithm>
#include <cstdio>

namespace goodsin {
namespace {

using namespace goodsin::testing;

template <class Exec>
void fillResults(Exec exec)
{
    exec(
        "INSERT INTO t_item (code, type, name, weight, trackflag, deleteflag, memo1, memo2, memo3, memo4, memo5) "
        "VALUES ('P1', 'A', '部品一', 1.5, '1', '0', 'i1', 'i2', 'i3', 'i4', 'i5'), "
        "('P2', 'A', '部品二', 2, '0', '0', 'i1', 'i2', 'i3', 'i4', 'i5')");
    exec("INSERT INTO t_goods (code, symbol, name, memo1, std_value) VALUES ('G1', 'X', '製品一', 'g1', 1.5)");
    // line, kind, item, type, lot, cell, instructed, received, status
    const char* lines[] = {
        "1, '0', 'P2', 'A', '', '010103', 4, 4, '3'", "2, '0', 'P1', 'A', 'L1', '010101', 5, 5, '3'",
        "3, '2', 'P2', 'A', '', '010104', 2, 2, '3'", "4, '0', 'P2', 'A', '', '010105', 3, 0, '0'",
        "5, '0', 'PX', 'A', '', '010106', 1, 1, '3'", "6, '0', 'G1', 'X', 'L9', '010107', 2, 2, '3'",
        "7, '0', 'P2', 'A', '', '010108', 5, 3, '3'",
    };
    for (const char* l : lines)
        exec(
            "INSERT INTO t_input (orderno, indexno, typeflag, item_code, item_type, lotno, cell_no, denotenum, "
            "realnum, status, groupno, orderdate, supply_code, period, stock_no, mix_no, reason_code, operateid, "
            "realdate, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8) VALUES ('R1', " +
            std::string(l) +
            ", 'G1', '2026-02-01 00:00:00', 'S1 ', '20261231', '01', '1', '101', 'op', '2026-02-02 15:30:00', "
            "'m1', 'm2', 'm3', 'm4', 'y5', 'y6', 'y7', 'y8')");
    // line, lot number, kind, item, type, lot, cell, instructed, received
    const char* lots[] = {
        "2, 1, '0', 'P1', 'A', 'L1', '010101', 5, 3",
        "2, 2, '0', 'P1', 'A', 'L2', '010102', 5, 2",
        "3, 1, '2', 'P2', 'A', '', '010104', 2, 2",
        "6, 1, '0', 'G1', 'X', 'L9', '010107', 2, 2",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_input_detail (orderno, indexno, subindex, typeflag, item_code, item_type, lotno, cell_no, "
            "denotenum, realnum, status, groupno, orderdate, supply_code, period, stock_no, mix_no, reason_code, "
            "operateid, realdate, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8) VALUES ('R1', " +
            std::string(l) +
            ", '3', 'G1', '2026-02-01 00:00:00', 'S1 ', '20261231', '01', '1', '101', 'op', '2026-02-02 15:30:00', "
            "'d1', 'd2', 'd3', 'd4', 'z5', 'z6', 'z7', 'z8')");
}

struct SendCase {
    std::string name;
    std::string edition;
    std::int16_t Method, FromDetail, outputmode, codetype;
    std::size_t columns;
    std::vector<std::string> rows;  // any order; {w..} the weight text, {raw..} the weight as stored
};
WMS_CASE_PRINTS_NAME(SendCase)

// The dialect's texts of the weights: the server's two decimals, the file
// database's at most two.
std::string withWeights(std::string r, bool pg)
{
    const std::pair<const char*, const char*> forms[] = {
        {"{w2}", pg ? "2.00" : "2"},
        {"{w1.5}", pg ? "1.50" : "1.5"},
        {"{raw2}", pg ? "2.000" : "2"},
        {"{raw1.5}", pg ? "1.500" : "1.5"},
    };
    for (const auto& [token, text] : forms)
        for (std::size_t at; (at = r.find(token)) != std::string::npos;) r.replace(at, std::string(token).size(), text);
    return r;
}

// The field counts of the result file's lines as Python's csv module reads
// it, strictly, as tab-separated CP932 without quoting: "29 29 29".
std::string csvFieldCounts(const std::string& path)
{
    const std::string command =
        "python3 -c \"import csv,sys; f=open(sys.argv[1], encoding='cp932', newline=''); "
        "print(' '.join(str(len(r)) for r in csv.reader(f, delimiter='\\t', quoting=csv.QUOTE_NONE, "
        "strict=True)))\" '" +
        path + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<no python3>";
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out.substr(0, out.find_last_not_of('\n') + 1);
}

class ResultSend : public GoodsInTest<std::tuple<Dialect, SendCase>> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        if (!db_) return;
        fillResults([this](const std::string& sql) { db_->exec(sql); });
    }
};

constexpr const char* kItemMemos = "|i1|i2|i3|i4|i5|";
std::string partsLine(const std::string& head, const std::string& tail = kItemMemos)
{
    return "R1|G1|" + head + "|101|op|20260202|m1|m2|m3|m4" + tail;
}

const SendCase kSendCases[] = {
    // A lot-tracked part goes as a line without lot and cell; a line whose
    // item is missing from the master and an open line stay.
    {"PartsLinesWithResult",
     "",
     2,
     0,
     0,
     0,
     29,
     {partsLine("1|20260201|S1||20261231|P2|A|01|010103|1|4|4|部品二|{w2}"),
      partsLine("2|20260201|S1||20261231|P1|A|01||1|5|5|部品一|{w1.5}"),
      partsLine("3|20260201|S1||20261231|P2|A|01|010104|1|2|2|部品二|{w2}"),
      partsLine("7|20260201|S1||20261231|P2|A|01|010108|1|5|3|部品二|{w2}")}},
    {"UrgentLinesOnly", "", 2, 0, 2, 0, 29, {partsLine("3|20260201|S1||20261231|P2|A|01|010104|1|2|2|部品二|{w2}")}},
    // Method 5 leaves the short line 7.
    {"PlannedLinesWithoutShortage",
     "",
     5,
     0,
     1,
     0,
     29,
     {partsLine("1|20260201|S1||20261231|P2|A|01|010103|1|4|4|部品二|{w2}"),
      partsLine("2|20260201|S1||20261231|P1|A|01||1|5|5|部品一|{w1.5}")}},
    {"GoodsLines",
     "",
     2,
     0,
     0,
     1,
     25,
     {partsLine("6|20260201|S1|L9|20261231|G1|X|01|010107|1|2|2|製品一|{w1.5}", "|g1|")}},
    // Lots carry their own lot and cell, the line number with the lot's,
    // and their line's memos.
    {"PartsLots",
     "",
     2,
     1,
     0,
     0,
     29,
     {partsLine("2.1|20260201|S1|L1|20261231|P1|A|01|010101|1|5|3|部品一|{raw1.5}"),
      partsLine("2.2|20260201|S1|L2|20261231|P1|A|01|010102|1|5|2|部品一|{raw1.5}"),
      partsLine("3.1|20260201|S1||20261231|P2|A|01|010104|1|2|2|部品二|{raw2}")}},
    // Method 5 sends the lots of a line finished without shortage.
    {"LotsOfLinesWithoutShortage",
     "",
     5,
     1,
     1,
     0,
     29,
     {partsLine("2.1|20260201|S1|L1|20261231|P1|A|01|010101|1|5|3|部品一|{raw1.5}"),
      partsLine("2.2|20260201|S1|L2|20261231|P1|A|01|010102|1|5|2|部品一|{raw1.5}")}},
    {"GoodsLots",
     "",
     2,
     1,
     0,
     1,
     25,
     {partsLine("6.1|20260201|S1|L9|20261231|G1|X|01|010107|1|2|2|製品一|{w1.5}", "|g1|")}},
    // Edition YQ: the reason tells planned from urgent; the further memos
    // follow the item's.
    {"EditionYqLines",
     "YQ",
     2,
     0,
     2,
     0,
     33,
     {"R1|G1|3|20260201|S1||20261231|P2|A|01|010104|1|2|2|部品二|{w2}|92|op|20260202|m1|m2|m3|m4|i1|i2|i3|i4|i5|"
      "y5|y6|y7|y8|"}},
    {"EditionYqLots",
     "YQ",
     2,
     1,
     1,
     0,
     33,
     {"R1|G1|2.1|20260201|S1|L1|20261231|P1|A|01|010101|1|5|3|部品一|{w1.5}|91|op|20260202|m1|m2|m3|m4|i1|i2|i3|"
      "i4|i5|z5|z6|z7|z8|",
      "R1|G1|2.2|20260201|S1|L2|20261231|P1|A|01|010102|1|5|2|部品一|{w1.5}|91|op|20260202|m1|m2|m3|m4|i1|i2|i3|"
      "i4|i5|z5|z6|z7|z8|"}},
    // Edition ZORE: planned rows only, the fixed supplier, the line number
    // alone and a lot's own memos.
    {"EditionZoreLines",
     "ZORE",
     5,
     0,
     0,
     0,
     29,
     {"R1|G1|1|20260201|999||20261231|P2|A|01|010103|1|4|4|部品二|{w2}|101|op|20260202|m1|m2|m3|m4|i1|i2|i3|i4|i5|",
      "R1|G1|2|20260201|999|L1|20261231|P1|A|01|010101|1|5|5|部品一|{w1.5}|101|op|20260202|m1|m2|m3|m4|i1|i2|i3|i4|"
      "i5|"}},
    {"EditionZoreLots",
     "ZORE",
     2,
     1,
     0,
     0,
     29,
     {"R1|G1|2|20260201|999|L1|20261231|P1|A|01|010101|1|5|3|部品一|{w1.5}|101|op|20260202|d1|d2|d3|d4|i1|i2|i3|"
      "i4|i5|",
      "R1|G1|2|20260201|999|L2|20261231|P1|A|01|010102|1|5|2|部品一|{w1.5}|101|op|20260202|d1|d2|d3|d4|i1|i2|i3|"
      "i4|i5|"}},
};

TEST_P(ResultSend, GivesItsLayoutByPosition)
{
    const SendCase& c = std::get<1>(GetParam());
    const bool pg = db_->dialect() == Dialect::PostgreSQL;
    frame::program().EditionKey = c.edition;
    EXPECT_EQ(in_->GetDataForExport(c.Method, c.FromDetail, c.outputmode, c.codetype),
              static_cast<std::int32_t>(c.rows.size()));
    const std::string bytes = resultBytes();
    const std::string header = bytes.substr(0, bytes.find_first_of("\r\n"));
    EXPECT_EQ(fieldsOf(header).size(), c.columns) << header;
    std::vector<std::string> got = resultLines(), want;
    for (const std::string& r : c.rows) want.push_back(row(withWeights(r, pg)));
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    expectRowsByPosition(got, want, c.columns);
    std::string counts = std::to_string(c.columns);
    for (std::size_t r = 0; r < c.rows.size(); ++r) counts += " " + std::to_string(c.columns);
    EXPECT_EQ(csvFieldCounts(frame::program().paths.queryResultFile), counts);
    frame::program().EditionKey.clear();
}

INSTANTIATE_TEST_SUITE_P(Variants, ResultSend, onBothDatabases(kSendCases), DialectCaseName());

struct RefusedSend {
    std::string name;
    std::int16_t Method, FromDetail, codetype;
};
WMS_CASE_PRINTS_NAME(RefusedSend)
class RefusedSends : public GoodsInTest<std::tuple<Dialect, RefusedSend>> {};

// A method or item kind the send has no rows for is refused with a box
// before anything runs: no snapshot is taken and no file written.
TEST_P(RefusedSends, AreReportedBeforeAnyStatement)
{
    const RefusedSend& c = std::get<1>(GetParam());
    EXPECT_EQ(in_->GetDataForExport(c.Method, c.FromDetail, 0, c.codetype), 0);
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    EXPECT_FALSE(std::filesystem::exists(frame::program().paths.queryResultFile));
}

const RefusedSend kRefusedSends[] = {
    {"MethodZero", 0, 0, 0},
    {"MethodSix", 6, 1, 0},
    {"LinesOfAnUnknownItemKind", 2, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSends, onBothDatabases(kRefusedSends), DialectCaseName());

}  // namespace
}  // namespace goodsin
