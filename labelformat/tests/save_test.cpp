// Saving through the document: the bytes of the file, the BAK copy, a
// write that fails half-way, images that went missing, the counters the
// engine wrote meanwhile and the checks before a save.
#include "document_env.h"
#include "labelformat/kinds.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace labelformat {
namespace {

using namespace labelformat::testing;
using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::Button;
using platform::ui::ScriptedResponder;
namespace fs = std::filesystem;

// Drives the document's save from end to end: a test packs a format with the builder, opens it
// through the environment, alters the document or the folder, saves, and judges the result by the
// bytes on disk. A scripted responder answers and records the message boxes, so it has to exist
// before the call whose boxes are checked. The failure tests put an output that stops after a set
// number of bytes between the document and its file. The check tests run small formats through the
// questions asked before a save, where a refusal must leave no file.
TEST(FormatSave, OpenAndSaveGiveBackTheFixturesBytes)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    const std::string bytes = build(everyKind());
    ASSERT_EQ(env.open(bytes), 0);
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "copy.fmt"), 0);
    // The stored image paths come back as stored, not as our temporary
    // names, and the pictures follow the data area in object order.
    EXPECT_EQ(readFile(env.dir / "copy.fmt"), bytes);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(env.doc.changed());
    EXPECT_EQ(env.doc.path(), env.dir / "copy.fmt");
}

// Saves over the file that was opened, so there is a former version to keep. The BAK must hold the
// bytes from before the deletion, while the new file must still read without a fault.
TEST(FormatSave, TheFormerVersionStaysAsBak)
{
    DocumentEnv env;
    const std::string before = build(everyKind());
    ASSERT_EQ(env.open(before), 0);
    ASSERT_EQ(env.doc.DeleteObjectFnSW(3, true), 0);
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "label.fmt"), 0);
    EXPECT_EQ(readFile(env.dir / "label.BAK"), before);
    const std::string after = readFile(env.dir / "label.fmt");
    // Taken straight from the file with the builder's helper, so this check does not depend on the
    // reader used below.
    EXPECT_EQ(get16(after, 2), 30);
    ReadResult r = readFormat(after);
    EXPECT_EQ(r.fault, Fault::None);
}

// Lets n bytes through, then every write fails.
class FailingOutput : public OutputFile {
public:
    FailingOutput(std::unique_ptr<OutputFile> inner, std::size_t n) : inner_(std::move(inner)), left_(n) {}
    bool write(std::string_view bytes) override
    {
        // A write that fits exactly still succeeds and leaves 0. With 100 left, a write of 1024
        // bytes passes on its first 100 and reports failure, as a disk that fills up half-way
        // through a block would.
        if (bytes.size() > left_) {
            inner_->write(bytes.substr(0, left_));
            // From here on a write of one byte or more exceeds the limit and fails. An empty write
            // still goes through to the inner output.
            left_ = 0;
            return false;
        }
        left_ -= bytes.size();
        return inner_->write(bytes);
    }
    // Sync and close pass through unchanged, so the failure reaches the save by the result of
    // write alone.
    bool sync() override { return inner_->sync(); }
    bool close() override { return inner_->close(); }

private:
    std::unique_ptr<OutputFile> inner_;
    // Bytes that may still pass.
    std::size_t left_;
};

// One point of failure, given as the number of bytes let through. The header takes 1024 bytes and
// a table entry 16, so 100 stops inside the header and 1100 inside the fifth entry (76 bytes into
// the table).
struct CaseFailure {
    const char* name;
    std::size_t after;
};
WMS_CASE_PRINTS_NAME(CaseFailure)

const CaseFailure kFailures[] = {
    {"at_once", 0},        {"in_the_header", 100}, {"in_the_table", 1100},
    {"in_the_data", 2000}, {"in_an_image", 4200},  {"at_the_last_byte", 4261},
};

class FormatSaveFailure : public ::testing::TestWithParam<CaseFailure> {};

