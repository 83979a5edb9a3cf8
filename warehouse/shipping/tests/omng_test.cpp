// The shipping sort and inspection screen on both databases: an order's
// destinations with their codes, words and totals, opened into its lines,
// the tick and the buttons it turns on, the sort file read back through
// iconv and Python's csv module in strict mode, and the container labels
// and delivery list given to the recording stand-in engine, with the
// statuses they leave against direct queries.
#include "shipping_fixture.h"

#include "platform/oracle.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/shipping/frm_omng.h"

#include <dlfcn.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace shipping {
namespace {

using namespace shipping::testing;
using platform::ui::Button;
using platform::ui::CellCheck;
using Texts = std::vector<std::string>;

// The sort file through iconv from CP932, then Python's csv module in
// strict mode: each row's fields; a row that has not eight fields, or a
// line not ended by CR LF, comes back as the one field "BAD".
std::vector<Texts> sortFileRows(const std::string& file)
{
    const std::string utf8 = platform::testing::iconvProgram("CP932", "UTF-8", platform::testing::readFile(file));
    const std::string converted = file + ".utf8";
    platform::testing::writeFile(converted, utf8);
    const std::string cmd =
        "python3 -c 'import csv,sys\n"
        "t = open(sys.argv[1], newline=\"\").read()\n"
        "lines = t.split(\"\\r\\n\")\n"
        "ok = t.endswith(\"\\r\\n\") and all(\"\\n\" not in l and \"\\r\" not in l for l in lines)\n"
        "for r in csv.reader(lines[:-1], strict=True):\n"
        "    print(\"\\x1f\".join(r) if ok and len(r) == 8 else \"BAD\")' '" +
        converted + "'";
    std::string text;
    platform::testing::commandOutput(cmd, text);
    return platform::testing::unitSeparatedRows(text);
}

class OMng : public ShippingTest<Frm_OMng> {
protected:
    void SetUp() override
    {
        ShippingTest::SetUp();
        if (!db_) return;
        sortFile_ = (root_.tmp() / "sort.csv").string();
        setSettings("DEBUG=1", "1OUTPUTMEMO=メモ1\r\n[PATH]\r\nSODESIGNATION=" + sortFile_ +
                                   "\r\n[OUTSHOWSET]\r\n2OUTPUTSHOW=1\r\n");
        // A second open line of D1, and an open one of D2 whose name holds
        // a comma.
        add({"O1", 7, "D1", "01", "P2", "3", "0", "0", "2"});
    }
    Frm_OMng& screen() const { return *screen_; }
    void load(const char* order) const
    {
        control<QComboBox>("cmb_DJ")->setEditText(QString::fromUtf8(order));
        screen().cmb_DJ_Enter();
    }
    int rowOf(const std::string& dest) const
    {
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, kSoDestCode) == dest && !grid().textMatrix(r, kSoMark).empty()) return r;
        return 0;
    }
    // A key as the user presses it: to the control that has the focus.
    void press(Qt::Key k) const
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &grid(), k);
    }
    void tick(const std::string& dest) const { screen().vsFG_Click(rowOf(dest), kSoNo); }
    std::string statusOf(const char* order, int line) const
    {
        return one("SELECT status FROM t_output WHERE orderno = '" + std::string(order) +
                   "' AND indexno = " + std::to_string(line));
    }
    std::string sortFile_;
};

TEST_P(OMng, AnOrderShowsItsDestinationsWithCodesWordsAndTotals)
{
    // A quantity with decimals keeps them in the destination's total.
    db_->exec("UPDATE t_output SET denotenum = 1.25 WHERE orderno = 'O1' AND indexno = 6");
    open();
    EXPECT_EQ(control<QComboBox>("cmb_DJ")->count(), 2) << "the planned orders";
    load("O1");
    EXPECT_EQ(column(kSoDestCode), (Texts{"D1", "D2"}));
    EXPECT_EQ(column(kSoMark), (Texts{"+", "+"}));
    EXPECT_EQ(column(kSoCode), (Texts{"0", "4"}));
    EXPECT_EQ(column(kSoWord), (Texts{"未処理", "検品中"}));
    // The instructed total counts an item repeated with one quantity once,
    // as the database's own client sums it.
    for (const char* dest : {"D1", "D2"})
        EXPECT_EQ(std::stod(grid().textMatrix(rowOf(dest), kSoDenote)),
                  std::stod(oracle("SELECT sum(denotenum) FROM (SELECT DISTINCT denotenum, item_code, item_type "
                                   "FROM t_output WHERE orderno = 'O1' AND dest_code = '" +
                                   std::string(dest) + "') d")
                                .at(0)
                                .at(0)))
            << dest;
    EXPECT_EQ(grid().textMatrix(rowOf("D2"), kSoDenote), "4.25");
    EXPECT_EQ(grid().cellCheck(1, kSoNo), CellCheck::Unchecked);
    EXPECT_TRUE(grid().colHidden(kSoMemo1 + 1)) << "memo switch 2 is 1";
    EXPECT_FALSE(grid().colHidden(kSoMemo1));
    EXPECT_TRUE(grid().colHidden(kSoCode));
    EXPECT_EQ(screen().loadedOrderNo(), "O1");
}

