// Printer types 17 and 18 through the maker's library: a fake library in
// the test tree records every call, and the record must hold the calls in
// their order with the arguments the settings, the print condition and the
// format give; a missing library or entry point fails the label with a
// message and calls nothing.
#include "maker_library.h"
#include "compose_fixture.h"
#include "label_objects.h"

#include "platform/test_cases.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;

const fs::path kMakerDir = FAKE_MAKER_DIR;            // the whole fake library
const fs::path kPartialDir = FAKE_MAKER_PARTIAL_DIR;  // the one without PTK_PrintLabel

// With the density of 100 that loadLabel sets, one unit of 0.1 mm is one dot: 160 units are 160
// dots, or 20 bytes a row, and 40 units are 40 rows. The fixed numbers in callsOf and the image
// size of 800 bytes rest on this, so they change together.
constexpr std::uint16_t kWidth = 160, kLength = 40;  // 0.1 mm; 10 dots per mm

std::vector<std::string> lines(const std::string& text)
{
    // getline drops the line ends, so a final newline adds no empty entry, and an empty record
    // gives an empty vector.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The table rows fill this by position, so a new field or a new order of fields means editing each
// row.
struct MakerCase {
    std::string name;
    std::string ini;  // [Print Condition] lines
    std::uint16_t speed, contrast;
    std::uint8_t printerNo;
    std::uint32_t formatFlags;
    std::int16_t left, top;
    std::uint16_t gap;
    // Counts the copies after the first: 2 here is expected as "PTK_PrintLabel 1 3".
    std::uint16_t copies;  // CopyNumUW
    std::vector<std::string> calls;
    // What the print condition must hold after the label is printed. A value past the limit is
    // written back reduced: speed 150 becomes 102 and contrast 30 becomes 20.
    std::uint16_t speedAfter, contrastAfter;
};
WMS_CASE_PRINTS_NAME(MakerCase)

std::vector<std::string> callsOf(const std::string& port, unsigned step, unsigned darkness, char direction,
                                 const std::string& origin, unsigned gap, unsigned copies)
{
    // Speed is given here as the library's step, not as the format's value: the cases expect 50 to
    // become step 4, while 14 and 15 fall on either side of the change from step 1 to step 2.
    return {"OpenPort " + port,
            "PTK_ClearBuffer",
            "PTK_SetPrinterState D",
            std::string("PTK_SetDirection ") + direction,
            "PTK_SetCoordinateOrigin " + origin,
            "PTK_SetPrintSpeed " + std::to_string(step),
            "PTK_SetDarkness " + std::to_string(darkness),
            "PTK_SetLabelHeight 40 " + std::to_string(gap),
            "PTK_SetLabelWidth 160",
            "PTK_DrawBinGraphics 0 0 20 40",
            "GetErrState",
            "PTK_PrintLabel 1 " + std::to_string(copies),
            "ClosePort"};
}

// Cases differ from the first row in one setting or a few related ones, so a failure points at its
// cause. Without a key, printer 1 falls back to a built-in port name but printer 2 gets an empty
// one. Flags 0xC turn the direction to B, while 0x4 alone leaves it at T.
const MakerCase kMakerCases[] = {
    {"defaults", "", 50, 10, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 4, 10, 'T', "0 0", 0, 1), 50, 10},
    {"speed_14_step_1", "", 14, 5, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 1, 5, 'T', "0 0", 0, 1), 14, 5},
    {"speed_15_step_2", "", 15, 5, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 2, 5, 'T', "0 0", 0, 1), 15, 5},
    {"speed_80_step_6", "", 80, 5, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 6, 5, 'T', "0 0", 0, 1), 80, 5},
    {"speed_150_kept_as_102", "", 150, 5, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 6, 5, 'T', "0 0", 0, 1), 102, 5},
    {"contrast_30_kept_as_20", "", 50, 30, 1, 0, 0, 0, 0, 0, callsOf("POSTEK G-2108", 4, 20, 'T', "0 0", 0, 1), 50, 20},
    {"port_named_for_printer_1", "G2108_WINNAME=Shelf printer\r\n", 50, 10, 1, 0, 0, 0, 0, 0,
     callsOf("Shelf printer", 4, 10, 'T', "0 0", 0, 1), 50, 10},
    {"printer_3_reads_key_2", "G2108_WINNAME=Shelf printer\r\nG2108_WINNAME_2=Dock printer\r\n", 50, 10, 3, 0, 0, 0, 0,
     0, callsOf("Dock printer", 4, 10, 'T', "0 0", 0, 1), 50, 10},
    {"printer_2_without_key_empty_port", "", 50, 10, 2, 0, 0, 0, 0, 0, callsOf("", 4, 10, 'T', "0 0", 0, 1), 50, 10},
    {"filled_from_bottom_right_turns", "", 50, 10, 1, 0xC, 0, 0, 0, 0,
     callsOf("POSTEK G-2108", 4, 10, 'B', "0 0", 0, 1), 50, 10},
    {"filled_from_top_right_stays", "", 50, 10, 1, 0x4, 0, 0, 0, 0, callsOf("POSTEK G-2108", 4, 10, 'T', "0 0", 0, 1),
     50, 10},
    {"margins_and_gap_in_dots", "", 50, 10, 1, 0, 20, 10, 30, 0, callsOf("POSTEK G-2108", 4, 10, 'T', "20 10", 30, 1),
     50, 10},
    {"copies_in_one_call", "G2108_WAITTIME=0\r\n", 50, 10, 1, 0, 0, 0, 0, 2,
     callsOf("POSTEK G-2108", 4, 10, 'T', "0 0", 0, 3), 50, 10},
};

