// A supplier entered in its dialog and the supplier list printed through
// the print engine the build made, on the list format make-formats writes:
// to the label pictures of printer type 170 (what a fresh installation
// without a CUPS queue prints to) and to the test printer plug-in. Each
// label is read back by ImageMagick's identify, which must see a picture
// of the format's size.
#include "label_pictures.h"
#include "master_screens_fixture.h"

#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"

#include <dlfcn.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace masters::screens {
namespace {

using namespace testing;
using platform::ui::Button;
namespace fs = std::filesystem;

class MasterEnginePrint : public MasterScreenTest<std::tuple<Dialect, kit::testing::EngineCase>> {
protected:
    const kit::testing::EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        MasterScreenTest::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, row().printerType,
                                                   row().plugin ? fs::path(TEST_PLUGIN_DIR) : fs::path());
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        setSettings("[Format]\r\nSupplyList=SupplyList.fmt\r\n");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        MasterScreenTest::TearDown();
    }
    std::vector<fs::path> labels() const { return kit::testing::FilesIn(labels_); }
    fs::path readable(const fs::path& label) const
    {
        return row().plugin ? label : kit::testing::Label170AsPbm(label, root_.tmp());
    }

    fs::path labels_;
};

TEST_P(MasterEnginePrint, ASupplierEnteredPrintsOnTheInstalledListFormat)
{
    ASSERT_EQ(std::system("command -v identify > /dev/null"), 0) << "ImageMagick's identify is needed";
    open(kSupplyGrid);
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](kit::CodeNameDialog& d) {
                 d.box("Code").setText("S001");
                 d.box("Name").setText("北海商事");
                 d.box("Address").setText("札幌市中央区1-2");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::CodeNameDialog::SaveOutcome::Saved);
             });
    ASSERT_EQ(column(1), Texts{"S001"});
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    Texts said{"リストを印刷します、よろしいですか？"};
    for (const std::string& note : kit::testing::LabelFolderNotes(root_, row().plugin)) said.push_back(note);
    EXPECT_EQ(boxTexts(), said);
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 1u) << "one row: one label";
    // The list format is 120 mm by 120 mm, at the 12 dots a millimetre of
    // its head density.
    EXPECT_EQ(kit::testing::Identify(readable(sent[0])), "PBM 1440x1440");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// make-install on a fresh root without a CUPS default queue: every master
// list's [Format] key names a format of Rft, made for label pictures.
TEST(MasterFormats, AFreshInstallationNamesEveryListFormat)
{
    platform::testing::TempDir tools;
    const fs::path site = tools.path() / "site", bin = tools.path() / "bin";
    fs::create_directories(site / "Exe");
    fs::create_directories(bin);
    fs::copy_file(platform::testing::buildExeDir() / "make-formats", site / "Exe" / "make-formats");
    platform::testing::writeFile(bin / "lpstat", "#!/bin/sh\necho 'no system default destination'\n");
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    const std::string cmd = "PATH='" + bin.string() + "':\"$PATH\" '" +
                            (platform::testing::sourceDir() / "scripts" / "make-install").string() + "' '" +
                            site.string() + "' --admin-password a1 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* key : {"ClassList", "SupplyList", "DestinationList", "ReasonList", "UserList", "ItemList",
                            "ItemBarcode", "StockList", "CellLabel"}) {
        const std::string name = platform::ini::readString((site / "Ini" / "KSB.ini").string(), "Format", key);
        ASSERT_FALSE(name.empty()) << key;
        const std::string format = platform::testing::readFile(site / "Rft" / name);
        ASSERT_GT(format.size(), 858u) << name;
        // The printer type of the format's print condition, little-endian.
        EXPECT_EQ(static_cast<unsigned char>(format[856]) | static_cast<unsigned char>(format[857]) << 8, 170) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace masters::screens
