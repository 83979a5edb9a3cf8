// The painters and the label image: sample texts, the shown range, the
// drawn boxes and sizes written back, repeats and sub-label previews, the
// image's shape and storage, the clearing of one- and multi-label sheets,
// and the samples of every barcode and 2-D kind read by zbarimg and
// ZXingReader off the label image.
#include "canvas_testing.h"
#include "common/yvlib.h"
#include "designer/canvas.h"
#include "designer_env.h"
#include "draw/symbols.h"
#include "paint_internal.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace designer::testing {
namespace {

namespace gdi = platform::gdi;
using labelformat::testing::ks;
using platform::text::cp932;

// ---- sample texts ----

struct SampleCase {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it,
    // and the sample is built when its test runs, not when the table is initialised.
    std::string (*make)();
    // The lengths in the table count bytes, not characters. Five bytes of 2-D text are two
    // double-byte characters and one letter (2 + 2 + 1), and an odd double-byte length ends on
    // half a character.
    std::string expected;
};
WMS_CASE_PRINTS_NAME(SampleCase)

const SampleCase kSamples[] = {
    {"digits_12", [] { return digitSample(12); }, "123456789012"},
    {"digits_0", [] { return digitSample(0); }, ""},
    {"letters_12", [] { return letterSample(12); }, "ABCDEFGHIJKL"},
    {"letters_wrap_28", [] { return letterSample(28); }, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB"},
    {"decimal_7_with_4_integer", [] { return decimalSample(7, 4); }, "1234.67"},
    {"decimal_point_beyond_end", [] { return decimalSample(3, 5); }, "123"},
    {"two_d_5", [] { return twoDSample(5); }, cp932("ああA")},
    {"two_d_4", [] { return twoDSample(4); }, cp932("ああ")},
    {"double_byte_6", [] { return doubleByteSample(6, 128); }, cp932("あいう")},
    {"double_byte_wraps_14", [] { return doubleByteSample(14, 128); }, cp932("あいうえおあい")},
    {"double_byte_odd_cut_3", [] { return doubleByteSample(3, 128); }, cp932("あ") + cp932("い").substr(0, 1)},
    {"char_type_digits", [] { return sampleOfCharType(0x40, 4, 128); }, "1234"},
    {"char_type_letters", [] { return sampleOfCharType(0x00, 4, 128); }, "ABCD"},
    {"char_type_double_byte", [] { return sampleOfCharType(0x20, 4, 128); }, cp932("あい")},
};

class Samples : public ::testing::TestWithParam<SampleCase> {};
TEST_P(Samples, AreOfTheDataLength)
{
    // Compares bytes, so a character cut in two must match as well: doubleByteSample(3, 128) has
    // to end with the first byte of the second character. For decimals the point takes a digit's
    // place: 7 bytes with 4 integer digits give 1234.67, where the 5 gives way to the point.
    EXPECT_EQ(GetParam().make(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Paint, Samples, ::testing::ValuesIn(kSamples), platform::testing::CaseName{});

struct FileNameCase {
    const char* name;
    std::string text, kept;
    // In this table the index of the last character kept, not a count: five kept give 4, two give
    // 1. Nothing kept gives 0, not -1, so the text has to be looked at as well.
    int result;
};
WMS_CASE_PRINTS_NAME(FileNameCase)
const FileNameCase kFileNames[] = {
    {"first_five_kept", "ABCDEFG", "ABCDE", 4},
    {"invalid_skipped", "A/B:C*D?E", "ABCDE", 4},
    {"short_text", "AB", "AB", 1},
    {"none_valid", "/:*", "", 0},
    {"empty", "", "", 0},
};
class FileNamePart : public ::testing::TestWithParam<FileNameCase> {};
TEST_P(FileNamePart, KeepsFiveValidCharacters)
{
    // A copy, because the function shortens its argument in place and GetParam() returns a const
    // reference. Both the result and the edited text are checked.
    std::string text = GetParam().text;
    EXPECT_EQ(MakeFileNamePartFnSW(text), GetParam().result);
    EXPECT_EQ(text, GetParam().kept);
}
INSTANTIATE_TEST_SUITE_P(Paint, FileNamePart, ::testing::ValuesIn(kFileNames), platform::testing::CaseName{});

// ---- the shown range ----

struct RangeCase {
    const char* name;
    std::size_t current;
    // Rows counted from 0, with end one past the last shown row. The separator sits at row 5, so
    // the main label is 0 to 5 and the inserted label 6 to 9; neither range takes in row 5.
    std::size_t first, end;
};
WMS_CASE_PRINTS_NAME(RangeCase)
const RangeCase kRanges[] = {
    {"main_label", 3, 0, 5},
    {"separator_row_current", 5, 0, 5},
    {"inserted_label", 7, 6, 9},
};
class Shown : public ::testing::TestWithParam<RangeCase> {};
TEST_P(Shown, InsertedLabelSplitsTheRows)
{
    DesignerEnv env;
    std::vector<Object> objects(9, box(10, 10, 50, 50));
    // Nine boxes with the sixth replaced by the separator leave rows 0 to 4 before it and 6 to 8
    // after it. With the separator itself current, the rows before it are shown.
    objects[5] = smallest(labelformat::kKindInsertedLabel);
    env.openObjects(objects);
    env.doc().setCurrentRow(GetParam().current);
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    // Taken after the redraw, so the range can be held against the shape records that the redraw
    // filled in.
    const ShownRange r = shownRange(env.doc());
    EXPECT_EQ(r.first, GetParam().first);
    EXPECT_EQ(r.end, GetParam().end);
    EXPECT_EQ(env.doc().header().insertedLabelRow, 5);
    EXPECT_EQ(env.w().shapes[5].shape, 0) << "the separator is never drawn";
    // Checks only that the shown rows were drawn. Of the rows outside the range, just the
    // separator's record is tested.
    for (std::size_t row = r.first; row < r.end; ++row) EXPECT_NE(env.w().shapes[row].shape, 0) << row;
}
INSTANTIATE_TEST_SUITE_P(Paint, Shown, ::testing::ValuesIn(kRanges), platform::testing::CaseName{});

// ---- painters over a format ----

// A text of the Gothic face at x, y (0.1 mm), its source and data length.
Object textObject(std::int16_t x, std::int16_t y, std::uint16_t source, std::uint16_t charType, std::uint16_t length,
                  const std::string& fixed = {})
{
    Object o;
    o.kindSource = ks(labelformat::kKindText, source);
    // 0x80 marks the object as printed itself; the sub-label test replaces it with 0x40 for a
    // member that is not. The character type shares the same word and picks digits, letters or
    // double-byte text for the sample.
    o.flags = static_cast<std::uint16_t>(0x80 | charType);
    o.dataLength = length;
    o.record = labelformat::testing::textRecord(
        {.flags = source == 0 ? 0x200u : 0u, .x = x, .y = y, .face = cp932("ＭＳ ゴシック"), .length = length});
    // The tail depends on the source: source 0 carries its fixed text and a zero byte, the others
    // a P and a zero byte. The length 2 must be given, since a string built from the bare literal
    // would stop before the zero.
    o.record += source == 0 ? fixed + '\0' : std::string("P\0", 2);
    return o;
}

TEST(Painters, TextSizeIsWrittenBackAndItsBoxKept)
{
    DesignerEnv env;
    // Two objects that differ in height on the sheet and in data length. The second, with length
    // 0, has no sample to draw and must come out with an empty box.
    env.openObjects({textObject(100, 50, 0x20, 0x40, 12), textObject(100, 200, 0x20, 0x40, 0)});
    env.w().zoom = 1.0;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    const CanvasShapeRec& s = env.w().shapes[0];
    EXPECT_EQ(s.shape, 1);
    EXPECT_EQ(s.x1, MmToDotFnSW(100, env.w().density));
    EXPECT_EQ(s.y1, MmToDotFnSW(50, env.w().density));
    // Read after the redraw, because painting is what puts the measured size into the record.
    const std::int16_t width = env.doc().record(0).i16(kRecWidth), height = env.doc().record(0).i16(kRecHeight);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The record holds tenths of a millimetre and the shape holds dots. Converting between them
    // rounds, so a difference of one unit is allowed.
    EXPECT_NEAR(DotToMmFnSW(static_cast<std::int16_t>(s.x2 - s.x1), env.w().density), width, 1);
    EXPECT_TRUE(anyBlack(canvas.image(), s.x1, s.y1, s.x2, s.y2)) << "the digits are drawn";

    const CanvasShapeRec& empty = env.w().shapes[1];
    EXPECT_EQ(empty.shape, 4) << "data length 0 draws nothing";
    EXPECT_EQ(empty.x1, 0);
    EXPECT_EQ(empty.x2, 0);
}

Object boxObject(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, bool printed)
{
    // The 10 is the line width in tenths of a millimetre. The painter's shape record holds it
    // converted to dots, which the test below compares.
    return shapeObject(labelformat::kKindBox, 1, x, y, w, h, 10, printed);
}

TEST(Painters, NonPrintingBoxIsNotInTheImage)
{
    DesignerEnv env;
    env.openObjects({boxObject(100, 100, 200, 100, true), boxObject(500, 100, 200, 100, false)});
    env.w().zoom = 1.0;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    // The density counts dots per 10 mm and positions are tenths of a millimetre, so position * d
    // / 100 gives dots. At density 80 a position of 100, or 10 mm, becomes dot 80.
    const int d = env.w().density;
    EXPECT_TRUE(anyBlack(canvas.image(), 100 * d / 100, 100 * d / 100, 300 * d / 100, 200 * d / 100));
    // The area is two dots larger on each side than the box, so an outline shifted by rounding
    // would still be found.
    EXPECT_FALSE(anyBlack(canvas.image(), 500 * d / 100 - 2, 100 * d / 100 - 2, 700 * d / 100 + 2, 200 * d / 100 + 2));
    EXPECT_EQ(env.w().shapes[1].shape, 0) << "not hit while not printed";
    EXPECT_EQ(env.w().shapes[0].shape, 3);
    EXPECT_EQ(env.w().shapes[0].lineWidth, MmToDotFnSW(10, env.w().density));
}

// The repeat object of objects first-last: count, pitch (0.1 mm), direction.
Object repeatObject(std::uint16_t first, std::uint16_t last, std::uint16_t count, std::uint16_t pitch,
                    std::uint8_t direction)
{
    Object o = smallest(labelformat::kKindRepeat);
    // The first and last objects are numbered from 1, not by row: 2 and 3 mean rows 1 and 2. In
    // the record the pitch comes before the count, the reverse of this function's parameters.
    put16(o.record, 2, first);
    put16(o.record, 4, last);
    put16(o.record, 6, pitch);
    put16(o.record, 8, count);
    o.record[10] = static_cast<char>(direction);
    return o;
}

TEST(Painters, RepeatAddsShadedCopiesAndIsNeverHit)
{
    DesignerEnv env;
    // Row 0 lies outside the range on purpose, to show that it is not copied. Rows 1 and 2 are
    // repeated with a pitch of 100, or 10 mm, and a count of 4.
    env.openObjects({boxObject(0, 400, 50, 50, true), boxObject(20, 20, 50, 50, true), boxObject(20, 100, 50, 50, true),
                     repeatObject(2, 3, 4, 100, 1)});
    env.w().zoom = 1.0;
    env.w().colourOutput = true;  // grey copies show only in colour
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    const int d = env.w().density;
    // Five dots down from the corner and on the box's left edge, so the pixel belongs to the
    // outline and not to its empty inside. The original must stay pure black while its copies are
    // grey.
    const gdi::COLORREF original = gdi::getPixel(canvas.image().dc(), 20 * d / 100, 20 * d / 100 + 5);
    EXPECT_EQ(original, gdi::rgb(0, 0, 0));
    // The count includes the original, so 4 gives three copies. Their left edges lie at 120, 220
    // and 320 in tenths of a millimetre; a fourth would start at 20 + 4 * 100 = 420, which is
    // tested to be white.
    for (int copy = 1; copy < 4; ++copy)
        for (int y : {20, 100}) {
            const gdi::COLORREF c = gdi::getPixel(canvas.image().dc(), (20 + copy * 100) * d / 100, y * d / 100 + 5);
            EXPECT_NE(c, gdi::rgb(255, 255, 255)) << "copy " << copy << " at " << y;
            EXPECT_NE(c, gdi::rgb(0, 0, 0)) << "copies are shaded";
        }
    EXPECT_EQ(gdi::getPixel(canvas.image().dc(), 420 * d / 100, 25 * d / 100), gdi::rgb(255, 255, 255))
        << "no fourth copy";
    const CanvasShapeRec& r = env.w().shapes[3];
    // The shape number is not 0 here, unlike that of an object left undrawn. The corners at -1,
    // off the label, are what keep a click from finding it.
    EXPECT_EQ(r.shape, 1);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.y2, -1);
    // The box left of the range: its left edge, and no copy 10 mm on.
    EXPECT_EQ(gdi::getPixel(canvas.image().dc(), 1, 400 * d / 100 + 10), gdi::rgb(0, 0, 0));
    // One pitch to the right of the box in row 0, at the height where its own left edge was just
    // found black. A copy made by mistake would put its edge here.
    EXPECT_EQ(gdi::getPixel(canvas.image().dc(), 1 + 100 * d / 100, 400 * d / 100 + 10), gdi::rgb(255, 255, 255))
        << "objects outside the range have no copies";
}

// ---- dates ----

// Year, two-digit month and two-digit day: eight characters.
const std::string kYearMonthDay =
    "\x1B"
    "0"
    "\x1B"
    "9"
    "\x1B"
    "F";
struct DateCase {
    const char* name;
    std::uint16_t length;
    std::string shown;
    // The default serves the cases that give no format of their own. The literals are split after
    // each \x1B because a hex escape takes in every hex digit that follows, and 0, 9 and F are all
    // hex digits.
    std::string format = kYearMonthDay;
};
WMS_CASE_PRINTS_NAME(DateCase)
const DateCase kDates[] = {
    {"padded_with_two_blanks", 10, "20240309  "},
    {"cut_at_the_data_length", 6, "202403"},
    {"exactly_the_length", 8, "20240309"},
    // Separated, the month and day keep their two digits, as printed.
    {"slashed_pattern_zero_padded", 10, "2024/03/09",
     "\x1B"
     "0/"
     "\x1B"
     "9/"
     "\x1B"
     "F"},
};

class DateSamples : public ::testing::TestWithParam<DateCase> {};
TEST_P(DateSamples, SampleTimeInTheObjectsFormat)
{
    DesignerEnv env;
    Object o;
    o.kindSource = labelformat::kKindDateTime;
    o.flags = 0x80;
    o.dataLength = GetParam().length;
    const std::string& format = GetParam().format;
    o.record = labelformat::testing::textRecord({.face = cp932("ＭＳ ゴシック"), .length = GetParam().length});
    // The byte equals the format's length plus itself and the zero after it: the six characters of
    // kYearMonthDay give 8. It has to be worked out for each case, since the slashed format is
    // longer.
    o.record += static_cast<char>(format.size() + 2);
    o.record += '\0';
    o.record += format;
    env.openObjects({o});
    Canvas canvas(env.w(), &env.messages);
    // Day first, then month and year: 9, 3, 2024 is shown as 20240309. A fixed time keeps the
    // expected texts independent of the clock.
    canvas.sampleTime = {9, 3, 2024, 6, 15, 7, 8};
    // No redraw takes place; the sample text is asked for directly, so this checks its wording and
    // length and not its pixels.
    Painting p = canvas.painting(nullptr);
    EXPECT_EQ(dateSample(p, 0, GetParam().length), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Paint, DateSamples, ::testing::ValuesIn(kDates), platform::testing::CaseName{});

// ---- sub-label previews ----

TEST(SubLabels, PreviewNameFollowsTheWholePathSizeAndTime)
{
    platform::testing::TempDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    // Both files have the same name and content, so the folder is the only thing left in the
    // test's inputs to tell their previews apart on purpose.
    platform::testing::writeFile(dir / "a" / "part.fmt", "one");
    platform::testing::writeFile(dir / "b" / "part.fmt", "one");
    const fs::path tmp = dir / "tmp";
    const fs::path a = subLabelPreviewPath(tmp, dir / "a" / "part.fmt", 1, 0.5, "AB");
    const fs::path b = subLabelPreviewPath(tmp, dir / "b" / "part.fmt", 1, 0.5, "AB");
    EXPECT_NE(a, b) << "one base name in two folders";
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test. The part after the dash is left open, and it must carry what the readable part cannot,
    // such as the folder.
    EXPECT_EQ(a.filename().string().rfind("part0010500AB-", 0), 0u) << a;
    EXPECT_EQ(a.extension(), ".sub");
    EXPECT_EQ(a, subLabelPreviewPath(tmp, dir / "a" / "part.fmt", 1, 0.5, "AB")) << "stable";
    EXPECT_NE(a, subLabelPreviewPath(tmp, dir / "a" / "part.fmt", 1, 0.75, "AB")) << "another zoom";
    // The new text also differs in length, so the change shows even if both writes fall within one
    // tick of the file system's clock.
    platform::testing::writeFile(dir / "a" / "part.fmt", "edited, longer");
    EXPECT_NE(a, subLabelPreviewPath(tmp, dir / "a" / "part.fmt", 1, 0.5, "AB")) << "an edited sub-format";
}

// The sub-label record: set size, the member numbers and the path.
Object subLabelObject(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      const std::string& path, std::vector<std::uint16_t> members)
{
    Object o = smallest(labelformat::kKindSubLabel);
    o.flags = 0x80;
    // At least 300 bytes: the path starts at offset 40 and has 260 bytes after it. A smallest
    // record that is already longer keeps its size.
    std::string r = labelformat::testing::placed(std::max<std::size_t>(o.record.size(), 40 + 260), x, y);
    put16(r, 12, width);
    put16(r, 14, height);
    // Member numbers take two bytes each from offset 20, so no more than ten fit before the path
    // at offset 40. The caller has to keep to that; the loop does not check it.
    for (std::size_t i = 0; i < members.size(); ++i) put16(r, 20 + 2 * i, members[i]);
    labelformat::testing::putText(r, 40, path);
    o.record = r;
    return o;
}

TEST(SubLabels, SameSamplesAndZoomRenderOnceAndAnotherZoomAgain)
{
    DesignerEnv env;
    labelformat::testing::Spec sub;
    sub.sheetWidth = 300;
    sub.sheetHeight = 200;
    sub.objects = {boxObject(0, 0, 300, 200, true)};
    platform::testing::writeFile(env.dir / "sub.fmt", labelformat::testing::build(sub));
    Object member = textObject(0, 0, 0x20, 0x40, 4);
    member.flags = 0x40;  // a member: not printed itself
    // The member list names objects from 1, so {1} is the text in row 0. Its four-digit sample
    // becomes the data for the sub-label in row 1.
    env.openObjects({member, subLabelObject(100, 100, 300, 200, (env.dir / "sub.fmt").string(), {1})});
    std::vector<SubLabelRender> jobs;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    // Stands in for the real rendering and records each request. It must write a bitmap to the
    // target, because the second redraw can reuse the preview only if the file is there.
    canvas.renderPreview = [&](const SubLabelRender& r) {
        jobs.push_back(r);
        // The stream is a temporary, destroyed at the end of the statement. The file is therefore
        // flushed and closed before the function reports success and the canvas reads it.
        std::ofstream(r.target, std::ios::binary) << labelformat::testing::bmp(r.widthDots, r.heightDots, 0);
        return true;
    };
    env.w().zoom = 0.5;
    ASSERT_TRUE(canvas.redraw());
    // Nothing changed since the first redraw, so no second job may appear. The count is asserted,
    // not just expected, because jobs[0] is read below.
    ASSERT_TRUE(canvas.redraw());
    ASSERT_EQ(jobs.size(), 1u) << "the preview file is reused";
    std::uint8_t separator = 0, quote = 0;
    LoadStopParamFnV(&separator, &quote, nullptr);
    // The quote comes from the loaded settings and 0 means there is none. Building the expected
    // record from it keeps the test right for either setting.
    const std::string q = quote ? std::string(1, static_cast<char>(quote)) : std::string();
    EXPECT_EQ(jobs[0].record, q + "1234" + q) << "one member: no separator";
    EXPECT_EQ(jobs[0].format, env.dir / "sub.fmt");
    EXPECT_EQ(env.w().shapes[1].shape, 6);
    // The zoom is 0.5 here, yet x1 is the plain conversion of 100: shape records hold dots before
    // zooming, and the overlay applies the zoom later.
    EXPECT_EQ(env.w().shapes[1].x1, MmToDotFnSW(100, env.w().density));
    env.w().zoom = 0.75;
    ASSERT_TRUE(canvas.redraw());
    EXPECT_EQ(jobs.size(), 2u) << "another zoom, another preview";
}

TEST(SubLabels, AMissingSubFormatDrawsNothingAndKeepsTheBox)
{
    DesignerEnv env;
    env.openObjects({subLabelObject(100, 100, 300, 200, (env.dir / "gone.fmt").string(), {})});
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    int renders = 0;
    // The comma counts the call and then returns false. The count has to stay 0, so a missing
    // sub-format must be noticed before any rendering is asked for.
    canvas.renderPreview = [&](const SubLabelRender&) { return ++renders, false; };
    // Put in by hand as the box of an earlier painting. Without it, a box that was kept could not
    // be told from one that was never set.
    env.w().shapes[0] = {.shape = 6, .x1 = 1, .y1 = 2, .x2 = 3, .y2 = 4};
    ASSERT_TRUE(canvas.redraw());
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(env.w().shapes[0].x2, 3) << "the row keeps its previous box";
    EXPECT_FALSE(env.messages.errors.empty()) << "the load failure was shown";
}

// ---- the label image ----

TEST(LabelImageShapes, MonochromeHoldsTwiceTheSheetColourTheSheet)
{
    DesignerEnv env;
    env.doc().header().sheetWidth = 1000;
    env.doc().header().sheetHeight = 500;
    env.w().density = 80;
    // Turns the sheet size into dots, so the sheet and the density have to be set first. At
    // density 80 a sheet of 1000 by 500 is 800 by 400 dots.
    env.w().labelSizeFromSheet();
    LabelImageShape mono = labelImageShape(env.w());
    EXPECT_EQ(mono.width, 1600);
    EXPECT_EQ(mono.height, 800);
    EXPECT_EQ(mono.bitsPerPixel, 1);
    // Doubled to 1600 dots at one bit each, a row takes 200 bytes, and there are 800 rows.
    EXPECT_EQ(mono.bytes, 200u * 800u);
    // Set without calling labelSizeFromSheet again: the label's size in dots stays the same, and
    // only the image shape worked out from it changes.
    env.w().colourOutput = true;
    LabelImageShape colour = labelImageShape(env.w());
    EXPECT_EQ(colour.width, 800);
    EXPECT_EQ(colour.bitsPerPixel, 32);
    EXPECT_EQ(colour.bytes, 800u * 4u * 400u);
}

std::size_t bufFiles(const fs::path& folder)
{
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("Buf", 0) == 0) ++n;
    return n;
}

TEST(LabelImageShapes, FiveHundredMillimetresAtTwentyFourDotsMonochrome)
{
    DesignerEnv env;
    env.doc().header().sheetWidth = 5000;
    env.doc().header().sheetHeight = 5000;
    env.w().density = 240;
    env.w().labelSizeFromSheet();
    LabelImage image;
    image.folder = env.dir.path();
    ASSERT_EQ(image.CreateLabelBitmapFnBL(env.w(), &env.messages), 1);
    // 500 mm at 24 dots per mm is 12000 dots, doubled to 24000 for monochrome. At 8 dots to a byte
    // a row is 3000 bytes, and 24000 rows make 72,000,000.
    EXPECT_EQ(image.shape().width, 24000);
    EXPECT_EQ(image.shape().height, 24000);
    EXPECT_EQ(image.shape().bytes, 72000000u);
    EXPECT_EQ(image.rowBytes(), 3000u);
    // The far corner is writable and starts black (zero bits).
    EXPECT_EQ(image.bits()[image.shape().bytes - 1], 0);
    gdi::setPixel(image.dc(), 23999, 23999, gdi::rgb(255, 255, 255));
    // The last pixel of the bottom row sets the lowest bit of the last byte. This fixes the
    // storage order: rows run from top to bottom and the leftmost dot of a byte is its highest
    // bit.
    EXPECT_EQ(image.bits()[image.shape().bytes - 1], 0x01);
    // Counted while the image is still open and in use, not after its release.
    EXPECT_EQ(bufFiles(env.dir.path()), 0u) << "the file lives in the mapping only";
    EXPECT_TRUE(env.messages.errors.empty());
}

TEST(LabelImageShapes, AColourSheetBeyondTheCapIsRefusedWithNothingLeft)
{
    DesignerEnv env;
    env.doc().header().sheetWidth = 5000;
    env.doc().header().sheetHeight = 5000;
    env.w().density = 240;
    env.w().colourOutput = true;
    env.w().labelSizeFromSheet();
    // Makes sure the sheet really is over the cap: 12000 by 12000 dots at 4 bytes are 576,000,000.
    // If the limit were raised above that, the test would stop here and not fail misleadingly
    // further down.
    ASSERT_GT(labelImageShape(env.w()).bytes, kMaxLabelImageBytes);
    LabelImage image;
    image.folder = env.dir.path();
    EXPECT_EQ(image.CreateLabelBitmapFnBL(env.w(), &env.messages), 0);
    EXPECT_FALSE(image.valid());
    // Comparing the whole list also shows that the refusal is reported once and nothing else with
    // it.
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40003});
    EXPECT_EQ(bufFiles(env.dir.path()), 0u);
}

TEST(LabelImageShapes, AFolderThatCannotHoldTheFileRefusesWithNothingLeft)
{
    DesignerEnv env;
    env.doc().header().sheetWidth = 500;
    env.doc().header().sheetHeight = 500;
    env.w().labelSizeFromSheet();
    LabelImage image;
    image.folder = env.dir / "missing";
    EXPECT_EQ(image.CreateLabelBitmapFnBL(env.w(), &env.messages), 0);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40003});
    // The refusal must not create the folder either.
    EXPECT_FALSE(fs::exists(env.dir / "missing"));
}