// Wherever the write stops, the save must return -1 with one box, keep the file on disk as it was
// and leave the document marked as changed, so that the user's edit is not taken for saved.
TEST_P(FormatSaveFailure, LeavesTheOriginalAndTheBak)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    const std::string before = build(everyKind());
    // A limit at or above the file's size would let the save succeed and the case would test
    // nothing. When the fixture changes size, the limits in the table need another look, as this
    // only catches one that is too large.
    ASSERT_GT(before.size(), GetParam().after);
    ASSERT_EQ(env.open(before), 0);
    // Makes the document differ from the disk, so a file replaced in spite of the failure would
    // show in the comparison below.
    env.doc.header().counterSteps[0] = 5;
    env.doc.SetChangedFnV(true);
    std::size_t n = GetParam().after;
    // The wrapper takes over the real output and returns the one the save writes to; the limit is
    // captured by value.
    env.doc.setOutputWrapper([n](std::unique_ptr<OutputFile> inner) -> std::unique_ptr<OutputFile> {
        return std::make_unique<FailingOutput>(std::move(inner), n);
    });
    EXPECT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "label.fmt"), -1);
    EXPECT_EQ(boxNumbers(boxes), std::vector<int>{40016});
    EXPECT_EQ(readFile(env.dir / "label.fmt"), before);
    EXPECT_EQ(readFile(env.dir / "label.BAK"), before);
    EXPECT_TRUE(env.doc.changed());
    // The two files are label.fmt and label.BAK. Counting the entries finds a leftover under
    // whatever name it was written.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(env.dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);  // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(Format, FormatSaveFailure, ::testing::ValuesIn(kFailures), platform::testing::CaseName{});

// Opening puts the embedded pictures into files of their own and points the records at them. With
// one of these deleted, the save must fall back on the bytes it read at opening: it warns but
// succeeds, and the result equals the original.
TEST(FormatSave, AnImageGoneFromTheTemporaryFolderKeepsItsBytesAndWarns)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    const std::string bytes = build(everyKind());
    ASSERT_EQ(env.open(bytes), 0);
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    fs::remove(env.doc.record(rows[1]).text(kImagePathAt, kImagePathArea));
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "copy.fmt"), 0);
    EXPECT_EQ(boxNumbers(boxes), std::vector<int>{40004});
    EXPECT_EQ(readFile(env.dir / "copy.fmt"), bytes);
}

// Here the record names a file that never existed, so there are no earlier bytes for that path.
// The save still succeeds after the warning.
TEST(FormatSave, AnImageFileNobodyHasIsStoredEmptyAndTheNextFollows)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    ASSERT_EQ(env.open(build(everyKind())), 0);
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    const std::size_t area = kImagePathArea;
    ASSERT_TRUE(env.doc.record(rows[0]).setText(kImagePathAt, area, (env.dir / "gone.bmp").string()));
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "copy.fmt"), 0);
    EXPECT_EQ(boxNumbers(boxes), std::vector<int>{40004});
    ReadResult r = readFormat(readFile(env.dir / "copy.fmt"));
    ASSERT_EQ(r.fault, Fault::None);
    // The empty picture keeps its place in the list. If it were dropped, the second picture would
    // move up and belong to the first image object.
    ASSERT_EQ(r.file.images.size(), 2u);
    EXPECT_TRUE(r.file.images[0].empty());
    EXPECT_EQ(r.file.images[1], bmp(2, 2, 200));
}

// Three values meet for each counter: the one opened, the one now on disk and the one in the
// document. Counter 0 goes 10, 15, 10: the user left it alone, so the disk's 15 is kept. Counter 1
// goes 20, 25, 99: the user changed it, so 99 is written.
TEST(FormatSave, CountersTheEngineWroteMeanwhileAreKept)
{
    DocumentEnv env;
    Spec s;
    s.counter1 = 10;
    s.counter2 = 20;
    ASSERT_EQ(env.open(build(s)), 0);
    // The engine printed and wrote its counters into bytes 40 to 47.
    std::string onDisk = readFile(env.dir / "label.fmt");
    put32(onDisk, 40, 15);
    put32(onDisk, 44, 25);
    writeFile(env.dir / "label.fmt", onDisk);
    env.doc.header().counterValues[1] = 99;  // the user's own value wins
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "label.fmt"), 0);
    const std::string saved = readFile(env.dir / "label.fmt");
    EXPECT_EQ(get32(saved, 40), 15u);
    EXPECT_EQ(get32(saved, 44), 99u);
    // The document takes over the value from disk too; otherwise its next save would start from
    // the outdated 10.
    EXPECT_EQ(env.doc.header().counterValues[0], 15);
}

