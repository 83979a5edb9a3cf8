// The stock list printed through the real print engine: the program's
// folder holds the engine as the build made it and the test printer
// plug-in, the list format's slots each carry a row's item code as a QR
// Code, and every label the plug-in is sent is read back with zbarimg.
// The codes read must be the item codes of the rows the grid printed.
#include "instock_fixture.h"
#include "label_pictures.h"

#include "labelformat/tests/fmt_builder.h"
#include "platform/ini.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "printengine/engine/tests/label_objects.h"
#include "printengine/engine/tests/repeat_fixture.h"
#include "symbol_testing.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/stock/frm_instock.h"

#include <dlfcn.h>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace stock {
namespace {

using namespace stock::testing;
using platform::ui::Button;
namespace fs = std::filesystem;
namespace lt = labelformat::testing;
using printengine::testing::kKeyedIn;

constexpr std::uint16_t kTestPrinterType = 259;
constexpr int kSlots = 3;       // rows of the list on one label
constexpr int kPitch = 300;     // 30 mm from one slot to the next
constexpr int kCodeWidth = 12;  // characters of the item-code field
constexpr std::uint16_t kTextWidth = 10;

// The stock list format: slots kPitch apart, each for one grid row with
// the warehouse, its name and the cell as texts and the item code as a
// QR Code (model 2, 0.5 mm modules). The list's further fields have no
// object and are left over.
std::string listFormat()
{
    lt::Spec spec;
    namespace pt = printengine::testing;
    lt::Object rows = pt::repeatObject(2, 5, kSlots);
    lt::put16(rows.record, 6, kPitch);
    spec.objects = {rows, pt::textObject(kKeyedIn, 40, 20, kTextWidth, "STOCK"),
                    pt::textObject(kKeyedIn, 40, 70, kTextWidth, "STOCKNAME"),
                    pt::textObject(kKeyedIn, 40, 120, kTextWidth, "CELL"), pt::symbolObject(20, 400, 20, kCodeWidth)};
    spec.sheetWidth = 800;
    spec.sheetHeight = static_cast<std::uint16_t>(kSlots * kPitch);
    spec.printerType = kTestPrinterType;
    return lt::build(spec);
}

// Items I0001 .. I0007 with one lot each in the ordinary shelf 02.
void sevenItems(const platform::testing::TestDatabase& db)
{
    for (int i = 1; i <= 7; ++i) {
        const std::string code = "I000" + std::to_string(i);
        db.exec(partRow(code, "", "02", "A" + std::to_string(i)));
        db.exec(detailRow("02", "A" + std::to_string(i), code, "", "L" + std::to_string(i), std::to_string(i)));
    }
}

// The stock screen over the real print engine in the root's Exe.
class RealEngineTest : public ScreenTest<Frm_InStock> {
protected:
    // The engine and the libraries it needs, as start-up finds them.
    void copyEngine() const
    {
        for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
            if (f.path().extension() == ".so") fs::copy_file(f.path(), root_.exe() / f.path().filename());
    }
    // Seven items listed and the list printed, confirmed; the grid's item
    // codes in its order.
    std::vector<std::string> listAndPrintSevenItems()
    {
        sevenItems(*db_);
        open();
        screen_->SearchBTN_Click();
        std::vector<std::string> codes = column(kCode);
        EXPECT_EQ(codes.size(), 7u);
        boxes_.then(Button::Yes);
        screen_->SCmd_Print_Click();
        return codes;
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        ScreenTest<Frm_InStock>::TearDown();
    }
};

class InStockRealPrint : public RealEngineTest {
protected:
    void SetUp() override
    {
        RealEngineTest::SetUp();
        if (!db_) return;
        // The test printer beside the engine, where it looks for printer
        // plug-ins.
        copyEngine();
        fs::copy_file(fs::path(TEST_PLUGIN_DIR) / "libYVPRTEST259A.so", root_.exe() / "libYVPRTEST259A.so");
        bitmaps_ = root_.exe().parent_path() / "labels";
        ::setenv("YVPR_TEST_BITMAPS", bitmaps_.c_str(), 1);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        fs::create_directories(root_.rft());
        std::ofstream(root_.rft() / "stock.fmt", std::ios::binary) << listFormat();
        setSettings("", "[Format]\r\nItemStockReport=stock.fmt\r\n");
    }
    void TearDown() override
    {
        RealEngineTest::TearDown();
        ::unsetenv("YVPR_TEST_BITMAPS");
    }
    // The labels the test printer kept, in the order it was sent them.
    std::vector<fs::path> labels() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(bitmaps_, ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path bitmaps_;
};

TEST_P(InStockRealPrint, EveryPrintedRowsItemCodeReadsFromItsLabel)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    sevenItems(*db_);
    open();
    screen_->SearchBTN_Click();
    const std::vector<std::string> codes = column(kCode);
    ASSERT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 7u);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"リストを印刷します、よろしいですか？"});
    // Seven rows and the total in slots of three: three labels, the grid's
    // rows in its order, three to a label, and the total's slot without a
    // code on the last.
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t l = 0; l < sent.size(); ++l) {
        std::multiset<std::string> read, expected;
        for (std::size_t r = l * kSlots; r < std::min(codes.size(), (l + 1) * kSlots); ++r) expected.insert(codes[r]);
        for (const auto& symbol : cubemark::testing::zbar(sent[l].string())) {
            EXPECT_EQ(symbol.format, "QR-Code") << sent[l];
            read.insert(symbol.text);
        }
        EXPECT_EQ(read, expected) << sent[l];
    }
    EXPECT_TRUE(control<QPushButton>("SCmd_Print")->isEnabled());
}

