// Label rendering over formats packed by hand: item jumps during the walk,
// the printer-context filters and offsets, which objects each target
// draws, empty labels, the places of a sheet's labels and the top edge of
// barcode-type objects. Boxes stand in for drawn objects: one dot per
// 0.1 mm, so a box's corner is where its record says.
#include "render.h"
#include "compose_fixture.h"
#include "composed_values.h"
#include "counters.h"
#include "dispatch.h"
#include "job_record.h"
#include "label_objects.h"
#include "surface.h"

#include "platform/test_cases.h"

#include <cstdint>
#include <vector>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

// Checks the drawing of packed label formats by looking at pixels, return codes and the messages
// shown. Tests load a format with loadLabel, which sets kPrintPass, then compose and draw it with
// ComposeAndDrawFnSW onto the surface held in state(), or pass the composed label to
// DrawLabelCallback with a PrinterPage. The global state() carries flags, margins and the surface
// from one call to the next, so tests change it directly between steps, and the order of those
// steps matters. Tables of named cases drive the parameterized suites. The sheet place tests need
// no loaded format and call labelPlaceOnSheet on a bare header.
constexpr std::uint32_t kPrintPass = 0x40000000u;

// Adds a drawing surface and pixel checks to ComposeTest. The surface handle is read from state()
// at each check, so surfaceInk looks at the current surface even after a test has set the draw
// size again.
class RenderTest : public ComposeTest {
protected:
    // Runs also after tests that freed the surface themselves, so FreeDrawSurfaceFnV gets called a
    // second time there and has to accept that.
    void TearDown() override
    {
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }
    // Loaded and ready to print at 10 dots per mm.
    void loadLabel(const std::vector<lt::Object>& objects, lt::Spec spec = {})
    {
        load(objects, spec);
        state().printData.density = 100;
        state().printData.type = kRasterType;
        // Or-ed in so that bits already in the word stay: the totals test reads 0x20 from it after
        // this call. Tests of display output clear just this bit again.
        state().FmtKindFlagDW |= kPrintPass;
        SetDrawSizeFnV(static_cast<std::int16_t>(spec.sheetWidth), static_cast<std::int16_t>(spec.sheetHeight));
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on to its next
        // statement.
        ASSERT_NE(state().hDrawDC, nullptr);
    }
    // Only pure black counts as ink, so a grey or coloured pixel reads as blank.
    static bool inkAt(gdi::HDC dc, int x, int y) { return gdi::getPixel(dc, x, y) == gdi::rgb(0, 0, 0); }
    static bool surfaceInk(int x, int y) { return inkAt(static_cast<gdi::HDC>(state().hDrawDC), x, y); }
    // Counts black dots with x1 and y1 left out: 300 to 700 covers the columns 300 to 699. Used
    // where the exact place of a bar depends on the encoded data.
    static int inkIn(gdi::HDC dc, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += inkAt(dc, x, y) ? 1 : 0;
        return n;
    }
};

// The flags follow from the target, an object number counted from 1 with the jump itself as 1.
// Target 3 is box B, so A is skipped and B and C are drawn; target 4 leaves only C. A condition
// that does not hold, or a target of 0, lets the walk go on to A.
struct JumpCase {
    const char* name;
    lt::Object jump;
    bool a, b, c;  // which of the boxes behind the jump are drawn
};
WMS_CASE_PRINTS_NAME(JumpCase)

constexpr std::uint16_t kAlways = 0x1, kNumeric = 0x2, kObjA = 0x100, kObjB = 0x200;
// Less and greater are not single bits: 20 is 16 + 4 and 24 is 16 + 8, so they contain the bits of
// kEq and kNe. A case therefore uses at most one of these four values.
constexpr std::uint16_t kEq = 4, kNe = 8, kLess = 20, kGreater = 24;

