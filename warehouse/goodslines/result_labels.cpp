#include "warehouse/goodslines/result_labels.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/records/record.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <filesystem>

namespace goodslines {
namespace {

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

std::string formed(const std::string& value, LabelForm form)
{
    switch (form) {
        case LabelForm::Quantity:
            return values::FormatQtyText(value, 1, values::kPartsQty);
        case LabelForm::WorkWord:
            return value == "3" ? "作業済" : "未作業";
        case LabelForm::Whole:
            return platform::vb::IsNumeric(value) ? platform::vb::Format(platform::vb::Val(value), "0") : value;
        case LabelForm::Expiry: {
            std::string date = platform::vb::Trim(value);
            values::NormalizeDateText(date, false);
            values::ReplaceText(date, "/", "");
            return date;
        }
        case LabelForm::Plain:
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
    // Through the program's print road, which says where labels went that
    // no printer took.
    std::int32_t YvPrintLabel() override
    {
        entry(&frame::PrintEngineEntries::YvPrintLabel, "YvPrintLabel");
        return frame::printEngine().YvPrintLabel();
    }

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

void checkRow(const ResultLabelForm& form, const std::vector<std::string>& columns)
{
    if (columns.size() < form.columns)
        throw records::RecordFault(
            "結果ファイルの行が" + std::string(form.rowName) + "の列に足りません: " + std::to_string(columns.size()) +
            " 列（" + std::to_string(form.columns) + " 列が必要です）。印刷対象データを取り直してください。");
}

}  // namespace

LabelPrinter& engineLabelPrinter()
{
    static EnginePrinter printer;
    return printer;
}

std::string ResultLabelRecord(const ResultLabelForm& form, const std::string& orderNo,
                              const std::vector<std::string>& row)
{
    std::string record = field(orderNo);
    for (int memo = 1; memo <= 4; ++memo) record += "," + caption(values::NumberedMemoWord(form.memoKey, memo));
    for (const LabelField& f : form.fields) record += "," + field(formed(row.at(f.column), f.form));
    return record;
}

bool PrintResultLabels(const ResultLabelForm& form, const std::string& orderNo, const std::string& sour,
                       const std::string& sFormat, LabelPrinter& printer)
{
    if (!std::filesystem::is_regular_file(sour)) throw records::RecordFault("結果ファイルを開けません: " + sour);
    // The rows are read whole before the first label, so that a query
    // rewriting the file meanwhile cannot change them.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : frame::QueryResultLines(sour)) rows.push_back(columnsOf(line));
    if (form.checkedFirst)
        for (const auto& row : rows) checkRow(form, row);
    const std::string format = platform::text::cp932(sFormat);
    // As the frame's format loading warns.
    if (!values::PathExists(sFormat)) {
        frame::WarningBox("フォーマットファイルが存在しません！\r" + sFormat);
        return true;
    }
    if (printer.YvSetFmtDbs(format, 0) == -1) return true;
    printer.YvSetFmtDbs(format, 0);
    for (const auto& row : rows) {
        checkRow(form, row);
        printer.YvSetPrintData(platform::text::cp932(ResultLabelRecord(form, orderNo, row)), 1);
        printer.YvPrintLabel();
    }
    return false;
}

std::string printSort(const std::string& callOrder, const std::string& s, bool lots)
{
    std::string order;
    if (callOrder == "1" || callOrder == "4") order = s + ".indexno, ";
    if (callOrder == "2") order = s + ".item_code, ";
    if (callOrder == "3") order = s + ".stock_no, " + s + ".cell_no, ";
    return " ORDER BY " + order + (lots ? "E.indexno, E.subindex" : "A.indexno, A.lotno");
}

}  // namespace goodslines
