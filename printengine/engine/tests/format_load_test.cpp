// Formats packed by hand from the layout tables, loaded into the engine
// with a printer preparation that succeeds.
#include "engine_fixture.h"

#include "format_load.h"
#include "format_select.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/testing.h"
#include "printengine/yvbprdll.h"
#include "value_pool.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;
namespace fs = std::filesystem;

// A printer preparation that touches no device. It counts its calls and returns the result the
// test has set, so a test can tell whether a load got as far as the printer and what a refusal
// there leads to.
class ReadyDevice final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData&) override
    {
        ++calls;
        return result;
    }
    int calls = 0;
    // Zero lets the load go on. A test sets another value before the load to make the preparation
    // fail.
    int result = 0;
};

// Builds an object with source 0x80 whose record has the size the layout gives for its kind. The
// kind also indexes kFixedPart, so it has to be one the table covers; extra is added to the fixed
// part before the size is worked out.
lt::Object object(int kind, std::size_t extra = 0)
{
    lt::Object o;
    o.kindSource = lt::ks(kind, 0x80);
    o.flags = 0x80;
    o.record = lt::placed(lt::layoutSize(static_cast<std::uint8_t>(kind), lt::kFixedPart[kind] + extra), 10, 20);
    return o;
}

// Starts from the generic object of kind 1 and turns its source to 0x00. The data length follows
// the value, 3 for "ABC", so a test that wants the value cut or the buffer wider changes
// dataLength afterwards.
lt::Object text(const std::string& value)
{
    lt::Object o = object(1, 16);
    o.kindSource = lt::ks(1, 0x00);
    lt::putText(o.record, 128, value);
    o.dataLength = static_cast<std::uint16_t>(value.size());
    return o;
}

// The path put here is the one the format itself carries. A load that unpacks the image replaces
// it with the path of a temporary file; one that cannot leaves it as it is, and the tests tell the
// two apart by it.
lt::Object storedImage()
{
    lt::Object o = object(6, 145);
    o.kindSource = lt::ks(6, 0x00);
    o.dataLength = 144;
    lt::put32(o.record, 0, 0x20);
    lt::putText(o.record, 32, "C:\\Labels\\logo.bmp");
    return o;
}

// The signed start goes in as its 32-bit pattern at byte 132 of the record: -7 is stored as
// 0xFFFFFFF9 and has to come back as -7.
lt::Object increment(std::int32_t start)
{
    lt::Object o = object(9, 8);
    lt::put32(o.record, 128 + 4, static_cast<std::uint32_t>(start));
    return o;
}

class FormatLoadTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The engine gets a pointer to the fixture's own member, so a test can still change
        // device.result up to the moment of the load.
        setPreparedDevice(&device);
    }
    void TearDown() override
    {
        // The engine's temporary image files go first, while the base fixture is still up, so that
        // no BMR file is left to be taken for the next test's picture.
        DeleteEngineTmpFilesFnV();
        EngineTest::TearDown();
    }
    // Without a name each call overwrites label.fmt, which is enough for loops over many formats.
    // A test that needs a second format under another path passes its own name.
    std::string write(const std::string& bytes, const std::string& name = "label.fmt")
    {
        const fs::path path = dir / name;
        platform::testing::writeFile(path, bytes);
        return path.string();
    }
    std::string write(const lt::Spec& spec) { return write(lt::build(spec)); }
    const labelformat::FmtHeader& header() const { return state().format.file.header; }
    // The row counts from 0. The at() throws for a row outside the table, and the path is then
    // read through the offset and size which that table entry gives for its record.
    std::string imagePath(std::size_t row) const
    {
        const labelformat::FmtObjectEntry& e = state().format.file.entries.at(row);
        return labelformat::RecordView(state().format.file.data, e.recordOffset, e.recordSize)
            .text(labelformat::kImagePathAt, labelformat::kImagePathArea);
    }
    // Turns the boxes shown since position from into message numbers, in the order shown. Only the
    // numbers in this list are tried and a box that matches none adds nothing, so an empty result
    // does not prove that no box appeared. A test for another message has to add its number here.
    std::vector<int> shownNumbers(std::size_t from = 0) const
    {
        std::vector<int> out;
        for (std::size_t i = from; i < boxes.shown().size(); ++i)
            for (int n : {40013, 40015, 40016, 40017, 40021, 40044, 40086, 40087, 40285, 40294, 40398, 40827, 40990})
                if (showed(i, static_cast<std::uint16_t>(n))) out.push_back(n);
        return out;
    }

    ReadyDevice device;
};