// Rows: 0 the jump, 1-3 boxes A, B, C (object numbers 2-4), 4 and 5 the
// unprinted inputs 12.5 and 12.50 (object numbers 5 and 6).
const JumpCase kJumps[] = {
    {"unconditional_to_box_b", itemJump(kAlways, 3), false, true, true},
    {"unconditional_to_nothing", itemJump(kAlways, 0), true, true, true},
    {"equal_within_a_millionth", itemJump(kNumeric | kEq, 3, 1.0000001, 1.0), false, true, true},
    {"not_equal_when_within_a_millionth", itemJump(kNumeric | kNe, 3, 1.0000001, 1.0), true, true, true},
    {"text_abc_less_than_abd", itemJump(kLess, 4, 0, 0, "ABC", "ABD"), false, false, true},
    {"text_abc_not_equal_abd", itemJump(kNe, 4, 0, 0, "ABC", "ABD"), false, false, true},
    {"text_abc_not_greater", itemJump(kGreater, 4, 0, 0, "ABC", "ABD"), true, true, true},
    {"values_of_objects_equal", itemJump(kNumeric | kEq | kObjA | kObjB, 4, 0, 0, "", "", 5, 6), false, false, true},
    {"operand_object_outside_the_table", itemJump(kNumeric | kNe | kObjA, 4, 0, 0, "", "", 99), true, true, true},
};

