// The mixing instruction screen's order labels and sheets through the print
// engine the build made, on the formats make-formats writes, to the label
// pictures of printer type 170: zbarimg reads back the order number of
// each label and the material codes of each sheet.
#include "combination_fixture.h"
#include "label_pictures.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "symbol_testing.h"
#include "warehouse/production/screens/frm_hplan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace production {
namespace {

namespace fs = std::filesystem;
using platform::ui::Button;
using testing::Dialect;

class HPlanLabelPrint : public kit::testing::ScreenFixture<Frm_HPlan, testing::CombinationTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, 170);
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        setSettings("GOODSNUMPRECISION=2\r\nDEBUG=1", "[Format]\r\nComiOrderLabelRZ=ComiOrderLabelRZ.fmt\r\n"
                                                      "CombiRequestList=CombiRequestList.fmt\r\n");
        // Order MX-0001 in two batches of M1 and M2, all open.
        line("MX-0001", 1, 1, "M1", 100);
        line("MX-0001", 2, 1, "M2", 50);
        line("MX-0001", 3, 2, "M1", 100);
        line("MX-0001", 4, 2, "M2", 50);
        db_->exec("UPDATE t_combination SET status = '0', orderflg = CASE WHEN stockcd = 'M1' THEN 1 ELSE 2 END");
        db_->exec("INSERT INTO t_goods (code, symbol, name, std_value) VALUES ('G1', 'S', '製品G1', 2.5)");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        ScreenFixture::TearDown();
    }
    void loadOrder()
    {
        open();
        auto* box = control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText("MX-0001");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(grid().rows(), 6);
    }
    // The texts zbarimg reads on each printed page, in the order printed.
    std::vector<std::vector<std::string>> readPages() const
    {
        std::vector<fs::path> sent = kit::testing::FilesIn(labels_);
        std::sort(sent.begin(), sent.end());
        std::vector<std::vector<std::string>> pages;
        for (const fs::path& page : sent) {
            std::vector<std::string> read;
            for (const auto& r : cubemark::testing::zbar(kit::testing::Label170AsPbm(page, root_.tmp()).string()))
                read.push_back(r.text);
            std::sort(read.begin(), read.end());
            pages.push_back(read);
        }
        return pages;
    }
    fs::path labels_;
};

TEST_P(HPlanLabelPrint, EachBatchsLabelCarriesTheOrderNumber)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadOrder();
    boxes_.then(Button::Yes);
    screen_->SCmd_reprint_Click();
    EXPECT_EQ(boxTexts().back(), "伝票ラベルの発行は完了しました。");
    EXPECT_EQ(readPages(), (std::vector<std::vector<std::string>>{{"MX-0001"}, {"MX-0001"}}));
}

TEST_P(HPlanLabelPrint, EachBatchsSheetCarriesItsMaterialCodes)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadOrder();
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(readPages(), (std::vector<std::vector<std::string>>{{"M1", "M2"}, {"M1", "M2"}}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, HPlanLabelPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production
