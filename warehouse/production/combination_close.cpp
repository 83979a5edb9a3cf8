// The daily close of the mixing lines: the run's copy of the live tables,
// the export rows and the work-history copy of the batches that close in
// the run, and their deletion.
#include "warehouse/production/combination.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <atomic>
#include <chrono>
#include <random>

namespace production {
namespace {

// The columns of the live tables, in their order; the copies add run_key.
constexpr const char* kLineColumns =
    "designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, artname, artbatch, artbatch2, "
    "stockcd, stockname, stockunit, designation, maximum, minimum, tare, weight1, manageid, weightstatus, "
    "workstatus, comment, macid, precedenceway, measureway, destno, workno, status, workflg, stockbatch, lackflg, "
    "checkflg, artflg, pic2b, typeflag";
constexpr const char* kDetailColumns =
    "designationid, indexno, subindexno, orderflg, currentnum, totalnum, artcd, artname, artbatch, artbatch2, "
    "stockcd, stockname, designation, maximum, minimum, tare, manageid, destno, macid, comment, stockbatch, "
    "weight1, workno, workflg, weightstatus, lackflg, checkflg, artflg, pic2b, maketime";

// One close cycle at a time over the server's mixing tables: a session
// lock from the copy to the end of the clean-up, given up with the session
// when the program stops midway. The file database has one writer at a
// time and no second workstation.
const frame::DialectSql kTakeCycle =
    frame::serverOnly("SELECT CASE WHEN pg_try_advisory_lock(hashtext('t_combination_tmp')) THEN 1 ELSE 0 END");
const frame::DialectSql kEndCycle = frame::serverOnly("SELECT pg_advisory_unlock(hashtext('t_combination_tmp'))");
const frame::DialectSql kAnalyzeCopies = frame::serverOnly("ANALYZE t_combination_tmp, t_combination_detail_tmp");
constexpr const char* kOtherCycle = "他の端末で調合実績の日次処理中です。しばらくしてからやり直してください。";

// A row of the copy that is still in the live table x (a run that ran
// after the copy was taken has closed it already).
std::string stillLive(const std::string& x, const std::string& table, bool detail)
{
    return "EXISTS (SELECT 1 FROM " + table + " v WHERE v.designationid = " + x + ".designationid AND v.indexno = " +
           x + ".indexno" + (detail ? " AND v.subindexno = " + x + ".subindexno" : "") + ")";
}

// A run's copy that no close ended (the program stopped in between) goes
// with the first run a day later.
constexpr auto kStaleRun = std::chrono::hours(24);

// The batch of the copy's row x (t_combination_tmp or
// t_combination_detail_tmp) closes in the run: neither the run's copy
// (bound as the one parameter) nor the live lines hold an unfinished line
// of it. Batches are (order, batch) pairs; the open ones are read once for
// the statement.
std::string closes(const std::string& x)
{
    return "NOT EXISTS (SELECT 1 FROM (SELECT u.designationid, u.currentnum FROM t_combination_tmp u WHERE "
           "u.run_key = ? AND COALESCE(u.status, '0') < '2' UNION SELECT l.designationid, l.currentnum FROM "
           "t_combination l WHERE COALESCE(l.status, '0') < '2') o WHERE o.designationid = " +
           x + ".designationid AND o.currentnum = " + x + ".currentnum)";
}

// The material's unit code, of its lowest type when the code is kept under
// several: one export row per result, also for a material missing there.
std::string unitOf(const std::string& x)
{
    return "(SELECT i.unit_code FROM t_item i WHERE i.code = " + x + ".stockcd ORDER BY i.type LIMIT 1)";
}

// The 30 export fields of a result (d) or a line (s), in the host's order.
std::string exportFields(const std::string& x, bool detail)
{
    return x + ".designationid, " + x + ".currentnum, " + x + ".totalnum, " + x + ".orderflg, " + x + ".artcd, " + x +
           ".artname, '' AS e7, '' AS e8, '' AS e9, COALESCE(" + x + ".destno, '') AS destno, " + x + ".artbatch, " +
           x + ".maketime, " + x + ".stockcd, " + x + ".stockname, " + x + ".tare, " + x + ".stockbatch, " +
           unitOf(x) + " AS unit_code, " + x + ".designation, " + x + ".maximum, " + x + ".minimum, " + x +
           ".weight1, " + x + ".workflg, " + x + ".workno, " + x + ".weightstatus, " + x + ".lackflg, " + x +
           ".checkflg, " + x + ".artflg, " + x + ".macid, " + (detail ? x + ".comment" : std::string("''")) +
           " AS comment, '' AS e30";
}

std::string clockKey(std::chrono::system_clock::time_point t)
{
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
    return text;
}

// A key of its own for each run: when it was taken, then enough chance
// that no other workstation's run has it.
std::string newRunKey()
{
    static std::atomic<unsigned> serial{0};
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ ++serial);
    char tail[24];
    std::snprintf(tail, sizeof tail, "%016llx", static_cast<unsigned long long>(random()));
    return clockKey(std::chrono::system_clock::now()) + "-" + tail;
}

}  // namespace

