// The work-history inquiry offscreen on both databases, opened from the
// main window's table of screens: a search against an independent query,
// the goods filters by the work kind, paging, a search finding nothing
// the list print through the recording stand-in engine and the page
// saved as CSV.
#include "warehouse/closing/screens/frm_historyindex.h"

#include "record_fixture.h"
#include "screen_fixture.h"
#include "platform/text.h"
#include "platform/ui/prompt.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/mainwindow/screens.h"
#include "warehouse/values/text.h"

#include "platform/ini.h"
#include "real_engine.h"
#include "symbol_testing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace closing {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// The item and the partners have names here so that the grid can be seen to look them up, as V1
// shown as 仕入一.
const char* const kMasters[] = {
    "INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'T', '部品一', '1')",
    "INSERT INTO t_goods (code, symbol, name) VALUES ('G1', '', '製品一')",
    "INSERT INTO t_supply (code, name) VALUES ('V1', '仕入一')",
    "INSERT INTO t_dest (code, name) VALUES ('D1', '届け先一')",
    "INSERT INTO t_reason (code, name) VALUES ('R1', '理由一')",
};

// order, subindex, kind, result time, lot, quantity, partner, goods
const char* const kHistory[] = {
    "'H1', 0, '1', '2026-02-03 08:00:00', 'LA', 5, 'V1', ''",
    "'H1', 1, '1', '2026-02-03 08:00:00', 'LA1', 1234.5, 'V1', ''",
    "'H2', 1, '2', '2026-02-03 09:00:00', 'LB', 2, 'D1', ''",
    "'H3', 1, '4', '2026-02-03 10:00:00', 'LM', 3, '', 'G1'",
    "'H4', 1, '1', '2026-02-02 10:00:00', 'LY', 4, 'V1', ''",
    "'H5', 1, '1', '2026-02-04 00:00:00', 'LT', 6, 'V1', ''",
};

// The print engine is opened and closed through two virtual methods, so a derived fixture can swap
// the engine and keep the data and the helpers.
class HistoryIndex
    : public kit::testing::ScreenFixture<Frm_HistoryIndex, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        // Noon of 2026-02-03 makes H1 to H3 today's rows, H4 yesterday's and H5 tomorrow's.
        clock_.set(platform::makeLocalTime(2026, 2, 3, 12, 0, 0));
        for (const char* sql : kMasters) db_->exec(sql);
        // Each text of kHistory fills the first eight columns and the tail the other seven. The
        // tail's datadate is 2026-02-05 on every row, outside the days searched, so a search by it
        // instead of realdate would not find them.
        for (const char* h : kHistory)
            db_->exec("INSERT INTO t_history (orderno, subindex, sag_ku, realdate, lotno, realnum, sup_dest_code, "
                      "goods_code, indexno, datadate, typeflag, item_code, item_type, denotenum, reason_code) "
                      "VALUES (" +
                      std::string(h) + ", 1, '2026-02-05 17:30:00', '0', 'P1', 'T', 1, 'R1')");
        // The folder has to exist before openEngine(), which puts the list's format there.
        std::filesystem::create_directories(root_.rft());
        // A failed ASSERT inside openEngine() leaves that method alone, so the wrapper is needed
        // to end SetUp with it. The call is made here and not in a constructor, where a derived
        // class's override would not be reached.
        ASSERT_NO_FATAL_FAILURE(openEngine());
    }
    void TearDown() override
    {
        // The engine is closed before the base fixture is taken down, in the reverse of the order
        // in SetUp.
        closeEngine();
        ScreenFixture::TearDown();
    }
    // The recording stand-in, printing on a format of the test's.
    virtual void openEngine()
    {
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::ofstream(root_.rft() / "hist.fmt") << "format";
        setSettings("", "[Format]\r\nHistoryList=hist.fmt\r\n");
    }
    virtual void closeEngine() { frame::printEngine().close(); }
    Frm_HistoryIndex& openFromMenu()
    {
        const mainwindow::ScreenFactory* make = mainwindow::findScreen(Frm_HistoryIndex::kFormName);
        EXPECT_NE(make, nullptr);
        QWidget* made = make ? (*make)(kit::ScreenContext{}) : nullptr;
        EXPECT_EQ(made ? made->objectName().toStdString() : "", Frm_HistoryIndex::kFormName);
        return show(dynamic_cast<Frm_HistoryIndex*>(made));
    }
    void key(Qt::Key k)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : screen_.get(), k);
    }
    void typePage(const char* page)
    {
        auto* box = control<QLineEdit>("PageEdit");
        box->setFocus();
        box->setText(page);
        // Enter in the page box runs the search itself, so the paging test does not press F3.
        QTest::keyClick(box, Qt::Key_Return);
    }
    std::string text(const char* name) const
    {
        // Some of the names belong to line edits, like PageEdit, and others to labels, like
        // TotalPage. The lookup that may find nothing comes first, and the label is the fallback.
        if (auto* box = Control<QLineEdit>(*screen_, name)) return box->text().toStdString();
        return control<QLabel>(name)->text().toStdString();
    }
    // Order and lot of every grid row.
    Texts shown() const
    {
        Texts out;
        for (int r = 1; r < grid().rows(); ++r)
            out.push_back(grid().textMatrix(r, kHOrder) + "/" + grid().textMatrix(r, kHLot));
        return out;
    }
    Texts independent(const std::string& where) const
    {
        Texts out;
        // In SQL a null lot would turn the whole joined text into null, hence the coalesce. The
        // ORDER BY is part of the expectation, as the grid is compared row by row.
        for (const auto& row : oracle("SELECT orderno || '/' || coalesce(lotno, '') FROM t_history WHERE " + where +
                                      " ORDER BY realdate, orderno, indexno, subindex"))
            out.push_back(row.at(0));
        return out;
    }
};

