// The difference list on both databases: its grid equals an aggregate the
// test computes from the database's own client, the print gives one record
// per row to the recording stand-in engine, and the CSV file, turned into
// UTF-8 by iconv and read by Python's csv module, equals the grid.
#include "check_fixture.h"
#include "screen_fixture.h"

#include "platform/text.h"
#include "platform/ui/prompt.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/stocktaking/frm_diff.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;
using platform::ui::Button;

class Diff : public kit::testing::ScreenFixture<Frm_Diff, CheckTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        // Confirmed today (the clock's 2026-02-03) unless said otherwise; a
        // quote in a lot, goods at their own kinds of warehouse.
        const Line lines[] = {
            {.indexno = 1,
             .lot = "L\"1",
             .status = "'3'",
             .realnum = "9",
             .oldnum = "7",
             .realdate = "'2026-02-03 08:00:00'"},
            {.indexno = 2,
             .item = "P2",
             .lot = "",
             .status = "'3'",
             .realnum = "4.5",
             .oldnum = "6",
             .realdate = "'2026-02-03 10:30:00'"},
            {.indexno = 3,
             .item = "P2",
             .lot = "X",
             .status = "'3'",
             .realnum = "6",
             .oldnum = "6",
             .realdate = "'2026-02-03 11:00:00'"},
            {.indexno = 4,
             .item = "G1",
             .type = "",
             .stock = "02",
             .cell = "B-01",
             .lot = "GL",
             .status = "'3'",
             .realnum = "2",
             .oldnum = "5",
             .realdate = "'2026-02-03 12:00:00'"},
            {.indexno = 5,
             .item = "S1",
             .type = "",
             .stock = "03",
             .cell = "C-01",
             .lot = "",
             .status = "'3'",
             .realnum = "12",
             .oldnum = "10",
             .realdate = "'2026-02-03 13:00:00'"},
            {.indexno = 6,
             .lot = "L2",
             .status = "'3'",
             .realnum = "1",
             .oldnum = "3",
             .realdate = "'2026-02-01 13:00:00'"},
            {.indexno = 7, .lot = "L3", .status = "'0'", .realnum = "1", .oldnum = "3"},
        };
        for (const Line& l : lines) add(l);
    }
    void search() { screen_->SearchBTN_Click(); }
    // The rows the list must show, from the database's own client: every
    // confirmed line of the day with a count other than its book stock,
    // priced for parts only, formatted as the screen's settings say (three
    // decimals, money two).
    std::vector<std::vector<std::string>> expectedRows() const
    {
        const auto rows = oracle(
            "SELECT c.item_code, c.item_type, coalesce(i.name, g.name, s.name), c.lotno, c.oldnum, c.realnum, "
            "CASE WHEN i.code IS NULL THEN 0 ELSE i.price END FROM t_check c "
            "LEFT JOIN t_item i ON i.code = c.item_code AND i.type = c.item_type "
            "LEFT JOIN t_goods g ON g.code = c.item_code LEFT JOIN t_semigoods s ON s.code = c.item_code "
            "WHERE c.status >= '3' AND c.realnum <> c.oldnum AND c.realdate >= '2026-02-03' "
            "ORDER BY 1, 2, 3, 4");
        std::vector<std::vector<std::string>> out;
        for (const auto& r : rows) {
            const double booked = std::stod(r[4]), counted = std::stod(r[5]), price = std::stod(r[6]);
            const auto fixed = [](double v, int decimals) {
                char t[64];
                std::snprintf(t, sizeof t, "%.*f", decimals, v);
                return std::string(t);
            };
            out.push_back({r[0], r[1], r[2], r[3], fixed(booked, 3), fixed(counted, 3), fixed(counted - booked, 3),
                           fixed(price, 2), fixed(price * counted, 2)});
        }
        return out;
    }
    std::vector<std::vector<std::string>> shownRows() const
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 1; r < grid().rows(); ++r) {
            std::vector<std::string> row;
            for (int c = kDiffCode; c <= kDiffAmount; ++c) row.push_back(grid().textMatrix(r, c));
            out.push_back(row);
        }
        return out;
    }
};

TEST_P(Diff, GridEqualsTheIndependentAggregate)
{
    open();
    search();
    const auto expected = expectedRows();
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(shownRows(), expected);
    // The amount is the price times the count, not the difference.
    EXPECT_EQ(grid().textMatrix(2, kDiffAmount), "90.00");
    EXPECT_EQ(column(kDiffNo), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(grid().textMatrix(2, kDiffDate), server() ? "2026-02-03 08:00:00" : "2026-02-03");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(Diff, ThePickedDaysChooseTheLines)
{
    open();
    for (const char* picker : {"DTP_ZsDate", "DTP_zsDate2"})
        control<kit::DatePicker>(picker)->setDate(QDate(2026, 2, 1));
    search();
    EXPECT_EQ(shownRows(), (std::vector<std::vector<std::string>>{
                               {"P1", "T", "部品一", "L2", "3.000", "1.000", "-2.000", "10.00", "10.00"}}));
    // An unticked picker leaves its end open.
    control<kit::DatePicker>("DTP_zsDate2")->setChecked(false);
    search();
    EXPECT_EQ(grid().rows(), 6);
}

TEST_P(Diff, FunctionKeysSearchAndClose)
{
    open();
    const auto key = [this](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : screen_.get(), k);
    };
    key(Qt::Key_F3);
    EXPECT_EQ(grid().rows(), 5);
    QPointer<QWidget> shown(screen_.get());
    key(Qt::Key_F12);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

TEST_P(Diff, NoDifferenceWarnsAndLeavesTheGridEmpty)
{
    open();
    db_->exec("UPDATE t_check SET realnum = oldnum");
    boxes_.then(Button::Ok);
    search();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"指定した条件を満たす在庫データがありません!"}));
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(enabled("SearchBTN"));
}