// Runs each jump in front of the same three boxes, so the ink at their corners tells where the
// walk continued.
class ItemJumps : public RenderTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ItemJumps, DecideWhatIsDrawn)
{
    lt::Object in1 = input(8), in2 = input(8);
    // Without flags the two inputs are not printed; they serve only as operands. As numbers 12.5
    // and 12.50 are equal though their texts differ, so the case comparing objects 5 and 6 jumps
    // only if the comparison is numeric.
    in1.flags = in2.flags = 0;
    loadLabel({GetParam().jump, boxObject(100, 100, 40, 40), boxObject(200, 100, 40, 40), boxObject(300, 100, 40, 40),
               in1, in2});
    set(4, "12.5");
    set(5, "12.50");
    // The inputs are set by row from 0, so rows 4 and 5 are objects 5 and 6. They must have their
    // values before this call, because the jump is decided from them.
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_EQ(surfaceInk(102, 102), GetParam().a);
    EXPECT_EQ(surfaceInk(202, 102), GetParam().b);
    EXPECT_EQ(surfaceInk(302, 102), GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(Render, ItemJumps, ::testing::ValuesIn(kJumps), platform::testing::CaseName{});

// Objects that send the walk in a circle. Both cases hold two objects, so the box the test appends
// is object 3, outside the loop.
struct LoopCase {
    const char* name;
    std::vector<lt::Object> objects;
};
WMS_CASE_PRINTS_NAME(LoopCase)

const LoopCase kLoops[] = {
    // Back to the box before it on every pass: round 50 times, then on.
    {"one_jump_back", {boxObject(100, 100, 40, 40), itemJump(kAlways, 1)}},
    // Two jumps sending the walk to each other.
    {"two_jumps_to_each_other", {itemJump(kAlways, 2), itemJump(kAlways, 1)}},
};

// A walk without a limit on its rounds would hang here instead of failing.
class JumpLoops : public RenderTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(JumpLoops, EndAndTheWalkGoesOn)
{
    std::vector<lt::Object> objects = GetParam().objects;
    // Placed behind the loop, so its ink shows that the walk left the loop and went on to the rest
    // of the table.
    objects.push_back(boxObject(300, 100, 40, 40));
    loadLabel(objects);
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_TRUE(surfaceInk(302, 102));
    // The emptiness check follows jumps as well, as the jumped-over case in kEmpty shows, so it
    // has to get out of the same loops.
    EXPECT_EQ(IsLabelEmptyFnB(), 0);
}

INSTANTIATE_TEST_SUITE_P(Render, JumpLoops, ::testing::ValuesIn(kLoops), platform::testing::CaseName{});

// A printer page of 100 x 50 mm at 10 dots per mm.
class PrinterPage {
public:
    // The offsets are in dots, as are the 1000 x 500 of the page. At 10 dots per mm one dot is one
    // 0.1 mm unit of a record, so coordinates can be compared without scaling.
    explicit PrinterPage(int offsetX = 0, int offsetY = 0)
    {
        gdi::PrinterSpec spec;
        spec.widthDots = 1000;
        spec.heightDots = 500;
        spec.dotsPerMm = 10.0;
        spec.offsetXDots = offsetX;
        spec.offsetYDots = offsetY;
        dc = gdi::createPrinterDC(spec);
    }
    // The page owns its DC. Copying is deleted because two copies would delete the same DC.
    ~PrinterPage() { gdi::deleteDC(dc); }
    PrinterPage(const PrinterPage&) = delete;
    PrinterPage& operator=(const PrinterPage&) = delete;
    gdi::HDC dc;
};

// The callback takes its filter as a pointer argument, so small numbers travel in it as pointer
// values and are not addresses to be read.
void* filterWord(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// The expected flags tell whether the box (fixed) and the barcode (keyedIn) leave ink. Besides 1,
// 2 and 3 the cases include 0xFFFF, which is -1 as a signed 16-bit word, and a pointer-like value;
// both must draw everything, as 0 does.
struct FilterCase {
    const char* name;
    std::uintptr_t filter;
    bool fixed, keyedIn;
};
WMS_CASE_PRINTS_NAME(FilterCase)

const FilterCase kFilters[] = {
    {"one_draws_nothing", 1, false, false},       {"two_only_fixed_data", 2, true, false},
    {"three_only_other_sources", 3, false, true}, {"zero_everything", 0, true, true},
    {"minus_one_everything", 0xFFFF, true, true}, {"an_aligned_pointer_everything", 0x7FFE1000, true, true},
};

// Draws one fixed box and one barcode with head data through the callback, so each filter value
// can be judged by which of the two appears.
class PrinterFilters : public RenderTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PrinterFilters, ChooseBySource)
{
    loadLabel({boxObject(100, 100, 40, 40), barcodeObject(8, 300, 100, 8)});
    YvSetPrintHeadData("ABC123");
    // The callback is given a label that is already composed, so composing comes first and the
    // filter is applied only while drawing.
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    PrinterPage page;
    ASSERT_NE(page.dc, nullptr);
    EXPECT_EQ(DrawLabelCallback(page.dc, 0, filterWord(GetParam().filter)), 0);
    EXPECT_EQ(inkAt(page.dc, 102, 102), GetParam().fixed);
    EXPECT_EQ(inkIn(page.dc, 300, 100, 700, 260) > 0, GetParam().keyedIn);
}

INSTANTIATE_TEST_SUITE_P(Render, PrinterFilters, ::testing::ValuesIn(kFilters), platform::testing::CaseName{});

// A Code 128 of module width 0 cannot be drawn: while a label is printed
// the callback says so with -1 (the plug-in then gives its page up) after
// the painter's message; a label drawn for display draws what it can.
TEST_F(RenderTest, TheCallbackAnswersMinusOneForALabelItCannotDrawWhole)
{
    loadLabel({boxObject(100, 100, 40, 40), barcodeObject(8, 300, 100, 8, 0)});
    YvSetPrintHeadData("ABC123");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    PrinterPage page;
    EXPECT_EQ(DrawLabelCallback(page.dc, 0, nullptr), kDrawCallbackCancels);
    // The refusal is kept in state() besides being returned, and it stays set until the test
    // clears it below.
    EXPECT_TRUE(state().deviceLabelRefused);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40007)) << boxes.shown()[0].text;

