// Editing through the document: insert, delete, duplicate and move with the
// renumbering of every reference (expressions included), data lengths and
// turning the whole format.
#include "document_env.h"
#include "labelformat/kinds.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace labelformat {
namespace {

using namespace labelformat::testing;
using platform::ui::Button;
using platform::ui::ScriptedResponder;

// A text that refers to object `to` (0: a fixed text).
Object text(std::uint16_t to = 0, std::uint16_t length = 0)
{
    // References count objects from 1, so 0 is free to mean a text without one. The length goes
    // both into the entry and to byte 66 of the record, and the reference to byte 128. Each such
    // record is 132 bytes long, the unit in which the tests below count data sizes and offsets.
    Object o;
    o.kindSource = ks(kKindText, to ? kSourceRefer : kSourceFixed);
    o.dataLength = length;
    o.record = placed(128 + 4);
    put16(o.record, 66, length);
    if (to) put16(o.record, 128, to);
    return o;
}

Object expression(const std::string& text)
{
    // The expression text starts at byte 148 with 250 bytes of room. That room is the limit a
    // renumbering can run into when its numbers gain digits.
    Object o;
    o.kindSource = ks(kKindCompute, kSourceNone);
    o.record = placed(148 + 250);
    o.record[74] = 1;
    putText(o.record, 148, text);
    return o;
}

// The first reference of each row, 0 where the row has none. Further references of an object do
// not show up here, so the period tests read their two fields directly.
std::vector<std::uint16_t> refsOf(const FormatDocument& doc)
{
    std::vector<std::uint16_t> out;
    for (std::size_t row = 0; row < doc.count(); ++row) {
        std::uint32_t at = 0;
        std::uint16_t n = doc.GetObjectRefsFnUW(row, &at);
        // The offset handed back counts from the start of the whole data, not of the row's record,
        // so the view has to span all the data.
        RecordView all(doc.data(), 0, static_cast<std::uint32_t>(doc.data().size()));
        out.push_back(n ? all.u16(at) : 0);
    }
    return out;
}

struct Env : DocumentEnv {
    // Opens the built file at once. A gtest ASSERT cannot stand in a constructor, so a failed open
    // is only recorded and the test body still runs.
    explicit Env(std::vector<Object> objects)
    {
        Spec s;
        s.objects = std::move(objects);
        EXPECT_EQ(open(build(s)), 0);
    }
};

TEST(FormatEdit, InsertingAtRow0MovesEveryReferenceUp)
{
    Env env({text(), text(1)});
    // Rows count from 0 and object numbers from 1. The text in row 1 that referred to object 1
    // ends up in row 2 and refers to object 2, because its target moved down a row as well.
    ASSERT_EQ(env.doc.InsertObjectEntryFnSW(0), 0);
    EXPECT_EQ(env.doc.count(), 3u);
    EXPECT_TRUE(env.doc.entries()[0].empty());
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{0, 0, 2}));
    EXPECT_TRUE(env.doc.changed());
    EXPECT_EQ(env.observer.inserted, std::vector<std::size_t>{0});
}

