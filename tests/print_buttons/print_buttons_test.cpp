// Every print button of the screens, pressed through the main window on an
// installation that scripts/make-install laid out, with the print engine
// the build made: each answers its questions with Yes and leaves a label
// picture in Tmp/Print (the raster road, type 170) printed on the format
// its screen names, as the engine's trace tells, or its hand-off file, and
// no box says that a format is missing or named wrongly. A button that
// prints nothing on its screen says where the print is. The monthly menu's
// reports on an installation of edition KAV, the only one that has them.
// On SQLite and on PostgreSQL.
#include "clerks_day.h"

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/tree_view.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse/shipping/frm_omng.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

namespace clerksday {
namespace {

namespace fs = std::filesystem;
using platform::ui::Button;

// Yes to every question, the default to every other box; the texts kept.
class YesToAll : public platform::ui::MessageResponder {
public:
    YesToAll() : previous_(platform::ui::setResponder(this)) {}
    ~YesToAll() override { platform::ui::setResponder(previous_); }
    YesToAll(const YesToAll&) = delete;
    YesToAll& operator=(const YesToAll&) = delete;

    Button answer(const platform::ui::MessageRequest& request) override
    {
        texts.push_back(request.text);
        const std::vector<Button> offered = platform::ui::buttonsOf(request.buttons);
        return std::find(offered.begin(), offered.end(), Button::Yes) != offered.end() ? Button::Yes
                                                                                       : request.defaultButton;
    }
    Texts texts;

private:
    platform::ui::MessageResponder* previous_;
};

std::size_t filesIn(const fs::path& folder)
{
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

// What a fresh installation holds to print from: a warehouse of loose
// picking and its cell, a supplier, a destination, a part in stock, a
// goods-in and a goods-out order with an open line each and a finished
// line each with its lot, urgent results of both, a goods-out order boxed
// by the sorting terminals, a product and its class with its recipe and an
// open production order, a confirmed stocktaking line and the part's
// monthly totals.
const char* const kSeed[] = {
    "INSERT INTO t_stock (stockno, name, type, cellflag, inmode, outmode, flag1) VALUES "
    "('01', '第一倉庫', '2', '0', '0', '0', '0')",
    // A warehouse of case picking, with the part in stock: its lines get
    // case labels.
    "INSERT INTO t_stock (stockno, name, type, cellflag, inmode, outmode, flag1) VALUES "
    "('02', 'ケース倉庫', '2', '0', '2', '2', '0')",
    "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum, firstindate) VALUES "
    "('02', 'B01', '1', 'P1', 'T1', '', 100, '2026-12-01 08:00:00')",
    "INSERT INTO t_total (stock_no, cellno, item_code, item_type, mixno, realnum) VALUES "
    "('02', 'B01', 'P1', 'T1', '1', 100)",
    "INSERT INTO t_output (orderno, indexno, orderdate, dest_code, item_code, item_type, stock_no, cell_no, denotenum, "
    "realnum, status, typeflag) VALUES ('OUT-C', 1, '2026-12-31 00:00:00', 'D1', 'P1', 'T1', '02', 'B01', 20, 0, "
    "'0', '0')",
    "INSERT INTO t_supply (code, name) VALUES ('S1', '北工業')",
    "INSERT INTO t_dest (code, name, person, address, postno, tel, fax) VALUES "
    "('D1', '南工場', '南', '東京都港区', '1000001', '03-1111', '03-2222')",
    // A part as its dialog saves it: not deleted, so that the lists show it.
    "INSERT INTO t_item (code, type, name, supply_code, content, trackflag, deleteflag) VALUES ('P1', 'T1', '部品一', "
    "'S1', 10, '0', '0')",
    "INSERT INTO t_total (stock_no, cellno, item_code, item_type, mixno, realnum) VALUES ('01', 'A01', 'P1', 'T1', "
    "'1', "
    "100)",
    "INSERT INTO t_input (orderno, indexno, orderdate, supply_code, item_code, item_type, stock_no, cell_no, "
    "denotenum, "
    "realnum, status, typeflag) VALUES ('IN-1', 1, '2026-12-31 00:00:00', 'S1', 'P1', 'T1', '01', 'A01', 5, 0, '0', "
    "'0')",
    "INSERT INTO t_input (orderno, indexno, orderdate, supply_code, item_code, item_type, stock_no, cell_no, "
    "denotenum, "
    "realnum, status, typeflag, realdate) VALUES ('IN-2', 1, '2026-12-31 00:00:00', 'S1', 'P1', 'T1', '01', 'A01', 5, "
    "5, '3', '0', '2026-12-31 10:00:00')",
    "INSERT INTO t_input_detail (orderno, indexno, subindex, orderdate, supply_code, lotno, item_code, item_type, "
    "stock_no, cell_no, denotenum, realnum, status, typeflag, realdate) VALUES ('IN-2', 1, 1, '2026-12-31 00:00:00', "
    "'S1', '', 'P1', 'T1', '01', 'A01', 5, 5, '3', '0', '2026-12-31 10:00:00')",
    "INSERT INTO t_output (orderno, indexno, orderdate, dest_code, item_code, item_type, stock_no, cell_no, denotenum, "
    "realnum, status, typeflag) VALUES ('OUT-1', 1, '2026-12-31 00:00:00', 'D1', 'P1', 'T1', '01', 'A01', 5, 0, '0', "
    "'0')",
    "INSERT INTO t_output (orderno, indexno, orderdate, dest_code, item_code, item_type, stock_no, cell_no, denotenum, "
    "realnum, status, typeflag, realdate) VALUES ('OUT-2', 1, '2026-12-31 00:00:00', 'D1', 'P1', 'T1', '01', 'A01', "
    "5, 3, '3', '0', '2026-12-31 11:00:00')",
    "INSERT INTO t_output_detail (orderno, indexno, subindex, orderdate, dest_code, lotno, item_code, item_type, "
    "stock_no, cell_no, denotenum, realnum, status, typeflag, realdate) VALUES ('OUT-2', 1, 1, '2026-12-31 00:00:00', "
    "'D1', '', 'P1', 'T1', '01', 'A01', 5, 3, '3', '0', '2026-12-31 11:00:00')",
    "INSERT INTO t_input_detail (orderno, indexno, subindex, orderdate, supply_code, lotno, item_code, item_type, "
    "stock_no, cell_no, denotenum, realnum, status, typeflag, realdate) VALUES ('EIN-1', 1, 1, '2026-12-31 00:00:00', "
    "'S1', '', 'P1', 'T1', '01', 'A01', 0, 2, '3', '2', '2026-12-31 10:30:00')",
    // More than the stock asks for: a shortage.
    "INSERT INTO t_output (orderno, indexno, orderdate, dest_code, item_code, item_type, stock_no, cell_no, denotenum, "
    "realnum, status, typeflag) VALUES ('OUT-3', 1, '2026-12-31 00:00:00', 'D1', 'P1', 'T1', '01', 'A01', 500, 0, "
    "'0', '0')",
    "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, denotenum, "
    "realnum, lacknum, realdate, status) VALUES ('OUT-1', 1, 0, 'P1', 'T1', '', '', '', 5, 5, 0, '2026/12/31', '2'), "
    "('OUT-1', 1, 1, 'P1', 'T1', '01', 'A01', '', 5, 5, 0, '2026/12/31', '2')",
    "INSERT INTO t_history (orderno, indexno, subindex, sag_ku, typeflag, realdate, item_code, item_type, lotno, "
    "realnum, denotenum) VALUES ('IN-2', 1, 1, '0', '0', '2026-12-31 10:00:00', 'P1', 'T1', '', 5, 5)",
    // An open mixing order of one batch of one material.
    "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, artname, "
    "artbatch, artbatch2, stockcd, stockname, stockunit, designation, maximum, minimum, tare, workno, status) VALUES "
    "('MX-1', 1, 1, 1, 1, '2026-12-31 08:00:00', 'G1', '製品一', 'L1', 'MX-1', 'M1', '原料一', '01', 100, 105, 95, "
    "0.5, 'op', '0')",
    // A mixing order weighed, with its result.
    "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, artname, "
    "artbatch, artbatch2, stockcd, stockname, stockunit, designation, maximum, minimum, tare, workno, status, weight1, "
    "stockbatch, workflg) VALUES ('MX-2', 1, 1, 1, 1, '2026-12-31 08:00:00', 'G1', '製品一', 'L2', 'MX-2', 'M1', "
    "'原料一', '01', 100, 105, 95, 0.5, 'op', '2', 100, 'S1', '0')",
    "INSERT INTO t_combination_detail (designationid, indexno, subindexno, orderflg, currentnum, totalnum, artcd, "
    "artname, artbatch, artbatch2, stockcd, stockname, designation, maximum, minimum, tare, destno, macid, comment, "
    "stockbatch, weight1, workno, workflg, maketime) VALUES ('MX-2', 1, 1, 1, 1, 1, 'G1', '製品一', 'L2', 'MX-2', "
    "'M1', '原料一', 100, 105, 95, 0.5, '', '', 'r', 'R1', 100, 'op', '0', '2026-12-31 10:00:00')",
    "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, denotenum, "
    "realnum, status, orderdate, oldnum) VALUES ('C-2', 1, 'P1', 'T1', '01', 'A01', '', '', 100, 0, '0', '20261231', "
    "100)",
    // A goods-out order the sorting terminals boxed and inspected.
    "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, item_code, item_type, stock_no, cell_no, "
    "denotenum, realnum, status, typeflag, operateid) VALUES ('OUT-S', 1, '1', '2026-12-31 00:00:00', 'D1', 'P1', "
    "'T1', '01', 'A01', 4, 4, '5', '0', 'admin')",
    // The product's recipe: two of the part.
    "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, num, "
    "max_num, min_num) VALUES ('G1', 'GS1', 'P1', 'T1', '2', 1, '0', '', 2, 2, 2)",
    // The part's totals of December, as the monthly close writes them.
    "INSERT INTO t_monthly (year, month, item_code, nyukosu, soufusu, zaikosu, shiyousu) VALUES "
    "(2026, 12, 'P1', 5, 3, 100, 3)",
    "INSERT INTO t_class (code, name) VALUES ('1', '締結部品')",
    "INSERT INTO t_reason (code, name) VALUES ('101', '購入')",
    "INSERT INTO t_goods_class (code, name) VALUES ('1', '完成品')",
    "INSERT INTO t_goods (code, symbol, name, class_code, std_value) VALUES ('G1', 'GS1', '製品一', '1', 1)",
    "INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, lotno, status) VALUES "
    "('PR-1', 1, 'G1', '2026-12-31 00:00:00', 3, '', '0')",
    "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, denotenum, "
    "realnum, status, orderdate, oldnum, realdate) VALUES ('C-1', 1, 'P1', 'T1', '01', 'A01', '', '', 100, 98, '3', "
    "'20261231', 100, '2026-12-31 12:00:00')",
};

// What a press leaves: a label picture in Tmp/Print printed on the format
// the table names, the goods-in item labels' hand-off file for the label
// suite, or (where the screen prints nothing) only a box that says why.
enum class Output { Raster, Handoff, Told };

// A button and what its press leaves. expect: for a picture the file of
// the format it prints on (in Rft, as [Format] names it, or in Fmt); for a
// box its text.
struct Print {
    const char* button;
    Output output;
    const char* expect = "";
};

class PrintButtons : public ClerksDay {
protected:
    PrintButtons() { recordingEngine_ = false; }

    void SetUp() override
    {
        ClerksDay::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The raster road, whatever printer make-install found.
        for (const fs::path& folder : {root_.rft(), root_.path() / "Fmt"})
            for (const auto& f : fs::directory_iterator(folder)) fs::remove(f.path());
        const std::string make = "'" + (root_.exe() / "make-formats").string() + "' '" + root_.rft().string() +
                                 "' 170 '" + (root_.path() / "Fmt").string() + "' > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        for (const char* sql : kSeed) exec(sql);
        // A line the last goods-in import refused.
        platform::testing::writeFile(root_.tmp() / "ErrMsgIn.Log",
                                     platform::text::cp932("2026-12-31 09:00:00\tER\t[#0001]棚番[A02]エラー\r\n"));
    }

    void beforeStart() override
    {
        // The engine's trace names each format it loads, on one line.
        platform::testing::writeFile(root_.exe() / "Tracelet.ini", "[SETTING1]\r\nLINE_LEN=259\r\n");
        if (!edition_.empty()) setEdition();
    }

    // The installation's edition, in [SYSTEM] VERFLAG, as start-up reads it.
    void setEdition()
    {
        const fs::path ksb = root_.ini() / "KSB.ini";
        std::string settings = platform::testing::readFile(ksb);
        const std::size_t system = settings.find("[SYSTEM]");
        ASSERT_NE(system, std::string::npos) << ksb;
        settings.insert(settings.find('\n', system) + 1, "VERFLAG=" + edition_ + "\r\n");
        platform::testing::writeFile(ksb, settings);
    }

    fs::path labels() const { return root_.tmp() / "Print"; }
    fs::path handoffs() const { return root_.tmp() / "BackPrint"; }

    // The file name of the format the engine loaded last, as its trace
    // says; empty when it loaded none.
    std::string lastFormatLoaded() const
    {
        static const std::string kLoad = "YvSetFmtDbs   Name=";
        std::string found;
        std::error_code ec;
        for (fs::directory_iterator it(root_.path() / "TRACELET", ec), end; !ec && it != end; it.increment(ec)) {
            const std::string trace = platform::testing::readFile(it->path());
            const std::size_t at = trace.rfind(kLoad);
            if (at == std::string::npos) continue;
            const std::size_t from = at + kLoad.size();
            found = fs::path(trace.substr(from, trace.find("    Printer=", from) - from)).filename().string();
        }
        return platform::text::utf8(found);
    }

    // The button pressed with every question answered Yes: what it leaves,
    // and no box about a format.
    void press(QWidget& screen, const Print& print)
    {
        SCOPED_TRACE(std::string(screen.objectName().toStdString()) + " " + print.button);
        const fs::path folder = print.output == Output::Handoff ? handoffs() : labels();
        const std::size_t before = filesIn(folder);
        YesToAll answers;
        click(screen, print.button);
        if (print.output == Output::Told) {
            EXPECT_EQ(answers.texts, Texts{print.expect});
            EXPECT_EQ(filesIn(folder), before) << "printed";
            return;
        }
        const bool printed = QTest::qWaitFor([&] { return filesIn(folder) > before; }, 20000);
        EXPECT_TRUE(printed) << "nothing in " << folder << "; the boxes: " << ::testing::PrintToString(answers.texts);
        for (const std::string& text : answers.texts) {
            EXPECT_EQ(text.find("フォーマットファイル"), std::string::npos) << text;
            EXPECT_EQ(text.find("[Format]"), std::string::npos) << text;
        }
        if (print.output == Output::Raster) {
            EXPECT_EQ(lastFormatLoaded(), print.expect) << "the format printed on";
        }
    }

    // Every press of the table for the installation's edition.
    void walk();

    std::string edition_;  // empty: the edition of a fresh installation
};

// An installation of edition KAV, which has the monthly menu.
class KavPrintButtons : public PrintButtons {
protected:
    KavPrintButtons() { edition_ = "KAV"; }
};

struct Press {
    std::vector<QString> menu;
    const char* form;
    // What a clerk does before the presses: an order chosen, a search run.
    std::function<void(QWidget&)> prepare;
    std::vector<Print> prints;
    // The edition whose menu has the screen; empty for every edition.
    std::string edition = {};
};

void order(QWidget& screen, const char* number)
{
    auto* box = screen.findChild<QComboBox*>("cmb_DJ");
    ASSERT_NE(box, nullptr) << "no order box";
    box->setFocus();
    box->setEditText(QString::fromUtf8(number));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

// The screen's search run, by its button.
std::function<void(QWidget&)> searchBy(const char* button)
{
    return [button](QWidget& screen) {
        auto* b = screen.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << "no " << button;
        b->click();
    };
}

// The screen's search run when it has one (a list that shows its rows
// at once has none).
void searchIfAny(QWidget& screen)
{
    for (const char* name : {"Cmd_Search", "SearchBTN"})
        if (auto* b = screen.findChild<QPushButton*>(name)) {
            b->click();
            return;
        }
}

// The first row of the screen's grid made current.
void firstRow(QWidget& screen)
{
    auto* g = screen.findChild<platform::ui::FlexGrid*>("vsFG");
    ASSERT_NE(g, nullptr) << "no grid";
    ASSERT_GT(g->rows(), 1) << "no row to choose";
    g->setRow(1);
}

// The order's first destination ticked with a click in its box, as the
// shipping screen's prints ask.
std::function<void(QWidget&)> tickFirstDestination(const char* number)
{
    return [number](QWidget& screen) {
        order(screen, number);
        auto* g = screen.findChild<platform::ui::FlexGrid*>("vsFG");
        ASSERT_NE(g, nullptr) << "no grid";
        ASSERT_GT(g->rows(), 1) << "no destination";
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, shipping::kSoNo).center());
    };
}

// The month of the seeded totals chosen, then shown.
void showDecember(QWidget& screen)
{
    auto* month = screen.findChild<QDateTimeEdit*>();
    ASSERT_NE(month, nullptr) << "no month box";
    month->setDate(QDate(2026, 12, 1));
    searchBy("sCmd_View")(screen);
}

const std::vector<Press>& presses()
{
    const auto nothing = [](QWidget&) {};
    // The screen's list print, on its format.
    const auto list = [](const char* format) { return Print{"SCmd_Print", Output::Raster, format}; };
    static const std::vector<Press> table = {
        {{"入出庫管理", "入庫管理", "入庫指示作成"},
         "Frm_IPlan",
         [](QWidget& s) { order(s, "IN-1"); },
         {{"SCmd_Print", Output::Raster, "InputRequestList.fmt"},
          {"Scmd_IPlanPrt", Output::Raster, "InputPlanStock.fmt"},
          {"SCmd_Prt", Output::Handoff}}},
        {{"入出庫管理", "出庫管理", "出庫指示作成"},
         "Frm_OPlan",
         [](QWidget& s) { order(s, "OUT-1"); },
         {{"SCmd_Print", Output::Raster, "OutputRequestList.fmt"},
          {"Scmd_OPlanPrt", Output::Raster, "OutputPlanStock.fmt"},
          {"SCmd_DpLblPrt", Output::Raster, "DenpyoLabelRZ.fmt"}}},
        // The case labels: again for the order in the box, then for every
        // open line, which they book.
        {{"入出庫管理", "出庫管理", "出庫指示作成"},
         "Frm_OPlan",
         [](QWidget& s) { order(s, "OUT-C"); },
         {{"SCmd_CaseReprint", Output::Raster, "ItemCaseRZ.fmt"}, {"SCmd_LblPrt", Output::Raster, "ItemCaseRZ.fmt"}}},
        {{"入出庫管理", "入庫管理", "入庫実績登録"},
         "Frm_IFact",
         [](QWidget& s) { order(s, "IN-2"); },
         {list("InputResultList.fmt")}},
        {{"入出庫管理", "出庫管理", "出庫実績登録"},
         "Frm_OFact",
         [](QWidget& s) { order(s, "OUT-2"); },
         {list("OutputResultList.fmt")}},
        {{"入出庫管理", "入庫管理", "緊急入庫実績登録"},
         "Frm_IPlanFact",
         [](QWidget& s) { order(s, "EIN-1"); },
         {{"SCmd_Prt", Output::Raster, "InputResultLabel.fmt"}}},
        // The result list is the result inquiry's: the button says so.
        {{"入出庫管理", "出庫管理", "緊急出庫実績登録"},
         "Frm_OPlanFact",
         nothing,
         {{"SCmd_Print", Output::Told, goodsout::Frm_OPlanFact::kResultListElsewhere}}},
        {{"入出庫管理", "出庫管理", "不足・欠品リスト"},
         "Frm_LFact",
         searchBy("SearchBTN"),
         {list("OutputShortList.fmt")}},
        {{"入出庫管理", "出庫管理", "不足・欠品リスト"},
         "Frm_LFact",
         [](QWidget& s) {
             auto* lack = s.findChild<QRadioButton*>("Opt_Type1");
             ASSERT_NE(lack, nullptr);
             lack->click();
             searchBy("SearchBTN")(s);
         },
         {list("OutputLackList.fmt")}},
        {{"入出庫管理", "出庫管理", "引当リスト"},
         "Frm_Allowance",
         [](QWidget& s) {
             searchBy("SearchBTN")(s);
             firstRow(s);
         },
         {list("AllowanceList.fmt")}},
        // The delivery note of the shipped destination, then its container
        // label, which ships it.
        {{"入出庫管理", "出庫管理", "出荷仕分検品管理"},
         "Frm_OMng",
         tickFirstDestination("OUT-S"),
         {list("明細リスト.FMT")}},
        {{"入出庫管理", "出庫管理", "出荷仕分検品管理"},
         "Frm_OMng",
         tickFirstDestination("OUT-S"),
         {{"SCmd_Confirm", Output::Raster, "出荷仕分.FMT"}}},
        {{"入出庫管理", "部品入出庫指示受信"},
         "Frm_IOSwitch",
         searchBy("Scmd_ErrList"),
         {{"Scmd_PrintErr", Output::Raster, "RecvErrorList.fmt"}}},
        {{"入出庫管理", "入庫管理", "入庫実績照会"},
         "Frm_ISearch",
         searchBy("SearchBTN"),
         {list("InputResultReport.fmt")}},
        {{"入出庫管理", "出庫管理", "出庫実績照会"},
         "Frm_OSearch",
         searchBy("SearchBTN"),
         {list("OutputResultReport.fmt")}},
        {{"在庫管理", "在庫照会と訂正"}, "Frm_InStock", searchBy("SearchBTN"), {list("ItemStockReport.fmt")}},
        {{"在庫管理", "棚卸管理", "棚卸差異リスト"}, "Frm_Diff", searchBy("SearchBTN"), {list("DiffNumList.fmt")}},
        {{"生産管理", "生産指示作成"},
         "Frm_PPlan",
         searchBy("Cmd_Search"),
         {list("ProductRequestList.fmt"), {"SCmd_DpLblPrt", Output::Raster, "ProductOrderLabelRZ.fmt"}}},
        {{"生産管理", "配合実績照会"}, "Frm_HSearch", searchBy("SearchBTN"), {list("CombinationResultReport.fmt")}},
        // The recipe of the product chosen in its tree.
        {{"生産管理", "レシピデータ管理"},
         "Frm_RelationGrid",
         [](QWidget& s) {
             searchBy("SCmd_Search")(s);
             auto* tree = s.findChild<platform::ui::TreeView*>("Tvw_StockInfo");
             ASSERT_NE(tree, nullptr) << "no tree";
             ASSERT_GT(tree->count(), 0) << "no recipe in the tree";
             tree->select(1);
         },
         {list("PrtItemStruct.fmt")}},
        {{"在庫管理", "棚卸管理", "棚卸指示作成"},
         "Frm_CheckPlan1",
         [](QWidget& s) { order(s, "C-2"); },
         {list("CheckRequestList.fmt")}},
        {{"システム設定", "棚番マスタ管理"},
         "Frm_CellGrid",
         [](QWidget& s) {
             auto* stock = s.findChild<QComboBox*>("cmb_Stock");
             ASSERT_NE(stock, nullptr);
             const int at = stock->findText("01", Qt::MatchStartsWith);
             ASSERT_GE(at, 0) << "no warehouse 01 to choose";
             stock->setCurrentIndex(at);
             emit stock->activated(at);
             searchBy("SearchBTN")(s);
         },
         {{"Scmd_Print", Output::Raster, "CellLabel.fmt"}}},
        {{"生産管理", "配合指示作成"},
         "Frm_HPlan",
         [](QWidget& s) { order(s, "MX-1"); },
         {list("CombiRequestList.fmt"), {"SCmd_DpLblPrt", Output::Raster, "ComiOrderLabelRZ.fmt"}}},
        {{"マスタ管理", "部品分類マスタ管理"}, "Frm_ClassGrid", searchIfAny, {list("ClassList.fmt")}},
        {{"マスタ管理", "仕入先マスタ管理"}, "Frm_SupplyGrid", searchIfAny, {list("SupplyList.fmt")}},
        {{"マスタ管理", "出庫先マスタ管理"}, "Frm_DestGrid", searchIfAny, {list("DestinationList.fmt")}},
        {{"マスタ管理", "作業理由マスタ管理"}, "Frm_ReasonGrid", searchIfAny, {list("ReasonList.fmt")}},
        {{"マスタ管理", "部品マスタ管理"},
         "Frm_ItemGrid",
         searchBy("Cmd_Search"),
         {list("ItemList.fmt"), {"SCmd_PrintBarcode", Output::Raster, "ItemBarcode.fmt"}}},
        {{"システム設定", "倉庫マスタ管理"}, "Frm_StockGrid", searchIfAny, {list("StockList.fmt")}},
        {{"システム設定", "担当者マスタ管理"}, "Frm_UserGrid", searchIfAny, {list("UserList.fmt")}},
        {{"日次処理", "作業履歴照会"}, "Frm_HistoryIndex", searchBy("SearchBTN"), {list("HistoryList.fmt")}},
        {{"日次処理", "入庫作業日報発行"}, "Frm_IDayRepo", nothing, {list("InputDayReport.fmt")}},
        {{"日次処理", "出庫作業日報発行"}, "Frm_ODayRepo", nothing, {list("OutputDayReport.fmt")}},
        {{"マスタ管理", "製品マスタ管理"}, "Frm_ProductGrid", searchBy("Cmd_Search"), {list("ProductMasterList.fmt")}},
        {{"マスタ管理", "製品分類マスタ管理"}, "Frm_GoodsClassGrid", nothing, {list("ClassList.fmt")}},
        // The month reports of edition KAV, on the month of the totals.
        {{"月次処理", "使用量在庫量報告"}, "Frm_ZaikoSu_Report", showDecember, {list("ZaikoSu_Report.fmt")}, "KAV"},
        {{"月次処理", "入出庫箱数集計"}, "Frm_CaseTotal", showDecember, {list("CaseTotal.fmt")}, "KAV"},
    };
    return table;
}

void PrintButtons::walk()
{
    for (const Press& p : presses()) {
        if (p.edition != edition_) continue;
        SCOPED_TRACE(p.form);
        QWidget* screen = openFromMenu(p.menu, p.form);
        ASSERT_NE(screen, nullptr);
        {
            YesToAll answers;
            p.prepare(*screen);
            EXPECT_EQ(answers.texts, Texts{}) << "before the presses";
        }
        for (const Print& print : p.prints) press(*screen, print);
    }
}

TEST_P(PrintButtons, EveryPrintButtonLeavesItsLabel)
{
    walk();
}

TEST_P(KavPrintButtons, TheMonthReportsPrintToo)
{
    walk();
}

const auto kDatabaseName = [](const ::testing::TestParamInfo<Dialect>& info) {
    return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
};
INSTANTIATE_TEST_SUITE_P(Databases, PrintButtons, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         kDatabaseName);
INSTANTIATE_TEST_SUITE_P(Databases, KavPrintButtons, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         kDatabaseName);

}  // namespace
}  // namespace clerksday
