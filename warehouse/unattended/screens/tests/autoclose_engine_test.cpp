// The automatic close's day reports through the engine the build made: to
// the label pictures of printer type 170 in Tmp/Print and to the test
// printer plug-in. Each side's report prints on a fixture format with an
// input object for every field of its record and the order number as a
// Code 128; every label is read back by zbarimg. The planned lines print
// before the urgent ones, goods-in before goods-out, a label a row in the
// report's order, each carrying its row's order number; a night's close
// asks nobody.
#include "../../../goodslines/tests/result_label_format.h"
#include "exchange_fixture.h"
#include "label_pictures.h"
#include "record_fixture.h"
#include "symbol_testing.h"
#include "warehouse/unattended/screens/frm_autoplan.h"

#include <QWidget>

#include <memory>

namespace unattended {
namespace {

using records::testing::Dialect;
namespace fs = std::filesystem;

// A day report of one side: its switch, its format key, its lines and
// where the order number and the name stand in its record.
struct DayReport {
    int switchNo;
    const char* formatKey;
    const char* table;
    const char* partner;
    std::size_t fields, orderField, nameField;
};
const DayReport kDayReports[] = {
    {.switchNo = 2, .formatKey = "InputDayReport", .table = "t_input", .partner = "supply_code", .fields = 19,
     .orderField = 1, .nameField = 4},
    {.switchNo = 3, .formatKey = "OutputDayReport", .table = "t_output", .partner = "dest_code", .fields = 16,
     .orderField = 9, .nameField = 4},
};

class AutoCloseEngine : public records::testing::RecordDbTest<std::tuple<Dialect, kit::testing::EngineCase>> {
protected:
    const kit::testing::EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        frame::program().clock = &clock_;
        labels_ = kit::testing::InstallPrintEngine(root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
    }
    void TearDown() override
    {
        window_.reset();
        SetAutoPlanHost({});
        kit::testing::ClosePrintEngine(root_);
        frame::program().clock = &platform::SystemClock::instance();
        RecordDbTest::TearDown();
    }
    // The labels in the order they were printed, as zbarimg reads them
    // (a type 170 picture turned into a PBM picture in Tmp).
    std::vector<fs::path> readableLabels() const
    {
        std::vector<fs::path> out;
        for (const fs::path& f : kit::testing::FilesIn(labels_))
            out.push_back(row().plugin ? f : kit::testing::Label170AsPbm(f, root_.tmp()));
        return out;
    }
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 1, 12, 0, 0)};
    fs::path labels_;
    QWidget main_;
    std::unique_ptr<Frm_AutoPlan> window_;
};

TEST_P(AutoCloseEngine, EachRowOfBothDayReportsReachesALabelWithItsOrder)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    std::string settings = "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                           "NUMPRECISION=2\n[DAYPROCESS]\n";
    std::string formats = "[Format]\n";
    for (const DayReport& r : kDayReports) {
        // Yesterday's finished line stays out of tonight's report.
        for (const auto& [order, typeflag, day] :
             {std::tuple{"U2", "2", "01"}, {"P1", "0", "01"}, {"U1", "2", "01"}, {"Y1", "0", "30"}})
            db_->exec(std::string("INSERT INTO ") + r.table +
                      " (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, lotno, "
                      "stock_no, cell_no, mix_no, orderdate, " +
                      r.partner + ", realdate, operateid) VALUES ('" + r.table[2] + order + "', 1, 'P1', 'A', 4, 4, "
                      "'3', '" + typeflag + "', '', '01', '010101', '1', '2026-11-30 00:00:00', 'S1', '2026-" +
                      (day == std::string("01") ? "12-" : "11-") + day + " 15:30:00', 'op')");
        const std::string file = std::string(r.formatKey) + "-fixture.fmt";
        platform::testing::writeFile(root_.rft() / file, goodslines::testing::resultLabelFormat(
                                                             r.fields, r.nameField, r.orderField, row().printerType));
        settings += std::to_string(r.switchNo) + "DPITEM=0\n";
        formats += std::string(r.formatKey) + "=" + file + "\n";
    }
    exchange::testing::writeSettings(root_, settings + formats);
    SetAutoPlanHost({.mainWindow = [this] { return &main_; }, .pauseTriggerTick = [](bool) {}, .runBackup = nullptr});
    window_ = std::make_unique<Frm_AutoPlan>(kit::ScreenContext{});
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 0, 10));
    window_->tmr_DayProc_Timer();

    // What the reports hold, by an independent query: each side's planned
    // lines, then its urgent ones, each in order number.
    std::vector<std::string> orders;
    for (const DayReport& r : kDayReports)
        for (const char* typeflag : {"0", "2"})
            for (const auto& o : db_->query(std::string("SELECT orderno FROM ") + r.table + " WHERE typeflag = '" +
                                            typeflag + "' AND realdate >= '2026-12-01 00:00:00' ORDER BY orderno"))
                orders.push_back(o.at(0));
    ASSERT_EQ(orders, (std::vector<std::string>{"iP1", "iU1", "iU2", "oP1", "oU1", "oU2"}));
    const std::vector<fs::path> labels = readableLabels();
    ASSERT_EQ(labels.size(), orders.size()) << "one label a row of tonight's reports";
    std::vector<std::string> read;
    for (const fs::path& label : labels) {
        std::string codes;
        for (const auto& r : cubemark::testing::zbar(label.string()))
            if (r.format == "CODE-128") codes += (codes.empty() ? "" : "|") + r.text;
        read.push_back(codes);
    }
    EXPECT_EQ(read, orders);
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_, row().plugin));
    EXPECT_TRUE(main_.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Printers, AutoCloseEngine, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace unattended
