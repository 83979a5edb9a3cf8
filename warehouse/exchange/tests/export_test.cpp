// The result send files on both databases: every kind in every record
// format, appended and replaced, byte for byte; over FTP the file on the
// server is the work file; a refused row or upload sends and deletes
// nothing and says so.
#include "warehouse/exchange/export.h"
#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/exchange/ftp_paths.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <functional>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using platform::testing::readFile;
using platform::testing::writeFile;
using records::testing::Dialect;

// Stands in the send file before an export. It ends in CR LF so that appended records start on a
// line of their own, and finding it unchanged afterwards shows that an export wrote nothing.
constexpr const char* kOld = "OLD\r\n";

// Mixing results as the mixing records will give them: rows of the
// export query, written into the file the export points it at.
class MixingRows final : public MixingResults {
public:
    // The target file is empty until one of the two setters has run, so a caller names the file
    // before it asks for rows.
    void SetSqlFileName(const std::string& path) override { file_ = path; }
    // The path is read at the call, so it follows whatever program settings are in force by then.
    void RestoreSqlFileName() override { file_ = frame::program().paths.queryResultFile; }
    // Answers the number of rows without the heading line, or -1 with no file written when
    // FromDetail is not 1.
    std::int32_t GetDataForExport(std::int16_t FromDetail) override
    {
        if (FromDetail != 1) return -1;
        // The heading has to match mixingRow in width: two named columns and c3 to c30 make
        // thirty, and the layouts pick columns by their number counted from 1.
        std::string text = "designationid\tcurrentnum";
        for (int c = 3; c <= 30; ++c) text += "\tc" + std::to_string(c);
        text += "\r\n";
        for (const auto& r : rows) {
            for (std::size_t c = 0; c < r.size(); ++c) text += (c ? "\t" : "") + r[c];
            text += "\r\n";
        }
        // Written as CP932 because the export is to read this file like any other query result.
        writeFile(file_, platform::text::cp932(text));
        return static_cast<std::int32_t>(rows.size());
    }
    std::vector<std::vector<std::string>> rows;
    std::string file_;
};

// Builds a full row from a few cells. The keys are column numbers from 1 to 30; columns not named
// become empty texts, and a key outside that range would be dropped without notice.
std::vector<std::string> mixingRow(const std::map<int, std::string>& values)
{
    std::vector<std::string> row;
    for (int c = 1; c <= 30; ++c) row.push_back(values.count(c) ? values.at(c) : "");
    return row;
}

// One kind's send file in one format.
struct ExportCase {
    // Becomes part of the test's name, so it must be unique and hold letters and digits only.
    std::string name;
    std::int16_t kind;
    // In the cases below format "0" is comma-separated without widths, "1" is fixed widths run
    // together and "2" is fixed widths with commas between. Columns and widths are lists of equal
    // length, matched by position.
    std::string format, columns, widths;
    std::string records;  // UTF-8, every record with its CR LF
};
WMS_CASE_PRINTS_NAME(ExportCase)

struct KindKeys {
    // The settings keys one kind is steered by: path belongs to [PATH], writeMode to [FACTGETSET]
    // and columnKey to [CSV_COL].
    std::string path, writeMode, columnKey;
    // The number under which ExchangeKindOfMode finds the kind; it also leads the caption key, as
    // in 3SETDATA for kind 1.
    int mode;
};
// Kind 6 is the default branch, so a number that is no kind gets the mixing keys as well. The test
// of kind 7 therefore hands its column key to ExportResults directly.
KindKeys keysOf(std::int16_t kind)
{
    switch (kind) {
        case 1:
            return {"IOPERATE", "OIWRMODE", "INFACT_COL", 3};
        case 2:
            return {"OOPERATE", "OOWRMODE", "OUTFACT_COL", 4};
        case 3:
            // The stock has no write mode: the empty key makes settingsFor leave that line out.
            return {"OINQUIRY", "", "INQUIRY_SEND_COL", 6};
        case 4:
            return {"OIGPATH", "OIGWRMODE", "INGFACT_COL", 23};
        case 5:
            return {"OOGPATH", "OOGWRMODE", "OUTGFACT_COL", 24};
        default:
            return {"IOPERATE_COMBI", "OIWRMODE_COMBI", "INT_COMBINATION_OUT_COL", 25};
    }
}

