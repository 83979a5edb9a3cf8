// The receive screen offscreen on both databases: each mode's caption,
// buttons and frames; F5's list of the logs with their side marks; F4's
// records at the recording stand-in engine; the three instruction buttons
// answered through scripted boxes, their counters, their reports and the
// program held still while they run.
#include "warehouse/import/screens/frm_ioswitch.h"

#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "screen_fixture.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/input.h"
#include "warehouse/users/person.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <fstream>
#include <map>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using platform::testing::writeFile;
using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// The buttons that belong to some modes only. The mode test walks this whole list, so a button
// absent from a case's own list must be hidden; a new import button has to be added here, or
// nothing checks that the other modes hide it.
const char* const kAllButtons[] = {"Scmd_In",       "Scmd_Out",     "Scmd_Both",   "Scmd_Item",
                                   "Scmd_dest1",    "Scmd_supply1", "SSCmd_Relation", "SSCmd_Goods",
                                   "Scmd_Total",    "Scmd_product", "SCmd_Combi"};
// The result frames, checked like the buttons: visible when the case names them, hidden otherwise.
// The names are also the keys of kFrameCaptions, where at() throws for a frame without an entry.
const char* const kAllFrames[] = {"Frame_In", "Frame_Out", "Frame_Item", "Frame_Total", "Frame_Product"};
// Each frame's caption, as its frame shows it.
const std::map<std::string, std::string> kFrameCaptions = {
    {"Frame_In", "入庫指示データ受信結果　"},  {"Frame_Out", "出庫指示データ受信結果　"},
    {"Frame_Item", "データ受信結果"},          {"Frame_Total", "在庫データ受信結果"},
    {"Frame_Product", "指示データ受信結果　"},
};

// One mode and all it may show. The two lists are exact, not minimal: what they leave out of
// kAllButtons and kAllFrames must be invisible.
struct ModeCase {
    std::string name;
    // Given as plain numbers in the table, 12 for kMastersMode up to 25 for
    // kProductsInstructionsMode, so a renumbered enum makes the test fail instead of following
    // along.
    std::int16_t mode;
    // Expected twice, as the window title and as the text of Pnl_Caption.
    std::string caption;
    Texts buttons;
    Texts frames;
};
WMS_CASE_PRINTS_NAME(ModeCase)

const ModeCase kModes[] = {
    {"Masters", 12, "マスタデータ受信", {"Scmd_Item", "Scmd_dest1", "Scmd_supply1", "SSCmd_Relation", "SSCmd_Goods"},
     {"Frame_Item"}},
    {"PartsInstructions", 13, "部品入出庫指示受信", {"Scmd_In", "Scmd_Out", "Scmd_Both"}, {"Frame_In", "Frame_Out"}},
    {"Stock", 15, "在庫データ受信", {"Scmd_Total"}, {"Frame_Total"}},
    {"Production", 20, "生産指示データ受信", {"Scmd_product", "SCmd_Combi"}, {"Frame_Product"}},
    {"ProductsInstructions", 25, "製品入出庫指示受信", {"Scmd_In", "Scmd_Out", "Scmd_Both"}, {"Frame_In", "Frame_Out"}},
};