// The day runs from midnight up to but not including the next midnight, so H5 at exactly
// 2026-02-04 00:00:00 is out. The condition on subindex leaves out H1's row 0, lot LA.
constexpr const char* kToday =
    "subindex > 0 AND realdate >= '2026-02-03 00:00:00' AND realdate < '2026-02-04 00:00:00'";

TEST_P(HistoryIndex, OpensFromItsMenuEntryAndSearchesTodaysLotRows)
{
    openFromMenu();
    // One row is the heading row alone, so an empty grid counts 1 and not 0.
    EXPECT_EQ(grid().rows(), 1) << "nothing is searched at load";
    EXPECT_EQ(grid().cols(), kHistoryCols);
    EXPECT_EQ(text("PageEdit"), "001");
    for (int c : {kHType, kHStock, kHTrack, kHIndex, kHSagKu}) EXPECT_TRUE(grid().colHidden(c)) << c;
    EXPECT_EQ(grid().textMatrix(0, kHLot), "ロットNo");

    key(Qt::Key_F3);
    const Texts expected = independent(kToday);
    // The query's own result is pinned to literal rows first. Otherwise a query and a grid that
    // were both empty would agree.
    ASSERT_EQ(expected, (Texts{"H1/LA1", "H2/LB", "H3/LM"}));
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(column(kHNo), (Texts{"1", "2", "3"}));
    // The stored 1234.5 is shown with a thousands comma and three decimals.
    EXPECT_EQ(grid().textMatrix(1, kHQty), "1,234.500");
    EXPECT_EQ(grid().textMatrix(1, kHPartner), "仕入一");
    EXPECT_EQ(text("TotalPage"), "/001");
    EXPECT_FALSE(grid().colHidden(kHGoodsCode));

    // Yesterday to today, goods-in only: the goods filters and columns go.
    control<kit::DatePicker>("DTP_ZsDate")->setDate(QDate(2026, 2, 2));
    auto* kind = control<QComboBox>("cmb_sagyoukubun");
    // Text is put in before the kind changes, so that the check below can see it being cleared.
    control<QLineEdit>("edt_goodscode")->setText("G");
    kind->setCurrentIndex(1);
    // setCurrentIndex() alone does not emit activated(), and the goods filters react to the user's
    // choice, so the signal is sent by hand.
    emit kind->activated(1);
    EXPECT_EQ(text("edt_goodscode"), "");
    EXPECT_FALSE(control<QLineEdit>("edt_goodscode")->isEnabled());
    key(Qt::Key_F3);
    EXPECT_EQ(shown(), independent("subindex > 0 AND sag_ku = '1' AND realdate >= '2026-02-02 00:00:00' AND "
                                   "realdate < '2026-02-04 00:00:00'"));
    // H4 comes first because the order is by result time, and it was made the day before H1.
    EXPECT_EQ(shown(), (Texts{"H4/LY", "H1/LA1"}));
    for (int c : {kHGoodsCode, kHGoodsName, kHGoodsLot}) EXPECT_TRUE(grid().colHidden(c)) << c;
    // Index 4 is a kind with goods, so the filter has to come back to life after having been
    // disabled.
    kind->setCurrentIndex(4);
    emit kind->activated(4);
    EXPECT_TRUE(control<QLineEdit>("edt_goodscode")->isEnabled());
}

