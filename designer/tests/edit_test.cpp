/*
 * Drives object editing through a DesignerEnv and checks what is left in the document, the undo
 * count, the reported errors and the list of opened dialogs. A test opens a format, may install a
 * function in env.dialogs.answer to play the user, then sends a command number for a new object or
 * calls EditObjectFnV for an existing one. The answer function can change the EditSession before
 * it returns its result, which decides whether the edit goes on to the document. The print
 * position test at the end works on an EditSession of its own and calls printXYShown and
 * printXYAccept directly.
 */
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

// A format whose data area holds exactly size bytes: a box and fixed
// texts that take the rest.
Spec filledTo(std::size_t size)
{
    // The size must be 64 (the box alone) or at least 194. Below 64 the unsigned subtraction wraps
    // round, and from 65 to 193 the only text would be too short for its length field.
    Spec spec;
    spec.objects.push_back(box(0, 0, 10, 10));
    // For 130643 bytes the box takes 64 and leaves 130579, which become texts of 60000, 60000 and
    // 10579 bytes, so the format has four objects.
    for (std::size_t rest = size - 64; rest > 0;) {
        // A chunk of 60000 is cut off only when at least 130 bytes stay behind, so the final text
        // still has one byte more than the 129 that its length leaves out. A last chunk can reach
        // 60129 bytes, whose length of 60000 still fits 16 bits.
        const std::size_t chunk = rest > 60129 ? 60000 : rest;
        Object text = smallest(labelformat::kKindText);
        text.record.resize(chunk, 'A');
        text.record.back() = '\0';
        // The length must follow the chunk, because the resize above changes only the record's
        // bytes.
        text.dataLength = static_cast<std::uint16_t>(chunk - 129);
        spec.objects.push_back(text);
        rest -= chunk;
    }
    return spec;
}

// The dataSize is that of the data area before the command; accepted tells whether the new object
// may be started at all.
struct RoomCase {
    const char* name;
    std::size_t dataSize;
    bool accepted;
};
WMS_CASE_PRINTS_NAME(RoomCase)

class NewObjectRoom : public ::testing::TestWithParam<RoomCase> {};

// Room is checked before the dialog opens: a refusal shows no dialog, reports 40013 once and
// leaves the object count alone.
TEST_P(NewObjectRoom, RefusedBeyond130643Bytes)
{
    const RoomCase& c = GetParam();
    DesignerEnv env;
    const Spec spec = filledTo(c.dataSize);
    env.open(spec);
    // The cases lie one byte apart, so the test means something only if the format was built to
    // the exact size.
    ASSERT_EQ(env.doc().data().size(), c.dataSize);
    env.messages.errors.clear();
    env.frame.FmtCommandFnV(2453);  // a new box
    EXPECT_EQ(env.dialogs.opened.size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(env.messages.errors, c.accepted ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{40013});
    EXPECT_EQ(env.doc().count(), spec.objects.size() + (c.accepted ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(DataArea, NewObjectRoom,
                         ::testing::Values(RoomCase{"Exactly130643", 130643, true},
                                           RoomCase{"OneByteMore", 130644, false}),
                         platform::testing::CaseName());

// Follows one accepted new object from the command to its entry, record, selection, undo step and
// the working copy kept for its kind.
TEST(EditProtocol, NewObjectAppendsItsRecordAndSelectsIt)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10), box(20, 0, 10, 10)});
    // At 10 dots per mm a dot equals the record's 0.1 mm unit, so the 150 and 40 entered below are
    // expected unchanged in the record.
    env.w().density = 100;
    const auto pushed = env.frame.undo().pushed();
    env.dialogs.answer = [](const EditKind& k, EditSession& s) {
        EXPECT_STREQ(k.dialog, "DIALOG_LINE");
        EXPECT_TRUE(s.isNew);
        s.editX = 150;
        s.editY = 40;
        s.edit.dataLength = 0;
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2465);  // kind 15, a line
    // Stops the test here if nothing was added, since entry 2 would then not exist.
    ASSERT_EQ(env.doc().count(), 3u);
    const auto& e = env.doc().entries()[2];
    EXPECT_EQ(e.kind(), labelformat::kKindLine);
    EXPECT_EQ(e.flags, 0x80);
    // The two boxes take 64 bytes each, so a record appended behind them starts at 128.
    EXPECT_EQ(e.recordOffset, 128u);
    EXPECT_EQ(env.doc().header().dataSize, env.doc().data().size());
    EXPECT_EQ(env.doc().record(2).i16(kRecX), 150);
    EXPECT_EQ(env.doc().record(2).i16(kRecY), 40);
    EXPECT_EQ(env.doc().currentRow(), 2u);
    EXPECT_TRUE(env.w().selected(2));
    // The new object replaces the selection instead of joining it.
    EXPECT_FALSE(env.w().selected(0));
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1);
    // The working copy keeps the line's settings (its shape part, then its
    // caption) for the next new one.
    const std::string& copy = env.frame.edit().workingCopy(labelformat::kKindLine);
    EXPECT_EQ(copy.size(), 64u + 128u);
    EXPECT_EQ(get32(copy, 0), get32(std::string(env.doc().record(2).bytes()), 0));
    EXPECT_EQ(get32(copy, 12), get32(std::string(env.doc().record(2).bytes()), 12));
}

