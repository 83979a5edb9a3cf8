// The daily close both sides share: the snapshot that the result send
// takes, the copy of the chosen lines and lots into the work history, and
// their deletion. The close reads the snapshot and deletes only what it
// holds, so that a line finished after the send stays for the next close.
// The snapshot and how far its close has come are kept in the side's stage
// table, never in the object, and each step refuses unless the one before
// it stands. Without a send since the last close the close works on the
// working tables: the history copy takes its own snapshot of them first,
// so that its deletions still take only what it archived, and a clean-up
// without a history copy deletes by Method alone.
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/goodslines/row_choice.h"
#include "warehouse/values/text.h"

namespace goodslines {
namespace {

using frame::DialectSql;
using frame::SqlParams;

// The columns of the line and lot tables, named, so that the snapshot
// holds each value in its own column whatever order a table was made in.
constexpr const char* kLineColumns =
    "orderno, groupno, indexno, orderdate, {partner}, lotno, period, item_code, item_type, stock_no, cell_no, "
    "mix_no, denotenum, realnum, reason_code, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, status, "
    "procflag, typeflag, realdate, operateid";
constexpr const char* kLotColumns =
    "orderno, indexno, subindex, groupno, orderdate, {partner}, reason_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, realnum, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, status, "
    "typeflag, realdate, operateid, procflag";

// How far the open snapshot's close has come, as the stage table's stage
// holds it; '-' when no snapshot is open.
struct StageCode {
    GoodsLine::SnapshotStage stage;
    const char* code;
};
constexpr StageCode kStageCodes[] = {{GoodsLine::SnapshotStage::None, "-"},
                                     {GoodsLine::SnapshotStage::Sent, "0"},
                                     {GoodsLine::SnapshotStage::Archived, "1"},
                                     {GoodsLine::SnapshotStage::LinesDeleted, "2"}};
constexpr const char* kSnapshotStage = "SELECT COALESCE(MAX(stage), '-') FROM {stages}";

// The marks of the kinds sent from the open snapshot, each a kind's number
// and its hand-over's code, behind an 'x' that makes the one row of the
// aggregate tell an empty text from a query that failed.
struct HandoverCode {
    GoodsLine::Handover handover;
    char code;
};
constexpr HandoverCode kHandoverCodes[] = {{GoodsLine::Handover::Staged, 'S'}, {GoodsLine::Handover::Done, 'D'}};
constexpr const char* kHandoverMarks = "SELECT 'x' || COALESCE(MAX(sent), '') FROM {stages}";

// The kind's mark in marks, at an even place (its number) with its code after it.
std::size_t markOf(const std::string& marks, std::int16_t kind)
{
    for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
        if (marks[i] == static_cast<char>('0' + kind)) return i;
    return std::string::npos;
}

std::string stageCode(GoodsLine::SnapshotStage stage)
{
    return kStageCodes[static_cast<std::size_t>(stage)].code;
}

constexpr const char* kSnapshotFailed =
    "{work}データのスナップショットを作成できませんでした。ログを確認してください。";
constexpr const char* kSnapshotUnknown = "{work}データのスナップショットを確認できません。ログを確認してください。";

// Why a close step that needs the snapshot at stage need refuses at have.
std::string stageRefusal(GoodsLine::SnapshotStage need, GoodsLine::SnapshotStage have)
{
    if (have == GoodsLine::SnapshotStage::None)
        return "送信済みの{work}データがありません。実績を送信してから日次締めを実行してください。"
               "何も履歴に移さず、削除もしていません。";
    if (have < need)
        return "日次締めの前の手順が終わっていないため、実行しません（履歴への移動、{work}データの削除、"
               "{work}明細の削除の順に実行してください）。何も削除していません。";
    return "この手順はこの締めで実行済みです。二重に移したり削除したりしないよう、何もしていません。";
}

const DialectSql kSnapshotTableExists{"SELECT 1 WHERE to_regclass(?) IS NOT NULL",
                                      "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"};

// One column of the work history, in the table's order: its name, its
// value on a line (alias a) and on a lot (alias a, nullptr: as on a line),
// and whether only edition YQ writes it. b is the order's highest line
// number in the side's history so far; {lines} the line table read,
// {partner} the side's partner column, {lotpartner} a lot's partner.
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
    {"sup_dest_code", "a.{partner}", "{lotpartner}"},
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
    {"sag_ku", "'{kind}'"},
    {"operateid", "a.operateid"},
    {"goods_code", "''"},
    {"goods_lotno", "''"},
    {"workflg", "'0'"},
};
static_assert(std::size(kHistoryColumns) == 34);

constexpr const char* kHistoryBase =
    " LEFT JOIN (SELECT orderno, MAX(indexno) AS baseno FROM t_history WHERE sag_ku = '{kind}' GROUP BY orderno) b "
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

// The archiving time as the history holds it: date and time on the server,
// the date alone in the file database.
std::string archivingTime()
{
    const std::string now = frame::NowText();
    return frame::program().serverDialect() ? now : now.substr(0, 10);
}

std::string selectOf(bool lot, const std::string& lines, const GoodsSide& side)
{
    std::string out;
    auto add = [&](const HistoryColumn& c) {
        std::string v = lot && c.lot ? c.lot : c.line;
        // Edition YQ keeps a lot's own partner.
        if (v == "{lotpartner}") v = editionYq() ? "a.{partner}" : side.lotPartner;
        values::ReplaceText(v, "{lines}", lines);
        values::ReplaceText(v, "{partner}", side.partner);
        values::ReplaceText(v, "{kind}", side.historyKind);
        values::ReplaceText(v, "{now}", "?");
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
std::string inSnapshot(const GoodsSide& side, const std::string& row, bool lot, const std::string& chosen)
{
    const char* key = lot ? " AND s.subindex = " : " AND s.lotno = ";
    return " AND EXISTS (SELECT 1 FROM " + std::string(lot ? side.lotsSnapshot : side.linesSnapshot) +
           " s WHERE s.orderno = " + row + ".orderno AND s.indexno = " + row + ".indexno" + key + row +
           (lot ? ".subindex" : ".lotno") + " AND " + chosen + ")";
}

void append(SqlParams& to, const SqlParams& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// A text of the close with the side's names and word put in.
std::string filled(std::string text, const GoodsSide& side)
{
    values::ReplaceText(text, "{stages}", side.snapshotStages);
    values::ReplaceText(text, "{partner}", side.partner);
    values::ReplaceText(text, "{kind}", side.historyKind);
    values::ReplaceText(text, "{work}", side.work);
    return text;
}

}  // namespace

const GoodsLine::CloseStep GoodsLine::kCloseSteps[3] = {
    {SnapshotStage::Archived, &GoodsLine::archive},
    {SnapshotStage::LinesDeleted, &GoodsLine::deleteLines},
    {SnapshotStage::None, &GoodsLine::deleteLots},
};

std::string GoodsLine::workText(std::string text) const
{
    return filled(std::move(text), side_);
}

GoodsLine::SnapshotStage GoodsLine::snapshotStage() const
{
    const std::string stage = firstField(workText(kSnapshotStage), {});
    for (const StageCode& s : kStageCodes)
        if (stage == s.code) return s.stage;
    throw records::RecordFault(workText(kSnapshotUnknown));
}

std::optional<GoodsLine::SnapshotStage> GoodsLine::closeStage() const
{
    return guardedAs<std::optional<SnapshotStage>>("closeStage", std::nullopt,
                                                   [&]() -> std::optional<SnapshotStage> { return snapshotStage(); });
}

void GoodsLine::claimStage(SnapshotStage from, SnapshotStage to)
{
    const std::int32_t n =
        to == SnapshotStage::None
            ? changed(workText("DELETE FROM {stages} WHERE stage = ?"), {stageCode(from)})
            : changed(workText("UPDATE {stages} SET stage = ? WHERE stage = ?"), {stageCode(to), stageCode(from)});
    // Two sends at once on the server may each leave their row: both move.
    if (n >= 1) return;
    if (n < 0) throw records::RecordFault(workText(kSnapshotUnknown));
    throw records::RecordFault(workText(stageRefusal(from, snapshotStage())));
}

std::string GoodsLine::handoverMarks() const
{
    const std::string row = firstRow(workText(kHandoverMarks), {});
    if (row.empty() || row[0] != 'x') throw records::RecordFault(workText(kSnapshotUnknown));
    return row.substr(1);
}

std::optional<GoodsLine::Handover> GoodsLine::sendHandover(std::int16_t kind)
{
    return guardedAs<std::optional<Handover>>("sendHandover", std::nullopt, [&]() -> std::optional<Handover> {
        checkHandoverKind(kind);
        const std::string marks = handoverMarks();
        const std::size_t at = markOf(marks, kind);
        if (at == std::string::npos) return Handover::None;
        for (const HandoverCode& c : kHandoverCodes)
            if (marks[at + 1] == c.code) return c.handover;
        throw records::RecordFault(workText(kSnapshotUnknown));
    });
}

bool GoodsLine::markHandover(std::int16_t kind, Handover handover)
{
    return guardedAs<bool>("markHandover", false, [&] {
        checkHandoverKind(kind);
        frame::TransactionScope scope(connection_);
        // The rows are held first, so that two sends at once add their
        // marks one after the other.
        const std::int32_t held = changed(workText("UPDATE {stages} SET sent = COALESCE(sent, '')"), {});
        if (held < 0) throw records::RecordFault(workText(kSnapshotUnknown));
        if (held == 0)
            throw records::RecordFault(workText(
                "送信した{work}データのスナップショットがありません。日次締めが先に終わったため、送信済みの印を"
                "残せませんでした。"));
        std::string marks = handoverMarks();
        if (const std::size_t at = markOf(marks, kind); at != std::string::npos) marks.erase(at, 2);
        if (handover != Handover::None) {
            marks += static_cast<char>('0' + kind);
            for (const HandoverCode& c : kHandoverCodes)
                if (c.handover == handover) marks += c.code;
        }
        if (changed(workText("UPDATE {stages} SET sent = ?"), {marks}) < 0 || !scope.Commit())
            throw records::RecordFault(workText(kSnapshotUnknown));
        return true;
    });
}

void GoodsLine::checkHandoverKind(std::int16_t kind)
{
    if (kind < 1 || kind > 9)
        throw records::RecordFault("送信する実績の種類が正しくありません（" + std::to_string(kind) + "）。");
}

void GoodsLine::takeSnapshot()
{
    const std::string lines = side_.lines, lots = side_.lots, linesCopy = side_.linesSnapshot,
                      lotsCopy = side_.lotsSnapshot;
    const std::int32_t exists = anyRow(frame::sqlText(kSnapshotTableExists), {linesCopy});
    if (exists < 0) throw records::RecordFault(workText(kSnapshotFailed));
    if (exists == 0) {
        // An installation older than the snapshot tables: make them like the
        // working tables.
        execute("CREATE TABLE " + linesCopy + " AS SELECT * FROM " + lines + " WHERE 1 = 0", {});
        execute("CREATE TABLE " + lotsCopy + " AS SELECT * FROM " + lots + " WHERE 1 = 0", {});
    }
    emptySnapshot();
    const std::string lineColumns = workText(kLineColumns), lotColumns = workText(kLotColumns) + side_.lotOnlyColumns;
    execute("INSERT INTO " + linesCopy + " (" + lineColumns + ") SELECT " + lineColumns + " FROM " + lines, {});
    execute("INSERT INTO " + lotsCopy + " (" + lotColumns + ") SELECT " + lotColumns + " FROM " + lots, {});
    execute(workText("DELETE FROM {stages}"), {});
    execute(workText("INSERT INTO {stages} (taken, stage, sent) VALUES (?, ?, '')"),
            {frame::NowText(), stageCode(SnapshotStage::Sent)});
}

void GoodsLine::emptySnapshot()
{
    execute(std::string("DELETE FROM ") + side_.linesSnapshot, {});
    execute(std::string("DELETE FROM ") + side_.lotsSnapshot, {});
}

void GoodsLine::BackupTable(std::int16_t recopy)
{
    guardedAs<bool>("BackupTable", false, [&] {
        keepSnapshot(recopy == 1);
        return true;
    });
}

void GoodsLine::keepSnapshot(bool renew)
{
    frame::TransactionScope scope(connection_);
    const SnapshotStage stage = snapshotStage();
    // A close half done still needs the rows its snapshot holds; a new
    // snapshot would offer its archived lines to the next close again.
    if (stage != SnapshotStage::None && stage != SnapshotStage::Sent)
        throw records::RecordFault(
            "前回の日次締めが途中です。締めを最後まで実行してから、実績を送信してください。何も送信していません。");
    // A new snapshot would hold the rows a kind has sent from this one, and
    // send them again.
    if (stage == SnapshotStage::None || (renew && handoverMarks().empty())) takeSnapshot();
    if (!scope.Commit()) throw records::RecordFault(workText(kSnapshotFailed));
}

std::int32_t GoodsLine::archive(std::int16_t Method, bool)
{
    // The lines and lots of one order are shifted by the same base: both
    // selects read the history before the insert.
    const std::string lines = side_.linesSnapshot, lots = side_.lotsSnapshot, base = workText(kHistoryBase);
    const Bound lineRows = linesToArchive(Method, "a", lines), lotRows = lotsToArchive(Method, "a", lines);
    const std::string sql = "INSERT INTO t_history (" + historyColumnList() + ") SELECT " +
                            selectOf(false, lines, side_) + " FROM " + lines + " a" + base + " WHERE " + lineRows.sql +
                            " UNION SELECT " + selectOf(true, lines, side_) + " FROM " + lots + " a" + base +
                            " WHERE " + lotRows.sql;
    SqlParams p{archivingTime()};
    append(p, lineRows.params);
    p.push_back(archivingTime());
    append(p, lotRows.params);
    return changed(sql, p);
}

std::int32_t GoodsLine::deleteLines(std::int16_t Method, bool held)
{
    const std::string table = side_.lines, lines = held ? side_.linesSnapshot : side_.lines;
    std::string sql = "DELETE FROM " + table + " WHERE " + chosenLines(Method, table, lines);
    if (held) sql += inSnapshot(side_, table, false, chosenLines(Method, "s", side_.linesSnapshot));
    const std::int32_t n = changed(sql, {});
    if (Method == 5) reopenShortLines(held);
    return n;
}

// Only a short line the history holds is reopened: one finished short
// after the snapshot keeps its result for the next close, which archives
// what it shipped before it reopens the rest.
std::int32_t GoodsLine::reopenShortLines(bool held)
{
    const std::string table = side_.lines;
    std::string sql = "UPDATE " + table +
                      " SET denotenum = denotenum - realnum, realnum = 0, realdate = NULL, status = '0', "
                      "operateid = '' WHERE " +
                      shortFinished(table);
    SqlParams p{frame::SqlValue::timestamp(frame::NowText())};
    if (held) {
        sql += inSnapshot(side_, table, false, shortFinished("s"));
        p.push_back(frame::SqlValue::timestamp(frame::NowText()));
    }
    return changed(sql, p);
}

std::int32_t GoodsLine::deleteLots(std::int16_t Method, bool held)
{
    const std::string table = side_.lots;
    const Bound own = lotsToArchive(Method, table, held ? side_.linesSnapshot : side_.lines);
    if (!held) return changed("DELETE FROM " + table + " WHERE " + own.sql, own.params);
    const Bound kept = lotsToArchive(Method, "s", side_.linesSnapshot);
    const std::string sql = "DELETE FROM " + table + " WHERE " + own.sql + inSnapshot(side_, table, true, kept.sql);
    SqlParams p = own.params;
    append(p, kept.params);
    const std::int32_t n = changed(sql, p);
    // The snapshot ends with the close: a send that reads it afterwards
    // finds nothing to send again.
    emptySnapshot();
    return n;
}

std::int32_t GoodsLine::closeStep(const char* operation, std::int16_t Method, SnapshotStage from)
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

std::int32_t GoodsLine::BackToHistory(std::int16_t Method)
{
    return closeStep("BackToHistory", Method, SnapshotStage::Sent);
}

std::int32_t GoodsLine::DeleteDataForReport(std::int16_t Method)
{
    return closeStep("DeleteDataForReport", Method, SnapshotStage::Archived);
}

std::int32_t GoodsLine::DeleteDetailDataForReport(std::int16_t Method)
{
    return closeStep("DeleteDetailDataForReport", Method, SnapshotStage::LinesDeleted);
}

DailyClose GoodsLine::closeDay(std::int16_t Method)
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
            throw records::RecordFault(workText(
                "{work}データの日次締めを中止しました。{work}データと履歴は締めの前のままです。ログを確認して、"
                "もう一度実行してください。"));
        return true;
    });
    return done;
}

}  // namespace goodslines
