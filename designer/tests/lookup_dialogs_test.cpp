// The history and return-data dialog and the table look-up's on the
// offscreen platform, driven by control id from tables of cases: the
// 33-byte record, the entry copied from the named object, the prompt taken
// from an input object and from a split cell; the look-up's key rows
// compacted, its number format and its column chosen from the table file;
// and the refusals.
#include "designer/history_object.h"
#include "designer/lookup_object.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "fixed_objects.h"
#include "items_table.h"
#include "column_dialog.h"
#include "lookup_dialogs.h"
#include "platform/test_cases.h"
#include "source_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};
// The answer to the dialog that picks an object: its number typed, then OK. Numbers start at 1, so
// 2 means the second object of the format.
Script chosen(int n)
{
    return {type(app::kIdReferObject, std::to_string(n)), kOk};
}
std::string historyRecord(std::uint16_t object, const std::string& name)
{
    // The object number takes two bytes, which leaves 31 for the name.
    std::string rec = u16s({object}) + name;
    // Zeros fill the rest up to 33 bytes; for QTY that is 2 + 3 + 28. The tests compare the whole
    // record, so leftover bytes behind a short name would be noticed.
    rec.resize(33, '\0');
    return rec;
}

// A text of length 5, a double-byte input "QTY" of length 4 and a
// numeric split cell "CELL" of length 6.
Spec historySources()
{
    // The order of the objects matters, since the cases name them by number: 1 is the text, 2 the
    // input and 3 the split cell.
    Spec spec = textsOfLengths({5});
    Object input = inputObject(0, "QTY");
    // Expected again in the flags of the history object that refers to this input, as is the split
    // cell's 0x40 below.
    input.flags |= 0x20;
    spec.objects.push_back(input);
    Object split = smallest(lf::kKindSplitCell);
    split.kindSource = lf::kKindSplitCell | 0x20;
    split.flags = 0x40;
    split.dataLength = 6;
    // Five bytes replace five, terminator included, so the record keeps its size and the fields
    // behind the prompt do not move.
    split.record.replace(28, 5, std::string("CELL") + '\0');
    spec.objects.push_back(split);
    return spec;
}