// Where a new text's position dialog starts: the canvas's point when it
// gave one, else the label's corner at the margins; the point serves one
// new object, whatever became of it.
struct PlaceCase {
    const char* name;
    DrawnShape drawn;
    DialogResult answer;
    std::int32_t editX, editY;  // dots, 8 per mm: margins of 5 and 2.5 mm
    // Number of objects after the first command only; the second command always answers Ok.
    std::size_t objects;
};
WMS_CASE_PRINTS_NAME(PlaceCase)
const PlaceCase kPlaces[] = {
    {"clicked_point", {.x = 160, .y = 96, .placed = true}, DialogResult::Ok, 160, 96, 1},
    {"clicked_point_cancelled", {.x = 160, .y = 96, .placed = true}, DialogResult::Cancelled, 160, 96, 0},
    {"menu_without_a_point", {.x = 160, .y = 96}, DialogResult::Ok, 40, 20, 1},
};
class NewObjectPlace : public ::testing::TestWithParam<PlaceCase> {};
// Runs the same command twice. The first start depends on the case, while the second must fall
// back to the corner even when the first dialog was cancelled.
TEST_P(NewObjectPlace, StartsWhereTheCanvasPutItOnce)
{
    const PlaceCase& c = GetParam();
    DesignerEnv env;
    env.openObjects({});
    env.doc().header().leftMargin = 50;
    env.doc().header().topMargin = 25;
    std::vector<std::pair<std::int32_t, std::int32_t>> starts;
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        // The start is noted before anything is answered, so a cancelled dialog is recorded too.
        starts.emplace_back(s.editX, s.editY);
        return starts.size() == 1 ? c.answer : DialogResult::Ok;
    };
    // In the menu case x and y are filled in but placed is false, and the expected start of 40, 20
    // shows that the flag decides, not the coordinates.
    env.w().NewShapeRect = c.drawn;
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.doc().count(), c.objects);
    EXPECT_FALSE(env.w().NewShapeRect.placed) << "used up";
    env.frame.FmtCommandFnV(2451);
    // The corner follows from the margins: 50 and 25 tenths of a millimetre are 5 and 2.5 mm,
    // which at 8 dots per mm give 40 and 20.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{c.editX, c.editY}, {40, 20}};
    EXPECT_EQ(starts, expected) << "the second starts at the corner";
    if (c.answer == DialogResult::Ok) {
        // Stored from the label's corner in 0.1 mm.
        labelformat::RecordView r = env.doc().record(0);
        // For 160 dots this is 20 mm, or 200 tenths, less the margin of 50, so 150 is stored. A
        // start at the corner itself stores 0.
        EXPECT_EQ(r.i16(kRecX), DotToMmFnSW(static_cast<std::int16_t>(c.editX), 80) - 50);
        EXPECT_EQ(r.i16(kRecY), DotToMmFnSW(static_cast<std::int16_t>(c.editY), 80) - 25);
    }
}
INSTANTIATE_TEST_SUITE_P(EditProtocol, NewObjectPlace, ::testing::ValuesIn(kPlaces), platform::testing::CaseName{});