TEST_P(OMng, ADestinationOpensIntoItsLinesInQueryOrder)
{
    open();
    load("O1");
    screen().vsFG_Click(1, kSoMark);
    ASSERT_EQ(grid().rows(), 1 + 1 + 5 + 1);
    EXPECT_EQ(column(kSoIndex), (Texts{"", "4", "1", "2", "3", "7", ""})) << "by box, item and line";
    EXPECT_EQ(column(kSoBox), (Texts{"", "0", "1", "1", "2", "2", ""}));
    EXPECT_EQ(grid().textMatrix(2, kSoWord), "送信済");
    EXPECT_EQ(grid().textMatrix(3, kSoDenote), "10");
    EXPECT_EQ(grid().textMatrix(3, kSoDate), "2026/02/01");
    EXPECT_EQ(grid().cellForeColor(2, kSoNo), 0x808080u) << "a line that is not open is grey";
    EXPECT_FALSE(grid().colHidden(kSoCode));
    EXPECT_FALSE(grid().colHidden(kSoIndex));
    screen().vsFG_Click(1, kSoMark);
    EXPECT_EQ(grid().rows(), 3);
    EXPECT_FALSE(grid().colHidden(kSoCode)) << "the columns stay once shown";
    // A click on a line row's box column ticks nothing.
    screen().vsFG_Click(1, kSoMark);
    screen().vsFG_Click(3, kSoNo);
    EXPECT_EQ(screen().checkedRow(), 0);
}

TEST_P(OMng, TheTickEnablesTheButtonsOfTheDestinationsCode)
{
    open();
    load("O1");
    tick("D1");
    EXPECT_EQ(screen().checkedRow(), rowOf("D1"));
    EXPECT_TRUE(enabled("SCmd_Send"));
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_TRUE(enabled("SCmd_Print"));
    tick("D2");
    EXPECT_EQ(screen().checkedRow(), rowOf("D2")) << "one tick at a time";
    EXPECT_FALSE(enabled("SCmd_Send"));
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    tick("D2");
    EXPECT_EQ(screen().checkedRow(), 0);
    EXPECT_FALSE(enabled("SCmd_Send") || enabled("SCmd_Confirm") || enabled("SCmd_Print"));
}

TEST_P(OMng, AnOrderNumberTakesSixteenCharacters)
{
    open();
    EXPECT_EQ(control<QComboBox>("cmb_DJ")->lineEdit()->maxLength(), Frm_OMng::kOrderNoLength);
    load("O9");
    EXPECT_EQ(grid().rows(), 1);
    screen().SCmd_Send_Click();
    EXPECT_TRUE(boxTexts().empty()) << "no ticked destination: nothing, no message";
}

TEST_P(OMng, SendWritesTheOpenLinesWholeAndMarksThemSent)
{
    open();
    db_->exec("UPDATE t_output SET status = '0' WHERE orderno = 'O1' AND indexno = 6");
    load("O1");
    tick("D1");
    screen().SCmd_Send_Click();
    EXPECT_EQ(statusOf("O1", 1), "1");
    EXPECT_EQ(statusOf("O1", 7), "1");
    EXPECT_EQ(statusOf("O1", 4), "1") << "a sent line stays sent";
    EXPECT_EQ(statusOf("O1", 2), "3");
    const auto rows = sortFileRows(sortFile_);
    EXPECT_EQ(rows, (std::vector<Texts>{{"D1", "出荷先一", "2026/02/01", "P1", "部品一", "10", "1", "O1"},
                                        {"D1", "出荷先一", "2026/02/01", "P2", "部品二", "3", "7", "O1"}}));
    EXPECT_EQ(screen().checkedRow(), 0) << "reloaded";
    EXPECT_FALSE(enabled("SCmd_Send"));
    // The next send replaces the file; a comma in a name is full width.
    tick("D2");
    screen().SCmd_Send_Click();
    EXPECT_EQ(sortFileRows(sortFile_),
              (std::vector<Texts>{{"D2", "出荷先， 二", "2026/02/01", "P1", "部品一", "1", "6", "O1"}}));
}

