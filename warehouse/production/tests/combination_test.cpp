// The mixing records on both databases: imported lines, their changes and
// deletions, the progress count, and the expansion writing its lines
// through them.
#include "combination_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace production::testing {
namespace {

// The tests fill the fields of mix_ as a screen would, call one method and read the table back
// through db_. mix_ keeps its fields between calls, so a test clears or sets again what the next
// call must not inherit.
class Mixing : public CombinationTest<Dialect> {
protected:
    // One imported line of order D1.
    std::int32_t addLine(const std::string& material, double quantity, const std::string& itemName = "")
    {
        // Sets the input fields anew for each line, as the object still holds those of the last
        // call. An empty itemName leaves the name to the item master.
        mix_->OrderNo = "D1";
        mix_->OrderNoOut = "S1";
        mix_->OrderDate = "2026/02/03";
        mix_->GoodsCode = "G1";
        mix_->GoodsLotno = "LOT";
        mix_->Item_Code = material;
        mix_->Item_Name = itemName;
        mix_->ItemUnitCode = "01";
        mix_->DenoteNum = quantity;
        // The result is the number of lines written or kFailed, not the line's number; that one is
        // left in IIndex.
        return mix_->AddNew();
    }
    std::vector<std::string> lines() const
    {
        // The target goes through a double and back, so both databases give the same text: 12.5
        // becomes "12.500000" however the column is printed.
        std::vector<std::string> out;
        for (const auto& r : db_->query("SELECT indexno, orderflg, currentnum, totalnum, stockname, artname, "
                                        "measureway, designation, status FROM t_combination ORDER BY indexno"))
            out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + " " + r[5] + " " + r[6] + " " +
                          std::to_string(std::stod(r[7])) + " " + r[8]);
        return out;
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, Mixing, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(Mixing, AddNewNumbersTheLinesOfAnOrderAndTakesNamesFromTheMasters)
{
    // The third argument is the product's weighing way, which comes back as the 3 in both expected
    // lines.
    goods("G1", "1", "3");
    item("M1");
    item("M2");
    // No name is given here, so 原料M1 has to come from the master; the next line brings its own
    // name, which must win over the master's.
    EXPECT_EQ(addLine("M1", 12.5), 1);
    EXPECT_EQ(addLine("M2", 7, "自分の名前"), 1);
    // Both calls returned 1 for one line written, while the number moved on to 2.
    EXPECT_EQ(mix_->IIndex, 2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 1 1 1 原料M1 製品G1 3 12.500000 0",
                                                 "2 2 1 1 自分の名前 製品G1 3 7.000000 0"}));
    // A product missing from the goods is weighed one by one.
    mix_->GoodsName.clear();
    // Only the order, the product and the item name change; the material M2 and the rest still
    // stand from the last addLine.
    mix_->OrderNo = "D2";
    mix_->GoodsCode = "NOPE";
    mix_->Item_Name = "x";
    EXPECT_EQ(mix_->AddNew(), 1);
    EXPECT_EQ(one("SELECT measureway FROM t_combination WHERE designationid = 'D2'"), "0");
}

