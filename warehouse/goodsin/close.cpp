// The goods-in daily close: the snapshot that the result send takes, the
// copy of the chosen lines and lots into the work history, and their
// deletion. The close reads the snapshot and deletes only what it holds,
// so that a line finished after the send stays for the next close. The
// snapshot and how far its close has come are kept in t_input_snapshot,
// never in the object, and each step refuses unless the one before it
// stands. Without a send since the last close the close works on the
// working tables: the history copy takes its own snapshot of them first,
// so that its deletions still take only what it archived, and a clean-up
// without a history copy deletes by Method alone.
#include "warehouse/goodsin/input.h"

#include "row_choice.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

namespace goodsin {
namespace {

using frame::DialectSql;
using frame::SqlParams;

// The columns of t_input and t_input_detail, named, so that the snapshot
// holds each value in its own column whatever order a table was made in.
constexpr const char* kLineColumns =
    "orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, stock_no, cell_no, "
    "mix_no, denotenum, realnum, reason_code, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, status, "
    "procflag, typeflag, realdate, operateid";
constexpr const char* kLotColumns =
    "orderno, indexno, subindex, groupno, orderdate, supply_code, reason_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, realnum, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, status, "
    "typeflag, realdate, operateid, procflag";

// How far the open snapshot's close has come, as t_input_snapshot.stage
// holds it; '-' when no snapshot is open.
struct StageCode {
    Cls_Input::SnapshotStage stage;
    const char* code;
};
constexpr StageCode kStageCodes[] = {{Cls_Input::SnapshotStage::None, "-"},
                                     {Cls_Input::SnapshotStage::Sent, "0"},
                                     {Cls_Input::SnapshotStage::Archived, "1"},
                                     {Cls_Input::SnapshotStage::LinesDeleted, "2"}};
constexpr const char* kSnapshotStage = "SELECT COALESCE(MAX(stage), '-') FROM t_input_snapshot";

std::string stageCode(Cls_Input::SnapshotStage stage)
{
    return kStageCodes[static_cast<std::size_t>(stage)].code;
}

constexpr const char* kSnapshotFailed = "入庫データのスナップショットを作成できませんでした。ログを確認してください。";

// Why a close step that needs the snapshot at stage need refuses at have.
std::string stageRefusal(Cls_Input::SnapshotStage need, Cls_Input::SnapshotStage have)
{
    if (have == Cls_Input::SnapshotStage::None)
        return "送信済みの入庫データがありません。実績を送信してから日次締めを実行してください。"
               "何も履歴に移さず、削除もしていません。";
    if (have < need)
        return "日次締めの前の手順が終わっていないため、実行しません（履歴への移動、入庫データの削除、"
               "入庫明細の削除の順に実行してください）。何も削除していません。";
    return "この手順はこの締めで実行済みです。二重に移したり削除したりしないよう、何もしていません。";
}

const DialectSql kSnapshotTableExists{"SELECT 1 WHERE to_regclass(CAST(? AS text)) IS NOT NULL",
                                      "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"};

// One column of the work history, in the table's order: its name, its
// value on a line (alias a) and on a lot (alias a, nullptr: as on a line),
// and whether only edition YQ writes it. b is the order's highest goods-in
// line number in the history so far; {lines} the line table read.
struct HistoryColumn {
    const char* name;
    const char* line;
    const char* lot = nullptr;
    bool yqOnly = false;
};
// A lot carries its line's instructed quantity: the line's, summed over
// its rows, so that a line held as several rows gives each lot once.
constexpr const char* kLineDenote =
    "(SELECT sum(c.denotenum) FROM {lines} c WHERE c.orderno = a.orderno AND c.indexno = a.indexno)";
constexpr HistoryColumn kHistoryColumns[] = {
    {"orderno", "a.orderno"},
    {"indexno", "a.indexno + coalesce(b.baseno, 0)"},
    {"subindex", "0", "a.subindex"},
    {"datadate", "{now}"},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"stock_no", "a.stock_no"},
    {"cell_no", "a.cell_no"},
    {"mix_no", "a.mix_no"},
    {"lotno", "a.lotno"},
    {"denotenum", "a.denotenum", kLineDenote},
    {"realnum", "a.realnum"},
    {"orderdate", "a.orderdate"},
    {"realdate", "a.realdate"},
    {"sup_dest_code", "a.supply_code"},
    {"reason_code", "a.reason_code"},
    {"period", "a.period"},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    // Edition YQ keeps the further memos of its lines and lots.
    {"memo5", "a.memo5", nullptr, true},
    {"memo6", "a.memo6", nullptr, true},
    {"memo7", "a.memo7", nullptr, true},
    {"memo8", "a.memo8", nullptr, true},
    {"procflag", "a.procflag"},
    {"status", "a.status"},
    {"typeflag", "a.typeflag"},
    {"sag_ku", "'1'"},
    {"operateid", "a.operateid"},
    {"goods_code", "''"},
    {"goods_lotno", "''"},
    {"workflg", "'0'"},
};
static_assert(std::size(kHistoryColumns) == 34);

constexpr const char* kHistoryBase =
    " LEFT JOIN (SELECT orderno, MAX(indexno) AS baseno FROM t_history WHERE sag_ku = '1' GROUP BY orderno) b "
    "ON b.orderno = a.orderno";

bool editionYq()
{
    return frame::program().EditionKey == "YQ";
}

// The columns the edition writes, in order.
bool written(const HistoryColumn& c)
{
    return !c.yqOnly || editionYq();
}

// A condition and the values of its markers, in order.
struct Bound {
    std::string sql;
    SqlParams params;
};

// Method 5 reopens a short finished line for its remainder; its received
// part and lots go to the history first, or they would be lost.
std::string shortFinished(const std::string& row)
{
    return row + ".status >= '3' AND " + row + ".denotenum > " + row + ".realnum AND " +
           frame::forms().notBefore(row + ".realdate", "?");
}

Bound linesToArchive(std::int16_t Method, const std::string& row, const std::string& lines)
{
    if (Method != 5) return {chosenLines(Method, row, lines), {}};
    return {"((" + chosenLines(Method, row, lines) + ") OR (" + shortFinished(row) + "))",
            {frame::SqlValue::timestamp(frame::NowText())}};
}

Bound lotsToArchive(std::int16_t Method, const std::string& row, const std::string& lines)
{
    if (Method != 5) return {chosenLots(Method, row, lines), {}};
    return {"((" + chosenLots(Method, row, lines) + ") OR EXISTS (SELECT 1 FROM " + lines + " r WHERE r.orderno = " +
                row + ".orderno AND r.indexno = " + row + ".indexno AND " + shortFinished("r") + "))",
            {frame::SqlValue::timestamp(frame::NowText())}};
}

// The archiving time as the history holds it: date and time on the server,
// the date alone in the file database.
std::string archivingTime()
{
    const std::string now = frame::NowText();
    return frame::program().serverDialect() ? now : now.substr(0, 10);
}

std::string selectOf(bool lot, const std::string& lines)
{
    std::string out;
    auto add = [&](const HistoryColumn& c) {
        std::string v = lot && c.lot ? c.lot : c.line;
        values::ReplaceText(v, "{lines}", lines);
        values::ReplaceText(v, "{now}", frame::program().serverDialect() ? "CAST(? AS varchar(19))" : "?");
        out += (out.empty() ? "" : ", ") + v;
    };
    for (const HistoryColumn& c : kHistoryColumns)
        if (written(c)) add(c);
    return out;
}

std::string historyColumnList()
{
    std::string out;
    for (const HistoryColumn& c : kHistoryColumns)
        if (written(c)) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// The working row of the table alias row also stands in the snapshot,
// chosen there as well: what a terminal finished after the snapshot stays.
std::string inSnapshot(const std::string& row, bool lot, const std::string& chosen)
{
    const char* key = lot ? " AND s.subindex = " : " AND s.lotno = ";
    return " AND EXISTS (SELECT 1 FROM " + std::string(lot ? kLotsSnapshot : kLinesSnapshot) +
           " s WHERE s.orderno = " + row + ".orderno AND s.indexno = " + row + ".indexno" + key + row +
           (lot ? ".subindex" : ".lotno") + " AND " + chosen + ")";
}

void append(SqlParams& to, const SqlParams& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

const Cls_Input::CloseStep Cls_Input::kCloseSteps[3] = {
    {SnapshotStage::Archived, &Cls_Input::archive},
    {SnapshotStage::LinesDeleted, &Cls_Input::deleteLines},
    {SnapshotStage::None, &Cls_Input::deleteLots},
};

std::string Cls_Input::CopyTableName(const std::string& table, bool snapshot) const
{
    return snapshot ? sqlName(table) + "_tmp" : sqlName(table);
}

Cls_Input::SnapshotStage Cls_Input::snapshotStage() const
{
    const std::string stage = firstField(kSnapshotStage, {});
    for (const StageCode& s : kStageCodes)
        if (stage == s.code) return s.stage;
    throw records::RecordFault("入庫データのスナップショットを確認できません。ログを確認してください。");
}

void Cls_Input::claimStage(SnapshotStage from, SnapshotStage to)
{
    const std::int32_t n =
        to == SnapshotStage::None
            ? changed("DELETE FROM t_input_snapshot WHERE stage = ?", {stageCode(from)})
            : changed("UPDATE t_input_snapshot SET stage = ? WHERE stage = ?", {stageCode(to), stageCode(from)});
    // Two sends at once on the server may each leave their row: both move.
    if (n >= 1) return;
    if (n < 0) throw records::RecordFault("入庫データのスナップショットを確認できません。ログを確認してください。");
    throw records::RecordFault(stageRefusal(from, snapshotStage()));
}

void Cls_Input::takeSnapshot()
{
    const std::int32_t exists = anyRow(frame::sqlText(kSnapshotTableExists), {kLinesSnapshot});
    if (exists < 0) throw records::RecordFault(kSnapshotFailed);
    if (exists == 0) {
        // An installation older than the snapshot tables: make them like the
        // working tables.
        execute(std::string("CREATE TABLE ") + kLinesSnapshot + " AS SELECT * FROM t_input WHERE 1 = 0", {});
        execute(std::string("CREATE TABLE ") + kLotsSnapshot + " AS SELECT * FROM t_input_detail WHERE 1 = 0", {});
    }
    emptySnapshot();
    execute(std::string("INSERT INTO ") + kLinesSnapshot + " (" + kLineColumns + ") SELECT " + kLineColumns +
                " FROM t_input",
            {});
    execute(std::string("INSERT INTO ") + kLotsSnapshot + " (" + kLotColumns + ") SELECT " + kLotColumns +
                " FROM t_input_detail",
            {});
    execute("DELETE FROM t_input_snapshot", {});
    execute("INSERT INTO t_input_snapshot (taken, stage) VALUES (?, ?)",
            {frame::NowText(), stageCode(SnapshotStage::Sent)});
}

void Cls_Input::emptySnapshot()
{
    execute(std::string("DELETE FROM ") + kLinesSnapshot, {});
    execute(std::string("DELETE FROM ") + kLotsSnapshot, {});
}

void Cls_Input::BackupTable(std::int16_t recopy)
{
    guardedAs<bool>("BackupTable", false, [&] {
        keepSnapshot(recopy == 1);
        return true;
    });
}

void Cls_Input::keepSnapshot(bool renew)
{
    frame::TransactionScope scope(connection_);
    const SnapshotStage stage = snapshotStage();
    // A close half done still needs the rows its snapshot holds; a new
    // snapshot would offer its archived lines to the next close again.
    if (stage != SnapshotStage::None && stage != SnapshotStage::Sent)
        throw records::RecordFault(
            "前回の日次締めが途中です。締めを最後まで実行してから、実績を送信してください。何も送信していません。");
    if (stage == SnapshotStage::None || renew) takeSnapshot();
    if (!scope.Commit()) throw records::RecordFault(kSnapshotFailed);
}

std::int32_t Cls_Input::archive(std::int16_t Method, bool)
{
    // The lines and lots of one order are shifted by the same base: both
    // selects read the history before the insert.
    const std::string lines = kLinesSnapshot, lots = kLotsSnapshot;
    const Bound lineRows = linesToArchive(Method, "a", lines), lotRows = lotsToArchive(Method, "a", lines);
    const std::string sql = "INSERT INTO t_history (" + historyColumnList() + ") SELECT " + selectOf(false, lines) +
                            " FROM " + lines + " a" + kHistoryBase + " WHERE " + lineRows.sql + " UNION SELECT " +
                            selectOf(true, lines) + " FROM " + lots + " a" + kHistoryBase + " WHERE " + lotRows.sql;
    SqlParams p{archivingTime()};
    append(p, lineRows.params);
    p.push_back(archivingTime());
    append(p, lotRows.params);
    return changed(sql, p);
}

std::int32_t Cls_Input::deleteLines(std::int16_t Method, bool held)
{
    const std::string lines = held ? kLinesSnapshot : "t_input";
    std::string sql = "DELETE FROM t_input WHERE " + chosenLines(Method, "t_input", lines);
    if (held) sql += inSnapshot("t_input", false, chosenLines(Method, "s", kLinesSnapshot));
    const std::int32_t n = changed(sql, {});
    if (Method == 5) reopenShortLines(held);
    return n;
}

std::int32_t Cls_Input::reopenShortLines(bool held)
{
    std::string sql =
        "UPDATE t_input SET denotenum = denotenum - realnum, realnum = 0, realdate = NULL, status = '0', "
        "operateid = '' WHERE " +
        shortFinished("t_input");
    SqlParams p{frame::SqlValue::timestamp(frame::NowText())};
    if (held) {
        sql += inSnapshot("t_input", false, shortFinished("s"));
        p.push_back(frame::SqlValue::timestamp(frame::NowText()));
    }
    return changed(sql, p);
}

std::int32_t Cls_Input::deleteLots(std::int16_t Method, bool held)
{
    const Bound own = lotsToArchive(Method, "t_input_detail", held ? kLinesSnapshot : "t_input");
    if (!held) return changed("DELETE FROM t_input_detail WHERE " + own.sql, own.params);
    const Bound kept = lotsToArchive(Method, "s", kLinesSnapshot);
    const std::string sql =
        "DELETE FROM t_input_detail WHERE " + own.sql + inSnapshot("t_input_detail", true, kept.sql);
    SqlParams p = own.params;
    append(p, kept.params);
    const std::int32_t n = changed(sql, p);
    // The snapshot ends with the close: a send that reads it afterwards
    // finds nothing to send again.
    emptySnapshot();
    return n;
}

std::int32_t Cls_Input::closeStep(const char* operation, std::int16_t Method, SnapshotStage from)
{
    return guardedAs<std::int32_t>(operation, 0, [&] {
        checkMethod(Method);
        frame::TransactionScope scope(connection_);
        const CloseStep& step = kCloseSteps[static_cast<std::size_t>(from) - 1];
        const bool sent = snapshotStage() != SnapshotStage::None;
        // Without a send the history copy archives the working rows as they
        // are now, through a snapshot of its own that the deletions after it
        // keep to; a deletion without a history copy before it deletes by
        // Method alone.
        if (!sent && from != SnapshotStage::Sent) {
            const std::int32_t n = (this->*step.run)(Method, false);
            return scope.Commit() ? n : records::kFailed;
        }
        if (!sent) takeSnapshot();
        claimStage(from, step.to);
        const std::int32_t n = (this->*step.run)(Method, true);
        return scope.Commit() ? n : records::kFailed;
    });
}

std::int32_t Cls_Input::BackToHistory(std::int16_t Method)
{
    return closeStep("BackToHistory", Method, SnapshotStage::Sent);
}

std::int32_t Cls_Input::DeleteDataForReport(std::int16_t Method)
{
    return closeStep("DeleteDataForReport", Method, SnapshotStage::Archived);
}

std::int32_t Cls_Input::DeleteDetailDataForReport(std::int16_t Method)
{
    return closeStep("DeleteDetailDataForReport", Method, SnapshotStage::LinesDeleted);
}

DailyClose Cls_Input::closeDay(std::int16_t Method)
{
    DailyClose done;
    done.ok = guardedAs<bool>("closeDay", false, [&] {
        checkMethod(Method);
        frame::TransactionScope scope(connection_);
        // A close left half done by the members one by one is finished
        // from the step it stopped at.
        // Without a send since the last close, the close takes the working
        // rows as they are now.
        SnapshotStage stage = snapshotStage();
        if (stage == SnapshotStage::None) {
            takeSnapshot();
            stage = SnapshotStage::Sent;
        }
        std::int32_t* counts[] = {&done.history, &done.lines, &done.lots};
        for (std::size_t i = static_cast<std::size_t>(stage) - 1; i < std::size(kCloseSteps) && scope.ok(); ++i) {
            claimStage(static_cast<SnapshotStage>(i + 1), kCloseSteps[i].to);
            *counts[i] = (this->*kCloseSteps[i].run)(Method, true);
        }
        if (!scope.Commit())
            throw records::RecordFault(
                "入庫データの日次締めを中止しました。入庫データと履歴は締めの前のままです。ログを確認して、"
                "もう一度実行してください。");
        return true;
    });
    return done;
}

}  // namespace goodsin
