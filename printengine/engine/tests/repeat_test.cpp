// Repeat expansion on tables packed by hand from the layout tables.
#include "repeat.h"
#include "labelformat/tests/fmt_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;
using labelformat::FormatFile;
using labelformat::RecordView;

// Builds small formats in memory, expands their repeat objects and compares the resulting table
// with rows worked out by hand. The helpers pack single objects; expand turns a list of them into
// bytes, and expandBytes reads these back and runs ExpandRepeatObjectsFnSW on the file in place.
// Copies are appended behind the original entries, one slot after another, and the count includes
// the original block. Objects are numbered from 1 in references but rows are counted from 0, so
// object 6 is row 5.
lt::Object placedObject(int kind, int source, std::size_t extra, std::int16_t x = 100, std::int16_t y = 300)
{
    lt::Object o;
    o.kindSource = lt::ks(kind, source);
    o.flags = 0x80;
    o.record = lt::placed(lt::layoutSize(static_cast<std::uint8_t>(kind), lt::kFixedPart[kind] + extra), x, y);
    return o;
}

// An input has its name from byte 128. The copies get new names there, which also sets the length
// of their records.
lt::Object input(const std::string& name = "IN")
{
    lt::Object o = placedObject(1, 0x20, 16);
    lt::putText(o.record, 128, name);
    o.dataLength = 4;
    return o;
}

lt::Object fixedText(std::int16_t x = 100)
{
    return placedObject(1, 0x00, 16, x);
}

// A barcode that takes its value from object number target (from 1).
lt::Object referring(std::uint16_t target)
{
    lt::Object o = placedObject(2, 0x40, 4);
    lt::put16(o.record, 64, target);
    return o;
}

// Numbers first to last form the block, and count includes the block itself. Bytes 4 and 6 hold
// the place in other objects but the last number and the pitch here, so these writes replace the
// default place.
lt::Object repeat(std::uint16_t first, std::uint16_t last, std::uint16_t pitch, std::uint16_t count,
                  std::uint8_t direction)
{
    lt::Object o = placedObject(28, 0x80, 0);
    lt::put16(o.record, 2, first);
    lt::put16(o.record, 4, last);
    lt::put16(o.record, 6, pitch);
    lt::put16(o.record, 8, count);
    o.record[10] = static_cast<char>(direction);
    return o;
}

// The outcome of one expansion: refused is 0 or the number of the message, and file and layout are
// as the expansion left them.
struct Expanded {
    std::uint16_t refused;
    FormatFile file;
    RepeatLayout layout;

    // Takes a row from 0; at() throws for a row outside the table, so a missing copy ends the test
    // with an error.
    RecordView record(std::size_t row) const
    {
        const auto& e = file.entries.at(row);
        return RecordView(file.data, e.recordOffset, e.recordSize);
    }
};

Expanded expandBytes(const std::string& bytes)
{
    labelformat::ReadResult read = labelformat::readFormat(bytes);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(read.fault, labelformat::Fault::None);
    Expanded out{0, std::move(read.file), {}};
    out.refused = ExpandRepeatObjectsFnSW(out.file, out.layout);
    return out;
}

// Goes through packed bytes and the reader, so the expansion works on a file as readFormat
// delivers it.
Expanded expand(const std::vector<lt::Object>& objects)
{
    lt::Spec spec;
    spec.objects = objects;
    return expandBytes(lt::build(spec));
}

// dx and dy are the movement of one copy at pitch 100; copy j moves j times as far. For left, the
// second copy is at 100 - 200 = -100, so places may become negative.
struct DirectionCase {
    const char* name;
    std::uint8_t direction;
    std::int16_t dx, dy;  // per copy
};

class RepeatDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(RepeatDirection, CopiesMoveByThePitch)
{
    const Expanded x = expand({fixedText(), fixedText(), fixedText(), repeat(1, 3, 100, 3, GetParam().direction)});
    ASSERT_EQ(x.refused, 0);
    // Three objects with count 3 make two further slots of three, added to the four original
    // entries.
    ASSERT_EQ(x.file.entries.size(), 4u + 6u);
    // Copies of the first object: rows 4 (slot 2) and 7 (slot 3).
    for (int j = 1; j <= 2; ++j) {
        const RecordView r = x.record(4 + 3 * (j - 1));
        EXPECT_EQ(r.i16(4), 100 + GetParam().dx * j) << j;
        EXPECT_EQ(r.i16(6), 300 + GetParam().dy * j) << j;
    }
    // The header must be kept in step with the longer table and data: 4 + 6 = 10 objects, and
    // sizes that match what the file now holds.
    EXPECT_EQ(x.file.header.objectCount, 10);
    EXPECT_EQ(x.file.header.totalSize, x.file.header.expectedTotal());
    EXPECT_EQ(x.file.header.dataSize, x.file.data.size());
}