// The refusal comes before a dialog, yet the point must still be cleared, or the next new object
// would start at a stale place.
TEST(EditProtocol, ARefusedNewObjectUsesUpTheCanvasPoint)
{
    DesignerEnv env;
    env.open(filledTo(130644));
    env.w().NewShapeRect = {.x = 160, .y = 96, .placed = true};
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40013});
    EXPECT_FALSE(env.w().NewShapeRect.placed);
}

// A record the dialog made larger than the data area can take is refused
// before the document changes: a new one is not made, an existing object
// keeps its entry and its record's bytes.
struct GrowCase {
    const char* name;
    bool existing;
    // Size the dialog gives the whole record, not the number of bytes added.
    std::size_t recordSize;
    bool accepted;
};
WMS_CASE_PRINTS_NAME(GrowCase)

class RecordGrowth : public ::testing::TestWithParam<GrowCase> {};

TEST_P(RecordGrowth, RefusedWith40013BeforeTheDocumentChanges)
{
    const GrowCase& c = GetParam();
    DesignerEnv env;
    // An item jump (written by the steps every kind shares) of 64 bytes in
    // the box's place.
    Spec spec = filledTo(130643);
    // Both the box and its replacement have 64 bytes, so the data area stays at 130643.
    spec.objects[0] = smallest(labelformat::kKindItemJump);
    spec.objects[0].record.resize(64, '\0');
    env.open(spec);
    // Cleared after opening so that the check at the end sees only what the refused edit did.
    env.doc().SetChangedFnV(false);
    env.messages.errors.clear();
    // Copies taken before the edit; references into the document would follow its changes and the
    // comparisons would prove nothing.
    const std::string data = env.doc().data();
    const auto entries = env.doc().entries();
    const std::size_t count = env.doc().count();
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        s.working.resize(c.recordSize, 'K');
        return DialogResult::Ok;
    };
    if (c.existing)
        env.frame.edit().EditObjectFnV(0, 0);
    else
        env.frame.FmtCommandFnV(2472);
    if (c.accepted) {
        EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
        // An existing object gives back its old 64 bytes, so only the difference counts: 130643 +
        // 493 - 64 is 131072.
        EXPECT_EQ(env.doc().data().size(), data.size() + c.recordSize - (c.existing ? 64 : 0));
        return;
    }
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40013});
    EXPECT_EQ(env.doc().count(), count);
    EXPECT_EQ(env.doc().data(), data);
    // Equal lengths are required first because the loop indexes both lists.
    ASSERT_EQ(env.doc().entries().size(), entries.size());
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(env.doc().entries()[i].recordOffset, entries[i].recordOffset) << i;
        EXPECT_EQ(env.doc().entries()[i].recordSize, entries[i].recordSize) << i;
        EXPECT_EQ(env.doc().entries()[i].kindSource, entries[i].kindSource) << i;
    }
    EXPECT_FALSE(env.doc().changed());
}

