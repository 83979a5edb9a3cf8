/*
 * Checks how shapes get from the canvas into the document, with the dialogs answered by functions
 * in place of controls. The parameterised tests run an edit through the frame: the answer changes
 * the session's working shape, and the edit then writes the records that are compared. Other tests
 * call the accept functions directly with a bare record, or encode and decode records to fix the
 * byte offsets. The last suite opens finished lines with captions and expects an unchanged OK to
 * give back the same bytes. The density and the drawn shape have to be set before a new shape is
 * edited.
 */
#include "designer/shapes.h"
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <functional>

namespace designer::testing {
namespace {

using namespace labelformat;

struct LineAt {
    std::uint8_t kind;
    std::int16_t x, y, w, h;
};

// A new shape drawn on the canvas and its dialog's answer, at 100 dots per
// 10 mm (a dot is 0.1 mm).
struct ShapeCase {
    const char* name;
    std::uint8_t kind;
    DrawnShape drawn;
    // Plays the user's part between the opening of the dialog and its OK. Leaving the work
    // untouched means accepting the shape as drawn.
    std::function<void(ShapeWork&, RecordingMessages&)> dialog;
    const char* opened;
    // The drawn shape comes first, then the lines its grid adds: those between rows, then those
    // between columns.
    std::vector<LineAt> objects;  // every object after OK, in order
    std::vector<std::uint16_t> messages = {};
    // Runs on the decoded first record, so a case that sets it must also expect at least one
    // object.
    std::function<void(const ShapeObjectRec&)> first = {};
};
WMS_CASE_PRINTS_NAME(ShapeCase)

class NewShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(NewShape, DrawnThroughItsDialog)
{
    const ShapeCase& c = GetParam();
    DesignerEnv env;
    env.openObjects({});
    env.w().density = 100;
    env.w().NewShapeRect = c.drawn;
    // Called when the edit opens its dialog. The work is changed in a local variable and has to be
    // put back with setShapeWork before Ok is returned, or the edit would not see the changes.
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        ShapeWork work = shapeWork(s);
        c.dialog(work, env.messages);
        setShapeWork(s, work);
        return DialogResult::Ok;
    };
    // The row equals the number of objects, here 0, and a kind is given: that makes a new object.
    // An existing one is opened by its row with kind 0.
    env.frame.edit().EditObjectFnV(0, c.kind);
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{c.opened});
    EXPECT_EQ(env.messages.errors, c.messages);
    // The loop indexes the entries by the expected rows, so a wrong count must end the test first.
    ASSERT_EQ(env.doc().count(), c.objects.size());
    for (std::size_t row = 0; row < c.objects.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const LineAt& e = c.objects[row];
        EXPECT_EQ(env.doc().entries()[row].kind(), e.kind);
        const ShapeObjectRec s = decodeShape(env.doc().record(row).bytes());
        EXPECT_EQ(s.x, e.x);
        EXPECT_EQ(s.y, e.y);
        EXPECT_EQ(s.width, e.w);
        EXPECT_EQ(s.height, e.h);
        // No case here has a caption or polygon points, so each object is exactly one shape record
        // long.
        EXPECT_EQ(env.doc().entries()[row].recordSize, kShapeBytes);
    }
    if (c.first) c.first(decodeShape(env.doc().record(0).bytes()));
}

