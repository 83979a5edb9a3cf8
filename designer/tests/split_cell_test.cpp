// The split-cell object's record and rules: a three-cell object made
// through the edit protocol, its bytes against a Python struct table and
// read back through the format library; the cell list, the separator words,
// the targets' modes and OK's lists from tables of cases.
#include "designer/split_cell.h"
#include "designer_env.h"
#include "fixed_objects.h"
#include "labelformat/kinds.h"
#include "platform/test_cases.h"
#include "python_struct.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace designer::testing {
namespace {

namespace lf = labelformat;

// An input object of the mode, its prompt "Q" and the mode.
Object input(std::uint16_t mode)
{
    return inputObject(mode, "Q" + std::to_string(mode));
}

// Sets each field the record format has to carry at least once: a fixed cell with a length, an
// identified cell with its text, a plain cell with a hex separator, and the record's own number
// and identifier. The bytes expected for it are in the Python table below, so a change here needs
// the same change there.
SplitCellObject threeCells()
{
    SplitCellObject o;
    // Adding also names the cells, "Split Cell [1]" to "Split Cell [3]", which the byte table and
    // the name tests rely on.
    for (int i = 0; i < 3; ++i) addCell(o);
    o.cells[0].target = 2;
    o.cells[0].flags = kCellFixed;
    o.cells[0].fixedLength = 5;
    o.cells[1].target = 1;
    // Choice 1 is the comma: 1 * 256 + 0x2C = 0x12C, the separator in the second cell of the
    // table.
    o.cells[1].separator = separatorWord(1, "");
    o.cells[1].quote = quoteWord(0, "");
    o.cells[1].flags = kCellId | kCellIdText;
    o.cells[1].id = "AB";
    o.cells[2].separator = separatorWord(6, "1F");
    o.flags = kSplitRecordId;
    o.recordNumber = 7;
    o.recordId = "HDR";
    return o;
}

// The record is a fixed part of 92 bytes, then one 16-bit target for each cell, then one block of
// 88 bytes for each cell: 92 + 3 * 2 + 3 * 88 = 362. Each target is written twice, in the array at
// 92 and at offset 40 of its cell's block. The '<' keeps the words little-endian and without
// padding.
const char* const kThreeCellsScript = R"(
out = bytearray(92)
struct.pack_into('<IHHHHHH', out, 0, 1, 3, 0, 0, 7, 3, 0)
out[16:19] = b'HDR'
out[28:29] = b'P'
out += struct.pack('<HHH', 2, 1, 0)
def cell(flags, name, length, target, ident, sep, quote):
    c = bytearray(88)
    struct.pack_into('<I', c, 0, flags)
    c[4:4 + len(name)] = name
    struct.pack_into('<HHH', c, 38, length, target, len(ident))
    c[44:44 + len(ident)] = ident
    struct.pack_into('<HH', c, 56, sep, quote)
    return c
out += cell(4, b'Split Cell [1]', 5, 2, b'', 0, 0)
out += cell(9, b'Split Cell [2]', 0, 1, b'AB', 0x12C, 0x22)
out += cell(0, b'Split Cell [3]', 0, 0, b'', 0x61F, 0)
)";

