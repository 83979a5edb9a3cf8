// The image object's dialog and its fixed-path sub-dialog on the offscreen
// platform, driven by control id from tables of cases: the 32-byte record
// (its fields at their offsets), the path area behind it (145 bytes for an
// embedded picture), the input and refer parts, and the entry; the
// picture's own size shown as the size to print; files that are no
// picture this reads refused with 40005.
#include "image_dialog.h"
#include "designer/image_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;
using labelformat::testing::put16;
using labelformat::testing::put32;

// Turns a table case into dialog scripts, makes an image object through them and compares the
// stored record byte for byte with one built here from the same case. The object is then opened a
// second time and left with OK alone, which must change nothing. Scripts and answers are queued
// before the command is sent, because the dialogs run inside it. The last test needs no dialog and
// works on a bare record.
constexpr int kDensity = 80;  // 8 dots a millimetre: 80 x 40 pixels are 10 x 5 mm
const Step kOk{Act::Press, kIdOk};

struct ImageFields {
    std::uint32_t flags = 0;
    std::uint16_t printWidth = 0, printHeight = 0;
    std::uint8_t halftone = 0;
    std::uint16_t rotation = 0;
};
// Lays the fields out little by little over 32 zero bytes, so the gaps between them (4 to 11, 17
// to 19 and 22 to 31) are expected to be zero as well.
std::string imageRecord(const ImageFields& f)
{
    std::string r(32, '\0');
    put32(r, 0, f.flags);
    put16(r, 12, f.printWidth);
    put16(r, 14, f.printHeight);
    r[16] = static_cast<char>(f.halftone);
    put16(r, 20, f.rotation);
    return r;
}
// A path area of size bytes.
std::string pathArea(const std::string& path, std::size_t size)
{
    // The path must fit in size: replace would lengthen the string for a longer path, and the
    // expected area would no longer have the wanted length.
    std::string area(size, '\0');
    area.replace(0, path.size(), path);
    return area;
}

enum class File { Bmp, BmpOtherHeader, Text };

// A case names only what differs from a plain fixed path that is stored without messages. The
// steps of fixImage run after the path is typed and before the closing OK, and part tells which
// bytes are expected behind the 32-byte record.
struct ImageCase {
    const char* name;
    File file = File::Bmp;
    Script image;
    Script fixImage = {};  // the path is typed first
    std::map<std::string, Script> sub = {};
    std::deque<int> answers = {};
    bool written = true;
    ImageFields record = {};
    enum class Part { Path, Embedded, Input, Refer } part = Part::Path;
    std::uint16_t source = 0;
    std::uint16_t entryFlags = 0x80;
    std::uint16_t entryLength = 0;  // 0: the path's length
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(ImageCase)

std::string pictureFile(const platform::testing::TempDir& dir, File kind)
{
    std::string bytes = labelformat::testing::bmp(80, 40, 0x80);
    // The 32-bit value at byte 14 of a BMP is the size of its info header. With 108 there the file
    // still starts as a bitmap, so the refusal comes from the header size and not from the
    // signature.
    if (kind == File::BmpOtherHeader) put32(bytes, 14, 108);
    if (kind == File::Text) bytes = "not a picture\n";
    const auto path = dir / (kind == File::Text ? "p.txt" : "p.bmp");
    platform::testing::writeFile(path, bytes);
    return path.string();
}

class NewImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(NewImage, WritesTheRecordAndReopensTheSame)
{
    const ImageCase& c = GetParam();
    ObjectDialogEnv env;
    // Two texts take rows 0 and 1, so the new image is row 2. Their lengths differ so that a
    // reference to object 2 is told by its length, 4.
    env.open(textsOfLengths({3, 4}));
    env.frame.workspace().density = kDensity;
    const std::string path = pictureFile(env.dir, c.file);
    Script fix{{Act::Text, app::kIdFixText, path}};
    fix.insert(fix.end(), c.fixImage.begin(), c.fixImage.end());
    fix.push_back(kOk);
    // Two scripts for two openings: the case's own steps when the image is made, then a bare OK
    // when it is edited again.
    env.runner.scripts["DIALOG_IMAGE"] = {c.image, {kOk}};
    env.runner.scripts["DIALOG_FIXIMAGE"] = {fix};
    for (const auto& [name, script] : c.sub) env.runner.scripts[name] = {script};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2456);  // a new image
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    // Fatal on purpose, since entries()[2] is read below and exists only when the image was
    // stored.
    ASSERT_EQ(env.doc().count(), c.written ? 3u : 2u);
    if (!c.written) return;
    const auto& e = env.doc().entries()[2];
    EXPECT_EQ(e.kindSource, 0x06 | c.source);
    EXPECT_EQ(e.flags, c.entryFlags);
    using P = ImageCase::Part;
    // The temporary directory makes the path's length differ between runs, so a table entry cannot
    // hold it; 0 stands for the length measured here.
    const std::uint16_t length = c.entryLength ? c.entryLength : static_cast<std::uint16_t>(path.size());
    EXPECT_EQ(e.dataLength, length);
    std::string part;
    // A plain path takes its own length plus one NUL, while the entry's dataLength leaves the NUL
    // out.
    if (c.part == P::Path) part = pathArea(path, path.size() + 1);
    // The embedded area stays 145 bytes however short the path is; the entry gives 144, again
    // without the last NUL.
    if (c.part == P::Embedded) part = pathArea(path, 145);
    if (c.part == P::Input) part = std::string("PIC") + '\0';
    // The count of 2 is needed: without it the literal would end at its zero byte, and the high
    // half of object number 2 would be lost.
    if (c.part == P::Refer) part = std::string("\x02\x00", 2);
    const std::string expected = imageRecord(c.record) + part;
    EXPECT_EQ(env.record(2), expected);
    // Uses up the second DIALOG_IMAGE script. Comparing the whole record again shows that loading
    // it into the controls and storing it back loses nothing.
    env.frame.edit().EditObjectFnV(2, 0);
    EXPECT_EQ(env.record(2), expected);
    EXPECT_EQ(env.doc().entries()[2].dataLength, length);
}