INSTANTIATE_TEST_SUITE_P(Engine, RepeatDirection,
                         ::testing::Values(DirectionCase{"right", 1, 100, 0}, DirectionCase{"up", 2, 0, -100},
                                           DirectionCase{"left", 3, -100, 0}, DirectionCase{"down", 4, 0, 100},
                                           DirectionCase{"zero_is_down", 0, 0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Repeat, CountOneCopiesNothingAndCountZeroStopsLaterRepeats)
{
    // Count 1 is the block alone, so nothing is added to the two entries, yet Num_Rep still
    // reports 1.
    Expanded one = expand({fixedText(), repeat(1, 1, 50, 1, 1)});
    EXPECT_EQ(one.file.entries.size(), 2u);
    EXPECT_EQ(one.layout.Num_Rep, 1);
    Expanded zero = expand({fixedText(), repeat(1, 1, 50, 0, 1), fixedText(), repeat(3, 3, 50, 3, 1)});
    // The second repeat alone would add two entries; the table stays at four because the count of
    // 0 before it ends the expansion.
    EXPECT_EQ(zero.file.entries.size(), 4u);
}

TEST(Repeat, ReferencesInsideTheBlockNameTheSameSlotsCopyAndOutsideStay)
{
    // 1 fixed text outside; block 2-3: a fixed text and a barcode that
    // refers to it; a barcode in the block that refers to object 1.
    const Expanded x = expand({fixedText(), fixedText(), referring(2), referring(1), repeat(2, 4, 10, 3, 1)});
    ASSERT_EQ(x.refused, 0);
    ASSERT_EQ(x.file.entries.size(), 5u + 6u);
    // Slot 2 is rows 5, 6, 7 (objects 6, 7, 8); slot 3 rows 8, 9, 10.
    EXPECT_EQ(x.record(6).u16(64), 6);
    // A reference keeps its distance from the start of the block: object 2 is the first of block
    // 2-4, and slot 3 starts at object 9. Object 1 lies outside the block, so both copies of that
    // reference still name 1.
    EXPECT_EQ(x.record(9).u16(64), 9);
    EXPECT_EQ(x.record(7).u16(64), 1);
    EXPECT_EQ(x.record(10).u16(64), 1);
}

TEST(Repeat, APeriodCountedByAnotherObjectMovesItsBaseAndCount)
{
    // A period whose base date and count both come from object 2, in the
    // block: its references are bytes 84 and 128, and byte 86 is none.
    lt::Object period = placedObject(5, 0x40, 33);
    // All three words hold 2, a number inside the block, so a wrongly moved byte 86 would show up
    // as 5.
    lt::put16(period.record, 84, 2);
    lt::put16(period.record, 86, 2);
    lt::put16(period.record, 128, 2);
    const Expanded x = expand({fixedText(), fixedText(), period, repeat(2, 3, 10, 2, 1)});
    ASSERT_EQ(x.refused, 0);
    ASSERT_EQ(x.file.entries.size(), 4u + 2u);
    // The copy is rows 4 and 5 (objects 5 and 6).
    EXPECT_EQ(x.record(5).u16(84), 5);
    EXPECT_EQ(x.record(5).u16(128), 5);
    EXPECT_EQ(x.record(5).u16(86), 2) << "not a reference";
}

TEST(Repeat, CombinedTwoDimensionalCodeMovesAllItsReferences)
{
    lt::Object qr = placedObject(20, 0x60, 136 - 64);
    // The 24 references lie at bytes 64 to 110, two bytes apart. All name object 1, whose copy is
    // row 3, object 4, so every word of the copied code must read 4.
    for (int i = 0; i < 24; ++i) lt::put16(qr.record, 64 + 2 * i, 1);
    const Expanded x = expand({fixedText(), qr, repeat(1, 2, 10, 2, 1)});
    ASSERT_EQ(x.file.entries.size(), 5u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(x.record(4).u16(64 + 2 * i), 4) << i;
}

TEST(Repeat, InputCopiesAreNamedInTableOrder)
{
    const Expanded x = expand({input("A"), input("B"), repeat(1, 2, 10, 3, 1)});
    ASSERT_EQ(x.file.entries.size(), 7u);
    // The numbering runs on across the slots: slot 2 gets t__1 and t__2, slot 3 gets t__3 and
    // t__4.
    const char* names[] = {"t__1", "t__2", "t__3", "t__4"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(x.record(3 + i).text(128, 16), names[i]);
        // The copy's record is cut to its new name: 128 bytes, four letters and the closing zero.
        EXPECT_EQ(x.file.entries[3 + i].recordSize, 128 + 5);
    }
    EXPECT_EQ(x.record(0).text(128, 16), "A");
}

TEST(Repeat, SlotLayoutCountsTheInputs)
{
    // 1 input, the repeat object, a block of 2 inputs repeated 4 times,
    // then 3 inputs.
    const Expanded x = expand({input(), repeat(3, 4, 10, 4, 4), input(), input(), input(), input(), input()});
    ASSERT_EQ(x.refused, 0);
    // The slot inputs count all repeats, 2 x 4 = 8. The seven original entries are rows 0 to 6, so
    // the second slot starts at row 7, while the block itself starts at row 2.
    EXPECT_EQ(x.layout.RepInputNumUW, 8);
    EXPECT_EQ(x.layout.FootInputNumUW, 3);
    EXPECT_EQ(x.layout.Num_Rep, 4);
    EXPECT_EQ(x.layout.RepSlotSizeSW, 2);
    EXPECT_EQ(x.layout.RepHeadTopUW, 2);
    EXPECT_EQ(x.layout.RepSlot2TopUW, 7);
    EXPECT_EQ(x.layout.FootTopUW, 5);
    EXPECT_EQ(x.layout.repeatIndex, 1);
    EXPECT_EQ(x.layout.leadingInputs, 1);
}

TEST(Repeat, WithoutARepeatObjectThereAreNoSlots)
{
    const Expanded x = expand({input(), input()});
    EXPECT_EQ(x.layout.RepInputNumUW, 0);
    // Row 0 could hold a repeat object, so its absence is told by -1.
    EXPECT_EQ(x.layout.repeatIndex, -1);
}

TEST(Repeat, PolygonVerticesMoveAndSubLabelsStay)
{
    lt::Object polygon = placedObject(18, 0x80, 64 + 8);
    // Two vertices, stored as x and y pairs from byte 64. A pitch of 7 to the right turns x 10 and
    // 30 into 17 and 37 and leaves y alone.
    lt::put16(polygon.record, 16, 2);
    lt::put16(polygon.record, 64, 10);
    lt::put16(polygon.record, 66, 20);
    lt::put16(polygon.record, 68, 30);
    lt::put16(polygon.record, 70, 40);
    const Expanded x = expand({polygon, placedObject(24, 0x80, 0), repeat(1, 2, 7, 2, 1)});
    ASSERT_EQ(x.file.entries.size(), 5u);
    EXPECT_EQ(x.record(3).i16(64), 17);
    EXPECT_EQ(x.record(3).i16(68), 37);
    EXPECT_EQ(x.record(3).i16(66), 20);
    // The sub-label's copy keeps x 100, although the polygon beside it in the block moves.
    EXPECT_EQ(x.record(4).i16(4), 100);
}

// A data item's first bytes are its own fields (a history object's name
// from byte 2, an inserted label's path): the copies keep them unmoved.
TEST(Repeat, DataItemsInTheRangeKeepTheirFields)
{
    lt::Object history = lt::smallest(14);
    lt::putText(history.record, 2, "LOTNUMBER");
    lt::Object function = lt::smallest(16);
    const Expanded x = expand({history, function, repeat(1, 2, 7, 2, 1)});
    ASSERT_EQ(x.file.entries.size(), 5u);
    // Moving the copy as if it had a place would add 7 to the word at byte 4, which here holds the
    // T and N of the name.
    EXPECT_EQ(x.record(3).text(2, 31), "LOTNUMBER");
    EXPECT_EQ(x.record(4).bytes(), x.record(1).bytes());
}

TEST(Repeat, EmptyEntryWithAnOffsetOutsideTheDataAreaCopiesAsEmpty)
{
    lt::Spec spec;
    spec.objects = {fixedText(), lt::Object{}, repeat(1, 2, 10, 2, 1)};
    // The second entry is altered after packing: entries are 16 bytes long and start at 1024. The
    // false size of 40 must not reach the copy, and the false offset must not be read from.
    std::string bytes = lt::build(spec);
    // The reader does not check an empty entry's place or size.
    lt::put16(bytes, 1024 + 16 + 6, 40);
    lt::put32(bytes, 1024 + 16 + 8, 0x90000000u);
    const Expanded x = expandBytes(bytes);
    ASSERT_EQ(x.refused, 0);
    ASSERT_EQ(x.file.entries.size(), 5u);
    EXPECT_TRUE(x.file.entries[4].empty());
    EXPECT_EQ(x.file.entries[4].recordSize, 0);
}

TEST(Repeat, TooManyCopiesAreRefused)
{
    // Ten objects with count 100 make 990 copies, with count 99 they make 980. The list is packed
    // anew for each call, so the second one starts from unexpanded objects.
    std::vector<lt::Object> objects(10, placedObject(3, 0x80, 0));
    objects.push_back(repeat(1, 10, 1, 100, 1));  // 10 + 990 would need index 999
    EXPECT_EQ(expand(objects).refused, kMsgTooManyObjects);
    objects.back() = repeat(1, 10, 1, 99, 1);  // 10 + 980 + the repeat object: 991 entries
    EXPECT_EQ(expand(objects).refused, 0);
}

TEST(Repeat, CopiesBeyondTheDataAreaAreRefused)
{
    // With 40 repeats the big records alone exceed 160000 bytes, while the table has only 41
    // entries, so the refusal comes from the data size and not from the object count. With 30
    // repeats the data still fits.
    lt::Object big = placedObject(1, 0x00, 4000);
    EXPECT_EQ(expand({big, repeat(1, 1, 1, 40, 1)}).refused, kMsgDataTooLarge);
    EXPECT_EQ(expand({big, repeat(1, 1, 1, 30, 1)}).refused, 0);
}

}  // namespace
}  // namespace printengine::testing
