// Opening and new formats through the document: messages through the
// common library's boxes, the print condition from the engine's stand-in,
// the upgrades of older records and the embedded images.
#include "document_env.h"
#include "labelformat/kinds.h"

#include "common/yvlib.h"
#include "dbbridge/dbs.h"
#include "platform/test_cases.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>

namespace labelformat {
namespace {

using namespace labelformat::testing;
using platform::testing::readFile;
using platform::ui::Button;
using platform::ui::ScriptedResponder;

// Asks ImageMagick's identify tool through a shell, so the extracted files are also judged by a
// reader other than the test's own byte comparison. The path stands between single quotes in the
// command and must contain none itself.
std::string identify(const std::string& path)
{
    // The format ends without a newline, so the output can be compared directly with a text such
    // as "BMP3 4x3". Error output is joined in, so a missing tool or an unreadable file shows its
    // reason in the failed comparison.
    std::string command = "identify -format '%m %wx%h' '" + path + "' 2>&1";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    char buffer[256] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
    return out;
}

// Checks the extraction from three sides: the folder's permissions, the path written into the
// record, and the file's content both byte for byte and as an image tool reads it.
TEST(FormatOpen, ExtractsEveryEmbeddedImageIntoThePrivateFolder)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    ASSERT_EQ(env.open(build(everyKind())), 0);
    EXPECT_TRUE(boxes.shown().empty());
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    ASSERT_EQ(rows.size(), 2u);
    const std::string folder = GetTempPathFnPUB();
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask removes the file-type bits that stat returns along with the permissions. 0700 gives
    // access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The two pictures differ in size as well as in content, so blocks handed to the wrong rows
    // would fail here.
    const std::string expected[] = {bmp(4, 3, 10), bmp(2, 2, 200)};
    const std::string sizes[] = {"BMP3 4x3", "BMP3 2x2"};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string path = env.doc.record(rows[i]).text(kImagePathAt, kImagePathArea);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
        // Strictly less than the area, so that a terminating NUL still fits behind the path.
        EXPECT_LT(path.size(), kImagePathArea);
        EXPECT_EQ(readFile(path), expected[i]);
        EXPECT_EQ(identify(path), sizes[i]);
    }
}

// An embedded image keeps the name it came with for whoever lists it,
// while its record names the private copy.
TEST(FormatOpen, AnEmbeddedImageKeepsTheNameItCameWith)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    ASSERT_EQ(env.open(build(everyKind())), 0);
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    ASSERT_EQ(rows.size(), 2u);
    const std::string names[] = {"C:\\Labels\\logo.bmp", "C:\\Labels\\mark.bmp"};
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(env.doc.embeddedName(env.doc.record(rows[i]).text(kImagePathAt, kImagePathArea)), names[i]);
    EXPECT_EQ(env.doc.embeddedName("C:\\Labels\\logo.bmp"), "") << "only a private copy has a name behind it";
}

TEST(FormatOpen, AMissingImageIsSkippedAndTheNextStillLoads)
{
    Spec s = everyKind();
    // The first picture's bytes are emptied while its object stays in the format, so two embedded
    // rows are still found below.
    s.images[0].clear();
    DocumentEnv env;
    ScriptedResponder boxes;
    ASSERT_EQ(env.open(build(s)), 0);
    std::vector<std::size_t> rows = embeddedImageRows(env.doc.entries(), env.doc.data());
    std::string first = env.doc.record(rows[0]).text(kImagePathAt, kImagePathArea);
    std::string second = env.doc.record(rows[1]).text(kImagePathAt, kImagePathArea);
    // An empty picture leaves no file at its record's path. The second one must still get its own
    // bytes, not those of its neighbour.
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(readFile(second), bmp(2, 2, 200));
}

// One way to spoil a good file: damage edits the built bytes in place, message is the number of
// the box expected, and withPath tells whether that box must name the file.
struct CaseRefused {
    const char* name;
    void (*damage)(std::string&);
    int message;
    bool withPath;
};
WMS_CASE_PRINTS_NAME(CaseRefused)