void Cls_Combination::dropSnapshot()
{
    if (run_.empty()) return;
    execute("DELETE FROM t_combination_detail_tmp WHERE run_key = ?", {run_});
    execute("DELETE FROM t_combination_tmp WHERE run_key = ?", {run_});
}

bool Cls_Combination::takeSnapshot()
{
    const char* take = frame::sqlText(kTakeCycle);
    if (run_.empty() && *take && firstField(take, {}) != "1") {
        frame::LogLine(frame::kLogError, kOtherCycle);
        frame::ErrorBox(kOtherCycle);
        return false;
    }
    frame::TransactionScope scope(connection_, frame::Claim::Write);
    if (run_.empty()) {
        run_ = newRunKey();
        const std::string stale = clockKey(std::chrono::system_clock::now() - kStaleRun);
        execute("DELETE FROM t_combination_detail_tmp WHERE run_key < ?", {stale});
        execute("DELETE FROM t_combination_tmp WHERE run_key < ?", {stale});
    } else {
        dropSnapshot();
    }
    execute(std::string("INSERT INTO t_combination_tmp (") + kLineColumns + ", run_key) SELECT " + kLineColumns +
                ", ? FROM t_combination",
            {run_});
    execute(std::string("INSERT INTO t_combination_detail_tmp (") + kDetailColumns + ", run_key) SELECT " +
                kDetailColumns + ", ? FROM t_combination_detail",
            {run_});
    if (!scope.Commit()) {
        endRun();
        return false;
    }
    // The copies fill and empty with every run: the server plans the
    // cycle's statements on what they hold now.
    if (const char* analyze = frame::sqlText(kAnalyzeCopies); *analyze) execute(analyze, {});
    return true;
}

void Cls_Combination::endRun()
{
    if (run_.empty()) return;
    run_.clear();
    if (const char* end = frame::sqlText(kEndCycle); *end) firstField(end, {});
}

std::int32_t Cls_Combination::GetDataForExport(std::int16_t FromDetail)
{
    if (!takeSnapshot()) return records::kFailed;
    if (FromDetail)
        return toResultFile("SELECT " + exportFields("d", true) +
                                " FROM t_combination_detail_tmp d WHERE d.run_key = ? AND " + closes("d") + " AND " +
                                stillLive("d", "t_combination_detail", true) + " ORDER BY d.designationid, d.currentnum, d.orderflg, d.indexno, d.subindexno",
                            {run_, run_});
    return toResultFile("SELECT " + exportFields("s", false) +
                            " FROM t_combination_tmp s WHERE s.run_key = ? AND COALESCE(s.status, '0') >= '2' AND " +
                            closes("s") + " AND " + stillLive("s", "t_combination", false) +
                            " ORDER BY s.designationid, s.currentnum, s.orderflg, s.indexno",
                        {run_, run_});
}