// The checks before a save, answered through the boxes.
struct CaseCheck {
    const char* name;
    Spec (*spec)();
    std::vector<Button> answers;
    // The message numbers expected, in the order shown; empty when the save should ask nothing.
    std::vector<int> boxes;
    int result;
};
WMS_CASE_PRINTS_NAME(CaseCheck)

Object input(const std::string& name)
{
    Object o;
    o.kindSource = ks(kKindText, kSourceInput);
    o.record = placed(128 + 40);
    putText(o.record, 128, name);
    return o;
}

// Both ends are object numbers counted from 1, and the repeat counts as an object itself. In a
// table that starts with repeat(1, 2), the range covers the repeat and the object after it.
Object repeat(std::uint16_t first, std::uint16_t last)
{
    Object o;
    o.kindSource = ks(kKindRepeat, kSourceNone);
    o.record = placed(14);
    put16(o.record, 2, first);
    put16(o.record, 4, last);
    return o;
}

// The size lies at bytes 8 and 10 and the rotation at 12. The expected results fit an upper edge
// of y unturned, y less the width turned once, and y less the height turned twice: 400 - 300 = 100
// is asked about like y = 100, while 400 - 100 = 300 and y = 250 pass.
Object barcode(std::int16_t y, std::uint16_t rotation, std::int16_t width, std::int16_t height)
{
    Object o;
    o.kindSource = ks(kKindBarcode, kSourceFixed);
    o.record = placed(64 + 8, 100, y);
    put32(o.record, 0, 0x20);
    put16(o.record, 8, static_cast<std::uint16_t>(width));
    put16(o.record, 10, static_cast<std::uint16_t>(height));
    put16(o.record, 12, rotation);
    return o;
}

// The record has to be long enough to load, since the format is opened before the save is tested;
// 18 bytes would be refused.
Object subLabel()
{
    Object o;
    o.kindSource = ks(kKindSubLabel, kSourceNone);
    o.record = placed(304);
    return o;
}

Spec with(std::vector<Object> objects)
{
    Spec s;
    s.objects = std::move(objects);
    return s;
}

// Box 40240 offers no way on: its Ok ends in -1. For 50049 and 40900 the answer decides, Yes
// saving and No stopping. A repeat that runs past the table is corrected without a box.
const CaseCheck kChecks[] = {
    {"repeat_holds_sub_label",
     [] {
         return with({repeat(1, 2), subLabel()});
     },
     {Button::Ok},
     {40240},
     -1},
    {"repeat_without_sub_label",
     [] {
         return with({repeat(1, 2), input("A")});
     },
     {},
     {},
     0},
    {"repeat_past_the_table_is_clamped",
     [] {
         return with({repeat(1, 9), input("A")});
     },
     {},
     {},
     0},
    {"same_input_names_yes",
     [] {
         return with({input("A"), input("B"), input("A")});
     },
     {Button::Yes},
     {50049},
     0},
    {"same_input_names_no",
     [] {
         return with({input("A"), input("A")});
     },
     {Button::No},
     {50049},
     -1},
    {"different_input_names",
     [] {
         return with({input("A"), input("B")});
     },
     {},
     {},
     0},
    {"barcode_near_the_top_no", [] { return with({barcode(100, 0, 300, 100)}); }, {Button::No}, {40900}, -1},
    {"barcode_near_the_top_yes", [] { return with({barcode(100, 0, 300, 100)}); }, {Button::Yes}, {40900}, 0},
    {"barcode_turned_once_reaches_up", [] { return with({barcode(400, 1, 300, 100)}); }, {Button::No}, {40900}, -1},
    {"barcode_turned_twice_low_enough", [] { return with({barcode(400, 2, 300, 100)}); }, {}, {}, 0},
    {"barcode_low_enough", [] { return with({barcode(250, 0, 300, 100)}); }, {}, {}, 0},
};

class FormatSaveCheck : public ::testing::TestWithParam<CaseCheck> {};