// Shared by the suites below, with Param as plain dialect or as tuple. The base depends on Param,
// which is why inherited members are reached through this->.
template <class Param>
class ExportTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        // Without a database there is nothing to fill, and the records and sources stay null.
        if (!this->db_) return;
        fillDay();
        input_ = std::make_unique<goodsin::Cls_Input>();
        output_ = std::make_unique<goodsout::Cls_Output>();
        total_ = std::make_unique<stock::Cls_Total>();
        // One row that tells the formats apart. Column 21 holds 3 and is expected as 3.0 in the
        // CSV and as 3 in the fixed formats; the F of column 27 stays F in the fixed ones, while
        // the CSV gives 01230007.
        mixing_.rows = {mixingRow({{1, "MX0123"}, {2, "7"}, {12, "2026-02-02 15:30:00"}, {21, "3"}, {27, "F"}})};
        sources_ = std::make_unique<ResultSources>(ResultSources{*input_, *output_, *total_, mixing_});
    }
    void TearDown() override
    {
        // The sources are built over the three records and the mixing rows, so they go first; the
        // records follow before the base takes down what it set up.
        sources_.reset();
        input_.reset();
        output_.reset();
        total_.reset();
        records::testing::RecordDbTest<Param>::TearDown();
    }

    // The day: one finished line of each goods-line kind, two stock rows.
    void fillDay()
    {
        auto& db = *this->db_;
        // The names are Japanese on purpose: each takes six bytes in CP932, which is what the
        // field widths count.
        db.exec(
            "INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0'), "
            "('P2', 'A', '部品二', '0')");
        db.exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
        // These values continue the column lists of head and rest: status, group, order date,
        // partner, period and so on up to the finishing time. The order of the three strings and
        // of the values must be changed together. Status '3' is what makes the line a finished
        // one.
        const std::string tail =
            ", '3', 'G1', '2026-02-01 00:00:00', '', '20261231', '01', '1', '101', 'op', '2026-02-02 15:30:00')";
        const std::string head =
            " (orderno, indexno, typeflag, item_code, item_type, lotno, cell_no, denotenum, "
            "realnum, status, groupno, orderdate, ";
        const std::string rest = ", period, stock_no, mix_no, reason_code, operateid, realdate) VALUES ";
        // R1 was ordered as 4 and came in as 3.5. The CSV case therefore shows 3.50 for column 14
        // and 4.00 for column 13, while the fixed cases round the first to 000004.
        db.exec("INSERT INTO t_input" + head + "supply_code" + rest + "('R1', 1, '0', 'P1', 'A', '', '010101', 4, 3.5" +
                tail);
        // R2 differs in kind from R1 by its item, G1 of type X from t_goods. The typeflag is '0'
        // on both lines, so it cannot be what sorts them into kinds 4 and 1.
        db.exec("INSERT INTO t_input" + head + "supply_code" + rest + "('R2', 1, '0', 'G1', 'X', '', '010102', 2, 2" +
                tail);
        db.exec("INSERT INTO t_output" + head + "dest_code" + rest + "('S1', 1, '0', 'P2', 'A', '', '010103', 2, 2" +
                tail);
        db.exec("INSERT INTO t_output" + head + "dest_code" + rest + "('S2', 1, '0', 'G1', 'X', '', '010104', 3, 3" +
                tail);
        // The half in 10.5 shows the rounding, 10.50 in the CSV and 00011 in a field of five. The
        // empty lot of the second row shows that a last field without text still keeps its comma
        // or its blanks.
        db.exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
            "('01', '010101', 'P1', 'A', 'L1', 10.5), ('01', '010103', 'P2', 'A', '', 3)");
    }

    // KSB.ini for one export: the kind's path, layout and write mode.
    void settingsFor(std::int16_t kind, const std::string& path, const std::string& format, const std::string& columns,
                     const std::string& widths, bool append, const std::string& more = "")
    {
        const KindKeys k = keysOf(kind);
        // Dereferenced without a check, so the mode from keysOf has to be one that the exchange
        // knows.
        const ExchangeKind& ek = *ExchangeKindOfMode(k.mode);
        std::string captions;
        // Thirty captions cover the highest column the successful cases ask for, 27. Column 40 in
        // the layout test lies beyond them.
        for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        // The extra text goes in while [SYSTEM] is still open. It can therefore begin with system
        // keys and go on with sections of its own, as the ZORE test does with VERFLAG followed by
        // the FTP login. Write mode 0 appends and 1 replaces; the call writes the whole settings
        // text, so settings of an earlier call do not add up.
        writeSettings(this->root_, "[SYSTEM]\nNUMPRECISION=2\nGOODSNUMPRECISION=1\nFACTFROMIODETAIL=0\n" + more +
                                       "[FACTGETSET]\nMETHODOUT=2\n" + (k.writeMode.empty() ? "" : k.writeMode) +
                                       (k.writeMode.empty() ? ""
                                        : append            ? "=0\n"
                                                            : "=1\n") +
                                       "[PATH]\n" + k.path + "=" + path + "\n[SET]\n" + FormatKey(ek) + "=" + format +
                                       "\n" + std::to_string(k.mode) + "SETDATA=" + captions + "\n[CSV_COL]\n" +
                                       k.columnKey + "=" + columns + "\n" + WidthsKey(ek) + "=" + widths + "\n");
    }
    // Relies on settingsFor having been called for the same kind, since path, layout and write
    // mode come from the settings and just the column key is passed here.
    ExportOutcome exportKind(std::int16_t kind)
    {
        return ExportResults(kind, "CSV_COL", keysOf(kind).columnKey, *sources_);
    }
    std::string sendFile() const { return (this->root_.dat() / "send.txt").string(); }

    std::unique_ptr<goodsin::Cls_Input> input_;
    std::unique_ptr<goodsout::Cls_Output> output_;
    std::unique_ptr<stock::Cls_Total> total_;
    MixingRows mixing_;
    // Declared last, so that it is also destroyed before the records and the mixing rows should
    // TearDown not have emptied it.
    std::unique_ptr<ResultSources> sources_;
};

