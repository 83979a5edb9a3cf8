// What the mixing tests share: the mixing record object on the program's
// connection, and the weighing side, which writes lines' results and
// result rows over a connection of its own.
#pragma once

#include "production_fixture.h"
#include "warehouse/production/combination.h"

#include <memory>
#include <string>
#include <vector>

namespace production::testing {

// The tested calls run through mix_ or order_ and the helpers through db_, so a test reads back
// what really reached the tables. order_ is handed mix_ as the place for its mixing lines, so an
// Export writes them into t_combination. The helpers paste their arguments into SQL text, which
// therefore must hold no single quotes.
template <class Param>
class CombinationTest : public ProductionTest<Param> {
protected:
    // The base goes first because db_ and order_ come from it. With no db_ the method ends before
    // mix_ is made, so a derived SetUp has to test db_ again before it adds rows.
    void SetUp() override
    {
        ProductionTest<Param>::SetUp();
        if (!this->db_) return;
        mix_ = std::make_unique<Cls_Combination>();
        // order_ gets the bare pointer and mix_ keeps the ownership, so the object has to outlive
        // each expansion.
        this->order_->setMixingLines(mix_.get());
    }
    void TearDown() override
    {
        // Given up before the base takes its own side down; no expansion may run after this.
        mix_.reset();
        ProductionTest<Param>::TearDown();
    }

    // An instruction line as the expansion or import leaves it (status '0').
    void line(const std::string& order, int index, int batch, const std::string& material = "M1",
              double target = 100) const
    {
        // status is not among the columns, so the table's default decides it. orderflg repeats the
        // line number and totalnum is a fixed 2: line("A", 3, 2) gives orderflg 3, batch 2 of 2,
        // code L100-2, target 100 and limits 105 and 95.
        this->db_->exec(
            "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, "
            "artname, artbatch, artbatch2, stockcd, stockname, stockunit, designation, maximum, minimum, tare, "
            "workno) VALUES ('" +
            order + "', " + std::to_string(index) + ", " + std::to_string(batch) + ", 2, " + std::to_string(index) +
            ", '2026-02-03 08:00:00', 'G1', '製品G1', 'L100-" + std::to_string(batch) + "', '" + order + "', '" +
            material + "', '原料" + material + "', '01', " + std::to_string(target) + ", " +
            std::to_string(target + 5) + ", " + std::to_string(target - 5) + ", 0.5, 'op')");
    }
    // The weighing side: a line weighed (status '2' unless told), and its
    // result row.
    void weigh(const std::string& order, int index, double weight, const std::string& status = "2") const
    {
        // Changes a line that is already there; a wrong number matches no row and raises no error.
        this->db_->exec("UPDATE t_combination SET status = '" + status + "', weight1 = " + std::to_string(weight) +
                        ", stockbatch = 'S" + std::to_string(index) + "', workflg = '0' WHERE designationid = '" +
                        order + "' AND indexno = " + std::to_string(index));
    }
    void result(const std::string& order, int index, int sub, double weight) const
    {
        // The row is copied from the instruction line, so without that line nothing is inserted
        // and no error shows. sub also forms the minute, 1 giving 10:01:00, which keeps it to one
        // digit.
        this->db_->exec(
            "INSERT INTO t_combination_detail (designationid, indexno, subindexno, orderflg, currentnum, totalnum, "
            "artcd, artname, artbatch, artbatch2, stockcd, stockname, designation, maximum, minimum, tare, destno, "
            "macid, comment, stockbatch, weight1, workno, workflg, maketime) SELECT designationid, indexno, " +
            std::to_string(sub) +
            ", orderflg, currentnum, totalnum, artcd, artname, artbatch, artbatch2, stockcd, stockname, "
            "designation, maximum, minimum, tare, destno, macid, 'r', 'R" +
            std::to_string(sub) + "', " + std::to_string(weight) +
            ", 'w1', '0', '2026-02-03 10:0" + std::to_string(sub) +
            ":00' FROM t_combination WHERE designationid = '" + order + "' AND indexno = " + std::to_string(index));
    }
    // A line weighed once, finished.
    void weighed(const std::string& order, int index, double weight) const
    {
        weigh(order, index, weight);
        result(order, index, 1, weight);
    }
    // "order/line" of the live lines, or "order/line/sub" of the results.
    std::vector<std::string> keys(const std::string& table) const
    {
        // Decides whether the third column is selected and read; r[2] exists for the results table
        // alone.
        const bool detail = table == "t_combination_detail";
        std::vector<std::string> out;
        for (const auto& r : this->db_->query("SELECT designationid, indexno" +
                                              std::string(detail ? ", subindexno" : "") + " FROM " + table +
                                              " ORDER BY designationid, indexno" + (detail ? ", subindexno" : "")))
            out.push_back(r[0] + "/" + r[1] + (detail ? "/" + r[2] : ""));
        return out;
    }
    // The mixing history as "order/number/sub status item realnum".
    std::vector<std::string> history() const
    {
        // sag_ku closes each string. realnum loses its fraction, so 99.9 reads as 99.
        std::vector<std::string> out;
        for (const auto& r : this->db_->query("SELECT orderno, indexno, subindex, status, item_code, realnum, "
                                              "sag_ku FROM t_history ORDER BY orderno, indexno, subindex"))
            out.push_back(r[0] + "/" + r[1] + "/" + r[2] + " " + r[3] + " " + r[4] + " " +
                          std::to_string(static_cast<int>(std::stod(r[5]))) + " " + r[6]);
        return out;
    }

    std::unique_ptr<Cls_Combination> mix_;
};

}  // namespace production::testing
