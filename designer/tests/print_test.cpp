// The designer's printing over a recording print library: which roads a
// printer type takes and in what order, the waits, the extra card feed,
// the busy lock, and the sheet drawn by the canvas's painters once per
// label cell with the margins, density and zoom given back.
#include "print.h"
#include "canvas_testing.h"
#include "designer/arrange.h"
#include "designer/canvas.h"
#include "designer_env.h"
#include "platform/test_cases.h"
#include "print_recording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace designer::testing {
namespace {

namespace gdi = platform::gdi;
using print::Printing;

// A designer document and a Printing joined to a recording library. The order of the members
// matters: p binds references to env's workspace and to lib in its initialiser, so both must be
// declared before it.
struct PrintEnv {
    DesignerEnv env;
    RecordingLibrary lib;
    int redraws = 0, statusShown = 0;
    Printing p{.w = env.w(), .lib = lib, .messages = &env.messages};

    explicit PrintEnv(std::vector<Object> objects, std::uint16_t type = 1, std::uint16_t option = 0)
    {
        env.openObjects(std::move(objects));
        // Set after the document is opened, because opening may change the stored printer type
        // (128 comes back as 266).
        env.doc().header().condition.printerType = type;
        env.doc().header().condition.optionFlags = option;
        env.doc().header().condition.printerNumber = 1;
        // Zoom 0.5 and density 120 differ from what the print draws with (zoom 1 and the library's
        // 80), so a value that isn't given back shows up in the checks.
        env.w().zoom = 0.5;
        env.w().density = 120;
        lib.w = &env.w();
        p.previewFolder = env.dir.path();
        p.redrawCanvas = [this] {
            ++redraws;
            // Noted in the library's own list, so the redraw's place among the library calls can
            // be compared, not just its count.
            lib.note("redraw");
        };
        p.statusMessage = [this](bool on) { statusShown += on ? 1 : 0; };
    }
    labelformat::FmtHeader& h() { return env.doc().header(); }
};

// A placed box with a 1 mm line. Coordinates are tenths of a millimetre: x = 100 lies 80 dots from
// the left at density 80.
Object printedBox(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
{
    return shapeObject(labelformat::kKindBox, 1, x, y, w, h, 10, true);
}

// ---- roads by printer type ----

struct RoadCase {
    const char* name;
    std::uint16_t type;
    std::uint16_t option;
    std::int32_t maintenanceFlags;
    // The first entry is plain "condition": the test checks the type number separately and strips
    // it, so cases of different types can share kBuiltInStart.
    std::vector<std::string> calls;
};
WMS_CASE_PRINTS_NAME(RoadCase)

const std::vector<std::string> kBuiltInStart{"condition", "open", "ready 1", "prime", "send 1"};

// Takes a by value, so the shared start list is copied and stays unchanged for the next case.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built-in types open, ask ready and send, and close twice: after the send or its wait, and again
// once the lock is given back. Queue types skip open, ready and send, draw one driver page and
// close once. The extra feed on type 4 comes after the first close and needs both bits of option
// 0x120 as well as maintenance flag 0x10; 0x100 alone doesn't feed.
const RoadCase kRoads[] = {
    {"Scsi0Waits", 0, 0, 0, joined(kBuiltInStart, {"wait", "close", "redraw", "status 0", "close"})},
    {"Parallel3GoesOn", 3, 0, 0, joined(kBuiltInStart, {"close", "redraw", "status 0", "close"})},
    {"Card4Waits", 4, 0, 0, joined(kBuiltInStart, {"wait", "close", "redraw", "status 0", "close"})},
    {"Card4PeelingFeedsOneMore", 4, 0x120, 0x10,
     joined(kBuiltInStart, {"wait", "close", "feed", "redraw", "status 0", "close"})},
    {"Card4OneBitOfThePairFeedsNoMore", 4, 0x100, 0x10,
     joined(kBuiltInStart, {"wait", "close", "redraw", "status 0", "close"})},
    {"Qkd14WaitsItsWay", 14, 0, 0, joined(kBuiltInStart, {"wait QKD", "close", "redraw", "status 0", "close"})},
    {"RzLan15WaitsItsWay", 15, 0, 0, joined(kBuiltInStart, {"wait RZ-LAN", "close", "redraw", "status 0", "close"})},
    {"Queue128OnePage", 128, 0, 0, {"condition", "prime", "driver page", "redraw", "status 0", "close"}},
    {"Queue140OnePage", 140, 0, 0, {"condition", "prime", "driver page", "redraw", "status 0", "close"}},
    {"Queue160OnePage", 160, 0, 0, {"condition", "prime", "driver page", "redraw", "status 0", "close"}},
    {"Raster170WritesTheLabelAndSaysWhere", 170, 0, 0,
     joined(kBuiltInStart, {"notice 40995 /print/label.ras", "close", "redraw", "status 0", "close"})},
    {"PlugIn266WaitsWithItsWindow", 266, 0, 0,
     joined(kBuiltInStart, {"window", "wait plug-in", "close", "redraw", "status 0", "close"})},
};

class Roads : public ::testing::TestWithParam<RoadCase> {};

TEST_P(Roads, CallsInOrderAndEverythingGivenBack)
{
    const RoadCase& c = GetParam();
    PrintEnv e({printedBox(100, 100, 200, 100)}, c.type, c.option);
    // Four different margins, so that two of them swapped on the way back would be noticed as well
    // as one lost.
    e.h().leftMargin = 30;
    e.h().topMargin = 20;
    e.h().rightMargin = 10;
    e.h().bottomMargin = 5;
    e.lib.flags = c.maintenanceFlags;
    e.lib.written = "/print/label.ras";
    // Drops whatever was noted during the set-up, so that index 0 is the print's first call.
    e.lib.calls.clear();
    print::PrintFormatFnV(e.p, 1);
    std::vector<std::string> calls = e.lib.calls;
    ASSERT_FALSE(calls.empty());
    // The number proves that the header's printer type reached the library. It is then cut off to
    // match the shared lists.
    EXPECT_EQ(calls[0], "condition " + std::to_string(c.type));
    calls[0] = "condition";
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(e.redraws, 1);
    EXPECT_FALSE(e.p.outputDrawing);
    EXPECT_EQ(e.lib.printerDensity, 80) << "the printer data's density is the one before";
    EXPECT_EQ(e.env.w().density, 120);
    EXPECT_DOUBLE_EQ(e.env.w().zoom, 0.5);
    EXPECT_EQ(e.h().leftMargin, 30);
    EXPECT_EQ(e.h().topMargin, 20);
    EXPECT_EQ(e.h().rightMargin, 10);
    EXPECT_EQ(e.h().bottomMargin, 5);
}

INSTANTIATE_TEST_SUITE_P(Print, Roads, ::testing::ValuesIn(kRoads), platform::testing::CaseName{});

TEST(Print, CopiesGoToTheBuiltInSendButAQueueGetsOnePage)
{
    // The copies go to the send as a number, so 7 copies are one "send 7". The queue gets a single
    // page for the same 7.
    PrintEnv bitmap({printedBox(100, 100, 200, 100)}, 1);
    print::PrintFormatFnV(bitmap.p, 7);
    EXPECT_NE(std::find(bitmap.lib.calls.begin(), bitmap.lib.calls.end(), "send 7"), bitmap.lib.calls.end());
    PrintEnv queue({printedBox(100, 100, 200, 100)}, 128);
    print::PrintFormatFnV(queue.p, 7);
    EXPECT_EQ(std::count(queue.lib.calls.begin(), queue.lib.calls.end(), "driver page"), 1);
}

TEST(Print, LongCardLabelFeedsOneMoreByItsLengthAlone)
{
    // 50 mm at 8 dots/mm is 400 dots: a parameter of 50 mm asks for
    // 400 and feeds, 51 mm does not.
    for (const auto& [param, feeds] : {std::pair{50, true}, std::pair{51, false}}) {
        // The maintenance flags stay 0 here, so the feed can come only from the length: 500 tenths
        // of a millimetre are 400 dots, against 50 * 8 = 400 (feeds) and 51 * 8 = 408 (does not).
        PrintEnv e({printedBox(100, 100, 200, 100)}, 4, 0x120);
        e.h().sheetHeight = 500;
        e.lib.param83 = param;
        print::PrintFormatFnV(e.p, 1);
        EXPECT_EQ(std::count(e.lib.calls.begin(), e.lib.calls.end(), "feed"), feeds ? 1 : 0) << param;
    }
}

// One failing step and the calls expected from there to the end. The steps before it are left out,
// as Roads covers them.
struct FailureCase {
    const char* name;
    std::uint16_t type;
    bool opens, ready;
    std::int16_t send;
    std::vector<std::string> tail;  // from the failed step on
    // Comes last with a default, so a row that leaves it out gets 40081; the two rows for a
    // library without a reason end in 0.
    std::uint16_t error = 40081;    // what the library names, 0 nothing
};
WMS_CASE_PRINTS_NAME(FailureCase)

const FailureCase kFailures[] = {
    {"OpenRefusedShowsItsNumber", 1, false, true, 0, {"open", "message 40081", "status 0", "close"}},
    {"NotReadyShowsItsNumber", 1, true, false, 0, {"ready 1", "message 40081", "status 0", "close"}},
    {"PlugInNotReadyShowsItsOwnError", 266, true, false, 0, {"ready 1", "printer error 40081", "status 0", "close"}},
    {"FailedSendIsShownAndStillFinishes",
     1,
     true,
     true,
     -1,
     {"send 1", "message 40081", "close", "redraw", "status 0", "close"}},
    {"PlugInFailedSendShowsItsText",
     266,
     true,
     true,
     -1,
     {"send 1", "text paper out", "close", "redraw", "status 0", "close"}},
    // A library that names no reason still gets the print a message.
    {"OpenRefusedWithoutANumberSaysSo", 1, false, true, 0, {"open", "message 40996", "status 0", "close"}, 0},
    {"RasterSendFailedWithoutANumberSaysSo",
     170,
     true,
     true,
     -1,
     {"send 1", "message 40996", "close", "redraw", "status 0", "close"},
     0},
};

class Failures : public ::testing::TestWithParam<FailureCase> {};

// A refused open or a printer that isn't ready ends with the message, the lock and the close, with
// no redraw. A failed send still goes through the usual close and redraw. Type 266 reports through
// its own error calls instead of showMessage.
TEST_P(Failures, EndCleanly)
{
    const FailureCase& c = GetParam();
    PrintEnv e({printedBox(100, 100, 200, 100)}, c.type);
    e.lib.opens = c.opens;
    e.lib.isReady = c.ready;
    e.lib.sendResult = c.send;
    e.lib.error = c.error;
    print::PrintFormatFnV(e.p, 1);
    const auto& calls = e.lib.calls;
    // Must hold before the tail is taken: with fewer calls than expected, the subtraction below
    // would point before the beginning.
    ASSERT_GE(calls.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.tail.size()), calls.end()), c.tail);
    EXPECT_FALSE(e.p.outputDrawing);
    // Checked on failures too, since the print changes both densities while it draws and has to
    // restore them on the early ways out as well.
    EXPECT_EQ(e.lib.printerDensity, 80);
    EXPECT_EQ(e.env.w().density, 120);
}