const CaseRefused kRefused[] = {
    {"not_a_format", [](std::string& b) { b[0] = 'X'; }, 40017, true},
    {"version_1", [](std::string& b) { b[1] = '1'; }, 40285, true},
    {"version_2", [](std::string& b) { b[1] = '2'; }, 40294, true},
    {"data_too_large",
     [](std::string& b) {
         // 131073 is one byte more than 128 KiB (131072).
         put32(b, 32, 131073);
         // The total at offset 4 is rewritten to match: 1024 header bytes, 16 for each entry
         // counted at offset 2, and the new data size. The sizes then agree with each other, and
         // the data size itself is what gets refused.
         put32(b, 4, 1024 + 16u * get16(b, 2) + 131073);
     },
     40013, false},
    {"data_area_short", [](std::string& b) { b.resize(1024 + 16 * 31 + 5); }, 40015, true},
};

class FormatOpenRefused : public ::testing::TestWithParam<CaseRefused> {};

// The same undamaged bytes open with 0 in the extraction test above, so a refusal here comes from
// the damage alone. The document starts empty, and keeping it means that it still has no objects
// and no path afterwards.
TEST_P(FormatOpenRefused, ShowsItsMessageAndKeepsTheDocument)
{
    DocumentEnv env;
    ScriptedResponder boxes;
    std::string bytes = build(everyKind());
    GetParam().damage(bytes);
    ASSERT_EQ(env.doc.count(), 0u);
    EXPECT_EQ(env.open(bytes), -1);
    // Requires exactly one box, and stops here otherwise, because the next line reads the first
    // box shown.
    ASSERT_EQ(boxNumbers(boxes), std::vector<int>{GetParam().message});
    // Compares two truth values, so a path that appears where none is expected fails just like a
    // missing one.
    EXPECT_EQ(boxes.shown()[0].text.find((env.dir / "label.fmt").string()) != std::string::npos, GetParam().withPath);
    EXPECT_EQ(env.doc.count(), 0u);
    EXPECT_TRUE(env.doc.path().empty());
}

INSTANTIATE_TEST_SUITE_P(Format, FormatOpenRefused, ::testing::ValuesIn(kRefused), platform::testing::CaseName{});

TEST(FormatOpen, UpgradesInMemoryAndAReadOnlyFileStillOpens)
{
    Spec s;
    // Marks the file as of the older layout. After the open the header holds 0xFF, and the save
    // puts that at byte 884.
    s.marker = 0;
    Object a, b;
    a.kindSource = ks(kKindText, kSourceCombine);
    a.flags = 0x0001;
    // The 128-byte text record and five u16 object numbers: 138 bytes, the least that the size
    // rule accepts for a text with a combine source.
    a.record = placed(128 + 10);
    b = a;
    // The two objects differ in their flags alone, so the different results below come from the
    // flags: 0x0001 becomes 0x001F, while 0x00C2 loses its low bits and keeps 0xC0.
    b.flags = 0x00C2;
    s.objects = {a, b};
    DocumentEnv env;
    ScriptedResponder boxes;
    const std::string bytes = build(s);
    platform::testing::writeFile(env.dir / "old.fmt", bytes);
    // Root can write to a file without write permission, so the byte comparison after the open is
    // the check that holds whoever runs the tests.
    std::filesystem::permissions(env.dir / "old.fmt", std::filesystem::perms::owner_read);
    ASSERT_EQ(env.doc.OpenFormatFileFnSW(env.dir / "old.fmt"), 0);
    EXPECT_EQ(env.doc.entries()[0].flags, 0x001F);
    EXPECT_EQ(env.doc.entries()[1].flags, 0x00C0);
    EXPECT_EQ(env.doc.header().layoutMarker, 0xFF);
    EXPECT_EQ(readFile(env.dir / "old.fmt"), bytes);  // the file is only read

    // Saved, the upgrade reaches the disk; a second open changes nothing.
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "new.fmt"), 0);
    const std::string saved = readFile(env.dir / "new.fmt");
    // The first entry follows the 1024 header bytes, with its flags as the u16 at offset 2.
    EXPECT_EQ(get16(saved, 1024 + 2), 0x001F);
    // Plain char may be signed, in which case 0xFF would compare as -1 without the cast.
    EXPECT_EQ(static_cast<std::uint8_t>(saved[884]), 0xFF);
    // Opening the upgraded file and saving it under another name must give the same bytes, which
    // shows that the upgrade does not apply twice. As the target is not the opened path, the save
    // takes no counters from disk.
    ASSERT_EQ(env.doc.OpenFormatFileFnSW(env.dir / "new.fmt"), 0);
    ASSERT_EQ(env.doc.SaveFormatFileFnSW(env.dir / "again.fmt"), 0);
    EXPECT_EQ(readFile(env.dir / "again.fmt"), saved);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(FormatOpen, PasswordIsAskedAndAWrongOneRefuses)
{
    Spec s;
    s.password = "lock";
    DocumentEnv env;
    platform::ui::ScriptedPrompts prompts;
    // The answers are used in order: the first open gets the wrong password, the second the right
    // one. Two prompts in all mean that a refused open does not ask again by itself.
    prompts.then("wrong").then("lock");
    ScriptedResponder boxes;
    EXPECT_EQ(env.open(build(s)), -1);
    EXPECT_EQ(env.doc.OpenFormatFileFnSW(env.dir / "label.fmt"), 0);
    EXPECT_EQ(prompts.shown().size(), 2u);
    // Kept as stored, so the format stays locked for every other reader.
    EXPECT_STREQ(env.doc.header().password, "lock");
}