// Shared ground for both suites. Param is a bare Dialect for the button tests and a tuple of
// Dialect and ModeCase for the mode test. The base class depends on Param, so inherited members
// need this-> inside the template, while the concrete suites below can name them directly.
template <class Param>
class ReceiveScreen : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, Frm_IOSwitch> {
protected:
    using Base = kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, Frm_IOSwitch>;
    // Builds the world the screen expects before any screen exists: print engine, list format, one
    // known part in one stock, settings, host. The screen itself is left to open(), so a test can
    // still change settings, rows and files first.
    void SetUp() override
    {
        Base::SetUp();
        // The inserts below go through db_, so without a database nothing more can be prepared.
        if (!this->db_) return;
        // The recording library must lie in the program folder under the engine's own file name
        // before open() is called on that folder.
        fs::copy_file(RECORDING_ENGINE, this->root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(this->root_.exe()));
        fs::create_directories(this->root_.rft());
        std::ofstream(this->root_.rft() / "errlist.fmt") << "format";
        fs::create_directories(host_);
        // P1 of type T1 is the only part and 01 the only stock. The import files below rely on
        // this: a line with P9 or with stock 09 is meant to be refused.
        this->db_->exec("INSERT INTO t_item (code, type, supply_code, stock_no, cellno) VALUES ('P1', 'T1', '', '01', 'A1')");
        this->db_->exec("INSERT INTO t_stock (stockno, type, cellflag, mixflag, fifoflag) VALUES ('01', '2', '0', '1', '0')");
        // IDESIGNATION and ODESIGNATION name files that do not exist yet. Each test writes those
        // it needs, and leaving one out is how the missing file is tested.
        exchange::testing::writeSettings(
            this->root_, "[MEMOSET]\nITEMNAME=部品\nITEMCODE=品番\nITEMTYPE=型式\n[Format]\nRecvErrorList=errlist.fmt\n"
                         "[FACTGETSET]\nIIPMODE=0\nIOPMODE=0\n[CSV_COL]\nINPLAN_COL=1,8,9,13\nOUTPLAN_COL=1,8,9,13\n"
                         "[PATH]\nIDESIGNATION=" + (host_ / "in.csv").string() + "\nODESIGNATION=" +
                         (host_ / "out.csv").string() + "\n");
        // The callback holds this and returns a member, so it must not outlive the fixture;
        // TearDown empties the host for that reason.
        SetReceiveHost({.mainWindow = [this] { return &main_; }});
    }
    // Takes down in reverse: the host first, as its callback points into this fixture, then the
    // screen, then the print engine, and only after these whatever the base set up.
    void TearDown() override
    {
        SetReceiveHost({});
        this->screen_.reset();
        frame::printEngine().close();
        Base::TearDown();
    }
    // The mode reaches the screen through its context, as in the constructor the program uses.
    // Once shown, the screen is also reachable as screen_, which the tests and TearDown use.
    Frm_IOSwitch& open(std::int16_t mode)
    {
        kit::ScreenContext context;
        context.mode = mode;
        return this->show(new Frm_IOSwitch(context));
    }
    // The list's rows as UTF-8, whatever the encoding of the log on disk. Positions in them are
    // therefore bytes: a Japanese character in the side marks takes three.
    Texts listed() const
    {
        Texts items;
        auto* list = this->template control<QListWidget>("txt_errmsg");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    std::string label(const char* name) const { return this->template control<QLabel>(name)->text().toStdString(); }
    // The boxes of the whole test so far, not of the last click alone. Tests with several clicks
    // therefore look at back(), at a fixed index, or past a remembered size.
    Texts boxes() const { return this->boxTexts(); }

    // Plays the host system's folder. It can be built from root_ here because base classes are
    // constructed before members; the directory itself is made in SetUp.
    fs::path host_ = this->root_.path() / "host";
    // Plays the program's main window. It is never shown, which is enough, since only its enabled
    // state is looked at.
    QWidget main_;
};

class ReceiveModes : public ReceiveScreen<std::tuple<Dialect, ModeCase>> {};

TEST_P(ReceiveModes, ShowTheirCaptionButtonsAndFrames)
{
    const ModeCase& c = std::get<1>(GetParam());
    Frm_IOSwitch& screen = open(c.mode);
    EXPECT_EQ(screen.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(label("Pnl_Caption"), c.caption);
    // isVisible() is true only if the parents are shown too, so this needs the screen really
    // opened by show(). The count must be exactly 1: for Stock, Scmd_Total gives 1 and must be
    // visible, Scmd_In gives 0 and must not.
    for (const char* b : kAllButtons)
        EXPECT_EQ(control<QPushButton>(b)->isVisible(), std::count(c.buttons.begin(), c.buttons.end(), b) == 1) << b;
    for (const char* f : kAllFrames)
        EXPECT_EQ(control<QWidget>(f)->isVisible(), std::count(c.frames.begin(), c.frames.end(), f) == 1) << f;
    // These three do not depend on the mode, which is why they are missing from kAllButtons.
    for (const char* b : {"Scmd_ErrList", "Scmd_PrintErr", "SCmd_Exit"}) EXPECT_TRUE(control<QPushButton>(b)->isVisible());
    // Three counters joined into one text: each must read 0 before any import has run.
    EXPECT_EQ(label("Lbl_IInsNum") + label("Lbl_OErrNum") + label("Lbl_PNewNum"), "000");
    // Every shown frame says whose counts it holds, and lies clear of the
    // other frames and of the buttons.
    std::vector<QWidget*> shown;
    // Each frame is compared with those already in shown, so a pair is tested once. With a single
    // frame, as in Stock, only the comparison with the buttons remains.
    for (const std::string& f : c.frames) {
        QWidget* frame = control<QWidget>(f.c_str());
        Texts words;
        for (const QLabel* l : frame->findChildren<QLabel*>()) words.push_back(l->text().toStdString());
        EXPECT_EQ(std::count(words.begin(), words.end(), kFrameCaptions.at(f)), 1) << f;
        // geometry() is given in the parent's coordinates, so the comparison means something only
        // while frames and buttons share one parent.
        for (QWidget* other : shown) EXPECT_FALSE(frame->geometry().intersects(other->geometry())) << f;
        for (const std::string& b : c.buttons)
            EXPECT_FALSE(frame->geometry().intersects(control<QWidget>(b.c_str())->geometry())) << f << " " << b;
        shown.push_back(frame);
    }
}

// Two databases times five modes give ten tests, so a new row in kModes is run on both without
// further work.
INSTANTIATE_TEST_SUITE_P(Cases, ReceiveModes,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kModes)),
                         frame::testing::dialectAndCaseName);

