// What every record class of the warehouse program shares: the connection
// and query result file copied when the object is made, statements through
// RunSql with every value bound, byte widths checked before a write, and
// the trap that reports a fault and answers the failure result, and runs
// the operation again when the database refused its transaction for the
// terminals' work on the same rows.
#pragma once

#include "warehouse/frame/database.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// A fault inside an operation: reported through ReportFailure, after which
// the operation answers its failure result.
struct RecordFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The boxes record classes show for a refused or failed write.
inline constexpr const char* kExistsBox = "データが既に存在しています。確認してください。";
inline constexpr const char* kAddFailedBox = "データ追加中エラーが発生しました！";
inline constexpr const char* kUpdateFailedBox = "データ修正中エラーが発生しました！";
inline constexpr const char* kDeleteFailedBox = "データ削除中エラーが発生しました！";

// The failure result of a whole-number operation.
inline constexpr std::int32_t kFailed = -1;

// A value and the column it goes to, with the column's width in CP932
// bytes (a Japanese character counts 2).
struct SizedValue {
    std::string_view column;
    const std::string& value;
    std::size_t bytes;
};

// A text bound for a column of the table a write goes to.
struct ColumnText {
    std::string_view column;
    const std::string& value;
};

// The width of a text column in CP932 bytes, as the table definitions make
// it; 0 for a column of no text width (unknown, or not text).
std::size_t ColumnBytes(std::string_view table, std::string_view column);

// Why a text may not be written to its column: empty when it may.
std::string TextRefusal(std::string_view table, const ColumnText& text);

// The filters of a list: each condition joins the statement with AND only
// when its value is given, and the value is bound to its one marker.
struct Filters {
    std::string sql;
    frame::SqlParams params;
    void add(const std::string& value, std::string_view condition)
    {
        if (value.empty()) return;
        sql += " AND ";
        sql += condition;
        params.push_back(value);
    }
    // A condition on a day (SqlForms::dayAtMost, dayAtLeast): the value's
    // date bound as a timestamp at its midnight; a text that is no date is
    // a fault.
    void addDay(const std::string& value, std::string_view condition)
    {
        if (value.empty()) return;
        sql += " AND ";
        sql += condition;
        params.push_back(frame::SqlValue::timestamp(frame::BoundDateTime(value).value().substr(0, 10) + " 00:00:00"));
    }
};

class RecordBase {
public:
    // The connection the object copied when it was made.
    std::int32_t connection() const { return connection_; }

    // One line's write of a save (AddNew, UpdateRow, DeleteOpenLine and
    // the like): 1 written, 0 nothing matched (a terminal took the line, or
    // it went), anything else failed.
    using LineWrite = std::function<std::int32_t()>;
    struct LinesSaved {
        std::int32_t result = 1;    // 1 every line stands; else the stopping line's answer
        std::size_t stoppedAt = 0;  // the line that stopped the save
    };
    // Every line written or none: the writes run in order inside one
    // transaction on this record's connection (joining a caller's), the
    // first that does not answer 1 stops the save and nothing of it stands.
    // A commit that fails answers -1 at the line after the last.
    LinesSaved SaveLines(const std::vector<LineWrite>& lines);

protected:
    // place: the class's name as failures report it ("Cls_Unit").
    explicit RecordBase(std::string place);

    // The operation's body; a fault it raises is reported and the result
    // is kFailed, or the empty text for operations that answer a text.
    template <class Body>
    std::int32_t guarded(const char* operation, Body body) const
    {
        return trapped<std::int32_t>(operation, kFailed, body);
    }
    template <class Body>
    std::string guardedText(const char* operation, Body body) const
    {
        return trapped<std::string>(operation, {}, body);
    }
    // The same with the operation's own failure result (0 for the
    // operations whose refusal and trapped fault answer differently).
    template <class Result, class Body>
    Result guardedAs(const char* operation, Result failure, Body body) const
    {
        return trapped<Result>(operation, failure, body);
    }

    // Rows into the query result file: the count, or -1.
    std::int32_t toResultFile(std::string_view sql, const frame::SqlParams& params = {}) const;
    // Rows into the query result file padded to their column widths (a
    // header line, then one line per row): the count, or -1.
    std::int32_t toFixedFile(std::string_view sql, const frame::SqlParams& params) const;
    // Runs a statement that changes data: true when it ran.
    bool execute(std::string_view sql, const frame::SqlParams& params) const;
    // Rows the statement changed, or -1.
    std::int32_t changed(std::string_view sql, const frame::SqlParams& params) const;
    // Writes rows (each one row's values) by form, many a statement: true
    // when every statement wrote each of its rows.
    bool writeRows(const frame::RowStatements& form, const std::vector<frame::SqlParams>& rows) const;
    // 1 when the query gives a row, 0 when none, -1 when it failed.
    std::int32_t anyRow(std::string_view sql, const frame::SqlParams& params) const;
    // The warehouse and cell questions many record classes ask: 1 when
    // warehouse stockNo (its cell cellNo) exists, 0 when not, -1 when the
    // look-up failed.
    std::int32_t warehouseExists(const std::string& stockNo) const;
    std::int32_t cellExists(const std::string& stockNo, const std::string& cellNo) const;
    // The first row's fields, tab-separated and trimmed as RunSql's plain
    // buffer gives them; empty for no row and for a failed query.
    std::string firstRow(std::string_view sql, const frame::SqlParams& params) const;
    // Field n (from 1, trimmed) of the first row.
    std::string firstField(std::string_view sql, const frame::SqlParams& params, int n = 1) const;

    // True when every value fits its column; the first that does not is
    // written to the log.
    bool fits(const char* operation, std::initializer_list<SizedValue> values) const;
    // The same by the widths of the table's columns (ColumnBytes), so that
    // each width stands once, in the table definitions.
    bool fits(const char* operation, std::string_view table, std::initializer_list<ColumnText> texts) const;
    // True when every text may be written to its column of table: it fits
    // the column's width in CP932 bytes, on either database, and holds no
    // TAB, CR or LF, which would shift or split the rows of the query
    // result file that screens read by position. The first that may not is
    // refused with an error box naming the field and a log line.
    bool writable(const char* operation, std::string_view table, std::initializer_list<ColumnText> texts) const;
    // A table or column name the program set, checked before it enters a
    // statement's text (letters, digits and '_'); a fault otherwise.
    static const std::string& sqlName(const std::string& name);
    // A whole number read from a field; a fault when it is empty or not one
    // (the field was expected to hold a number).
    static std::int16_t wholeNumber(std::string_view field);
    // A number as the text it is bound as ("12.5", "3").
    static std::string numberText(double value);
    // The same number bound as a decimal, in plain digits (never an
    // exponent), so that it needs no cast beside its marker.
    static frame::SqlValue decimalValue(double value);

    std::int32_t connection_;
    std::string resultFile_;

private:
    // An operation that opens its transaction itself runs again when the
    // database refused it for concurrent work (frame::ConflictTries); one
    // that joins an open transaction runs once, and the transaction's owner
    // runs again.
    template <class Result, class Body>
    Result trapped(const char* operation, Result failure, Body& body) const
    {
        try {
            return frame::RetryConflicts(connection_, [&]() -> Result { return body(); });
        } catch (const std::exception& e) {
            report(operation, e.what());
        } catch (...) {
            report(operation, "unknown fault");
        }
        return failure;
    }
    void report(const char* operation, const std::string& description) const;
    std::string place_;
};

}  // namespace records
