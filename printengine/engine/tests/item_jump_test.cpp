// Item jumps on tables packed by hand: the comparisons, operand objects
// and the bounds of one walk.
#include "engine_fixture.h"

#include "item_jump.h"
#include "labelformat/tests/fmt_builder.h"
#include "value_pool.h"

#include <algorithm>
#include <cstring>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;

// The value sits at byte 128 of the record with 16 bytes set aside for it, so values passed here
// must be short; the longest, "1.0000001", takes 9.
lt::Object text(const std::string& value)
{
    lt::Object o;
    o.kindSource = lt::ks(1, 0x00);
    o.flags = 0x80;
    o.dataLength = 10;
    o.record = lt::placed(128 + 16);
    lt::putText(o.record, 128, value);
    return o;
}

// Splits the double's bit pattern into two 32-bit halves, low half first: 1.0 (0x3FF0000000000000)
// puts 0 at at and 0x3FF00000 at at + 4.
void putReal(std::string& b, std::size_t at, double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    lt::put32(b, at, static_cast<std::uint32_t>(bits));
    lt::put32(b, at + 4, static_cast<std::uint32_t>(bits >> 32));
}

struct Jump {
    std::uint16_t flags = 0;
    std::uint16_t target = 1;
    std::uint16_t objectA = 0, objectB = 0;
    double a = 0, b = 0;
    std::string textA, textB;
};

// Packs flags and numbers into bytes 0 to 7, the two reals at 8 and 16, and the texts from 24,
// each ended by a zero byte. textB has no fixed offset: with "ABC" and "ABD" it starts at 28 and
// the record is 32 bytes long.
lt::Object jump(const Jump& j)
{
    lt::Object o;
    o.kindSource = lt::ks(22, 0x80);
    o.record = std::string(24 + j.textA.size() + j.textB.size() + 2, '\0');
    lt::put16(o.record, 0, j.flags);
    lt::put16(o.record, 2, j.target);
    lt::put16(o.record, 4, j.objectA);
    lt::put16(o.record, 6, j.objectB);
    putReal(o.record, 8, j.a);
    putReal(o.record, 16, j.b);
    lt::putText(o.record, 24, j.textA);
    lt::putText(o.record, 24 + j.textA.size() + 1, j.textB);
    return o;
}

class ItemJumpTest : public EngineTest {
protected:
    void load(const std::vector<lt::Object>& objects)
    {
        lt::Spec s;
        s.objects = objects;
        labelformat::ReadResult r = labelformat::readFormat(lt::build(s));
        ASSERT_EQ(r.fault, labelformat::Fault::None);
        // The table must be in the engine state before the value buffers are prepared, as that
        // call takes no arguments.
        state().format.file = std::move(r.file);
        ASSERT_EQ(PrepareValueBuffersFnSW(), 0);
    }
    // Whether the jump object (row 2 of three texts before it) jumps.
    int follow(const Jump& j)
    {
        load({text("1.0000001"), text("ABC"), jump(j)});
        int index = 2;
        const int taken = FollowItemJumpFnB(&index);
        // Targets count from 1 and the index from 0, so target 2 gives index 1. A jump not taken
        // must leave the index alone.
        EXPECT_EQ(index, taken ? std::max(0, j.target - 1) : 2);
        return taken;
    }
};

struct Comparison {
    const char* name;
    Jump jump;
    std::vector<int> jumpingCodes;  // of 4, 8, 12, 16, 20, 24
};

Jump numeric(double a, double b)
{
    Jump j;
    j.flags = 0x2;
    j.a = a;
    j.b = b;
    return j;
}

Jump texts(const std::string& a, const std::string& b)
{
    Jump j;
    j.textA = a;
    j.textB = b;
    return j;
}

// Operands from objects: a and b are object numbers, -1 for the record's
// own operand.
Jump fromObjects(Jump j, int a, int b)
{
    j.flags |= (a >= 0 ? 0x100 : 0) | (b >= 0 ? 0x200 : 0);
    j.objectA = static_cast<std::uint16_t>(std::max(a, 0));
    j.objectB = static_cast<std::uint16_t>(std::max(b, 0));
    return j;
}

