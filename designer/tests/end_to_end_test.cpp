// A format of the format library's test builder taken through the command
// table: opened, copied, pasted, aligned, moved, undone and saved; the file
// then holds what the steps made and reopens unchanged.
#include "designer_env.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using labelformat::testing::get16;
using labelformat::testing::get32;
using labelformat::testing::Object;
using labelformat::testing::put16;
using labelformat::testing::smallest;
using labelformat::testing::Spec;

// The smallest object of a kind with a fixed text behind its fixed part,
// placed at x, y.
Object withText(std::uint8_t kind, std::size_t fixedPart, const std::string& text, std::int16_t x, std::int16_t y)
{
    Object o = smallest(kind);
    o.record.resize(fixedPart);
    o.record += text + '\0';
    o.dataLength = static_cast<std::uint16_t>(text.size());
    put16(o.record, kRecX, static_cast<std::uint16_t>(x));
    put16(o.record, kRecY, static_cast<std::uint16_t>(y));
    return o;
}

// x of every object, read from the file's own bytes by the table.
std::vector<int> xsOf(const std::string& file)
{
    const std::size_t count = get16(file, 2);
    std::vector<int> xs;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 1024 + 16 * i;
        const std::size_t record = 1024 + 16 * count + get32(file, entry + 8);
        xs.push_back(static_cast<std::int16_t>(get16(file, record + kRecX)));
    }
    return xs;
}

TEST(EndToEnd, CopyPasteAlignMoveUndoSave)
{
    DesignerEnv env;
    Spec spec;
    spec.objects.push_back(withText(labelformat::kKindText, 128, "LABEL", 100, 50));
    spec.objects.push_back(withText(labelformat::kKindBarcode, 64, "CODE128", 300, 120));
    spec.objects.push_back(withText(labelformat::kKindQrCode, 64, "https://example.invalid/qr", 600, 40));
    env.open(spec, "fixture.fmt");
    ASSERT_EQ(env.doc().count(), 3u);
    env.w().zoom = 1.0;
    env.w().scrollX = 0;
    env.w().scrollY = 0;

    // Copy the text and the barcode; the paste lands at the visible corner.
    SetCurrentObjectFnV(env.w(), 0);
    SelectRowFnV(env.w(), 1);
    env.frame.FmtCommandFnV(2042);
    env.frame.FmtCommandFnV(2043);
    ASSERT_EQ(env.doc().count(), 5u);
    EXPECT_EQ(env.doc().record(3).i16(kRecX), 0);
    EXPECT_EQ(env.doc().record(4).i16(kRecX), 200);
    // Align the pasted pair's right edges (the painters have drawn them).
    env.shapesFromRecords();
    env.frame.FmtCommandFnV(2117);
    const int right = std::max(env.w().shapes[3].x2, env.w().shapes[4].x2);
    EXPECT_EQ(env.w().shapes[3].x2, right);
    EXPECT_EQ(env.w().shapes[4].x2, right);
    const std::vector<int> aligned{env.doc().record(0).i16(kRecX), env.doc().record(1).i16(kRecX),
                                   env.doc().record(2).i16(kRecX), env.doc().record(3).i16(kRecX),
                                   env.doc().record(4).i16(kRecX)};
    // Move them to the front, then undo the move.
    env.host.moveTargets.push_back(0);
    env.frame.FmtCommandFnV(2044);
    EXPECT_TRUE(env.w().selected(0) && env.w().selected(1) && !env.w().selected(2));
    EXPECT_EQ(env.doc().record(0).i16(kRecX), aligned[3]);
    env.frame.FmtCommandFnV(2036);
    EXPECT_EQ(env.doc().record(0).i16(kRecX), aligned[0]);

    // Save as a new file, then reopen it and save again.
    const fs::path saved = env.dir / "saved.fmt";
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    const std::string bytes = platform::testing::readFile(saved);
    ASSERT_GE(bytes.size(), 1024u);
    EXPECT_EQ(bytes.substr(0, 2), "F3");
    EXPECT_EQ(get16(bytes, 2), 5);
    EXPECT_EQ(get32(bytes, 4), bytes.size());
    EXPECT_EQ(xsOf(bytes), aligned);
    const std::vector<std::uint16_t> kinds{1, 2, 20, 1, 2};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(get16(bytes, 1024 + 16 * i) & 0x1F, kinds[i]) << i;
    EXPECT_NE(bytes.find(std::string("CODE128\0", 8)), std::string::npos);

    DesignerEnv again;
    again.host.openNames.push_back(saved);
    again.frame.FmtCommandFnV(2023);
    ASSERT_EQ(again.doc().count(), 5u);
    const fs::path resaved = again.dir / "resaved.fmt";
    again.host.saveNames.push_back(resaved);
    again.frame.FmtCommandFnV(2025);
    EXPECT_EQ(platform::testing::readFile(resaved), bytes);
}

}  // namespace
}  // namespace designer::testing
