// Cell labels printed through the print engine the build made, on the
// label format make-formats writes: to the label pictures of printer type
// 170 and to the test printer plug-in, one job and one picture per label,
// each read back by ImageMagick's identify at the format's size.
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

class CellLabelEngine : public StoresScreenTest<std::tuple<Dialect, EngineCase>> {
protected:
    const EngineCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        StoresScreenTest::SetUp();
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
        setSettings("[Format]\r\nCellLabel=CellLabel.fmt\r\n");
    }
    void TearDown() override
    {
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(root_.exe(), ec))
            if (f.path().extension() == ".so") ::dlopen(f.path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        frame::printEngine().close();
        ::unsetenv("YVPR_TEST_BITMAPS");
        StoresScreenTest::TearDown();
    }
    std::vector<fs::path> labels() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(labels_, ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A label picture of type 170 (a 50-byte header, rows with 0 bits
    // black) as a PBM picture.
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

TEST_P(CellLabelEngine, TwentyFiveCellsPrintTwentyFiveLabels)
{
    if (!db_) GTEST_SKIP() << "no database";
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
    EXPECT_EQ(boxTexts(), (Texts{"25枚の棚ラベルを発行します、よろしいですか？", "棚ラベルの発行は完了しました。"}));
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 25u) << "one job, one label a cell";
    // The label is 80 mm by 20 mm at the 12 dots a millimetre of its head.
    for (const fs::path& label : sent) EXPECT_EQ(identify(readable(label)), "PBM 960x240") << label;
}

INSTANTIATE_TEST_SUITE_P(Printers, CellLabelEngine, records::testing::onBothDatabases(kEngines),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace stores::screens