// The lines the expansion hands over are written column for column: 40
// batches of one material line (more than one statement takes), then, for
// each column a material line's batches share, two lines that differ from
// it in that column alone, followed by one more of it.
TEST_P(Mixing, InsertWritesEveryColumnOfEveryLine)
{
    // Each shared field gets a value that is neither zero nor empty, so a column left out of the
    // write shows up in the comparison.
    MixingLine first;
    first.maketime = "2026-02-03 00:00:00";
    first.artcd = "G1";
    first.artname = "製品G1";
    first.stockcd = "M1";
    first.stockname = "原料M1";
    first.tare = 0.25;
    first.manageid = 3;
    first.designationid = "P1";
    first.orderflg = 2;
    first.workstatus = 2;
    first.comment = "注";
    first.stockunit = "02";
    first.macid = "03";
    first.artbatch2 = "S1";
    first.precedenceway = 1;
    first.measureway = 1;
    first.workno = "op";
    first.totalnum = 40;
    // One change for each column that the batches of a material line share. A new shared column
    // needs an entry here, a value in the base line and a place in the SELECT and in both compared
    // strings, or it goes untested.
    const std::vector<void (*)(MixingLine&)> changes = {
        [](MixingLine& l) { l.maketime = "2026-02-04 00:00:00"; },
        [](MixingLine& l) { l.artcd = "G2"; },
        [](MixingLine& l) { l.artname = "製品G2"; },
        [](MixingLine& l) { l.stockcd = "M2"; },
        [](MixingLine& l) { l.stockname = "原料M2"; },
        [](MixingLine& l) { l.tare = 0.5; },
        [](MixingLine& l) { l.manageid = 4; },
        [](MixingLine& l) { l.designationid = "P2"; },
        [](MixingLine& l) { l.orderflg = 3; },
        [](MixingLine& l) { l.workstatus = 1; },
        [](MixingLine& l) { l.comment = "別"; },
        [](MixingLine& l) { l.stockunit = "01"; },
        [](MixingLine& l) { l.macid = "04"; },
        [](MixingLine& l) { l.totalnum = 9; },
        [](MixingLine& l) { l.artbatch2 = "S2"; },
        [](MixingLine& l) { l.precedenceway = 0; },
        [](MixingLine& l) { l.measureway = 0; },
        [](MixingLine& l) { l.workno = "op2"; },
    };
    std::vector<MixingLine> lines;
    // Takes the line by value, so the caller's line stays as it was, and appends count copies that
    // differ in the per-batch columns only. Batch 1 gets the target 101.125 and the limits 111 and
    // 91.5; these fractions are exact in binary, which lets them be compared as text.
    const auto batches = [&](MixingLine l, int count) {
        for (int n = 1; n <= count; ++n) {
            l.artbatch = "L100-" + std::to_string(n);
            l.designation = 100 + n + 0.125;
            l.maximum = 110.0 + n;
            l.minimum = 90.5 + n;
            // The number runs on over the whole list, across P1 and P2, while currentnum starts
            // again at 1 with each call. Being unique, it lets the query below return the rows in
            // list order.
            l.indexno = static_cast<std::int32_t>(lines.size()) + 1;
            l.currentnum = n;
            lines.push_back(l);
        }
    };
    batches(first, 40);
    // A write that groups neighbouring lines by their shared columns has to notice both the change
    // and the return to the first line. With the 40 batches before it, the loop brings the list to
    // 40 + 18 x 3 = 94 lines.
    for (const auto change : changes) {
        MixingLine l = first;
        change(l);
        batches(l, 2);
        batches(first, 1);
    }
    ASSERT_TRUE(mix_->Insert(lines));
    const auto rows = db_->query(
        "SELECT maketime, artcd, artname, stockcd, stockname, weight1, artbatch, designation, maximum, minimum, tare, "
        "manageid, designationid, orderflg, workstatus, comment, stockunit, macid, indexno, currentnum, totalnum, "
        "artbatch2, precedenceway, measureway, workno, status FROM t_combination ORDER BY indexno, designationid");
    // Has to stop the test when it fails, because the loop below indexes rows by the position in
    // lines.
    ASSERT_EQ(rows.size(), lines.size());
    // Brings a number from either database to six decimals, so 0.25 and 0.250 compare equal.
    const auto figure = [](const std::string& text) { return std::to_string(std::stod(text)); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MixingLine& l = lines[i];
        const auto& r = rows[i];
        // The fields stand in the order of the SELECT list. weight1 and status are expected as 0
        // although the test sets neither: a new line is unweighed and open.
        const std::string want = l.maketime + "|" + l.artcd + "|" + l.artname + "|" + l.stockcd + "|" + l.stockname +
                                 "|" + std::to_string(0.0) + "|" + l.artbatch + "|" + std::to_string(l.designation) +
                                 "|" + std::to_string(l.maximum) + "|" + std::to_string(l.minimum) + "|" +
                                 std::to_string(l.tare) + "|" + std::to_string(l.manageid) + "|" + l.designationid +
                                 "|" + std::to_string(l.orderflg) + "|" + std::to_string(l.workstatus) + "|" +
                                 l.comment + "|" + l.stockunit + "|" + l.macid + "|" + std::to_string(l.indexno) +
                                 "|" + std::to_string(l.currentnum) + "|" + std::to_string(l.totalnum) + "|" +
                                 l.artbatch2 + "|" + std::to_string(l.precedenceway) + "|" +
                                 std::to_string(l.measureway) + "|" + l.workno + "|0";
        // The time is cut to its 19 characters up to the seconds, so a longer form of the
        // timestamp does not matter. The indexes of r follow the SELECT list, and a column put in
        // its middle shifts those after it.
        const std::string got = r[0].substr(0, 19) + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4] + "|" +
                                figure(r[5]) + "|" + r[6] + "|" + figure(r[7]) + "|" + figure(r[8]) + "|" +
                                figure(r[9]) + "|" + figure(r[10]) + "|" + r[11] + "|" + r[12] + "|" + r[13] + "|" +
                                r[14] + "|" + r[15] + "|" + r[16] + "|" + r[17] + "|" + r[18] + "|" + r[19] + "|" +
                                r[20] + "|" + r[21] + "|" + r[22] + "|" + r[23] + "|" + r[24] + "|" + r[25];
        EXPECT_EQ(got, want) << "line " << i;
    }
}