class MakerLibrary : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        ::setenv("FAKE_MAKER_CALLS", (dir / "maker.txt").c_str(), 1);
        setPostekLibFolder(kMakerDir);
        SetErrorModeFnV(1);
    }
    void TearDown() override
    {
        // Error mode, library folder and environment variable outlive the fixture object, so they
        // are put back here before the base tears down; otherwise a later test would start with
        // them.
        SetErrorModeFnV(0);
        setPostekLibFolder({});
        ::unsetenv("FAKE_MAKER_CALLS");
        ComposeTest::TearDown();
    }
    // A box in the upper left of the label, the format of type 17 selected
    // on printer number printerNo under the given condition.
    void loadLabel(const MakerCase& c)
    {
        // Each line in c.ini carries its own line end, so it can be appended straight to the
        // section heading.
        ini("[Print Condition]\r\n" + c.ini);
        lt::Spec spec;
        spec.objects = {boxObject(10, 5, 40, 20)};
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kLength;
        spec.printerType = 17;
        spec.speed = c.speed;
        spec.contrast = c.contrast;
        std::string bytes = lt::build(spec);
        // The remaining settings are written into the finished bytes at their offsets in the
        // format, so they must follow build and come before the file is written.
        lt::put32(bytes, 28, c.formatFlags);
        // The cast keeps the bit pattern of a signed margin, as put16 is handed an unsigned value.
        lt::put16(bytes, 76, static_cast<std::uint16_t>(c.left));
        lt::put16(bytes, 78, static_cast<std::uint16_t>(c.top));
        lt::put16(bytes, 84, c.gap);
        bytes[864] = static_cast<char>(c.printerNo);
        lt::put16(bytes, 880, c.copies);
        platform::testing::writeFile(formatPath(), bytes);
        ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
        EngineState& s = state();
        s.printData.type = 17;
        // The printer number is given twice, in the format's byte 864 above and in the engine's
        // state here; both must name the same printer.
        s.printData.printerNo = c.printerNo;
        s.printData.density = 100;
        s.printData.largestWidth = s.printData.largestLength = 0;
    }
    std::string recorded() const
    {
        // No file counts as an empty record, which lets a test compare with "" when the library
        // was never called.
        return fs::exists(dir / "maker.txt") ? platform::testing::readFile(dir / "maker.txt") : std::string();
    }
};

class MakerCalls : public MakerLibrary, public ::testing::WithParamInterface<MakerCase> {};

TEST_P(MakerCalls, TheLibraryIsCalledInOrderWithTheLabelsSettings)
{
    const MakerCase& c = GetParam();
    loadLabel(c);
    ASSERT_EQ(YvPrintLabel(), 0);
    // The text after << is evaluated only when the check fails, so shown()[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    // Whole lists are compared, so a missing, additional or misplaced call fails just as a wrong
    // argument does.
    EXPECT_EQ(lines(recorded()), c.calls);
    EXPECT_EQ(state().condition.speed, c.speedAfter);
    EXPECT_EQ(state().condition.contrast, c.contrastAfter);
}

INSTANTIATE_TEST_SUITE_P(Postek, MakerCalls, ::testing::ValuesIn(kMakerCases), platform::testing::CaseName{});

bool white(const std::string& rows, std::size_t rowBytes, int x, int y)
{
    // A set bit is white, and the leftmost dot is the highest bit: x = 10 reads byte 1 of the row
    // with mask 0x80 >> 2 = 0x20.
    const auto byte = static_cast<unsigned char>(rows[std::size_t(y) * rowBytes + std::size_t(x) / 8]);
    return (byte & (0x80 >> (x % 8))) != 0;
}