TEST_P(OMng, ASortFileThatCannotBeWrittenSendsNothing)
{
    setSettings("DEBUG=1", "[PATH]\r\nSODESIGNATION=" + (root_.tmp() / "none" / "sort.csv").string() + "\r\n");
    open();
    load("O1");
    tick("D1");
    boxes_.then(Button::Ok);
    screen().SCmd_Send_Click();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].rfind("送信ファイルに書き込めません。", 0), 0u) << boxTexts()[0];
    EXPECT_EQ(statusOf("O1", 1), "0");
    EXPECT_EQ(statusOf("O1", 7), "0");
}

TEST_P(OMng, ASentMarkRefusedMidSendLeavesThatLineOpen)
{
    refuse("refuse_send", "UPDATE ON t_output", "NEW.indexno = 7");
    open();
    load("O1");
    tick("D1");
    boxes_.then(Button::Ok);
    screen().SCmd_Send_Click();
    EXPECT_EQ(statusOf("O1", 1), "1");
    EXPECT_EQ(statusOf("O1", 7), "0") << "written but not marked: the next send gives it again";
    EXPECT_EQ(sortFileRows(sortFile_).size(), 2u);
    EXPECT_EQ(grid().textMatrix(rowOf("D1"), kSoCode), "0");
}

TEST_P(OMng, WithoutASortFileSendWarns)
{
    setSettings("DEBUG=1");
    open();
    load("O1");
    tick("D1");
    boxes_.then(Button::Ok);
    screen().SCmd_Send_Click();
    EXPECT_EQ(boxTexts(), Texts{"送信ファイルがありません！"});
    EXPECT_EQ(statusOf("O1", 1), "0");
}

