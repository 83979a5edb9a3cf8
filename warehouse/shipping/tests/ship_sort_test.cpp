// The shipping sort's decisions apart from the screen: a destination's
// status code and words, the buttons a code turns on, the container labels
// a destination's lines make, the sort file's fields, and the file written
// whole or not at all.
#include "platform/testing.h"
#include "values_fixture.h"
#include "warehouse/shipping/ship_sort.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace shipping {
namespace {

// The statuses are those of one destination's lines in the order they are walked; some cases
// differ only in that order.
struct StatusCase {
    const char* name;
    std::vector<std::int16_t> statuses;
    const char* code;
    const char* word;
};
// Read together, the cases rank the statuses: an open line decides wherever it stands, a sent one
// beats inspection in either order, and shipped lines give way to the others, so 3, 5, 3 is 5 but
// 3, 3 stays 3. A saved line and an empty list share code 2, which has no word.
const StatusCase kStatusCases[] = {
    {"OneOpenLineMakesItOpen", {5, 0}, "0", "未処理"},
    {"OpenStopsTheWalk", {0, 5}, "0", "未処理"},
    {"SentThenInspectingIsSentNotInspected", {1, 4}, "1", "送信済"},
    {"InspectingThenSentIsSent", {4, 1}, "1", "送信済"},
    {"ShippedLines", {3, 3}, "3", "出庫済"},
    {"ShippedLinesHoldBackNoneOfTheRest", {3, 5, 3}, "5", "検品済"},
    {"TheRestStillInInspection", {3, 4, 5}, "4", "検品中"},
    {"SentAfterShipped", {3, 1}, "1", "送信済"},
    {"InspectedOnlyWhenEveryLineIs", {5, 4}, "4", "検品中"},
    {"AllInspected", {5, 5}, "5", "検品済"},
    {"SavedHasNoWord", {2}, "2", ""},
    {"NoLines", {}, "2", ""},
};

TEST(DestinationStatus, CodesAndWords)
{
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.name);
        const std::string code = DestinationStatusCode(c.statuses);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(StateWord(code), c.word);
    }
}

// The optionals hold a third answer besides on and off: for code 2 neither button is decided.
// Comparing optionals keeps that apart from false, so returning false there would fail.
struct ButtonCase {
    const char* code;
    std::optional<bool> confirm, send;
    bool labels;
};
const ButtonCase kButtonCases[] = {
    {"0", false, true, false},  {"4", true, false, true},   {"5", true, false, true},
    {"1", false, false, false}, {"3", false, false, false}, {"2", std::nullopt, std::nullopt, true},
};

TEST(DestinationStatus, TheButtonsACheckedDestinationTurnsOn)
{
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.code);
        const ActionButtons b = ButtonsFor(c.code);
        EXPECT_EQ(b.confirm, c.confirm);
        EXPECT_EQ(b.send, c.send);
        EXPECT_EQ(LabelsAllowed(c.code), c.labels) << "only an open, a sent and a shipped destination get none";
    }
}

// Sets nothing but the box number, in list order, so a position in the list is the line index that
// the expected labels name.
std::vector<OrderLineRecord> boxes(std::initializer_list<int> numbers)
{
    std::vector<OrderLineRecord> lines;
    for (const int n : numbers) {
        OrderLineRecord line;
        line.boxNo = n;
        lines.push_back(line);
    }
    return lines;
}

// Each inner list is one label and holds indexes into the lines, not box numbers.
struct LabelCase {
    const char* name;
    std::vector<OrderLineRecord> lines;
    std::vector<std::vector<std::size_t>> labels;
};

TEST(ContainerLabels, OneBoxALabelFiveLinesAtMost)
{
    // A label covers a run of neighbouring lines: in 0, 1, 0, 1 the line without a box parts the
    // two lines of box 1, which get a label each. Ten lines fill two labels exactly and must not
    // leave an empty third.
    const LabelCase cases[] = {
        {"BoxesOneOneTwo", boxes({1, 1, 2}), {{0, 1}, {2}}},
        {"LinesWithoutABoxAreOnNone", boxes({0, 1, 0, 1}), {{1}, {3}}},
        {"SevenLinesOfOneBoxGiveFiveAndTwo", boxes({3, 3, 3, 3, 3, 3, 3}), {{0, 1, 2, 3, 4}, {5, 6}}},
        {"TenLinesGiveTwoFull", boxes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}},
        {"NoBoxNoLabel", boxes({0, 0}), {}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerLabels(c.lines), c.labels);
    }
}

TEST(SortFile, FieldsKeepTheHandheldsSplitting)
{
    // Quantities keep the parts' decimals.
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=1\n");
    OrderLineRecord line{.lineIndex = "7", .itemCode = "P,1", .itemName = "名\r\n前", .denoteNum = 12,
                         .orderDate = "2026-02-01 08:30:00"};
    // A comma inside a field becomes the full-width one, and CR and LF become a space each, so
    // splitting at commas still finds eight fields. The hour loses its leading zero.
    EXPECT_EQ(SortSendLine("D1", "出荷先, 二", line, "O1"), "D1,出荷先， 二,2026/02/01 8:30:00,P，1,名  前,12,7,O1");
    line.orderDate = "2026-02-01 00:00:00";
    line.denoteNum = 2.5;
    // Midnight drops the time altogether, and 2.5 keeps its one decimal where 12 above is written
    // without any.
    EXPECT_EQ(SortSendLine("D1", "n", line, "O1"), "D1,n,2026/02/01,P，1,名  前,2.5,7,O1");
    EXPECT_EQ(GeneralDate("2026-02-01"), "2026/02/01");
    EXPECT_EQ(GeneralDate("2026-02-01 18:05:09"), "2026/02/01 18:05:09");
}

TEST(SortFile, WrittenWholeOrNotAtAll)
{
    platform::testing::TempDir dir;
    const std::string path = (dir / "sort.csv").string();
    std::ofstream(path) << "old";
    // An empty answer means success. The old content is replaced, lines end in CR LF, and the name
    // takes two bytes a character instead of UTF-8's three.
    ASSERT_EQ(WriteSortFile(path, {"a,b", "名前"}), "");
    EXPECT_EQ(platform::testing::readFile(path), "a,b\r\n\x96\xbc\x91\x4f\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A folder that takes no file leaves the last file as it was.
    const std::string missing = (dir / "none" / "sort.csv").string();
    EXPECT_NE(WriteSortFile(missing, {"x"}), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
    ::chmod(dir.path().c_str(), 0500);
    // Root is not held back by a folder's permission bits, so the refusal can be tested only as
    // another user.
    const bool rootUser = ::geteuid() == 0;
    if (!rootUser) {
        // The folder's 0500 forbids new entries but not writing into a file already there. The
        // refusal therefore also shows that the text goes to a new file first and never straight
        // into the old one.
        EXPECT_NE(WriteSortFile(path, {"new"}), "");
        EXPECT_EQ(platform::testing::readFile(path), "a,b\r\n\x96\xbc\x91\x4f\r\n");
    }
    ::chmod(dir.path().c_str(), 0700);
}

}  // namespace
}  // namespace shipping
