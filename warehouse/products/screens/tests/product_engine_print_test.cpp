// The product list and the recipe list printed through the print engine
// the build made, on the ProductMasterList and PrtItemStruct formats
// make-formats writes: to the label pictures of printer type 170 and to the
// test printer plug-in. Each label must be a picture of the format's size,
// and zbarimg reads back the codes of the products on it from their QR
// Codes, and the recipe's child codes from their Code 128s. The [Format]
// keys are the ones make-install writes.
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
#include "warehouse/products/screens/recipe_screens.h"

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

// A screen printing on the format a fresh installation names under
// [Format] formatKey, through the engine to the row's printer.
template <class Screen>
class EnginePrint : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, Screen> {
protected:
    using Base = kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, Screen>;
    const kit::testing::EngineCase& row() const { return std::get<1>(this->GetParam()); }
    void install(const std::string& formatKey, const std::string& settings = "")
    {
        labels_ = kit::testing::InstallPrintEngine(this->root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        platform::testing::TempDir site;
        ASSERT_EQ(labelformat::testing::MakeInstallWithFormats(site.path() / "root"), 0);
        const std::string format =
            platform::ini::readString((site.path() / "root" / "Ini" / "KSB.ini").string(), "Format", formatKey);
        ASSERT_FALSE(format.empty()) << "make-install names no format for " << formatKey;
        ASSERT_TRUE(fs::exists(site.path() / "root" / "Rft" / format)) << format;
        this->writeSettings(settings + "[Format]\r\n" + formatKey + "=" + format + "\r\n");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(this->root_);
        Base::TearDown();
    }
    fs::path readable(const fs::path& label) const
    {
        return row().plugin ? label : kit::testing::Label170AsPbm(label, this->root_.tmp());
    }
    static void needTools()
    {
        ASSERT_EQ(std::system("command -v zbarimg > /dev/null && command -v identify > /dev/null"), 0)
            << "zbarimg and ImageMagick's identify are needed";
    }
    fs::path labels_;
};

class ProductEnginePrint : public EnginePrint<kit::MasterListScreen> {
protected:
    void SetUp() override
    {
        EnginePrint::SetUp();
        if (db_) install("ProductMasterList");
    }
};

TEST_P(ProductEnginePrint, SevenProductsGiveTwoListLabelsWhoseCodesScan)
{
    needTools();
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
        // 120 mm by the title and headings (28 mm) and six rows of 20 mm,
        // at 12 dots a millimetre.
        EXPECT_EQ(kit::testing::Identify(readable(label)), "PBM 1440x1776") << label;
    }
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[0]).string()), Texts(codes.begin(), codes.begin() + 6));
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[1]).string()), Texts{"GOODS-07"});
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// A recipe of seven parts on the PrtItemStruct format: six lines a label,
// each child's code as a Code 128 beside its line.
class RecipeEnginePrint : public EnginePrint<Frm_RelationGrid> {
protected:
    void SetUp() override
    {
        EnginePrint::SetUp();
        if (db_) install("PrtItemStruct", "[SYSTEM]\r\nGOODSNUMPRECISION=1\r\n");
    }
};

TEST_P(RecipeEnginePrint, SevenLinesGiveTwoLabelsWhoseChildCodesScan)
{
    needTools();
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('05', '個')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, class_code, std_value, unit_code) VALUES "
              "('GOODS-01', '', '製品1', '01', 1, '05')");
    Texts parts;
    for (int i = 1; i <= 7; ++i) {
        const std::string code = "PART-0" + std::to_string(i);
        parts.push_back(code);
        db_->exec("INSERT INTO t_item (code, type, name, unit_code) VALUES ('" + code + "', '', '部品', '05')");
        db_->exec("INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, "
                  "memo1, num, max_num, min_num) VALUES ('GOODS-01', '', '" +
                  code + "', '', '2', " + std::to_string(i) + ", '0', '', 2, 2, 2)");
    }
    kit::ScreenContext context;
    context.userLevel = "0";
    Frm_RelationGrid& s = show(new Frm_RelationGrid(context));
    s.SCmd_Search_Click();
    ASSERT_EQ(s.tree().count(), 8);
    s.tree().select(1);
    boxes_.then(Button::Yes);
    s.SCmd_Print_Click();
    Texts said{"リストを印刷します、よろしいですか？"};
    for (const std::string& note : kit::testing::LabelFolderNotes(root_, row().plugin)) said.push_back(note);
    EXPECT_EQ(boxTexts(), said);
    const std::vector<fs::path> sent = kit::testing::FilesIn(labels_);
    ASSERT_EQ(sent.size(), 2u) << "six lines to a label";
    for (const fs::path& label : sent) {
        // 120 mm by the head's band and six rows of 20 mm, at 12 dots a millimetre.
        EXPECT_EQ(kit::testing::Identify(readable(label)), "PBM 1440x1800") << label;
    }
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[0]).string()), Texts(parts.begin(), parts.begin() + 6));
    EXPECT_EQ(cubemark::testing::zbarTexts(readable(sent[1]).string()), Texts{"PART-07"});
    EXPECT_TRUE(s.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, RecipeEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

INSTANTIATE_TEST_SUITE_P(Engines, ProductEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace products::screens