TEST_P(Mixing, AddNewThatFailsHalfWayWritesNothing)
{
    goods("G1");
    item("M1");
    // The batch count rewrite after the insert is refused.
    refuse("refuse_totals", "UPDATE ON t_combination");
    // AddNew first inserts the line and then rewrites the batch counts of the order. The trigger
    // lets the insert through and stops the second step.
    EXPECT_EQ(addLine("M1", 5), records::kFailed);
    // No row is left, so the insert went back with the refused update: both steps belong to one
    // transaction.
    EXPECT_EQ(count("t_combination"), "0");
    // A text too wide for its column is refused before anything is written.
    EXPECT_EQ(addLine(std::string(40, 'M'), 5), records::kFailed);
    EXPECT_EQ(count("t_combination"), "0");
}

TEST_P(Mixing, ALineNumberFreedByADeleteIsNotTakenAgain)
{
    goods("G1");
    item("M1");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(addLine("M1", 1), 1);
    mix_->IIndex = 2;
    EXPECT_EQ(mix_->Delete(), 1);
    EXPECT_EQ(addLine("M1", 1), 1);
    EXPECT_EQ(mix_->IIndex, 4);
    EXPECT_EQ(mix_->NextLineNo("D1"), 5);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"D1/1", "D1/3", "D1/4"}));
}

TEST_P(Mixing, UpdateWritesTheTargetAndStatusOfOneLine)
{
    goods("G1");
    item("M1");
    ASSERT_EQ(addLine("M1", 1), 1);
    ASSERT_EQ(addLine("M1", 1), 1);
    mix_->IIndex = 2;
    mix_->DenoteNum = 3.25;
    mix_->Status = "1";
    EXPECT_EQ(mix_->Update(), 1);
    // No such line exists: Update reports 0 lines written, which callers must tell apart from
    // kFailed.
    mix_->IIndex = 9;
    EXPECT_EQ(mix_->Update(), 0);
    mix_->IIndex = 1;
    mix_->Status = "7";
    EXPECT_EQ(mix_->Update(), records::kFailed);
    EXPECT_EQ(lines()[0], "1 1 1 1 原料M1 製品G1 0 1.000000 0");
    EXPECT_EQ(lines()[1], "2 2 1 1 原料M1 製品G1 0 3.250000 1");
}