// ---- clearing ----

struct ClearCase {
    const char* name;
    double zoom;
};
WMS_CASE_PRINTS_NAME(ClearCase)
const ClearCase kClears[] = {{"zoom_50", 0.5}, {"zoom_100", 1.0}, {"zoom_200", 2.0}, {"zoom_75", 0.75}};

class Clearing : public ::testing::TestWithParam<ClearCase> {};
TEST_P(Clearing, TwoByThreeSheetHasTheFirstCellWhiteTheRestHatched)
{
    DesignerEnv env;
    labelformat::FmtHeader& h = env.doc().header();
    h.sheetWidth = 1000;
    h.sheetHeight = 900;
    h.columns = 2;
    h.rows = 3;
    h.leftMargin = 30;
    h.topMargin = 20;
    h.rightMargin = 50;
    h.bottomMargin = 40;
    h.columnGap = 40;
    h.rowGap = 30;
    env.w().density = 80;
    env.w().labelSizeFromSheet();
    const double zoom = GetParam().zoom;
    LabelImage image;
    image.folder = env.dir.path();
    ASSERT_EQ(image.CreateLabelBitmapFnBL(env.w(), &env.messages), 1);
    image.ClearLabelImageFnV(env.w(), zoom);
    // Edges from the sheet by the same rule on all four sides.
    const auto edge = [&](int tenths) { return static_cast<int>(MmToDotFnSW(tenths, 80) * zoom); };
    const int left = edge(30), top = edge(20), right = edge(1000 - 50), bottom = edge(900 - 40);
    const int gx = edge(40), gy = edge(30);
    // Two columns share one gap and three rows share two. At zoom 1 the width is (760 - 24 - 32) /
    // 2 = 352 and the height (688 - 16 - 48) / 3 = 208. They stay fractional so that rounding
    // happens only at each position.
    const double cw = double(right - left - gx) / 2, ch = double(bottom - top - 2 * gy) / 3;
    const auto white = [&](int x, int y) { return gdi::getPixel(image.dc(), x, y) == gdi::rgb(255, 255, 255); };
    // The white cell, corner to corner.
    EXPECT_TRUE(white(left, top));
    EXPECT_TRUE(white(left + int(cw) - 1, top + int(ch) - 1));
    // Just outside it, the hatch: some black within a pattern period.
    const auto hatched = [&](int x, int y) {
        for (int dx = 0; dx < 4; ++dx)
            if (!white(x + dx, y)) return true;
        return false;
    };
    EXPECT_TRUE(hatched(left + int(cw) + gx + 4, top + 4)) << "second column";
    EXPECT_TRUE(hatched(left + 4, top + int(ch) + gy + 4)) << "second row";
    EXPECT_TRUE(hatched(2, 2)) << "the margin";
    // Dotted lines in the middle of the gaps.
    const int lineX = int(left + cw + gx / 2), lineY = int(top + ch + gy / 2);
    int dots = 0;
    for (int y = top; y < bottom; ++y) dots += white(lineX, y) ? 0 : 1;
    // A dotted line is black in only some of its pixels, so a quarter of the length is enough. A
    // blank gap would give 0.
    EXPECT_GT(dots, (bottom - top) / 4) << "the column gap's line";
    dots = 0;
    for (int x = left + 1; x < left + int(cw); ++x) dots += white(x, lineY) ? 0 : 1;
    EXPECT_GT(dots, int(cw) / 4) << "the row gap's line";
}
INSTANTIATE_TEST_SUITE_P(Paint, Clearing, ::testing::ValuesIn(kClears), platform::testing::CaseName{});