INSTANTIATE_TEST_SUITE_P(Print, Failures, ::testing::ValuesIn(kFailures), platform::testing::CaseName{});

// Feeding asks ready with mode 2, where a print uses 1. A refused open or a printer that isn't
// ready ends without "status 0": the feed leaves the lock alone unless it got as far as feeding.
struct FeedCase {
    const char* name;
    std::uint16_t type;
    bool opens, ready;
    std::vector<std::string> calls;
};
WMS_CASE_PRINTS_NAME(FeedCase)

const FeedCase kFeeds[] = {
    {"FeedsAndGivesTheLockBack", 1, true, true, {"window", "open", "ready 2", "feed", "status 0", "close"}},
    {"RefusedOpenShowsItsNumber", 1, false, true, {"window", "open", "message 40081", "close"}},
    {"NotReadyKeepsTheLockAlone", 1, true, false, {"window", "open", "ready 2", "message 40081", "close"}},
    {"PlugInShowsItsOwnError", 266, false, true, {"window", "open", "printer error 40081", "close"}},
};

class Feeds : public ::testing::TestWithParam<FeedCase> {};

TEST_P(Feeds, OneLabel)
{
    const FeedCase& c = GetParam();
    PrintEnv e({printedBox(100, 100, 200, 100)}, c.type);
    e.lib.opens = c.opens;
    e.lib.isReady = c.ready;
    print::FeedFromDesignerFnV(e.p);
    // The first recorded call is left out of the comparison; the lists in kFeeds begin with the
    // second.
    std::vector<std::string> calls(e.lib.calls.begin() + 1, e.lib.calls.end());
    EXPECT_EQ(calls, c.calls);
    // Feeding draws no label, so the canvas needs no redraw afterwards.
    EXPECT_EQ(e.redraws, 0);
}