TEST(FormatEdit, DeletingObject1DropsReferencesToItAndMovesTheRestDown)
{
    Env env({text(), text(1), text(2)});
    ScriptedResponder boxes;
    // With true as the second argument the deletion goes ahead without a question, although object
    // 2 refers to the deleted one. Its reference becomes 0, and the reference of object 3 goes
    // from 2 to 1.
    ASSERT_EQ(env.doc.DeleteObjectFnSW(0, true), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(env.doc.header().dataSize, 2u * 132);
    // The remaining records close up: what was the third record, at 264, now starts right behind
    // the first one.
    EXPECT_EQ(env.doc.entries()[1].recordOffset, 132u);
}

TEST(FormatEdit, DeletingAReferredObjectAsksFirst)
{
    Env env({text(), text(1), text(1)});
    ScriptedResponder boxes;
    // The same call is made twice: No must leave data and count as they were, Yes must then
    // delete. Both calls ask, so two answers are needed.
    boxes.then(Button::No).then(Button::Yes);
    const std::string data = env.doc.data();
    EXPECT_EQ(env.doc.DeleteObjectFnSW(0, false), -1);
    EXPECT_EQ(env.doc.data(), data);
    EXPECT_EQ(env.doc.count(), 3u);
    EXPECT_EQ(env.doc.DeleteObjectFnSW(0, false), 0);
    ASSERT_EQ(boxNumbers(boxes), (std::vector<int>{50018, 50018}));
    // The question lists each referring object on a line of its own, the referring number first.
    EXPECT_NE(boxes.shown()[0].text.find("No.2 -> No.1\nNo.3 -> No.1"), std::string::npos);
    EXPECT_EQ(env.doc.count(), 2u);
}

// A period whose base object is `base` and whose count comes from object
// `count` (a refer source); byte 86 holds `other`, which no renumbering
// may touch.
Object period(std::uint16_t base, std::uint16_t count, std::uint16_t other)
{
    // The two real references sit at bytes 84 and 128. The value at 86 lies between them and looks
    // just like an object number, which is what makes it a useful check.
    Object o;
    o.kindSource = ks(kKindPeriod, kSourceRefer);
    o.record = placed(161);
    put16(o.record, 84, base);
    put16(o.record, 86, other);
    put16(o.record, 128, count);
    return o;
}

// base and count are object numbers from 1, with 0 for none, while deleted is a row from 0.
// Deleting row 1 therefore removes object 2.
struct PeriodDeleteCase {
    const char* name;
    std::uint16_t base, count;
    std::size_t deleted;
    std::uint16_t baseAfter, countAfter;
};
WMS_CASE_PRINTS_NAME(PeriodDeleteCase)

class PeriodReferences : public ::testing::TestWithParam<PeriodDeleteCase> {};

// Rows 0-2 texts, row 3 the period, row 4 a text after it.
TEST_P(PeriodReferences, FollowTheirObjectsWhenOneBeforeIsDeleted)
{
    const PeriodDeleteCase& c = GetParam();
    Env env({text(), text(), text(), period(c.base, c.count, 3), text()});
    ScriptedResponder boxes;
    ASSERT_EQ(env.doc.DeleteObjectFnSW(c.deleted, true), 0);
    // The period starts in row 3 and moves up to row 2 only when a row before it goes; deleting
    // row 4 leaves it in place.
    const std::size_t row = c.deleted < 3 ? 2 : 3;
    const RecordView r = env.doc.record(row);
    ASSERT_EQ(env.doc.entries()[row].kind(), kKindPeriod);
    EXPECT_EQ(r.u16(84), c.baseAfter);
    EXPECT_EQ(r.u16(128), c.countAfter);
    // When row 0 or 1 is deleted, a real reference to object 3 would become 2, so a 3 that
    // survives shows the field was left alone.
    EXPECT_EQ(r.u16(86), 3) << "not a reference";
}

// In the first case object 1 goes: the count 5, the text behind the period, becomes 4, and so does
// the base 1 become 0 because its own object is gone. In the third, object 2 goes: base 3 becomes
// 2 and count 2 becomes 0.
constexpr PeriodDeleteCase kPeriodDeletes[] = {
    {"CountFromALaterObject", 1, 5, 0, 0, 4},
    {"BaseAndCountBothMoveDown", 2, 3, 0, 1, 2},
    {"DeletedCountObjectDropsTheLink", 3, 2, 1, 2, 0},
    {"DeletedAfterLeavesBoth", 1, 2, 4, 1, 2},
};
INSTANTIATE_TEST_SUITE_P(Format, PeriodReferences, ::testing::ValuesIn(kPeriodDeletes), platform::testing::CaseName{});

// The object a period takes its count from is asked about before it goes.
TEST(FormatEdit, DeletingAPeriodsCountObjectAsksFirst)
{
    // The base is 0 here, so the count at byte 128 is the only link that can cause the question.
    Env env({text(), text(), period(0, 2, 0)});
    ScriptedResponder boxes;
    boxes.then(Button::No);
    EXPECT_EQ(env.doc.DeleteObjectFnSW(1, false), -1);
    ASSERT_EQ(boxNumbers(boxes), std::vector<int>{50018});
    EXPECT_NE(boxes.shown()[0].text.find("No.3 -> No.2"), std::string::npos);
    EXPECT_EQ(env.doc.count(), 3u);
}

// Two objects of a file may point at the same bytes: deleting one leaves
// the other its record.
TEST(FormatEdit, DeletingAnObjectThatSharesItsRecordLeavesTheOtherOne)
{
    Spec s;
    s.objects = {text(), text()};
    putText(s.objects[0].record, 128, "KEP");
    std::string bytes = build(s);
    // The entries start at 1024 and take 16 bytes each; the record offset is at byte 8 of an
    // entry. Zero is where the first record begins.
    put32(bytes, 1024 + 16 + 8, 0);  // the second entry points at the first record
    DocumentEnv env;
    ASSERT_EQ(env.open(bytes), 0);
    ASSERT_EQ(env.doc.DeleteObjectFnSW(0, true), 0);
    ASSERT_EQ(env.doc.count(), 1u);
    // The survivor reads the full shared record, marker text included. Had the deletion released
    // the bytes with the first entry, both checks would fail.
    EXPECT_EQ(env.doc.record(0).size(), 132u);
    EXPECT_EQ(env.doc.record(0).text(128, 4), "KEP");
}

TEST(FormatEdit, DeletingASubLabelTakesItsMembers)
{
    Object sub, member;
    sub.kindSource = ks(kKindSubLabel, kSourceNone);
    sub.record = placed(304);
    member.kindSource = ks(kKindSubLabelMember, kSourceNone);
    member.record = std::string(33, '\0');
    Env env({text(), sub, member, member, text(1)});
    // One call on row 1 removes rows 1 to 3, and with them 304 + 33 + 33 bytes. Nothing refers to
    // the removed objects, so no question comes up even though asking is allowed.
    ASSERT_EQ(env.doc.DeleteObjectFnSW(1, false), 0);
    EXPECT_EQ(env.doc.count(), 2u);
    EXPECT_EQ(env.doc.header().dataSize, 2u * 132);
    // The last text keeps its reference 1, since object 1 stands before the removed block.
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{0, 1}));
}

