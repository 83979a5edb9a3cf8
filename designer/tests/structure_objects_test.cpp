// Sub-labels with their members, inserted labels and repeat ranges made
// through the edit protocol with scripted dialogs: the records against
// Python struct tables, the members that follow the sub-format, the
// second inserted label refused, the repeat checks from a table.
#include "designer/structure_objects.h"
#include "designer/object_list.h"
#include "designer/text_object.h"
#include "designer_env.h"
#include "fixed_objects.h"
#include "labelformat/kinds.h"
#include "platform/test_cases.h"
#include "python_struct.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;

// A return-data object of the sub-format, named.
Object returnData(const std::string& name)
{
    Object o = smallest(lf::kKindReturnData);
    o.record.replace(2, name.size(), name);
    o.dataLength = 6;
    return o;
}

fs::path writeSub(const fs::path& dir, const std::vector<Object>& objects)
{
    Spec spec;
    spec.objects = objects;
    spec.sheetWidth = 400;
    spec.sheetHeight = 300;
    const fs::path path = dir / "sub.fmt";
    platform::testing::writeFile(path, labelformat::testing::build(spec));
    return path;
}

// The sub-label's dialog: the path and the first input's object.
DialogResult subLabelDialog(EditSession& s, const fs::path& path)
{
    const std::string p = path.string();
    std::copy(p.begin(), p.end(), s.working.begin() + kSubPath);
    setTextU16(s.working, kSubWidth, 400);
    setTextU16(s.working, kSubHeight, 300);
    setTextU16(s.working, kSubInputCount, 1);
    setTextU16(s.working, kSubInputs, 1);
    return DialogResult::Ok;
}

TEST(SubLabel, MembersFollowTheSubFormatsReturnData)
{
    DesignerEnv env;
    env.openObjects({inputObject(0, "A")});
    fs::path sub =
        writeSub(env.dir.path(), {inputObject(0, "Lot"), returnData("ONE"), returnData("TWO"), returnData("THREE")});
    env.dialogs.answer = [&](const EditKind& k, EditSession& s) {
        EXPECT_STREQ(k.dialog, "DIALOG_SUBLABEL");
        return subLabelDialog(s, sub);
    };
    env.frame.FmtCommandFnV(2450 + lf::kKindSubLabel);
    ASSERT_EQ(env.doc().count(), 5u);
    const lf::FmtObjectEntry& e = env.doc().entries()[1];
    EXPECT_EQ(e.kindSource, 0x98);
    EXPECT_EQ(e.flags, 0x80);
    const std::string expected =
        pythonStruct("",
                     "out = bytearray(304)\n"
                     "struct.pack_into('<IhhhhHHHH10H', out, 0, 0, 0, 0, 0, 0, 400, 300, 0, 1, 1, *([0] * 9))\n"
                     "p = b'" +
                         sub.string() + "'\nout[40:40 + len(p)] = p");
    EXPECT_EQ(std::string(env.doc().record(1).bytes()), expected);
    const std::vector<std::string> names{"ONE", "TWO", "THREE"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const lf::FmtObjectEntry& m = env.doc().entries()[2 + i];
        EXPECT_EQ(m.kindSource, 0x9E);
        EXPECT_EQ(m.dataLength, 6);
        EXPECT_EQ(std::string(env.doc().record(2 + i).bytes()), returnData(names[i]).record);
    }

    // One removed from the sub-format: editing the sub-label leaves two.
    sub = writeSub(env.dir.path(), {returnData("ONE"), returnData("THREE")});
    env.frame.edit().EditObjectFnV(1, 0);
    ASSERT_EQ(env.doc().count(), 4u);
    EXPECT_EQ(std::string(env.doc().record(2).bytes()), returnData("ONE").record);
    EXPECT_EQ(std::string(env.doc().record(3).bytes()), returnData("THREE").record);
    EXPECT_TRUE(lf::recordSizeFits(env.doc().entries()[1], env.doc().data()));
}

TEST(SubLabel, ListsTheFirstTenInputsOfModeZero)
{
    std::vector<Object> objects{inputObject(1, "keyed")};
    for (int i = 0; i < 12; ++i) objects.push_back(inputObject(0, "in" + std::to_string(i)));
    Spec spec;
    spec.objects = objects;
    const lf::ReadResult read = lf::readFormat(labelformat::testing::build(spec));
    ASSERT_EQ(read.fault, lf::Fault::None);
    const std::vector<std::string> listed = subLabelInputs(read.file);
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front(), "in0");
    EXPECT_EQ(listed.back(), "in9");
}

TEST(InsertedLabel, OneAFormatWithItsModeInTheEntry)
{
    DesignerEnv env;
    env.openObjects({inputObject(0, "A")});
    env.dialogs.answer = [](const EditKind& k, EditSession& s) {
        EXPECT_STREQ(k.dialog, "DIALOG_INSERTLABEL");
        setTextU16(s.working, kInsertedCounter, 1);
        s.working.resize(kInsertedPath);
        s.working += std::string("ins.fmt") + '\0';
        s.entryOption = 2;
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2481);
    ASSERT_EQ(env.doc().count(), 2u);
    const lf::FmtObjectEntry& e = env.doc().entries()[1];
    EXPECT_EQ(e.kindSource, 0x9F);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.option, 2);
    EXPECT_EQ(std::string(env.doc().record(1).bytes()), pythonStruct("", "out = struct.pack('<H', 1) + b'ins.fmt\\0'"));
    EXPECT_EQ(env.doc().header().insertedLabelRow, 1);

    const std::string data = env.doc().data();
    env.dialogs.opened.clear();
    env.messages.errors.clear();
    env.frame.FmtCommandFnV(2481);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40022});
    EXPECT_TRUE(env.dialogs.opened.empty());
    EXPECT_EQ(env.doc().count(), 2u);
    EXPECT_EQ(env.doc().data(), data);
}