INSTANTIATE_TEST_SUITE_P(Print, Feeds, ::testing::ValuesIn(kFeeds), platform::testing::CaseName{});

// ---- the sheet ----

// Cells of 313 x 270 with gaps of 15 and 20 from margins of 20 and 10.
labelformat::FmtHeader threeColumnsTwoRows()
{
    // The width doesn't divide evenly: 1000 - 20 - 10 - 30 = 940, and 940 / 3 is 313 with the rest
    // dropped. The length does: 600 - 10 - 30 - 20 = 540, halved to 270.
    labelformat::FmtHeader h;
    h.sheetWidth = 1000;
    h.sheetHeight = 600;
    h.leftMargin = 20;
    h.rightMargin = 10;
    h.topMargin = 10;
    h.bottomMargin = 30;
    h.columns = 3;
    h.rows = 2;
    h.columnGap = 15;
    h.rowGap = 20;
    return h;
}

TEST(Sheet, CellsByUnsignedDivision)
{
    labelformat::FmtHeader h = threeColumnsTwoRows();
    EXPECT_EQ(print::sheetCell(h).width, (1000 - 20 - 10 - 2 * 15) / 3);
    EXPECT_EQ(print::sheetCell(h).length, (600 - 10 - 30 - 20) / 2);
    // A zero must neither divide nor count a gap: the one cell takes the full 970 between the
    // margins.
    h.columns = 0;  // as one column
    EXPECT_EQ(print::sheetCell(h).width, 1000 - 20 - 10);
}