// The defaults let a case name just what it needs. The script drives the dialog itself, refer the
// object picker opened from it, and answers the message boxes; asked lists the message numbers
// expected, in order.
struct HistoryCase {
    const char* name;
    Script script;
    std::deque<int> answers = {};
    Script refer = {};
    // False means that no object may be created; the fields after it are then not looked at.
    bool written = true;
    std::uint16_t kindSource = 0, flags = 0, dataLength = 0;
    std::string record = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(HistoryCase)

const HistoryCase kHistoryCases[] = {
    {.name = "InputObjectGivesItsPrompt",
     .script = {press(app::kIdHistPick), kOk},
     .refer = chosen(2),
     .kindSource = 0x4E,
     .flags = 0x20,
     .dataLength = 4,
     .record = historyRecord(2, "QTY")},
    {.name = "ReturnDataOfASplitCellTakesTheCellPrompt",
     .script = {press(app::kIdHistReturn), press(app::kIdHistPick), kOk},
     .refer = chosen(3),
     .kindSource = 0x5D,
     .flags = 0x41,
     .dataLength = 6,
     .record = historyRecord(3, "CELL")},
    {.name = "TypedNumberAndName",
     .script = {type(app::kIdHistObject, "1"), type(app::kIdHistName, "LOT"), kOk},
     .kindSource = 0x4E,
     .flags = 0,
     .dataLength = 5,
     .record = historyRecord(1, "LOT")},
    {.name = "ObjectZeroAsks50017",
     .script = {type(app::kIdHistName, "LOT"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "BlankNameAsks50015",
     .script = {type(app::kIdHistObject, "1"), type(app::kIdHistName, "\u3000 "), kOk},
     .answers = {7},
     .written = false,
     .asked = {50015}},
};

// The return-data case runs through this dialog too: a button in the script switches to it, and
// the stored kind becomes 0x5D in place of 0x4E.
class HistoryDialog : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryDialog, StoresOnOkOnly)
{
    const HistoryCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(historySources());
    // Opened again (a return-data object through the same dialog) and
    // confirmed, nothing changes.
    const std::optional<std::size_t> row =
        env.newThroughDialog(lf::kKindHistory, c.script, referAnswers(c.refer), c.answers);
    // Checked before the early return, so that an unexpected or missing question is noticed in
    // refused cases as well.
    EXPECT_EQ(env.messages.asked, c.asked);
    ASSERT_EQ(row.has_value(), c.written);
    // Without a new object there is no entry to read.
    if (!row) return;
    const lf::FmtObjectEntry& e = env.doc().entries()[*row];
    // Flags and length come from the named object and not from the script: the split cell gives
    // 0x40 and 6, and return data adds the lowest bit to make 0x41.
    EXPECT_EQ(e.kindSource, c.kindSource);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.dataLength, c.dataLength);
    EXPECT_EQ(env.record(*row), c.record);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HistoryDialog, ::testing::ValuesIn(kHistoryCases), platform::testing::CaseName{});

// A key row: its object number and column typed.
Script keyRow(int row, const std::string& object, const std::string& column)
{
    // The control ids of the key rows run on without gaps, so the row is an offset from the first
    // one; it counts from 0.
    return {type(app::kIdLookKeyObjectFirst + row, object), type(app::kIdLookKeyColumnFirst + row, column)};
}
// A path of 20 characters, a data name and 8 characters, then rows.
Script lookupScript(std::initializer_list<Script> rows, Script more = {})
{
    // Fills in what a look-up needs besides its keys, so that a case can spoil one of these values
    // and get the question that belongs to it.
    Script s{type(app::kIdLookFile, "/data/tables/IT.DBS"), type(app::kIdLookDataName, "NAME"),
             type(app::kIdLookLength, "8")};
    for (const Script& r : rows) s.insert(s.end(), r.begin(), r.end());
    // These steps come after the defaults, so a case can type over them: a length of "0" here
    // replaces the 8 typed above. OK must stay the last step.
    s.insert(s.end(), more.begin(), more.end());
    s.push_back(kOk);
    return s;
}
std::string keyName(const std::string& name)
{
    std::string area = name;
    // Each key column has an area of 32 bytes in the record, filled with zeros, which is why every
    // further key adds 32 to its size.
    area.resize(32, '\0');
    return area;
}

struct LookupCase {
    const char* name;
    Script script;
    std::deque<int> answers = {};
    bool written = true;
    // Called for written cases alone. A case with written left true must supply it, because
    // calling an empty std::function throws.
    std::function<void(const std::string& rec, const lf::FmtObjectEntry& e)> check = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(LookupCase)

const LookupCase kLookupCases[] = {
    {.name = "KeyRowsOneAndThreeBecomeTwoKeys",
     .script = lookupScript({keyRow(0, "1", "CODE"), keyRow(2, "2", "QTY")}),
     .answers = {6},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.kindSource, 0x4D);
             EXPECT_EQ(e.dataLength, 8);
             // 170 bytes, the 19 characters of the path and two key names of 32 make 253. The test
             // stops here on a wrong size, since the substr calls below could throw on a shorter
             // record.
             ASSERT_EQ(rec.size(), 170u + 19u + 64u);
             // The low three bits of this byte hold the number of keys.
             EXPECT_EQ(rec[70] & 7, 2);
             // Five slots of two bytes for the object numbers. Rows one and three were filled, but
             // their numbers stand in the first two slots and the rest are zero.
             EXPECT_EQ(rec.substr(128, 10), u16s({1, 2, 0, 0, 0}));
             EXPECT_EQ(rec.substr(138, 5), std::string("NAME") + '\0');
             // The path ends with a zero at 188, so the key names begin at 189; with a longer path
             // they move back by as much.
             EXPECT_EQ(rec.substr(169, 20), std::string("/data/tables/IT.DBS") + '\0');
             EXPECT_EQ(rec.substr(189), keyName("CODE") + keyName("QTY"));
             // The length is kept in the record as well as in the entry, and the two must agree.
             EXPECT_EQ(textU16(rec, kTextLength), 8);
         },
     .asked = {50035}},
    {.name = "GapsRefusedKeepTheDialogOpen",
     .script = lookupScript({keyRow(0, "1", "CODE"), keyRow(2, "2", "QTY")}),
     .answers = {7},
     .written = false,
     .asked = {50035}},
    {.name = "ThreeKeysOfATwentyCharacterPathIs286",
     .script = {type(app::kIdLookFile, "/data/tables/IT2.DBS"), type(app::kIdLookDataName, "NAME"),
                type(app::kIdLookLength, "8"), keyRow(0, "1", "CODE")[0], keyRow(0, "1", "CODE")[1],
                keyRow(1, "2", "QTY")[0], keyRow(1, "2", "QTY")[1], keyRow(2, "3", "NAME")[0],
                keyRow(2, "3", "NAME")[1], kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             // One more character in the path and one more key than in the first case: 170 + 20 +
             // 3 x 32 = 286. The rows have no gap, so nothing is asked.
             EXPECT_EQ(rec.size(), 286u);
             EXPECT_EQ(rec[70] & 7, 3);
         }},
    {.name = "RowWithoutColumnIsEmptiedOnCompaction",
     .script = lookupScript({keyRow(0, "1", "CODE"), keyRow(1, "3", ""), keyRow(2, "2", "QTY")}),
     .answers = {6},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             // The middle row had an object but no column, so it is not counted and its object 3
             // appears in no slot. Rows one and three move together after the question is answered
             // with 6.
             EXPECT_EQ(rec[70] & 7, 2);
             EXPECT_EQ(rec.substr(128, 10), u16s({1, 2, 0, 0, 0}));
         },
     .asked = {50035}},
    {.name = "NoCompleteRowAsks50017",
     .script = lookupScript({}),
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "BlankDataNameAsks50015",
     .script = lookupScript({keyRow(0, "1", "CODE")}, {type(app::kIdLookDataName, " ")}),
     .answers = {7},
     .written = false,
     .asked = {50015}},
    {.name = "NoCharactersAsks50016",
     .script = lookupScript({keyRow(0, "1", "CODE")}, {type(app::kIdLookLength, "0")}),
     .answers = {7},
     .written = false,
     .asked = {50016}},
    {.name = "NumberFormatEightAndTwoIsSixAndTwo",
     .script = lookupScript({keyRow(0, "1", "CODE")}, {press(app::kIdLookCharLast), press(app::kIdLookNumberFormat),
                                                        type(app::kIdLookDecimals, "2")}),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // The last character type sets 0x40 within the two bits of 0x60.
             EXPECT_EQ(e.flags & 0x60, 0x40);
             EXPECT_TRUE(textU32(rec, kTextFlags) & kLookNumberFormat);
             // The whole-number places are the length less the decimals, 8 - 2 = 6.
             EXPECT_EQ(rec[68], 6);
             EXPECT_EQ(rec[69], 2);
         }},
    {.name = "NumberFormatOneAndTwoIsZeroAndTwo",
     .script = lookupScript({keyRow(0, "1", "CODE")}, {press(app::kIdLookCharLast), press(app::kIdLookNumberFormat),
                                                        type(app::kIdLookDecimals, "2"), type(app::kIdLookLength, "1")}),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.dataLength, 1);
             // Here 1 - 2 would be negative, so the whole-number places stop at 0 while the two
             // decimals stay as typed.
             EXPECT_EQ(rec[68], 0);
             EXPECT_EQ(rec[69], 2);
         }},
    {.name = "LeavingTheNumericTypeClearsTheNumberFormat",
     .script = lookupScript({keyRow(0, "1", "CODE")}, {press(app::kIdLookCharLast), press(app::kIdLookNumberFormat),
                                                        press(app::kIdLookCharFirst)}),
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             EXPECT_EQ(e.flags & 0x60, 0);
             // The number format was switched on before the type changed, so it must be cleared by
             // the change of type and not merely be hidden in the dialog.
             EXPECT_FALSE(textU32(rec, kTextFlags) & kLookNumberFormat);
         }},
};

