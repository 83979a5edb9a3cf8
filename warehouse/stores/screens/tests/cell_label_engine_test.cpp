// Cell labels printed through the print engine the build made, on the
// label format make-formats writes: to the label pictures of printer type
// 170 and to the test printer plug-in, one job and one picture per label,
// each read back by ImageMagick's identify at the format's size.
#include "label_pictures.h"
#include "stores_screens_fixture.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/stores/screens/frm_cellgrid.h"

#include <dlfcn.h>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace stores::screens {
namespace {

using namespace testing;
using platform::ui::Button;
namespace fs = std::filesystem;

class CellLabelEngine : public StoresScreenTest<std::tuple<Dialect, kit::testing::EngineCase>> {
protected:
    const kit::testing::EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        StoresScreenTest::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        setSettings("[Format]\r\nCellLabel=CellLabel.fmt\r\n");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        StoresScreenTest::TearDown();
    }
    std::vector<fs::path> labels() const { return kit::testing::FilesIn(labels_); }
    fs::path readable(const fs::path& label) const
    {
        return row().plugin ? label : kit::testing::Label170AsPbm(label, root_.tmp());
    }
    fs::path labels_;
};

TEST_P(CellLabelEngine, TwentyFiveCellsPrintTwentyFiveLabels)
{
    ASSERT_EQ(std::system("command -v identify > /dev/null"), 0) << "ImageMagick's identify is needed";
    db_->exec(stores::testing::stockRow("01", "2", "0", "0", "0"));
    for (int i = 1; i <= 25; ++i) db_->exec(stores::testing::cellRow("01", "C" + std::to_string(100 + i)));
    open(OpenCellGrid);
    kit::Control<QComboBox>(*screen_, "cmb_Stock")->setCurrentIndex(1);
    auto& list = static_cast<Frm_CellGrid&>(*screen_);
    list.SearchBTN_Click();
    ASSERT_EQ(grid().rows(), 26);
    boxes_.then(Button::Yes).then(Button::Ok);
    list.Scmd_Print_Click();
    Texts said{"25枚の棚ラベルを発行します、よろしいですか？"};
    for (const std::string& note : kit::testing::LabelFolderNotes(root_, row().plugin)) said.push_back(note);
    said.push_back("棚ラベルの発行は完了しました。");
    EXPECT_EQ(boxTexts(), said);
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 25u) << "one job, one label a cell";
    // The label is 80 mm by 20 mm at the 12 dots a millimetre of its head.
    for (const fs::path& label : sent) EXPECT_EQ(kit::testing::Identify(readable(label)), "PBM 960x240") << label;
}

INSTANTIATE_TEST_SUITE_P(Printers, CellLabelEngine, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace stores::screens