struct OriginCase {
    const char* name;
    std::uint16_t type;
    // In tenths of a millimetre. The third column starts at 20 + 2 * 328 = 676 and the second row
    // at 10 + 290 = 300. Types 130 and 140 expect the same distances with the sign turned.
    print::CellOrigin secondRowThirdColumn;
};
WMS_CASE_PRINTS_NAME(OriginCase)

const OriginCase kOrigins[] = {
    {"BuiltIn", 1, {20 + 2 * (313 + 15), 10 + 270 + 20}},
    {"Queue128", 128, {20 + 2 * (313 + 15), 10 + 270 + 20}},
    {"Queue140Negated", 140, {-(20 + 2 * (313 + 15)), -(10 + 270 + 20)}},
    {"Queue130Negated", 130, {-(20 + 2 * (313 + 15)), -(10 + 270 + 20)}},
    {"Queue160", 160, {20 + 2 * (313 + 15), 10 + 270 + 20}},
    {"Queue162", 162, {20 + 2 * (313 + 15), 10 + 270 + 20}},
};

class Origins : public ::testing::TestWithParam<OriginCase> {};

TEST_P(Origins, ByCellAndType)
{
    labelformat::FmtHeader h = threeColumnsTwoRows();
    const print::SheetCell cell = print::sheetCell(h);
    // Row and column count from zero, so 1, 2 is the second row's third column. That cell brings
    // both gaps and both cell sizes into the result.
    EXPECT_EQ(print::cellOrigin(h, cell, 1, 2, GetParam().type), GetParam().secondRowThirdColumn);
}

