// The goods-in result labels: the print query of an order's received lots
// or lines in their fixed column layouts, and one label per lot row through
// the print engine.
#include "warehouse/goodsin/input.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace goodsin {
namespace {

using goodslines::Master;

constexpr std::size_t kLotColumns = 36;
constexpr std::size_t kLotColumnsYq = 39;

bool editionYq()
{
    return frame::program().EditionKey == "YQ";
}

std::string joined(const std::vector<std::string>& columns)
{
    std::string all;
    for (const std::string& c : columns) all += (all.empty() ? "" : ", ") + c;
    return all;
}

// The lots layout; s is the line (A) for planned lots, the lot (E) for
// urgent lots.
std::string lotColumns(const std::string& s, bool urgent, bool yq, Master master)
{
    const std::string empty = "''";
    std::vector<std::string> c = {s + ".item_code",
                                  s + ".item_type",
                                  "B.name",
                                  frame::forms().numberText("E.realnum", yq ? 0 : 3),
                                  s + ".supply_code",
                                  "C.name",
                                  "E.stock_no",
                                  "E.cell_no",
                                  s + ".reason_code",
                                  "D.name",
                                  yq && !urgent ? "A.period" : "E.period",
                                  s + ".memo1",
                                  s + ".memo2",
                                  s + ".memo3",
                                  s + ".memo4",
                                  s + ".mix_no",
                                  s + ".indexno",
                                  s + ".status",
                                  empty,
                                  s + ".procflag",
                                  s + ".procflag",
                                  empty,
                                  empty,
                                  s + ".procflag",
                                  empty,
                                  s + ".groupno",
                                  frame::forms().dateKey(s + ".realdate"),
                                  "E.lotno",
                                  "B.memo1",
                                  empty,
                                  empty,
                                  empty,
                                  empty,
                                  "E.subindex",
                                  frame::forms().numberText(s + ".denotenum", 3)};
    if (yq)
        c.push_back(s + ".memo5");
    else
        c.push_back(master == Master::Item ? frame::forms().numberText("B.content", 2) : "'0.0'");
    if (yq)
        for (const char* m : {".memo6", ".memo7", ".memo8"}) c.push_back(s + m);
    return joined(c);
}

std::string lineColumns(bool finished)
{
    const std::string empty = "''";
    return joined({"A.item_code",
                   "A.item_type",
                   "B.name",
                   frame::forms().numberText(finished ? "A.realnum" : "A.denotenum", 3),
                   "A.supply_code",
                   "C.name",
                   "A.stock_no",
                   "A.cell_no",
                   "A.reason_code",
                   "D.name",
                   "A.period",
                   "A.memo1",
                   "A.memo2",
                   "A.memo3",
                   "A.memo4",
                   "A.mix_no",
                   "A.indexno",
                   "A.status",
                   empty,
                   "A.procflag",
                   "A.procflag",
                   empty,
                   empty,
                   "A.procflag",
                   frame::forms().dateKey(finished ? "A.realdate" : "A.orderdate"),
                   "A.groupno",
                   "A.lotno"});
}

// The master, supplier and reason of the line or lot s. Parts are joined on
// code and type: a part code kept under two types is two parts, and each
// lot is one label.
std::string masterJoins(const std::string& s, Master master)
{
    std::string b = std::string(" LEFT JOIN ") + goodslines::masterTable(master) + " B ON B.code = " + s + ".item_code";
    if (master == Master::Item) b += " AND B.type = " + s + ".item_type";
    return b + " LEFT JOIN t_supply C ON C.code = " + s + ".supply_code LEFT JOIN t_reason D ON D.code = " + s +
           ".reason_code";
}

// A lot of a planned line meets one row of its line: the row of its own lot
// when the line is split by lot, else the line's first row; so a split line
// prints each lot once.
constexpr const char* kLotsLine =
    " FROM t_input_detail E JOIN t_input A ON A.orderno = E.orderno AND A.item_code = E.item_code "
    "AND A.indexno = E.indexno AND A.typeflag = '0' AND A.lotno = coalesce("
    "(SELECT min(A2.lotno) FROM t_input A2 WHERE A2.orderno = E.orderno AND A2.indexno = E.indexno "
    "AND A2.item_code = E.item_code AND A2.typeflag = '0' AND A2.lotno = E.lotno), "
    "(SELECT min(A3.lotno) FROM t_input A3 WHERE A3.orderno = E.orderno AND A3.indexno = E.indexno "
    "AND A3.item_code = E.item_code AND A3.typeflag = '0'))";

// The sort of the warehouse's call order; the columns after it only make
// the order of equal rows the same on both databases.
std::string sortOf(const std::string& callOrder, const std::string& s, bool lots)
{
    std::string order;
    if (callOrder == "1" || callOrder == "4") order = s + ".indexno, ";
    if (callOrder == "2") order = s + ".item_code, ";
    if (callOrder == "3") order = s + ".stock_no, " + s + ".cell_no, ";
    return " ORDER BY " + order + (lots ? "E.indexno, E.subindex" : "A.indexno, A.lotno");
}

// A result label has no repeat slots, so the engine reads its record into
// a batch row, where a quoted field ends at its first lone quote and two
// quotes stand for one: a quote inside a value goes twice, and the lot or
// name keeps it instead of the label being refused.
std::string quotesDoubled(std::string_view text)
{
    std::string value(text);
    values::ReplaceText(value, "\"", "\"\"");
    return value;
}

// A caption, in plain quotes.
std::string caption(std::string_view text)
{
    return "\"" + quotesDoubled(text) + "\"";
}

// One field of a record. The blank before the closing quote follows the one
// rule of every print record, asked of the value with a plain letter in
// each quote's place.
std::string field(std::string_view text)
{
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), '"', 'x');
    const bool blank = values::QuotePrintField(plain).size() > plain.size() + 2;
    return "\"" + quotesDoubled(text) + (blank ? " \"" : "\"");
}

