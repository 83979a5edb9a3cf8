/*
 * Reads the lines of the query result file, or takes lines handed in, and picks tab-separated
 * fields out of them by number.
 */
#include "warehouse/kit/result_rows.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

namespace kit {

std::string ResultRow::field(int n) const
{
    return frame::NthField(line_, n, "\t");
}

std::string FieldOf(const std::string& line, int n)
{
    return ResultRow(line).field(n);
}

std::string FirstResultField(long long count, int n)
{
    const ResultRows rows(count);
    return rows.empty() ? std::string() : rows[0].field(n);
}

// A count of zero or less gives no rows and leaves the file unread, whatever it still holds.
ResultRows::ResultRows(long long count)
    : lines_(count > 0 ? frame::QueryResultLines(frame::program().paths.queryResultFile) : std::vector<std::string>{})
{
}

ResultRows ResultRows::fromLines(std::vector<std::string> lines)
{
    return ResultRows(std::move(lines), 0);
}

}  // namespace kit