// ---- Refusals: each bad file gives its message number and no format ------

struct Refusal {
    const char* name;
    // A function and not a string, so the bytes are built when the case runs and not while the
    // table is set up at program start.
    std::function<std::string()> bytes;
    int message;
};

// A good format with a single fixed text. The refusal cases start from it, so that the damage they
// add is the only reason for the refusal.
std::string oneText()
{
    lt::Spec s;
    s.objects = {text("ABC")};
    return lt::build(s);
}

// The offset counts from the start of the file: byte 0 is the letter F and byte 1 the version
// digit.
std::string patched(std::size_t at, char value)
{
    std::string b = oneText();
    b[at] = value;
    return b;
}

// Serves both sides of the limit: 999 objects load, 1000 are refused.
std::string withObjects(std::size_t count)
{
    lt::Spec s;
    s.objects.assign(count, object(3));  // small records: the data area stays in bounds
    return lt::build(s);
}

// The object under test comes second, after a plain text, so its row is 1 and a load that succeeds
// ends at 2.
std::string withObject(lt::Object o)
{
    lt::Spec s;
    s.objects = {text("A"), std::move(o)};
    return lt::build(s);
}

// A block of ten small objects repeated count times.
std::string repeated(std::uint16_t count, std::size_t recordExtra = 0)
{
    // The file holds 11 objects, the ten and the repeat object, and each repetition after the
    // first adds ten more. A count of 3 gives 11 + 20 = 31; a count of 100 gives 11 + 990 = 1001,
    // past the limit of 999.
    lt::Spec s;
    // Larger records make the data area overflow before the object count does. 40 repetitions with
    // 400 extra bytes need 400 x 400 = 160000 bytes for the extra part alone, while the count, 11
    // + 390 = 401, stays within the limit.
    s.objects.assign(10, object(3, recordExtra));
    lt::Object rep = object(28);
    // First and last object of the block, counted from 1 and both included.
    lt::put16(rep.record, 2, 1);
    lt::put16(rep.record, 4, 10);
    lt::put16(rep.record, 6, 5);
    lt::put16(rep.record, 8, count);
    s.objects.push_back(rep);
    return lt::build(s);
}

// Each row spoils one property of a format that would otherwise load, so the message can be laid
// to that property. The two repeat cases are within the limits as files and pass them only when
// the copies are made.
const Refusal kRefusals[] = {
    {"repeat_beyond_999_objects", [] { return repeated(100); }, 40021},
    {"repeat_beyond_the_data_area", [] { return repeated(40, 400); }, 40013},
    {"not_f", [] { return patched(0, 'G'); }, 40017},
    {"version_1", [] { return patched(1, '1'); }, 40285},
    {"version_2", [] { return patched(1, '2'); }, 40294},
    {"version_4", [] { return patched(1, '4'); }, 40017},
    {"total_off_by_one",
     [] {
         std::string b = oneText();
         // Bytes 4 to 7 hold the total size of the file. Raised by one, it no longer agrees with
         // the header, the table and the data area added up.
         lt::put32(b, 4, lt::get32(b, 4) + 1);
         return b;
     },
     40017},
    {"data_size_too_large",
     [] {
         std::string b = oneText();
         lt::put32(b, 32, 0x20001);
         // The total has to grow along with the data size: 1024 for the header, 16 for the one
         // table entry, then the data. Left alone it would disagree as in the case before, which
         // has another message.
         lt::put32(b, 4, 1024 + 16 + 0x20001);
         return b;
     },
     40013},
    {"data_area_short", [] { return oneText().substr(0, 1024 + 16 + 10); }, 40015},
    {"over_999_objects", [] { return withObjects(1000); }, 40017},
    {"callout_byte_3",
     [] {
         lt::Object o = object(13, 64);
         // The same callout with this byte at zero does load, as
         // CalloutsAndConditionalReferencesLoad shows, so the byte alone causes the refusal.
         o.record[128 + 3] = 1;
         return withObject(o);
     },
     40827},
};