// The instruction screen keys its rows by the line number its list gives:
// with two batches of one recipe the recipe place repeats, so a write by it
// would hit another batch's line.
TEST_P(Mixing, TheScreensWritesFindTheirLineAndWaitForTheStatusTheyRead)
{
    line("A", 1, 1, "M1");
    line("A", 2, 1, "M2");
    line("A", 3, 2, "M1");
    line("A", 4, 2, "M2");
    db_->exec("UPDATE t_combination SET orderflg = CASE WHEN stockcd = 'M1' THEN 1 ELSE 2 END");
    mix_->OrderNo = "A";
    ASSERT_EQ(mix_->GetDatList(true), 4);
    const std::string batch2 = resultLines()[3];
    // The last row of the list is batch 2 with line number 4, and the write below takes its key
    // from that row, not from a constant.
    EXPECT_EQ(frame::NthField(batch2, 1, "\t") + " " + frame::NthField(batch2, 16, "\t"), "2 4");
    mix_->IIndex = static_cast<std::int16_t>(std::stoi(frame::NthField(batch2, 16, "\t")));
    mix_->DenoteNum = 42;
    // An empty Status is accepted, unlike an unknown code, and this write is about the target
    // alone.
    mix_->Status.clear();
    // The status the screen read is a condition of the write: the line is changed only while it
    // still has it.
    mix_->LoadedStatus = "0";
    EXPECT_EQ(mix_->Update(), 1);
    // Cut to two characters, because the databases may print the decimals of 42 differently.
    EXPECT_EQ(one("SELECT designation FROM t_combination WHERE designationid = 'A' AND indexno = 4").substr(0, 2),
              "42");
    EXPECT_EQ(one("SELECT count(*) FROM t_combination WHERE designation = 100"), "3");

    // The weighing side takes line 3 after the screen read it as open.
    weigh("A", 3, 50, "1");
    mix_->IIndex = 3;
    // The line now has status 1 while the screen still believes 0, so neither the update nor the
    // delete finds it. Both give 0, since nothing went wrong in the database.
    EXPECT_EQ(mix_->Update(), 0);
    EXPECT_EQ(mix_->Delete(), 0);
    EXPECT_EQ(keys("t_combination").size(), 4u);
    // Read as sent, it goes back to open; an open line goes.
    mix_->LoadedStatus = "1";
    mix_->Status = "0";
    // LoadedStatus is what the line has and Status what it is to get: with 1 read and 0 wanted the
    // write goes through again.
    EXPECT_EQ(mix_->Update(), 1);
    EXPECT_EQ(one("SELECT status FROM t_combination WHERE designationid = 'A' AND indexno = 3"), "0");
    mix_->LoadedStatus = "0";
    mix_->IIndex = 2;
    EXPECT_EQ(mix_->Delete(), 1);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"A/1", "A/3", "A/4"}));
}

// Exactly the codes the status choice offers are written; a line under
// inspection goes on to issued.
TEST_P(Mixing, UpdateTakesTheStatusesTheScreenOffers)
{
    line("A", 1, 1);
    mix_->OrderNo = "A";
    mix_->IIndex = 1;
    mix_->DenoteNum = 100;
    // The rows run one after another on the same line, which passes through 0, 1, 3 and 4. "01"
    // shows that a code has to match as text, not by its number or by a part of it.
    const struct {
        const char* status;
        std::int32_t result;
    } cases[] = {{"0", 1}, {"1", 1}, {"3", 1}, {"4", 1}, {"2", records::kFailed}, {"5", records::kFailed},
                 {"01", records::kFailed}};
    for (const auto& c : cases) {
        mix_->Status = c.status;
        EXPECT_EQ(mix_->Update(), c.result) << c.status;
    }
    // The refused codes came after 4, so finding 4 here shows that they wrote nothing.
    EXPECT_EQ(one("SELECT status FROM t_combination"), "4");
}