class ReceiveButtons : public ReceiveScreen<Dialect> {};

TEST_P(ReceiveButtons, ErrorListMarksEachSideAndPrintsItsRecords)
{
    // The log line carries no side mark; the screen adds it according to the log the line came
    // from. The logs are in code page 932 with tabs between time, level and text.
    writeFile(root_.tmp() / "ErrMsgIn.Log", platform::text::cp932("2026-02-03 09:00:00\tER\t[#0001]入庫の誤り\r\n"));
    writeFile(root_.tmp() / "ErrMsgOut.Log", platform::text::cp932("2026-02-03 09:00:01\tER\t[#0002]出庫の誤り\r\n"));
    open(kProductsInstructionsMode);
    // The keys as the focused list gets them.
    control<QListWidget>("txt_errmsg")->setFocus();
    QTest::keyClick(control<QListWidget>("txt_errmsg"), Qt::Key_F5);
    // Goods-in rows come before goods-out rows, and the tabs stay in the row, since printing needs
    // them to tell the fields apart.
    EXPECT_EQ(listed(), (Texts{"[入庫]2026-02-03 09:00:00\tER\t[#0001]入庫の誤り",
                               "[出庫]2026-02-03 09:00:01\tER\t[#0002]出庫の誤り"}));
    boxes_.then(Button::Yes);
    QTest::keyClick(control<QListWidget>("txt_errmsg"), Qt::Key_F4);
    Texts printed;
    // Keeps the calls that make up the list and drops the engine's other ones. The two data calls
    // are matched by their beginning because arguments follow, YvPrintLabel as a whole. One head,
    // two rows and one print make the four expected.
    for (const std::string& call : engineCalls())
        if (call.rfind("YvSetPrintHeadData", 0) == 0 || call.rfind("YvSetPrintData", 0) == 0 || call == "YvPrintLabel")
            printed.push_back(call);
    ASSERT_EQ(printed.size(), 4u) << ::testing::PrintToString(engineCalls());
    // The caption as a print field: nine double-byte characters get a blank.
    EXPECT_NE(printed[0].find("\"製品入出庫指示受信 \""), std::string::npos) << printed[0];
    // The row is split at its tabs into three print fields, and the side mark stays with the time
    // in the first one.
    EXPECT_NE(printed[1].find("\"[入庫]2026-02-03 09:00:00\",\"ER\",\"[#0001]入庫の誤り\""), std::string::npos)
        << printed[1];
    EXPECT_NE(printed[2].find("\"[出庫]2026-02-03 09:00:01\",\"ER\",\"[#0002]出庫の誤り\""), std::string::npos)
        << printed[2];
    EXPECT_EQ(printed[3], "YvPrintLabel");
    EXPECT_EQ(boxes(), (Texts{"リストを印刷します、よろしいですか？"}));
}

TEST_P(ReceiveButtons, EmptyListWarnsAndPrintsNothing)
{
    open(kPartsInstructionsMode);
    // No log exists and F5 was not pressed, so the list is empty. The warning is the only box: the
    // question whether to print must not come first.
    screen_->Scmd_PrintErr_Click();
    EXPECT_EQ(boxes(), (Texts{"印刷対象のデータがありません！"}));
    for (const std::string& call : engineCalls()) EXPECT_NE(call, "YvPrintLabel");
}