// A square-cornered box with the thinnest line, as a base for cases that change one or two values.
LineBoxTyped plainBox()
{
    return {.radius = 0, .lineType = 0, .lineWidth = 1};
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, NewShape,
    ::testing::Values(
        ShapeCase{.name = "ZeroHeightBoxIsAStraightLine",
                  .kind = kKindBox,
                  .drawn = {.x = 100, .y = 100, .width = 200, .height = 0},
                  .dialog = [](ShapeWork&, RecordingMessages&) {},
                  .opened = "DIALOG_BOX",
                  .objects = {{kKindLine, 100, 100, 200, 0}},
                  .first = [](const ShapeObjectRec& s) { EXPECT_EQ(s.flags & kShapeTypeMask, kShapeStraight); }},
        ShapeCase{.name = "ThreeByTwoBoxAddsItsLinesBehindIt",
                  .kind = kKindBox,
                  .drawn = {.x = 400, .y = 300, .width = -300, .height = -200},
                  .dialog =
                      [](ShapeWork& w, RecordingMessages& m) {
                          // The box is drawn from its lower right corner with a negative extent
                          // and stored from the upper left: 400 - 300 = 100 and 300 - 200 = 100,
                          // with both sides positive. The dividing lines are placed from that
                          // corner, at y = 166 and 233 and at x = 250.
                          LineBoxTyped t = plainBox();
                          t.rows = 3;
                          t.columns = 2;
                          acceptLineBox(w.shape, true, t, m);
                      },
                  .opened = "DIALOG_BOX",
                  .objects = {{kKindBox, 100, 100, 300, 200},
                              {kKindLine, 100, 166, 300, 0},
                              {kKindLine, 100, 233, 300, 0},
                              {kKindLine, 250, 100, 0, 200}},
                  .first =
                      [](const ShapeObjectRec& s) {
                          EXPECT_EQ(s.madeByDialog, 1);
                          EXPECT_EQ(s.rows, 3);
                          EXPECT_EQ(s.columns, 2);
                      }},
        ShapeCase{.name = "CornerRadiusLimitedToHalfTheSmallerSide",
                  .kind = kKindBox,
                  .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
                  .dialog =
                      [](ShapeWork& w, RecordingMessages& m) {
                          LineBoxTyped t = plainBox();
                          // Half the smaller side of 200 x 100 is 50, so the typed 500 is cut to
                          // 50 without a message.
                          t.radius = 500;
                          acceptLineBox(w.shape, true, t, m);
                      },
                  .opened = "DIALOG_BOX",
                  .objects = {{kKindBox, 0, 0, 200, 100}},
                  .first = [](const ShapeObjectRec& s) { EXPECT_EQ(s.value16, 50); }},
        ShapeCase{
            .name = "TrueCircleKeepsTheHeightsSign",
            .kind = kKindCircle,
            .drawn = {.x = 100, .y = 300, .width = 300, .height = -200},
            .dialog =
                [](ShapeWork& w, RecordingMessages& m) {
                    // The height takes the size of the width but keeps its own sign, so the circle
                    // still extends upwards from y = 300.
                    acceptCircle(w.shape, {.style = 0, .lineWidth = 1, .trueCircle = true}, m);
                },
            .opened = "DIALOG_CIRCLE",
            .objects = {{kKindCircle, 100, 300, 300, -300}},
            .first =
                [](const ShapeObjectRec& s) {
                    // Style 0 of the dialog is stored as 4 in the style bits, not as 0.
                    EXPECT_EQ(s.flags & (kShapeTrueCircle | kCircleStyleMask), kShapeTrueCircle | 4u);
                    EXPECT_EQ(s.endAngle, 3600);
                }},
        ShapeCase{
            .name = "FilledDashedBoxDrawnThin",
            .kind = kKindBox,
            .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
            .dialog =
                [](ShapeWork& w, RecordingMessages& m) {
                    // The line type alone is not enough for the message: the next case has the
                    // same type and width without the fill and keeps its width of 5.
                    acceptLineBox(w.shape, true, {.lineType = 1, .lineWidth = 5, .fill = true}, m);
                },
            .opened = "DIALOG_BOX",
            .objects = {{kKindBox, 0, 0, 200, 100}},
            .messages = {40192},
            .first =
                [](const ShapeObjectRec& s) {
                    // Only the width is forced to 1; the chosen line type and the fill are kept.
                    EXPECT_EQ(s.lineWidth, 1);
                    EXPECT_EQ(s.lineType, 1);
                    EXPECT_TRUE(s.flags & kShapeFill);
                }},
        ShapeCase{
            .name = "UnfilledDashedBoxKeepsItsWidth",
            .kind = kKindBox,
            .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
            .dialog = [](ShapeWork& w,
                         RecordingMessages& m) { acceptLineBox(w.shape, true, {.lineType = 1, .lineWidth = 5}, m); },
            .opened = "DIALOG_BOX",
            .objects = {{kKindBox, 0, 0, 200, 100}},
            .first = [](const ShapeObjectRec& s) { EXPECT_EQ(s.lineWidth, 5); }},
        ShapeCase{
            .name = "DashedCircleDrawnThin",
            .kind = kKindCircle,
            .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
            .dialog =
                [](ShapeWork& w, RecordingMessages& m) {
                    // Unlike a box, a circle needs no fill for this: a line type other than 0 with
                    // width 3 already gives the message and width 1.
                    acceptCircle(w.shape, {.style = 3, .lineType = 2, .lineWidth = 3}, m);
                },
            .opened = "DIALOG_CIRCLE",
            .objects = {{kKindCircle, 0, 0, 200, 100}},
            .messages = {40192},
            .first =
                [](const ShapeObjectRec& s) {
                    EXPECT_EQ(s.lineWidth, 1);
                    // Style 3 is stored as the open arc flag with no other style bit set.
                    EXPECT_EQ(s.flags & (kCircleOpenArc | kCircleStyleMask), kCircleOpenArc);
                }}),
    platform::testing::CaseName());

