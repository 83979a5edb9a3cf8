#include "warehouse/goodslines/row_choice.h"

#include "warehouse/frame/program.h"
#include "warehouse/records/record.h"
#include "warehouse/values/text.h"

namespace goodslines {
namespace {

// Per method, the lines and the lots it chooses; {a} is the row's alias,
// {lines} the line table of the order tests. Codes compare as texts.
struct MethodRows {
    const char* lines;
    const char* lots;
};
constexpr MethodRows kMethodRows[] = {
    // 1 every row not out on a terminal
    {"{a}.status <> '1'", "{a}.status <> '1'"},
    // 2 every row with a result
    {"{a}.status >= '3'", "{a}.status >= '3'"},
    // 3 the orders with no open line
    {"NOT EXISTS (SELECT 1 FROM {lines} o WHERE o.orderno = {a}.orderno AND o.status < '3')",
     "NOT EXISTS (SELECT 1 FROM {lines} o WHERE o.orderno = {a}.orderno AND o.status < '3')"},
    // 4 the orders with a finished line
    {"EXISTS (SELECT 1 FROM {lines} o WHERE o.orderno = {a}.orderno AND o.status >= '3')",
     "EXISTS (SELECT 1 FROM {lines} o WHERE o.orderno = {a}.orderno AND o.status >= '3')"},
    // 5 the lines finished without shortage. A lot carries its line's
    // instructed quantity, so a lot is never short by its own numbers: it
    // goes with its line.
    {"{a}.status >= '3' AND {a}.denotenum <= {a}.realnum",
     "{a}.status >= '3' AND EXISTS (SELECT 1 FROM {lines} o WHERE o.orderno = {a}.orderno AND "
     "o.indexno = {a}.indexno AND o.status >= '3' AND o.denotenum <= o.realnum)"},
};

std::string filled(std::string text, const std::string& row, const std::string& lines)
{
    values::ReplaceText(text, "{a}", row);
    values::ReplaceText(text, "{lines}", lines);
    return text;
}

}  // namespace

void checkMethod(std::int16_t Method)
{
    if (Method < 1 || Method > static_cast<std::int16_t>(std::size(kMethodRows)))
        throw records::RecordFault(
            "締め方法は 1 から 5 で設定してください（[FACTGETSET] METHODOUT = " + std::to_string(Method) + "）。");
}

std::string chosenLines(std::int16_t Method, const std::string& row, const std::string& lines)
{
    checkMethod(Method);
    return filled(kMethodRows[Method - 1].lines, row, lines);
}

std::string chosenLots(std::int16_t Method, const std::string& row, const std::string& lines)
{
    checkMethod(Method);
    return filled(kMethodRows[Method - 1].lots, row, lines);
}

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

std::string sendWeight(const std::string& column)
{
    if (frame::program().serverDialect()) return "CAST(round(CAST(" + column + " AS numeric), 2) AS varchar(20))";
    return frame::forms().numberText(column, 2);
}

std::string lotPoint(const std::string& row)
{
    return "CAST(" + row + ".indexno AS varchar(10)) || '.' || CAST(" + row + ".subindex AS varchar(10))";
}

}  // namespace goodslines