// Can share its suite name with the parameterised tests above, since those are registered with the
// prefix Paint/ and so form a suite of their own.
TEST(Clearing, GridDotsStrictlyInsideThePrintableArea)
{
    DesignerEnv env;
    labelformat::FmtHeader& h = env.doc().header();
    h.sheetWidth = 200;
    h.sheetHeight = 100;
    env.w().density = 80;
    env.w().grid = {.pitchX = 50, .pitchY = 50, .flags = 1};
    env.w().labelSizeFromSheet();
    LabelImage image;
    image.folder = env.dir.path();
    ASSERT_EQ(image.CreateLabelBitmapFnBL(env.w(), &env.messages), 1);
    image.ClearLabelImageFnV(env.w(), 1.0);
    // Collected row by row from left to right, so the expected list has to be in that order.
    // Comparing the whole list also proves that no other pixel in the area is black: dots on the
    // edges at 0, 80 and 160 are left out.
    std::vector<std::pair<int, int>> black;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            if (gdi::getPixel(image.dc(), x, y) == gdi::rgb(0, 0, 0)) black.emplace_back(x, y);
    // 5 mm at 8 dots per mm: 40 dots; inside 160 x 80: x 40, 80, 120 and y 40.
    EXPECT_EQ(black, (std::vector<std::pair<int, int>>{{40, 40}, {80, 40}, {120, 40}}));
}