class FormatRefusal : public FormatLoadTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal has to leave the engine as if nothing had been selected: no format, no name and no
// loading flag left standing. The message list is compared whole, so a second known message would
// fail the case too.
TEST_P(FormatRefusal, GivesItsMessageAndLeavesNoFormat)
{
    const std::string path = write(GetParam().bytes());
    EXPECT_EQ(YvSetFmtDbs(path.c_str(), 0), -1);
    EXPECT_EQ(shownNumbers(), std::vector<int>{GetParam().message});
    EXPECT_FALSE(formatLoaded());
    EXPECT_EQ(state().FmtNamePUB[0], '\0');
    EXPECT_FALSE(state().format.loading);
    // The file is judged before the printer is prepared, so a bad one never reaches the device.
    EXPECT_EQ(device.calls, 0);
}

// The row's name becomes part of the test's name, for which GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, FormatRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatLoadTest, RepeatCopiesJoinTheLoadedTable)
{
    ASSERT_EQ(YvSetFmtDbs(write(repeated(3)).c_str(), 0), 0);
    // Ten originals, the repeat object and two more sets of ten. The header's own count is raised
    // as well, not just the table.
    EXPECT_EQ(header().objectCount, 31);
    EXPECT_EQ(state().format.end, 31);
    EXPECT_EQ(state().format.repeat.Num_Rep, 3);
    EXPECT_EQ(state().fmtHeader[2], 31);  // the plug-ins see the expanded count
}