// A save writes each line on its own: a line the weighing side took since
// the screen read it is left out and named, the others stand; a line that
// fails takes the whole save back.
TEST_P(Mixing, ASaveLeavesOutTheLinesTakenMeanwhileAndStopsAtAFailure)
{
    for (int i = 1; i <= 4; ++i) line("A", i, 1, "M" + std::to_string(i));
    // The status read is compared with the stored one in this test, so it is set here rather than
    // left to the table's default.
    db_->exec("UPDATE t_combination SET status = '0'");
    weigh("A", 2, 10, "1");
    weigh("A", 4, 10, "1");
    mix_->OrderNo = "A";
    // Builds one step of a save without running it. The steps share mix_, so each has to fill the
    // fields itself at the moment it is called. index, quantity and loaded are captured by value,
    // because target has returned by then.
    const auto target = [this](int index, double quantity, const char* loaded) {
        return [this, index, quantity, loaded] {
            mix_->IIndex = static_cast<std::int16_t>(index);
            mix_->DenoteNum = quantity;
            mix_->Status.clear();
            mix_->LoadedStatus = loaded;
            return mix_->Update();
        };
    };
    // The stored targets in line order, rounded to whole numbers so that both databases give the
    // same text.
    const auto targets = [this] {
        std::vector<std::string> out;
        for (const auto& r : db_->query("SELECT designation FROM t_combination ORDER BY indexno"))
            out.push_back(std::to_string(std::lround(std::stod(r[0]))));
        return out;
    };

    const Cls_Combination::LinesWritten saved =
        mix_->SaveLinesPastTaken({target(1, 11, "0"), target(2, 12, "0"), target(3, 13, "0"), target(4, 14, "0")});
    EXPECT_EQ(saved.result, 0);
    EXPECT_EQ(saved.stoppedAt, 1u);
    EXPECT_EQ(saved.taken, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(targets(), (std::vector<std::string>{"11", "100", "13", "100"}));

    const Cls_Combination::LinesWritten whole = mix_->SaveLinesPastTaken({target(1, 21, "0"), target(2, 22, "1")});
    EXPECT_EQ(whole.result, 1);
    EXPECT_TRUE(whole.taken.empty());
    EXPECT_EQ(targets(), (std::vector<std::string>{"21", "22", "13", "100"}));

    // Status 2 is never the screen's to write: the line fails, and the
    // lines before it go back as well.
    const Cls_Combination::LinesWritten failed = mix_->SaveLinesPastTaken(
        {target(1, 31, "0"), target(2, 32, "0"), [this] {
             // A step that ends in kFailed, not in 0: this is what makes the save go back instead
             // of passing over the line.
             mix_->IIndex = 3;
             mix_->Status = "2";
             return mix_->Update();
         }, target(4, 34, "1")});
    EXPECT_EQ(failed.result, records::kFailed);
    EXPECT_EQ(failed.stoppedAt, 2u);
    EXPECT_EQ(targets(), (std::vector<std::string>{"21", "22", "13", "100"}));
}

TEST_P(Mixing, DeleteOrdTakesTheResultsWithTheLinesOrNothing)
{
    line("D1", 1, 1);
    line("D1", 2, 1);
    line("D2", 1, 1);
    // Both orders get a result row, so the test sees the rows of D1 go and those of D2 stay.
    weighed("D1", 1, 99);
    weighed("D2", 1, 99);
    mix_->OrderNo = "D1";
    EXPECT_FALSE(mix_->CheckOrdStatus());
    refuse("refuse_line_delete", "DELETE ON t_combination");
    EXPECT_EQ(mix_->DeleteOrd(), records::kFailed);
    // The results of D1 are still there after the lines could not be deleted, so both deletions
    // stand or fall together.
    EXPECT_EQ(keys("t_combination_detail"), (std::vector<std::string>{"D1/1/1", "D2/1/1"}));
    // PostgreSQL needs the table's name to drop a trigger, SQLite takes the trigger's name alone.
    db_->exec(db_->dialect() == Dialect::PostgreSQL ? "DROP TRIGGER refuse_line_delete ON t_combination"
                                                    : "DROP TRIGGER refuse_line_delete");
    // DeleteOrd reports success with 0, unlike Delete, which gives the number of lines; compare
    // with kFailed, not with zero.
    EXPECT_EQ(mix_->DeleteOrd(), 0);
    EXPECT_EQ(keys("t_combination"), std::vector<std::string>{"D2/1"});
    EXPECT_EQ(keys("t_combination_detail"), std::vector<std::string>{"D2/1/1"});
    EXPECT_TRUE(mix_->CheckOrdStatus());  // no line left
}

// The screen's order deletion: a started line keeps the whole order with
// its results; an unstarted order goes with its results.
TEST_P(Mixing, DeleteUnstartedOrdKeepsAnOrderWithAStartedLine)
{
    line("D1", 1, 1);
    line("D1", 2, 1);
    line("D2", 1, 1);
    db_->exec("UPDATE t_combination SET status = '0'");
    weigh("D1", 2, 10, "1");
    result("D1", 2, 1, 10);
    mix_->OrderNo = "D1";
    // 0 says that the order was kept, and the checks after it show that neither its open line nor
    // its result row went.
    EXPECT_EQ(mix_->DeleteUnstartedOrd(), 0);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"D1/1", "D1/2", "D2/1"}));
    EXPECT_EQ(keys("t_combination_detail"), std::vector<std::string>{"D1/2/1"});
    mix_->OrderNo = "D2";
    EXPECT_EQ(mix_->DeleteUnstartedOrd(), 1);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"D1/1", "D1/2"}));
    mix_->OrderNo = "NONE";
    EXPECT_EQ(mix_->DeleteUnstartedOrd(), 1) << "nothing to keep";
}

