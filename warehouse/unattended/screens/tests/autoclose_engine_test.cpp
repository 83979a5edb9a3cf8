// The automatic close's goods-in day report through the engine the build
// made, printing to the test printer plug-in: a fixture format with an
// input object for every field of the report's record and the order number
// as a Code 128. Every label the plug-in kept is read back by zbarimg: one
// per row of the day's urgent lines, in the report's order, each carrying
// its row's order number; the planned report, without rows, prints none.
#include "../../../goodslines/tests/result_label_format.h"
#include "exchange_fixture.h"
#include "real_engine.h"
#include "record_fixture.h"
#include "symbol_testing.h"
#include "warehouse/unattended/screens/frm_autoplan.h"

#include <QWidget>

#include <memory>

namespace unattended {
namespace {

using records::testing::Dialect;
namespace fs = std::filesystem;

constexpr std::size_t kReportFields = 19;  // the goods-in day report's record
constexpr std::size_t kOrderField = 1;
constexpr std::size_t kNameField = 4;

class AutoCloseEngine : public records::testing::RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        if (!db_) return;
        frame::program().clock = &clock_;
        engine_.open(root_.exe(), root_.path() / "labels");
        fs::create_directories(root_.rft());
        platform::testing::writeFile(root_.rft() / "inday.fmt",
                                     goodslines::testing::resultLabelFormat(kReportFields, kNameField, kOrderField));
    }
    void TearDown() override
    {
        window_.reset();
        SetAutoPlanHost({});
        engine_.close();
        frame::program().clock = &platform::SystemClock::instance();
        RecordDbTest<Dialect>::TearDown();
    }
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 1, 12, 0, 0)};
    frame::testing::RealEngine engine_;
    QWidget main_;
    std::unique_ptr<Frm_AutoPlan> window_;
};

TEST_P(AutoCloseEngine, EachUrgentRowReachesALabelWithItsOrder)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    for (const char* order : {"U2", "U1"})
        db_->exec(std::string("INSERT INTO t_input (orderno, indexno, item_code, item_type, denotenum, realnum, "
                              "status, typeflag, lotno, stock_no, cell_no, mix_no, orderdate, supply_code, realdate, "
                              "operateid) VALUES ('") +
                  order + "', 1, 'P1', 'A', 4, 4, '3', '2', '', '01', '010101', '1', '2026-12-01 00:00:00', 'S1', "
                          "'2026-12-01 15:30:00', 'op')");
    exchange::testing::writeSettings(root_, "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\n"
                                            "FACTWATCH_COMBI=0\nNUMPRECISION=2\n[DAYPROCESS]\n2DPITEM=0\n"
                                            "[Format]\nInputDayReport=inday.fmt\n");
    SetAutoPlanHost({.mainWindow = [this] { return &main_; }, .pauseTriggerTick = [](bool) {}, .runBackup = nullptr});
    window_ = std::make_unique<Frm_AutoPlan>(kit::ScreenContext{});
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 0, 10));
    window_->tmr_DayProc_Timer();

    std::vector<std::string> orders;
    for (const auto& row : db_->query("SELECT orderno FROM t_input WHERE typeflag = '2' ORDER BY orderno, indexno"))
        orders.push_back(row.at(0));
    const std::vector<fs::path> labels = engine_.labels();
    ASSERT_EQ(labels.size(), orders.size()) << "one label per urgent row, none for the planned report";
    for (std::size_t l = 0; l < labels.size(); ++l) {
        std::vector<std::string> read;
        for (const auto& r : cubemark::testing::zbar(labels[l].string()))
            if (r.format == "CODE-128") read.push_back(r.text);
        EXPECT_EQ(read, std::vector<std::string>{orders[l]}) << labels[l];
    }
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Unattended, AutoCloseEngine, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace unattended