TEST_P(ReceiveButtons, GoodsInButtonAsksImportsReportsAndListsTheGoodsInLog)
{
    // Three lines for three outcomes: P1 is known and is added, P9 is not in the parts master, and
    // the last line has three fields where four columns are set.
    writeFile(host_ / "in.csv", platform::text::cp932("O1,P1,T1,5\r\nO1,P9,T1,5\r\nO1,P1,T1\r\n"));
    // A goods-out log from earlier, present so that the row count below proves the goods-in button
    // leaves it out of the list.
    writeFile(root_.tmp() / "ErrMsgOut.Log", platform::text::cp932("2026-02-03 09:00:01\tER\told\r\n"));
    open(kPartsInstructionsMode);
    // No changes nothing.
    boxes_.then(Button::No);
    control<QPushButton>("Scmd_In")->click();
    EXPECT_EQ(count("t_input"), "0");

    bool heldDuringRun = false;
    // The counts are reported while the import runs, the one moment at which the held state can be
    // seen from outside. The flag keeps the state of the latest call. The lambda passes the counts
    // on to ShowInCounts, so the labels read below are filled.
    screen_->guideImport().setCountsDisplay([&](ResultFrame f, const ImportCounts& c) {
        heldDuringRun = !main_.isEnabled() && !control<QPushButton>("SCmd_Exit")->isEnabled() &&
                        !kit::SchedulerTimers().enabled();
        if (f == ResultFrame::In) screen_->ShowInCounts(c.errors, c.added);
    });
    // Two answers for two boxes: Yes to the start question, Ok to the report at the end.
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_In")->click();
    // Whatever was held must be released again after the run: the main window, the exit button and
    // the scheduler's timers.
    EXPECT_TRUE(heldDuringRun);
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_TRUE(control<QPushButton>("SCmd_Exit")->isEnabled());
    EXPECT_TRUE(kit::SchedulerTimers().enabled());
    EXPECT_EQ(count("t_input"), "1");
    // Received, errors, added. ShowInCounts is given only errors and added, 2 and 1, and the
    // received figure is their sum, 3.
    EXPECT_EQ(label("Lbl_IInsNum") + "/" + label("Lbl_IErrNum") + "/" + label("Lbl_INewNum"), "3/2/1");
    const Texts shown = boxes();
    // The refused click left one box, its question; the second click adds its question and the
    // report.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], "入庫指示データの受信が完了しました。");
    const Texts items = listed();
    ASSERT_EQ(items.size(), 2u) << "the goods-in log alone";
    // Eight bytes are the whole mark: two brackets of one byte and two characters of three.
    EXPECT_EQ(items[0].substr(0, 8), "[入庫]");
    EXPECT_NE(items[0].find("[#0002]コード[P9]"), std::string::npos) << items[0];
    // The instruction buttons leave the mode as it was, unlike the products button, which moves
    // the screen to its own list mode.
    EXPECT_EQ(screen_->ReceiveMode(), kPartsInstructionsMode);
}

TEST_P(ReceiveButtons, GoodsOutWithoutItsFileSaysSoAndBothListsBothLogs)
{
    open(kPartsInstructionsMode);
    // A missing file gives two boxes after the question: the import names the path, then the
    // button reports that nothing was found. Hence two Ok answers.
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    control<QPushButton>("Scmd_Out")->click();
    EXPECT_EQ(boxes(), (Texts{"出庫データの受信を開始します、よろしいですか？",
                              "ファイル" + (host_ / "out.csv").string() + "が存在していません！",
                              "指定したファイルが見つかりません。"}));

    // Only the goods-in file exists now. The combined run still ends with its completion message,
    // since one side found its file.
    writeFile(host_ / "in.csv", platform::text::cp932("O1,P9,T1,5\r\n"));
    writeFile(root_.tmp() / "ErrMsgOut.Log", platform::text::cp932("2026-02-03 09:00:01\tER\tearlier\r\n"));
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    control<QPushButton>("Scmd_Both")->click();
    const Texts shown = boxes();
    EXPECT_EQ(shown.back(), "入出庫指示データの受信が完了しました。");
    const Texts items = listed();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].substr(0, 8), "[入庫]");
    // The goods-out side had no file to read, so its earlier log is still there and is listed
    // behind the new goods-in error.
    EXPECT_EQ(items[1], "[出庫]2026-02-03 09:00:01\tER\tearlier");
}

// The scheduler runs the screen's imports silently: whatever a run from
// the buttons would ask or report (a missing file, a refused line, a fault)
// shows no box on the open screen.
TEST_P(ReceiveButtons, SilentRunsOfTheScreensImportsShowNoBox)
{
    open(kPartsInstructionsMode);
    // The first argument makes the run silent. Without out.csv the answer is false, and this
    // return value is the only sign the caller gets.
    EXPECT_FALSE(screen_->guideImport().OutGuideGet(true, kPartsData));
    writeFile(host_ / "in.csv", platform::text::cp932("O1,P1,T1,5\r\nO1,P9,T1,5\r\n"));
    // True means that the file was found and read, not that each line was accepted: P1 is written
    // and P9 counted as an error.
    EXPECT_TRUE(screen_->guideImport().InGuideGet(true, kPartsData));
    EXPECT_EQ(count("t_input"), "1");
    EXPECT_EQ(screen_->guideImport().inCounts().errors, 1);
    writeFile(host_ / "in.csv", platform::text::cp932("O1,P1,T1,5\r\n"));
    exchange::testing::writeSettings(root_, "[CSV_COL]\nINPLAN_COL=1,8,9,13\n[SET]\nSENDSET4=2\n[PATH]\nIDESIGNATION=" +
                                                (host_ / "in.csv").string() + "\n");
    EXPECT_TRUE(screen_->guideImport().InGuideGet(true, kPartsData));
    // The boxes add up over the test, so this one check covers the three silent runs above.
    EXPECT_EQ(boxes(), Texts{});
    EXPECT_TRUE(control<QPushButton>("SCmd_Exit")->isEnabled());
}