TEST_P(Mixing, TheProgressCountGivesLinesFinishedOpenShortAndTheRate)
{
    // Target 100 with a minimum of 95 for each line. Of the four lines of A1 two get status 2, one
    // status 1 and one stays untouched.
    for (int i = 1; i <= 4; ++i) line("A1", i, 1);
    line("B1", 1, 1);
    line("C1", 1, 1);
    weigh("A1", 1, 100);
    weigh("A1", 2, 90);   // short
    weigh("A1", 3, 50, "1");  // under way
    // Status 3 counts as finished just like 2, which gives C1 its 100 percent.
    weigh("C1", 1, 100, "3");
    ASSERT_EQ(mix_->GetODayNumRepo("", true, false), 3);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"A1\t0\t0\t4\t2\t2\t1\t50.00%\t\t",
                                                       "B1\t0\t0\t1\t0\t1\t0\t0.00%\t\t",
                                                       "C1\t0\t0\t1\t1\t0\t0\t100.00%\t\t"}));
    // Both bounds include the order they name: up to B1 gives A1 and B1, and from B1 gives B1 and
    // C1.
    mix_->EndOrderNo = "B1";
    EXPECT_EQ(mix_->GetODayNumRepo("", true, false), 2);
    mix_->StartOrderNo = "B1";
    // The upper bound is emptied, as it would otherwise still hold and leave B1 alone.
    mix_->EndOrderNo.clear();
    EXPECT_EQ(mix_->GetODayNumRepo("", true, false), 2);
    EXPECT_EQ(resultLines()[0].substr(0, 3), "B1\t");
}

TEST_P(Mixing, TheResultsInquiryFiltersItsGroupsAndLists)
{
    // result() signs its rows with w1, so this person gives the name that the inquiry finds and
    // shows.
    db_->exec("INSERT INTO t_person (id, name) VALUES ('w1', '山田')");
    line("A1", 1, 1, "M1");
    line("A1", 2, 1, "M2");
    line("B1", 1, 1, "M1");
    weighed("A1", 1, 100);
    weighed("A1", 2, 100);
    weighed("B1", 1, 100);
    // The result rows are from 10:01 on this day. With both bounds on it, the end date has to
    // cover the whole day and not just its midnight.
    mix_->SearchDate = "2026-02-03";
    mix_->SearchDate2 = "2026-02-03";
    // Three results make two rows, because the two of A1 fall into one group.
    EXPECT_EQ(mix_->GetDatList(false), 2);
    mix_->Item_Code = "M2";
    ASSERT_EQ(mix_->GetDatList(false), 1);
    EXPECT_EQ(frame::NthField(resultLines()[0], 2, "\t"), "A1");
    // The filters stay in the object, so the material has to be cleared before the next inquiry.
    mix_->Item_Code.clear();
    mix_->UserName = "山";
    mix_->OrderNo = "A1";
    mix_->GoodsCode = "G1";
    mix_->GoodsLotno = "L100-1";
    // Here each result is a row of its own. A part of the name, 山, is enough to find 山田.
    ASSERT_EQ(mix_->GetLotData(), 2);
    EXPECT_EQ(frame::NthField(resultLines()[1], 1, "\t"), "M2");
    EXPECT_EQ(frame::NthField(resultLines()[1], 10, "\t"), "山田");
    // The start now lies after the end date, and an empty range gives 0 rows, not a failure.
    mix_->SearchDate = "2026-02-04";
    EXPECT_EQ(mix_->GetLotData(), 0);
}