enum class Form { Plain, Quantity, WorkWord, Expiry, Whole };
struct FieldRule {
    std::size_t column;
    Form form;
};
// Fields 6 to 33 of the record, from the lots layout.
constexpr std::array<FieldRule, 28> kLotFields{{
    {6, Form::Plain},    {7, Form::Plain},  {0, Form::Plain},     {1, Form::Plain},  {2, Form::Plain},
    {3, Form::Quantity}, {11, Form::Plain}, {17, Form::WorkWord}, {5, Form::Plain},  {4, Form::Plain},
    {8, Form::Plain},    {9, Form::Plain},  {10, Form::Expiry},   {12, Form::Plain}, {13, Form::Plain},
    {14, Form::Plain},   {15, Form::Plain}, {16, Form::Plain},    {18, Form::Plain}, {25, Form::Plain},
    {26, Form::Plain},   {27, Form::Plain}, {28, Form::Plain},    {29, Form::Plain}, {30, Form::Plain},
    {31, Form::Plain},   {32, Form::Plain}, {33, Form::Plain},
}};
constexpr std::array<FieldRule, 4> kYqMemoFields{
    {{35, Form::Plain}, {36, Form::Plain}, {37, Form::Whole}, {38, Form::Whole}}};
constexpr std::array<FieldRule, 2> kQuantityFields{{{34, Form::Quantity}, {35, Form::Quantity}}};

std::string formed(const std::string& value, Form form)
{
    switch (form) {
        case Form::Quantity:
            return values::FormatQtyText(value, 1, values::kPartsQty);
        case Form::WorkWord:
            return value == "3" ? "作業済" : "未作業";
        case Form::Whole:
            return platform::vb::IsNumeric(value) ? platform::vb::Format(platform::vb::Val(value), "0") : value;
        case Form::Expiry: {
            std::string date = platform::vb::Trim(value);
            values::NormalizeDateText(date, false);
            values::ReplaceText(date, "/", "");
            return date;
        }
        case Form::Plain:
            break;
    }
    return value;
}

std::vector<std::string> columnsOf(const std::string& row)
{
    std::vector<std::string> columns;
    std::size_t from = 0;
    for (std::size_t tab = row.find('\t'); tab != std::string::npos; tab = row.find('\t', from)) {
        columns.push_back(row.substr(from, tab - from));
        from = tab + 1;
    }
    columns.push_back(row.substr(from));
    return columns;
}

