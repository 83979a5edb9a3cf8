// The shipping sort screen's two fixed formats printed through the real
// print engine to label pictures of printer type 170: each format a head
// of keyed-in texts above slots of one line each, the line's item code as
// a Code 128. Every picture is read back by zbarimg as a whole and by
// ZXingReader slot by slot (ImageMagick cuts the picture into bands of the
// slots' pitch): the codes must be the item codes of the lines printed, in
// their order.
#include "label_pictures.h"
#include "shipping_fixture.h"

#include "draw/barcode/tests/support.h"
#include "labelformat/tests/fmt_builder.h"
#include "printengine/engine/tests/label_objects.h"
#include "printengine/engine/tests/repeat_fixture.h"
#include "symbol_testing.h"
#include "warehouse/shipping/frm_omng.h"

#include <QComboBox>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace shipping {
namespace {

using namespace shipping::testing;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;
namespace lt = labelformat::testing;
namespace pt = printengine::testing;

constexpr std::uint16_t kPictureType = 170;
constexpr std::uint8_t kCode128 = 8;
constexpr int kPitch = 300;  // 30 mm a slot, and the head's band as high
constexpr std::uint16_t kWidth = 16;

// A format of heads keyed-in head texts in the top band, then slots of
// the line's fields (the item code's as a Code 128, the others as texts),
// one band each.
std::string slotFormat(int heads, int codeField, int lineFields, std::uint16_t slotCount)
{
    lt::Spec spec;
    for (int h = 0; h < heads; ++h)
        spec.objects.push_back(pt::textObject(pt::kKeyedIn, 40 + 150 * h, 40, 8, "H" + std::to_string(h + 1)));
    const auto first = static_cast<std::uint16_t>(heads + 2);
    lt::Object rows = pt::repeatObject(first, static_cast<std::uint16_t>(first + lineFields - 1), slotCount);
    lt::put16(rows.record, 6, kPitch);
    spec.objects.push_back(rows);
    for (int f = 0; f < lineFields; ++f) {
        if (f == codeField)
            spec.objects.push_back(pt::barcodeObject(kCode128, 60, kPitch + 60, kWidth, 375));
        else
            spec.objects.push_back(
                pt::textObject(pt::kKeyedIn, 520, kPitch + 40 + 60 * f, kWidth, "L" + std::to_string(f + 1)));
    }
    spec.sheetWidth = 900;
    spec.sheetHeight = static_cast<std::uint16_t>((slotCount + 1) * kPitch);
    spec.printerType = kPictureType;
    return lt::build(spec);
}

constexpr std::uint16_t kLabelSlots = 5;     // a container label's lines
constexpr std::uint16_t kListSlots = 6;      // a delivery list page's lines

class OMngRealPrint : public ShippingTest<Frm_OMng> {
protected:
    void SetUp() override
    {
        ShippingTest::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, kPictureType);
        ASSERT_FALSE(labels_.empty()) << "the engine did not open";
        fs::create_directories(root_.path() / "Fmt");
        // Container label: destination code, name, date, box, operator;
        // a line: item code, name, quantity.
        platform::testing::writeFile(root_.path() / "Fmt" / "出荷仕分.FMT", slotFormat(5, 0, 3, kLabelSlots));
        // Delivery list: destination code, name, date, operator; a line:
        // box, item code, name, quantity.
        platform::testing::writeFile(root_.path() / "Fmt" / "明細リスト.FMT", slotFormat(4, 1, 4, kListSlots));
        // D1 inspected: boxes none (P3), 1 (P1, P2) and 2 (P1, P2).
        db_->exec("UPDATE t_output SET status = '5' WHERE dest_code = 'D1'");
        db_->exec("INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, item_code, "
                  "item_type, lotno, denotenum, realnum, status, typeflag, procflag, operateid) VALUES ('O1', 7, '2', "
                  "'2026-02-01 00:00:00', 'D1', '01', 'C1', 'P2', 'A', '', 3, 3, '5', '0', '0', 'op1')");
    }
    void TearDown() override
    {
        kit::testing::ClosePrintEngine(root_);
        ShippingTest::TearDown();
    }
    void tickD1() const
    {
        control<QComboBox>("cmb_DJ")->setEditText("O1");
        screen_->cmb_DJ_Enter();
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, kSoDestCode) == "D1") screen_->vsFG_Click(r, kSoNo);
        ASSERT_NE(screen_->checkedRow(), 0);
    }
    // The pictures printed, in their order.
    std::vector<fs::path> pictures() const
    {
        std::vector<fs::path> out;
        for (const fs::path& f : kit::testing::FilesIn(labels_))
            if (f.extension() != ".pbm" && f.extension() != ".png") out.push_back(f);
        return out;
    }
    // The Code 128 texts zbarimg reads from the whole picture (it names
    // each text once, however many symbols carry it).
    static std::set<std::string> byZbar(const fs::path& pbm)
    {
        std::set<std::string> codes;
        for (const auto& r : cubemark::testing::zbar(pbm.string()))
            if (r.format == "CODE-128") codes.insert(r.text);
        return codes;
    }
    // What ZXingReader reads from each slot's band, top to bottom (the
    // head's band first), with a white border for the quiet zone.
    static std::vector<Texts> byZxing(const fs::path& pbm, int bands)
    {
        const std::string out = pbm.string() + "_%d.png";
        const auto cut = draw::barcode::testing::runTool(
            "convert", {pbm.string(), "-crop", "1x" + std::to_string(bands) + "@", "+repage", "-bordercolor", "white",
                        "-border", "40", out});
        EXPECT_EQ(cut.exitCode, 0) << pbm;
        std::vector<Texts> read;
        for (int b = 0; b < bands; ++b) {
            Texts codes;
            for (const auto& r : cubemark::testing::zxing(pbm.string() + "_" + std::to_string(b) + ".png"))
                if (r.format == "Code128") codes.push_back(r.text);
            read.push_back(codes);
        }
        return read;
    }
    // The slotCount' bands as ZXingReader should read them: the head's band
    // none, then a code a line, then empty slotCount.
    static std::vector<Texts> expectedBands(const Texts& codes, int slotCount)
    {
        std::vector<Texts> bands{{}};
        for (int s = 0; s < slotCount; ++s)
            bands.push_back(s < static_cast<int>(codes.size()) ? Texts{codes[static_cast<std::size_t>(s)]} : Texts{});
        return bands;
    }
    static std::set<std::string> distinct(const Texts& t) { return {t.begin(), t.end()}; }

    fs::path labels_;
};