TEST(FormatOpen, TakesTheFilesConditionAndClearsOptionsTheTypeLacks)
{
    Spec s;
    s.printerType = 128;
    s.speed = 150;
    s.contrast = 60;
    s.optionValue = 474;
    s.secondOptionValue = 1011;
    s.rows = 0;
    DocumentEnv env;
    // Item 21 is refused while item 22 stays offered by default. So 474 is cleared to 0 and 1011
    // survives, which shows that the two options are judged separately.
    env.conditions.item21 = false;
    ASSERT_EQ(env.open(build(s)), 0);
    EXPECT_EQ(env.doc.condition().printerType, 266);  // 128 in a file is read as 266
    EXPECT_EQ(env.doc.condition().speed, 150);
    EXPECT_EQ(env.doc.condition().optionValue, 0);
    EXPECT_EQ(env.doc.condition().secondOptionValue, 1011);
    // The file holds 0 rows, which the open raises to 1.
    EXPECT_EQ(env.doc.header().rows, 1);
    EXPECT_EQ(env.observer.undoResets, 1);
    // Values corrected during the open do not count as a change to the document.
    EXPECT_FALSE(env.doc.changed());
}

TEST(FormatOpen, AFormatWithoutConditionKeepsTheCurrentOne)
{
    Spec s;
    // Speed 0 stands for a file without a print condition. Type 7 is set as well, so that taking
    // it over by mistake would show against the expected 4.
    s.speed = 0;
    s.printerType = 7;
    DocumentEnv env;
    env.conditions.settings.printerType = 4;
    // Brings the settings' type 4 into the document first, so there is a current condition for the
    // open to keep.
    env.doc.NewFormatFnV();
    ASSERT_EQ(env.open(build(s)), 0);
    EXPECT_EQ(env.doc.condition().printerType, 4);
}

// A settings type and the types the plug-ins offer. Type 300 stays only when a plug-in offers it
// and otherwise falls back to 128; type 4 needs no plug-in.
struct CaseNew {
    const char* name;
    std::uint16_t settingsType;
    std::vector<std::uint16_t> plugIns;
    std::uint16_t expected;
};
WMS_CASE_PRINTS_NAME(CaseNew)

const CaseNew kNews[] = {
    {"built_in_type", 4, {}, 4},
    {"plug_in_type_found", 300, {300}, 300},
    {"plug_in_type_missing", 300, {301}, 128},
};

class FormatNew : public ::testing::TestWithParam<CaseNew> {};

TEST_P(FormatNew, StartsFromTheSettingsCondition)
{
    DocumentEnv env;
    // Set before the new format is made, because sheet width and zoom must carry over from the
    // previous one while the fields checked further down get starting values.
    env.doc.header().sheetWidth = 777;
    env.doc.header().zoom = 150;
    env.conditions.settings.printerType = GetParam().settingsType;
    env.conditions.plugInTypes = GetParam().plugIns;
    env.doc.NewFormatFnV();
    const FmtHeader& h = env.doc.header();
    EXPECT_EQ(h.condition.printerType, GetParam().expected);
    EXPECT_EQ(env.doc.condition().printerType, GetParam().expected);
    EXPECT_EQ(h.sheetWidth, 777);  // kept from the previous format
    EXPECT_EQ(h.zoom, 150);
    EXPECT_EQ(h.printMethodFlags, 0x2034u);
    EXPECT_EQ(h.printMethodNumber2, 1);
    EXPECT_EQ(h.insertedLabelRow, -1);
    EXPECT_EQ(h.rows, 1);
    EXPECT_EQ(h.layoutMarker, 0xFF);
    EXPECT_EQ(env.doc.count(), 0u);
    EXPECT_FALSE(env.doc.changed());
}

