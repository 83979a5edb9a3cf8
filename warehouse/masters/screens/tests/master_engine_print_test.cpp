// A supplier entered in its dialog and the supplier list printed through
// the print engine the build made, on the list format make-formats writes:
// to the label pictures of printer type 170 (what a fresh installation
// without a CUPS queue prints to) and to the test printer plug-in. Each
// label is read back by ImageMagick's identify, which must see a picture
// of the format's size.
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

struct EngineCase {
    std::string name;
    int printerType;
    bool plugin;  // the test printer plug-in keeps the labels, else Tmp/Print
};
WMS_CASE_PRINTS_NAME(EngineCase)

const EngineCase kEngines[] = {
    {"LabelPictures170", 170, false},
    {"TestPrinterPlugin259", 259, true},
};

// What identify says of a picture: its format and size.
std::string identify(const fs::path& picture)
{
    const std::string cmd = "identify -format '%m %wx%h' '" + picture.string() + "' 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "cannot run identify";
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return ::pclose(p) == 0 ? out : "identify failed: " + out;
}

class MasterEnginePrint : public MasterScreenTest<std::tuple<Dialect, EngineCase>> {
protected:
    const EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        MasterScreenTest::SetUp();
        if (!db_) return;
        for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
            if (f.path().extension() == ".so") fs::copy_file(f.path(), root_.exe() / f.path().filename());
        if (row().plugin) {
            fs::copy_file(fs::path(TEST_PLUGIN_DIR) / "libYVPRTEST259A.so", root_.exe() / "libYVPRTEST259A.so");
            labels_ = root_.exe().parent_path() / "labels";
            ::setenv("YVPR_TEST_BITMAPS", labels_.c_str(), 1);
        } else {
            labels_ = root_.tmp() / "Print";
        }
        fs::create_directories(labels_);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        fs::create_directories(root_.rft());
        const std::string cmd = "'" + (platform::testing::buildExeDir() / "make-formats").string() + "' '" +
                                root_.rft().string() + "' " + std::to_string(row().printerType) + " > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        setSettings("[Format]\r\nSupplyList=SupplyList.fmt\r\n");
    }
    void TearDown() override
    {
        // The engine and the libraries it loaded stay mapped until the
        // process ends, as in the program, which loads the engine once.
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(root_.exe(), ec))
            if (f.path().extension() == ".so") ::dlopen(f.path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        frame::printEngine().close();
        ::unsetenv("YVPR_TEST_BITMAPS");
        MasterScreenTest::TearDown();
    }
    std::vector<fs::path> labels() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(labels_, ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A label picture of type 170 (a 50-byte header: version, height, width,
    // bytes per row; rows with 0 bits black) as a PBM picture.
    fs::path readable(const fs::path& label) const
    {
        if (row().plugin) return label;
        const std::string bytes = platform::testing::readFile(label);
        if (bytes.size() < 50 || bytes.substr(0, 3) != "100") return label;
        const int height = std::stoi(bytes.substr(3, 5)), width = std::stoi(bytes.substr(8, 5));
        std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
        for (std::size_t i = 50; i < bytes.size(); ++i) pbm += static_cast<char>(~bytes[i]);
        const fs::path out = root_.tmp() / (label.stem().string() + ".pbm");
        platform::testing::writeFile(out, pbm);
        return out;
    }

    fs::path labels_;
};

TEST_P(MasterEnginePrint, ASupplierEnteredPrintsOnTheInstalledListFormat)
{
    if (!db_) GTEST_SKIP() << "no database";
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
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 1u) << "one row: one label";
    // The list format is 120 mm by 120 mm, at the 12 dots a millimetre of
    // its head density.
    EXPECT_EQ(identify(readable(sent[0])), "PBM 1440x1440");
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
    for (const char* key :
         {"ClassList", "SupplyList", "DestinationList", "ReasonList", "UserList", "ItemList", "ItemBarcode"}) {
        const std::string name = platform::ini::readString((site / "Ini" / "KSB.ini").string(), "Format", key);
        ASSERT_FALSE(name.empty()) << key;
        const std::string format = platform::testing::readFile(site / "Rft" / name);
        ASSERT_GT(format.size(), 858u) << name;
        // The printer type of the format's print condition, little-endian.
        EXPECT_EQ(static_cast<unsigned char>(format[856]) | static_cast<unsigned char>(format[857]) << 8, 170) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterEnginePrint, records::testing::onBothDatabases(kEngines),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace masters::screens