// ---- every barcode and 2-D sample read off the image ----

struct SymbolCase {
    const char* name;
    Object object;
    std::string zbarFormat, zxingFormat, text;  // empty zbar format: zbarimg does not read the kind
};
WMS_CASE_PRINTS_NAME(SymbolCase)

Object codeObject(std::uint8_t kind, std::uint8_t type, std::uint16_t length, std::uint16_t module,
                  std::uint16_t charType)
{
    Object o;
    o.kindSource = ks(kind, 0x20);
    o.flags = static_cast<std::uint16_t>(0x80 | charType);
    o.dataLength = length;
    std::string r = labelformat::testing::codeRecord(
        {.x = 100, .y = 100, .type = type, .module = module, .barHeight = 120, .length = length});
    if (kind != labelformat::kKindBarcode) {
        // Kinds other than the barcode do not use the record built above. They get a 64-byte one,
        // with the module size at offset 20 and the data length at 24.
        r = labelformat::testing::placed(64, 100, 100);
        put16(r, 20, module);
        put16(r, 24, length);
        r[33] = kind == labelformat::kKindPdf417 ? 0 : 1;
    }
    o.record = r + std::string("P\0", 2);
    return o;
}

std::vector<SymbolCase> symbolCases()
{
    // The texts are plain literals and not cp932() bytes, because they are compared with what the
    // readers report. The lengths still count double-byte data: 7 bytes are three such characters
    // and one letter.
    return {
        {"code128_13_digits", codeObject(labelformat::kKindBarcode, 8, 13, 375, 0x40), "CODE-128", "Code128",
         "1234567890123"},
        {"qr_5_bytes", codeObject(labelformat::kKindQrCode, 0, 5, 500, 0x20), "QR-Code", "QRCode", "ああA"},
        {"pdf417_6_bytes", codeObject(labelformat::kKindPdf417, 0, 6, 250, 0x20), "", "PDF417", "あああ"},
        {"datamatrix_7_bytes", codeObject(labelformat::kKindDataMatrix, 0, 7, 500, 0x20), "", "DataMatrix", "あああA"},
    };
}