TEST_F(FormatLoadTest, NineHundredNinetyNineObjectsStillLoad)
{
    EXPECT_EQ(YvSetFmtDbs(write(withObjects(999)).c_str(), 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(state().format.end, 999);
}

TEST_F(FormatLoadTest, SelectionLeavesNoLinkWithACurrentRow)
{
    // One of the starting values is 0, so a reset that wrote 0 in place of -1 would not pass.
    state().LinkRecNoSL = {4, 0, 7};
    ASSERT_EQ(YvSetFmtDbs(write(oneText()).c_str(), 0), 0);
    EXPECT_EQ(state().LinkRecNoSL, (std::array<std::int32_t, 3>{-1, -1, -1}));
}

TEST_F(FormatLoadTest, CalloutsAndConditionalReferencesLoad)
{
    // A callout without a table still loads, after saying so.
    for (const auto& [kind, shown] : {std::pair{13, std::vector<int>{40398}}, std::pair{25, std::vector<int>{}}}) {
        SCOPED_TRACE(kind);
        // The list of boxes keeps growing over both rounds, so each round looks only at what came
        // after its own start.
        const std::size_t before = boxes.shown().size();
        EXPECT_EQ(YvSetFmtDbs(write(withObject(object(kind, kind == 13 ? 64 : 16))).c_str(), 0), 0);
        EXPECT_EQ(shownNumbers(before), shown);
        EXPECT_EQ(state().format.end, 2);
    }
}

TEST_F(FormatLoadTest, EveryTruncationOfAFormatIsRefusedWithoutACrash)
{
    lt::Spec s;
    // Text, image and increment together with an image block give the file all its parts, so the
    // cuts fall in the header, the table, the data area and the image block.
    s.objects = {text("ABC"), storedImage(), increment(5)};
    s.images = {lt::bmp(3, 2, 1)};
    const std::string whole = lt::build(s);
    // Lengths 0, 7, 14 and so on are tried, each of them shorter than the whole file.
    for (std::size_t n = 0; n < whole.size(); n += 7) {
        const std::size_t before = boxes.shown().size();
        EXPECT_EQ(LoadFormatFileFnSW(write(whole.substr(0, n)).c_str(), 0), -1) << n;
        const std::vector<int> shown = shownNumbers(before);
        // Stops the test here, because the next line reads the first element.
        ASSERT_EQ(shown.size(), 1u) << n;
        EXPECT_TRUE(shown[0] == 40015 || shown[0] == 40017) << n;
    }
}

TEST_F(FormatLoadTest, MissingFileShowsTheSystemErrorAndFails)
{
    EXPECT_EQ(YvSetFmtDbs((dir / "none.fmt").string().c_str(), 0), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // One box did appear, but with the system's own text, which matches none of the known numbers.
    EXPECT_TRUE(shownNumbers().empty());
}

TEST_F(FormatLoadTest, FailedPrinterPreparationResetsTheJob)
{
    device.result = -1;
    EXPECT_EQ(YvSetFmtDbs(write(oneText()).c_str(), 0), -1);
    // The file was good, so the load did reach the printer. The name and the format taken over up
    // to then have to go again.
    EXPECT_EQ(device.calls, 1);
    EXPECT_FALSE(formatLoaded());
    EXPECT_EQ(state().FmtNamePUB[0], '\0');
}

// ---- What a good load takes over ----------------------------------------

TEST_F(FormatLoadTest, SelectionTakesOverLayoutCopiesAndCondition)
{
    lt::Spec s;
    s.objects = {text("ABC"), text("DEF")};
    // Zero rows and columns are taken as one each. The correction has to show in the parsed header
    // and also in the raw bytes at 72 and 74.
    s.rows = 0;
    s.columns = 0;
    s.printerType = 7;
    s.speed = 6;
    s.contrast = 4;
    std::string b = lt::build(s);
    // Written into the built bytes: the 3 at 880 arrives in CopyNumUW and the 2 at 882 in
    // InsNumSW.
    lt::put16(b, 880, 3);
    lt::put16(b, 882, 2);
    const std::string path = write(b);
    state().CondFlagDW = 0x1 | 0x2 | 0x20000;  // 0x2 and 0x20000 are the format's to set
    ASSERT_EQ(YvSetFmtDbs(path.c_str(), 0), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(device.calls, 1);
    EXPECT_TRUE(formatLoaded());
    EXPECT_STREQ(state().FmtNamePUB, path.c_str());
    EXPECT_EQ(header().rows, 1);
    EXPECT_EQ(header().columns, 1);
    EXPECT_EQ(state().fmtHeader[72], 1);  // what the plug-ins read
    EXPECT_EQ(state().fmtHeader[74], 1);
    // Of the starting 0x20003 only 0x1 stays. The load takes 0x2 and 0x20000 away and adds 0x2000,
    // 0x20, 0x10 and 0x4, together 0x2034.
    EXPECT_EQ(state().CondFlagDW, 0x1u | 0x2034u);
    EXPECT_EQ(state().CopyNumUW, 3);
    EXPECT_EQ(state().InsNumSW, 2);
    EXPECT_EQ(state().condition.type, 7);
    EXPECT_EQ(state().condition.speed, 6);
    EXPECT_EQ(state().condition.contrast, 4);
    EXPECT_EQ(state().condition.printerNo, 1);
    EXPECT_EQ(state().printData.type, 7);
    EXPECT_EQ(state().format.first, 0);
    EXPECT_EQ(state().format.end, 2);
    EXPECT_EQ(state().format.loadCount, 1);
    EXPECT_FALSE(state().format.loading);
}

struct TypeCase {
    const char* name;
    std::uint16_t inFormat;
    int argument;
    std::uint16_t loaded;
};

class PrinterTypeOfLoad : public FormatLoadTest, public ::testing::WithParamInterface<TypeCase> {};

// The argument replaces the format's type first and the alias is applied to the outcome: type 7
// with argument 128 becomes 128 and then 266. An argument of 0 keeps the format's 7, and so does
// 0xFFFF, which is -1 in 16 bits.
TEST_P(PrinterTypeOfLoad, OverrideThenAlias)
{
    lt::Spec s;
    s.objects = {text("A")};
    s.printerType = GetParam().inFormat;
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), GetParam().argument), 0);
    EXPECT_EQ(header().condition.printerType, GetParam().loaded);
    EXPECT_EQ(state().condition.type, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Engine, PrinterTypeOfLoad,
                         ::testing::Values(TypeCase{"format_type", 7, 0, 7}, TypeCase{"alias_128", 128, 0, 266},
                                           TypeCase{"override", 7, 5, 5}, TypeCase{"override_to_alias", 7, 128, 266},
                                           TypeCase{"negative_argument_kept", 7, 0xFFFF, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatLoadTest, ZeroSpeedAndContrastWarnButLoad)
{
    lt::Spec s;
    s.objects = {text("A")};
    s.speed = 0;
    s.contrast = 0;
    EXPECT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{40086, 40087}));
}

TEST_F(FormatLoadTest, TotalsListHoldsTheFirstSixteen)
{
    lt::Spec s;
    s.objects = {text("A")};
    // The totals take rows 1 to 17. The list stops at row 16, and the one left over does not fail
    // the load.
    for (int i = 0; i < 17; ++i) s.objects.push_back(object(10));
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), 0), 0);
    std::vector<std::uint16_t> expected;
    for (std::uint16_t i = 1; i <= 16; ++i) expected.push_back(i);
    EXPECT_EQ(state().format.totals, expected);
}

