// The split cell's dialog on the offscreen platform, driven by control id:
// cells added, set and moved, the record written on OK; OK's refusals
// keeping the format as it was; Add off at ten cells; the serial-port
// button only for the first split cell reading the port.
#include "designer/split_cell.h"
#include "dialog_script.h"
#include "fixed_objects.h"
#include "platform/test_cases.h"
#include "split_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};

// Object 1 has mode 0 and can be a target of the new split cell. Object 2 has the serial mode 4
// and is there to be refused, and number 3 is the first one past the end.
Spec inputs()
{
    Spec spec;
    spec.objects = {inputObject(0, "A"), inputObject(4, "B")};
    return spec;
}
// A case without a check expects the format to stay as it was. One with a check expects a third
// object and gets its decoded cells.
struct SplitCase {
    const char* name;
    Script script;
    std::deque<int> answers = {};
    std::vector<std::uint16_t> errors = {};
    std::vector<std::uint16_t> asked = {};
    std::function<void(const SplitCellObject&)> check = {};  // none: nothing written
};
WMS_CASE_PRINTS_NAME(SplitCase)

const SplitCase kCases[] = {
    {.name = "ThreeCellsTheLastMovedUp",
     .script = {press(app::kIdSplitAdd), type(app::kIdSplitTarget, "1"), press(app::kIdSplitAdd),
                press(app::kIdSplitAdd), press(app::kIdSplitFixed), type(app::kIdSplitLength, "5"),
                type(app::kIdSplitName, "Lot"), press(app::kIdSplitUp), kOk},
     .check =
         [](const SplitCellObject& o) {
             // Add makes the new cell the current one, so target 1 goes to the first cell and the
             // length and name typed after the third Add go to the third. Up then puts "Lot" in
             // the middle with its settings.
             ASSERT_EQ(o.cells.size(), 3u);
             EXPECT_EQ(o.cells[0].name, "Split Cell [1]");
             EXPECT_EQ(o.cells[0].target, 1);
             EXPECT_EQ(o.cells[1].name, "Lot");
             EXPECT_TRUE(o.cells[1].flags & kCellFixed);
             EXPECT_EQ(o.cells[1].fixedLength, 5);
             EXPECT_EQ(o.cells[2].name, "Split Cell [2]");
         }},
    {.name = "TargetAboveTheCountRefused40206",
     .script = {press(app::kIdSplitAdd), type(app::kIdSplitTarget, "3"), kOk},
     .errors = {40206}},
    {.name = "TargetOfSerialModeRefused40206",
     .script = {press(app::kIdSplitAdd), type(app::kIdSplitTarget, "2"), kOk},
     .errors = {40206}},
    {.name = "FixedLengthZeroAsks50053",
     .script = {press(app::kIdSplitAdd), press(app::kIdSplitFixed), kOk},
     .answers = {7},
     .asked = {50053}},
    {.name = "IdentificationWithoutIdentifier40834",
     .script = {press(app::kIdSplitAdd), press(app::kIdSplitCellId), press(app::kIdSplitCellIdText), kOk},
     .errors = {40834}},
    {.name = "DuplicateNameRefused40830",
     .script = {press(app::kIdSplitAdd), press(app::kIdSplitAdd), type(app::kIdSplitName, "Split Cell [1]"),
                press(app::kIdSplitFixed), type(app::kIdSplitLength, "2"), kOk},
     .errors = {40830},
     .check =
         [](const SplitCellObject& o) {
             // Refusing the name does not stop the rest of the script: the cell keeps the name it
             // had, takes the length 2, and OK writes both cells.
             ASSERT_EQ(o.cells.size(), 2u);
             EXPECT_EQ(o.cells[1].name, "Split Cell [2]");
         }},
};

class SplitDialog : public ::testing::TestWithParam<SplitCase> {};

// Refused cases differ in how OK ends: a wrong target or a missing identifier gives an error,
// while a fixed length of zero asks 50053 and the answer 7 declines. In each of them nothing may
// be written.
TEST_P(SplitDialog, WritesTheCellsOnOkOnly)
{
    const SplitCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(inputs());
    // A copy taken before the command, so a refused OK can be shown to leave the data area
    // unchanged byte for byte, not just the object count.
    const std::string data = env.doc().data();
    env.runner.scripts["DIALOG_SPLIT"] = {c.script};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2450 + lf::kKindSplitCell);
    EXPECT_EQ(env.messages.errors, c.errors);
    EXPECT_EQ(env.messages.asked, c.asked);
    if (!c.check) {
        EXPECT_EQ(env.doc().count(), 2u);
        EXPECT_EQ(env.doc().data(), data);
        return;
    }
    ASSERT_EQ(env.doc().count(), 3u);
    EXPECT_EQ(env.doc().entries()[2].kindSource, 0x3B);
    const std::string rec = env.record(2);
    const SplitCellObject o = decodeSplitCell(rec);
    // Each cell adds 90 bytes: 2 for its target in the array and 88 for its block.
    EXPECT_EQ(rec.size(), kSplitFixed + 90 * o.cells.size());
    c.check(o);
}

INSTANTIATE_TEST_SUITE_P(Split, SplitDialog, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

// Unlike the list's own test, this one goes through the dialog: the eleventh press must add
// nothing, and OK must still write the ten cells.
TEST(SplitDialogCells, NoEleventhCell)
{
    ObjectDialogEnv env;
    env.open(inputs());
    // Eleven presses of Add, one more than the limit of ten.
    Script script(11, press(app::kIdSplitAdd));
    script.push_back(kOk);
    env.runner.scripts["DIALOG_SPLIT"] = {script};
    env.frame.FmtCommandFnV(2450 + lf::kKindSplitCell);
    ASSERT_EQ(env.doc().count(), 3u);
    const SplitCellObject o = decodeSplitCell(env.record(2));
    ASSERT_EQ(o.cells.size(), 10u);
    EXPECT_EQ(o.cells[9].name, "Split Cell [10]");
}

// Only the first split cell reading the serial port edits its settings.
TEST(SplitDialogPort, OnlyTheFirstSerialSplitCell)
{
    Object serial = smallest(lf::kKindSplitCell);
    serial.kindSource = 0x3B;
    serial.flags = 0x14;
    Spec spec = inputs();
    spec.objects.push_back(serial);
    spec.objects.push_back(serial);
    ObjectDialogEnv env;
    env.open(spec);
    std::vector<bool> port;
    // Called as a dialog is shown. The template name is checked so that another dialog would not
    // add an element to the list.
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() == "DIALOG_SPLIT") port.push_back(ui::itemEnabled(&d, app::kIdSplitPort).value_or(false));
    };
    // Two stored serial split cells are opened, then a new one is begun. The first has no other
    // before it and gets the button; the second and the new one have it disabled, which gives
    // true, false, false.
    env.frame.edit().EditObjectFnV(2, 0);
    env.frame.edit().EditObjectFnV(3, 0);
    env.frame.FmtCommandFnV(2450 + lf::kKindSplitCell);
    EXPECT_EQ(port, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace designer::testing
