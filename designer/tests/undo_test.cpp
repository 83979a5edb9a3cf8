/*
 * Runs the designer's numbered commands against a DesignerEnv and judges undo, clipboard and
 * picture paste by what they leave behind. An edit ends in a kept state, which goes into one slot
 * of a four-slot ring on disk; the tests compare the document, the two ring counters and the raw
 * slot bytes. The clipboard tests copy, paste, and look at the rows, positions, selection and
 * error numbers that result. The picture tests hand a packed bitmap to the fake host and follow it
 * into a temporary file, an object record and a saved format.
 */
#include "designer_env.h"
#include "platform/gdi/dib.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <fstream>

namespace designer::testing {
namespace {

// One edit: the first format counter takes the number of the edit, so the
// state shown names the edit that made it (0 the opened file).
void edit(DesignerEnv& env, int number)
{
    // The number has to be in the header before finishChange, which keeps the state: written later
    // it would show in the document but be absent from the slot that UndoSequence reads.
    env.doc().header().counterValues[0] = number;
    env.doc().SetChangedFnV(true);
    env.w().finishChange();
}

// The slot read straight from the undo file at its offset.
struct Slot {
    // The first two bytes of a slot, ahead of the header.
    std::uint16_t row;
    std::string header;
};
// Bypasses the undo code, so a wrong slot offset shows up even if writing and reading agree with
// each other. Slot 2, for example, starts at byte 298164, its row takes two bytes and its 1024
// header bytes start at 298166. A file too short to reach the header makes substr throw.
Slot readSlot(const fs::path& file, std::size_t slot)
{
    const std::string bytes = platform::testing::readFile(file);
    const std::size_t at = slot * 149082;
    return {get16(bytes, at), bytes.substr(at + 2, 1024)};
}

// p is the number of kept states the ring counts and d how many of them are undone. The state at
// opening counts too, so p is 1 before the first edit.
struct UndoCase {
    const char* name;
    const char* steps;  // E edit, U undo, R redo
    std::uint16_t p, d;
    bool undo, redo;
    int shown;  // the edit whose state the document shows
};
WMS_CASE_PRINTS_NAME(UndoCase)

class UndoSequence : public ::testing::TestWithParam<UndoCase> {};

// Replays the steps of a case, then checks the counters, both pairs of command ids, the document
// and the slot on disk against one another.
TEST_P(UndoSequence, RingCountersAndRestoredState)
{
    const UndoCase& c = GetParam();
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10)});
    int edits = 0;
    for (const char* s = c.steps; *s; ++s) {
        // Edits are numbered on through undos, so the edit after "EEU" is number 3 and cannot be
        // mistaken for the dropped number 2.
        if (*s == 'E') edit(env, ++edits);
        if (*s == 'U') env.frame.FmtCommandFnV(2036);
        if (*s == 'R') env.frame.FmtCommandFnV(2037);
    }
    EXPECT_EQ(env.frame.undo().pushed(), c.p);
    EXPECT_EQ(env.frame.undo().undone(), c.d);
    // 2036 and 3033 must agree, as must 2037 and 3034: each pair follows the same counters.
    EXPECT_EQ(env.frame.enabled(2036), c.undo);
    EXPECT_EQ(env.frame.enabled(3033), c.undo);
    EXPECT_EQ(env.frame.enabled(2037), c.redo);
    EXPECT_EQ(env.frame.enabled(3034), c.redo);
    EXPECT_EQ(env.doc().header().counterValues[0], c.shown);
    // The slot of the shown state holds it, read at its own offset.
    const Slot slot = readSlot(env.frame.undo().path(), (c.p - 1u - c.d) % 4);
    // The first counter lies at byte 40 of the header, four bytes wide. For "EEEEEEU" the slot is
    // (7 - 1 - 1) % 4 = 1, where edit 5 has replaced edit 1.
    EXPECT_EQ(static_cast<std::int32_t>(get32(slot.header, 40)), c.shown);
    EXPECT_EQ(slot.header.substr(0, 2), "F3");
    EXPECT_EQ(get16(slot.header, 2), 1);
    // Undone or redone, the document differs from the saved file.
    if (std::string(c.steps).find_first_of("UR") != std::string::npos) {
        EXPECT_TRUE(env.doc().changed());
    }
}

