// The history and return-data dialog (and, below, the look-up's) on the
// offscreen platform, driven by control id from tables of cases: the
// 33-byte record, the entry copied from the named object, the prompt taken
// from an input object and from a split cell, and the refusals.
#include "designer/history_object.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "fixed_objects.h"
#include "lookup_dialogs.h"
#include "platform/test_cases.h"
#include "source_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};
Script chosen(int n)
{
    return {type(app::kIdReferObject, std::to_string(n)), kOk};
}
std::string historyRecord(std::uint16_t object, const std::string& name)
{
    std::string rec = u16s({object}) + name;
    rec.resize(33, '\0');
    return rec;
}

// A text of length 5, a double-byte input "QTY" of length 4 and a
// numeric split cell "CELL" of length 6.
Spec historySources()
{
    Spec spec = textsOfLengths({5});
    Object input = inputObject(0, "QTY");
    input.flags |= 0x20;
    spec.objects.push_back(input);
    Object split = smallest(lf::kKindSplitCell);
    split.kindSource = lf::kKindSplitCell | 0x20;
    split.flags = 0x40;
    split.dataLength = 6;
    split.record.replace(28, 5, std::string("CELL") + '\0');
    spec.objects.push_back(split);
    return spec;
}

struct HistoryCase {
    const char* name;
    Script script;
    std::deque<int> answers = {};
    Script refer = {};
    bool written = true;
    std::uint16_t kindSource = 0, flags = 0, dataLength = 0;
    std::string record = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(HistoryCase)

const HistoryCase kHistoryCases[] = {
    {.name = "InputObjectGivesItsPrompt",
     .script = {press(app::kIdHistPick), kOk},
     .refer = chosen(2),
     .kindSource = 0x4E,
     .flags = 0x20,
     .dataLength = 4,
     .record = historyRecord(2, "QTY")},
    {.name = "ReturnDataOfASplitCellTakesTheCellPrompt",
     .script = {press(app::kIdHistReturn), press(app::kIdHistPick), kOk},
     .refer = chosen(3),
     .kindSource = 0x5D,
     .flags = 0x41,
     .dataLength = 6,
     .record = historyRecord(3, "CELL")},
    {.name = "TypedNumberAndName",
     .script = {type(app::kIdHistObject, "1"), type(app::kIdHistName, "LOT"), kOk},
     .kindSource = 0x4E,
     .flags = 0,
     .dataLength = 5,
     .record = historyRecord(1, "LOT")},
    {.name = "ObjectZeroAsks50017",
     .script = {type(app::kIdHistName, "LOT"), kOk},
     .answers = {7},
     .written = false,
     .asked = {50017}},
    {.name = "BlankNameAsks50015",
     .script = {type(app::kIdHistObject, "1"), type(app::kIdHistName, "\u3000 "), kOk},
     .answers = {7},
     .written = false,
     .asked = {50015}},
};

class HistoryDialog : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryDialog, StoresOnOkOnly)
{
    const HistoryCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(historySources());
    const std::string data = env.doc().data();
    env.runner.scripts["DIALOG_HISTORY"] = {c.script};
    if (!c.refer.empty()) env.runner.scripts["DIALOG_REFER1"] = {c.refer};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2450 + lf::kKindHistory);
    EXPECT_EQ(env.messages.asked, c.asked);
    EXPECT_TRUE(env.dialogs.missing().empty());
    if (!c.written) {
        EXPECT_EQ(env.doc().count(), 3u);
        EXPECT_EQ(env.doc().data(), data);
        return;
    }
    ASSERT_EQ(env.doc().count(), 4u);
    const lf::FmtObjectEntry& e = env.doc().entries()[3];
    EXPECT_EQ(e.kindSource, c.kindSource);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.dataLength, c.dataLength);
    EXPECT_EQ(env.record(3), c.record);
    // Opened again (a return-data object through the same dialog) and
    // confirmed, nothing changes.
    env.runner.scripts["DIALOG_HISTORY"] = {{kOk}};
    env.frame.edit().EditObjectFnV(3, 0);
    EXPECT_EQ(env.record(3), c.record);
    EXPECT_EQ(env.doc().entries()[3].kindSource, c.kindSource);
    EXPECT_EQ(env.doc().entries()[3].flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HistoryDialog, ::testing::ValuesIn(kHistoryCases), platform::testing::CaseName{});

}  // namespace
}  // namespace designer::testing