TEST_P(ReceiveButtons, PartnerButtonsAskInThePlantsWordsAndListTheMastersLog)
{
    exchange::testing::writeSettings(root_, "[MEMOSET]\nTXT_SUP=取引先\n[CSV_COL]\nOUT_DEST_COL=1,2\nINT_SUPPLY_COL=1,2\n"
                                            "[PATH]\nDEST1=" + (host_ / "dest.csv").string() + "\nSUPPLY1=" +
                                                (host_ / "supply.csv").string() + "\n");
    // S1 is accepted; the ten characters of S123456789 are too long for a partner code, so the
    // line is refused for its code and not for its name.
    writeFile(host_ / "supply.csv", platform::text::cp932("S1,仕入一\r\nS123456789,長い\r\n"));
    open(kMastersMode);
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_supply1")->click();
    // The word from TXT_SUP stands in the question, in the report and in the error text below, so
    // changing the setting changes all three.
    EXPECT_EQ(boxes(), (Texts{"取引先データの受信を開始します、よろしいですか？", "取引先データの受信が完了しました。"}));
    EXPECT_EQ(count("t_supply"), "1");
    EXPECT_EQ(label("Lbl_ItemInsNum") + "/" + label("Lbl_ItemErrNum") + "/" + label("Lbl_ItemNewNum"), "2/1/1");
    const Texts items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].find("[#0002]取引先コード[S123456789]の長さはオーバーしました！；"), std::string::npos) << items[0];

    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_dest1")->click();
    EXPECT_EQ(boxes().back(), "指定したファイルが見つかりません。");
    EXPECT_EQ(count("t_dest"), "0");
}

TEST_P(ReceiveButtons, ProductionButtonImportsTheOrdersAndListsTheProductionLog)
{
    exchange::testing::writeSettings(root_, "[CSV_COL]\nINT_PRODUCT_COL=1,2,4\n[PATH]\nPRODUCT=" +
                                                (host_ / "plan.csv").string() + "\n");
    // G1 is the only product, so order O1 can be written and O2, which asks for GX, is refused:
    // two received, one error, one added.
    db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'S', '成形品')");
    writeFile(host_ / "plan.csv", platform::text::cp932("O1,G1,10\r\nO2,GX,1\r\n"));
    open(kProductionMode);
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_product")->click();
    EXPECT_EQ(boxes(), (Texts{"生産指示データの受信を開始します、よろしいですか？", "生産指示データの受信が完了しました。"}));
    EXPECT_EQ(one("SELECT product_code FROM t_product WHERE orderno = 'O1'"), "G1");
    EXPECT_EQ(label("Lbl_PInsNum") + "/" + label("Lbl_PErrNum") + "/" + label("Lbl_PNewNum"), "2/1/1");
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_NE(listed()[0].find("[#0002]製品コード[GX]は製品マスタデータベースにありません！"), std::string::npos);
}

// Updated parts count as received: received is errors, added and updated.
TEST_P(ReceiveButtons, PartsButtonCountsUpdatesAsReceivedAndSysItemGetRunsIt)
{
    exchange::testing::writeSettings(root_, "[MEMOSET]\nITEMCODE=品番\nITEMTYPE=型式\n[CSV_COL]\nITEM_COL=1,2,3,22\n"
                                            "[PATH]\nITEMPATH=" + (host_ / "items.csv").string() + "\n");
    db_->exec("UPDATE t_stock SET cellflag = '1', flag1 = '0'");
    db_->exec("UPDATE t_item SET deleteflag = '0'");
    // P2 is new, P1 exists and is updated, and P3 names stock 09, which does not exist.
    writeFile(host_ / "items.csv", platform::text::cp932("P2,T1,新,01\r\nP1,T1,更新,01\r\nP3,T1,x,09\r\n"));
    open(kMastersMode);
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_Item")->click();
    EXPECT_EQ(boxes(), (Texts{"部品データの受信を開始します、よろしいですか？", "部品データの受信が完了しました。"}));
    EXPECT_EQ(one("SELECT name FROM t_item WHERE code = 'P1'"), "更新");
    // One error, one added and one updated make three received. Errors and added alone would give
    // 2, which is why ShowItemCounts takes the received figure as its own argument.
    EXPECT_EQ(label("Lbl_ItemInsNum") + "/" + label("Lbl_ItemErrNum") + "/" + label("Lbl_ItemNewNum"), "3/1/1");
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_NE(listed()[0].find("[#0003]品番[P3]型式[T1]倉庫番号[09]は既に完全である!"), std::string::npos) << listed()[0];

    // The start-up run answers the same question; No runs nothing.
    writeFile(host_ / "items.csv", platform::text::cp932("P4,T1,x,01\r\n"));
    boxes_.then(Button::No);
    // True after No as well as after Yes, because the result speaks of the screen's mode and not
    // of an import. Only the table shows whether the parts were read.
    EXPECT_TRUE(screen_->Sys_Item_Get());
    // The text is put behind the table name in the query, so a condition can travel with it; the
    // result comes back as text.
    EXPECT_EQ(count("t_item WHERE code = 'P4'"), "0");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(screen_->Sys_Item_Get());
    EXPECT_EQ(count("t_item WHERE code = 'P4'"), "1");
}