// Four slots allow three undos, since one slot holds the state being shown. After "EEEE" the fifth
// state has gone to slot 0 over the opened one, so a fourth undo has nothing to return to and
// leaves p, d and the document alone. An edit after an undo gives back the undone states first:
// "EEUE" goes from p 3, d 1 to 3 - 1 + 1 = 3 with d 0.
INSTANTIATE_TEST_SUITE_P(Steps, UndoSequence,
                         ::testing::Values(UndoCase{"Opened", "", 1, 0, false, false, 0},
                                           UndoCase{"OneEdit", "E", 2, 0, true, false, 1},
                                           UndoCase{"EditUndo", "EU", 2, 1, false, true, 0},
                                           UndoCase{"EditUndoRedo", "EUR", 2, 0, true, false, 1},
                                           UndoCase{"FourEditsThreeUndos", "EEEEUUU", 5, 3, false, true, 1},
                                           UndoCase{"FourthUndoDoesNothing", "EEEEUUUU", 5, 3, false, true, 1},
                                           UndoCase{"NewEditDropsRedo", "EEUE", 3, 0, true, false, 3},
                                           UndoCase{"UndoAfterDroppedRedo", "EEUEU", 3, 1, true, true, 1},
                                           UndoCase{"RingWrapsAround", "EEEEEEU", 7, 1, true, true, 5},
                                           UndoCase{"RedoWithNothingUndone", "ER", 2, 0, true, false, 1}),
                         platform::testing::CaseName());

// The file has its full size from the start: 4 slots of 149082 bytes are 596328.
TEST(UndoFile, FixedSizeInThePrivateTemporaryFolder)
{
    DesignerEnv env;
    const fs::path file = env.frame.undo().path();
    ASSERT_FALSE(file.empty());
    EXPECT_GE(fs::file_size(file), 596328u);
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::group_all, fs::perms::none);
    EXPECT_EQ(file.filename().string().substr(0, 3), "MQL");
    env.frame.undo().DeleteTempFilesFnV();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(env.frame.enabled(2036));
}

// The extra push stands between selecting and deleting, so that the undo returns to a state that
// already has row 1 selected; the state from opening was kept before that selection.
TEST(UndoRestore, BringsBackObjectsAndSelection)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10), box(20, 0, 10, 10)});
    const std::string before = env.doc().data();
    SetCurrentObjectFnV(env.w(), 1);
    env.frame.undo().PushUndoFnV();  // the selection is part of the state
    env.frame.FmtCommandFnV(2822);
    ASSERT_EQ(env.doc().count(), 1u);
    env.frame.FmtCommandFnV(2036);
    ASSERT_EQ(env.doc().count(), 2u);
    EXPECT_EQ(env.doc().data(), before);
    EXPECT_EQ(env.doc().header().objectCount, 2);
    EXPECT_TRUE(env.w().selected(1));
    EXPECT_FALSE(env.w().selected(0));
    EXPECT_EQ(env.doc().currentRow(), 1u);
}

// Undo and redo select the object the step changed, not the one that was
// selected when the state was kept.
TEST(UndoRestore, SelectsWhatTheStepChanged)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10), box(20, 0, 10, 10), box(40, 0, 10, 10)});
    SetCurrentObjectFnV(env.w(), 0);
    env.frame.undo().PushUndoFnV();  // kept with the first object selected
    const std::string kept = env.doc().data();
    SetCurrentObjectFnV(env.w(), 1);
    // Flipping one bit in the record of row 1 makes it the only object that differs between the
    // two kept states. Both directions must therefore select row 1, although the first state was
    // kept with row 0 selected.
    env.doc().data()[env.doc().entries()[1].recordOffset] ^= 1;
    env.frame.undo().PushUndoFnV();
    for (const int command : {2036, 2037}) {
        env.frame.FmtCommandFnV(command);
        if (command == 2036) {
            EXPECT_EQ(env.doc().data(), kept);
        }
        EXPECT_FALSE(env.w().selected(0)) << command;
        EXPECT_TRUE(env.w().selected(1)) << command;
        EXPECT_FALSE(env.w().selected(2)) << command;
        EXPECT_EQ(env.doc().currentRow(), 1u) << command;
    }
}

// An empty copy is tried twice: on an empty clipboard, where paste must stay disabled, and on a
// filled one, where the earlier box must survive and still paste.
TEST(Clipboard, CopyWithNothingSelectedKeepsTheClipboard)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10)});
    ClearSelectionFnV(env.w());
    env.frame.FmtCommandFnV(2042);
    EXPECT_FALSE(env.frame.enabled(2043));
    SetCurrentObjectFnV(env.w(), 0);
    env.frame.FmtCommandFnV(2042);
    EXPECT_TRUE(env.frame.enabled(2043));
    ClearSelectionFnV(env.w());
    env.frame.FmtCommandFnV(2042);
    env.frame.FmtCommandFnV(2043);
    EXPECT_EQ(env.doc().count(), 2u);
}