class EnginePrinter final : public LabelPrinter {
public:
    std::int32_t YvSetFmtDbs(const std::string& path, std::int32_t printer) override
    {
        return entry(&frame::PrintEngineEntries::YvSetFmtDbs, "YvSetFmtDbs")(path.c_str(), printer);
    }
    std::int32_t YvSetPrintData(const std::string& record, std::int32_t method) override
    {
        return entry(&frame::PrintEngineEntries::YvSetPrintData, "YvSetPrintData")(record.c_str(), method);
    }
    std::int32_t YvPrintLabel() override { return entry(&frame::PrintEngineEntries::YvPrintLabel, "YvPrintLabel")(); }

private:
    // The engine's typed entry; a fault when the engine is not loaded or
    // lacks it, which the record base reports.
    template <class Entry>
    static Entry entry(Entry frame::PrintEngineEntries::*member, const char* name)
    {
        Entry call = frame::printEngine().entries().*member;
        if (!call) throw records::RecordFault(std::string("印刷エンジンに ") + name + " がありません");
        return call;
    }
};

}  // namespace

LabelPrinter& engineLabelPrinter()
{
    static EnginePrinter printer;
    return printer;
}

std::int32_t Cls_Input::GetPrintList(bool OpFlg, bool detail, bool emergent)
{
    return guardedAs<std::int32_t>("GetPrintList", 0, [&] {
        const Master master = GetTargetTable();
        const bool yq = editionYq();
        const bool urgentLots = detail && emergent;
        const std::string s = urgentLots ? "E" : "A";
        std::string sql;
        frame::SqlParams p{OrderNo};
        if (detail) {
            sql = "SELECT " + lotColumns(s, urgentLots, yq, master) +
                  (urgentLots ? std::string(" FROM t_input_detail E") : std::string(kLotsLine)) +
                  masterJoins(s, master) + " WHERE E.orderno = ? AND " + s + ".status >= '3' AND " + s +
                  ".typeflag = '" + (urgentLots ? goodslines::kUrgentLine : goodslines::kPlannedLine) + "'";
            if (IIndex > 0) {
                sql += " AND E.indexno = ?";
                p.push_back(line());
            } else if (IIndex == -1) {
                std::string markers;
                for (std::int16_t n : listedLines()) {
                    markers += markers.empty() ? "?" : ", ?";
                    p.push_back(std::to_string(n));
                }
                sql += " AND E.indexno IN (" + markers + ")";
            }
        } else {
            sql = "SELECT " + lineColumns(OpFlg) + " FROM t_input A" + masterJoins("A", master) +
                  " WHERE A.orderno = ? AND A.status " + (OpFlg ? ">=" : "<") + " '3' AND A.typeflag = '0'";
        }
        return toResultFile(sql + sortOf(GetInCallOut(false), s, detail), p);
    });
}

bool Cls_Input::PrintFact(const std::string& Sour, const std::string& sFormat, LabelPrinter& printer)
{
    return guardedAs<bool>("PrintFact", false, [&] {
        if (!std::filesystem::is_regular_file(Sour)) throw records::RecordFault("結果ファイルを開けません: " + Sour);
        const std::vector<std::string> rows = frame::QueryResultLines(Sour);
        const std::string format = platform::text::cp932(sFormat);
        // As the frame's format loading warns.
        if (!values::PathExists(sFormat)) {
            frame::WarningBox("フォーマットファイルが存在しません！\r" + sFormat);
            return true;
        }
        if (printer.YvSetFmtDbs(format, 0) == -1) return true;
        printer.YvSetFmtDbs(format, 0);
        std::string head = field(OrderNo);
        for (int memo = 1; memo <= 4; ++memo) head += "," + caption(values::NumberedMemoWord("INPUTMEMO", memo));
        const bool yq = editionYq();
        for (const std::string& row : rows) {
            const std::vector<std::string> c = columnsOf(row);
            if (c.size() < (yq ? kLotColumnsYq : kLotColumns))
                throw records::RecordFault("結果ファイルの行が入庫ロットの列に足りません: " + std::to_string(c.size()));
            std::string record = head;
            auto add = [&](const FieldRule& r) { record += "," + field(formed(c[r.column], r.form)); };
            for (const FieldRule& r : kLotFields) add(r);
            if (yq)
                for (const FieldRule& r : kYqMemoFields) add(r);
            for (const FieldRule& r : kQuantityFields) add(r);
            printer.YvSetPrintData(platform::text::cp932(record), 1);
            printer.YvPrintLabel();
        }
        return false;
    });
}

}  // namespace goodsin
