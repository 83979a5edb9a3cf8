// The writes a result screen's save makes of a line: a line without lots
// through its row's hold, a line with lots anew from its live lots, each
// stopping at the first write that does not stand.
#include "warehouse/kit/result_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// The member the fill callback reads; the cases give it as a number, blanks or an empty text.
struct Lot {
    std::string LotNo;
};

// A record that logs the calls it gets and fails the one it is told to.
struct RecordingRecord {
    // The flags start out true, so the test of the saved row can tell that WriteSavedRow itself
    // turned them off.
    struct RowHold {
        std::string lotNo;
        std::string status;
        bool quantity = true;
        bool period = true;
        bool mixNo = true;
    };

    std::string Status;
    std::vector<std::string> calls;
    // Compared with the whole logged text, so a failing Update needs its mode and any status, as
    // in "Update4". AddNullLotNo and UpdateRow do not go through answer() and cannot be failed
    // this way; UpdateRow answers held instead.
    std::string failing;  // the call that answers 0
    std::int32_t held = 1;
    RowHold hold{};

    std::int32_t answer(const std::string& call)
    {
        // Logged before the comparison, so the call that fails is still the last entry of the
        // expected list.
        calls.push_back(call);
        return call == failing ? 0 : 1;
    }
    std::int32_t AddNew(bool) { return answer("AddNew"); }
    void AddNullLotNo(bool) { calls.push_back("AddNullLotNo"); }
    std::int32_t Update(int mode)
    {
        // The log shows the status the record carries at the moment of the write: "Update3:2" is
        // mode 3 with status "2", a bare "Update4" is mode 4 with none set.
        return answer("Update" + std::to_string(mode) + (Status.empty() ? "" : ":" + Status));
    }
    std::int32_t UpdateRow(const RowHold& row)
    {
        hold = row;
        calls.push_back("UpdateRow");
        return held;
    }
};

struct SavedLotsCase {
    const char* name;
    std::vector<Lot> lots;
    std::string failing;
    // 1 when every lot was written, and also when there were none. A record's answer of 0 comes
    // back as -1.
    std::int32_t result;
    std::vector<std::string> calls;  // "fill <lot>" for every lot filled
};

class SavedLots : public ::testing::TestWithParam<SavedLotsCase> {};

TEST_P(SavedLots, AreWrittenInOrderUntilOneFails)
{
    const SavedLotsCase& c = GetParam();
    RecordingRecord record;
    record.failing = c.failing;
    // A blank lot number such as "  " takes the AddNullLotNo and mode 4 path, any other takes
    // AddNew and mode 3. The status "2" is set on the numbered path only and then stays on the
    // record: a blank lot written first logs "Update4", one after L1 logs "Update4:2".
    const std::int32_t result = WriteSavedLots<RecordingRecord, Lot>(
        record, c.lots, [&](const Lot& lot) { record.calls.push_back("fill " + lot.LotNo); }, "2");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(record.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SavedLots,
    ::testing::Values(
        SavedLotsCase{.name = "NumberedAndUnnumbered",
                      .lots = {{"L1"}, {"  "}},
                      .failing = "",
                      .result = 1,
                      .calls = {"fill L1", "AddNew", "Update3:2", "fill   ", "AddNullLotNo", "Update4:2"}},
        SavedLotsCase{.name = "UnnumberedFirstKeepsItsStatusUnset",
                      .lots = {{""}, {"L2"}},
                      .failing = "",
                      .result = 1,
                      .calls = {"fill ", "AddNullLotNo", "Update4", "fill L2", "AddNew", "Update3:2"}},
        SavedLotsCase{.name = "AFailedAddStopsTheRest",
                      .lots = {{"L1"}, {"L2"}},
                      .failing = "AddNew",
                      .result = -1,
                      .calls = {"fill L1", "AddNew"}},
        SavedLotsCase{.name = "AFailedRowWithoutLotStopsTheRest",
                      .lots = {{""}, {"L2"}},
                      .failing = "Update4",
                      .result = -1,
                      .calls = {"fill ", "AddNullLotNo", "Update4"}},
        SavedLotsCase{.name = "NoLotsWritesNothing", .lots = {}, .failing = "", .result = 1, .calls = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedRow, IsWrittenOnlyWhileItsRowIsHeld)
{
    RecordingRecord record;
    // The status reaches the hold trimmed, " 2 " as "2". It is not set on the record, so the log
    // reads "Update1" without a suffix.
    EXPECT_EQ(WriteSavedRow(record, "L1", " 2 "), 1);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"UpdateRow", "Update1"}));
    EXPECT_EQ(record.hold.lotNo, "L1");
    EXPECT_EQ(record.hold.status, "2");
    EXPECT_FALSE(record.hold.quantity || record.hold.period || record.hold.mixNo);

    // Both answers other than 1 are handed back unchanged, and no Update1 may follow them.
    for (const std::int32_t held : {0, -1}) {
        RecordingRecord taken;
        taken.held = held;
        EXPECT_EQ(WriteSavedRow(taken, "L1", "0"), held);
        EXPECT_EQ(taken.calls, (std::vector<std::string>{"UpdateRow"}));
    }
}

TEST(SavedRow, ReportsAFailedWrite)
{
    RecordingRecord record;
    record.failing = "Update1";
    // Here the failed write's 0 is passed on as it is, unlike the -1 of WriteSavedLots.
    EXPECT_EQ(WriteSavedRow(record, "", "0"), 0);
}

}  // namespace
}  // namespace kit