// Only the sub label's own row is selected, yet the copy takes the two members that follow it and
// stops before the box in row 4. Pasted, the three go to the end as rows 5 to 7 in their old
// order, and they replace the old selection.
TEST(Clipboard, SubLabelTravelsWithItsMembers)
{
    DesignerEnv env;
    env.openObjects({box(0, 0, 10, 10), smallest(labelformat::kKindSubLabel),
                     smallest(labelformat::kKindSubLabelMember), smallest(labelformat::kKindSubLabelMember),
                     box(40, 0, 10, 10)});
    SetCurrentObjectFnV(env.w(), 1);
    env.frame.FmtCommandFnV(2042);
    env.frame.FmtCommandFnV(2043);
    ASSERT_EQ(env.doc().count(), 8u);
    EXPECT_EQ(env.doc().entries()[5].kind(), labelformat::kKindSubLabel);
    EXPECT_EQ(env.doc().entries()[6].kind(), labelformat::kKindSubLabelMember);
    EXPECT_EQ(env.doc().entries()[7].kind(), labelformat::kKindSubLabelMember);
    for (std::size_t row = 0; row < 8; ++row) EXPECT_EQ(env.w().selected(row), row >= 5) << row;
}

// The group moves as a whole. Its top left corner (300, 200) goes to the corner in view, (50, 0)
// at this scroll position, a shift of -250 and -200; the second box lands at (100, 60) and keeps
// its distance. One undo takes both pasted objects away.
TEST(Clipboard, PasteMovesToTheVisibleCornerAndCanBeUndone)
{
    DesignerEnv env;
    env.openObjects({box(300, 200, 10, 10), box(350, 260, 10, 10)});
    env.w().density = 100;
    env.w().zoom = 1.0;
    env.w().scrollX = 50;
    env.w().scrollY = 0;
    SelectAllFnV(env.w());
    env.frame.FmtCommandFnV(2042);
    env.frame.FmtCommandFnV(2043);
    ASSERT_EQ(env.doc().count(), 4u);
    EXPECT_EQ(env.doc().record(2).i16(kRecX), 50);
    EXPECT_EQ(env.doc().record(2).i16(kRecY), 0);
    EXPECT_EQ(env.doc().record(3).i16(kRecX), 100);
    EXPECT_EQ(env.doc().record(3).i16(kRecY), 60);
    env.frame.FmtCommandFnV(2036);
    EXPECT_EQ(env.doc().count(), 2u);
}

// What stands in the way of the paste: the row it would go to, a second object of a kind the
// target already has, or the room left for data.
enum class Refusal { OntoMember, SecondInsertedLabel, DataFull };
struct PasteCase {
    const char* name;
    Refusal refusal;
    std::uint16_t message;
    std::size_t pasted;  // objects added
};
WMS_CASE_PRINTS_NAME(PasteCase)

class PasteRefusal : public ::testing::TestWithParam<PasteCase> {};

// A fixed text of n bytes of text.
Object longText(std::size_t n)
{
    // The record is 128 bytes, the text and a closing zero byte. dataLength counts the text
    // without that zero and is 16 bits wide, so n must stay at or below 65535.
    Object o = smallest(labelformat::kKindText);
    o.record.resize(128 + n + 1, 'A');
    o.record.back() = '\0';
    o.dataLength = static_cast<std::uint16_t>(n);
    return o;
}

// Copies from one format and pastes into another, so the clipboard has to outlast the opening of
// the target. The refused object stands between two boxes, which shows whether the paste goes on
// after it.
TEST_P(PasteRefusal, ShowsItsMessage)
{
    const PasteCase& c = GetParam();
    DesignerEnv env;
    Spec source;
    source.objects.push_back(box(0, 0, 10, 10));
    if (c.refusal == Refusal::SecondInsertedLabel) source.objects.push_back(smallest(labelformat::kKindInsertedLabel));
    if (c.refusal == Refusal::DataFull) source.objects.push_back(longText(30000));
    source.objects.push_back(box(20, 0, 10, 10));
    env.open(source, "source.fmt");
    for (std::size_t row = 0; row < env.doc().count(); ++row) SelectRowFnV(env.w(), row);
    env.frame.FmtCommandFnV(2042);

    Spec target;
    target.objects.push_back(box(0, 0, 10, 10));
    if (c.refusal == Refusal::OntoMember) {
        target.objects.push_back(smallest(labelformat::kKindSubLabel));
        target.objects.push_back(smallest(labelformat::kKindSubLabelMember));
    }
    if (c.refusal == Refusal::SecondInsertedLabel) target.objects.push_back(smallest(labelformat::kKindInsertedLabel));
    if (c.refusal == Refusal::DataFull)
        for (int i = 0; i < 2; ++i) target.objects.push_back(longText(51000));
    env.open(target, "target.fmt");
    const std::size_t before = env.doc().count();
    // Inserting at row 2 would put foreign objects among the sub label's members, so the whole
    // paste is refused.
    if (c.refusal == Refusal::OntoMember) {
        env.doc().setInsertMode(true);
        env.doc().setCurrentRow(2);
    }
    // Clears what was reported up to here; the comparison below then demands exactly one message,
    // from the paste.
    env.messages.errors.clear();
    env.frame.FmtCommandFnV(2043);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{c.message});
    EXPECT_EQ(env.doc().count() - before, c.pasted);
    EXPECT_LE(env.doc().data().size(), labelformat::kMaxDataSize);
}

