// The product list printed through the print engine the build made, on the
// ProductMasterList format make-formats writes: to the label pictures of
// printer type 170 and to the test printer plug-in. Each label must be a
// picture of the format's size, and zbarimg reads back the codes of the
// products on it from their QR Codes. The list's [Format] key is the one
// make-install writes.
#include "installed_formats.h"
#include "label_pictures.h"
#include "record_fixture.h"
#include "screen_fixture.h"
#include "symbol_testing.h"

#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/products/screens/product_screens.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace products::screens {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;


using Param = std::tuple<Dialect, kit::testing::EngineCase>;

class ProductEnginePrint
    : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, kit::MasterListScreen> {
protected:
    const kit::testing::EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        ShownScreenFixture::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        // A fresh installation names the product list's format and has it.
        platform::testing::TempDir site;
        ASSERT_EQ(labelformat::testing::MakeInstallWithFormats(site.path() / "root"), 0);
        const std::string format =
            platform::ini::readString((site.path() / "root" / "Ini" / "KSB.ini").string(), "Format", "ProductMasterList");
        ASSERT_FALSE(format.empty()) << "make-install names no product list format";
        ASSERT_TRUE(fs::exists(site.path() / "root" / "Rft" / format)) << format;
        writeSettings("[Format]\r\nProductMasterList=" + format + "\r\n");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        ShownScreenFixture::TearDown();
    }
    fs::path readable(const fs::path& label) const
    {
        return row().plugin ? label : kit::testing::Label170AsPbm(label, root_.tmp());
    }
    fs::path labels_;
};

TEST_P(ProductEnginePrint, SevenProductsGiveTwoListLabelsWhoseCodesScan)
{
    ASSERT_EQ(std::system("command -v zbarimg > /dev/null && command -v identify > /dev/null"), 0)
        << "zbarimg and ImageMagick's identify are needed";
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('C1', '一類')");
    const Texts codes = {"GOODS-01", "GOODS-02", "GOODS-03", "GOODS-04", "GOODS-05", "GOODS-06", "GOODS-07"};
    for (const std::string& code : codes)
        db_->exec("INSERT INTO t_goods (code, symbol, name, class_code, memo1) VALUES ('" + code + "', 'M-" + code +
                  "', '苺ジャム', 'C1', '備考')");
    kit::ScreenContext context;
    context.mode = 1;
    context.userLevel = "0";
    show(static_cast<kit::MasterListScreen*>(OpenProductGrid(context)));
    screen_->Cmd_Search_Click();
    ASSERT_EQ(grid().rows(), 8);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    Texts said{"リストを印刷します、よろしいですか？"};
    for (const std::string& note : kit::testing::LabelFolderNotes(root_, row().plugin)) said.push_back(note);
    EXPECT_EQ(boxTexts(), said);
    const std::vector<fs::path> sent = kit::testing::FilesIn(labels_);
    ASSERT_EQ(sent.size(), 2u) << "six products to a label";
    for (const fs::path& label : sent) {
        // 120 mm by six rows of 20 mm, at 12 dots a millimetre.
        EXPECT_EQ(kit::testing::Identify(readable(label)), "PBM 1440x1440") << label;
    }
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[0]).string()), Texts(codes.begin(), codes.begin() + 6));
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[1]).string()), Texts{"GOODS-07"});
    EXPECT_TRUE(enabled("SCmd_Print"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace products::screens