// Widths count CP932 bytes: 部品一 is six bytes, so a width of 7 adds one blank. In the fixed formats
// the quantities of the parts and the stock are filled with zeros from the left, 4 in six places
// being 000004, while the goods' 2 stands left with blanks behind it. Longer texts are cut: the
// date and time of the mixing row in ten places leaves 2026-02-02. An order number R1 in three
// places gets one blank.
const ExportCase kExportCases[] = {
    {"PartsInCsv", 1, "0", "14,8,13,1,15", "", "3.50,P1,4.00,R1,部品一\r\n"},
    {"PartsInFixed", 1, "1", "14,8,13,1,15", "6,4,6,3,7", "000004P1  000004R1 部品一 \r\n"},
    {"PartsInFixedWithCommas", 1, "2", "14,8,13,1,15", "6,4,6,3,7", "000004,P1  ,000004,R1 ,部品一 \r\n"},
    {"PartsOutCsv", 2, "0", "14,8,13,1,15", "", "2.00,P2,2.00,S1,部品二\r\n"},
    {"PartsOutFixed", 2, "1", "14,8,13,1,15", "6,4,6,3,7", "000002P2  000002S1 部品二 \r\n"},
    {"PartsOutFixedWithCommas", 2, "2", "14,8,13,1,15", "6,4,6,3,7", "000002,P2  ,000002,S1 ,部品二 \r\n"},
    {"StockCsv", 3, "0", "3,7,5", "", "P1,10.50,L1\r\nP2,3.00,\r\n"},
    {"StockFixed", 3, "1", "3,7,5", "4,5,3", "P1  00011L1 \r\nP2  00003   \r\n"},
    {"StockFixedWithCommas", 3, "2", "3,7,5", "4,5,3", "P1  ,00011,L1 \r\nP2  ,00003,   \r\n"},
    {"GoodsInCsv", 4, "0", "14,8,13,1,15", "", "2,G1,2,R2,製品一\r\n"},
    {"GoodsInFixed", 4, "1", "14,8,13,1,15", "6,4,6,3,7", "2     G1  2     R2 製品一 \r\n"},
    {"GoodsInFixedWithCommas", 4, "2", "14,8,13,1,15", "6,4,6,3,7", "2     ,G1  ,2     ,R2 ,製品一 \r\n"},
    {"GoodsOutCsv", 5, "0", "14,8,13,1,15", "", "3,G1,3,S2,製品一\r\n"},
    {"GoodsOutFixed", 5, "1", "14,8,13,1,15", "6,4,6,3,7", "3     G1  3     S2 製品一 \r\n"},
    {"GoodsOutFixedWithCommas", 5, "2", "14,8,13,1,15", "6,4,6,3,7", "3     ,G1  ,3     ,S2 ,製品一 \r\n"},
    {"MixingCsv", 6, "0", "12,1,2,21,27", "", "2026-02-02 15:30:00,MX0123,7,3.0,01230007\r\n"},
    {"MixingFixed", 6, "1", "12,1,2,21,27", "10,6,2,3,2", "2026-02-02MX01237 3  F \r\n"},
    {"MixingFixedWithCommas", 6, "2", "12,1,2,21,27", "10,6,2,3,2", "2026-02-02,MX0123,7 ,3  ,F \r\n"},
};