class SymbolSamples : public ::testing::TestWithParam<SymbolCase> {
protected:
    // Runs once before the first case of the suite, so the library is loaded before any QR code is
    // painted and not again for each symbol.
    static void SetUpTestSuite() { LoadQRMakerDLL(); }
};
TEST_P(SymbolSamples, ReadByBothReaders)
{
    // A missing reader fails the test instead of skipping it, so a machine without the tools
    // cannot pass unnoticed.
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    DesignerEnv env;
    Spec spec;
    spec.objects = {GetParam().object};
    spec.sheetWidth = 1000;
    spec.sheetHeight = 1000;
    env.open(spec);
    env.w().zoom = 1.0;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(env.messages.errors.empty()) << env.messages.errors.front();
    const CanvasShapeRec& s = env.w().shapes[0];
    // The low five bits of kindSource are the kind, and the painter uses that as the shape number;
    // the mask removes the source.
    EXPECT_EQ(s.shape, GetParam().object.kindSource & 0x1F);
    // An undrawn object has a box of no width, and there would be no region to write out for the
    // readers.
    ASSERT_NE(s.x2, s.x1);
    const std::string png = (env.dir / "symbol.pgm").string();
    // The corners may come in either order, so the region is taken from the smaller ones and the
    // absolute differences.
    ASSERT_TRUE(writeRegion(canvas.image(), std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::abs(s.x2 - s.x1),
                            std::abs(s.y2 - s.y1), png));
    std::vector<std::pair<std::string, std::string>> byZxing, byZbar;
    for (const auto& r : cubemark::testing::zxing(png)) byZxing.emplace_back(r.format, r.text);
    // The whole list is compared, so the image must hold exactly one symbol, with the right format
    // and text.
    EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{GetParam().zxingFormat, GetParam().text}}));
    if (!GetParam().zbarFormat.empty()) {
        for (const auto& r : cubemark::testing::zbar(png)) byZbar.emplace_back(r.format, r.text);
        EXPECT_EQ(byZbar, (std::vector<std::pair<std::string, std::string>>{{GetParam().zbarFormat, GetParam().text}}));
    }
}
INSTANTIATE_TEST_SUITE_P(Paint, SymbolSamples, ::testing::ValuesIn(symbolCases()), platform::testing::CaseName{});

