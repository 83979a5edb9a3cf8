/*
 * Turns the record classes' calls into frame statements on the connection and result file that the
 * constructor copies, and folds the return codes into the small answers callers test. Queries fill
 * either the result file or a local buffer, from which anyRow, firstRow and firstField answer. The
 * text checks take their widths from a table the build generates, looked up through ColumnBytes.
 * SaveLines puts a caller's list of writes into one transaction, so that a stopped save leaves
 * nothing behind.
 */
#include "warehouse/records/record.h"

#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace records {
namespace {

struct ColumnWidth {
    std::string_view table;
    std::string_view column;
    std::size_t bytes;
};

// Written by the build from the table definitions.
constexpr ColumnWidth kColumnWidths[] = {
#include "column_widths.inc"
};

}  // namespace

std::size_t ColumnBytes(std::string_view table, std::string_view column)
{
    for (const ColumnWidth& w : kColumnWidths)
        if (w.table == table && w.column == column) return w.bytes;
    // TextRefusal takes 0 as no limit, while the table form of fits passes it on as the limit,
    // which only an empty text meets.
    return 0;
}

std::string TextRefusal(std::string_view table, const ColumnText& text)
{
    const std::string field = "「" + std::string(table) + "." + std::string(text.column) + "」";
    // Tested before the width, so a text that is both too long and holds a TAB is refused for the
    // TAB.
    if (text.value.find_first_of("\t\r\n") != std::string::npos)
        return field + "にタブか改行が含まれています。取り除いてから保存してください。";
    const std::size_t width = ColumnBytes(table, text.column);
    const std::size_t bytes = platform::text::byteWidth(text.value);
    if (width > 0 && bytes > width)
        return field + "が長すぎます（" + std::to_string(bytes) + "バイト、最大" + std::to_string(width) +
               "バイト）。短くしてから保存してください。";
    return {};
}

RecordBase::RecordBase(std::string place)
    : connection_(frame::program().DbConnection),
      resultFile_(frame::program().paths.queryResultFile),
      place_(std::move(place))
{
}

void RecordBase::report(const char* operation, const std::string& description) const
{
    // Place and operation join as "Cls_Probe.Faulty" in the box title, and the -1 shows as
    // "[No.-1]" before the description.
    frame::ReportFailure(-1, place_ + "." + operation, description, true);
}

std::int32_t RecordBase::toResultFile(std::string_view sql, const frame::SqlParams& params) const
{
    return frame::RunSql(connection_, sql, params, resultFile_, frame::kResultFile);
}

std::int32_t RecordBase::toFixedFile(std::string_view sql, const frame::SqlParams& params) const
{
    return frame::RunSql(connection_, sql, params, resultFile_, frame::kFixedResult);
}

bool RecordBase::execute(std::string_view sql, const frame::SqlParams& params) const
{
    // Only 0 is success, and no row count comes back; a caller that must know whether a row
    // matched uses changed.
    return frame::RunSql(connection_, sql, params, frame::kExecuteOnly, frame::kFixedResult) == 0;
}

std::int32_t RecordBase::changed(std::string_view sql, const frame::SqlParams& params) const
{
    return frame::RunSqlCounted(connection_, sql, params);
}

bool RecordBase::writeRows(const frame::RowStatements& form, const std::vector<frame::SqlParams>& rows) const
{
    // Counts the rows bound since the last statement ran; both callbacks share it.
    std::int32_t inStatement = 0;
    return frame::RunRowStatements(
        form, rows.size(), {},
        [&](std::size_t i, frame::SqlParams& p) {
            // Appended, not assigned, because p gathers the values of several rows for one
            // statement.
            p.insert(p.end(), rows[i].begin(), rows[i].end());
            ++inStatement;
        },
        [&](const std::string& sql, const frame::SqlParams& p) {
            // The exchange also resets the count for the next statement. With 3 rows bound and 2
            // changed the answer is false, and a failure's -1 never equals a count.
            return changed(sql, p) == std::exchange(inStatement, 0);
        });
}

std::int32_t RecordBase::anyRow(std::string_view sql, const frame::SqlParams& params) const
{
    std::string rows;
    const std::int32_t rc = frame::RunSql(connection_, sql, params, rows, frame::kPlainBuffer);
    // Five rows answer 1, and a failure stays -1 so that callers can tell it from "no".
    return rc < 0 ? -1 : rc > 0 ? 1 : 0;
}

std::int32_t RecordBase::warehouseExists(const std::string& stockNo) const
{
    return anyRow("SELECT stockno FROM t_stock WHERE stockno = ?", {stockNo});
}