class DiffPrint : public Diff {
protected:
    void SetUp() override
    {
        Diff::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "diff.fmt") << "format";
        setSettings("", "[Format]\r\nDiffNumList=diff.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        Diff::TearDown();
    }
};

TEST_P(DiffPrint, OneRecordPerRowFirstStartsTheJobOnePrint)
{
    open();
    search();
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<std::string> c = engineCalls();
    ASSERT_EQ(c.size(), 7u) << "open, format, four records, print";
    EXPECT_NE(c[1].find("Rft/diff.fmt"), std::string::npos);
    // G1's name has an odd count of double-byte characters: a blank closes it.
    EXPECT_EQ(c[2].rfind("YvSetPrintData \"\"G1\",\"\",\"製品一 \",\"GL\",\"5.000\",\"2.000\",\"-3.000\",\"0.00\","
                         "\"0.00\",",
                         0),
              0u)
        << c[2];
    EXPECT_EQ(c[2].substr(c[2].size() - 3), ", 1");
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(c[i].substr(c[i].size() - 3), ", 0") << c[i];
    EXPECT_EQ(c[6], "YvPrintLabel");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(DiffPrint, AnEmptyListPrintsNothing)
{
    open();
    boxes_.then(Button::Ok);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"印刷対象のデータがありません!"}));
    EXPECT_LE(engineCalls().size(), 1u);
}

// The file in UTF-8 by iconv, then read by Python's csv module: one line
// per row, fields separated by the unit separator.
std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& file)
{
    const std::string utf8 = platform::testing::iconvProgram("CP932", "UTF-8", platform::testing::readFile(file));
    const std::filesystem::path converted = file.string() + ".utf8";
    platform::testing::writeFile(converted, utf8);
    const std::string cmd =
        "python3 -c 'import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline=\"\")): "
        "print(\"\\x1f\".join(r))' '" +
        converted.string() + "'";
    std::string text;
    platform::testing::commandOutput(cmd, text);
    return platform::testing::unitSeparatedRows(text);
}

// A double-byte text of odd length is closed by a blank, as print fields are.
std::string asQuoted(const std::string& shown)
{
    const std::string field = values::QuotePrintField(shown);
    return field.substr(1, field.size() - 2);
}

TEST_P(Diff, CsvReadBackEqualsTheGridHeadingFirst)
{
    open();
    search();
    platform::ui::ScriptedPrompts prompts;
    const std::filesystem::path file = root_.tmp() / "diff.csv";
    prompts.then(file.string());
    boxes_.then(Button::Ok);
    screen_->SCmd_Output_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"ＣＳＶ出力が完了しました。"}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    // A save chooser, so that a new name is taken, with a name to start from.
    EXPECT_EQ(prompts.shown()[0].kind, platform::ui::PromptKind::SaveFile);
    EXPECT_EQ(prompts.shown()[0].title, "Save CSV");
    EXPECT_EQ(prompts.shown()[0].initial, frame::program().paths.root + "diff.csv");
    const std::string bytes = platform::testing::readFile(file);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const auto rows = readCsv(file);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(grid().rows()));
    for (int r = 0; r < grid().rows(); ++r) {
        std::vector<std::string> shown;
        for (int c = kDiffCode; c < kDiffCols; ++c) shown.push_back(asQuoted(grid().textMatrix(r, c)));
        EXPECT_EQ(rows[r], shown) << "row " << r;
    }
    EXPECT_EQ(rows[0][0].rfind("コード", 0), 0u) << rows[0][0];
    EXPECT_EQ(rows[2][3], "L\"1") << "the quote inside the lot is taken whole";
}

TEST_P(Diff, CsvOfAnEmptyListHoldsTheHeadingAlone)
{
    open();
    platform::ui::ScriptedPrompts prompts;
    const std::filesystem::path file = root_.tmp() / "empty.csv";
    prompts.then(file.string());
    boxes_.then(Button::Ok);
    screen_->SCmd_Output_Click();
    const auto rows = readCsv(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 10u) << "no row-number column";
    EXPECT_EQ(rows[0][0].rfind("コード", 0), 0u) << rows[0][0];
}

TEST_P(Diff, NoFileChosenWritesNothing)
{
    open();
    search();
    platform::ui::ScriptedPrompts prompts;
    prompts.then(std::nullopt);
    screen_->SCmd_Output_Click();
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, Diff, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, DiffPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stocktaking