// Read together, the rows define the codes: 4 equal, 8 unequal, 12 at most, 16 at least, 20 less,
// 24 greater; 28 jumps for none. In the object rows the record's own operand would give another
// result, so falling back to it shows up: the last two hold 0 and 0, which would be equal.
const Comparison kComparisons[] = {
    {"numeric_within_a_millionth_is_equal", numeric(1.0000001, 1.0), {4, 12, 16}},
    {"numeric_less", numeric(1, 2), {8, 12, 20}},
    {"numeric_greater", numeric(3, 2), {8, 16, 24}},
    {"text_abc_before_abd", texts("ABC", "ABD"), {8, 12, 20}},
    {"text_equal", texts("ABC", "ABC"), {4, 12, 16}},
    {"numeric_object_a", fromObjects(numeric(0, 1.0), 1, -1), {4, 12, 16}},
    {"text_object_b", fromObjects(texts("ABC", ""), -1, 2), {4, 12, 16}},
    {"operand_object_zero_never_jumps", fromObjects(numeric(0, 0), 0, -1), {}},
    {"operand_object_beyond_the_table_never_jumps", fromObjects(numeric(0, 0), 9, -1), {}},
};

class ItemJumpComparison : public ItemJumpTest, public ::testing::WithParamInterface<Comparison> {};

TEST_P(ItemJumpComparison, JumpsForItsCodes)
{
    for (int code : {4, 8, 12, 16, 20, 24, 28}) {
        Jump j = GetParam().jump;
        // Only the comparison bits are replaced; 0x2 (numeric) and the object bits 0x100 and 0x200
        // stay. Code 12 on 0x102 gives 0x10E.
        j.flags = static_cast<std::uint16_t>((j.flags & ~0x3C) | code);
        const auto& codes = GetParam().jumpingCodes;
        const bool expected = std::find(codes.begin(), codes.end(), code) != codes.end();
        EXPECT_EQ(follow(j), expected ? 1 : 0) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, ItemJumpComparison, ::testing::ValuesIn(kComparisons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemJumpTest, UnconditionalJumpsUnlessTheTargetIsZero)
{
    Jump j;
    j.flags = 0x1;
    j.target = 2;
    EXPECT_EQ(follow(j), 1);
    j.target = 0;
    EXPECT_EQ(follow(j), 0);
}

// Walks rows [0, end) as composition does and counts visits per row.
std::vector<int> walk(std::size_t end)
{
    std::vector<int> visits(end, 0);
    // One walk object serves the whole loop, since the bound on jumps has to carry over from one
    // jump to the next.
    ItemJumpWalk w(0, end);
    for (int i = 0; i < static_cast<int>(end); ++i) {
        ++visits[static_cast<std::size_t>(i)];
        // The --i cancels the loop's ++i, so the target row itself is visited next. For target 1,
        // i goes from 0 to -1 and back to 0, which is why it is signed.
        if (state().format.file.entries[static_cast<std::size_t>(i)].kind() == 22 && w.jump(&i)) --i;
    }
    return visits;
}

TEST_F(ItemJumpTest, OneJumpBackIsFollowedFiftyTimesInARow)
{
    Jump back;
    back.flags = 0x1;
    back.target = 1;
    load({text("A"), text("B"), jump(back), text("C")});
    // 51 is the first pass plus fifty jumps back; the next jump is refused and the walk goes on to
    // row 3.
    EXPECT_EQ(walk(4), (std::vector<int>{51, 51, 51, 1}));
}

TEST_F(ItemJumpTest, TwoJumpsBouncingAreBoundedTooInOneWalk)
{
    Jump toSecond, toFirst;
    toSecond.flags = toFirst.flags = 0x1;
    toSecond.target = 3;
    toFirst.target = 2;
    load({text("A"), jump(toSecond), jump(toFirst), text("C")});
    const std::vector<int> visits = walk(4);
    EXPECT_EQ(visits[3], 1);
    // Rows 1 and 2 send the walk to each other, so a count that restarted whenever a different
    // jump ran would never end it. Only an upper limit is checked, one first visit plus the
    // allowed jumps for each row.
    EXPECT_LE(visits[1] + visits[2], 2 * kMostJumpsInARow + 2);
}

}  // namespace
}  // namespace printengine::testing