TEST_P(ReceiveButtons, StockButtonClearsOnlyOnYesAndHoldsTheProgramStill)
{
    exchange::testing::writeSettings(root_, "[MEMOSET]\nITEMCODE=品番\nITEMTYPE=型式\n[CSV_COL]\nINQUIRY_GET_COL=1,2,3,4,5,7\n"
                                            "[PATH]\nIINQUIRY=" +
                                                (host_ / "stock.csv").string() + "\n");
    // Stock that is there before the import: lot OLD in cell A1. Whether it survives shows if the
    // clearing took place.
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'A1', '1')");
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'A1', '1', 'P1', 'T1', 'OLD', 7)");
    const std::string file = "01,A1,P1,T1,L1,5\r\n01,A1,P9,T1,L1,5\r\n";
    writeFile(host_ / "stock.csv", file);
    open(kStockMode);
    bool heldDuringRun = false;
    // The same look into the running import as for goods in, here through the stock import and its
    // own frame.
    screen_->stockImport().setCountsDisplay([&](const ImportCounts& c) {
        heldDuringRun = !main_.isEnabled() && !control<QPushButton>("SCmd_Exit")->isEnabled() &&
                        !kit::SchedulerTimers().enabled();
        screen_->ShowTotalCounts(c.errors, c.added);
    });
    // No to the clearing keeps the stock and imports.
    boxes_.then(Button::Yes).then(Button::No).then(Button::Ok);
    control<QPushButton>("Scmd_Total")->click();
    EXPECT_TRUE(heldDuringRun);
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_TRUE(kit::SchedulerTimers().enabled());
    EXPECT_EQ(boxes(), (Texts{"在庫データの受信を開始します、よろしいですか？", "在庫データを全て削除して、よろしいですか？",
                              "在庫データの受信が完了しました。"}));
    // Both lots are present: OLD was kept and L1 was added beside it. The line for P9 is the one
    // error.
    EXPECT_EQ(one("SELECT count(*) FROM t_detail WHERE lotno IN ('OLD', 'L1')"), "2");
    EXPECT_EQ(label("Lbl_TotalInsNt") + "/" + label("Lbl_TotalErrNt") + "/" + label("Lbl_TotalNewNt"), "2/1/1");
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_NE(listed()[0].find("[#0002]品番[P9]型式[T1]の部品がマスタに存在していません！"), std::string::npos);

    // The deleting answer needs the administrator: a general user's Yes
    // imports nothing and deletes nothing.
    writeFile(host_ / "stock.csv", file);
    users::loginUser().level = std::string(users::kGeneralUser);
    // The level is examined after the second Yes, so the refusal is a third box and needs its own
    // answer.
    boxes_.then(Button::Yes).then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_Total")->click();
    EXPECT_EQ(boxes().back(),
              "在庫データを全て削除できるのは管理者だけです。管理者でログインしてから受信してください。");
    // Still OLD and L1. The refusal comes before the clearing and before the file is read, so the
    // same stock.csv serves the administrator's run below.
    EXPECT_EQ(count("t_detail"), "2");
    EXPECT_TRUE(main_.isEnabled());

    // The administrator's Yes clears, with the file read.
    users::loginUser().level = std::string(users::kAdministrator);
    boxes_.then(Button::Yes).then(Button::Yes).then(Button::Ok);
    control<QPushButton>("Scmd_Total")->click();
    // The logged-in user is shared by the whole program; left as administrator, it would carry
    // over into later tests.
    users::loginUser() = {};
    EXPECT_EQ(one("SELECT lotno FROM t_detail"), "L1");
}