// ---- the overlay drawn from the state ----

namespace overlay {

using Item = OverlayItem;
using P = gdi::Point;

struct OverlayCase {
    const char* name;
    CanvasShapeRec shape;
    bool moved;
    double zoom;
    std::int32_t scroll;
    // Expected items as (kind, colour, points) with points in dots: the
    // test converts them as the canvas does.
    std::vector<std::pair<Item::Kind, std::vector<P>>> items;
};
WMS_CASE_PRINTS_NAME(OverlayCase)

constexpr std::uint8_t kSel = kShapeSelected;
// Handles are listed in drawing order: the corners clockwise from the top left, then the middles
// of the top, bottom, left and right sides. A line has two handles, and a text box of no width has
// three, one at each end and one between.
const OverlayCase kOverlays[] = {
    {"box_at_rest_eight_handles",
     {.shape = 3, .flags = kSel, .x1 = 100, .y1 = 50, .x2 = 300, .y2 = 150},
     false,
     1.0,
     0,
     {{Item::Handle, {{100, 50}}},
      {Item::Handle, {{300, 50}}},
      {Item::Handle, {{300, 150}}},
      {Item::Handle, {{100, 150}}},
      {Item::Handle, {{200, 50}}},
      {Item::Handle, {{200, 150}}},
      {Item::Handle, {{100, 100}}},
      {Item::Handle, {{300, 100}}}}},
    {"line_two_handles_at_zoom_2",
     {.shape = 15, .flags = kSel, .x1 = 10, .y1 = 20, .x2 = 110, .y2 = 60},
     false,
     2.0,
     30,
     {{Item::Handle, {{10, 20}}}, {Item::Handle, {{110, 60}}}}},
    {"vertical_text_three_handles",
     {.shape = 1, .flags = kSel, .x1 = 40, .y1 = 10, .x2 = 40, .y2 = 90},
     false,
     0.5,
     0,
     {{Item::Handle, {{40, 10}}}, {Item::Handle, {{40, 50}}}, {Item::Handle, {{40, 90}}}}},
    {"moved_box_red_rectangle",
     {.shape = 3, .flags = kSel, .x1 = 100, .y1 = 50, .x2 = 300, .y2 = 150},
     true,
     0.5,
     10,
     {{Item::Rectangle, {{100, 50}, {300, 150}}}}},
    {"moved_circle_red_ellipse",
     {.shape = 17, .flags = kSel, .x1 = 0, .y1 = 0, .x2 = 80, .y2 = 60},
     true,
     1.0,
     0,
     {{Item::Ellipse, {{0, 0}, {80, 60}}}}},
    {"moved_flat_text_red_line",
     {.shape = 1, .flags = kSel, .x1 = 5, .y1 = 70, .x2 = 95, .y2 = 70},
     true,
     2.0,
     0,
     {{Item::Line, {{5, 70}, {95, 70}}}}},
    {"unselected_nothing", {.shape = 3, .flags = 0, .x1 = 1, .y1 = 1, .x2 = 50, .y2 = 50}, false, 1.0, 0, {}},
    {"no_shape_nothing", {.shape = 0, .flags = kSel, .x1 = 1, .y1 = 1, .x2 = 50, .y2 = 50}, false, 1.0, 0, {}},
};

class Overlays : public ::testing::TestWithParam<OverlayCase> {};
TEST_P(Overlays, OutlinesAndHandlesInWindowPixels)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10)});
    const OverlayCase& c = GetParam();
    Workspace& w = env.w();
    w.zoom = c.zoom;
    w.scrollX = c.scroll;
    // Half the horizontal scroll, so a mix-up of the two axes shows in any case that scrolls.
    w.scrollY = c.scroll / 2;
    // Filled in by hand, with no painting: the overlay is worked out from the shape record, the
    // workspace and the overlay state alone.
    w.shapes[0] = c.shape;
    // Zooms, drops the fraction, takes off the scroll and adds a border of 12 pixels. At zoom 2
    // and scroll 30 the line's end (110, 60) becomes 220 - 30 + 12 = 202 and 120 - 15 + 12 = 117.
    const auto px = [&](P d) {
        return P{static_cast<std::int32_t>(d.x * c.zoom) - w.scrollX + 12,
                 static_cast<std::int32_t>(d.y * c.zoom) - w.scrollY + 12};
    };
    CanvasOverlay state;
    state.moved = c.moved;
    const std::vector<Item> items = overlayItems(w, state, {800, 600});
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, c.items[i].first) << i;
        EXPECT_EQ(items[i].colour, c.moved ? gdi::rgb(255, 0, 0) : gdi::rgb(0, 0, 0)) << i;
        std::vector<P> expected;
        for (const P& d : c.items[i].second) {
            const P p = px(d);
            if (items[i].kind == Item::Handle) {
                // The 3 pixels are added after the conversion, so a handle keeps its size at every
                // zoom. The one at (202, 117) runs from (199, 114) to (205, 120).
                expected.push_back({p.x - 3, p.y - 3});
                expected.push_back({p.x + 3, p.y + 3});
            } else {
                expected.push_back(p);
            }
        }
        std::vector<P> got(items[i].points.begin(), items[i].points.end());
        EXPECT_EQ(got.size(), expected.size()) << i;
        // Stops at the shorter list, so a wrong number of points is reported by the check above
        // without reading past the end.
        for (std::size_t k = 0; k < std::min(got.size(), expected.size()); ++k) {
            EXPECT_EQ(got[k].x, expected[k].x) << i << "/" << k;
            EXPECT_EQ(got[k].y, expected[k].y) << i << "/" << k;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Canvas, Overlays, ::testing::ValuesIn(kOverlays), platform::testing::CaseName{});