TEST_P(Mixing, TheInstructionScreenFindsItsLinesAndLookUps)
{
    goods("G1", "50");
    // H1 is entered in both masters with different names, so the look-up by GetTable below has to
    // choose; the semi-finished goods win.
    db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('H1', 'S', '半製品')");
    db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('H1', 'S', '製品H1')");
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g')");
    // The recipe asks for 7.5 while the line will carry 100, which shows below where the printed
    // figure comes from.
    recipe("G1", "M2", "2", 7.5, "0", 2);
    line("A", 1, 1, "M1");
    line("A", 2, 2, "M2");
    line("B", 1, 1, "M1");
    mix_->OrderNo = "A";
    ASSERT_EQ(mix_->GetDatList(true), 2);
    EXPECT_EQ(frame::NthField(resultLines()[1], 1, "\t") + " " + frame::NthField(resultLines()[1], 5, "\t") + " " +
                  frame::NthField(resultLines()[1], 9, "\t") + " " + frame::NthField(resultLines()[1], 16, "\t"),
              "2 M2 2026/02/03 2");
    EXPECT_EQ(mix_->GetOrdDate(), "2026/02/03");
    EXPECT_EQ(mix_->GetDj(""), 2);
    EXPECT_DOUBLE_EQ(std::stod(mix_->GetBatchNum()), 4);  // 200 over a standard quantity of 50
    // Narrows the print list to batch 2, in which order A has the M2 line alone.
    mix_->CurrentNum = "2";
    ASSERT_EQ(mix_->GetPrintList(), 1);
    EXPECT_EQ(frame::NthField(resultLines()[0], 1, "\t") + " " + frame::NthField(resultLines()[0], 5, "\t"), "M2 g");
    // The figure is the recipe's 7.5, not the target of 100 stored on the line.
    EXPECT_DOUBLE_EQ(std::stod(frame::NthField(resultLines()[0], 7, "\t")), 7.5);
    EXPECT_EQ(mix_->GetTable("G1"), "t_goods");
    EXPECT_EQ(mix_->GetTable("H1"), "t_semigoods");
    EXPECT_EQ(mix_->GetTable("X"), "");
    // The two rows differ only in order number and procflag, so it is procflag that decides
    // whether an order counts as present.
    db_->exec("INSERT INTO t_output (orderno, indexno, item_code, procflag, status) VALUES ('S1', 1, 'M1', '1', '0'), "
              "('S2', 1, 'M1', '0', '0')");
    EXPECT_TRUE(mix_->IsOrderNoExistInOutput("S1"));
    EXPECT_FALSE(mix_->IsOrderNoExistInOutput("S2"));
}

// The expansion writes its mixing lines into the table: numbers, batch
// codes, one management number per material line.
class ExpansionIntoTheTable : public CombinationTest<Dialect> {
protected:
    // G1 of M1 (600) and M2 (400): a batch weight of 1 makes B the order
    // quantity.
    void SetUp() override
    {
        CombinationTest<Dialect>::SetUp();
        // The base may have ended without a database; the rows below need one.
        if (!db_) return;
        goods("G1");
        item("M1");
        item("M2");
        recipe("G1", "M1", "2", 600, "0", 1);
        recipe("G1", "M2", "2", 400, "0", 2);
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, ExpansionIntoTheTable, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(ExpansionIntoTheTable, WritesEveryBatchOfEveryMaterial)
{
    // 2.3 batches make three, the last at 0.3 of the target: 180 of M1 and 120 of M2.
    orderLine("P1", "G1", "2.3", "1");
    ASSERT_EQ(order_->Export("P1", "2026/02/03"), 1);
    std::vector<std::string> rows;
    for (const auto& r : db_->query("SELECT indexno, currentnum, totalnum, stockcd, artbatch, designation, manageid "
                                    "FROM t_combination ORDER BY indexno"))
        rows.push_back(r[0] + " " + r[1] + "/" + r[2] + " " + r[3] + " " + r[4] + " " +
                       std::to_string(std::stod(r[5])) + " " + r[6]);
    // The line numbers run through the batches of one material before the next begins. manageid is
    // shared by the batches of a material line and starts at 0 in an empty table.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1 1/3 M1 L100-1 600.000000 0", "2 2/3 M1 L100-2 600.000000 0",
                        "3 3/3 M1 L100-3 180.000000 0", "4 1/3 M2 L100-1 400.000000 1",
                        "5 2/3 M2 L100-2 400.000000 1", "6 3/3 M2 L100-3 120.000000 1"}));
    // A number taken by mixing lines alone is taken for orders too.
    line("D9", 1, 1);
    order_->OrderNo = "D9";
    EXPECT_TRUE(order_->IsOrderNoExist());
    order_->OrderNo = "D8";
    EXPECT_FALSE(order_->IsOrderNoExist());
}

TEST_P(ExpansionIntoTheTable, ARefusedMixingLineLeavesNothingAndTheOrderOpen)
{
    orderLine("P1", "G1", "2.3", "1");
    // The fifth mixing line is refused.
    refuse("refuse_fifth", "INSERT ON t_combination", "NEW.indexno = 5");
    EXPECT_EQ(order_->Export("P1", "2026/02/03"), 0);
    EXPECT_EQ(count("t_combination"), "0");
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_lack"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product WHERE orderno = 'P1'"), "0");
}