std::int32_t Cls_Combination::BackToHistory(std::int16_t)
{
    if (run_.empty() && !takeSnapshot()) return records::kFailed;
    // Lines at subindex 0, their results at their own subindexno (from 1,
    // so the two never meet); an order's numbers follow those of its
    // earlier mixing history.
    const std::string rows =
        "SELECT s.designationid AS orderno, s.indexno, 0 AS subindex, s.stockcd, s.stockbatch, s.designation, "
        "s.weight1, s.maketime AS orderdate, s.maketime AS realdate, s.status, s.workno, s.artcd, s.artbatch, "
        "s.workflg FROM t_combination_tmp s WHERE s.run_key = ? AND COALESCE(s.status, '0') >= '2' AND " +
        closes("s") + " AND " + stillLive("s", "t_combination", false) +
        " UNION ALL SELECT d.designationid, d.indexno, d.subindexno, d.stockcd, d.stockbatch, s.designation, "
        "d.weight1, s.maketime, d.maketime, '2', d.workno, d.artcd, d.artbatch, d.workflg FROM "
        "t_combination_detail_tmp d LEFT JOIN t_combination_tmp s ON s.run_key = d.run_key AND s.designationid = "
        "d.designationid AND s.indexno = d.indexno AND s.orderflg = d.orderflg WHERE d.run_key = ? AND " +
        closes("d") + " AND " + stillLive("d", "t_combination_detail", true);
    return changed(
        "INSERT INTO t_history (orderno, indexno, subindex, datadate, item_code, item_type, stock_no, cell_no, "
        "mix_no, lotno, denotenum, realnum, orderdate, realdate, sup_dest_code, reason_code, period, groupno, "
        "memo1, memo2, memo3, memo4, procflag, status, typeflag, sag_ku, operateid, goods_code, goods_lotno, "
        "workflg) SELECT r.orderno, r.indexno + COALESCE(h.base, 0), r.subindex, ?, "
        "r.stockcd, '', '', '', '', r.stockbatch, r.designation, r.weight1, r.orderdate, r.realdate, '', '', '', "
        "'', '', '', '', '', '', r.status, '0', '4', r.workno, r.artcd, r.artbatch, r.workflg FROM (" +
            rows +
            ") r LEFT JOIN (SELECT orderno, max(indexno) + 1 AS base FROM t_history WHERE sag_ku = '4' GROUP BY "
            "orderno) h ON h.orderno = r.orderno",
        {frame::NowText(), run_, run_, run_, run_});
}

std::int32_t Cls_Combination::DeleteDataForReport(std::int16_t)
{
    return guarded("DeleteDataForReport", [&]() -> std::int32_t {
        // A clean-up without export or history copy closes what is
        // finished now.
        if (run_.empty() && !takeSnapshot()) return records::kFailed;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t lines =
            changed("DELETE FROM t_combination WHERE EXISTS (SELECT 1 FROM t_combination_tmp s WHERE s.run_key = ? "
                    "AND s.designationid = t_combination.designationid AND s.indexno = t_combination.indexno AND "
                    "COALESCE(s.status, '0') >= '2' AND " +
                        closes("s") + ")",
                    {run_, run_});
        const std::int32_t results = changed(
            "DELETE FROM t_combination_detail WHERE EXISTS (SELECT 1 FROM t_combination_detail_tmp d WHERE "
            "d.run_key = ? AND d.designationid = t_combination_detail.designationid AND d.indexno = "
            "t_combination_detail.indexno AND d.subindexno = t_combination_detail.subindexno AND " +
                closes("d") + ")",
            {run_, run_});
        if (lines < 0 || results < 0) return records::kFailed;
        dropSnapshot();
        if (!scope.Commit()) return records::kFailed;
        endRun();
        return lines + results;
    });
}

}  // namespace production