// The memo headers under the keys a fresh installation writes
// ("1INPUTMEMO"); a caption left empty or absent reads as the standard word.
TEST_P(HistoryIndex, MemoHeadersTakeTheConfiguredCaptionsOrTheStandardWords)
{
    // The three keys cover a caption that is set, one set for the other side and one left empty.
    // The fourth memo has no key at all.
    setSettings("", "1INPUTMEMO=入庫備考一\r\n2OUTPUTMEMO=出庫備考二\r\n3INPUTMEMO=\r\n");
    openFromMenu();
    // Each heading joins the goods-in and the goods-out caption with a slash, and each half falls
    // back on its own: memo 1 takes the configured word on the left and the standard one on the
    // right.
    EXPECT_EQ(grid().textMatrix(0, 20), "入庫備考一/出庫指示備考1");
    EXPECT_EQ(grid().textMatrix(0, 21), "入庫指示備考2/出庫備考二");
    EXPECT_EQ(grid().textMatrix(0, 22), "入庫指示備考3/出庫指示備考3");
    // rfind with position 0 tests the beginning alone, so the last heading may have more text
    // after the captions.
    EXPECT_EQ(grid().textMatrix(0, kHMemo4).rfind("入庫指示備考4/出庫指示備考4", 0), 0u);
}

TEST_P(HistoryIndex, FindingNothingEmptiesTheGridAndSaysSo)
{
    openFromMenu();
    key(Qt::Key_F3);
    // The heading and three rows must be there first, or the emptying below would prove nothing.
    ASSERT_EQ(grid().rows(), 4);
    control<QLineEdit>("txt_lotno")->setText("NONE");
    key(Qt::Key_F3);
    EXPECT_EQ(grid().rows(), 1);
    // With no result both the page and the page count fall to 000, while a freshly opened screen
    // shows page 001.
    EXPECT_EQ(text("PageEdit"), "000");
    EXPECT_EQ(text("TotalPage"), "/000");
    EXPECT_EQ(boxTexts(), Texts{"指定条件に満たすデータがありません。"});
}

TEST_P(HistoryIndex, PagesAreThousandRowsAndTheTypedPageIsClamped)
{
    // Row i has quantity i and index i, so the first quantity on a page tells where in the 2500
    // rows the page starts. The day, 2026-02-10, has no other history rows.
    db_->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
              "INSERT INTO t_history (orderno, indexno, subindex, sag_ku, typeflag, realdate, item_code, item_type, "
              "lotno, realnum, denotenum) SELECT 'B', i, 1, '1', '0', '2026-02-10 10:00:00', 'P1', 'T', 'X', i, 0 "
              "FROM n");
    openFromMenu();
    control<kit::DatePicker>("DTP_ZsDate")->setDate(QDate(2026, 2, 10));
    control<kit::DatePicker>("DTP_zsDate2")->setDate(QDate(2026, 2, 10));
    struct Case {
        const char* typed;
        const char* page;
        int rows;
        const char* first;
    };
    // 2500 rows make pages of 1000, 1000 and 500. A typed 9 is lowered to page 3, whose first row
    // is 2 x 1000 + 1 = 2001, and a typed 0 is raised to page 1.
    const Case cases[] = {
        {"9", "003", 500, "2,001.000"},
        {"2", "002", 1000, "1,001.000"},
        {"0", "001", 1000, "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typePage(c.typed);
        EXPECT_EQ(text("PageEdit"), c.page);
        EXPECT_EQ(text("TotalPage"), "/003");
        EXPECT_EQ(grid().rows(), c.rows + 1);
        EXPECT_EQ(grid().textMatrix(1, kHQty), c.first);
        // The row number starts again at 1 on each page instead of running on through the result.
        EXPECT_EQ(grid().textMatrix(1, kHNo), "1");
    }
    const int before = grid().rows();
    // Text that is no number is refused with a box and the focus stays in the page box, unlike a
    // number out of range, which is clamped without a word.
    typePage("abc");
    EXPECT_EQ(boxTexts(), Texts{"半角数字を入力してください。"});
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("PageEdit"));
    EXPECT_EQ(grid().rows(), before) << "no search ran";
}

