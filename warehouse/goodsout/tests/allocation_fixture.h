// What the allocation and shortage-list tests share: a fresh database of the
// parameter's dialect with two warehouses, makers of parts, stock rows and
// demand, and the rows written read back as short texts.
#pragma once

#include "record_fixture.h"

#include "warehouse/goodsout/fact_lack.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace goodsout::testing {

using records::testing::Dialect;
using records::testing::DialectCaseName;
using records::testing::dialectName;
using records::testing::onBothDatabases;

// A quantity as the databases print it ("6.000", "6.0", "6") in one form;
// a text that is no number as it is.
inline std::string numberOf(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // An empty text has to be caught first: strtod stops at its start, which is also its end, so
    // it would otherwise come out as "0". A date such as "2026/02/03" stops at the slash and is
    // returned unchanged.
    if (text.empty() || end != text.c_str() + text.size()) return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    // "%.3f" always prints a point, and the loop above stops at it, so zeros of the whole part
    // survive: "10.000" becomes "10." and then "10".
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 rounds to "-0.000" and is stripped to "-0".
    return s == "-0" ? "0" : s;
}

// Param is a plain Dialect or a tuple of a Dialect and a test case. The base class depends on it,
// so its members are reached through this->.
template <class Param>
class AllocationTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        // Without a database the inserts below would go through a null pointer; derived fixtures
        // repeat this check after calling this SetUp.
        if (!this->db_) return;
        setDecimals(0);
        warehouse("01", "0", "1");
        warehouse("02", "0", "0");
    }
    void setDecimals(int decimals)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads the settings. Opening it truncates the file, so a later call replaces the
        // earlier value.
        std::ofstream(this->root_.ini() / "KSB.ini") << "[SYSTEM]\r\nNUMPRECISION=" << decimals << "\r\n";
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    // The tests expect fifo "0" to pick the oldest stock first, "1" the newest and "2" by cell;
    // with an empty one the run stops.
    void warehouse(const std::string& no, const std::string& fifo, const std::string& outmode) const
    {
        this->db_->exec("INSERT INTO t_stock (stockno, name, fifoflag, outmode, cellflag) VALUES ('" + no + "', '倉庫" +
                        no + "', '" + fifo + "', '" + outmode + "', '1')");
    }
    // The picking order of stockNo governs all stock of the part, also rows lying in other
    // warehouses. A content of "10" means cases of ten, "0" no case quantity.
    void part(const std::string& code, const std::string& stockNo, const std::string& content = "0") const
    {
        this->db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno, content) VALUES ('" + code +
                        "', 'A', '部品" + code + "', '" + stockNo + "', 'C0', " + content + ")");
    }
    // firstIn is a date without a time. Rows of one date get the same hour and so tie, which
    // leaves their order to the cell and lot.
    void stock(const std::string& stockNo, const std::string& cell, const std::string& code, const std::string& lot,
               const std::string& qty, const std::string& firstIn) const
    {
        this->db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES ('" +
            stockNo + "', '" + cell + "', '" + code + "', 'A', '" + lot + "', " + qty + ", '" + firstIn +
            " 08:00:00')");
    }
    // An order line of t_lack waiting for allocation.
    void shortageDemand(const std::string& order, int index, const std::string& code, const std::string& qty) const
    {
        // Sub-number 0 marks the order line itself; the run adds its rows from 1 upwards and turns
        // the line's status from '0' to '2'.
        this->db_->exec(
            "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES ('" +
            order + "', " + std::to_string(index) + ", 0, '" + code + "', 'A', " + qty + ", '0')");
    }
    // A planned goods-out line worked on the PC, open.
    void caseDemand(const std::string& order, int index, const std::string& code, const std::string& qty,
                    const std::string& lot = "") const
    {
        // A case run replaces and renumbers these lines, so the memo carries the original index:
        // it shows which line a new one came from. Procflag '0' means not yet allocated; the lines
        // written by the run carry '1'.
        this->db_->exec(
            "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, item_code, item_type, lotno, "
            "denotenum, realnum, memo1, status, typeflag, procflag) VALUES ('" +
            order + "', " + std::to_string(index) + ", 'G1', '2026-02-01 00:00:00', 'D1', '" + code + "', 'A', '" +
            lot + "', " + qty + ", 0, 'memo" + std::to_string(index) + "', '0', '0', '0')");
    }
    // Returns the number of demand lines handled, 0 when none is open and -1 when the run stopped
    // or failed.
    std::int32_t allocate(std::int16_t mode)
    {
        Cls_FactLack lack;
        return lack.AllowanceMake(mode);
    }
    std::vector<std::string> texts(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : this->db_->query(sql)) {
            std::string s;
            // The separator depends on the text so far, so an empty first field leaves no space,
            // while an empty last one does: "0" and "" give "0 ".
            for (const std::string& f : r) s += (s.empty() ? "" : " ") + f;
            out.push_back(s);
        }
        return out;
    }
    // The allocation rows: "line.sub warehouse/cell/lot quantity stock-left
    // lack".
    std::vector<std::string> allocationRows() const
    {
        std::vector<std::string> out;
        // Stock-left is the item's stock before this row's grant, and lack is quantity minus
        // stock-left. For 12 out of 6 and 10 the rows read 6 16 -10, then 6 10 -4.
        for (const auto& r : this->db_->query(
                 "SELECT indexno, subindexno, stock_no, cell_no, lotno, denotenum, realnum, lacknum, status, "
                 "realdate FROM t_lack WHERE subindexno > 0 ORDER BY orderno, indexno, subindexno"))
            out.push_back(r[0] + "." + r[1] + " " + r[2] + "/" + r[3] + "/" + r[4] + " " + numberOf(r[5]) + " " +
                          numberOf(r[6]) + " " + numberOf(r[7]) + " " + r[8] + " " + r[9]);
        return out;
    }
    // The order lines: "line stock lack status".
    std::vector<std::string> orderLines() const
    {
        std::vector<std::string> out;
        // The lack here is the line's own quantity minus the item's total stock, without earlier
        // lines: needs of 5 and 4 against 16 give -11 and -12.
        for (const auto& r : this->db_->query("SELECT indexno, realnum, lacknum, status FROM t_lack WHERE "
                                              "subindexno = 0 ORDER BY orderno, indexno"))
            out.push_back(r[0] + " " + numberOf(r[1]) + " " + numberOf(r[2]) + " " + r[3]);
        return out;
    }
    // The goods-out lines of an order: "line warehouse/cell/lot denote real
    // status procflag".
    std::vector<std::string> outputLines(const std::string& order) const
    {
        std::vector<std::string> out;
        // The item code is selected last but printed second. Status and procflag are joined
        // without a space, so "51" is status 5 with procflag 1.
        for (const auto& r : this->db_->query(
                 "SELECT indexno, stock_no, cell_no, lotno, denotenum, realnum, status, procflag, item_code FROM "
                 "t_output WHERE orderno = '" +
                 order + "' ORDER BY indexno"))
            out.push_back(r[0] + " " + r[8] + " " + r[1] + "/" + r[2] + "/" + r[3] + " " + numberOf(r[4]) + " " +
                          numberOf(r[5]) + " " + r[6] + r[7]);
        return out;
    }
    // Every row of the tables an allocation may write, in one text, to
    // compare before and after.
    std::string tables() const
    {
        std::string all;
        // The fixed sort orders keep rows that were deleted and written back alike from showing up
        // as a difference.
        for (const char* sql : {"SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno",
                                "SELECT * FROM t_output ORDER BY orderno, indexno, lotno",
                                "SELECT * FROM t_detail ORDER BY stock_no, cellno, item_code, lotno"})
            for (const auto& r : this->db_->query(sql)) {
                // The bar after each field keeps empty fields visible and stops neighbouring
                // values from running together.
                for (const std::string& f : r) all += f + "|";
                all += "\n";
            }
        return all;
    }
};

}  // namespace goodsout::testing