// A cell exists once it has a slot row in t_total, empty or not.
std::int32_t RecordBase::cellExists(const std::string& stockNo, const std::string& cellNo) const
{
    // One slot row proves the cell, so the query stops at the first.
    return anyRow("SELECT cellno FROM t_total WHERE stock_no = ? AND cellno = ? LIMIT 1", {stockNo, cellNo});
}

std::string RecordBase::firstRow(std::string_view sql, const frame::SqlParams& params) const
{
    std::string rows;
    // No row and a failed query both end here; use anyRow where the difference matters.
    if (frame::RunSql(connection_, sql, params, rows, frame::kPlainBuffer) < 1) return {};
    // Without a line feed find gives npos, and substr then takes the whole text.
    return rows.substr(0, rows.find('\n'));
}

std::string RecordBase::firstField(std::string_view sql, const frame::SqlParams& params, int n) const
{
    return frame::NthField(firstRow(sql, params), n, "\t");
}

bool RecordBase::fits(const char* operation, std::initializer_list<SizedValue> values) const
{
    for (const SizedValue& v : values) {
        // The limit is inclusive: 4 bytes pass for a width of 4, and 5 do not.
        if (platform::text::byteWidth(v.value) <= v.bytes) continue;
        frame::LogLine(frame::kLogError, "【" + place_ + "." + operation + "】" + std::string(v.column) + " が " +
                                             std::to_string(v.bytes) + " バイトを超えています");
        return false;
    }
    return true;
}

bool RecordBase::fits(const char* operation, std::string_view table, std::initializer_list<ColumnText> texts) const
{
    for (const ColumnText& t : texts)
        if (!fits(operation, {{t.column, t.value, ColumnBytes(table, t.column)}})) return false;
    return true;
}

bool RecordBase::writable(const char* operation, std::string_view table, std::initializer_list<ColumnText> texts) const
{
    for (const ColumnText& t : texts) {
        const std::string refusal = TextRefusal(table, t);
        if (refusal.empty()) continue;
        frame::LogLine(frame::kLogError, "【" + place_ + "." + operation + "】" + refusal);
        frame::ErrorBox(refusal);
        // Stops at the first refusal, so one call shows at most one box and the order of texts
        // decides which field it names.
        return false;
    }
    return true;
}

const std::string& RecordBase::sqlName(const std::string& name)
{
    // An empty name never enters the loop, so it has to start as not plain.
    bool plain = !name.empty();
    // The cast matters: isalnum is undefined for a negative char, which bytes of Japanese text can
    // be.
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain) throw RecordFault("テーブル名が正しくありません: " + name);
    return name;
}

std::int16_t RecordBase::wholeNumber(std::string_view field)
{
    const std::size_t b = field.find_first_not_of(' '), e = field.find_last_not_of(' ');
    // For " 12 " b is 1 and e is 2, giving "12"; a field of spaces only becomes empty and faults
    // below.
    const std::string t = b == std::string_view::npos ? std::string() : std::string(field.substr(b, e - b + 1));
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it can't use, so the end check refuses "12a" and
    // "12.5". Parsing as int first lets "40000" fault here instead of wrapping in the cast.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < INT16_MIN || value > INT16_MAX)
        throw RecordFault("数値ではありません: [" + t + "]");
    return static_cast<std::int16_t>(value);
}

std::string RecordBase::numberText(double value)
{
    char text[32];
    // Fifteen significant digits drop binary noise: 0.1 + 0.2 gives "0.3".
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

frame::SqlValue RecordBase::decimalValue(double value)
{
    std::string text = numberText(value);
    // %g switches to an exponent below 0.0001 and from 1e15 up.
    if (text.find_first_of("eE") != std::string::npos) {
        // Room for the largest double: 309 digits, a point, 15 decimals and a sign.
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.15f", value);
        text = fixed;
        // 0.00001 arrives as "0.000010000000000" and leaves as "0.00001". The point is still
        // there, so zeros of the whole part are never erased; 1e15 keeps them and loses only its
        // bare point.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return frame::SqlValue::decimal(text);
}

RecordBase::LinesSaved RecordBase::SaveLines(const std::vector<LineWrite>& lines)
{
    LinesSaved saved;
    frame::TransactionScope scope(connection_, frame::Claim::Write);
    // The index is the answer's own field: if the second of three lines answers 0, the caller gets
    // result 0 and stoppedAt 1.
    for (; saved.stoppedAt < lines.size(); ++saved.stoppedAt) {
        saved.result = lines[saved.stoppedAt]();
        // A write can answer 1 after a statement of its own failed; the
        // scope knows.
        if (saved.result == 1 && !scope.ok()) saved.result = kFailed;
        if (saved.result != 1) return saved;  // the scope rolls back
    }
    if (!scope.Commit()) saved.result = kFailed;
    return saved;
}

}  // namespace records