TEST(SplitCellRecord, ThreeCellsWrittenAndReadBack)
{
    DesignerEnv env;
    env.openObjects({input(0), input(2)});
    // Takes the dialog's place in the edit protocol: it checks what a new split cell starts from,
    // 92 zero bytes and flags 0x14, and hands back an encoded record the way OK would.
    env.dialogs.answer = [](const EditKind& k, EditSession& s) {
        EXPECT_STREQ(k.dialog, "DIALOG_SPLIT");
        EXPECT_EQ(s.working, std::string(92, '\0'));
        EXPECT_EQ(s.edit.flags, 0x14);
        SplitCellObject o = threeCells();
        // The prompt in the record must come from the session's inputParameter set below: the
        // expected bytes have 'P' at offset 28 and nothing of this text.
        o.prompt = "ignored: the input dialog's prompt counts";
        s.working = encodeSplitCell(o);
        s.edit.inputParameter[0] = 'P';
        s.edit.inputLength = 12;
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2450 + lf::kKindSplitCell);
    ASSERT_EQ(env.doc().count(), 3u);
    const std::string expected = pythonStruct("", kThreeCellsScript);
    EXPECT_EQ(expected.size(), 362u);
    EXPECT_EQ(std::string(env.doc().record(2).bytes()), expected);
    const lf::FmtObjectEntry& e = env.doc().entries()[2];
    // 0x3B is the split cell's kind with the input source 0x20 added.
    EXPECT_EQ(e.kindSource, 0x3B);
    EXPECT_EQ(e.flags, 0x14);
    EXPECT_EQ(e.dataLength, 12);

    const fs::path saved = env.dir.path() / "split.fmt";
    ASSERT_EQ(env.doc().SaveFormatFileFnSW(saved), 0) << ::testing::PrintToString(env.messages.errors);
    std::ifstream in(saved, std::ios::binary);
    const lf::ReadResult read = lf::readFormat(std::string{std::istreambuf_iterator<char>(in), {}});
    // Reading entry 2 makes sense only if the file was read without a fault, so this one stops the
    // test.
    ASSERT_EQ(read.fault, lf::Fault::None);
    const lf::FmtObjectEntry& back = read.file.entries[2];
    EXPECT_TRUE(lf::recordSizeFits(back, read.file.data));
    std::vector<std::uint16_t> targets;
    // Three offsets are expected, not six: the array's words count as references, while the copies
    // inside the cell blocks are not reported.
    for (std::uint32_t at : lf::referenceOffsets(back, read.file.data)) targets.push_back(get16(read.file.data, at));
    EXPECT_EQ(targets, (std::vector<std::uint16_t>{2, 1, 0}));

    // Opened again, the cells come back with their targets from the array
    // the document renumbered: a new first row moves them all by one.
    ASSERT_EQ(env.doc().InsertObjectEntryFnSW(0), 0);
    SplitCellObject reopened;
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        reopened = decodeSplitCell(s.working);
        return DialogResult::Cancelled;
    };
    // The split cell was row 2 and is now row 3, behind the inserted object.
    env.frame.edit().EditObjectFnV(3, 0);
    ASSERT_EQ(reopened.cells.size(), 3u);
    // Targets 2 and 1 have become 3 and 2. The third cell's 0 means no target and must stay 0
    // instead of turning into 1.
    EXPECT_EQ(reopened.cells[0].target, 3);
    EXPECT_EQ(reopened.cells[1].target, 2);
    EXPECT_EQ(reopened.cells[2].target, 0);
    // The number for the next new cell is found again on decoding: after three cells the next name
    // is "Split Cell [4]".
    EXPECT_EQ(reopened.nextNumber, 4);
}

// Ten is the limit, and the refused eleventh must leave the list at ten. Numbering goes back to 1
// once the list has been emptied.
TEST(SplitCellList, TenCellsAtMostAndTheNumberStartsAgain)
{
    SplitCellObject o;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(addCell(o));
    EXPECT_FALSE(addCell(o));
    EXPECT_EQ(o.cells.size(), 10u);
    EXPECT_EQ(o.cells[9].name, "Split Cell [10]");
    while (!o.cells.empty()) ASSERT_EQ(deleteCell(o, 0), 0);
    // With no cell left, row 0 is outside the list and gives the same error as a move without a
    // chosen cell.
    EXPECT_EQ(deleteCell(o, 0), 40828);
    addCell(o);
    EXPECT_EQ(o.cells[0].name, "Split Cell [1]");
}

// The target array stands apart from the cell blocks, so a move has to show in both. Targets 2, 1,
// 0 become 1, 2, 0 when the second cell goes up, and the decoded first cell is the one named
// "Split Cell [2]".
TEST(SplitCellList, MovingACellMovesItsTarget)
{
    SplitCellObject o = threeCells();
    EXPECT_EQ(moveCell(o, 1, -1), 0);
    // Row -1 stands for no cell and is refused with an error code before the encoding below.
    EXPECT_EQ(moveCell(o, -1, 1), 40828);
    const std::string rec = encodeSplitCell(o);
    EXPECT_EQ(get16(rec, 92), 1);
    EXPECT_EQ(get16(rec, 94), 2);
    EXPECT_EQ(decodeSplitCell(rec).cells[0].name, "Split Cell [2]");
}

TEST(SplitCellList, NamesAreUniqueAndNeverEmpty)
{
    SplitCellObject o = threeCells();
    EXPECT_EQ(renameCell(o, 0, ""), 40831);
    EXPECT_EQ(renameCell(o, 0, "Split Cell [2]"), 40830);
    EXPECT_EQ(renameCell(o, 0, "Lot"), 0);
    // The comparison for duplicates must leave out the cell being renamed, or accepting an
    // unchanged name would fail with 40830.
    EXPECT_EQ(renameCell(o, 0, "Lot"), 0);  // its own name again
    EXPECT_EQ(o.cells[0].name, "Lot");
}

// One choice and the word it is stored as. The typed text matters for the choices that take a
// character or hex digits; for the others it is empty and the character comes from the choice
// itself.
struct WordCase {
    const char* name;
    bool quote;
    int choice;
    const char* typed;
    std::uint16_t word;
};
WMS_CASE_PRINTS_NAME(WordCase)
const WordCase kWords[] = {
    {"Tab", false, 0, "", 0x0009},
    {"LineFeed", false, 4, "", 0x040A},
    {"TypedCharacter", false, 5, "|", 0x057C},
    {"HexDigits1F", false, 6, "1F", 0x061F},
    {"OneHexDigit", false, 6, "A", 0x060A},
    {"DoubleQuote", true, 0, "", 0x0022},
    {"NoQuote", true, 3, "", 0x0300},
    {"TypedQuote", true, 4, "#", 0x0423},
};
class SeparatorWord : public ::testing::TestWithParam<WordCase> {};
// The choice goes in the high byte and the character in the low one: choice 6 with "1F" is 6 * 256
// + 0x1F = 0x061F, and "A" alone gives 0x060A. NoQuote is choice 3 with no character, 0x0300.
TEST_P(SeparatorWord, ChoiceTimes256PlusTheCharacter)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(c.quote ? quoteWord(c.choice, c.typed) : separatorWord(c.choice, c.typed), c.word);
}
INSTANTIATE_TEST_SUITE_P(SplitCell, SeparatorWord, ::testing::ValuesIn(kWords), platform::testing::CaseName{});

