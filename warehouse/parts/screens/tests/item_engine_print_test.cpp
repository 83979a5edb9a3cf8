// Barcode labels of the parts list printed through the print engine the
// build made, on the ItemBarcode format make-formats writes: to the label
// pictures of printer type 170 and to the test printer plug-in. zbarimg
// reads the codes back from the pictures.
#include "label_pictures.h"
#include "parts_fixture.h"
#include "screen_fixture.h"
#include "symbol_testing.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/users/person.h"

#include <dlfcn.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace parts::screens {
namespace {

using namespace parts::testing;
using platform::ui::Button;
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;


// Crosses a database dialect with a print engine case, so one test body checks every pairing.
// SetUp installs the engine and keeps the folder its labels arrive in, the test reads that folder,
// and TearDown closes the engine before the base fixture is torn down.
class ItemEnginePrint
    : public kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<std::tuple<Dialect, kit::testing::EngineCase>>> {
protected:
    const kit::testing::EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The base set-up may end without a connection, and the rest is then left out. TearDown
        // still runs, so ClosePrintEngine is also reached when no engine was installed.
        if (!db_) return;
        users::loginUser() = {"admin", "管理者", "0"};
        labels_ = kit::testing::InstallPrintEngine(root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        // A fatal failure in SetUp keeps the test body from running, so an engine that did not
        // open is not mistaken for missing labels.
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        setSettings("", "[Format]\r\nItemList=ItemList.fmt\r\nItemBarcode=ItemBarcode.fmt\r\n");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        users::loginUser() = {};
        ScreenFixture::TearDown();
    }
    std::vector<fs::path> labels() const { return kit::testing::FilesIn(labels_); }
    fs::path readable(const fs::path& label) const
    {
        // A plug-in label goes to zbarimg as it is; a label of the other engine is first converted
        // under the temporary root.
        return row().plugin ? label : kit::testing::Label170AsPbm(label, root_.tmp());
    }
    fs::path labels_;
};

TEST_P(ItemEnginePrint, SevenPartsGiveThreeLabelsWhoseCodesScan)
{
    ASSERT_EQ(std::system("command -v zbarimg > /dev/null"), 0) << "zbarimg is needed";
    const Texts codes = {"ITEM-01", "ITEM-02", "ITEM-03", "ITEM-04", "ITEM-05", "ITEM-06", "ITEM-07"};
    for (const std::string& c : codes) db_->exec(itemRow(c, "T"));
    open();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : screen_.get(), Qt::Key_F6);
    ASSERT_EQ(grid().rows(), 8);
    // The answer is queued first because click() returns only after its handler has run.
    boxes_.then(Button::Yes);
    control<QPushButton>("SCmd_PrintBarcode")->click();
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 3u) << "three parts to a label";
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[0]).string()), (Texts{"ITEM-01", "ITEM-02", "ITEM-03"}));
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[1]).string()), (Texts{"ITEM-04", "ITEM-05", "ITEM-06"}));
    // Seven parts make 3 + 3 + 1, so the last label must give one code and nothing from its two
    // unused places.
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[2]).string()), (Texts{"ITEM-07"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ItemEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace parts::screens