TEST_F(FormatLoadTest, TheLaterIncrementGivesTheStartValue)
{
    lt::Spec s;
    // Two increments with a text between them: the one later in the table wins, and its negative
    // start shows that the sign is kept.
    s.objects = {increment(100), text("A"), increment(-7)};
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), 0), 0);
    EXPECT_EQ(state().format.incrementStart, -7);
}

TEST_F(FormatLoadTest, UnitNumberObjectSetsTheUnitCountBitForGood)
{
    lt::Spec s;
    s.objects = {text("A"), object(12)};
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), 0), 0);
    EXPECT_TRUE(state().CondFlagDW & 0x10000000u);
    // The second format has no object of kind 12, yet the bit stays: a load sets it and does not
    // clear it.
    s.objects = {text("A")};
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), 0), 0);
    EXPECT_TRUE(state().CondFlagDW & 0x10000000u);
}

TEST_F(FormatLoadTest, ReadOnlyFormatOfTheOlderLayoutLoadsUnchangedOnDisk)
{
    lt::Spec s;
    lt::Object combined = text("A");
    combined.kindSource = lt::ks(1, 0x60);
    combined.flags = 0x80 | 0x01;
    s.objects = {text("A"), combined};
    s.marker = 0x00;
    const std::string bytes = lt::build(s);
    const std::string path = write(bytes);
    // Write permission is taken away, so the load has to manage with reading alone.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(YvSetFmtDbs(path.c_str(), 0), 0);
    // The older layout's 0x01 is widened to 0x1F while loading, so 0x81 becomes 0x9F. This happens
    // in memory only; the next check finds the file's bytes as they were.
    EXPECT_EQ(state().format.file.entries[1].flags, 0x80 | 0x1F);
    EXPECT_EQ(platform::testing::readFile(path), bytes);
}

// ---- Stored images -----------------------------------------------------

TEST_F(FormatLoadTest, StoredImageOfObject26LandsInBmr1A)
{
    lt::Spec s;
    // 25 texts put the first image in row 25. File names use the object number, counted from 1 and
    // in hexadecimal: row 25 is object 26, hence 1A, and the next is 1B.
    s.objects.assign(25, text("A"));
    s.objects.push_back(storedImage());
    s.objects.push_back(storedImage());
    const std::string picture = lt::bmp(4, 3, 9);
    s.images = {picture, ""};
    ASSERT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
    const fs::path folder = GetTempPathFnPUB();
    EXPECT_EQ(imagePath(25), (folder / "BMR1A.TMP").string());
    EXPECT_EQ(platform::testing::readFile(folder / "BMR1A.TMP"), picture);
    // A block of 0 bytes names a file that is not there.
    EXPECT_EQ(imagePath(26), (folder / "BMR1B.TMP").string());
    EXPECT_FALSE(fs::exists(folder / "BMR1B.TMP"));
    DeleteEngineTmpFilesFnV();
    EXPECT_FALSE(fs::exists(folder / "BMR1A.TMP"));
}