// The targets of a split cell of each mode against the input modes 0-4
// (objects 1-5) and a fixed text (object 6).
TEST(SplitCellTargets, ModesTakenByTheTable)
{
    DesignerEnv env;
    env.openObjects({input(0), input(1), input(2), input(3), input(4), smallest(lf::kKindText)});
    const std::uint16_t no = 40206;
    // The row is the split cell's mode and the column the target's mode. Object numbers start at 1
    // and the modes at 0, hence target - 1 in the loop. The last column refuses throughout: an
    // object of mode 4 cannot be a target, whatever the split cell's mode.
    const std::uint16_t expected[5][5] = {
        {0, 0, 0, 0, no}, {0, no, 0, 0, no}, {0, no, no, 0, no}, {0, no, no, no, no}, {0, 0, 0, 0, no}};
    for (int mode = 0; mode < 5; ++mode)
        for (int target = 1; target <= 5; ++target)
            EXPECT_EQ(targetRefusal(env.doc(), mode, target), expected[mode][target - 1])
                << "mode " << mode << " target " << target;
    // Target 0 is a cell without a target and is accepted. Object 6 exists but is a text, not an
    // input, which has its own error 40832; object 7 is past the end and gets 40206.
    EXPECT_EQ(targetRefusal(env.doc(), 0, 0), 0);
    EXPECT_EQ(targetRefusal(env.doc(), 0, 6), 40832);
    EXPECT_EQ(targetRefusal(env.doc(), 0, 7), 40206);
}

// The check gathers names into comma-separated lists instead of stopping at the first fault, so
// one message can show all that is wrong.
TEST(SplitCellOk, ListsOfZeroLengthsAndEmptyIdentifiers)
{
    DesignerEnv env;
    env.openObjects({input(0)});
    SplitCellObject o = threeCells();
    o.cells[0].fixedLength = 0;
    o.cells[1].id.clear();
    o.recordId.clear();
    // Just one object exists, so the target 2 from threeCells would fail; with 1 the first check
    // can find the targets valid.
    o.cells[0].target = 1;
    SplitCheck check = CheckSplitCellFnST(o, env.doc(), 0);
    EXPECT_EQ(check.zeroLengths, "Split Cell [1]");
    // The record's own identifier is listed first, as "ID Check", ahead of the cells.
    EXPECT_EQ(check.emptyIds, "ID Check,Split Cell [2]");
    EXPECT_TRUE(check.targetsValid);
    o.cells[2].target = 2;  // one above the object count
    EXPECT_FALSE(CheckSplitCellFnST(o, env.doc(), 0).targetsValid);

    // Ten fixed cells of 31-character names: the list stops below 128.
    SplitCellObject many;
    for (int i = 0; i < 10; ++i) {
        addCell(many);
        many.cells.back().flags = kCellFixed;
        many.cells.back().name = std::string(30, 'a') + static_cast<char>('0' + i);
    }
    check = CheckSplitCellFnST(many, env.doc(), 0);
    // Three names and two commas make 95 characters. A fourth would bring 95 + 1 + 31 = 127, or
    // 128 with the ending NUL, which is no longer below 128, so the list stops at whole names.
    EXPECT_EQ(check.zeroLengths.size(), 31u * 3 + 2);
    EXPECT_LT(check.zeroLengths.size() + 1, 128u);
}

// The function looks at rows before the given one: row 0 is free although row 1 also reads the
// port, and row 1 is not because of row 0. A new object is asked for with the row it will get,
// here 2.
TEST(SplitCellPort, OnlyTheFirstSerialSplitCellEditsIt)
{
    Object serial = smallest(lf::kKindSplitCell);
    serial.kindSource = 0x3B;
    // Flags 0x14 carry mode 4, the serial mode, in the low bits; without it the object would not
    // count as reading the port.
    serial.flags = 0x14;
    DesignerEnv env;
    env.openObjects({serial, serial});
    EXPECT_FALSE(OtherSerialSplitFnBL(env.doc(), 0, false));
    EXPECT_TRUE(OtherSerialSplitFnBL(env.doc(), 1, false));
    EXPECT_TRUE(OtherSerialSplitFnBL(env.doc(), 2, true));
}

}  // namespace
}  // namespace designer::testing