const Step kFixed{Act::Press, 19305};
// At 80 dots per 10 mm the 80 x 40 pixel picture measures 80 * 100 / 80 = 100 by 40 * 100 / 80 =
// 50, in tenths of a millimetre.
const ImageFields kOwnSize{.printWidth = 100, .printHeight = 50};

// Typed sizes become tenths of a millimetre: 25.5 is stored as 255, and 1200 would be 12000 but is
// held at 9999. The button offsets reappear in the record: halftone first + 2 as 2, turn first + 1
// as 1, fit first + 2 as 2 << 1, which makes the flags 0x40 + 0x8 + 0x4 + 0x1 = 0x4D. A refused
// picture reports 40005, yet its path is still stored, with a print size of 0 by 0. Only the cases
// without data leave the document at two objects.
INSTANTIATE_TEST_SUITE_P(
    ImageDialog, NewImage,
    ::testing::Values(
        ImageCase{.name = "FixedPathPrintsAtItsOwnSize", .image = {kFixed, kOk}, .record = kOwnSize},
        ImageCase{.name = "EmbeddedReservesTheWholePathArea",
                  .image = {kFixed, kOk},
                  .fixImage = {{Act::Press, app::kIdFixImageEmbed}},
                  .record = {.flags = 0x20, .printWidth = 100, .printHeight = 50},
                  .part = ImageCase::Part::Embedded,
                  .entryLength = 144},
        ImageCase{.name = "InputAfterEmbeddingDropsTheEmbedding",
                  .image = {kFixed, {Act::Press, 19306}, kOk},
                  .fixImage = {{Act::Press, app::kIdFixImageEmbed}},
                  .sub = {{"DIALOG_INPUT", {{Act::Text, 19406, "PIC"}, {Act::Text, 19407, "40"}, kOk}}},
                  .record = kOwnSize,
                  .part = ImageCase::Part::Input,
                  .source = 0x20,
                  .entryLength = 40},
        ImageCase{.name = "ReferredObjectGivesItsLength",
                  .image = {{Act::Press, 10106}, kOk},
                  .sub = {{"DIALOG_REFER1", {{Act::Text, 19502, "2"}, kOk}}},
                  .part = ImageCase::Part::Refer,
                  .source = 0x40,
                  .entryLength = 4},
        ImageCase{.name = "BlackAndWhiteMirroredHalftoneFitTurn",
                  .image = {kFixed,
                            {Act::Press, app::kIdImageMonochrome},
                            {Act::Press, app::kIdImageMirrorX},
                            {Act::Press, app::kIdImageHalftoneFirst + 2},
                            {Act::Press, app::kIdImageFitFirst + 2},
                            {Act::Press, app::kIdImageTurnFirst + 1},
                            {Act::Press, app::kIdImageInvert},
                            kOk},
                  .record = {.flags = 0x40 | 0x8 | (2 << 1) | 0x1,
                             .printWidth = 100,
                             .printHeight = 50,
                             .halftone = 2,
                             .rotation = 1}},
        ImageCase{.name = "ColourAgainClearsTheMirrors",
                  .image = {kFixed,
                            {Act::Press, app::kIdImageMonochrome},
                            {Act::Press, app::kIdImageMirrorY},
                            {Act::Press, app::kIdImageHalftoneLast},
                            {Act::Press, app::kIdImageMonochrome},
                            kOk},
                  .record = kOwnSize},
        ImageCase{.name = "SizeToPrintTypedAndCapped",
                  .image = {kFixed,
                            {Act::Text, app::kIdImagePrintWidth, "25.5"},
                            {Act::Text, app::kIdImagePrintHeight, "1200"},
                            kOk},
                  .record = {.printWidth = 255, .printHeight = 9999}},
        ImageCase{.name = "BmpOfAnotherHeaderRefused40005",
                  .file = File::BmpOtherHeader,
                  .image = {kFixed, kOk},
                  .errors = {40005}},
        ImageCase{.name = "NoPictureRefused40005", .file = File::Text, .image = {kFixed, kOk}, .errors = {40005}},
        ImageCase{
            .name = "NoDataAsks50016AndStaysOnNo", .image = {kOk}, .answers = {7}, .written = false, .asked = {50016}},
        ImageCase{.name = "PathCancelledKeepsNone",
                  .image = {kFixed, kOk},
                  .fixImage = {{Act::Press, kIdCancel}},
                  .answers = {7},
                  .written = false,
                  .asked = {50016}}),
    platform::testing::CaseName());

TEST(ImageDefaults, NewFormatClearsTheWorkingCopy)
{
    // The fields start out non-zero so that a field left uncleared shows up; bytes 4 and 6 are
    // filled separately because ImageFields has no member for them.
    std::string working = imageRecord({.flags = 0x7F, .printWidth = 5, .printHeight = 6, .rotation = 3});
    put16(working, 4, 11);
    put16(working, 6, 12);
    working[16] = 2;
    InitImageDefaultsFnV(working);
    // The halftone of 2 is the one value that outlives the clearing; the flags, both sizes, the
    // rotation and the words at 4 and 6 return to zero.
    EXPECT_EQ(working, imageRecord({.halftone = 2}));
}

}  // namespace
}  // namespace designer::testing