INSTANTIATE_TEST_SUITE_P(Format, FormatNew, ::testing::ValuesIn(kNews), platform::testing::CaseName{});

// An older callout: the text record, one object number at 128, 31
// parameter bytes at 130 (byte 131 not 0), the table path from 161, then
// the key fields.
Object oldCallout(std::uint8_t keys, const std::string& path, const std::string& tail)
{
    Object o;
    o.kindSource = ks(kKindCallout, kSourceRefer);
    o.flags = 0x80;
    o.dataLength = 9;
    o.record = placed(128);
    // The low three bits hold the key count. 0x40 lies outside them and must come through the
    // upgrade unchanged.
    o.record[70] = static_cast<char>(0x40 | keys);
    std::string rest(2 + 31, '\0');
    // Object numbers count from 1, so 2 names the object in row 1.
    put16(rest, 0, 2);
    // The values differ from one another, so a shifted copy would be noticed. Byte 131 of the
    // record becomes 0x31, and being not 0 it marks the older layout.
    for (int i = 0; i < 31; ++i) rest[2 + i] = static_cast<char>(0x30 + i);
    // The path starts at 128 + 2 + 31 = 161. With one key and "X.DBS" the record has 161 + 6 + 32
    // = 199 bytes, above the 194 that the size rule asks for.
    o.record += rest + path + '\0' + tail;
    return o;
}

std::string name32(const std::string& n)
{
    std::string s = n;
    // Fills with NULs up to 32 bytes, and would cut a longer name to that length.
    s.resize(32, '\0');
    return s;
}

TEST(FormatUpgradeCallout, RebuildsEveryOlderLayout)
{
    DocumentEnv env;
    // A DBS file named in another case, found as Windows would.
    dbbridge::dbs::DbsHeader h;
    std::vector<dbbridge::dbs::DbsColumn> cols(2);
    dbbridge::dbs::setField(cols[0].fieldName, 32, "CODE");
    // The callout stored without a key is expected to get this second column's name as its key.
    dbbridge::dbs::setField(cols[1].fieldName, 32, "PRICE");
    dbbridge::dbs::layOut(h, cols);
    std::FILE* f = std::fopen((env.dir / "ITEM.DBS").c_str(), "wb");
    ASSERT_TRUE(f);
    dbbridge::dbs::DbsWriter w(f);
    w.begin(h, cols);
    w.finish();
    std::fclose(f);
    // Must come before the open, which already runs the upgrade and looks for the table there.
    env.doc.setPathBase(env.dir.path(), env.dir.path());

    Spec s;
    Object text;
    text.kindSource = kKindText;
    text.record = placed(130);
    std::string keys3 = name32("K1");
    // Behind the first name, each further key has its object number in front of its name. The
    // explicit length 2 is needed because the literal's NUL would otherwise end the string after
    // one byte.
    keys3 += std::string("\x03\x00", 2) + name32("K2") + std::string("\x04\x00", 2) + name32("K3");
    s.objects = {text, text, oldCallout(1, "X.DBS", name32("ONLY")), oldCallout(0, "C:\\item.dbs", ""),
                 oldCallout(3, "Y.DBS", keys3)};
    ASSERT_EQ(env.open(build(s)), 0);

    struct Expect {
        std::size_t row;
        std::uint8_t keys;
        std::vector<std::uint16_t> numbers;
        std::string path;
        std::vector<std::string> names;
    };
    const Expect expected[] = {
        {2, 1, {2, 0, 0, 0, 0}, "X.DBS", {"ONLY"}},
        {3, 1, {2, 0, 0, 0, 0}, "C:\\item.dbs", {"PRICE"}},
        {4, 3, {2, 3, 4, 0, 0}, "Y.DBS", {"K1", "K2", "K3"}},
    };
    for (const Expect& x : expected) {
        RecordView r = env.doc.record(x.row);
        SCOPED_TRACE(x.row);
        EXPECT_EQ(env.doc.entries()[x.row].kindSource, ks(kKindCallout, kSourceRefer));
        EXPECT_EQ(env.doc.entries()[x.row].dataLength, 9);
        EXPECT_EQ(r.u8(70), 0x40 | x.keys);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.u16(128 + 2 * i), x.numbers[i]);
        // Four more object numbers take 8 bytes, so the parameters move from 130 to 138 and the
        // path from 161 to 138 + 31 = 169.
        EXPECT_EQ(r.u8(138), 0x30);  // the parameters follow the five numbers
        EXPECT_EQ(r.u8(138 + 30), 0x30 + 30);
        EXPECT_EQ(r.text(169, 260), x.path);
        // Steps over the path and its NUL. The names now follow one another without numbers
        // between them, as those have moved to the front.
        std::size_t at = 169 + x.path.size() + 1;
        for (const std::string& n : x.names) {
            EXPECT_EQ(r.text(at, 32), n);
            at += 32;
        }
        // Nothing may be left behind the last name: row 2 ends at 169 + 6 + 32 = 207.
        EXPECT_EQ(r.size(), at);
    }
    // Upgraded records have byte 131 of the new layout: the second number.
    EXPECT_EQ(env.doc.UpgradeCalloutRecordsFnUW(), 0);
}

TEST(FormatUpgradeRefer, AddsTheChainsLengthToAReferOfMode3)
{
    Spec s;
    auto refer = [](std::uint8_t kind, std::uint16_t mode, std::uint16_t to, std::uint16_t length) {
        Object o;
        o.kindSource = static_cast<std::uint16_t>(kind | kSourceRefer);
        o.flags = static_cast<std::uint16_t>(0x80 | mode);
        o.dataLength = length;
        // Room for the object number alone, the older refer part. The upgrade adds a start
        // position of two more bytes.
        o.record = placed(kFixedPart[kind] + 2);
        put16(o.record, kFixedPart[kind], to);
        return o;
    };
    Object text;
    text.kindSource = kKindText;
    text.dataLength = 5;
    text.record = placed(130);
    // 2 refers to 1 (mode 3), 3 refers to 2 (mode 3), 4 to 3 with mode 3
    // but a longer part already: left alone.
    s.objects = {text, refer(kKindText, 3, 1, 7), refer(kKindText, 3, 2, 4), refer(kKindText, 0, 3, 2)};
    DocumentEnv env;
    ASSERT_EQ(env.open(build(s)), 0);
    // Row 2: d = row 1, e = 7; row 1 refers (mode 3) to row 0: e = 12, d = 0.
    RecordView r2 = env.doc.record(2);
    EXPECT_EQ(r2.size(), 128u + 4);
    // The reference passes over object 2, which itself refers with mode 3, and ends at object 1,
    // the fixed text.
    EXPECT_EQ(r2.u16(128), 1);
    // The lengths along the chain, 7 and 5, make 12, and the start position is the one after them:
    // 13.
    EXPECT_EQ(r2.u16(130), 13);
    // Row 1: d = row 0, which is fixed: e = 5.
    RecordView r1 = env.doc.record(1);
    EXPECT_EQ(r1.u16(128), 1);
    EXPECT_EQ(r1.u16(130), 6);
    // Its refer part is the same two bytes, so only the mode sets this row apart from the two that
    // were extended.
    EXPECT_EQ(env.doc.record(3).size(), 130u);  // mode 0: not this upgrade's
}

TEST(FormatUpgradeRefer, AChainThatComesBackOnItselfEnds)
{
    Spec s;
    Object a;
    a.kindSource = ks(kKindText, kSourceRefer);
    a.flags = 3;
    a.record = placed(130);
    // Copied before either number is written, so both objects have mode 3 and then point at each
    // other: object 1 to 2 and object 2 to 1.
    Object b = a;
    put16(a.record, 128, 2);
    put16(b.record, 128, 1);
    s.objects = {a, b};
    DocumentEnv env;
    // Following this ring without a stop would never return, so coming back with 0 is the whole
    // check.
    EXPECT_EQ(env.open(build(s)), 0);
}

}  // namespace
}  // namespace labelformat

namespace labelformat {
namespace {

using namespace labelformat::testing;
using platform::ui::Button;
using platform::ui::ScriptedResponder;

// The links of the open label and of the sub-format, then the result and the boxes expected. An
// empty second link in the sub-format matches whatever the label has, but a link that the label
// lacks is refused.
struct CaseSub {
    const char* name;
    std::vector<std::string> documentLinks, subLinks;
    int result;
    std::vector<int> boxes;
};
WMS_CASE_PRINTS_NAME(CaseSub)

const CaseSub kSubs[] = {
    {"same_links", {"[Source] Table", "A.DBS"}, {"[Source] Table", "A.DBS"}, 0, {}},
    {"links_compared_without_case", {"[Source] Table", "A.DBS"}, {"[SOURCE] table", "a.dbs"}, 0, {}},
    {"empty_link_2_accepts_anything", {"[Source] Table", "A.DBS"}, {"[Source] Table", ""}, 0, {}},
    {"other_link", {"[Source] Table"}, {"[Other] Table"}, -1, {40820}},
    {"link_the_label_lacks", {}, {"[Source] Table"}, -1, {40820}},
};

class FormatSubFormat : public ::testing::TestWithParam<CaseSub> {};

TEST_P(FormatSubFormat, NeedsTheLabelsDatabaseLinks)
{
    DocumentEnv env;
    Spec label;
    label.links = GetParam().documentLinks;
    ASSERT_EQ(env.open(build(label)), 0);
    Spec sub;
    sub.links = GetParam().subLinks;
    sub.rows = 0;
    Object o;
    o.kindSource = ks(kKindText, kSourceFixed);
    o.record = placed(130);
    sub.objects = {o, o};
    platform::testing::writeFile(env.dir / "sub.fmt", build(sub));
    ScriptedResponder boxes;
    // One OK is queued for each expected box; accepted cases queue none.
    for (std::size_t i = 0; i < GetParam().boxes.size(); ++i) boxes.then(Button::Ok);
    EXPECT_EQ(env.doc.LoadSubFormatFnSW(env.dir / "sub.fmt"), GetParam().result);
    EXPECT_EQ(boxNumbers(boxes), GetParam().boxes);
    // A refused sub-format leaves no entries behind, while an accepted one brings both of its
    // objects.
    EXPECT_EQ(env.doc.subFormat().entries.size(), GetParam().result == 0 ? 2u : 0u);
    if (GetParam().result == 0) {
        // Stored as 0 rows and raised to 1, as when a label itself is opened.
        EXPECT_EQ(env.doc.subFormat().header.rows, 1);
    }
    EXPECT_EQ(env.doc.count(), 0u);  // the label itself is untouched
}

INSTANTIATE_TEST_SUITE_P(Format, FormatSubFormat, ::testing::ValuesIn(kSubs), platform::testing::CaseName{});

TEST(FormatSubFormat, ABadSubFormatGetsTheHeaderMessages)
{
    DocumentEnv env;
    std::string bytes = build(Spec{});
    // The same version damage as in the refused opens, and the same box 40294, this time through
    // the sub-format's loader.
    bytes[1] = '2';
    platform::testing::writeFile(env.dir / "sub.fmt", bytes);
    ScriptedResponder boxes;
    boxes.then(Button::Ok);
    EXPECT_EQ(env.doc.LoadSubFormatFnSW(env.dir / "sub.fmt"), -1);
    EXPECT_EQ(boxNumbers(boxes), std::vector<int>{40294});
}

TEST(FormatEditRecord, ReferencesAtOrBehindTheInsertGrowUpTo999)
{
    // Covers no reference (0), an object in front of the insert (2), the first one that moves (3),
    // and both sides of the limit: 998 becomes 999, and 999 stays.
    std::uint16_t refs[6] = {0, 2, 3, 7, 999, 998};
    renumberEditRefs(refs, 6, 2);  // an insert at row 2: objects 3 and up move
    EXPECT_EQ(std::vector<std::uint16_t>(refs, refs + 6), (std::vector<std::uint16_t>{0, 2, 4, 8, 999, 999}));
}

}  // namespace
}  // namespace labelformat

namespace labelformat {
namespace {

TEST(FormatOpen, APathInJapaneseReadsRightInTheBox)
{
    testing::DocumentEnv env;
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok);
    std::string bytes = testing::build(testing::Spec{});
    // Spoils the first byte, because the box for a file that is not a format names its path.
    bytes[0] = 'X';
    EXPECT_EQ(env.open(bytes, "ラベル.fmt"), -1);
    ASSERT_EQ(testing::boxNumbers(boxes), std::vector<int>{40017});
    // The name must appear in the box with the same bytes as in the literal, so a conversion to
    // another encoding on the way would fail here.
    EXPECT_NE(boxes.shown()[0].text.find("ラベル.fmt"), std::string::npos) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace labelformat