// Gives the fields distinct values and reads them back at fixed offsets, so that moving or
// swapping fields in the encoder shows up. Files hold these bytes, and the offsets must not
// change.
TEST(ShapeRecords, AtTheirOffsets)
{
    ShapeObjectRec s;
    s.flags = 0x11223344;
    s.x = -5;
    s.width = 300;
    s.lineWidth = 7;
    s.value16 = -900;
    s.endAngle = 1800;
    s.colour = 0xA0B0C0;
    s.madeByDialog = 1;
    s.rows = 3;
    s.columns = 2;
    const std::string b = encodeShape(s);
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(get32(b, 0), 0x11223344u);
    // Minus 5 as a 16-bit two's complement number: 0x10000 - 5 = 0xFFFB.
    EXPECT_EQ(get16(b, 4), 0xFFFB);
    EXPECT_EQ(get16(b, 8), 300);
    EXPECT_EQ(get16(b, 14), 7);
    // This field is signed, and get16 returns the bare bits, so they are cast before the
    // comparison.
    EXPECT_EQ(static_cast<std::int16_t>(get16(b, 16)), -900);
    EXPECT_EQ(get16(b, 18), 1800);
    EXPECT_EQ(get32(b, 20), 0xA0B0C0u);
    EXPECT_EQ(b[28], 1);
    EXPECT_EQ(b[29], 3);
    EXPECT_EQ(b[30], 2);
    // Decoding and encoding again must give the same 64 bytes, so no field set above gets lost on
    // the way.
    EXPECT_EQ(encodeShape(decodeShape(b)), b);

    CaptionTextRec c;
    c.word = 0x21;
    c.size = 120;
    std::strcpy(c.face, "IPAGothic");
    c.colour = 0x0000FF;
    c.dataLength = 9;
    c.rotation = 3;
    c.charset = 128;
    const std::string cb = encodeCaption(c);
    ASSERT_EQ(cb.size(), 128u);
    EXPECT_EQ(get16(cb, 0), 0x21);
    EXPECT_EQ(get16(cb, 2), 120);
    EXPECT_EQ(cb.substr(8, 9), "IPAGothic");
    EXPECT_EQ(get32(cb, 40), 0xFFu);
    // Not set above: 100 is the default a new caption record starts with.
    EXPECT_EQ(get16(cb, 48), 100);
    EXPECT_EQ(get16(cb, 54), 9);
    EXPECT_EQ(get16(cb, 76), 3);
    // Where char is signed this byte would read as -128, hence the cast.
    EXPECT_EQ(static_cast<std::uint8_t>(cb[79]), 128);
    EXPECT_EQ(encodeCaption(decodeCaption(cb)), cb);
}

TEST(ShapeDialogs, CaptionWithoutDataAsksFirst)
{
    RecordingMessages m;
    // The replies are used in order: 7 turns the empty caption down and 6 accepts it. Length 4
    // asks nothing, which is why only two questions are recorded after three calls.
    m.answers = {7, 6};
    EXPECT_FALSE(acceptCaptionLength(0, m));
    EXPECT_TRUE(acceptCaptionLength(0, m));
    EXPECT_TRUE(acceptCaptionLength(4, m));
    EXPECT_EQ(m.asked, (std::vector<std::uint16_t>{50016, 50016}));
}

