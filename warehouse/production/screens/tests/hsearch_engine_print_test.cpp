// The mixing results list through the print engine the build made, on the
// format make-formats writes, to the label pictures of printer type 170:
// zbarimg reads back the order of every head row printed.
#include "combination_fixture.h"
#include "label_pictures.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "symbol_testing.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/production/screens/frm_hsearch.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace production {
namespace {

namespace fs = std::filesystem;
using platform::ui::Button;
using testing::Dialect;

class HSearchEnginePrint : public kit::testing::ScreenFixture<Frm_HSearch, testing::CombinationTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, 170);
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        setSettings("GOODSNUMPRECISION=2\r\nDEBUG=1", "[Format]\r\nCombinationResultReport=CombinationResultReport.fmt\r\n");
        db_->exec("INSERT INTO t_person VALUES ('w1', '秤量者', 'Secret1', '1')");
        // Orders MX-0001 (two materials) and MX-0002 (one), every line weighed.
        line("MX-0001", 1, 1, "M1", 100);
        line("MX-0001", 2, 1, "M2", 50);
        line("MX-0002", 1, 1, "M3", 20);
        for (const auto& [order, index] : {std::pair{"MX-0001", 1}, {"MX-0001", 2}, {"MX-0002", 1}})
            weighed(order, index, 10.0 * index);
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        ScreenFixture::TearDown();
    }
    // Every text zbarimg reads on the printed pages, sorted.
    std::vector<std::string> readAll() const
    {
        std::vector<std::string> read;
        for (const fs::path& page : kit::testing::FilesIn(labels_))
            for (const auto& r : cubemark::testing::zbar(kit::testing::Label170AsPbm(page, root_.tmp()).string()))
                read.push_back(r.text);
        std::sort(read.begin(), read.end());
        return read;
    }
    fs::path labels_;
};

TEST_P(HSearchEnginePrint, EveryHeadRowShownPrintsItsOrder)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    Frm_HSearch& s = open();
    control<kit::DatePicker>("DTP_ZsDate")->setChecked(false);
    control<kit::DatePicker>("DTP_zsDate2")->setChecked(false);
    s.SearchBTN_Click();
    ASSERT_EQ(grid().rows(), 3);
    s.cmd_AllExpand_Click();
    ASSERT_EQ(grid().rows(), 6) << "two heads and their three results";
    boxes_.then(Button::Yes);
    s.SCmd_Print_Click();
    EXPECT_FALSE(kit::testing::FilesIn(labels_).empty()) << "nothing reached the printer";
    // A result row carries no order of its own, so only the heads' codes
    // are read.
    EXPECT_EQ(readAll(), (std::vector<std::string>{"MX-0001", "MX-0002"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, HSearchEnginePrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production
