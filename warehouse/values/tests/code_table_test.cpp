// The code-to-text table of the list screens.
#include "warehouse/values/code_table.h"

#include <gtest/gtest.h>

namespace values {
namespace {

TEST(CHashArrayTest, ImportsAPickList)
{
    CHashArray t;
    // The result is the index of the last item, here 1 for two items; the first argument is kept
    // as the table's spare integer.
    EXPECT_EQ(t.ImportElement(3, "0：しない,1：する"), 1);
    EXPECT_EQ(t.GetHashData(), 3);
    EXPECT_EQ(t.GetValueNoEmpty("0"), "しない");
    EXPECT_EQ(t.GetValueNoEmpty("1"), "する");
    // An unknown key comes back as its own text here, whereas Value gives an empty one.
    EXPECT_EQ(t.GetValueNoEmpty("2"), "2");
    EXPECT_EQ(t.Value("2"), "");
    std::string v = "x";
    EXPECT_FALSE(t.GetValue("2", v));
    // A failed GetValue clears its output, so the earlier "x" must be gone.
    EXPECT_EQ(v, "");
    EXPECT_TRUE(t.GetValue("1", v));
    EXPECT_EQ(v, "する");
}

TEST(CHashArrayTest, ImportTrimsAndKeepsItemsWithoutColon)
{
    CHashArray t;
    // Three items give 2, although the repeated key "0" leaves two elements and its later word
    // wins.
    EXPECT_EQ(t.ImportElement(0, " 0 ： 通常 ,X,0：上書き"), 2);
    EXPECT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.Value("0"), "上書き");
    EXPECT_EQ(t.Value("X"), "X");
    EXPECT_EQ(t.ImportElement(5, ""), -1);
    // Importing an empty list also drops the elements of the earlier import.
    EXPECT_EQ(t.GetSize(), 0);
}

TEST(CHashArrayTest, GrowsBeyondAHundredAndReusesFreedSlots)
{
    CHashArray t;
    for (int i = 0; i < 150; ++i) t.AddElement("k" + std::to_string(i), "v" + std::to_string(i));
    EXPECT_EQ(t.GetSize(), 150);
    // 150 elements pass the first hundred slots, and the look-ups below prove that growing lost
    // none.
    EXPECT_EQ(t.capacity(), 200u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(t.Value("k" + std::to_string(i)), "v" + std::to_string(i));
    // Adding a key already present replaces its value and leaves the size alone.
    t.AddElement("k7", "again");
    EXPECT_EQ(t.GetSize(), 150);
    EXPECT_EQ(t.Value("k7"), "again");
    EXPECT_EQ(t.DeleteElement("k3"), 1);
    EXPECT_EQ(t.DeleteElement("k3"), 0);
    EXPECT_EQ(t.GetSize(), 149);
    t.AddElement("new", "n");
    EXPECT_EQ(t.GetSize(), 150);
    EXPECT_EQ(t.Value("new"), "n");
    EXPECT_EQ(t.Value("K7"), "");  // case counts
}

TEST(CHashArrayTest, SpareIntegerSwaps)
{
    CHashArray t;
    EXPECT_EQ(t.GetHashData(), 0);
    // SetHashData hands back the value it replaces.
    EXPECT_EQ(t.SetHashData(4), 0);
    EXPECT_EQ(t.SetHashData(9), 4);
    EXPECT_EQ(t.GetHashData(), 9);
}

}  // namespace
}  // namespace values