TEST_F(FormatLoadTest, ImageWhoseFileCannotBeMadeIsSkippedAndTheNextReadsItsOwnBytes)
{
    lt::Spec s;
    s.objects = {storedImage(), storedImage()};
    const std::string second = lt::bmp(2, 2, 50);
    s.images = {lt::bmp(4, 3, 9), second};
    const fs::path folder = GetTempPathFnPUB();
    // A directory under the file's name makes creating the file fail.
    fs::create_directories(folder / "BMR1.TMP");  // in the way of the first image's file
    ASSERT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
    EXPECT_EQ(shownNumbers(), std::vector<int>{40044});
    EXPECT_EQ(imagePath(0), "C:\\Labels\\logo.bmp");
    // The skipped image's bytes still have to be passed over, or the second object would get the
    // start of the first picture.
    EXPECT_EQ(platform::testing::readFile(folder / "BMR2.TMP"), second);
    fs::remove(folder / "BMR1.TMP");
}

TEST_F(FormatLoadTest, AnEarlierFormatsImageNeverStandsInForAnEmptyBlock)
{
    lt::Spec s;
    s.objects = {storedImage()};
    s.images = {lt::bmp(4, 3, 9)};
    ASSERT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
    s.images = {""};
    // Both formats have their image in object 1 and so use the same file name. The old file must
    // be gone before the second load ends, or the empty block would show the earlier picture.
    ASSERT_EQ(YvSetFmtDbs(write(lt::build(s), "other.fmt").c_str(), 0), 0);
    EXPECT_FALSE(fs::exists(fs::path(GetTempPathFnPUB()) / "BMR1.TMP"));
}

// ---- Value buffers --------------------------------------------------------

TEST_F(FormatLoadTest, TheResetForgetsTheHistoryAndTheLinksRows)
{
    EngineState& s = state();
    const std::string temporary = std::string(GetTempPathFnPUB()) + "/hst-waiting.tmp";
    // A real file stands behind the temporary name, so that its removal can be seen.
    platform::testing::writeFile(temporary, "rows");
    std::snprintf(s.HstNamePUB, kPathSize, "%s", "/labels/a.hst");
    std::snprintf(s.HstTmpNamePUB, kPathSize, "%s", temporary.c_str());
    s.LinkRecNoSL = {3, 4, 5};
    ResetJobFnV();
    EXPECT_STREQ(s.HstNamePUB, "");
    EXPECT_STREQ(s.HstTmpNamePUB, "");
    EXPECT_FALSE(std::filesystem::exists(temporary)) << "the waiting rows' temporary history goes with it";
    EXPECT_EQ(s.LinkRecNoSL, (std::array<std::int32_t, 3>{-1, -1, -1}));
}

TEST_F(FormatLoadTest, FixedTextsFillTheirBuffersAndKindsBecomeFlags)
{
    lt::Spec s;
    lt::Object barcode = object(2, 16);
    barcode.kindSource = lt::ks(2, 0x00);
    // Five of the eight characters count, so the buffer gets "12345".
    barcode.dataLength = 5;
    lt::putText(barcode.record, 64, "12345678");
    lt::Object inputGroup4 = text("");
    inputGroup4.kindSource = lt::ks(1, 0x20);
    inputGroup4.flags = 0x80 | 4;
    inputGroup4.dataLength = 6;
    lt::Object counter = object(7);
    // The low flag bits, here 2, choose the counter's mode, which returns below as
    // kCounterModeBase shifted left by 2.
    counter.flags = 0x80 | 2;
    s.objects = {text("ABCDEF"), barcode, inputGroup4, counter, object(4), increment(1), object(10)};
    s.objects[0].dataLength = 4;  // the value is cut to the data length
    ASSERT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
    EXPECT_STREQ(GetObjDataFnPCH(0), "ABCD");
    EXPECT_STREQ(GetObjDataFnPCH(1), "12345");  // a barcode's data text is its second area
    // A format with totals is composed once at its selection, which clears
    // them: the barcode already holds its drawn value.
    EXPECT_STREQ(objectValue(1), "12345");
    EXPECT_STREQ(GetObjDataFnPCH(2), "");
    for (std::size_t row = 0; row < 7; ++row) EXPECT_NE(objectValue(row), nullptr) << row;
    // There are seven objects, rows 0 to 6, and a row past the last one gives null.
    EXPECT_EQ(objectValue(7), nullptr);
    EXPECT_EQ(state().FmtKindFlagDW,
              kHasInputGroup4 | kHasCounter | (kCounterModeBase << 2) | kHasDate | kHasIncrement | kHasTotal);
    // Buffers never overlap: each holds its data length and a NUL.
    const ValuePool& pool = state().format.values;
    // Compares each buffer with the next. Row 0 has data length 4, so row 1 starts at least 5
    // bytes further on.
    for (std::size_t row = 0; row + 1 < 7; ++row)
        EXPECT_GE(pool.at[row + 1] - pool.at[row], state().format.file.entries[row].dataLength + 1) << row;
    ResetJobFnV();
    EXPECT_EQ(state().FmtKindFlagDW, 0u);
    EXPECT_EQ(objectValue(0), nullptr);
}