TEST_P(FormatSaveCheck, AsksAndStopsOnNo)
{
    DocumentEnv env;
    ASSERT_EQ(env.open(build(GetParam().spec())), 0);
    // Created after opening, so the boxes counted are those of the save. The answers must be
    // queued before the save, which asks while it runs.
    ScriptedResponder boxes;
    for (Button b : GetParam().answers) boxes.then(b);
    const std::string before = env.doc.data();
    EXPECT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "saved.fmt"), GetParam().result);
    EXPECT_EQ(boxNumbers(boxes), GetParam().boxes);
    EXPECT_EQ(boxes.unexpected(), 0);
    EXPECT_EQ(fs::exists(env.dir / "saved.fmt"), GetParam().result == 0);
    EXPECT_EQ(env.doc.data(), before);  // the checks mend only the copy
}

INSTANTIATE_TEST_SUITE_P(Format, FormatSaveCheck, ::testing::ValuesIn(kChecks), platform::testing::CaseName{});

// With two objects, a range of 5 to 9 has both ends past the table, so the file gets 2 to 2. The
// open document keeps its 9.
TEST(FormatSaveCheck, RepeatRangeIsClampedInTheFileOnly)
{
    DocumentEnv env;
    ASSERT_EQ(env.open(build(with({input("A"), repeat(5, 9)}))), 0);
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "saved.fmt"), 0);
    ReadResult r = readFormat(readFile(env.dir / "saved.fmt"));
    ASSERT_EQ(r.fault, Fault::None);
    RecordView rec(r.file.data, r.file.entries[1].recordOffset, r.file.entries[1].recordSize);
    EXPECT_EQ(rec.u16(2), 2);
    EXPECT_EQ(rec.u16(4), 2);
    EXPECT_EQ(env.doc.record(1).u16(4), 9);
}

TEST(FormatSaveCheck, AReservedInputNameAsksOnceNamingIt)
{
    DocumentEnv env;
    const std::string reserved = env.messages.specialString(11);
    // An empty name from the catalogue would make the rest of the test meaningless.
    ASSERT_FALSE(reserved.empty());
    ASSERT_EQ(env.open(build(with({input("A"), input(reserved), input("A")}))), 0);
    ScriptedResponder boxes;
    boxes.then(Button::No);
    EXPECT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "saved.fmt"), -1);
    // The first finding only: the reserved name of object 2 comes after the
    // pair 1 and 3 in row order, so the pair is asked.
    ASSERT_EQ(boxNumbers(boxes), std::vector<int>{50049});
    EXPECT_NE(boxes.shown()[0].text.find("No.1"), std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find("No.3"), std::string::npos);

    // Now no two names are equal, so the reserved name is the first finding and brings its own
    // box; Yes lets the save go on.
    ASSERT_EQ(env.open(build(with({input(reserved), input("A")})), "second.fmt"), 0);
    ScriptedResponder again;
    again.then(Button::Yes);
    EXPECT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "saved.fmt"), 0);
    EXPECT_EQ(boxNumbers(again), std::vector<int>{40826});
}

}  // namespace
}  // namespace labelformat

namespace labelformat {
namespace {

using namespace labelformat::testing;

// The path differs from the real file in drive, separators and letter case. The path base must be
// set before the save, which looks up C:\\pictures\\new.bmp as Pictures/NEW.BMP below it.
TEST(FormatSave, APictureChosenByItsWindowsPathIsEmbedded)
{
    DocumentEnv env;
    platform::ui::ScriptedResponder boxes;
    ASSERT_EQ(env.open(build(everyKind())), 0);
    std::filesystem::create_directories(env.dir / "Pictures");
    platform::testing::writeFile(env.dir / "Pictures/NEW.BMP", bmp(3, 3, 50));
    env.doc.setPathBase(env.dir.path(), env.dir.path());
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    ASSERT_TRUE(env.doc.record(rows[0]).setText(kImagePathAt, kImagePathArea, "C:\\pictures\\new.bmp"));
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "copy.fmt"), 0);
    EXPECT_TRUE(boxes.shown().empty());
    ReadResult r = readFormat(platform::testing::readFile(env.dir / "copy.fmt"));
    ASSERT_EQ(r.fault, Fault::None);
    EXPECT_EQ(r.file.images[0], bmp(3, 3, 50));
    // The picture is embedded, yet the record keeps the path as it was entered, not the local one
    // it was found under.
    const FmtObjectEntry& e = r.file.entries[rows[0]];
    EXPECT_EQ(RecordView(r.file.data, e.recordOffset, e.recordSize).text(kImagePathAt, kImagePathArea),
              "C:\\pictures\\new.bmp");
}

}  // namespace
}  // namespace labelformat