struct CrossCase {
    const char* name;
    int hitPart;
    // The middle of a side shows only the line that runs along that side: the left and right ones
    // the vertical line, the top and bottom ones the horizontal. A corner or the body shows both.
    bool across, down;
};
WMS_CASE_PRINTS_NAME(CrossCase)
const CrossCase kCrosses[] = {
    {"body_both", 1, true, true},      {"left_middle_no_line_across", 10, false, true},
    {"right_middle", 11, false, true}, {"top_middle_no_line_down", 8, true, false},
    {"bottom_middle", 9, true, false}, {"corner_both", 4, true, true},
};
class Crosshair : public ::testing::TestWithParam<CrossCase> {};
TEST_P(Crosshair, LinesAcrossTheWholeWindow)
{
    DesignerEnv env;
    CanvasOverlay state;
    state.crosshair = true;
    state.crosshairAt = {300, 200};
    state.hitPart = GetParam().hitPart;
    const std::vector<Item> items = overlayItems(env.w(), state, {800, 600});
    bool across = false, down = false;
    for (const Item& i : items) {
        ASSERT_EQ(i.kind, Item::CrossLine);
        ASSERT_EQ(i.points.size(), 2u);
        if (i.points[0].y == 200 && i.points[1].y == 200 && i.points[0].x == 0 && i.points[1].x == 800) across = true;
        if (i.points[0].x == 300 && i.points[1].x == 300 && i.points[0].y == 0 && i.points[1].y == 600) down = true;
    }
    EXPECT_EQ(across, GetParam().across);
    EXPECT_EQ(down, GetParam().down);
    // The loop only notes that each line was seen; this count rules out doubled or extra items.
    EXPECT_EQ(items.size(), std::size_t(GetParam().across) + std::size_t(GetParam().down));
}
INSTANTIATE_TEST_SUITE_P(Canvas, Crosshair, ::testing::ValuesIn(kCrosses), platform::testing::CaseName{});