// The picture the library gets is the label turned by 180 degrees, dot by
// dot; the label is 160 dots wide, so no dot is masked.
TEST_F(MakerLibrary, TheImageIsTheLabelTurnedHalfRound)
{
    loadLabel(kMakerCases[0]);
    ASSERT_EQ(YvPrintLabel(), 0);
    const std::string image = platform::testing::readFile(dir / "maker.txt.img");
    ASSERT_EQ(image.size(), 20u * 40u);
    gdi::BitmapDesc d;
    ASSERT_TRUE(gdi::getBitmap(static_cast<gdi::HBITMAP>(state().hLabelBmp), &d));
    ASSERT_EQ(d.width, 160);
    ASSERT_EQ(d.height, 40);
    // The 20 bytes of a row are already an even number, so the bitmap's rows carry no padding and
    // both buffers can be read with the same row size.
    std::string label(image.size(), '\0');
    ASSERT_GT(
        gdi::getBitmapBits(static_cast<gdi::HBITMAP>(state().hLabelBmp), static_cast<long>(label.size()), label.data()),
        0);
    int inked = 0, differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            inked += !white(label, 20, x, y);
            // A half turn moves dot (0, 0) to (159, 39) and dot (10, 5) to (149, 34), hence both
            // coordinates are counted from the far end.
            differing += white(label, 20, x, y) != white(image, 20, 159 - x, 39 - y);
        }
    // A blank label equals itself when turned, so without this check the comparison below could
    // pass with nothing drawn.
    EXPECT_GT(inked, 40) << "the box is drawn";
    EXPECT_EQ(differing, 0);
}

struct RasterCase {
    std::string name;
    std::int32_t width, height;
    // Rows are padded to an even number of bytes: 100 dots need 13 and take 14.
    std::vector<std::uint8_t> rows;
    bool oldVersion;
    std::vector<std::uint8_t> expected;
};
WMS_CASE_PRINTS_NAME(RasterCase)

// 100 dots: rows of 14 bytes, and the mask 2^12 - 1 puts 0x0F on the
// first byte of every row and 0xFF on the second.
const RasterCase kRasterCases[] = {
    {"width_100_blank",
     100,
     1,
     std::vector<std::uint8_t>(14, 0x00),
     false,
     {0xF0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"width_100_blank_old_firmware",
     100,
     1,
     std::vector<std::uint8_t>(14, 0x00),
     true,
     {0xF0, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"width_16_turned", 16, 2, {0x80, 0x00, 0x00, 0x03}, false, {0xC0, 0x00, 0x00, 0x01}},
    {"width_16_turned_old_firmware", 16, 2, {0x80, 0x00, 0x00, 0x03}, true, {0x3F, 0xFF, 0xFF, 0xFE}},
};

class PostekRaster : public ::testing::TestWithParam<RasterCase> {};

TEST_P(PostekRaster, RowsAreTurnedReversedAndMasked)
{
    // At 16 dots the picture is reversed as one run of bits: 80 00 / 00 03 becomes C0 00 / 00 01,
    // and the old version expects the complement, 3F FF / FF FE. At 100 dots the versions agree in
    // the first two bytes, F0 00, and differ in the other twelve.
    const RasterCase& c = GetParam();
    EXPECT_EQ(postekRaster(c.rows, c.width, c.height, c.oldVersion), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Postek, PostekRaster, ::testing::ValuesIn(kRasterCases), platform::testing::CaseName{});

struct MissingCase {
    std::string name;
    // Empty stands for a folder below the test's own directory, which is not known yet when the
    // table is built.
    fs::path folder;
    std::string named;  // what the message names
};
WMS_CASE_PRINTS_NAME(MissingCase)

class MissingLibrary : public MakerLibrary, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingLibrary, TheLabelFailsWithAMessageAndNothingIsCalled)
{
    const MissingCase& c = GetParam();
    // Replaces the folder chosen by SetUp, and must come before YvPrintLabel; TearDown clears it
    // again.
    setPostekLibFolder(c.folder.empty() ? dir / "nothing here" : c.folder);
    loadLabel(kMakerCases[0]);
    EXPECT_EQ(YvPrintLabel(), -1);
    // This holds for the partial library too, so the entry points have to be checked before the
    // first call, not when PTK_PrintLabel is reached.
    EXPECT_EQ(recorded(), "");
    // Stops the test here if no message was shown, as the next checks index the first one.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_TRUE(showed(0, kMsgNotAvailable)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(c.named), std::string::npos) << boxes.shown()[0].text;
}

// Has to stay below kPartialDir: objects in one source file are initialised in the order they are
// defined, and this table copies that path.
const MissingCase kMissingCases[] = {
    {"no_library", {}, "libWINPSK.so cannot be loaded"},
    {"no_print_entry", kPartialDir, "has no entry point PTK_PrintLabel"},
};

INSTANTIATE_TEST_SUITE_P(Postek, MissingLibrary, ::testing::ValuesIn(kMissingCases), platform::testing::CaseName{});

TEST(PostekPortKey, PrinterNumbersAboveOneCountFromOne)
{
    // Numbers 0 and 1 share the key without a suffix; above that the suffix is the number less
    // one, so printer 3 reads _2.
    EXPECT_EQ(postekPortKey(0), "G2108_WINNAME");
    EXPECT_EQ(postekPortKey(1), "G2108_WINNAME");
    EXPECT_EQ(postekPortKey(3), "G2108_WINNAME_2");
}

}  // namespace
}  // namespace printengine::testing