using WriteMode = bool;  // true: appended
using ExportParam = std::tuple<Dialect, ExportCase, WriteMode>;

// Runs the full product: two databases, eighteen cases and both write modes make 72 tests.
class SendFile : public ExportTest<ExportParam> {};

TEST_P(SendFile, HoldsTheRowsInTheKindsLayout)
{
    const auto& [dialect, c, append] = GetParam();
    settingsFor(c.kind, sendFile(), c.format, c.columns, c.widths, append);
    // With old content in place, replacing and appending give different files; an empty start
    // would hide a wrong write mode.
    writeFile(sendFile(), kOld);
    ASSERT_EQ(exportKind(c.kind), ExportOutcome::Written) << boxTexts().size();
    // The goods lines are sent from their snapshot once; the stock and the
    // mixing results each time.
    const bool snapshot = c.kind != 3 && c.kind != 6;
    ASSERT_EQ(exportKind(c.kind), snapshot ? ExportOutcome::AlreadySent : ExportOutcome::Written);
    // Already sent counts as delivered, so a close repeated after a successful send is not held up
    // by it.
    EXPECT_TRUE(ExportDelivered(ExportOutcome::AlreadySent));
    // Used when appending: kind 6 ends as OLD and its record twice, kind 1 as OLD and its record
    // once. When replacing, the second export leaves one set of records in either case.
    const std::string sent = snapshot ? c.records : c.records + c.records;
    // The stock is always sent whole.
    const bool appended = append && c.kind != 3;
    EXPECT_EQ(readFile(sendFile()), platform::text::cp932(appended ? kOld + sent : c.records));
    // The line before encodes the expected text, this one decodes the file. A wrong conversion
    // that the export and the expected bytes share would pass the first and be caught here.
    EXPECT_EQ(platform::testing::iconvProgram("CP932", "UTF-8", readFile(sendFile())),
              appended ? kOld + sent : c.records);
    // The staged copy must be gone after success, or a later look into the folder would find a
    // second result file.
    EXPECT_FALSE(fs::exists(StagedFileName(sendFile(), c.kind)));
    EXPECT_TRUE(boxTexts().empty());
    // The screens' result file is the sources' own again.
    EXPECT_FALSE(fs::exists(frame::program().paths.queryResultFile));
    // The export's query rows went to a file of their own, which stays in the temporary folder.
    EXPECT_TRUE(fs::exists(this->root_.tmp() / "SQLTemp_out.txt"));
}