// The insert flag selects the operation. For a move, to is the row before which the object goes,
// counted before it is taken out: moving row 2 to 12 lands it in row 11, as object 12.
struct CaseRenumber {
    const char* name;
    std::size_t from, to;  // a move; from == to: an insert at to
    bool insert;
    std::string expression;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(CaseRenumber)

const CaseRenumber kRenumbers[] = {
    {"insert_before_3", 2, 2, true, "#3+#12*2-#1", "#4+#13*2-#1"},
    {"insert_at_the_end", 20, 20, true, "#3+#12", "#3+#12"},
    {"insert_keeps_other_text", 0, 0, true, "IF(#9>0,\"#\",#10)", "IF(#10>0,\"#\",#11)"},
    {"move_12_up_to_row_2", 11, 2, false, "#3+#12+#13", "#4+#3+#13"},
    {"move_3_down_before_row_12", 2, 12, false, "#3+#4+#12+#13", "#12+#3+#11+#13"},
};

class FormatRenumber : public ::testing::TestWithParam<CaseRenumber> {};

TEST_P(FormatRenumber, RewritesTheReferencesOfExpressions)
{
    // Twenty texts give the numbers up to #20 a target, and the expression follows as object 21 in
    // row 20. An insert at row 20 pushes the expression down but changes no number it uses.
    std::vector<Object> objects(20, text());
    objects.push_back(expression(GetParam().expression));
    Env env(objects);
    const CaseRenumber& c = GetParam();
    if (c.insert)
        ASSERT_EQ(env.doc.InsertObjectEntryFnSW(c.to), 0);
    else
        ASSERT_EQ(env.doc.moveObject(c.from, c.to), 0);
    // An insert moves the expression to row 21 while the moves leave it in row 20, so it is looked
    // up by kind.
    std::size_t row = 0;
    while (env.doc.entries()[row].kind() != kKindCompute) ++row;
    EXPECT_EQ(env.doc.record(row).text(148, 250), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatRenumber, ::testing::ValuesIn(kRenumbers), platform::testing::CaseName{});

TEST(FormatEdit, MovingRenumbersStoredReferences)
{
    // 1 fixed, 2 -> 1, 3 -> 2, 4 -> 3.
    Env env({text(), text(1), text(2), text(3)});
    // The new order is 4, 1, 2, 3 by old numbers. Old 1, 2 and 3 become 2, 3 and 4, so the object
    // now first, which referred to 3, refers to 4.
    ASSERT_EQ(env.doc.moveObject(3, 0), 0);  // 4 goes first
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{4, 0, 2, 3}));
    // A target equal to the count means behind the last row. The references must come back exactly
    // as they were built.
    ASSERT_EQ(env.doc.moveObject(0, 4), 0);  // and back to the end
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(FormatEdit, ARenumberingThatOutgrowsAnExpressionIsRefused)
{
    // The loop ends at 83 times "#9+", which is 249 characters, and the resize holds the text to
    // that length. Turning every #9 into #10 would add 83 characters, far more than the 250 bytes
    // can take.
    std::string full;
    while (full.size() + 3 <= 249) full += "#9+";
    full += "#9";
    full.resize(249);
    std::vector<Object> objects(9, text());
    objects.push_back(expression(full));
    Env env(objects);
    ScriptedResponder boxes;
    boxes.then(Button::Ok).then(Button::Ok);
    const std::string data = env.doc.data();
    EXPECT_EQ(env.doc.InsertObjectEntryFnSW(0), -1);
    // The expression itself goes first here, which makes objects 1 to 9 into 2 to 10, so #9 would
    // again have to grow.
    EXPECT_EQ(env.doc.moveObject(9, 0), -1);
    EXPECT_EQ(boxNumbers(boxes), (std::vector<int>{40430, 40430}));
    // A refusal must come before anything is changed: no entry added, no reference half rewritten.
    EXPECT_EQ(env.doc.count(), 10u);
    EXPECT_EQ(env.doc.data(), data);
}

TEST(FormatEdit, DuplicateAppendsACopyAndKeepsItsReferences)
{
    Env env({text(), text(1, 7)});
    // The first argument is the row for the copy, the second the row of the source before the
    // insert.
    ASSERT_EQ(env.doc.DuplicateObjectFnSW(0, 1), 0);
    ASSERT_EQ(env.doc.count(), 3u);
    // The source moved to row 2 and refers to the fixed text, now 2; the
    // copy holds the same reference.
    EXPECT_EQ(refsOf(env.doc), (std::vector<std::uint16_t>{2, 0, 2}));
    // The copy comes first among the entries, but its record is appended behind the two existing
    // ones. Entry order and record order are independent.
    EXPECT_EQ(env.doc.entries()[0].recordOffset, 2u * 132);
    EXPECT_EQ(env.doc.header().dataSize, 3u * 132);
    EXPECT_EQ(env.doc.record(0).bytes().substr(0, 128), env.doc.record(2).bytes().substr(0, 128));
}

TEST(FormatEdit, ADuplicatePastTheDataLimitIsRefusedAndChangesNothing)
{
    Object big;
    big.kindSource = ks(kKindBox, kSourceNone);
    big.record = std::string(65000, '\0');
    // Two records make 130000 bytes and a third would make 195000. The count below also shows that
    // no empty entry is left behind by the refused copy.
    Env env({big, big});
    ScriptedResponder boxes;
    boxes.then(Button::Ok);
    EXPECT_EQ(env.doc.DuplicateObjectFnSW(0, 0), -1);
    EXPECT_EQ(boxNumbers(boxes), std::vector<int>{40013});
    EXPECT_EQ(env.doc.count(), 2u);
    EXPECT_EQ(env.doc.header().dataSize, 130000u);
    EXPECT_FALSE(env.doc.changed());
}

TEST(FormatEdit, InsertRefusals)
{
    Object member;
    member.kindSource = ks(kKindSubLabelMember, kSourceNone);
    member.record = std::string(33, '\0');
    Env env({text(), member});
    ScriptedResponder boxes;
    boxes.then(Button::Ok).then(Button::Ok);
    // In insert mode a new object may not go in before a sub-label member. With the mode off the
    // same row is accepted, so only the first call shows box 40059.
    env.doc.setInsertMode(true);
    EXPECT_EQ(env.doc.InsertObjectEntryFnSW(1), -1);
    env.doc.setInsertMode(false);
    EXPECT_EQ(env.doc.InsertObjectEntryFnSW(1), 0);
    while (env.doc.count() < 999) ASSERT_EQ(env.doc.InsertObjectEntryFnSW(env.doc.count()), 0);
    // With 999 objects the table is full and even an insert at the front is refused. ASSERT in the
    // filling loop matters: a failing insert would not raise the count, and the loop would not
    // end.
    EXPECT_EQ(env.doc.InsertObjectEntryFnSW(0), -1);
    EXPECT_EQ(boxNumbers(boxes), (std::vector<int>{40059, 40021}));
}

TEST(FormatEdit, FreeingTheLastRecordGivesItsBytesBack)
{
    Env env({text(), text()});
    // Freeing a record empties the entry but keeps the row. Going from the last record to the
    // first, the data shrinks from 264 bytes to 132 and then to 0.
    env.doc.FreeObjectRecordFnV(1);
    EXPECT_TRUE(env.doc.entries()[1].empty());
    EXPECT_EQ(env.doc.header().dataSize, 132u);
    env.doc.FreeObjectRecordFnV(0);
    EXPECT_EQ(env.doc.header().dataSize, 0u);
}

TEST(FormatEdit, TheShownRangeEndsAtTheInsertedLabel)
{
    Object inserted;
    inserted.kindSource = ks(kKindInsertedLabel, kSourceNone);
    inserted.record = placed(4);
    Env env({text(), text(), inserted, text()});
    // A wrong row is set on purpose, so that the 2 checked below can only come from the update.
    env.doc.header().insertedLabelRow = 0;
    env.doc.UpdateObjectRangeFnV();
    EXPECT_EQ(env.doc.header().insertedLabelRow, 2);
    EXPECT_EQ(env.doc.shownFirst(), 0u);
    // The range is half open: rows 0 and 1 lie before the inserted label in row 2. With row 3
    // current the range is 3 to 4, and the label's own row belongs to neither.
    EXPECT_EQ(env.doc.shownEnd(), 2u);
    env.doc.setCurrentRow(3);
    env.doc.UpdateObjectRangeFnV();
    EXPECT_EQ(env.doc.shownFirst(), 3u);
    EXPECT_EQ(env.doc.shownEnd(), 4u);
}

// Data lengths: an object of lengths 3, 4 and 5 at 1 to 3, then the object
// whose length is computed.
struct CaseLength {
    // The object is given as a function, so each case builds its own when the test runs. It
    // becomes object 4, behind the three texts.
    const char* name;
    Object (*object)();
    std::uint16_t expected;
};
WMS_CASE_PRINTS_NAME(CaseLength)

Object code(std::uint8_t kind, std::uint16_t source, std::size_t size)
{
    // None of the cases expects 77, so a length taken from byte 24 instead of from the items would
    // be noticed.
    Object o;
    o.kindSource = ks(kind, source);
    o.record = placed(size);
    put16(o.record, 24, 77);
    return o;
}

// Objects 1, 2 and 3 have lengths 3, 4 and 5, which is what the expected sums are made of. A
// number above 4 has no object and counts as 0.
const CaseLength kLengths[] = {
    {"refer_mode_0", [] { return text(2); }, 4},
    {"refer_mode_1_keeps_its_own",
     [] {
         // With flag 1 the object's own length 9 stands, not the 4 of the object it refers to.
         Object o = text(2, 9);
         o.flags = 1;
         return o;
     },
     9},
    {"refer_out_of_range", [] { return text(9); }, 0},
    {"five_items",
     [] {
         // Five 16-bit items fill the ten bytes from 64 on. Here they give 3 + 5 + 0 = 8.
         Object o = code(kKindBarcode, kSourceCombine, 64 + 10);
         put16(o.record, 64, 1);
         put16(o.record, 66, 3);
         put16(o.record, 68, 8);  // out of range: 0
         return o;
     },
     8},
    {"five_items_numeric_adds_one",
     [] {
         // The items give 3 + 4 = 7, and flag 0x40 adds one.
         Object o = code(kKindBarcode, kSourceCombine, 64 + 10);
         o.flags = 0x40;
         put16(o.record, 64, 1);
         put16(o.record, 66, 2);
         return o;
     },
     8},
    {"qr_short_record_five_items",
     [] {
         // The record ends after five items, so the five-item form applies to this kind too. Byte
         // 72 is the last item, and 4 + 5 = 9 shows it is counted.
         Object o = code(kKindQrCode, kSourceCombine, 64 + 10);
         put16(o.record, 64, 2);
         put16(o.record, 72, 3);
         return o;
     },
     9},
    {"qr_24_items_with_separators",
     [] {
         // The long form holds 24 items of two bytes and then one separator byte for each item, 48
         // + 24 = 72 bytes. The separator of item n is at 64 + 48 + n, counted from 0.
         Object o = code(kKindQrCode, kSourceCombine, 64 + 72);
         o.flags = 0x40;  // no extra character in the 24-item form
         put16(o.record, 64, 1);
         put16(o.record, 66, 2);
         put16(o.record, 68, 3);
         put16(o.record, 70, 30);   // out of range: neither length nor separator
         o.record[64 + 48] = 0x20;  // none
         o.record[64 + 49] = 0x02;  // two
         o.record[64 + 50] = 0x05;  // one
         o.record[64 + 51] = 0x02;
         return o;
     },
     3 + 4 + 2 + 5 + 1},
    {"gs1_128_identifiers",
     [] {
         // Bytes 32 and 33 hold the offset of the identifier list, 74, directly behind the five
         // items. The list is split at ^, giving 01, nothing and 10. An item with an identifier
         // adds the identifier's two characters and two more; the second item adds just its own 4.
         // The sum is 20.
         Object o = code(kKindBarcode, kSourceCombine, 64 + 10 + 16);
         o.record[16] = 12;
         put16(o.record, 32, 74);
         putText(o.record, 74, "01^^10^");
         put16(o.record, 64, 1);
         put16(o.record, 66, 2);
         put16(o.record, 68, 3);
         return o;
     },
     (3 + 2 + 2) + 4 + (5 + 2 + 2)},
    {"image_refer",
     [] {
         Object o;
         o.kindSource = ks(kKindImage, kSourceRefer);
         o.record = placed(36);
         put16(o.record, 32, 3);
         return o;
     },
     5},
    {"history",
     [] {
         Object o;
         o.kindSource = ks(kKindHistory, kSourceNone);
         o.record = placed(40);
         put16(o.record, 0, 2);
         return o;
     },
     4},
    {"conditional_larger_of_two",
     [] {
         // Both references are followed, to lengths 5 and 3, and the larger one is taken rather
         // than the sum.
         Object o;
         o.kindSource = ks(kKindConditional, kSourceRefer);
         o.record = placed(40);
         put16(o.record, 4, 3);
         put16(o.record, 6, 1);
         return o;
     },
     5},
    {"caption_line_refer",
     [] {
         Object o;
         o.kindSource = ks(kKindLine, kSourceRefer);
         o.record = placed(192 + 4);
         put32(o.record, 0, 0x10);
         put16(o.record, 192, 3);
         return o;
     },
     5},
};

class FormatLength : public ::testing::TestWithParam<CaseLength> {};

TEST_P(FormatLength, ComesFromTheReferredObjects)
{
    Env env({text(0, 3), text(0, 4), text(0, 5), GetParam().object()});
    env.doc.UpdateDataLengthsFnV();
    EXPECT_EQ(env.doc.entries()[3].dataLength, GetParam().expected);
    EXPECT_EQ(env.doc.entries()[0].dataLength, 3);
    // A second pass gives the same.
    env.doc.UpdateDataLengthsFnV();
    // The result must not build on the length stored by the first pass; the cases that add one or
    // count separators would otherwise keep growing.
    EXPECT_EQ(env.doc.entries()[3].dataLength, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatLength, ::testing::ValuesIn(kLengths), platform::testing::CaseName{});

struct Placed {
    std::int16_t x, y;
    std::uint16_t rotation;
};

// Position and rotation are read at the same record offsets for every kind that is passed in.
Placed at(const FormatDocument& doc, std::size_t row)
{
    RecordView r = doc.record(row);
    return {r.i16(4), r.i16(6), r.u16(46)};
}

TEST(FormatTurn, AQuarterTurnOfA100By50Label)
{
    // Coordinates are in tenths of a millimetre, so the sheet is 1000 by 500. The values at 8 and
    // 10 turn as a distance from the start point: (300, 50) becomes (50, -300), without the sheet
    // width that enters into the position.
    Object box;
    box.kindSource = ks(kKindBox, kSourceNone);
    box.record = placed(64, 100, 200);
    put16(box.record, 8, 300);
    put16(box.record, 10, 50);
    Object t = text();
    t.record = placed(132, 100, 200);
    Env env({t, box});
    const std::string start = env.doc.data();
    env.doc.RotateFormatFnV(1);
    // (10 mm, 20 mm) goes to (20 mm, 100 mm - 10 mm) with one quarter turn.
    Placed p = at(env.doc, 0);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 900);
    EXPECT_EQ(p.rotation, 1);
    EXPECT_EQ(env.doc.header().sheetWidth, 500);
    EXPECT_EQ(env.doc.header().sheetHeight, 1000);
    RecordView b = env.doc.record(1);
    EXPECT_EQ(b.i16(8), 50);
    EXPECT_EQ(b.i16(10), -300);
    // One and three quarter turns make a full circle, and the data must then match byte for byte,
    // so no rounding or leftover sign is allowed.
    env.doc.RotateFormatFnV(3);
    EXPECT_EQ(env.doc.data(), start);
    EXPECT_EQ(env.doc.header().sheetWidth, 1000);
}

TEST(FormatTurn, MarginsAndTheLayoutTurnWithTheLabel)
{
    Env env({text()});
    // The reference is held across the turn, so the checks read the turned values from the same
    // header.
    FmtHeader& h = env.doc.header();
    h.leftMargin = 1;
    h.topMargin = 2;
    h.rightMargin = 3;
    h.bottomMargin = 4;
    h.rows = 2;
    h.rowGap = 7;
    h.columnGap = 9;
    env.doc.RotateFormatFnV(1);
    // Each side takes the value of the next one clockwise: left gets the old top, top the old
    // right, right the old bottom and bottom the old left.
    EXPECT_EQ(h.leftMargin, 2);
    EXPECT_EQ(h.topMargin, 3);
    EXPECT_EQ(h.rightMargin, 4);
    EXPECT_EQ(h.bottomMargin, 1);
    EXPECT_EQ(h.columns, 2);
    EXPECT_EQ(h.rows, 1);
    EXPECT_EQ(h.rowGap, 9);
    EXPECT_EQ(h.columnGap, 7);
}

TEST(FormatTurn, CircleArcsAndRepeatDirections)
{
    Object circle;
    circle.kindSource = ks(kKindCircle, kSourceNone);
    circle.record = placed(192);
    // Angles are in tenths of a degree and a quarter turn takes off 900. The repeat direction is a
    // step from 0 to 3, and 3 wraps round to 0.
    put16(circle.record, 16, 900);
    put16(circle.record, 18, 1800);
    Object rep;
    rep.kindSource = ks(kKindRepeat, kSourceNone);
    rep.record = placed(14);
    rep.record[10] = 3;
    Env env({circle, rep});
    env.doc.RotateFormatFnV(1);
    RecordView c = env.doc.record(0);
    EXPECT_EQ(c.i16(16), 0);
    EXPECT_EQ(c.i16(18), 900);
    EXPECT_EQ(env.doc.record(1).u8(10), 0);
}

// An odd number of turns exchanges width and height, and a side above 5000, which is 500 mm, is
// then refused. A half turn keeps the sides and goes through at any of these sizes. If both sides
// are too large, only the width is reported.
struct CaseTooLarge {
    const char* name;
    std::uint16_t width, height;
    int turns;
    std::vector<int> boxes;
};
WMS_CASE_PRINTS_NAME(CaseTooLarge)

const CaseTooLarge kTooLarge[] = {
    {"too_wide", 5001, 500, 1, {40020}},          {"too_high", 500, 5001, 3, {40019}},
    {"both_width_first", 5001, 5001, 1, {40020}}, {"half_turn_allowed", 5001, 5001, 2, {}},
    {"just_500_mm", 5000, 5000, 1, {}},
};

class FormatTurnRefused : public ::testing::TestWithParam<CaseTooLarge> {};

TEST_P(FormatTurnRefused, AboveHalfAMetre)
{
    Spec s;
    s.sheetWidth = GetParam().width;
    s.sheetHeight = GetParam().height;
    s.objects = {text()};
    DocumentEnv env;
    ASSERT_EQ(env.open(build(s)), 0);
    ScriptedResponder boxes;
    for (std::size_t i = 0; i < GetParam().boxes.size(); ++i) boxes.then(Button::Ok);
    env.doc.RotateFormatFnV(GetParam().turns);
    EXPECT_EQ(boxNumbers(boxes), GetParam().boxes);
    // A refused turn must leave the document unchanged, while an accepted one marks it as changed,
    // the half turn included.
    EXPECT_EQ(env.doc.changed(), GetParam().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Format, FormatTurnRefused, ::testing::ValuesIn(kTooLarge), platform::testing::CaseName{});

}  // namespace
}  // namespace labelformat