// Prints through the recording stand-in engine, with the formats in the
// installation's Fmt folder.
class OMngPrint : public OMng {
protected:
    void SetUp() override
    {
        OMng::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.path() / "Fmt");
        std::ofstream(root_.path() / "Fmt" / "出荷仕分.FMT") << "format";
        std::ofstream(root_.path() / "Fmt" / "明細リスト.FMT") << "format";
    }
    void TearDown() override
    {
        frame::printEngine().close();
        OMng::TearDown();
    }
    // What the engine's entry answers from its nth call on (the calls
    // before it answer 0).
    void answer(const char* entry, std::int32_t result, std::int32_t nth = 1) const
    {
        void* h = ::dlopen((root_.exe() / frame::PrintEngine::kLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto* fn =
            h ? reinterpret_cast<decltype(&YvRecordingAnswerFrom)>(::dlsym(h, "YvRecordingAnswerFrom")) : nullptr;
        if (h) ::dlclose(h);
        ASSERT_NE(fn, nullptr);
        fn(entry, nth, result);
    }
    // The heads and label prints among the calls from the first-th on
    // (by default those after the engine's opening and the format's).
    Texts headsAndLabels(std::size_t first = 2) const
    {
        const Texts calls = engineCalls();
        Texts heads;
        for (const std::string& call : Texts(calls.begin() + std::min(first, calls.size()), calls.end()))
            if (call.rfind("YvSetPrintHeadData", 0) == 0 || call == "YvPrintLabel") heads.push_back(call);
        return heads;
    }
    // The calls after the engine's opening and the format's loading.
    Texts jobCalls() const
    {
        Texts c = engineCalls();
        return c.size() > 2 ? Texts(c.begin() + 2, c.end()) : Texts{};
    }
};

TEST_P(OMngPrint, ContainerLabelsOneBoxALabelThenTheLinesShipped)
{
    open();
    load("O1");
    tick("D2");
    screen().SCmd_Confirm_Click();
    const Texts c = engineCalls();
    ASSERT_GE(c.size(), 2u);
    EXPECT_NE(c[1].find("Fmt/出荷仕分.FMT"), std::string::npos) << c[1];
    EXPECT_EQ(jobCalls(), (Texts{"YvSetPrintHeadData \"\"D2\",\"出荷先, 二\",\"2026/02/01\",\"1\",\"op1\"\"",
                                 "YvSetPrintData \"\"P3\",\"部品\"三\",\"3\"\", 1", "YvPrintLabel",
                                 "YvSetPrintHeadData \"\"D2\",\"出荷先, 二\",\"2026/02/01\",\"2\",\"op1\"\"",
                                 "YvSetPrintData \"\"P1\",\"部品一 \",\"1\"\", 1", "YvPrintLabel"}));
    EXPECT_EQ(statusOf("O1", 5), "3");
    EXPECT_EQ(statusOf("O1", 6), "3");
    EXPECT_EQ(statusOf("O1", 1), "0") << "another destination's line";
    EXPECT_FALSE(enabled("SCmd_Confirm"));
}

TEST_P(OMngPrint, LabelsOfTwoBoxesAndLinesWithoutABox)
{
    // D1 made inspected: boxes none, 1, 1, 2, 2.
    db_->exec("UPDATE t_output SET status = '5' WHERE dest_code = 'D1'");
    open();
    load("O1");
    tick("D1");
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(headsAndLabels(),
              (Texts{"YvSetPrintHeadData \"\"D1\",\"出荷先一\",\"2026/02/01\",\"1\",\"op1\"\"", "YvPrintLabel",
                     "YvSetPrintHeadData \"\"D1\",\"出荷先一\",\"2026/02/01\",\"2\",\"op1\"\"", "YvPrintLabel"}));
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE dest_code = 'D1' AND status = '3'"), "5")
        << "the line without a box is shipped too";
}

TEST_P(OMngPrint, ALabelThatFailsShipsNothingOfIt)
{
    open();
    load("O1");
    tick("D2");
    answer("YvPrintLabel", -1);
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(statusOf("O1", 5), "4");
    EXPECT_EQ(statusOf("O1", 6), "5");
    answer("YvPrintLabel", 0);
    answer("YvSetPrintHeadData", -1);
    tick("D2");
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(statusOf("O1", 5), "4");
    EXPECT_EQ(statusOf("O1", 6), "5");
    EXPECT_EQ(screen().checkedRow(), 0) << "reloaded";
}

TEST_P(OMngPrint, ALabelFailingMidRunShipsOnlyTheLabelsPrintedAndTheNextRunPrintsTheRest)
{
    // D1 made inspected: boxes none, 1, 1, 2, 2; the second label fails.
    db_->exec("UPDATE t_output SET status = '5' WHERE dest_code = 'D1'");
    open();
    load("O1");
    tick("D1");
    answer("YvPrintLabel", -1, 2);
    screen().SCmd_Confirm_Click();
    const auto shipped = [&] {
        Texts lines;
        for (const auto& row : db_->query("SELECT indexno FROM t_output WHERE orderno = 'O1' AND dest_code = 'D1' "
                                          "AND status = '3' ORDER BY indexno"))
            lines.push_back(row.at(0));
        return lines;
    };
    EXPECT_EQ(shipped(), (Texts{"1", "2"})) << "box 1 printed; box 2 and the line without a box wait";
    EXPECT_EQ(grid().textMatrix(rowOf("D1"), kSoCode), "5") << "the lines shipped hold back none of the rest";
    EXPECT_EQ(grid().textMatrix(rowOf("D1"), kSoWord), "検品済");
    // The next run prints box 2 alone and ships the rest.
    answer("YvPrintLabel", 0);
    const std::size_t before = engineCalls().size();
    tick("D1");
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(headsAndLabels(before),
              (Texts{"YvSetPrintHeadData \"\"D1\",\"出荷先一\",\"2026/02/01\",\"2\",\"op1\"\"", "YvPrintLabel"}));
    EXPECT_EQ(shipped(), (Texts{"1", "2", "3", "4", "7"}));
    EXPECT_EQ(grid().textMatrix(rowOf("D1"), kSoWord), "出庫済");
}

TEST_P(OMngPrint, AShippedMarkRefusedMidRunLeavesThatLineAsItWas)
{
    refuse("refuse_ship", "UPDATE ON t_output", "NEW.indexno = 5");
    open();
    load("O1");
    tick("D2");
    boxes_.then(Button::Ok);
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(boxTexts().size(), 2u) << "the driver's message, then the record's own";
    EXPECT_EQ(statusOf("O1", 5), "4");
    EXPECT_EQ(statusOf("O1", 6), "3") << "the next label goes on";
}

// F1 acts whatever the buttons show: an open destination ships nothing, a
// saved one gets its labels and its lines shipped as an inspected one.
TEST_P(OMngPrint, AnOpenDestinationShipsNothing)
{
    const auto statuses = [&] {
        return db_->query("SELECT indexno, status FROM t_output WHERE dest_code = 'D1' ORDER BY indexno");
    };
    const auto before = statuses();
    open();
    load("O1");
    tick("D1");
    ASSERT_EQ(grid().textMatrix(rowOf("D1"), kSoCode), "0");
    press(Qt::Key_F1);
    const Texts c = engineCalls();
    ASSERT_GE(c.size(), 2u) << "the format was loaded";
    EXPECT_NE(c[1].find("Fmt/出荷仕分.FMT"), std::string::npos) << c[1];
    EXPECT_EQ(jobCalls(), Texts{});
    EXPECT_EQ(statuses(), before);
    EXPECT_TRUE(boxTexts().empty());
}

// F1 and F3 before a destination is ticked say what they wait for and
// print nothing.
TEST_P(OMngPrint, F1AndF3WithNoDestinationTickedSaySo)
{
    open();
    load("O1");
    ASSERT_EQ(screen().checkedRow(), 0);
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F3}) {
        boxes_.then(Button::Ok);
        press(k);
    }
    EXPECT_EQ(boxTexts(), (Texts{Frm_OMng::kTickFirst, Frm_OMng::kTickFirst}));
    EXPECT_EQ(jobCalls(), Texts{});
}