INSTANTIATE_TEST_SUITE_P(Sheet, Origins, ::testing::ValuesIn(kOrigins), platform::testing::CaseName{});

// Rows come first: "ThreeByTwo" is three rows of two columns. The uneven pairs would show rows and
// columns taken for each other.
struct SheetCase {
    const char* name;
    std::uint16_t rows, columns;
};
WMS_CASE_PRINTS_NAME(SheetCase)

const SheetCase kSheets[] = {{"ThreeByTwo", 3, 2}, {"OneByOne", 1, 1}, {"TwoByThree", 2, 3}};

class Sheets : public ::testing::TestWithParam<SheetCase> {};

// A 4 x 3 mm box at 2, 1.5 mm in each cell: its top-left corner black at
// each cell's origin, and nothing black anywhere else than in the boxes.
TEST_P(Sheets, OneCopyPerCellAtItsOffset)
{
    const SheetCase& c = GetParam();
    // Small enough to fit whole in the smallest cell of the cases, so no copy is clipped or
    // touches its neighbour and the black dots can be counted per copy.
    PrintEnv e({printedBox(20, 15, 40, 30)}, 1);
    labelformat::FmtHeader& h = e.h();
    h.sheetWidth = 1000;
    h.sheetHeight = 900;
    h.rows = c.rows;
    h.columns = c.columns;
    h.leftMargin = 30;
    h.topMargin = 20;
    h.rightMargin = 10;
    h.bottomMargin = 10;
    h.columnGap = 20;
    h.rowGap = 30;
    print::PrintFormatFnV(e.p, 1);
    ASSERT_TRUE(e.lib.sentRows);
    const gdi::BitmapDesc& d = e.lib.sent;
    // The bitmap's width is rounded up to a multiple of 16 dots. The sheet's 1000 tenths give 800,
    // which already is one; the height, 900 tenths to 720 dots, isn't rounded.
    EXPECT_EQ(d.width, 800 / 16 * 16 + (800 % 16 ? 16 : 0));
    EXPECT_EQ(d.height, 720);
    const print::SheetCell cell = print::sheetCell(h);
    int cornersBlack = 0;
    for (std::uint16_t i = 0; i < c.rows; ++i)
        for (std::uint16_t j = 0; j < c.columns; ++j) {
            const print::CellOrigin o = print::cellOrigin(h, cell, i, j, 1);
            // Cell origin plus the box's place, converted together. For the first cell that is 30
            // + 20 = 50 tenths, or 40 dots: dot 41 lies in the 8-dot outline and dot 33 is clear
            // of it.
            const int x = MmToDotFnSW(static_cast<std::int16_t>(o.left + 20), 80);
            const int y = MmToDotFnSW(static_cast<std::int16_t>(o.top + 15), 80);
            // Counts instead of asserting at each cell, so the check after the loops compares one
            // total: 6 for three rows of two.
            cornersBlack += blackAt(*e.lib.sentRows, d, x + 1, y + 1);
            EXPECT_FALSE(blackAt(*e.lib.sentRows, d, x - 7, y - 7)) << i << "," << j;
        }
    EXPECT_EQ(cornersBlack, c.rows * c.columns);
    // Each box's outline (1 mm line) and no more: the same count of black
    // dots for each copy.
    PrintEnv one({printedBox(20, 15, 40, 30)}, 1);
    // The same box on the same size of sheet, printed once as the measure. The product below fails
    // if a copy is missing, clipped, doubled or overlapped, even where the corner probes pass.
    one.h().sheetWidth = 1000;
    one.h().sheetHeight = 900;
    print::PrintFormatFnV(one.p, 1);
    EXPECT_EQ(blackCount(*e.lib.sentRows, d), c.rows * c.columns * blackCount(*one.lib.sentRows, one.lib.sent));
}