// A second inserted label is skipped and both boxes around it arrive, hence 2. When the data area
// is full the paste ends at the text that does not fit: the box before it stays, the one after it
// is not added, hence 1.
INSTANTIATE_TEST_SUITE_P(Messages, PasteRefusal,
                         ::testing::Values(PasteCase{"OntoSubLabelMember", Refusal::OntoMember, 40059, 0},
                                           PasteCase{"SecondInsertedLabelSkipped", Refusal::SecondInsertedLabel, 40022,
                                                     2},
                                           PasteCase{"DataAreaFull", Refusal::DataFull, 40013, 1}),
                         platform::testing::CaseName());

// At 24 bits a pixel no colour table comes between the header and the pixels, which is why the BMP
// test can expect them at 14 + 40 = 54. A 16 by 8 picture has rows of 48 bytes and 384 bytes of
// pixels.
std::string packedDib(int width, int height)
{
    platform::gdi::BitmapInfo info{};
    info.header.size = 40;
    info.header.width = width;
    info.header.height = height;
    info.header.planes = 1;
    info.header.bitCount = 24;
    std::vector<std::uint8_t> bits(platform::gdi::dibRowBytes(width, 24) * static_cast<std::size_t>(height), 0x7F);
    auto dib = platform::gdi::makePackedDib(info, bits.data());
    return std::string(dib.begin(), dib.end());
}

TEST(ImagePaste, WritesABmpAndAnEmbeddedImageObject)
{
    DesignerEnv env;
    env.w().density = 80;
    env.host.bitmap = packedDib(16, 8);
    env.frame.FmtCommandFnV(2109);
    ASSERT_EQ(env.doc().count(), 1u);
    const auto& e = env.doc().entries()[0];
    EXPECT_EQ(e.kind(), labelformat::kKindImage);
    EXPECT_EQ(e.flags, 0x80);
    auto r = env.doc().record(0);
    EXPECT_EQ(r.u32(0), 0x20u);
    // Sizes are stored in tenths of a millimetre: 16 x 100 / 80 = 20, and 8 dots give 10.
    EXPECT_EQ(r.u16(12), 20);  // 16 dots at 80 per 10 mm
    EXPECT_EQ(r.u16(14), 10);
    const fs::path bmp = r.text(32, 145);
    EXPECT_EQ(bmp.filename().string().substr(0, 3), "BMP");
    const std::string file = platform::testing::readFile(bmp);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(get32(file, 2), file.size());
    EXPECT_EQ(get32(file, 10), 54u);
    // Behind the 14 byte file header the clipboard's bytes must follow unchanged.
    EXPECT_EQ(file.substr(14), *env.host.bitmap);
    // Saved, the picture travels inside the format.
    const fs::path saved = env.dir / "image.fmt";
    EXPECT_EQ(env.doc().SaveFormatFileFnSW(saved), 0);
    const auto read = labelformat::readFormat(platform::testing::readFile(saved));
    EXPECT_EQ(read.fault, labelformat::Fault::None);
    ASSERT_EQ(read.file.images.size(), 1u);
    // The exit takes the temporary pictures with the undo file.
    env.frame.undo().DeleteTempFilesFnV();
    EXPECT_FALSE(fs::exists(bmp));
}

// An absent bitmap and bytes that do not start with a bitmap header are refused alike, with one
// message each and no object added.
TEST(ImagePaste, RefusesWhatIsNoBitmap)
{
    DesignerEnv env;
    env.host.bitmap.reset();
    env.frame.FmtCommandFnV(2109);
    env.host.bitmap = std::string("BM not a DIB");
    env.frame.FmtCommandFnV(2109);
    EXPECT_EQ(env.messages.errors, (std::vector<std::uint16_t>{40026, 40026}));
    EXPECT_EQ(env.doc().count(), 0u);
}

}  // namespace
}  // namespace designer::testing