// A label ships its lines: a destination holding a saved line, whose
// stock is not booked, and one with no box to label are refused with a
// message, and nothing is printed or written.
TEST_P(OMngPrint, ADestinationALabelCannotShipIsRefusedAndNothingWritten)
{
    struct Case {
        const char* setUp;
        const char* code;
        const char* message;
    };
    // D1's boxes: none, 1, 1, 2, 2.
    const Case cases[] = {
        {"UPDATE t_output SET status = '2' WHERE dest_code = 'D1'", "2",
         "出庫確定されていない明細があります。出庫を確定してからコンテナラベルを発行してください。"},
        {"UPDATE t_output SET status = CASE indexno WHEN 3 THEN '2' ELSE '5' END WHERE dest_code = 'D1'", "2",
         "出庫確定されていない明細があります。出庫を確定してからコンテナラベルを発行してください。"},
        {"UPDATE t_output SET status = '5', groupno = '0' WHERE dest_code = 'D1'", "5",
         "箱番号のある明細がありません。コンテナラベルは発行しませんでした。"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setUp);
        db_->exec(c.setUp);
        const auto written = [&] {
            return db_->query("SELECT indexno, status, procflag FROM t_output ORDER BY orderno, indexno");
        };
        const auto before = written();
        const std::string details = one("SELECT count(*) FROM t_output_detail");
        load("O1");
        tick("D1");
        ASSERT_EQ(grid().textMatrix(rowOf("D1"), kSoCode), c.code);
        const std::size_t calls = engineCalls().size();
        const std::size_t shown = boxTexts().size();
        boxes_.then(Button::Ok);
        press(Qt::Key_F1);
        const Texts texts = boxTexts();
        EXPECT_EQ(Texts(texts.begin() + std::min(shown, texts.size()), texts.end()), Texts{c.message});
        EXPECT_EQ(headsAndLabels(calls), Texts{}) << "no label";
        EXPECT_EQ(written(), before);
        EXPECT_EQ(one("SELECT count(*) FROM t_output_detail"), details);
    }
}

