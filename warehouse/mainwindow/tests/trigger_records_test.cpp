// The box list's and the container label's print records, made of the
// rows of their queries: two items a data record (an odd last one with
// four empty fields), quantities as their leading number without trailing
// zeros, the foot's exact total, and the container label's field order.
#include "warehouse/mainwindow/print_triggers.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow {
namespace {

// A box-list row of the query's 18 columns with the item and its quantity
// column as given.
std::vector<std::string> listRow(const std::string& item, const std::string& quantity)
{
    return {"B1",      "D01",  "出庫先一", "003", "2026-02-02 10:00:00", "m1",     "m2",
            "m3",      "m4",   item,       "T",   "品" + item,           quantity, "担当",
            "1000001", "住所", "03",       "04"};
}

struct ListCase {
    std::string name;
    std::vector<std::string> quantities;
    std::vector<std::string> data;  // the records' quantity fields, in item order
    std::string foot;
};
WMS_CASE_PRINTS_NAME(ListCase)

const ListCase kLists[] = {
    {"TiesTotalExactly", {"1.5", "2.5"}, {"1.5", "2.5"}, "2,4"},
    {"SmallQuantitiesAreNotRoundedAway", {"0.4", "0.4", "0.4"}, {"0.4", "0.4", "0.4"}, "3,1.2"},
    {"TrailingZerosGo", {"12.50", "3.0"}, {"12.5", "3"}, "2,15.5"},
    {"EmptyReadsZero", {""}, {"0"}, "1,0"},
    {"LeadingNumberOfAText", {"7kg", "2"}, {"7", "2"}, "2,9"},
    {"ThreeDecimalsSum", {"0.001", "0.002", "1"}, {"0.001", "0.002", "1"}, "3,1.003"},
};

class DestinationListRecordsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(DestinationListRecordsTest, TwoItemsARecordAndTheExactTotal)
{
    const ListCase& c = GetParam();
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < c.quantities.size(); ++i)
        rows.push_back(listRow("I" + std::to_string(i + 1), c.quantities[i]));
    const DestinationListRecords list = DestinationList(rows);
    EXPECT_EQ(list.head, "\"B1\",\"D01\",\"出庫先一\",\"003\",\"2026-02-02 10:00:00\"");
    ASSERT_EQ(list.data.size(), (rows.size() + 1) / 2);
    for (std::size_t r = 0; r < list.data.size(); ++r) {
        const std::size_t first = 2 * r;
        std::string expected = "\"I" + std::to_string(first + 1) + "\",\"T\",\"品I" + std::to_string(first + 1) +
                               "\",\"" + c.data[first] + "\"";
        if (first + 1 < rows.size())
            expected += ",\"I" + std::to_string(first + 2) + "\",\"T\",\"品I" + std::to_string(first + 2) + "\",\"" +
                        c.data[first + 1] + "\"";
        else
            expected += ",\"\",\"\",\"\",\"\"";
        EXPECT_EQ(list.data[r], expected);
    }
    EXPECT_EQ(list.foot, c.foot);
}

INSTANTIATE_TEST_SUITE_P(Quantities, DestinationListRecordsTest, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return info.param.name; });

TEST(DestinationListRecordsTest, NoRowsGiveNoRecords)
{
    const DestinationListRecords list = DestinationList({});
    EXPECT_TRUE(list.head.empty());
    EXPECT_TRUE(list.data.empty());
    EXPECT_TRUE(list.foot.empty());
}

TEST(ContainerLabelRecordTest, TakesTheAddressColumnsInTheLabelsOrder)
{
    const std::vector<std::string> row = {"B2",   "D01",     "出庫先一", "099",  "2026/02/03",
                                          "担当", "1000001", "東京都",   "03-1", "03-2"};
    EXPECT_EQ(ContainerLabelRecord(row),
              "\"B2\",\"D01\",\"出庫先一\",\"担当\",\"1000001\",\"東京都\",\"03-1\",\"03-2\",\"2026/02/03\",\"099\"");
}

// A quote before a comma would end the engine's field early and shift the
// fields after it; any other quote stays.
TEST(ContainerLabelRecordTest, AQuoteBeforeACommaCannotShiftTheFields)
{
    const std::vector<std::string> row = {"B2", "D01", "A\",B", "1", "d", "p\"q", "", "", "", ""};
    EXPECT_EQ(ContainerLabelRecord(row), "\"B2\",\"D01\",\"A”,B\",\"p\"q\",\"\",\"\",\"\",\"\",\"d\",\"1\"");
}

}  // namespace
}  // namespace mainwindow