// Within a label the rows go down the slots in the grid's order: each of
// the three bands ImageMagick cuts a label into holds the code of its row.
TEST_P(InStockRealPrint, EachSlotHoldsTheRowOfItsPlace)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    ASSERT_EQ(std::system("command -v convert > /dev/null"), 0) << "ImageMagick's convert is needed";
    const std::vector<std::string> codes = listAndPrintSevenItems();
    const std::vector<fs::path> sent = labels();
    ASSERT_EQ(sent.size(), 3u);
    const fs::path bands = root_.exe().parent_path() / "bands";
    fs::create_directories(bands);
    for (std::size_t l = 0; l < sent.size(); ++l) {
        const std::string out = (bands / ("label" + std::to_string(l) + "_%d.png")).string();
        // A white border gives each band the quiet zone the cut may take.
        const std::string cut = "convert '" + sent[l].string() + "' -crop 1x" + std::to_string(kSlots) +
                                "@ +repage -bordercolor white -border 40 '" + out + "'";
        ASSERT_EQ(std::system(cut.c_str()), 0) << cut;
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::size_t row = l * kSlots + static_cast<std::size_t>(slot);
            std::vector<std::string> read;
            const fs::path band = bands / ("label" + std::to_string(l) + "_" + std::to_string(slot) + ".png");
            for (const auto& symbol : cubemark::testing::zbar(band.string())) read.push_back(symbol.text);
            EXPECT_EQ(read, row < codes.size() ? std::vector<std::string>{codes[row]} : std::vector<std::string>{})
                << "label " << l << " slot " << slot;
        }
    }
}