INSTANTIATE_TEST_SUITE_P(Export, SendFile,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kExportCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ExportParam>& info) {
                             // Dialect, case and write mode must all be in the name, because
                             // GoogleTest demands unique names within a suite; an example is
                             // SQLite_StockCsv_Replaced.
                             const bool pg = std::get<0>(info.param) == Dialect::PostgreSQL;
                             return std::string(pg ? "PostgreSQL_" : "SQLite_") + std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "_Appended" : "_Replaced");
                         });

class ExportFailures : public ExportTest<Dialect> {};

TEST_P(ExportFailures, ANumberWiderThanItsFieldWritesNothing)
{
    // Seven digits meet a field of six bytes. Cutting the number would send a wrong quantity, so
    // the whole export is refused.
    db_->exec("UPDATE t_input SET realnum = 1234567 WHERE orderno = 'R1'");
    // Append mode makes the check stricter: even records written ahead of the faulty value would
    // show behind the old content.
    settingsFor(1, sendFile(), "1", "14,8", "6,4", true);
    writeFile(sendFile(), kOld);
    const ExportOutcome o = exportKind(1);
    EXPECT_EQ(o, ExportOutcome::Failed);
    EXPECT_FALSE(ExportDelivered(o));
    EXPECT_EQ(readFile(sendFile()), kOld);
    ASSERT_EQ(boxTexts().size(), 1u);
    // The box has to name the value itself, so that the clerk can find the line.
    EXPECT_NE(boxTexts()[0].find("1234567"), std::string::npos) << boxTexts()[0];
}