// The limit these cases mark is 131072 bytes: 130643 + 429 reaches it exactly and is accepted.
// Growing a 64-byte record to 494 adds 430 and ends one byte over, and a new record of 586 would
// end at 131229.
INSTANTIATE_TEST_SUITE_P(DataArea, RecordGrowth,
                         ::testing::Values(GrowCase{"NewRecordThatFits", false, 429, true},
                                           GrowCase{"NewCalloutOf586", false, 586, false},
                                           GrowCase{"ExistingGrowingToTheLimit", true, 64 + 429, true},
                                           GrowCase{"ExistingGrowingBeyond", true, 64 + 430, false}),
                         platform::testing::CaseName());

TEST(EditProtocol, InsertModeZeroAppendsToTheShownRange)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10), smallest(labelformat::kKindInsertedLabel), box(20, 0, 10, 10)});
    // Row 0 lies before the inserted label's marker, so the new box must go in at index 1 and push
    // the marker to 2. The range is updated after the row is set and before the command that
    // relies on it.
    env.doc().setCurrentRow(0);
    env.doc().UpdateObjectRangeFnV();
    // A box drawn with an extent (one without is a line).
    env.w().NewShapeRect = {.x = 0, .y = 0, .width = 10, .height = 10};
    env.frame.FmtCommandFnV(2453);
    EXPECT_EQ(env.doc().entries()[1].kind(), labelformat::kKindBox);  // before the marker
    EXPECT_EQ(env.doc().entries()[2].kind(), labelformat::kKindInsertedLabel);
    // After the first insertion the old second box is at row 3, behind the marker, so the next new
    // box lands at index 4.
    env.doc().setCurrentRow(3);
    env.doc().UpdateObjectRangeFnV();
    env.frame.FmtCommandFnV(2453);
    EXPECT_EQ(env.doc().count(), 5u);
    EXPECT_EQ(env.doc().entries()[4].kind(), labelformat::kKindBox);  // the inserted label's end
}

// Accepting a dialog without changes still rewrites the record: its bytes are taken out, the later
// records move down and it is put back at the end. The rows keep their order, so only offsets
// change.
TEST(EditProtocol, ExistingObjectMovesToTheEndOfTheDataArea)
{
    DesignerEnv env;
    Spec spec;
    spec.objects.push_back(box(0, 0, 10, 10));
    spec.objects.push_back(box(20, 30, 10, 10));
    Object jump = smallest(labelformat::kKindItemJump);
    // Makes the item jump refer to row 1. Since rows do not move, the number must survive the
    // edit.
    put16(jump.record, 2, 1);
    spec.objects.push_back(jump);
    env.open(spec);
    const std::string record(env.doc().record(0).bytes());
    const std::uint32_t size = env.doc().header().dataSize;
    env.frame.edit().EditObjectFnV(0, 0);
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{"DIALOG_BOX"});
    EXPECT_EQ(env.doc().entries()[0].recordOffset, size - 64);
    // The second box started at 64 and moves down by the 64 bytes taken out before it.
    EXPECT_EQ(env.doc().entries()[1].recordOffset, 0u);
    EXPECT_EQ(env.doc().header().dataSize, size);
    EXPECT_EQ(std::string(env.doc().record(0).bytes()), record);
    EXPECT_EQ(env.doc().record(2).u16(2), 1);  // the reference is untouched
}

// Covers both ways in, an existing object and a new one. The position written to the session must
// not reach the data, and no undo step may remain.
TEST(EditProtocol, CancelLeavesTheFormatAlone)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10)});
    const std::string data = env.doc().data();
    const auto pushed = env.frame.undo().pushed();
    env.dialogs.answer = [](const EditKind&, EditSession& s) {
        s.editX = 500;
        return DialogResult::Cancelled;
    };
    env.frame.edit().EditObjectFnV(0, 0);
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.doc().data(), data);
    EXPECT_EQ(env.doc().count(), 1u);
    EXPECT_EQ(env.frame.undo().pushed(), pushed);
}

// The dialog is asked for by its name, but the NoDialog result ends the command without adding an
// object.
TEST(EditProtocol, KindsWithoutTheirDialogSaySo)
{
    DesignerEnv env;
    env.dialogs.answer = [](const EditKind&, EditSession&) { return DialogResult::NoDialog; };
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.doc().count(), 0u);
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{"DIALOG_STRING"});
}