INSTANTIATE_TEST_SUITE_P(Sheet, Sheets, ::testing::ValuesIn(kSheets), platform::testing::CaseName{});

// One object and whether it goes onto the printed sheet. The object is built whole in the table,
// so a row shows everything that decides its answer.
struct MarkCase {
    const char* name;
    Object object;
    bool prints;
};
WMS_CASE_PRINTS_NAME(MarkCase)

Object withCaption(std::uint8_t kind, std::uint32_t flags, bool captionPrinted, std::uint16_t captionLength)
{
    // Made unplaced and without the fill mark, so only the caption can make it print.
    Object o = shapeObject(kind, 0, 100, 100, 200, 100, 10, false);
    // Grown to at least 192 bytes, because the caption fields written below, at 68 and 118, may
    // lie beyond the end of a shorter record.
    o.record.resize(std::max<std::size_t>(o.record.size(), 64 + 128), '\0');
    labelformat::testing::put32(o.record, 0, flags);
    put16(o.record, 68, captionPrinted ? 0x80 : 0);
    put16(o.record, 118, captionLength);
    return o;
}

// An unplaced shape prints when its second argument carries the fill mark (3 instead of 1). A
// caption makes a line or circle print only if it is marked as printed and isn't empty; for a box
// the caption doesn't count.
const MarkCase kMarks[] = {
    {"PlacedBox", printedBox(100, 100, 200, 100), true},
    {"UnplacedBox", shapeObject(labelformat::kKindBox, 1, 100, 100, 200, 100, 10, false), false},
    {"UnplacedBoxWithFillMark", shapeObject(labelformat::kKindBox, 3, 100, 100, 200, 100, 10, false), true},
    {"UnplacedLineWithFillMark", shapeObject(labelformat::kKindLine, 3, 100, 100, 200, 0, 10, false), true},
    {"LineWithPrintedCaption", withCaption(labelformat::kKindLine, 0x11, true, 4), true},
    {"LineWithEmptyCaption", withCaption(labelformat::kKindLine, 0x11, true, 0), false},
    {"LineWithUnprintedCaption", withCaption(labelformat::kKindLine, 0x11, false, 4), false},
    {"CircleWithPrintedCaption", withCaption(labelformat::kKindCircle, 0x11, true, 4), true},
    {"BoxCaptionAloneIsNoMark", withCaption(labelformat::kKindBox, 0x11, true, 4), false},
    {"UnplacedText",
     [] {
         // Starts from a valid text object and clears its flags, which takes away its placement;
         // the lambda lets that happen inside the table.
         Object o = smallest(labelformat::kKindText);
         o.flags = 0;
         return o;
     }(),
     false},
};

class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, PrintOnlyPlacedOrMarked)
{
    PrintEnv e({GetParam().object}, 1);
    // Asks the rule directly for the object at index 0, without printing. The next test shows that
    // the sheet follows it.
    EXPECT_EQ(print::printsOnSheet(e.env.doc(), 0), GetParam().prints);
}

INSTANTIATE_TEST_SUITE_P(Sheet, Marks, ::testing::ValuesIn(kMarks), platform::testing::CaseName{});

TEST(Sheet, UnplacedShapeIsNotDrawnButItsMarkedNeighbourIs)
{
    // The two differ only in position and fill mark. At density 80 their left edges are at 80 and
    // 400 dots and their tops at 80, so the probes at 81 and 401 fall just inside each corner.
    PrintEnv e({shapeObject(labelformat::kKindBox, 1, 100, 100, 200, 100, 10, false),
                shapeObject(labelformat::kKindBox, 3, 500, 100, 200, 100, 10, false)},
               1);
    print::PrintFormatFnV(e.p, 1);
    ASSERT_TRUE(e.lib.sentRows);
    const gdi::BitmapDesc& d = e.lib.sent;
    EXPECT_FALSE(blackAt(*e.lib.sentRows, d, 81, 81));
    EXPECT_TRUE(blackAt(*e.lib.sentRows, d, 401, 81));
}