// A second workstation's expansion holds the management numbers with its
// line written but not committed: this expansion waits for it and takes the
// numbers after its, never the same one (PostgreSQL; on the file database
// the write claim serialises the writers).
TEST_P(ExpansionIntoTheTable, TwoExpansionsAtOnceNeverShareAManagementNumber)
{
    if (db_->dialect() != Dialect::PostgreSQL) GTEST_SKIP() << "one writer at a time on the file database";
    orderLine("P1", "G1", "2", "1");
    // A connection of its own, as the lock and the open transaction have to belong to another
    // session than the expansion's.
    platform::testing::TestDatabase::Session workstation(*db_);
    workstation.exec("BEGIN");
    // The lock on which the numbering waits. It belongs to the transaction and is freed by the
    // COMMIT, so the row below is visible by the time the expansion may go on.
    workstation.exec("SELECT pg_advisory_xact_lock(hashtext('t_combination.manageid'), hashtext(''))");
    // Takes number 0 without being visible to others yet. An expansion that did not wait would
    // find the table empty and take 0 as well.
    workstation.exec("INSERT INTO t_combination (designationid, indexno, manageid) VALUES ('Q1', 1, 0)");
    // Written by the thread, so it may be read only after the join.
    std::int32_t result = -1;
    std::thread expansion([&] { result = order_->Export("P1", "2026/02/03"); });
    // Time for the expansion to reach the numbering: without it the expansion
    // reads the numbers after the commit, and the test still holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Must come before the join: the expansion may be waiting for this session's lock, and the two
    // would wait for each other.
    workstation.exec("COMMIT");
    expansion.join();
    ASSERT_EQ(result, 1);
    std::vector<std::string> rows;
    for (const auto& r : db_->query("SELECT designationid, stockcd, min(manageid), max(manageid) FROM t_combination "
                                    "GROUP BY designationid, stockcd ORDER BY designationid, stockcd"))
        rows.push_back(r[0] + " " + r[1] + " " + r[2] + "-" + r[3]);
    // Q1 has no material, hence the two blanks. Equal lowest and highest numbers show that the
    // batches of a material share one.
    EXPECT_EQ(rows, (std::vector<std::string>{"P1 M1 1-1", "P1 M2 2-2", "Q1  0-0"}));
}

// More batches than one statement writes: the numbers follow on, and a
// line refused in a later statement takes the earlier ones with it.
TEST_P(ExpansionIntoTheTable, ManyBatchesTakeTheFollowingNumbersAllOrNone)
{
    // 70 batches of two materials make 140 lines; behind the imported line they take the numbers 2
    // to 141.
    orderLine("P1", "G1", "70", "1");
    line("P1", 1, 1);  // an imported line before the expansion, management number 0
    refuse("refuse_late", "INSERT ON t_combination", "NEW.indexno = 41");
    EXPECT_EQ(order_->Export("P1", "2026/02/03"), 0);
    // Just the imported line is left, although the expansion had 39 lines to write before number
    // 41.
    EXPECT_EQ(count("t_combination"), "1");
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product WHERE orderno = 'P1'"), "0");
    db_->exec(db_->dialect() == Dialect::PostgreSQL ? "DROP TRIGGER refuse_late ON t_combination"
                                                    : "DROP TRIGGER refuse_late");
    ASSERT_EQ(order_->Export("P1", "2026/02/03"), 1);
    const auto rows = db_->query("SELECT indexno, currentnum, totalnum, stockcd, artbatch, manageid FROM "
                                 "t_combination WHERE indexno > 1 ORDER BY indexno");
    ASSERT_EQ(rows.size(), 140u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // i runs through both materials: i = 70 is batch 1 of M2 with line number 72. The imported
        // line holds management number 0, so M1 has 1 and M2 has 2.
        const int batch = static_cast<int>(i % 70) + 1;
        const std::string material = i < 70 ? "M1" : "M2";
        EXPECT_EQ(rows[i][0] + " " + rows[i][1] + "/" + rows[i][2] + " " + rows[i][3] + " " + rows[i][4] + " " +
                      rows[i][5],
                  std::to_string(i + 2) + " " + std::to_string(batch) + "/70 " + material + " L100-" +
                      std::to_string(batch) + " " + (i < 70 ? "1" : "2"))
            << "row " << i;
    }
}

}  // namespace
}  // namespace production::testing