// A fresh installation prints: make-install writes the list format into
// Rft and names it in KSB.ini; without a default CUPS queue the format
// prints pictures of its labels, one file each, into Tmp/Print.
class InStockInstalledPrint : public RealEngineTest {
protected:
    void SetUp() override
    {
        RealEngineTest::SetUp();
        if (!db_) return;
        copyEngine();
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
    }
    // make-install on a new root with the format maker in its Exe.
    fs::path install(const std::string& defaultQueue)
    {
        const fs::path site = tools_.path() / ("site" + std::to_string(++installs_));
        fs::create_directories(site / "Exe");
        fs::copy_file(platform::testing::buildExeDir() / "make-formats", site / "Exe" / "make-formats");
        platform::testing::linkBuildLibraries(site / "Exe");
        reinstall(site, defaultQueue);
        return site;
    }
    // make-install on site, where lpstat answers defaultQueue ("" for none)
    // as the system's default destination.
    void reinstall(const fs::path& site, const std::string& defaultQueue) const
    {
        const fs::path bin = tools_.path() / "bin";
        fs::create_directories(bin);
        const std::string answer =
            defaultQueue.empty() ? "no system default destination" : "system default destination: " + defaultQueue;
        platform::testing::writeFile(bin / "lpstat", "#!/bin/sh\necho '" + answer + "'\n");
        fs::permissions(bin / "lpstat", fs::perms::owner_all);
        const std::string cmd = "PATH='" + bin.string() + "':\"$PATH\" " +
                                (platform::testing::sourceDir() / "scripts" / "make-install").string() + " '" +
                                site.string() + "' --admin-password a1 > /dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static std::string installedFormatName(const fs::path& site)
    {
        return platform::ini::readString((site / "Ini" / "KSB.ini").string(), "Format", "ItemStockReport");
    }
    static std::uint16_t printerTypeOf(const fs::path& format)
    {
        return lt::get16(platform::testing::readFile(format), 856);
    }
    // The labels written to the print folder, in the order they were made.
    std::vector<fs::path> printed() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(root_.tmp() / "Print", ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A raster label (its 50-byte header: version, height, width, bytes per
    // row; rows with 0 bits black) as a PBM picture for zbarimg.
    fs::path asPbm(const fs::path& raster) const
    {
        const std::string bytes = platform::testing::readFile(raster);
        EXPECT_GE(bytes.size(), 50u);
        if (bytes.size() < 50) return {};
        EXPECT_EQ(bytes.substr(0, 3), "100");
        const int height = std::stoi(bytes.substr(3, 5)), width = std::stoi(bytes.substr(8, 5));
        const std::size_t row = static_cast<std::size_t>(std::stoi(bytes.substr(13, 4)));
        EXPECT_EQ(row, static_cast<std::size_t>(width + 7) / 8);
        EXPECT_EQ(bytes.size(), 50 + row * static_cast<std::size_t>(height)) << raster;
        std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
        for (std::size_t i = 50; i < bytes.size(); ++i) pbm += static_cast<char>(~bytes[i]);
        const fs::path out = tools_.path() / (raster.stem().string() + ".pbm");
        platform::testing::writeFile(out, pbm);
        return out;
    }

    platform::testing::TempDir tools_;
    int installs_ = 0;
};

TEST_P(InStockInstalledPrint, TheStockListOfAFreshInstallationPrintsEveryPageToItsOwnFile)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const fs::path site = install("");
    const std::string name = installedFormatName(site);
    ASSERT_FALSE(name.empty()) << "KSB.ini names no stock list format";
    ASSERT_TRUE(fs::is_regular_file(site / "Rft" / name)) << name;
    EXPECT_EQ(printerTypeOf(site / "Rft" / name), 170);
    fs::copy_file(site / "Rft" / name, root_.rft() / name);
    setSettings("", "[Format]\r\nItemStockReport=" + name + "\r\n");
    const std::vector<std::string> codes = listAndPrintSevenItems();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"リストを印刷します、よろしいですか？",
                                                    kit::testing::LabelFolderNotes(root_).front()}));
    // Seven rows and the total, six to a label: two labels, two files, the
    // first page kept beside the second.
    const std::vector<fs::path> pages = printed();
    ASSERT_EQ(pages.size(), 2u);
    constexpr std::size_t kRowsOnALabel = 6;
    for (std::size_t l = 0; l < pages.size(); ++l) {
        std::multiset<std::string> read, expected;
        for (std::size_t r = l * kRowsOnALabel; r < std::min(codes.size(), (l + 1) * kRowsOnALabel); ++r)
            expected.insert(codes[r]);
        for (const auto& symbol : cubemark::testing::zbar(asPbm(pages[l]).string())) read.insert(symbol.text);
        EXPECT_EQ(read, expected) << pages[l];
    }

    // A second print adds its pages and keeps the first print's.
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<fs::path> again = printed();
    EXPECT_EQ(again.size(), 4u);
    for (const fs::path& p : pages) EXPECT_TRUE(std::find(again.begin(), again.end(), p) != again.end()) << p;
}

TEST_P(InStockInstalledPrint, WithADefaultCupsQueueTheListFormatPrintsOnTheDefaultPrinterAndAFormatThereStays)
{
    const fs::path site = install("office");
    const fs::path format = site / "Rft" / installedFormatName(site);
    ASSERT_TRUE(fs::is_regular_file(format));
    // A CUPS printer type (128 would be read as the Windows-printer
    // plug-in's 266), on the default queue, as the format names none.
    EXPECT_EQ(printerTypeOf(format), 130);
    EXPECT_EQ(lt::get16(platform::testing::readFile(format), 888), 0) << "no queue name in the format";

    // Installed again without a queue: the format, perhaps changed in the
    // designer since, is left as it is.
    const std::string before = platform::testing::readFile(format);
    reinstall(site, "");
    EXPECT_EQ(platform::testing::readFile(format), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, InStockInstalledPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, InStockRealPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace stock