TEST_P(OMngPrint, TheDeliveryListListsEveryLineOfTheDestination)
{
    open();
    load("O1");
    tick("D1");
    press(Qt::Key_F3);
    const Texts c = engineCalls();
    ASSERT_GE(c.size(), 2u);
    EXPECT_NE(c[1].find("Fmt/明細リスト.FMT"), std::string::npos) << c[1];
    EXPECT_EQ(jobCalls(), (Texts{"YvSetPrintHeadData \"\"D1\",\"出荷先一\",\"2026/02/01\",\"op1\"\"",
                                 "YvSetPrintData \"\"0\",\"P3\",\"部品\"三\",\"2\"\", 1",
                                 "YvSetPrintData \"\"1\",\"P1\",\"部品一 \",\"0\"\", 0",
                                 "YvSetPrintData \"\"1\",\"P2\",\"部品二 \",\"4\"\", 0",
                                 "YvSetPrintData \"\"2\",\"P1\",\"部品一 \",\"5\"\", 0",
                                 "YvSetPrintData \"\"2\",\"P2\",\"部品二 \",\"0\"\", 0", "YvPrintLabel"}));
    EXPECT_EQ(statusOf("O1", 1), "0") << "no status changes";
}

TEST_P(OMngPrint, AMissingFormatWarnsAndPrintsNothing)
{
    std::filesystem::remove(root_.path() / "Fmt" / "出荷仕分.FMT");
    open();
    load("O1");
    tick("D2");
    boxes_.then(Button::Ok);
    screen().SCmd_Confirm_Click();
    EXPECT_EQ(boxTexts(), Texts{"印刷 フォーマットがありません！"});
    EXPECT_EQ(statusOf("O1", 5), "4");
    EXPECT_EQ(screen().checkedRow(), rowOf("D2")) << "the grid is untouched";
}

// A fresh installation: make-install writes the shipping screen's two
// formats into its Fmt folder, and the screen prints on them instead of
// refusing for want of a format.
class OMngInstalledPrint : public OMngPrint {
protected:
    void SetUp() override
    {
        OMngPrint::SetUp();
        if (!db_) return;
        namespace fs = std::filesystem;
        fs::remove_all(root_.path() / "Fmt");
        fs::create_directories(root_.path() / "Fmt");
        // make-install on a new root with the format maker in its Exe, and
        // no default printer queue (lpstat answers none).
        const fs::path site = tools_.path() / "site", bin = tools_.path() / "bin";
        fs::create_directories(site / "Exe");
        fs::create_directories(bin);
        fs::copy_file(platform::testing::buildExeDir() / "make-formats", site / "Exe" / "make-formats");
        platform::testing::linkBuildLibraries(site / "Exe");
        platform::testing::writeFile(bin / "lpstat", "#!/bin/sh\necho 'no system default destination'\n");
        fs::permissions(bin / "lpstat", fs::perms::owner_all);
        const std::string cmd = "PATH='" + bin.string() + "':\"$PATH\" '" +
                                (platform::testing::sourceDir() / "scripts" / "make-install").string() + "' '" +
                                site.string() + "' --admin-password a1 > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        for (const char* name : {"出荷仕分.FMT", "明細リスト.FMT"}) {
            ASSERT_TRUE(fs::is_regular_file(site / "Fmt" / name)) << "make-install wrote no Fmt/" << name;
            fs::copy_file(site / "Fmt" / name, root_.path() / "Fmt" / name);
        }
    }
    Texts prints() const
    {
        Texts out;
        for (const std::string& call : engineCalls())
            if (call.rfind("YvSetFmtDbs", 0) == 0 || call == "YvPrintLabel") out.push_back(call);
        return out;
    }

    platform::testing::TempDir tools_;
};

TEST_P(OMngInstalledPrint, TheContainerLabelsAndTheDeliveryListPrintOnTheInstalledFormats)
{
    open();
    load("O1");
    tick("D2");
    screen().SCmd_Confirm_Click();
    EXPECT_TRUE(boxTexts().empty());
    const std::string labels = "YvSetFmtDbs \"" + (root_.path() / "Fmt" / "出荷仕分.FMT").string() + "\", 0";
    EXPECT_EQ(prints(), (Texts{labels, "YvPrintLabel", "YvPrintLabel"})) << "a label a box";
    EXPECT_EQ(statusOf("O1", 5), "3");
    EXPECT_EQ(statusOf("O1", 6), "3");
    tick("D1");
    press(Qt::Key_F3);
    EXPECT_TRUE(boxTexts().empty());
    const std::string list = "YvSetFmtDbs \"" + (root_.path() / "Fmt" / "明細リスト.FMT").string() + "\", 0";
    EXPECT_EQ(prints(), (Texts{labels, "YvPrintLabel", "YvPrintLabel", list, "YvPrintLabel"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, OMng, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, OMngPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, OMngInstalledPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace shipping