TEST_P(ReceiveButtons, ProductsButtonImportsListsItsLogAndStripsLineBreaks)
{
    exchange::testing::writeSettings(root_, "[CSV_COL]\nINT_GOODS_COL=1,2,3,9\n[PATH]\nGOODS=" +
                                                (host_ / "goods.csv").string() + "\n");
    // A product with a line feed in its memo, which is not in the import file. The function that
    // makes a character from its number is chr in PostgreSQL and char in SQLite.
    db_->exec("INSERT INTO t_goods (code, symbol, name, memo1) VALUES ('G0', 'S', '旧', 'a' || " +
              std::string(GetParam() == Dialect::PostgreSQL ? "chr" : "char") + "(10) || 'b')");
    // The second line uses P1, which already exists as a part, so it is refused although no
    // product has that code.
    writeFile(host_ / "goods.csv", platform::text::cp932("G1,S,製品,メモ\r\nP1,T1,部品,x\r\n"));
    open(kMastersMode);
    // No to the start question imports nothing, and F5 then lists the
    // products log.
    boxes_.then(Button::No);
    control<QPushButton>("SSCmd_Goods")->click();
    EXPECT_EQ(count("t_goods"), "1");
    // The mode moves from 12 to 140 even though the answer was No.
    EXPECT_EQ(screen_->ReceiveMode(), kGoodsListMode);
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("SSCmd_Goods")->click();
    EXPECT_EQ(boxes(), (Texts{"製品データの受信を開始します、よろしいですか？", "製品データの受信を開始します、よろしいですか？",
                              "製品データの受信が完了しました。"}));
    EXPECT_EQ(one("SELECT memo1 FROM t_goods WHERE code = 'G1'"), "メモ");
    // The break is taken out, not replaced by a blank, and this happens to rows already in the
    // table, not only to those just read.
    EXPECT_EQ(one("SELECT memo1 FROM t_goods WHERE code = 'G0'"), "ab");
    EXPECT_EQ(label("Lbl_ItemInsNum") + "/" + label("Lbl_ItemErrNum") + "/" + label("Lbl_ItemNewNum"), "2/1/1");
    // The file's start and end lines frame its errors.
    ASSERT_EQ(listed().size(), 3u);
    EXPECT_NE(listed()[0].find("INFO\t受信ファイル「goods.csv」開始..."), std::string::npos) << listed()[0];
    EXPECT_NE(listed()[1].find("[#0002]製品コード[P1]が既に存在しています！"), std::string::npos) << listed()[1];
    EXPECT_NE(listed()[2].find("終了(受信件数：2;エラー件数：1;新規追加件数：1)."), std::string::npos) << listed()[2];

    // Without its file the import's own box is the only word.
    boxes_.then(Button::Yes).then(Button::Ok);
    // Nothing in the test removes goods.csv: the run before took it from its place, so this click
    // finds no file.
    control<QPushButton>("SSCmd_Goods")->click();
    EXPECT_EQ(boxes().back(), "指定したファイルが見つかりません。");
    // Three boxes from the two earlier clicks, then the question and the missing-file box. A
    // further report from the button would make six.
    EXPECT_EQ(boxes().size(), 5u);
    EXPECT_TRUE(main_.isEnabled());
}

TEST_P(ReceiveButtons, RecipeButtonReplacesTheRecipesOnlyAfterTheAdministratorsYes)
{
    exchange::testing::writeSettings(root_, "[CSV_COL]\nINT_RELATION_COL=1,2,3\n[PATH]\nRELATION=" +
                                                (host_ / "relation.csv").string() + "\n");
    db_->exec(
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, memo1, num) VALUES "
        "('OLD', '', 'R1', '', '5', 1, 'x' || " +
        std::string(GetParam() == Dialect::PostgreSQL ? "chr" : "char") + "(13) || 'y', 1)");
    const std::string file = platform::text::cp932("A,M1,2\r\nA,M2,-1\r\n");
    // Written once for all three cases. The first two end before the file is read, so it is still
    // there for the third.
    writeFile(host_ / "relation.csv", file);
    open(kMastersMode);
    struct Case {
        const char* name;
        std::string_view level;
        Button deletion;
        Texts boxes;   // after the start question and the deletion question
        std::string parents;
    };
    // The order matters: the case that deletes OLD comes last, as the others expect to find it.
    const Case cases[] = {
        {"No to the deletion", users::kAdministrator, Button::No, {}, "OLD"},
        {"a general user's Yes", users::kGeneralUser, Button::Yes,
         {"製品構成データを全て削除できるのは管理者だけです。管理者でログインしてから受信してください。"}, "OLD"},
        {"the administrator's Yes", users::kAdministrator, Button::Yes, {"製品構成データの受信が完了しました。"}, "A"},
    };
    for (const Case& c : cases) {
        users::loginUser().level = std::string(c.level);
        // Boxes pile up over the cases, so each case compares only those shown after this point.
        const std::size_t before = boxes().size();
        boxes_.then(Button::Yes).then(c.deletion);
        // Queued only when a third box will come, so that no answer is left over for the next
        // case's start question.
        if (!c.boxes.empty()) boxes_.then(Button::Ok);
        control<QPushButton>("SSCmd_Relation")->click();
        const Texts all = boxes();
        const Texts shown(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        Texts expected{"レシピデータの受信を開始します、よろしいですか？", "構成テーブルをすべて削除してよろしいですか？"};
        expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(shown, expected) << c.name;
        // A sorts before OLD, so a result of OLD also proves that nothing was imported. In the
        // last case the smallest code would be A even if OLD were still there; the row count after
        // the loop settles that.
        EXPECT_EQ(one("SELECT min(parent_cd) FROM t_relation"), c.parents) << c.name;
        // The line breaks go whatever the answer.
        if (c.deletion == Button::No) {
            EXPECT_EQ(one("SELECT memo1 FROM t_relation"), "xy");
        }
        EXPECT_TRUE(main_.isEnabled()) << c.name;
    }
    users::loginUser() = {};
    // Only A with M1 is left: OLD was deleted, and the line for M2 was refused for its amount of
    // -1.
    EXPECT_EQ(count("t_relation"), "1");
    EXPECT_EQ(label("Lbl_ItemInsNum") + "/" + label("Lbl_ItemErrNum") + "/" + label("Lbl_ItemNewNum"), "2/1/1");
    ASSERT_EQ(listed().size(), 3u);
    EXPECT_NE(listed()[1].find("[#0002]原材料数[-1]の長さはオーバーしました！；"), std::string::npos) << listed()[1];
}