TEST_F(FormatLoadTest, HistoryCountsOnlyInTheMainLabel)
{
    lt::Spec s;
    lt::Object inserted = object(31);
    inserted.kindSource = lt::ks(31, 0x00);
    inserted.record[2] = 1;  // names a format of its own
    s.objects = {text("A"), inserted, object(14)};
    std::string b = lt::build(s);
    // Ends the main label after one object. The history object in row 2 then lies behind it and
    // sets no flag, while in the second format, with no inserted label, it does.
    lt::put16(b, 86, 1);
    ASSERT_EQ(YvSetFmtDbs(write(b).c_str(), 0), 0);
    EXPECT_EQ(state().FmtKindFlagDW, static_cast<std::uint32_t>(kHasInsertedLabel));
    s.objects = {text("A"), object(14)};
    ASSERT_EQ(YvSetFmtDbs(write(lt::build(s), "b.fmt").c_str(), 0), 0);
    EXPECT_EQ(state().FmtKindFlagDW, static_cast<std::uint32_t>(kHasHistory));
}

TEST_F(FormatLoadTest, FormatWhoseBuffersFillThePoolIsRefused)
{
    lt::Spec s;
    lt::Object wide = text("A");
    wide.dataLength = 3999;     // 4000 bytes a buffer
    s.objects.assign(8, wide);  // 1 + 32000 reaches the end of the pool
    EXPECT_EQ(YvSetFmtDbs(write(s).c_str(), 0), -1);
    EXPECT_EQ(shownNumbers(), std::vector<int>{40013});
    EXPECT_FALSE(formatLoaded());
    // One object fewer needs 1 + 28000 bytes, which fits, so the refusal above came from the size
    // alone.
    s.objects.assign(7, wide);
    EXPECT_EQ(YvSetFmtDbs(write(s).c_str(), 0), 0);
}

// ---- Object ranges and reset -------------------------------------------

TEST_F(FormatLoadTest, InsertedLabelEndsTheMainPart)
{
    lt::Spec s;
    s.objects = {text("A"), text("B"), object(31), text("C")};
    std::string b = lt::build(s);
    // The header gives the main part two objects, so the range ends there although the table has
    // four.
    lt::put16(b, 86, 2);
    ASSERT_EQ(YvSetFmtDbs(write(b).c_str(), 0), 0);
    EXPECT_EQ(state().format.first, 0);
    EXPECT_EQ(state().format.end, 2);
    EXPECT_TRUE(insertedLabelObject());
    ResetJobFnV();
    EXPECT_FALSE(formatLoaded());
    EXPECT_FALSE(insertedLabelObject());
    EXPECT_EQ(state().format.end, 0);
    EXPECT_EQ(state().fmtHeader[0], 0);
}

TEST_F(FormatLoadTest, NoFormatEverWaitsForAScaleReading)
{
    lt::Spec s;
    s.objects = {text("A"), object(19)};
    ASSERT_EQ(LoadFormatFileFnSW(write(s).c_str(), 0), 0);
    EXPECT_EQ(GetScaleObjectCountFnSW(), 0);
}

}  // namespace
}  // namespace printengine::testing