TEST(ShapeDialogs, GridOfABoxLimitedToFifty)
{
    RecordingMessages m;
    ShapeObjectRec s;
    s.width = 100;
    s.height = 100;
    // Both counts are brought into the range 1 to 50: 0 rows become 1 and 80 columns become 50.
    acceptLineBox(s, true, {.rows = 0, .columns = 80}, m);
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(s.columns, 50);
}

TEST(NewShape, GridThatDoesNotFitLeavesTheDocumentAlone)
{
    DesignerEnv env;
    Spec spec;
    // Four texts of 32000 bytes fill the document with 128000 bytes, leaving too little room for
    // the grid.
    for (int i = 0; i < 4; ++i) {
        Object text = smallest(kKindText);
        text.record.resize(32000, 'A');
        text.record.back() = '\0';
        // The length leaves out 129 bytes, the 128 before the text and its closing zero: 32000 -
        // 129 = 31871.
        text.dataLength = static_cast<std::uint16_t>(text.record.size() - 129);
        spec.objects.push_back(text);
    }
    env.open(spec);
    env.w().density = 100;
    // A copy of all the bytes, taken before the edit, to show afterwards that nothing was written.
    const std::string before = env.doc().data();
    env.w().NewShapeRect = {.x = 0, .y = 0, .width = 500, .height = 500};
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        ShapeWork work = shapeWork(s);
        // A 50 x 50 grid needs the box and 49 + 49 lines, 99 records of 64 bytes or 6336 bytes in
        // all.
        acceptLineBox(work.shape, true, {.rows = 50, .columns = 50}, env.messages);
        setShapeWork(s, work);
        return DialogResult::Ok;
    };
    env.frame.edit().EditObjectFnV(4, kKindBox);
    // One message, and neither the box nor part of its lines stays behind: the shape and its grid
    // are added together or not at all.
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40013});
    EXPECT_EQ(env.doc().count(), 4u);
    EXPECT_EQ(env.doc().data(), before);
}

TEST(NewShape, PolygonTakesTheCanvasPoints)
{
    DesignerEnv env;
    env.openObjects({});
    env.w().density = 100;
    env.w().NewShapeRect = {.x = 110, .y = 120, .points = {{110, 120}, {300, 120}, {200, 260}}};
    // No answer is set here, so the recording dialogs accept the polygon as drawn.
    env.frame.edit().EditObjectFnV(0, kKindPolygon);
    ASSERT_EQ(env.doc().count(), 1u);
    const auto r = env.doc().record(0);
    ASSERT_EQ(r.size(), 64u + 12u);
    EXPECT_EQ(r.u16(16), 3);
    // Point i has its x at 64 + 4 * i and its y two bytes later, so the second y is at 70 and the
    // third point at 72 and 74.
    EXPECT_EQ(r.i16(64), 110);
    EXPECT_EQ(r.i16(70), 120);
    EXPECT_EQ(r.i16(72), 200);
    EXPECT_EQ(r.i16(74), 260);
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{"DIALOG_POLYGON"});
}

TEST(NewShape, NewFormatResetsTheShapeDefaults)
{
    DesignerEnv env;
    env.openObjects({});
    env.w().density = 100;
    env.w().NewShapeRect = {.x = 0, .y = 0, .width = 100, .height = 100};
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        ShapeWork work = shapeWork(s);
        work.shape.lineWidth = 40;
        work.shape.colour = 0xFF;
        setShapeWork(s, work);
        return DialogResult::Ok;
    };
    env.frame.edit().EditObjectFnV(0, kKindBox);
    // The box's line width has become the default for the other shapes as well: the working copy
    // of a line now has it.
    EXPECT_EQ(decodeShape(env.frame.edit().workingCopy(kKindLine)).lineWidth, 40);
    // Marks the document as unchanged, so the new format starts with no edits pending.
    env.doc().SetChangedFnV(false);
    env.frame.FmtCommandFnV(2022);  // a new format
    const ShapeObjectRec s = decodeShape(env.frame.edit().workingCopy(kKindBox));
    EXPECT_EQ(s.lineWidth, 1);
    EXPECT_EQ(s.colour, 0u);
    // The reset gives back the kind's own flags along with the common defaults for width, colour
    // and end angle.
    EXPECT_EQ(s.flags, kShapeBox);
    EXPECT_EQ(s.endAngle, 3600);
    // In a working copy the caption follows the 64 shape bytes, so it is cut off there before
    // decoding.
    EXPECT_EQ(decodeCaption(env.frame.edit().workingCopy(kKindCircle).substr(64)).scaleX, 100);
}

}  // namespace
}  // namespace designer::testing