// The print bitmap at the printer's density equals the canvas's image at
// zoom 100 % and the same density.
TEST(Sheet, PrintBitmapIsTheCanvasImageAtFullZoom)
{
    PrintEnv e({printedBox(100, 100, 200, 100), shapeObject(labelformat::kKindCircle, 1, 400, 100, 200, 200, 10, true),
                shapeObject(labelformat::kKindLine, 1, 100, 300, 500, 0, 10, true)},
               1);
    // Margins that aren't zero, so the canvas and the sheet must also agree on where the label
    // starts.
    e.h().leftMargin = 20;
    e.h().topMargin = 10;
    // PrintEnv sets zoom 0.5 and density 120. Both must match the print before the canvas draws,
    // and labelSizeFromSheet has to follow them, since the label's size in dots depends on them.
    e.env.w().density = 80;
    e.env.w().zoom = 1.0;
    e.env.w().labelSizeFromSheet();
    Canvas canvas(e.env.w(), &e.env.messages);
    canvas.folder = e.env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    print::PrintFormatFnV(e.p, 1);
    ASSERT_TRUE(e.lib.sentRows);
    const gdi::BitmapDesc& d = e.lib.sent;
    int differ = 0, black = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool canvasBlack = gdi::getPixel(canvas.image().dc(), x, y) == gdi::rgb(0, 0, 0);
            black += canvasBlack;
            differ += canvasBlack != blackAt(*e.lib.sentRows, d, x, y);
        }
    // Keeps two blank images from passing as equal.
    EXPECT_GT(black, 1000);
    EXPECT_EQ(differ, 0);
}

// The part of the page the printer can't reach, in dots: 32 and 16 are 4 and 2 mm at 8 dots per
// mm.
struct PageCase {
    const char* name;
    std::int32_t offsetX, offsetY;
};
WMS_CASE_PRINTS_NAME(PageCase)

const PageCase kPages[] = {{"NoOffsets", 0, 0}, {"FourAndTwoMillimetres", 32, 16}};

class Pages : public ::testing::TestWithParam<PageCase> {};

// The queue's page: the label moved by the physical offsets, the margins
// exactly as before afterwards.
TEST_P(Pages, OffsetsTakenOffAndMarginsGivenBack)
{
    const PageCase& c = GetParam();
    PrintEnv e({printedBox(100, 100, 200, 100)}, 128);
    e.h().leftMargin = 50;
    e.h().topMargin = 40;
    e.h().rightMargin = 7;
    e.h().bottomMargin = 3;
    // Set before the print, because the library makes its page from these values when the driver
    // page is asked for.
    e.lib.page.offsetXDots = c.offsetX;
    e.lib.page.offsetYDots = c.offsetY;
    print::PrintFormatFnV(e.p, 1);
    // The driver road fills pageRows, not sentRows, so this also shows that type 128 went that
    // way.
    ASSERT_FALSE(e.lib.pageRows.empty());
    // The box's corner at margin + x in dots, less the offsets.
    const int x = MmToDotFnSW(150, 80) - c.offsetX, y = MmToDotFnSW(140, 80) - c.offsetY;
    EXPECT_TRUE(blackAt(e.lib.pageRows, e.lib.pageDesc, x + 1, y + 1));
    EXPECT_FALSE(blackAt(e.lib.pageRows, e.lib.pageDesc, x - 7, y - 7));
    EXPECT_EQ(e.h().leftMargin, 50);
    EXPECT_EQ(e.h().topMargin, 40);
    EXPECT_EQ(e.h().rightMargin, 7);
    EXPECT_EQ(e.h().bottomMargin, 3);
}

