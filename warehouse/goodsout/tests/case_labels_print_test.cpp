// The case labels through the real print engine to the test printer
// plug-in: a slip format and a case format with the order number as a
// Code 128 and a name as a QR Code, the run started from the goods-out
// instruction screen. Every page the plug-in was sent is read back by
// zbarimg: the order on every page, each order's slip label ahead of its
// case labels.
#include "../../goodslines/tests/result_label_format.h"
#include "instock_fixture.h"
#include "real_engine.h"

#include "platform/ui/message.h"
#include "symbol_testing.h"
#include "warehouse/goodsout/frm_oplan.h"

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

namespace goodsout {
namespace {

using namespace stock::testing;
using platform::ui::Button;
namespace fs = std::filesystem;

class CaseLabelPrint : public ScreenTest<Frm_OPlan> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        fs::create_directories(root_.rft());
        // The slip label's five fields, the case label's thirteen: the
        // order first, the destination's and the item's name as QR Codes.
        platform::testing::writeFile(root_.rft() / "slip.fmt", goodslines::testing::resultLabelFormat(5, 3, 1));
        platform::testing::writeFile(root_.rft() / "case.fmt", goodslines::testing::resultLabelFormat(13, 12, 1));
        setSettings("DEBUG=1", "[Format]\r\nDenpyoLabelRZ=slip.fmt\r\nItemCaseRZ=case.fmt\r\n");
        db_->exec("UPDATE t_stock SET outmode = CASE WHEN stockno = '02' THEN '2' ELSE '0' END");
        db_->exec(partRow("P3", "", "02", "B1", "0"));
        db_->exec("UPDATE t_item SET content = 12, name = '部品三' WHERE code = 'P3'");
        db_->exec(detailRow("02", "B1", "P3", "", "", "100"));
        db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一'), ('D2', '出荷先二')");
        db_->exec(
            "INSERT INTO t_output (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,status,"
            "procflag,typeflag,lotno,dest_code) VALUES "
            "('OUT-A1',1,'2026-02-01 00:00:00','P3','','02','B1',25,'0','1','0','','D1'),"
            "('OUT-A1',2,'2026-02-01 00:00:00','P3','','02','B1',24,'0','1','0','','D1'),"
            "('OUT-B2',1,'2026-02-01 00:00:00','P3','','02','B1',12,'0','1','0','','D2')");
    }
    void TearDown() override
    {
        engine_.close();
        ScreenTest::TearDown();
    }
    static std::vector<std::string> read(const std::vector<cubemark::testing::Read>& found, const std::string& kind)
    {
        std::vector<std::string> texts;
        for (const auto& r : found)
            if (r.format == kind) texts.push_back(r.text);
        return texts;
    }

    frame::testing::RealEngine engine_;
};

TEST_P(CaseLabelPrint, EveryPageCarriesItsOrderAndEachSlipGoesAheadOfItsCases)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    open();
    boxes_.then(Button::Yes).then(Button::Ok);
    QTest::mouseClick(control<QPushButton>("SCmd_LblPrt"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().back(), "ラベル発行と実績登録は完了しました。");
    const std::vector<fs::path> sent = engine_.labels();
    ASSERT_EQ(sent.size(), 5u) << "two slips and three case labels";
    const std::vector<std::pair<std::string, std::string>> expected{
        {"OUT-A1", "出荷先一"}, {"OUT-A1", "部品三"}, {"OUT-A1", "部品三"}, {"OUT-B2", "出荷先二"}, {"OUT-B2", "部品三"}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto byZbar = cubemark::testing::zbar(sent[i].string());
        EXPECT_EQ(read(byZbar, "CODE-128"), std::vector<std::string>{expected[i].first}) << sent[i];
        EXPECT_EQ(read(byZbar, "QR-Code"), std::vector<std::string>{expected[i].second}) << sent[i];
    }
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE status = '3'"), "3");
}

INSTANTIATE_TEST_SUITE_P(Dialects, CaseLabelPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout
