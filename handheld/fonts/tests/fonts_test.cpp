/*
 * Checks the font reader against files built in memory, and loadFonts against one written to a
 * temporary device folder. fontFile lays out a valid file from a list of Spec, and the failure
 * cases then damage single bytes or lengths of it, so that each refusal has one cause. The
 * remaining tests take the kanji tables from a file without fonts and compare heights and dot
 * lengths with fixed values.
 */
#include "handheld/fonts.h"

#include "platform/bytes.h"
#include "platform/handheld/device.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace handheld::fonts;

struct Spec {
    std::string name;
    // Alphanumeric width and height, then numeric width and height, in the order of the file.
    std::uint16_t sizes[4];
};

// A font file as the printers' tools write it: header, one entry per font,
// then each font's size record, addressed from 0xA00000.
std::string fontFile(const std::vector<Spec>& fonts, int count = -1)
{
    std::string out(24, '\0');
    out[0] = '\x55';
    out[1] = '\xAA';
    out[3] = '\x0A';
    // A count given by the caller goes into the header alone; the entries still follow the list,
    // so the two can be made to disagree.
    out[4] = static_cast<char>(count < 0 ? fonts.size() : count);
    // With two fonts the records begin at 24 + 48 = 72, the second one at 82.
    const std::size_t dataAt = 24 + 24 * fonts.size();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        std::string entry(24, '\0');
        // Replaces as many bytes as it writes, so the entry stays 24 long and the rest of the name
        // is NUL. A name may have 20 bytes at most, or the address written next would overwrite
        // its end.
        entry.replace(0, fonts[i].name.size(), fonts[i].name);
        platform::bytes::Writer(entry).u32(20, static_cast<std::uint32_t>(0xA00000 + dataAt + 10 * i));
        out += entry;
    }
    for (const Spec& f : fonts) {
        // The word in front of the sizes, which the reader skips.
        platform::bytes::appendU16(out, 0);
        for (std::uint16_t s : f.sizes) platform::bytes::appendU16(out, s);
    }
    return out;
}

TEST(FontFile, ReadsNamesAndSizes)
{
    LoadResult r = readFontFile(fontFile({{"OCR-B", {10, 20, 11, 21}}, {"GOTHIC12345678901234", {5, 6, 7, 8}}}));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.tables.fileCount, 2u);
    EXPECT_EQ(r.tables.files[0].name, "OCR-B");
    EXPECT_EQ(r.tables.files[1].name, "GOTHIC12345678901234");  // all 20 bytes, no NUL
    EXPECT_EQ(fileFontSize(r.tables, 0, false).width, 10);
    EXPECT_EQ(fileFontSize(r.tables, 0, false).height, 20);
    EXPECT_EQ(fileFontSize(r.tables, 0, true).width, 11);
    EXPECT_EQ(fileFontSize(r.tables, 1, true).height, 8);
    // Index 2 is one past the two fonts and gives zero sizes.
    EXPECT_EQ(fileFontSize(r.tables, 2, true).height, 0);
    LookUp l = lookUp(r.tables, "OCR-B");
    EXPECT_TRUE(l.found);
    EXPECT_EQ(l.kind, FontKind::File);
    EXPECT_EQ(l.index, 0u);
}

TEST(FontFile, CountsZeroAndTwentyFive)
{
    LoadResult none = readFontFile(fontFile({}));
    ASSERT_TRUE(none.ok) << none.reason;
    EXPECT_EQ(none.tables.fileCount, 0u);
    EXPECT_EQ(none.tables.kanjiCount, 8u);
    // Every face name then resolves to a kanji name or to index 0.
    LookUp l = lookUp(none.tables, "ARIAL");
    EXPECT_FALSE(l.found);
    EXPECT_EQ(l.index, 0u);
    EXPECT_EQ(l.kind, FontKind::File);

    // All 25 entries and records are present and sound, so the count alone can be the reason for
    // the refusal.
    std::vector<Spec> many(25, Spec{"F", {1, 2, 3, 4}});
    LoadResult tooMany = readFontFile(fontFile(many));
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.error, kLoadFailedText);
    // 24 is the highest count accepted.
    EXPECT_EQ(readFontFile(fontFile(std::vector<Spec>(24, Spec{"F", {1, 2, 3, 4}}))).tables.fileCount, 24u);
}

TEST(FontFile, BadFilesFailWithTheLoadText)
{
    // 58 bytes: the header, one entry at 24 whose address field lies at 44, and the record at 48.
    std::string good = fontFile({{"A", {1, 2, 3, 4}}});
    std::string wrongMagic = good;
    wrongMagic[1] = 0;
    std::string wrongThird = good;
    wrongThird[3] = 0x0B;
    std::string outside = good;
    // Points to offset 49, where nine bytes are left, one less than a record needs.
    platform::bytes::Writer(outside).u32(44, 0xA00000 + static_cast<std::uint32_t>(good.size()) - 9);
    std::string below = good;
    // One below the base; subtracting without a check would wrap to a huge offset.
    platform::bytes::Writer(below).u32(44, 0x9FFFFF);
    // In "entry cut" the header says two fonts but the list has one: the file is 58 bytes long,
    // and a second entry would end at 72.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short header", good.substr(0, 23)},
        {"wrong magic", wrongMagic},
        {"wrong byte 3", wrongThird},
        {"entry cut", fontFile({{"A", {1, 2, 3, 4}}}, 2).substr(0, 60)},
        {"size record beyond the end", outside},
        {"address below the data base", below},
    };
    for (const Case& c : cases) {
        LoadResult r = readFontFile(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, kLoadFailedText) << c.name;
        EXPECT_FALSE(r.reason.empty()) << c.name;
    }
    // Byte 2 is not examined.
    std::string byte2 = good;
    byte2[2] = 0x7F;
    EXPECT_TRUE(readFontFile(byte2).ok);
}

TEST(FontKanji, IndexAndHeightByName)
{
    // The kanji names do not come from the file, so one without fonts is enough.
    FontTables t = readFontFile(fontFile({})).tables;
    struct Case {
        const char* utf8;
        std::size_t index;
        int height;
    } cases[] = {
        {"標準２４×２４", 0, 24}, {"標準１６×１６", 1, 16}, {"外部フォント２", 2, 24}, {"外部フォント３", 3, 24},
        {"標準３２×３２", 4, 32}, {"標準１５×１５", 5, 15}, {"標準１８×２１", 6, 21},  {"標準２３×２３", 7, 23},
    };
    for (const Case& c : cases) {
        LookUp l = lookUp(t, platform::text::cp932(c.utf8));
        EXPECT_TRUE(l.found) << c.utf8;
        EXPECT_EQ(l.kind, FontKind::Kanji) << c.utf8;
        EXPECT_EQ(l.index, c.index) << c.utf8;
        EXPECT_EQ(kanjiHeight(t, l.index), c.height) << c.utf8;
    }
    // A name that does not begin with a lead byte, or beyond the table: 24.
    t.kanji[1] = "X16";
    EXPECT_EQ(kanjiHeight(t, 1), 24);
    // Only indices 0 to 7 exist.
    EXPECT_EQ(kanjiHeight(t, 9), 24);
}

TEST(FontDots, HalvesAwayFromZero)
{
    // The largest v at 120 gives 39320.4, which no longer fits 16 bits, hence the int result; the
    // smallest at 80 gives -26214.4 and is rounded towards zero like any fraction below a half.
    struct Case {
        std::int16_t v;
        int density;
        int dots;
    } cases[] = {{260, 80, 208}, {5, 80, 4}, {-5, 80, -4},        {0, 80, 0},          {3, 120, 4},
                 {-3, 120, -4},  {1, 80, 1}, {32767, 120, 39320}, {-32768, 80, -26214}};
    for (const Case& c : cases) EXPECT_EQ(dots(c.v, c.density), c.dots) << c.v << " at " << c.density;
    EXPECT_EQ(headDensity(1), 120);
    EXPECT_EQ(headDensity(0), 80);
    // Any type other than 1 gets 80.
    EXPECT_EQ(headDensity(3), 80);
}

TEST(FontDevice, LoadsTheDevicesFileWhateverTheFolderCase)
{
    platform::testing::TempDir dir;
    platform::handheld::setDeviceRoot(dir.path());
    // No font file has been written yet, so the load must fail.
    EXPECT_FALSE(loadFonts().ok);
    platform::testing::writeFile(dir.path() / "PallexoII" / "RZ72.FNT", fontFile({{"OCR-B", {1, 2, 3, 4}}}));
    LoadResult r = loadFonts();
    // Reset before the ASSERT, which leaves the test at once on failure; the root would then still
    // name a folder that dir has deleted.
    platform::handheld::setDeviceRoot({});
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.tables.files[0].name, "OCR-B");
}

}  // namespace