TEST_P(OMngRealPrint, EachContainerLabelReadsBackTheItemCodesOfItsBox)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    open();
    tickD1();
    screen_->SCmd_Confirm_Click();
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_));
    // One label a box, its lines in the order of the item codes.
    const std::vector<Texts> boxes = {{"P1", "P2"}, {"P1", "P2"}};
    const std::vector<fs::path> sent = pictures();
    ASSERT_EQ(sent.size(), boxes.size());
    for (std::size_t l = 0; l < sent.size(); ++l) {
        const fs::path pbm = kit::testing::Label170AsPbm(sent[l], labels_);
        EXPECT_EQ(byZbar(pbm), distinct(boxes[l])) << sent[l];
        EXPECT_EQ(byZxing(pbm, kLabelSlots + 1), expectedBands(boxes[l], kLabelSlots)) << sent[l];
    }
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE dest_code = 'D1' AND status = '3'"), "5");
}

TEST_P(OMngRealPrint, TheDeliveryListReadsBackEveryLineOfTheDestination)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    open();
    tickD1();
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_));
    // By box (none first), item code and line.
    const Texts lines = {"P3", "P1", "P2", "P1", "P2"};
    const std::vector<fs::path> sent = pictures();
    ASSERT_EQ(sent.size(), 1u);
    const fs::path pbm = kit::testing::Label170AsPbm(sent[0], labels_);
    EXPECT_EQ(byZbar(pbm), distinct(lines));
    EXPECT_EQ(byZxing(pbm, kListSlots + 1), expectedBands(lines, kListSlots));
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE dest_code = 'D1' AND status = '3'"), "0");
}

// The formats a fresh installation gets (make-formats, as make-install runs
// it) through the real engine: a picture a container label, one for the
// delivery list, each of its format's sheet.
class OMngInstalledFormatsPrint : public OMngRealPrint {
protected:
    void SetUp() override
    {
        OMngRealPrint::SetUp();
        if (!db_) return;
        fs::remove_all(root_.path() / "Fmt");
        fs::create_directories(root_.path() / "Fmt");
        const std::string cmd = "'" + (platform::testing::buildExeDir() / "make-formats").string() + "' '" +
                                lists_.path().string() + "' " + std::to_string(kPictureType) + " '" +
                                (root_.path() / "Fmt").string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // Width and height in dots of a type-170 picture (its 50-byte header).
    static std::pair<int, int> sizeOf(const fs::path& picture)
    {
        const std::string bytes = platform::testing::readFile(picture);
        if (bytes.size() < 50) return {0, 0};
        return {std::stoi(bytes.substr(8, 5)), std::stoi(bytes.substr(3, 5))};
    }

    platform::testing::TempDir lists_;
};

TEST_P(OMngInstalledFormatsPrint, ALabelABoxAndOneDeliveryListOnTheirSheets)
{
    open();
    tickD1();
    screen_->SCmd_Confirm_Click();
    // The first labels of the run say where they went, once.
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_));
    const std::vector<fs::path> labels = pictures();
    ASSERT_EQ(labels.size(), 2u) << "boxes 1 and 2";
    // 100 mm wide, a head band of 30 mm and five lines of 20 mm, at 12
    // dots a millimetre.
    for (const fs::path& l : labels) EXPECT_EQ(sizeOf(l), (std::pair<int, int>{1200, 1560})) << l;
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE dest_code = 'D1' AND status = '3'"), "5");
    tickD1();
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_));
    const std::vector<fs::path> all = pictures();
    ASSERT_EQ(all.size(), 3u) << "the five lines on one sheet";
    // 160 mm wide, the title, the head's two lines and the headings (37
    // mm) and six lines.
    EXPECT_EQ(sizeOf(all.back()), (std::pair<int, int>{1920, 1884}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, OMngInstalledFormatsPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, OMngRealPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace shipping
