// An order label of the production order screen through the print engine
// the build made, to the label pictures of printer type 170: a format with
// an input object for each of the label record's seven fields, the order
// number as a Code 128. zbarimg and ZXingReader read the number back.
#include "label_pictures.h"
#include "production_fixture.h"
#include "screen_fixture.h"

#include "labelformat/tests/fmt_builder.h"
#include "platform/ui/message.h"
#include "printengine/engine/tests/label_objects.h"
#include "symbol_testing.h"
#include "warehouse/production/screens/frm_pplan.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace production {
namespace {

namespace fs = std::filesystem;
using platform::ui::Button;
using testing::Dialect;

// orderLabelFormat counts fields from 1, so kOrderField names the second value of the label
// record, the order number, and not the third.
constexpr std::size_t kLabelFields = 7;
constexpr std::size_t kOrderField = 2;

std::string orderLabelFormat()
{
    namespace lt = labelformat::testing;
    namespace pt = printengine::testing;
    constexpr std::uint8_t kCode128 = 8;
    constexpr std::uint16_t kWidth = 24;
    lt::Spec spec;
    // Field 2 becomes the barcode and the other six become text objects. Their third argument
    // grows by 30 with each field, 50 for field 1, 110 for field 3 and 230 for field 7, so no two
    // of them share a place.
    for (std::size_t f = 1; f <= kLabelFields; ++f)
        spec.objects.push_back(f == kOrderField ? pt::barcodeObject(kCode128, 40, 40, kWidth, 375)
                                                : pt::textObject(pt::kKeyedIn, 700, 20 + 30 * static_cast<int>(f),
                                                                 kWidth, "F" + std::to_string(f)));
    spec.sheetWidth = 1000;
    spec.sheetHeight = 600;
    // The same type number that SetUp gives to InstallPrintEngine; asGreyPicture reads the picture
    // layout of this type.
    spec.printerType = 170;
    return lt::build(spec);
}

// A type 170 picture as an 8-bit grey PGM with a white margin for the
// codes' quiet zones, which both readers take.
fs::path asGreyPicture(const fs::path& label, const fs::path& folder)
{
    constexpr int kMargin = 40;
    const std::string bytes = platform::testing::readFile(label);
    // Anything shorter than the 50 bytes before the pixels, or not starting with "100", comes back
    // under its own path, so the result is not always a .pgm file.
    if (bytes.size() < 50 || bytes.substr(0, 3) != "100") return label;
    // Both sizes are five digits, the height first: "1000060001000" gives height 600 and width
    // 1000.
    const int height = std::stoi(bytes.substr(3, 5)), width = std::stoi(bytes.substr(8, 5));
    // One bit per pixel with each row filled up to whole bytes: a width of 1000 takes 125 bytes,
    // 1001 takes 126.
    const int stride = (width + 7) / 8;
    std::string pgm = "P5\n" + std::to_string(width + 2 * kMargin) + " " + std::to_string(height + 2 * kMargin) +
                      "\n255\n";
    // Starting below zero writes the margin in the same pass as the label: 1000 by 600 comes out
    // as 1080 by 680, the size the header announces.
    for (int y = -kMargin; y < height + kMargin; ++y)
        for (int x = -kMargin; x < width + kMargin; ++x) {
            const bool inside = y >= 0 && y < height && x >= 0 && x < width;
            // With a stride of 125, x = 9 and y = 2 fall in byte 50 + 250 + 1 = 301, and the mask
            // below is 0x80 >> 1 = 0x40.
            const std::size_t at = inside ? 50 + static_cast<std::size_t>(y) * stride + x / 8 : 0;
            // A cleared bit is black. Bytes past the end of a short file count as white, and the
            // margin's index 0 is never read because inside is tested first.
            const bool black = inside && at < bytes.size() &&
                               !(static_cast<unsigned char>(bytes[at]) & (0x80 >> (x % 8)));
            pgm += static_cast<char>(black ? 0 : 255);
        }
    const fs::path out = folder / (label.stem().string() + ".pgm");
    platform::testing::writeFile(out, pgm);
    return out;
}

// The Code 128 texts ZXingReader finds at the picture's own scale: its
// downscaled pass over a label this size trips an assertion of the reader.
std::vector<std::string> zxingTexts(const fs::path& picture)
{
    const std::string cmd = "ZXingReader -noscale -format Code128 '" + picture.string() + "' 2>/dev/null";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    // The failure is returned as if it were a text that was read, so the caller's comparison fails
    // and prints it.
    if (!p) return {"cannot run ZXingReader"};
    std::string out;
    char buffer[256];
    // The pipe is read to its end before it is closed; the buffer has no terminating zero, so the
    // length goes along with each append.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Text:", 0) == 0) {
            // First and last quote on the line, so a quote inside the text stays part of it.
            const std::size_t open = line.find('"'), close = line.rfind('"');
            if (open != std::string::npos && close > open) found.push_back(line.substr(open + 1, close - open - 1));
        }
    return found;
}

std::vector<std::string> texts(const std::vector<cubemark::testing::Read>& found)
{
    std::vector<std::string> out;
    for (const auto& r : found) out.push_back(r.text);
    return out;
}

class PPlanLabelPrint : public kit::testing::ScreenFixture<Frm_PPlan, testing::ProductionTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        // The folder the label pictures arrive in; an empty path means the engine did not open.
        labels_ = kit::testing::InstallPrintEngine(root_, 170);
        ASSERT_FALSE(labels_.empty()) << "the print engine did not open";
        // The file name has to match the ProductOrderLabelRZ entry written next.
        platform::testing::writeFile(root_.rft() / "order_label.fmt", orderLabelFormat());
        writeSettings("[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=2\r\n[Format]\r\nProductOrderLabelRZ=order_label.fmt\r\n");
        goods("G1", "10");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. GoogleTest calls TearDown even when SetUp stopped early,
        // so this can run without an engine installed.
        kit::testing::ClosePrintEngine(root_);
        ScreenFixture::TearDown();
    }
    fs::path labels_;
};

TEST_P(PPlanLabelPrint, TheCurrentOrdersLabelCarriesItsNumberAsACode128)
{
    // Checked first so that an absent reader is named, instead of showing up as a label without a
    // code.
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    orderLine("PO-2026-0001", "G1", "10", "2.5", "L1", 0);
    orderLine("PO-2026-0002", "G1", "20", "2.5", "L2", 0);
    open();
    // The heading, two orders and the input row.
    ASSERT_EQ(grid().rows(), 4);
    // Row 2 is the second order; a print that took the first row instead would read back as
    // PO-2026-0001.
    grid().setRow(2);
    boxes_.then(Button::Yes);
    screen_->SCmd_reprint_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"伝票ラベルを再発行します、よろしいですか？",
                                                    kit::testing::LabelFolderNotes(root_).front(),
                                                    "伝票ラベルの発行は完了しました。"}));
    const std::vector<fs::path> sent = kit::testing::FilesIn(labels_);
    ASSERT_EQ(sent.size(), 1u) << "one label for the one open line of the order";
    const fs::path picture = asGreyPicture(sent[0], root_.tmp());
    // Whole lists are compared, so a second code on the picture fails the test just as a missing
    // one does.
    EXPECT_EQ(texts(cubemark::testing::zbar(picture.string())), (std::vector<std::string>{"PO-2026-0002"}));
    EXPECT_EQ(zxingTexts(picture), (std::vector<std::string>{"PO-2026-0002"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, PPlanLabelPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production