class LookupDialog : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupDialog, StoresOnOkOnly)
{
    const LookupCase& c = GetParam();
    ObjectDialogEnv env;
    // Three texts, so that the object numbers 1 to 3 used by the key rows exist.
    env.open(textsOfLengths({5, 8, 3}));
    const std::optional<std::size_t> row = env.newThroughDialog(lf::kKindCallout, c.script, {}, c.answers);
    EXPECT_EQ(env.messages.asked, c.asked);
    ASSERT_EQ(row.has_value(), c.written);
    // The check gets the record and the entry together because some values, such as the character
    // type, are in the entry's flags and others in the record.
    if (row) c.check(env.record(*row), env.doc().entries()[*row]);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LookupDialog, ::testing::ValuesIn(kLookupCases), platform::testing::CaseName{});

// The data name chosen from the table file's columns brings the column's
// width and type; a key column chosen brings its name alone.
TEST(LookupDialogColumns, ChosenFromTheTableFile)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({5}));
    const fs::path table = env.dir / "ITEMS.DBS";
    makeTable(table);
    // No path and no length are typed: the file comes from the chooser's answer below, and the
    // length from the column picked.
    env.runner.scripts["DIALOG_CALLOUT"] = {{press(app::kIdLookDataNamePick), type(app::kIdLookKeyObjectFirst, "1"),
                                             press(app::kIdLookKeyColumnPickFirst), kOk}};
    // Used in turn: the first run picks the data name and the second the key column. Swapping them
    // would swap the two columns in the result.
    env.runner.scripts["DIALOG_DATANAME"] = {{{Act::Choose, app::kIdColumnRows, "NAME"}, kOk},
                                             {{Act::Choose, app::kIdColumnRows, "QTY"}, kOk}};
    env.runner.files = {table.string()};
    // The command for a new object is 2450 plus its kind.
    env.frame.FmtCommandFnV(2450 + lf::kKindCallout);
    ASSERT_EQ(env.doc().count(), 2u);
    const std::string rec = env.record(1);
    const LookupRec look = decodeLookup(rec);
    EXPECT_EQ(look.path, table.string());
    EXPECT_EQ(look.dataName, "NAME");
    // QTY is picked after NAME, so the length and type checked below also show that the key's
    // column did not replace those of the data name.
    EXPECT_EQ(look.keys[0].column, "QTY");
    // The width of the NAME column in the table file.
    EXPECT_EQ(env.doc().entries()[1].dataLength, 20);
    EXPECT_EQ(env.doc().entries()[1].flags & 0x60, 0x20);
}

}  // namespace
}  // namespace designer::testing