// Results the host is to get, with nowhere to send them, are not
// delivered: the close keeps them, and the clerk and the task log are told
// which path is missing. The stock, which no close deletes, just stays.
TEST_P(ExportFailures, ResultsToSendWithoutAPathAreRefusedAndLogged)
{
    // The path is a blank, not an empty entry; it counts as no path all the same. S1 is waiting to
    // be sent, which turns the missing path into a failure.
    settingsFor(2, " ", "0", "8", "", false);
    const ExportOutcome o = exportKind(2);
    EXPECT_EQ(o, ExportOutcome::Failed);
    EXPECT_FALSE(ExportDelivered(o));
    const ExchangeKind& ek = *ExchangeKindOfMode(keysOf(2).mode);
    const std::string said = "実績データ【" + std::string(ek.contents) + "】の送信先 [PATH] " + ek.pathKey;
    ASSERT_EQ(boxTexts().size(), 1u);
    // Finding the text at position 0 checks that the box begins with it; what follows is left
    // open.
    EXPECT_EQ(boxTexts()[0].rfind(said, 0), 0u) << boxTexts()[0];
    ASSERT_FALSE(log_.lines.empty());
    // The box and the last log line carry the same text.
    EXPECT_EQ(log_.lines.back().text, boxTexts()[0]);
    // The settings now hold the path of kind 2 alone, so the stock has none. It answers NoPath,
    // and the box count below stays at one.
    EXPECT_EQ(ExportResults(3, "CSV_COL", "INQUIRY_SEND_COL", *sources_), ExportOutcome::NoPath);
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_P(ExportFailures, NoRowsOrNoPathLeaveTheSendFileAlone)
{
    // Takes away S1 and S2, so there is nothing left for kind 2.
    db_->exec("DELETE FROM t_output");
    settingsFor(2, sendFile(), "0", "8", "", false);
    writeFile(sendFile(), kOld);
    // Replace mode is set, yet an export without rows must not empty the file: the old content
    // stays.
    EXPECT_EQ(exportKind(2), ExportOutcome::NoRows);
    EXPECT_EQ(readFile(sendFile()), kOld);
    settingsFor(2, " ", "0", "8", "", false);
    // The same blank path as in the test before, but with no rows waiting: NoPath instead of
    // Failed, and no box.
    EXPECT_EQ(exportKind(2), ExportOutcome::NoPath);
    EXPECT_TRUE(ExportDelivered(ExportOutcome::NoRows));
    // Until the mixing records exist, mixing sends nothing.
    NoMixingResultsYet none;
    ResultSources withoutMixing{*input_, *output_, *total_, none};
    settingsFor(6, sendFile(), "0", "1", "", false);
    EXPECT_EQ(ExportResults(6, "CSV_COL", "INT_COMBINATION_OUT_COL", withoutMixing), ExportOutcome::NoRows);
    EXPECT_EQ(readFile(sendFile()), kOld);
    // Seven is no kind. It fails without a box, as the last check of this test shows.
    EXPECT_EQ(ExportResults(7, "CSV_COL", "INFACT_COL", *sources_), ExportOutcome::Failed);
    EXPECT_TRUE(boxTexts().empty());
}

// The settings are written by hand here because settingsFor puts in METHODOUT=2, a method that
// works.
TEST_P(ExportFailures, AQueryThatFailedIsNoEmptyDay)
{
    // The method that chooses the lines is no method: the record reports
    // the fault and answers no rows, which must not read as nothing to send.
    writeSettings(root_, "[SYSTEM]\nNUMPRECISION=2\n[FACTGETSET]\nMETHODOUT=9\n[PATH]\nIOPERATE=" + sendFile() +
                             "\n[SET]\n3SETDATA=a,b,c,d,e,f,g,h\n[CSV_COL]\nINFACT_COL=8\n");
    writeFile(sendFile(), kOld);
    // NoRows would count as delivered and let the close go on to delete the lines, so the outcome
    // must be Failed.
    const ExportOutcome o = exportKind(1);
    EXPECT_EQ(o, ExportOutcome::Failed);
    EXPECT_FALSE(ExportDelivered(o));
    EXPECT_EQ(readFile(sendFile()), kOld);
    EXPECT_FALSE(boxTexts().empty());
}

TEST_P(ExportFailures, TheSourcesWriteTheScreensResultFileAgainAfterwards)
{
    // Taken once before the exports; each source has to come back to this very path.
    const std::string shared = frame::program().paths.queryResultFile;
    // The three queries take different arguments, so each is wrapped in a function without any,
    // and one loop can serve them.
    const std::vector<std::pair<std::int16_t, std::function<std::int32_t()>>> sources = {
        {1, [&] { return input_->GetDataForExport(2, 0, 0, 0); }},
        {2, [&] { return output_->GetDataForExport(2, 0, 0, 0); }},
        {3,
         [&] {
             std::int16_t flag = 0;
             return total_->GetDataForExport(flag);
         }},
    };
    for (const auto& [kind, query] : sources) {
        settingsFor(kind, sendFile(), "0", "1", "", false);
        ASSERT_EQ(exportKind(kind), ExportOutcome::Written) << kind;
        // Removed first, so that the file found afterwards can come from the direct query alone. A
        // source still pointed at the export's file would write there and leave this path empty.
        fs::remove(shared);
        EXPECT_GT(query(), 0) << kind;
        EXPECT_TRUE(fs::exists(shared)) << kind;
    }
}

// Three faults in turn: format 5 is none of the known ones, two columns come with one width, and
// column 40 lies past the thirty captions. Each refusal adds one box, so the boxes are checked in
// the order of the calls.
TEST_P(ExportFailures, ALayoutThatCannotBeAppliedWritesNothing)
{
    writeFile(sendFile(), kOld);
    settingsFor(1, sendFile(), "5", "8", "", false);
    EXPECT_EQ(exportKind(1), ExportOutcome::Failed);
    settingsFor(1, sendFile(), "1", "8,13", "4", false);
    EXPECT_EQ(exportKind(1), ExportOutcome::Failed);
    settingsFor(1, sendFile(), "0", "8,40", "", false);
    EXPECT_EQ(exportKind(1), ExportOutcome::Failed);
    EXPECT_EQ(readFile(sendFile()), kOld);
    ASSERT_EQ(boxTexts().size(), 3u);
    // The box names the setting to correct: the format key here, the widths key in the next box,
    // and in the last one the column number.
    EXPECT_NE(boxTexts()[0].find("SENDSET1"), std::string::npos);
    EXPECT_NE(boxTexts()[1].find("SBYTE1"), std::string::npos);
    EXPECT_NE(boxTexts()[2].find("40"), std::string::npos);
}

class SentOnce : public ExportTest<Dialect> {};

// A snapshot taken anew after a send would hold the rows sent: it is kept,
// and the rows go out once.
TEST_P(SentOnce, ARenewedSnapshotSendsNothingTwice)
{
    // Append mode, so that a second send would show as a second record in the file.
    settingsFor(1, sendFile(), "0", "1,8", "", true);
    ASSERT_EQ(exportKind(1), ExportOutcome::Written);
    // Takes the snapshot again while R1 still stands in t_input, the moment at which the line
    // could go out twice.
    input_->BackupTable(1);
    EXPECT_EQ(exportKind(1), ExportOutcome::AlreadySent);
    EXPECT_EQ(readFile(sendFile()), "R1,P1\r\n");
    EXPECT_TRUE(boxTexts().empty());
}

// A kind without rows in the snapshot has nothing to send from it later
// either: once the close has gone on, its send says so instead of refusing
// the snapshot of a close half done.
TEST_P(SentOnce, AKindWithoutRowsIsDoneWithItsSnapshot)
{
    // R2 is the one goods-in line of kind 4. R1 stays, so the snapshot itself is not empty; it
    // just holds nothing for this kind.
    db_->exec("DELETE FROM t_input WHERE orderno = 'R2'");
    settingsFor(4, sendFile(), "0", "1,8", "", true);
    writeFile(sendFile(), kOld);
    ASSERT_EQ(exportKind(4), ExportOutcome::NoRows);
    // Stands for the close going on: the lines move to the history, which must answer at least one
    // before the second send is tried.
    ASSERT_GE(input_->BackToHistory(2), 1);
    // The answer changes from NoRows to AlreadySent because the close has now used the snapshot.
    // Both count as delivered.
    EXPECT_EQ(exportKind(4), ExportOutcome::AlreadySent);
    EXPECT_EQ(readFile(sendFile()), kOld);
    EXPECT_TRUE(boxTexts().empty());
}

// Over FTP, against the loopback server, in a folder of the test's own.
class FtpExport : public ExportTest<Dialect> {
protected:
    void SetUp() override
    {
        ExportTest<Dialect>::SetUp();
        if (!db_) return;
        // Brings the server into scope or skips the test. A skip in SetUp keeps the test body from
        // running, so the members filled below can be relied on there.
        FTP_TEST_OR_SKIP(server);
        ftp_.make(*server, "exchange-export");
        server_ = *server;
    }
    // Gives the settings text with the login section, ready to be passed to settingsFor as its
    // extra text.
    std::string login(const std::string& password) const { return ftp_.login(password, std::to_string(server_.port)); }
    std::string location(const std::string& name) const { return ftp_.location(name); }
    fs::path onServer(const std::string& name) const { return ftp_.onServer(name); }

    FtpFolder ftp_;
    platform::testing::FtpServer server_;
};

TEST_P(FtpExport, TheFileOnTheServerIsTheLocalOneAndTheOldIsKept)
{
    for (std::int16_t kind : {1, 2, 3}) {
        const std::string name = "kind" + std::to_string(kind) + ".csv";
        settingsFor(kind, location(name), "0", "8,1", "", true, login(server_.password));
        // An upload answers Sent where a local file answers Written.
        ASSERT_EQ(exportKind(kind), ExportOutcome::Sent) << kind;
        // The goods lines go out from their snapshot once, the stock each
        // time.
        ASSERT_EQ(exportKind(kind), kind == 3 ? ExportOutcome::Sent : ExportOutcome::AlreadySent) << kind;
        const std::string sent = readFile(onServer(name));
        // Byte for byte the local work file, so no line ends or characters were converted on the
        // way.
        EXPECT_EQ(sent, readFile(SendWorkFile(kind)));
        // Each kind in its own file, each export once: the first send is
        // kept under its stamped name beside the second.
        EXPECT_EQ(fs::exists(onServer(name + ".20260203090000")), kind == 3);
        // The stock alone was uploaded twice, so it alone has an older file. Both uploads hold the
        // same rows, hence the same bytes.
        if (kind == 3) {
            EXPECT_EQ(readFile(onServer(name + ".20260203090000")), sent);
        }
        EXPECT_FALSE(fs::exists(onServer(StagedFileName(name, kind))));
        // Counts records: two stock rows, and not four although append is set, against one line
        // for each goods kind.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), kind == 3 ? 2 : 1) << sent;
    }
    EXPECT_EQ(readFile(onServer("kind1.csv")), "P1,R1\r\n");
    EXPECT_EQ(readFile(onServer("kind2.csv")), "P2,S1\r\n");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(FtpExport, ARefusedUploadIsNoDelivery)
{
    // The login is the sole thing wrong here: location and layout are valid and S1 is waiting.
    settingsFor(2, location("refused.csv"), "0", "8", "", true, login("not-the-Password-5"));
    const ExportOutcome o = exportKind(2);
    EXPECT_EQ(o, ExportOutcome::Failed);
    EXPECT_FALSE(ExportDelivered(o));
    EXPECT_FALSE(fs::exists(onServer("refused.csv")));
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("【********】"), std::string::npos) << boxTexts()[0];
    // The password must appear neither in the box nor in any log line; stars take its place.
    EXPECT_EQ(boxTexts()[0].find("not-the-Password-5"), std::string::npos);
    for (const auto& l : log_.lines) EXPECT_EQ(l.text.find("not-the-Password-5"), std::string::npos) << l.text;
}

TEST_P(FtpExport, EditionZoreKeepsGoodsInResultsBack)
{
    // VERFLAG lands in [SYSTEM], the login text behind it opens its own section.
    settingsFor(1, location("zore.txt"), "1", "8,1", "4,3", true, "VERFLAG=ZORE\n" + login(server_.password));
    // Checked first, because without this edition the export below would simply be sent and the
    // failure would be hard to read.
    ASSERT_EQ(frame::program().EditionKey, "ZORE");
    EXPECT_EQ(exportKind(1), ExportOutcome::KeptForLater);
    // Kept again rather than AlreadySent: holding results back does not mark the snapshot as sent.
    EXPECT_EQ(exportKind(1), ExportOutcome::KeptForLater);
    EXPECT_FALSE(ExportDelivered(ExportOutcome::KeptForLater));
    EXPECT_FALSE(fs::exists(onServer("zore.txt")));
    // Both calls add to the local work file. The plain layout would give P1 in four places and R1
    // in three; this edition is expected to give a K, then R1 and its blank.
    EXPECT_EQ(readFile(SendWorkFile(1)), "KR1 \r\nKR1 \r\n");
}

// Each TEST_P suite needs an instantiation of its own; without one its tests would not run.
INSTANTIATE_TEST_SUITE_P(Export, ExportFailures, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(Export, SentOnce, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(Export, FtpExport, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace exchange