TEST_P(ReceiveButtons, MixingButtonWaitsForTheDailyCloseOnceTheCasesAreAllocated)
{
    // The text stops at OALLOWANCECASE= so that the two runs differ in that one digit and nothing
    // else.
    const std::string settings = "[CSV_COL]\nINT_COMBINATION_COL=1,2,8,11\n[PATH]\nCOMBINATION=" +
                                 (host_ / "combi.csv").string() + "\n[FACTGETSET]\nCIPMODE=1\nOALLOWANCECASE=";
    exchange::testing::writeSettings(root_, settings + "1\n");
    db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'S', '成形品')");
    writeFile(host_ / "combi.csv", platform::text::cp932("C1,G1,P1,2\r\nC1,G1,P1,-1\r\n"));
    open(kProductionMode);
    // A single Ok: the refusal comes before the start question, so there is nothing to answer with
    // Yes.
    boxes_.then(Button::Ok);
    control<QPushButton>("SCmd_Combi")->click();
    EXPECT_EQ(boxes(), Texts{"出庫指示をケース引当済みです。日次処理を先に行ってください。"});
    EXPECT_EQ(count("t_combination"), "0");

    // The screen stays open while the setting changes, and the next click follows the new value,
    // so the setting is read at each click and not kept from the opening. The file is still in
    // place, as the refused click did not read it.
    exchange::testing::writeSettings(root_, settings + "0\n");
    boxes_.then(Button::Yes).then(Button::Ok);
    control<QPushButton>("SCmd_Combi")->click();
    EXPECT_EQ(boxes().back(), "配合指示データの受信が完了しました。");
    // Index 0 is the refusal from the first click. The question names goods-out data too, because
    // the run also writes t_lack, checked below.
    EXPECT_EQ(boxes()[1], "配合指示データと出庫データの受信を開始します、よろしいですか？");
    EXPECT_EQ(one("SELECT stockcd FROM t_combination WHERE designationid = 'C1'"), "P1");
    EXPECT_EQ(count("t_lack WHERE orderno = 'C1'"), "1");
    // The warning for P1 does not count as an error: the log holds a warning and an error, yet the
    // counter shows one error, and the warned line is the one added.
    EXPECT_EQ(label("Lbl_PInsNum") + "/" + label("Lbl_PErrNum") + "/" + label("Lbl_PNewNum"), "2/1/1");
    // The part of type T1 is no material of an empty type: its line is
    // written, with its warning.
    ASSERT_EQ(listed().size(), 4u);
    EXPECT_NE(listed()[1].find("WR\t[#0001]コード[P1]、型式[]の部品がマスタに存在していません！"), std::string::npos)
        << listed()[1];
    EXPECT_NE(listed()[2].find("[#0002]指示数[-1]の長さはオーバーしました！；"), std::string::npos) << listed()[2];
    EXPECT_TRUE(main_.isEnabled());
}

// Each test runs once per database, so SQL written directly in a test must suit both or choose by
// GetParam().
INSTANTIATE_TEST_SUITE_P(Dialects, ReceiveButtons, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