TEST_P(HistoryIndex, PrintsThePageShownFromTheResultTime)
{
    openFromMenu();
    boxes_.then(Button::Ok);
    // Nothing has been searched yet, so F4 finds a grid with headings alone and refuses.
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"印刷対象のデータがありません!"});
    // The count is taken after the refused print, so it holds the engine's opening and whatever
    // came before the real print.
    const std::size_t before = engineCalls().size();

    control<QLineEdit>("edt_itemcode")->setText("P1");
    // No activated() is sent this time: the search reads the kind from the list itself. Index 2
    // leaves H2, the one row of kind 2 today.
    control<QComboBox>("cmb_sagyoukubun")->setCurrentIndex(2);
    key(Qt::Key_F3);
    ASSERT_EQ(shown(), Texts{"H2/LB"});
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    Texts record;
    // The record starts at the result time, so the row number before it is not printed, and it
    // ends with the fourth memo.
    for (int c = kHResult; c <= kHMemo4; ++c) record.push_back(values::QuotePrintField(grid().textMatrix(1, c)));
    std::string joined;
    for (const std::string& f : record) joined += (joined.empty() ? "" : ",") + f;
    const Texts calls = engineCalls();
    // Three calls: the format's load, one record and the label. Unlike the day reports, this list
    // sends no head.
    ASSERT_EQ(calls.size(), before + 3);
    EXPECT_NE(calls[before].find("hist.fmt"), std::string::npos) << calls[before];
    EXPECT_EQ(calls[before + 1], "YvSetPrintData \"" + joined + "\", 1");
    EXPECT_EQ(calls[before + 2], "YvPrintLabel");
    // The expected record was built by a loop over the same column constants, so its length is
    // fixed here to catch a change in them.
    EXPECT_EQ(record.size(), 22u);
    EXPECT_NE(joined.find("LB"), std::string::npos);
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(HistoryIndex, SavesThePageShownAsCsvHeadingFirst)
{
    db_->exec("UPDATE t_history SET memo1 = 'a,b' WHERE orderno = 'H2'");
    openFromMenu();
    key(Qt::Key_F3);
    ASSERT_EQ(grid().rows(), 4);
    platform::ui::ScriptedPrompts prompts;
    const std::filesystem::path file = root_.tmp() / "history.csv";
    // The file exists beforehand, so a save that appended to it would show the old text in the
    // first line.
    std::ofstream(file) << "old content that is longer than nothing";
    prompts.then(file.string());
    boxes_.then(Button::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(boxTexts(), Texts{"ＣＳＶ出力が完了しました。"});
    ASSERT_EQ(prompts.shown().size(), 1u);
    // A save chooser, so that a new name is taken, in the installation's
    // folder with a file name to start from.
    EXPECT_EQ(prompts.shown()[0].kind, platform::ui::PromptKind::SaveFile);
    EXPECT_EQ(prompts.shown()[0].title, "Save CSV");
    EXPECT_EQ(prompts.shown()[0].initial, frame::program().paths.root + "history.csv");

    // Read as binary, so that CR LF arrives as two characters on every platform.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Converted before it is split: in UTF-8 no byte of a multi-byte character can be mistaken for
    // a quote, a comma or a line end.
    const std::string text = platform::text::utf8(bytes);
    std::vector<Texts> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        // Fields split at the commas outside quotes.
        Texts fields(1);
        bool quoted = false;
        for (std::size_t i = at; i < end; ++i) {
            // A quote switches the state and is then kept in the field too, because the compare
            // below expects the quotes that QuotePrintField() writes.
            if (text[i] == '"') quoted = !quoted;
            if (text[i] == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += text[i];
        }
        lines.push_back(fields);
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        // One column more than the print takes, as the CSV runs on to kHTrack. The ASSERT also
        // guards the indexing below.
        ASSERT_EQ(lines[r].size(), 23u);
        for (int c = kHResult; c <= kHTrack; ++c) {
            const std::string& field = lines[r][c - kHResult];
            EXPECT_EQ(field, grid().colHidden(c) ? "" : values::QuotePrintField(grid().textMatrix(r, c))) << c;
        }
    }
    EXPECT_EQ(lines[2][kHMemo1 - kHResult], "\"a,b\"") << "a comma stays inside its field";
    EXPECT_EQ(lines[0][kHQty - kHResult].rfind("\"実績数", 0), 0u);
    EXPECT_EQ(lines[1][kHType - kHResult], "") << "a hidden column keeps its place";

    // Cancel writes nothing; a folder that is no file says so.
    prompts.then(std::nullopt);
    key(Qt::Key_F5);
    // Still the one box of the first save: a cancelled chooser brings up no message.
    EXPECT_EQ(boxTexts().size(), 1u);
    prompts.then((root_.tmp() / "no" / "such" / "x.csv").string());
    boxes_.then(Button::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(boxTexts().size(), 2u);
    // The failure's wording is left open; what matters is that a second box came and that it does
    // not report success.
    EXPECT_NE(boxTexts().back(), "ＣＳＶ出力が完了しました。");
}

// A derived fixture does not repeat these tests: googletest runs for each suite the tests written
// for that suite.
INSTANTIATE_TEST_SUITE_P(Closing, HistoryIndex, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

// The page printed through the engine the build made to the test printer
// plug-in, on the list format a new installation gets (made for the
// plug-in's printer type) under the name its settings give: each row's
// part code and quantity read back from the label's QR Codes.
class HistoryListOnTheEngine : public HistoryIndex {
protected:
    void openEngine() override
    {
        // The name comes from the defaults file and is not written out here, so the test follows a
        // change of the default.
        const std::string name = platform::ini::readString(
            (platform::testing::sourceDir() / "scripts" / "lib" / "ksb-defaults.ini").string(), "Format", "HistoryList");
        ASSERT_FALSE(name.empty()) << "a new installation names the list's format";
        // The paths are quoted for the shell because they may contain blanks. The tool's output is
        // dropped, so a failure prints the command instead.
        const std::string make = "'" + (platform::testing::buildExeDir() / "make-formats").string() + "' '" +
                                 root_.rft().string() + "' " + std::to_string(frame::testing::kTestPrinterType) +
                                 " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        // An exit code of 0 does not yet show that the tool wrote a file under the name the
        // defaults give, so that is checked on its own.
        ASSERT_TRUE(std::filesystem::is_regular_file(root_.rft() / name)) << name;
        engine_.open(root_.exe(), root_.path() / "labels");
        setSettings("", "[Format]\r\nHistoryList=" + name + "\r\n");
    }
    void closeEngine() override { engine_.close(); }
    frame::testing::RealEngine engine_;
};

TEST_P(HistoryListOnTheEngine, EachRowsCodeAndQuantityReadBackFromTheLabel)
{
    // Checked first, so that a machine without the code readers fails with their names and not
    // with an odd difference in the texts.
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    openFromMenu();
    control<QLineEdit>("edt_itemcode")->setText("P1");
    key(Qt::Key_F3);
    ASSERT_EQ(shown(), (Texts{"H1/LA1", "H2/LB", "H3/LM"}));
    Texts expected;
    for (int r = 1; r < grid().rows(); ++r) {
        expected.push_back(grid().textMatrix(r, kHCode));
        expected.push_back(grid().textMatrix(r, kHQty));
    }
    // Sorted, since the place of a code on the label does not matter. Duplicates stay: P1 has to
    // be read three times, once per row, next to the three quantities.
    std::sort(expected.begin(), expected.end());
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    const std::vector<std::filesystem::path> labels = engine_.labels();
    ASSERT_EQ(labels.size(), 1u) << "three rows on one label";
    // Six codes in all, a part code and a quantity for each of the three rows. The quantity is
    // compared as the grid shows it, so H1's must read 1,234.500.
    EXPECT_EQ(cubemark::testing::zbarTexts(labels[0].string()), expected);
}

INSTANTIATE_TEST_SUITE_P(Closing, HistoryListOnTheEngine, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