    // Both the refusal and the print pass are cleared, so a refusal found after the second call
    // can only come from that call.
    state().deviceLabelRefused = false;
    state().FmtKindFlagDW &= ~kPrintPass;
    // A new page, so the ink checked below cannot be left over from the first call.
    PrinterPage shown;
    EXPECT_EQ(DrawLabelCallback(shown.dc, 0, nullptr), 0);
    EXPECT_TRUE(inkAt(shown.dc, 102, 102)) << "the box is drawn";
    EXPECT_FALSE(state().deviceLabelRefused);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(RenderTest, ThePrintersOffsetsMoveTheLabelForTheCallOnly)
{
    loadLabel({boxObject(100, 100, 40, 40)});
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    // The offsets are taken off the label's place: 100 - 50 = 50 across and 100 - 20 = 80 down, so
    // the box starts at (50, 80) and is checked two dots further in.
    PrinterPage page(50, 20);
    EXPECT_EQ(DrawLabelCallback(page.dc, 0, nullptr), 0);
    EXPECT_TRUE(inkAt(page.dc, 52, 82));
    EXPECT_FALSE(inkAt(page.dc, 102, 102));
    // The margins are the origin for drawing, so a shift left behind in them would move the next
    // label too. All four must be back at 0 after the call.
    const auto& h = state().format.file.header;
    EXPECT_EQ(h.leftMargin, 0);
    EXPECT_EQ(h.topMargin, 0);
    EXPECT_EQ(h.rightMargin, 0);
    EXPECT_EQ(h.bottomMargin, 0);
}

TEST_F(RenderTest, AFilledBoxWithoutThePrintBitIsDrawnOnBothTargetsYetLeavesTheLabelEmpty)
{
    // Shape 3 is filled: record flag 0x2, drawn without the print bit.
    loadLabel({boxObject(100, 100, 40, 40, 0, 0x3)});
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_TRUE(surfaceInk(120, 120));
    PrinterPage page;
    DrawLabelCallback(page.dc, 0, nullptr);
    EXPECT_TRUE(inkAt(page.dc, 120, 120));
    // Emptiness goes by the print bit and not by ink: the box is on both targets, yet the label
    // counts as empty.
    EXPECT_EQ(IsLabelEmptyFnB(), 1);
}

TEST_F(RenderTest, TheSurfaceIsClearedBeforeEveryLabel)
{
    loadLabel({boxObject(100, 100, 40, 40)});
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    // A stray dot far from the box stands for the remains of an earlier label; it must go while
    // the box is drawn again.
    gdi::setPixel(static_cast<gdi::HDC>(state().hDrawDC), 500, 300, gdi::rgb(0, 0, 0));
    ASSERT_EQ(ComposeAndDrawFnSW(0, 0), 0);
    EXPECT_FALSE(surfaceInk(500, 300));
    EXPECT_TRUE(surfaceInk(102, 102));
}

TEST_F(RenderTest, ClearingTheTotalsDrawsTheLabelAgain)
{
    lt::Object total = object(10, 0x80, 4);
    lt::put32(total.record, 0, 0x4);
    loadLabel({boxObject(100, 100, 40, 40), total});
    // Checks the setup first, so that a format packed without totals is told apart from a reset
    // that fails to redraw.
    ASSERT_NE(state().FmtKindFlagDW & 0x20, 0u) << "the format has totals";
    // Blanks the surface, so the ink found after ResetTotalsFnSW can only come from its own
    // drawing.
    PaintSheetBackgroundFnSW();
    ASSERT_FALSE(surfaceInk(102, 102));
    EXPECT_EQ(ResetTotalsFnSW(), 0);
    EXPECT_TRUE(surfaceInk(102, 102));
}

TEST_F(RenderTest, TheOriginIsTheHeadersMargins)
{
    loadLabel({boxObject(100, 100, 40, 40)});
    // The margins are added to the record's place: 100 + 30 = 130 and 100 + 70 = 170, so the
    // corner is checked at (132, 172) and the old corner must be blank.
    state().format.file.header.leftMargin = 30;
    state().format.file.header.topMargin = 70;
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_TRUE(surfaceInk(132, 172));
    EXPECT_FALSE(surfaceInk(102, 102));
    EXPECT_EQ(state().format.file.header.leftMargin, 30);
}

TEST_F(RenderTest, APreviewShowsTheLabelTurnedByTheDisplayRotation)
{
    loadLabel({boxObject(100, 100, 40, 40)});
    state().FmtKindFlagDW &= ~kPrintPass;
    state().SysFlagDW |= 0x400;  // one quarter turn
    // Set again because loadLabel set the size before the display flags changed. The box is looked
    // for at y 880, beyond the 500 given as height, so the surface must have its sides exchanged.
    SetDrawSizeFnV(1000, 500);
    ASSERT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    // (x, y) becomes (y, 1000 - x): the box now reaches up from y 900.
    EXPECT_TRUE(surfaceInk(102, 880));
    EXPECT_FALSE(surfaceInk(102, 102));
    EXPECT_EQ(lt::get16(std::string(recordAt(0).bytes()), 4), 100) << "the format's record is not turned";
}

// A label printed without one of its objects would be a wrong label: the
// drawing error fails it, shown once; on the screen the object is left off.
TEST_F(RenderTest, ADrawingErrorWhilePrintingFailsTheLabelAndIsShownOnce)
{
    // No 2-D symbol maker is loaded here: the QR Code cannot be made.
    loadLabel({symbolObject(20, 100, 300, 8), symbolObject(20, 500, 300, 8), boxObject(300, 100, 40, 40)});
    YvSetPrintHeadData("PALLET");
    // Two codes fail in the same label but one message is expected, so the second failure must not
    // show another.
    EXPECT_EQ(ComposeAndDrawFnSW(1, 0), -1);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // From here the same label is drawn for display: the result is 0, the box appears, and the
    // message count stays at 1.
    state().FmtKindFlagDW &= ~kPrintPass;
    ASSERT_EQ(ComposeAndDrawFnSW(0, 0), 0);
    EXPECT_TRUE(surfaceInk(302, 102));
    EXPECT_EQ(boxes.shown().size(), 1u) << "outside a print pass nothing is shown";
}

TEST_F(RenderTest, WithoutASurfaceTheLabelIsDrawnIntoNothing)
{
    loadLabel({textObject(kFixed, 100, 100, 4, "TEXT"), boxObject(300, 100, 40, 40), barcodeObject(8, 300, 300, 8)});
    // Text, box and barcode each take their own way through drawing, and none may fail or show a
    // message when there is no surface.
    FreeDrawSurfaceFnV();
    YvSetPrintHeadData("ABC123");
    EXPECT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RenderTest, AFailedCompositionDrawsNothing)
{
    loadLabel({refer(9, 0, 8), boxObject(300, 100, 40, 40)});
    // Starts from a blank surface, so a missing box means that drawing did not begin after
    // composition returned -1.
    PaintSheetBackgroundFnSW();
    EXPECT_EQ(ComposeAndDrawFnSW(1, 0), -1);
    EXPECT_FALSE(surfaceInk(302, 102));
}

// On a sheet the composed label is stored beside those waiting and all of
// them are drawn; without the job-record file nothing can wait.
TEST_F(RenderTest, AMultiUpSheetStoresTheLabelBesideThoseWaiting)
{
    lt::Spec spec;
    spec.rows = 2;
    spec.columns = 2;
    loadLabel({boxObject(100, 100, 40, 40)}, spec);
    // The sheet size is the 2 x 2 labels of the format. With more than one label, drawing goes
    // through the job-record file, which does not exist yet, so the first call fails.
    state().SheetSizeUW = 4;
    EXPECT_EQ(ComposeAndDrawFnSW(1, 0), -1);
    EXPECT_TRUE(showed(0, kMsgJobRecordFile));
    jobRecordFile().create();
    EXPECT_EQ(ComposeAndDrawFnSW(1, 0), 0);
    EXPECT_EQ(readJobRecHeader()->labels, 1);
    EXPECT_EQ(state().SheetCountUW, 0) << "only a print fills the sheet";
    EXPECT_EQ(boxes.shown().size(), 1u);
    jobRecordFile().remove();
}

TEST_F(RenderTest, OnASheetEachPositionAddsItsLabelAndPosition0ClearsTheSheet)
{
    lt::Spec spec;
    spec.rows = 2;
    spec.columns = 3;  // labels 333 x 250
    // Position 4 is the second column of the second row, so its origin is (333, 250) from 1000 / 3
    // and 500 / 2. The box lies 10 units further in.
    loadLabel({boxObject(10, 10, 40, 40)}, spec);
    state().SheetSizeUW = 6;
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(DrawLabelFnSW(0, 0), 0);
    EXPECT_EQ(DrawLabelFnSW(4, 0), 0);
    EXPECT_TRUE(surfaceInk(12, 12));
    EXPECT_TRUE(surfaceInk(333 + 12, 250 + 12));
    // The position moves the label only while it is drawn; the header's margin must not keep the
    // 333 of position 4.
    EXPECT_EQ(state().format.file.header.leftMargin, 0);
    // Position 0 starts a new sheet, so the label drawn at position 4 must be gone.
    EXPECT_EQ(DrawLabelFnSW(0, 0), 0);
    EXPECT_FALSE(surfaceInk(333 + 12, 250 + 12));
}

// A line without the print bit, so only its caption can make the label non-empty. The caption
// words lie behind the first 64 bytes, and the record is enlarged with zeros before they are
// written.
lt::Object captionLine(std::uint16_t shownWord, std::uint16_t sizeWord)
{
    lt::Object o = boxObject(100, 100, 40, 0, 0, 0x10);
    o.kindSource = lt::ks(15, kFixed);
    o.record.resize(64 + 128 + 8, '\0');
    lt::put16(o.record, 64 + 4, shownWord);
    lt::put16(o.record, 64 + 54, sizeWord);
    return o;
}

// In the jumped-over case the printed box is object 2 and the jump goes to object 3, which has no
// print bit. The label is empty although a printed object is in its table.
struct EmptyCase {
    const char* name;
    std::vector<lt::Object> objects;
    bool empty;
};
WMS_CASE_PRINTS_NAME(EmptyCase)

const EmptyCase kEmpty[] = {
    {"no_objects", {}, true},
    {"a_box_without_the_print_bit", {boxObject(100, 100, 40, 40, 0)}, true},
    {"a_printed_box", {boxObject(100, 100, 40, 40)}, false},
    {"a_line_with_a_shown_caption", {captionLine(0x80, 5)}, false},
    {"a_line_whose_caption_is_hidden", {captionLine(0, 5)}, true},
    {"a_line_whose_caption_has_no_size", {captionLine(0x80, 0)}, true},
    {"a_printed_box_jumped_over",
     {itemJump(kAlways, 3), boxObject(100, 100, 40, 40), boxObject(200, 100, 40, 40, 0)},
     true},
};

// Asks right after loading, without composing or drawing, so the answer comes from the records and
// not from the surface.
class EmptyLabels : public RenderTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyLabels, AreThoseWithNothingPrinted)
{
    loadLabel(GetParam().objects);
    EXPECT_EQ(IsLabelEmptyFnB(), GetParam().empty ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Render, EmptyLabels, ::testing::ValuesIn(kEmpty), platform::testing::CaseName{});

// Places are measured from the first label and leave the margins out, so the top left label is at
// (0, 0). The width is (1000 - 20 - 30 - 2 x 15) / 3 = 306 and the length (500 - 10 - 10 - 20) / 2
// = 230; with the gaps the steps are 321 and 250.
struct PlaceCase {
    const char* name;
    std::uint32_t order;
    int position;
    LabelPlace place;
};
WMS_CASE_PRINTS_NAME(PlaceCase)

// 2 rows of 3 on a sheet of 1000 x 500, margins 20, 30 and 10, 10, gaps 15
// and 20: labels 306 wide (integer division) and 230 long.
const PlaceCase kPlaces[] = {
    {"top_left_first_position_0", 0, 0, {0, 0}},          {"top_left_first_position_2", 0, 2, {2 * 321, 0}},
    {"top_left_first_position_3", 0, 3, {0, 250}},        {"top_left_first_wraps_after_the_sheet", 0, 8, {2 * 321, 0}},
    {"top_right_first_position_0", 4, 0, {2 * 321, 0}},   {"top_right_first_position_2", 4, 2, {0, 0}},
    {"top_right_first_position_3", 4, 3, {2 * 321, 250}}, {"bottom_left_first_position_0", 8, 0, {0, 250}},
    {"bottom_left_first_position_3", 8, 3, {0, 0}},       {"bottom_right_first_position_0", 12, 0, {2 * 321, 250}},
    {"bottom_right_first_position_5", 12, 5, {0, 0}},
};

// Order 4 fills from the right, 8 from the bottom and 12 does both. With order 12, position 5 is
// column 2 of row 1, mirrored to column 0 of row 0, hence (0, 0). Position 8 on a sheet of six is
// position 2 of the next sheet.
class SheetPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SheetPlaces, FollowTheFillOrder)
{
    labelformat::FmtHeader h;
    h.sheetWidth = 1000;
    h.sheetHeight = 500;
    h.rows = 2;
    h.columns = 3;
    h.leftMargin = 20;
    h.rightMargin = 30;
    h.topMargin = h.bottomMargin = 10;
    h.columnGap = 15;
    h.rowGap = 20;
    h.formatFlags = GetParam().order | 0x10000;
    const LabelPlace p = labelPlaceOnSheet(h, GetParam().position);
    EXPECT_EQ(p.x, GetParam().place.x);
    EXPECT_EQ(p.y, GetParam().place.y);
}

