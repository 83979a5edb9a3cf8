// Every kind's record against the size its layout gives: the smallest
// record loads, one byte less is refused with the row named, and the
// readers never take a field from beyond a record.
#include "document_env.h"
#include "fmt_builder.h"
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace labelformat {
namespace {

using namespace labelformat::testing;

class RecordSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RecordSize, TheSmallestRecordLoads)
{
    const std::string bytes = build(behindAText(GetParam().object));
    ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None) << "row " << r.faultRow.value_or(0);
    EXPECT_EQ(smallestRecord(r.file.entries[1], r.file.data), r.file.entries[1].recordSize);
    EXPECT_EQ(writeFormat(r.file), bytes);
}

TEST_P(RecordSize, OneByteLessIsRefusedNamingTheRow)
{
    Spec s = behindAText(GetParam().object);
    s.objects[1].record.pop_back();
    ReadResult r = readFormat(build(s));
    EXPECT_EQ(r.fault, Fault::NotFormat);
    EXPECT_EQ(messageOf(r.fault), 40017);
    ASSERT_TRUE(r.faultRow);
    EXPECT_EQ(*r.faultRow, 1u);
    EXPECT_EQ(faultSubject(r, "label.fmt"), "label.fmt (object 2)");

    DocumentEnv env;
    platform::ui::ScriptedResponder boxes;
    EXPECT_EQ(env.open(build(s)), -1);
    ASSERT_EQ(boxNumbers(boxes), std::vector<int>{40017});
    EXPECT_NE(boxes.shown()[0].text.find("(object 2)"), std::string::npos) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordSize, ::testing::ValuesIn(recordSizeCases()), platform::testing::CaseName{});

TEST(RecordSizeRules, EveryKindHasARuleAndAFixedPartUnchanged)
{
    // What the data-source part's offset export gives stays the kind table's.
    const std::uint16_t fixed[32] = {0, 128, 64, 0,   128, 128, 32, 0, 128, 128, 128, 0,  0,  128, 0, 192,
                                     0, 192, 0,  128, 64,  64,  2,  0, 18,  0,   64,  92, 14, 0,   0, 0};
    for (std::uint16_t kind = 0; kind < 32; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(GetFixedPartSizeFnUW(kind), fixed[kind]);
        if (kind != 0 && kind != kKindUnused23) {
            EXPECT_GT(kindInfo(kind).size.layout, 0);
        }
    }
}

// Longer records than the layout are read as far as the layout goes; only
// the function's record has one size.
struct LongerCase {
    const char* name;
    std::uint8_t kind;
    std::size_t size;
    bool loads;
};
WMS_CASE_PRINTS_NAME(LongerCase)

class LongerRecord : public ::testing::TestWithParam<LongerCase> {};

TEST_P(LongerRecord, LoadsUnlessTheLayoutIsExact)
{
    Object o = smallest(GetParam().kind);
    o.record.resize(GetParam().size);
    ReadResult r = readFormat(build(behindAText(o)));
    EXPECT_EQ(r.fault == Fault::None, GetParam().loads);
}

const LongerCase kLonger[] = {
    {"line_of_192_bytes_without_caption", kKindLine, 192, true},
    {"circle_of_192_bytes_without_caption", kKindCircle, 192, true},
    {"box_padded", kKindBox, 70, true},
    {"function_of_12_bytes", kKindFunction, 12, false},
    {"function_of_6_bytes", kKindFunction, 6, true},
};
INSTANTIATE_TEST_SUITE_P(Kinds, LongerRecord, ::testing::ValuesIn(kLonger), platform::testing::CaseName{});

// The seeds the fuzz targets start from, as they were before their records
// followed the layouts: each is refused at the row of its first short record.
struct OldSeedCase {
    const char* name;
    std::uint8_t kind;
    std::size_t size;
};
WMS_CASE_PRINTS_NAME(OldSeedCase)

class OldSeed : public ::testing::TestWithParam<OldSeedCase> {};

TEST_P(OldSeed, ShortRecordIsRefused)
{
    Spec s = everyKind();
    std::size_t row = 0;
    while ((s.objects[row].kindSource & 0x1F) != GetParam().kind) ++row;
    s.objects[row].record.resize(GetParam().size);
    ReadResult r = readFormat(build(s));
    EXPECT_EQ(r.fault, Fault::NotFormat);
    EXPECT_EQ(r.faultRow, std::optional<std::size_t>(row));
}

const OldSeedCase kOldSeeds[] = {
    {"box_of_12_bytes", kKindBox, 12},
    {"polygon_of_12_bytes", kKindPolygon, 12},
    {"counter_of_12_bytes", kKindCounter, 12},
    {"print_number_of_12_bytes", kKindPrintNumber, 12},
    {"unit_number_of_12_bytes", kKindUnitNumber, 12},
    {"period_of_128_bytes", kKindPeriod, 128},
    {"callout_of_128_bytes", kKindCallout, 128},
    {"history_of_12_bytes", kKindHistory, 12},
    {"return_data_of_12_bytes", kKindReturnData, 12},
    {"item_jump_of_12_bytes", kKindItemJump, 12},
    {"conditional_of_12_bytes", kKindConditional, 12},
    {"sub_label_of_18_bytes", kKindSubLabel, 18},
    {"scale_of_128_bytes", kKindScale, 128},
    {"image_path_area_of_144", kKindImage, 32 + 144},
    {"text_with_no_nul", kKindText, 128},
};
INSTANTIATE_TEST_SUITE_P(Seeds, OldSeed, ::testing::ValuesIn(kOldSeeds), platform::testing::CaseName{});

// The seed files in the fuzz corpus are the builder's and follow the layouts.
TEST(RecordSizeSeeds, TheCommittedSeedsLoad)
{
    for (const char* name : {"empty.fmt", "every_kind.fmt", "combine_upgrade.fmt", "refer_chain.fmt",
                             "image-value-with-handle-mark.fmt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = platform::testing::readFile(std::filesystem::path(LABELFORMAT_CORPUS) / name);
        ReadResult r = readFormat(bytes);
        EXPECT_EQ(r.fault, Fault::None) << "row " << r.faultRow.value_or(0);
    }
}

}  // namespace
}  // namespace labelformat