TEST(Overlays, CrosshairToggleFollowsItsStateAndWaitsOutAnAreaSelection)
{
    CanvasOverlay state;
    // The result says whether the state changed. A second request to show returns false and keeps
    // the first position, so the crosshair is not moved through this function while visible.
    EXPECT_TRUE(ToggleCrosshairFnV(state, true, {10, 20}));
    EXPECT_TRUE(state.crosshair);
    EXPECT_EQ(state.crosshairAt.x, 10);
    EXPECT_FALSE(ToggleCrosshairFnV(state, true, {30, 40})) << "already shown";
    EXPECT_EQ(state.crosshairAt.x, 10);
    // While an area is being selected the call is refused and the crosshair stays. The same
    // request succeeds once the mode is off.
    state.areaMode = true;
    EXPECT_FALSE(ToggleCrosshairFnV(state, false, {0, 0}));
    EXPECT_TRUE(state.crosshair) << "an area selection leaves it";
    state.areaMode = false;
    EXPECT_TRUE(ToggleCrosshairFnV(state, false, {0, 0}));
    EXPECT_FALSE(state.crosshair);
}

TEST(Overlays, APolygonShowsItsVerticesAndWhileMovingItsOutlineAtTheOffset)
{
    DesignerEnv env;
    Object poly = smallest(labelformat::kKindPolygon);
    poly.flags = 0x80;
    // The vertices follow a 64-byte head, four bytes each with x before y, and their number is at
    // offset 16. Three vertices need 12 more bytes.
    poly.record.resize(64 + 3 * 4, '\0');
    put16(poly.record, 16, 3);
    const std::int16_t xs[] = {100, 300, 200}, ys[] = {100, 100, 250};
    for (int i = 0; i < 3; ++i) {
        put16(poly.record, 64 + 4 * i, static_cast<std::uint16_t>(xs[i]));
        put16(poly.record, 64 + 4 * i + 2, static_cast<std::uint16_t>(ys[i]));
    }
    env.openObjects({poly});
    // Only the left margin is set, so x values move by 20 while y values stay: the vertices are
    // found at 120, 320 and 220.
    env.doc().header().leftMargin = 20;
    env.w().zoom = 1.0;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    const std::uint16_t d = env.w().density;
    const CanvasShapeRec& s = env.w().shapes[0];
    EXPECT_EQ(s.shape, 18);
    EXPECT_EQ(s.vertexCount, 3);
    EXPECT_EQ(s.x1, MmToDotFnSW(120, d)) << "the bounding box, margins included";
    EXPECT_EQ(s.x2, MmToDotFnSW(320, d));
    EXPECT_EQ(s.y2, MmToDotFnSW(250, d));
    // Needed before asking for the overlay, since an object that is not selected gives no items.
    env.w().select(0, true);
    CanvasOverlay state;
    std::vector<Item> items = overlayItems(env.w(), state, {800, 600});
    // One handle for each vertex, and none for the corners or sides of the bounding box.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].points[0].x, MmToDotFnSW(220, d) + 12 - 3);
    EXPECT_EQ(items[2].points[0].y, MmToDotFnSW(250, d) + 12 - 3);
    state.moved = true;
    // Different amounts and signs for x and y, so a swapped or negated offset would not pass.
    state.polygonOffset = {7, -5};
    items = overlayItems(env.w(), state, {800, 600});
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, Item::Polyline);
    // Three vertices give four points, as the outline returns to the first one. The handles are
    // gone while the polygon moves.
    ASSERT_EQ(items[0].points.size(), 4u) << "closed";
    EXPECT_EQ(items[0].points[0].x, MmToDotFnSW(120, d) + 7 + 12);
    EXPECT_EQ(items[0].points[0].y, MmToDotFnSW(100, d) - 5 + 12);
    EXPECT_EQ(items[0].points[3].x, items[0].points[0].x);
}

}  // namespace overlay

}  // namespace
}  // namespace designer::testing