INSTANTIATE_TEST_SUITE_P(Render, SheetPlaces, ::testing::ValuesIn(kPlaces), platform::testing::CaseName{});

TEST(SheetPlaces, AHeaderWithoutRowsOrColumnsIsOneLabel)
{
    labelformat::FmtHeader h;
    // Rows and columns are divisors in the place calculation, so zeros must be caught before the
    // division.
    h.rows = h.columns = 0;
    const LabelPlace p = labelPlaceOnSheet(h, 3);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

// The expected tops come from y 500 and the record words 120 and 80: a quarter turn gives 500 -
// 120 = 380, a half turn 500 - 80 = 420. Rotation 5 counts as 1, since only its two low bits
// matter.
struct TopCase {
    const char* name;
    std::uint16_t rotation;
    std::int32_t top;
};
WMS_CASE_PRINTS_NAME(TopCase)

const TopCase kTops[] = {
    {"upright", 0, 500},        {"quarter_turn", 1, 380},      {"half_turn", 2, 420},
    {"three_quarters", 3, 500}, {"high_bits_ignored", 5, 380},
};

class TopEdges : public RenderTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopEdges, ByRotation)
{
    lt::Object code = barcodeObject(8, 100, 500, 8);
    lt::put16(code.record, 8, 120);
    lt::put16(code.record, 10, 80);
    lt::put16(code.record, 12, GetParam().rotation);
    loadLabel({code});
    EXPECT_EQ(GetObjectTopY(0), GetParam().top);
    // The table holds one object, so row 5 is outside it and must give 0.
    EXPECT_EQ(GetObjectTopY(5), 0);
}

INSTANTIATE_TEST_SUITE_P(Render, TopEdges, ::testing::ValuesIn(kTops), platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
