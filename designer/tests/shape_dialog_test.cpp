// The shape dialogs and the caption dialog on the offscreen platform,
// driven by control id from a table of cases: a shape drawn on the canvas,
// the dialogs' scripts, and the objects written (kind, place, extent) with
// the messages shown and the questions asked.
#include "designer/shapes.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "shape_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace designer::testing {
namespace {

using namespace labelformat;
using app::kIdCancel;

const Step kOk{Act::Press, app::kIdOk};

// The controls a dialog shows disabled, by their ids.
std::vector<int> disabledIds(QDialog& d)
{
    // A control without an id reads as 0 from the property and is skipped. One whose parent is
    // disabled is listed too, since Qt reports it as not enabled.
    std::vector<int> ids;
    for (QWidget* w : d.findChildren<QWidget*>())
        if (const int id = w->property(ui::kControlIdProperty).toInt(); id != 0 && !w->isEnabled()) ids.push_back(id);
    // The lists are compared element by element, so the expected ids in the cases must be written
    // in ascending order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Place and extent are in tenths of a millimetre at the density the test sets. An extent keeps its
// sign: a circle drawn upwards has a negative height.
struct ShapeObject {
    std::uint8_t kind;
    std::int16_t x, y, w, h;
};

struct ShapeDialogCase {
    const char* name;
    std::uint8_t kind;
    DrawnShape drawn;
    // One script for each dialog name. A dialog whose first OK is turned down stays open and takes
    // the next step of the same script, as the caption case does with two presses of OK.
    std::map<std::string, Script> scripts;
    std::vector<ShapeObject> objects;  // after the dialogs, in order
    // Replies to the questions listed in asked, in order.
    std::deque<int> answers = {};
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
    // Checks of the first object's record.
    std::function<void(const std::string& record, const FmtObjectEntry& entry)> first = {};
    // Only the dialogs named here are checked; a case may leave the others out.
    std::map<std::string, std::vector<int>> disabled = {};
};
WMS_CASE_PRINTS_NAME(ShapeDialogCase)

class ShapeDialogs : public ::testing::TestWithParam<ShapeDialogCase> {};

TEST_P(ShapeDialogs, WriteTheDrawnShape)
{
    const ShapeDialogCase& c = GetParam();
    ObjectDialogEnv env;
    std::map<std::string, std::vector<int>> disabled;
    // Keyed by object name, so a dialog shown twice keeps the list of its last showing.
    env.runner.shown = [&](QDialog& d) { disabled[d.objectName().toStdString()] = disabledIds(d); };
    Frame& frame = env.frame;
    Workspace& w = frame.workspace();
    w.density = 100;
    // Must be set before the command runs, because the new object takes its place, extent or
    // points from it.
    w.NewShapeRect = c.drawn;
    // A 100 x 100 mm label: the position dialog takes points on it.
    frame.document().header().sheetWidth = 1000;
    frame.document().header().sheetHeight = 1000;
    for (const auto& [name, script] : c.scripts) env.runner.scripts[name].push_back(script);
    env.messages.answers = c.answers;

    // The commands for new objects are numbered by kind from 2450, so one call serves every case.
    frame.FmtCommandFnV(2450 + c.kind);

    const FormatDocument& doc = frame.document();
    // Stops the test here on a mismatch, as the loop would otherwise index past the entries.
    ASSERT_EQ(doc.count(), c.objects.size());
    for (std::size_t row = 0; row < c.objects.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const ShapeObject& o = c.objects[row];
        EXPECT_EQ(doc.entries()[row].kind(), o.kind);
        // Polygons go through the same decoder: their place and extent sit at the same offsets as
        // those of the other shapes.
        const ShapeObjectRec s = decodeShape(doc.record(row).bytes());
        EXPECT_EQ(s.x, o.x);
        EXPECT_EQ(s.y, o.y);
        EXPECT_EQ(s.width, o.w);
        EXPECT_EQ(s.height, o.h);
    }
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    // A cancelled dialog writes no object, so there may be no record 0 to read.
    if (c.first && doc.count() > 0) c.first(std::string(doc.record(0).bytes()), doc.entries()[0]);
    // A listed dialog that was never shown gives an empty list here and fails the comparison.
    for (const auto& [name, ids] : c.disabled) EXPECT_EQ(disabled[name], ids) << name;
    EXPECT_TRUE(env.dialogs.missing().empty());
}

// Typed numbers are millimetres and records hold tenths, so 5.0 becomes 50. Moving one end keeps
// the other: the box from 100,100 to 300,200 with its start at 50,50 becomes 250 x 150. The
// straight line from 100,100 to 300,100 with its end at 400 becomes 300 wide, its y field being
// disabled. With its start at 300,50 instead, both ends have x = 300, so it is stored as 0 x 50, a
// vertical line.
std::vector<ShapeDialogCase> shapeDialogCases()
{
    using app::kIdShapeCaption, app::kIdShapeCaptionButton;
    // In the radius case the typed 50.0 is 500 tenths, but half the smaller side of 200 x 100 is
    // the limit, so 50 is stored.
    return {
        {.name = "ZeroHeightBoxOpensTheBoxDialogAsAStraightLine",
         .kind = kKindBox,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 0},
         .scripts = {{"DIALOG_BOX", {kOk}}},
         .objects = {{kKindLine, 100, 100, 200, 0}},
         .first =
             [](const std::string& r, const FmtObjectEntry& e) {
                 // A straight line has neither of the two low flag bits set. Without a caption the
                 // record is the bare 64 bytes, and the entry must state the same size.
                 EXPECT_EQ(get32(r, 0) & 3, 0u);
                 EXPECT_EQ(r.size(), 64u);
                 EXPECT_EQ(e.recordSize, 64);
             },
         .disabled = {{"DIALOG_BOX", {18306, 18311, 18312, 18316, 18317}}}},
        {.name = "ThreeByTwoBoxSplitIntoLines",
         .kind = kKindBox,
         .drawn = {.x = 100, .y = 100, .width = 300, .height = 200},
         .scripts = {{"DIALOG_BOX", {{Act::Text, 18316, "3"}, {Act::Text, 18317, "2"}, kOk}}},
         .objects = {{kKindBox, 100, 100, 300, 200},
                     {kKindLine, 100, 166, 300, 0},
                     {kKindLine, 100, 233, 300, 0},
                     {kKindLine, 250, 100, 0, 200}},
         .first =
             [](const std::string& r, const FmtObjectEntry&) {
                 // The box itself remembers that the dialog made it, and its 3 rows and 2 columns.
                 // The dividing lines are separate objects: 200 / 3 puts them at y = 100 + 66 and
                 // 100 + 133, rounded down, and 300 / 2 puts one at x = 250.
                 EXPECT_EQ(r[28], 1);
                 EXPECT_EQ(r[29], 3);
                 EXPECT_EQ(r[30], 2);
             },
         .disabled = {{"DIALOG_BOX", {18312}}}},
        {.name = "RadiusOfFiftyMillimetresStoredAsFive",
         .kind = kKindBox,
         .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
         .scripts = {{"DIALOG_BOX", {{Act::Text, 18311, "50.0"}, kOk}}},
         .objects = {{kKindBox, 0, 0, 200, 100}},
         .first = [](const std::string& r, const FmtObjectEntry&) { EXPECT_EQ(get16(r, 16), 50); }},
        {.name = "TrueCircleTakesTheWidthWithTheHeightsSign",
         .kind = kKindCircle,
         .drawn = {.x = 100, .y = 300, .width = 300, .height = -200},
         .scripts = {{"DIALOG_CIRCLE", {{Act::Press, 15809}, kOk}}},
         .objects = {{kKindCircle, 100, 300, 300, -300}},
         .first =
             [](const std::string& r, const FmtObjectEntry&) {
                 // Pressing the true circle control makes the height follow the width but keep its
                 // sign, so 300 x -200 is stored as 300 x -300.
                 EXPECT_EQ(get32(r, 0), 1u | 4u);
                 EXPECT_EQ(get16(r, 18), 3600);
             },
         .disabled = {{"DIALOG_CIRCLE", {18312, 18313, 18315, 18320}}}},
        {.name = "FilledDashedBoxTooWideIsDrawnThin",
         .kind = kKindBox,
         .drawn = {.x = 0, .y = 0, .width = 200, .height = 100},
         .scripts = {{"DIALOG_BOX", {{Act::Press, 18306}, {Act::Press, 18302}, {Act::Text, 18307, "0.5"}, kOk}}},
         .objects = {{kKindBox, 0, 0, 200, 100}},
         .errors = {40192},
         .first =
             [](const std::string& r, const FmtObjectEntry&) {
                 // The typed 0.5 mm would be 5. A filled box with a dashed outline is reported
                 // with 40192 and written with width 1, while its line type stays as chosen.
                 EXPECT_EQ(get16(r, 14), 1);
                 EXPECT_EQ(static_cast<std::uint8_t>(r[12]), 1);
                 EXPECT_EQ(get32(r, 0) & 2, 2u);
             }},
        {.name = "DashedPolygonTooWideIsDrawnThin",
         .kind = kKindPolygon,
         .drawn = {.x = 100, .y = 100, .points = {{100, 100}, {300, 100}, {200, 250}}},
         .scripts = {{"DIALOG_POLYGON", {{Act::Press, 18303}, {Act::Text, 18307, "1.0"}, kOk}}},
         .objects = {{kKindPolygon, 100, 100, 200, 150}},
         .errors = {40192},
         .first =
             [](const std::string& r, const FmtObjectEntry& e) {
                 // The polygon is written in spite of the message, with width 1 in place of the
                 // typed 1.0 mm.
                 EXPECT_EQ(get16(r, 14), 1);
                 EXPECT_EQ(get16(r, 16), 3);
                 // Each point adds two 16-bit numbers after the 64 shape bytes, so three points
                 // make 76.
                 EXPECT_EQ(e.recordSize, 64 + 12);
                 // The third point starts at 64 + 2 * 4 = 72, its y two bytes later.
                 EXPECT_EQ(get16(r, 72), 200);
                 EXPECT_EQ(get16(r, 74), 250);
             },
         .disabled = {{"DIALOG_POLYGON", {18308, 18309, 18312}}}},
        {.name = "CaptionWithoutDataConfirmed",
         .kind = kKindLine,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 50},
         .scripts = {{"DIALOG_LINE", {{Act::Press, kIdShapeCaption}, {Act::Press, kIdShapeCaptionButton}, kOk}},
                     {"DIALOG_SUBSTRING", {kOk, kOk}}},
         .objects = {{kKindLine, 100, 100, 200, 50}},
         .answers = {7, 6},
         .asked = {50016, 50016},
         .first =
             [](const std::string& r, const FmtObjectEntry& e) {
                 EXPECT_EQ(get32(r, 0) & 0x10, 0x10u);
                 // Shape, caption and the closing zero of an empty text. The first OK is answered
                 // with 7 and the caption dialog goes on; the second is answered with 6 and the
                 // empty caption is accepted.
                 EXPECT_EQ(r.size(), 64u + 128u + 1u);
                 EXPECT_EQ(e.dataLength, 0);
                 EXPECT_EQ(get16(r, 64), 1);
             }},
        {.name = "CaptionWithFixedText",
         .kind = kKindLine,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 50},
         .scripts = {{"DIALOG_LINE", {{Act::Press, kIdShapeCaption}, {Act::Press, kIdShapeCaptionButton}, kOk}},
                     {"DIALOG_SUBSTRING", {{Act::Press, 19305}, kOk}},
                     {"DIALOG_FIX", {{Act::Text, 19001, "AB"}, kOk}}},
         .objects = {{kKindLine, 100, 100, 200, 50}},
         .first =
             [](const std::string& r, const FmtObjectEntry& e) {
                 // The closing zero is stored but not counted: AB takes 3 bytes, while both the
                 // entry and the caption give a length of 2.
                 EXPECT_EQ(r.size(), 64u + 128u + 3u);
                 EXPECT_EQ(r.substr(192), std::string("AB") + '\0');
                 EXPECT_EQ(e.dataLength, 2);
                 // Fixed text adds no source bits, so the entry holds the plain kind.
                 EXPECT_EQ(e.kindSource, kKindLine);
                 EXPECT_EQ(get16(r, 64 + 54), 2);
                 EXPECT_EQ(get16(r, 64 + 6) & 0x200, 0x200);
             }},
        {.name = "CaptionCancelledLeavesTheLineBare",
         .kind = kKindLine,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 50},
         .scripts = {{"DIALOG_LINE", {kOk}}},
         .objects = {{kKindLine, 100, 100, 200, 50}},
         .first = [](const std::string& r, const FmtObjectEntry&) { EXPECT_EQ(r.size(), 64u); }},
        {.name = "StartPointMovedKeepsTheEnd",
         .kind = kKindBox,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 100},
         .scripts = {{"DIALOG_BOX", {{Act::Press, 18308}, kOk}},
                     {"DIALOG_PRINTXY", {{Act::Text, 19951, "5.0"}, {Act::Text, 19952, "5.0"}, kOk}}},
         .objects = {{kKindBox, 50, 50, 250, 150}}},
        {.name = "StraightLineEndStaysOnItsAxis",
         .kind = kKindBox,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 0},
         .scripts = {{"DIALOG_BOX", {{Act::Press, 18309}, kOk}}, {"DIALOG_PRINTXY", {{Act::Text, 19951, "40.0"}, kOk}}},
         .objects = {{kKindLine, 100, 100, 300, 0}},
         .disabled = {{"DIALOG_PRINTXY", {19952}}}},
        {.name = "StraightLineStartPastItsEndTurnsVertical",
         .kind = kKindBox,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 0},
         .scripts = {{"DIALOG_BOX", {{Act::Press, 18308}, kOk}},
                     {"DIALOG_PRINTXY", {{Act::Text, 19951, "30.0"}, {Act::Text, 19952, "5.0"}, kOk}}},
         .objects = {{kKindLine, 300, 50, 0, 50}}},
        {.name = "CancelWritesNothing",
         .kind = kKindCircle,
         .drawn = {.x = 100, .y = 100, .width = 200, .height = 50},
         .scripts = {{"DIALOG_CIRCLE", {{Act::Press, kIdCancel}}}},
         .objects = {}},
    };
}
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drawn, ShapeDialogs, ::testing::ValuesIn(shapeDialogCases()), platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