namespace designer::testing {
namespace {

// The source bits go into both the entry's kind and the caption's word. The length is stored as
// given and not worked out from the part: PROMPT with its zero is 7 bytes, yet its length is 8.
struct CaptionedCase {
    const char* name;
    std::uint16_t source;
    std::uint16_t entryFlags;
    std::string part;
    std::uint16_t length = 8;
};
WMS_CASE_PRINTS_NAME(CaptionedCase)

class ExistingCaptioned : public ::testing::TestWithParam<CaptionedCase> {};

// A line with a caption of each source, opened and accepted unchanged:
// the same bytes come back.
TEST_P(ExistingCaptioned, WrittenBackUnchanged)
{
    const CaptionedCase& c = GetParam();
    ShapeObjectRec shape;
    shape.flags = kShapeLine | kShapeCaption;
    shape.x = 10;
    shape.width = 200;
    shape.lineWidth = 3;
    CaptionTextRec caption;
    // For the reference case this gives 1 | 0x40 = 0x41.
    caption.word = static_cast<std::uint16_t>(1 | c.source);
    caption.entryFlags = 0x80 | 0x2;
    // The same length stands in the caption and in the entry, and both must come back unchanged.
    caption.dataLength = c.length;
    // A fixed caption carries its mark.
    if (c.source == 0) caption.textFlags = 0x200;
    Object line;
    line.kindSource = static_cast<std::uint16_t>(labelformat::kKindLine | c.source);
    line.flags = c.entryFlags;
    line.dataLength = c.length;
    // The order is fixed: 64 shape bytes, 128 caption bytes, then the part belonging to the
    // source.
    line.record = encodeShape(shape) + encodeCaption(caption) + c.part;
    // Comes first in the document, so that captions referring to object one have an object to
    // find; the line is therefore row 1.
    Object target = smallest(labelformat::kKindText);
    DesignerEnv env;
    env.openObjects({target, line});
    ASSERT_EQ(env.doc().count(), 2u);
    // Record and entry are copied first, because accepting the dialog writes to the document they
    // come from.
    const std::string before(env.doc().record(1).bytes());
    const labelformat::FmtObjectEntry entry = env.doc().entries()[1];
    // Kind 0 opens the object already in row 1 instead of making a new one.
    env.frame.edit().EditObjectFnV(1, 0);
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{"DIALOG_LINE"});
    EXPECT_EQ(std::string(env.doc().record(1).bytes()), before);
    EXPECT_EQ(env.doc().entries()[1].kindSource, entry.kindSource);
    EXPECT_EQ(env.doc().entries()[1].flags, entry.flags);
    EXPECT_EQ(env.doc().entries()[1].dataLength, entry.dataLength);
}

// The parts with numbers are built with an explicit length, as a plain C string would end at the
// first zero byte. The combined caption is the one with length 0.
INSTANTIATE_TEST_SUITE_P(Sources, ExistingCaptioned,
                         ::testing::Values(CaptionedCase{"Fixed", 0x00, 0x80, std::string("CAPTION") + '\0'},
                                           CaptionedCase{"InputWithItsMode", 0x20, 0x83, std::string("PROMPT") + '\0'},
                                           CaptionedCase{"ReferToObjectOne", 0x40, 0x82, std::string("\x01\x00", 2)},
                                           CaptionedCase{"CombineOfAnEmptyText", 0x60, 0x80,
                                                         std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10),
                                                         0}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