// Editing a sub label member shows no dialog, yet it still pushes an undo step and makes its row
// the current one.
TEST(EditProtocol, MembersOpenNothingButTheStepsRun)
{
    DesignerEnv env;
    env.openObjects({smallest(labelformat::kKindSubLabel), smallest(labelformat::kKindSubLabelMember),
                     smallest(labelformat::kKindReturnData)});
    const auto pushed = env.frame.undo().pushed();
    env.frame.edit().EditObjectFnV(1, 0);
    EXPECT_TRUE(env.dialogs.opened.empty());
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1);
    EXPECT_EQ(env.doc().currentRow(), 1u);
    env.frame.edit().EditObjectFnV(2, 0);
    // The list holds this one name, which also confirms that the member before it added none.
    EXPECT_EQ(env.dialogs.opened, std::vector<std::string>{"DIALOG_HISTORY"});
}

struct PrintXYCase {
    const char* name;
    double x, y;
    // 0 for accepted, 1 when x is refused and 2 when y is; editX and editY are the dots expected
    // in the session afterwards.
    int result;
    std::int32_t editX, editY;
};
WMS_CASE_PRINTS_NAME(PrintXYCase)

class PrintPosition : public ::testing::TestWithParam<PrintXYCase> {};

// The session counts dots from the sheet's corner, while the dialog shows millimetres from the
// margins. Both directions of that conversion are checked, then the limits.
TEST_P(PrintPosition, LimitsOfTheLabel)
{
    const PrintXYCase& c = GetParam();
    DesignerEnv env;
    Spec spec;
    spec.sheetWidth = 1005;  // 100 whole millimetres
    spec.sheetHeight = 500;
    env.open(spec);
    env.w().density = 80;
    env.doc().header().leftMargin = 20;  // 16 dots
    env.doc().header().topMargin = 10;   // 8 dots
    EditSession s;
    // Less the margins of 16 and 8 dots, both values leave 40 dots, which are 5 mm at 8 dots per
    // mm.
    s.editX = 56;
    s.editY = 48;
    const PrintXY shown = printXYShown(env.w(), s);
    EXPECT_DOUBLE_EQ(shown.xMm, 5.0);
    EXPECT_DOUBLE_EQ(shown.yMm, 5.0);
    env.messages.errors.clear();
    // A refused position reports 40837 once and leaves the session at 56 and 48, even if just one
    // of the two values is out of range.
    EXPECT_EQ(printXYAccept(env.w(), s, {c.x, c.y}, env.messages), c.result);
    EXPECT_EQ(env.messages.errors, c.result ? std::vector<std::uint16_t>{40837} : std::vector<std::uint16_t>{});
    EXPECT_EQ(s.editX, c.editX);
    EXPECT_EQ(s.editY, c.editY);
}

// For Inside, 12.5 mm is 100 dots plus 16, giving 116, and 3.1 mm is 24.8 dots plus 8, rounded to
// 33. A sheet of 100.5 mm accepts 100 but not 100.1, as only whole millimetres count. With both
// values negative the result is 1, so x is judged before y.
INSTANTIATE_TEST_SUITE_P(Fields, PrintPosition,
                         ::testing::Values(PrintXYCase{"Inside", 12.5, 3.1, 0, 116, 33},
                                           PrintXYCase{"RightEdge", 100, 50, 0, 816, 408},
                                           PrintXYCase{"XBeyondWholeMillimetres", 100.1, 0, 1, 56, 48},
                                           PrintXYCase{"XNegativeFirst", -1, -1, 1, 56, 48},
                                           PrintXYCase{"YBeyond", 0, 50.5, 2, 56, 48},
                                           PrintXYCase{"Origin", 0, 0, 0, 16, 8}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
