// A supplier entered in its dialog and the supplier list printed through
// the print engine the build made, on the list format make-formats writes:
// to the label pictures of printer type 170 (what a fresh installation
// without a CUPS queue prints to) and to the test printer plug-in. Each
// label is read back by ImageMagick's identify, which must see a picture
// of the format's size.
#include "label_pictures.h"
#include "master_screens_fixture.h"

#include "labelformat/fmt.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"

#include <dlfcn.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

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
    // The supplier list is 120 mm wide and 148 mm high (its title and
    // headings, 28 mm, over six rows of 20 mm), at the 12 dots a millimetre
    // of its head density.
    EXPECT_EQ(kit::testing::Identify(readable(sent[0])), "PBM 1440x1776");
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
    platform::testing::linkBuildLibraries(site / "Exe");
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

    // The supplier list prints its title and the column headings above the
    // rows, read back by the format library.
    const std::string name = platform::ini::readString((site / "Ini" / "KSB.ini").string(), "Format", "SupplyList");
    const labelformat::ReadResult read = labelformat::readFormat(platform::testing::readFile(site / "Rft" / name));
    ASSERT_EQ(read.fault, labelformat::Fault::None);
    std::vector<std::string> fixedTexts;
    std::int16_t headBottom = 0, firstRow = std::numeric_limits<std::int16_t>::max();
    for (const labelformat::FmtObjectEntry& e : read.file.entries) {
        const labelformat::RecordView r(read.file.data, e.recordOffset, e.recordSize);
        if (e.kind() != labelformat::kKindText) continue;
        const std::int16_t y = r.i16(6);
        if (e.source() == labelformat::kSourceFixed) {
            fixedTexts.push_back(platform::text::utf8(r.text(128, r.size() - 128)));
            headBottom = std::max(headBottom, y);
        } else {
            firstRow = std::min(firstRow, y);
        }
    }
    EXPECT_EQ(fixedTexts, (std::vector<std::string>{"＊＊＊＊＊仕入先リスト＊＊＊＊＊", "仕入先コード", "仕入先名称",
                                                    "担当者名", "〒", "住所", "電話番号", "FAX番号",
                                                    "E-Mailアドレス", "備考"}));
    EXPECT_LT(headBottom, firstRow) << "the headings stand above the first row";
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterEnginePrint, records::testing::onBothDatabases(kit::testing::kEngineCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace masters::screens