TEST(RepeatRange, NewStartsAtItsOwnNumberAndWritesFourteenBytes)
{
    DesignerEnv env;
    env.openObjects({inputObject(0, "A"), inputObject(0, "B")});
    env.dialogs.answer = [](const EditKind&, EditSession& s) {
        EXPECT_EQ(textU16(s.working, kRepeatFirst), 3);
        EXPECT_EQ(textU16(s.working, kRepeatLast), 3);
        setTextU16(s.working, kRepeatFirst, 1);
        setTextU16(s.working, kRepeatLast, 2);
        setTextU16(s.working, kRepeatPitch, 150);
        setTextU16(s.working, kRepeatCount, 4);
        setTextU8(s.working, kRepeatDirection, 3);
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2450 + lf::kKindRepeat);
    ASSERT_EQ(env.doc().count(), 3u);
    EXPECT_EQ(env.doc().entries()[2].kindSource, 0x5C);
    EXPECT_EQ(std::string(env.doc().record(2).bytes()),
              pythonStruct("", "out = struct.pack('<HHHHHBBBB', 0, 1, 2, 150, 4, 3, 0, 0x5C, 0)"));
}

TEST(RepeatRange, ALastBelowTheFirstOpensAsTheFirst)
{
    Object repeat = smallest(lf::kKindRepeat);
    put16(repeat.record, kRepeatFirst, 5);
    put16(repeat.record, kRepeatLast, 3);
    DesignerEnv env;
    env.openObjects({repeat});
    std::uint16_t shown = 0;
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        shown = textU16(s.working, kRepeatLast);
        return DialogResult::Cancelled;
    };
    env.frame.edit().EditObjectFnV(0, 0);
    EXPECT_EQ(shown, 5);
}

struct RepeatCase {
    const char* name;
    int first, last, pitch, count, objects;
    std::uint16_t message;
    RepeatField field;
};
WMS_CASE_PRINTS_NAME(RepeatCase)
const RepeatCase kRepeats[] = {
    {"Accepted", 1, 3, 10, 2, 5, 0, RepeatField::None},
    {"NoFirst", 0, 3, 10, 2, 5, 50017, RepeatField::First},
    {"NoLast", 1, 0, 10, 2, 5, 50017, RepeatField::Last},
    {"LastBelowFirst", 4, 3, 10, 2, 5, 40910, RepeatField::Last},
    {"NoPitch", 1, 3, 0, 2, 5, 40911, RepeatField::Pitch},
    {"NoCount", 1, 3, 10, 0, 5, 40912, RepeatField::Count},
    {"LastIsTheLastObject", 2, 5, 10, 2, 5, 0, RepeatField::None},
    {"LastPastTheTable", 2, 6, 10, 2, 5, 0, RepeatField::Last},
    // Both beyond the table: lowering the last to the first would still
    // leave the range past it.
    {"FirstPastTheTable", 7, 9, 10, 2, 5, 0, RepeatField::First},
};
class RepeatCheck : public ::testing::TestWithParam<RepeatCase> {};
TEST_P(RepeatCheck, FirstRefusalWithItsField)
{
    const RepeatCase& c = GetParam();
    const RepeatRefusal r = CheckRepeatFnST(c.first, c.last, c.pitch, c.count, c.objects);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.field, c.field);
    EXPECT_EQ(r.refused(), c.field != RepeatField::None);
}
INSTANTIATE_TEST_SUITE_P(Repeat, RepeatCheck, ::testing::ValuesIn(kRepeats), platform::testing::CaseName{});

// The main and the inserted label shown in turn: the commands are there
// once the format has an inserted label; 2815 and its tool button switch.
TEST(InsertedLabel, CommandsSwitchBetweenTheParts)
{
    DesignerEnv env;
    env.openObjects({inputObject(0, "A"), inputObject(0, "B")});
    EXPECT_FALSE(env.frame.enabled(2101));
    EXPECT_FALSE(env.frame.enabled(2815));
    env.frame.FmtCommandFnV(2481);
    ASSERT_EQ(env.doc().header().insertedLabelRow, 2);
    EXPECT_TRUE(env.frame.enabled(2101));
    EXPECT_TRUE(env.frame.enabled(2815));
    EXPECT_TRUE(env.host.later.empty());
    env.frame.FmtCommandFnV(2100);
    EXPECT_FALSE(showsInsertedLabel(env.doc()));
    env.frame.FmtCommandFnV(2815);
    EXPECT_TRUE(showsInsertedLabel(env.doc()));
    EXPECT_EQ(env.doc().currentRow(), 3u);
    env.frame.FmtCommandFnV(3043);
    EXPECT_FALSE(showsInsertedLabel(env.doc()));
    EXPECT_TRUE(env.frame.checked(2100));
    env.frame.FmtCommandFnV(2101);
    EXPECT_TRUE(showsInsertedLabel(env.doc()));
    EXPECT_FALSE(env.frame.checked(2100));
    EXPECT_TRUE(env.host.later.empty());
}

}  // namespace
}  // namespace designer::testing