INSTANTIATE_TEST_SUITE_P(Sheet, Pages, ::testing::ValuesIn(kPages), platform::testing::CaseName{});

// The previews of sub-labels come from the engine opened and closed for
// each, which drops its bound plug-in and print lock: they are all made
// before the printer is chosen, and the sheet then finds them.
TEST(Print, SubLabelPreviewsAreMadeBeforeThePrinterIsChosen)
{
    // Its folder holds part.fmt, which the printed label refers to by path, so it stays in scope
    // until the print is over.
    DesignerEnv sub;
    Spec part;
    part.sheetWidth = 300;
    part.sheetHeight = 200;
    part.objects = {printedBox(0, 0, 300, 200)};
    const fs::path partPath = sub.dir / "part.fmt";
    platform::testing::writeFile(partPath, labelformat::testing::build(part));
    Object subLabel = smallest(labelformat::kKindSubLabel);
    subLabel.flags = 0x80;
    // At least 300 bytes, to leave room for the file's path at offset 40. The 300 by 200 written
    // at 12 and 14 matches the part's own sheet.
    std::string r = labelformat::testing::placed(std::max<std::size_t>(subLabel.record.size(), 300), 100, 100);
    put16(r, 12, 300);
    put16(r, 14, 200);
    labelformat::testing::putText(r, 40, partPath.string());
    subLabel.record = r;
    PrintEnv e({subLabel}, 266);
    int previews = 0;
    // Stands in for the engine: it writes an all-black picture to the target and reports success,
    // so the sheet has something to find. The width it expects is 300 tenths, or 240 dots.
    e.p.renderPreview = [&](const SubLabelRender& job) {
        ++previews;
        e.lib.note("preview");
        EXPECT_EQ(job.widthDots, MmToDotFnSW(300, 80)) << "at the printer's density";
        std::ofstream(job.target, std::ios::binary) << labelformat::testing::bmp(job.widthDots, job.heightDots, 0);
        return true;
    };
    print::PrintFormatFnV(e.p, 1);
    // A second rendering while the sheet is drawn would raise the count to 2.
    EXPECT_EQ(previews, 1) << "the sheet uses the preview made before";
    // Needed before the two entries below are read by index.
    ASSERT_GE(e.lib.calls.size(), 2u);
    EXPECT_EQ(e.lib.calls[0], "preview");
    EXPECT_EQ(e.lib.calls[1], "condition 266");
    ASSERT_TRUE(e.lib.sentRows);
    // Black here means that the preview's picture reached the sheet: the sub-label starts at 80,
    // 80 and the probe is two dots inside.
    EXPECT_TRUE(blackAt(*e.lib.sentRows, e.lib.sent, MmToDotFnSW(100, 80) + 2, MmToDotFnSW(100, 80) + 2));
}

TEST(Sheet, PageCallbackLeavesTheMarginsAndAnswersZero)
{
    PrintEnv e({printedBox(100, 100, 200, 100)}, 266);
    // Four different values, so a margin restored into the wrong field is noticed.
    e.h().leftMargin = 11;
    e.h().topMargin = 12;
    e.h().rightMargin = 13;
    e.h().bottomMargin = 14;
    // Offsets of 24 and 8 dots, so there is something to take off the margins while the page is
    // drawn. The test owns this context and deletes it after the call.
    gdi::HDC dc = gdi::createPrinterDC({.widthDots = 800, .heightDots = 400, .offsetXDots = 24, .offsetYDots = 8});
    EXPECT_EQ(print::DrawLabelPageCB(e.p, dc, 5, reinterpret_cast<void*>(std::intptr_t{1})), 0);
    gdi::deleteDC(dc);
    EXPECT_EQ(e.h().leftMargin, 11);
    EXPECT_EQ(e.h().topMargin, 12);
    EXPECT_EQ(e.h().rightMargin, 13);
    EXPECT_EQ(e.h().bottomMargin, 14);
}

}  // namespace
}  // namespace designer::testing
