#include "warehouse/stores/cell_generation.h"

#include "cell_rows.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/values/messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace stores {
namespace {

using values::kDigitsOnly;
using values::kRequired;
constexpr const char* kTwoDigitRange = "入力データが範囲01-99を超えました！";
constexpr const char* kOneDigitRange = "入力データが範囲1-9を超えました！";
// Banks above the field's digits: the dialog words it as the sum with the
// start bank, which 0 or 1 keeps within two digits either way.
constexpr const char* kBankSumRange = "【開始棚番号＋最大棚数】入力データが範囲1-99を超えました！";
constexpr const char* kTooManyCells = "棚番の数が20000を超えました！";

// The dimension fields in the order the dialog checks them, with the range
// message of each and the highest count its digits allow.
struct DimensionRule {
    DimensionField field;
    std::string DimensionTexts::*text;
    const char* rangeMessage;  // a count of 0 or less
    const char* aboveMessage;  // a count above its digits
    int highest;
};
constexpr std::array<DimensionRule, 4> kRules = {{
    {DimensionField::MaxBank, &DimensionTexts::maxBank, kTwoDigitRange, kBankSumRange, 99},
    {DimensionField::MaxBay, &DimensionTexts::maxBay, kOneDigitRange, kOneDigitRange, 9},
    {DimensionField::MaxLevel, &DimensionTexts::maxLevel, kTwoDigitRange, kTwoDigitRange, 99},
    {DimensionField::MaxMix, &DimensionTexts::maxMix, kOneDigitRange, kOneDigitRange, 9},
}};

// Vertical stores have two digits for bays; the message stays the one of
// the field.
int highestOf(const DimensionRule& rule, const std::string& type)
{
    return rule.field == DimensionField::MaxBay && type == "1" ? 99 : rule.highest;
}

long wholeOrZero(const std::string& text)
{
    if (!platform::vb::IsNumeric(text)) return 0;
    const double v = platform::vb::Val(text);
    return std::fabs(v) > 1e9 ? (v < 0 ? -1000000000L : 1000000000L) : std::lround(v);
}

// Where the focus goes when the count is too high, by type.
std::optional<DimensionField> countFocus(const std::string& type)
{
    if (type == "0") return DimensionField::MaxMix;
    if (type == "1") return DimensionField::MaxBay;
    if (type == "9") return DimensionField::MaxWeight;
    return std::nullopt;
}

using detail::InsertCells;
using detail::kCellsPerStatement;

int percentOf(std::size_t done, std::size_t total)
{
    return static_cast<int>(std::lround(100.0 * static_cast<double>(done) / static_cast<double>(total)));
}

}  // namespace

std::optional<CheckFailure> CheckDimensions(const std::string& type, const DimensionTexts& texts)
{
    if (type == "2") return std::nullopt;
    for (const DimensionRule& rule : kRules) {
        const std::string& text = texts.*rule.text;
        if (text.empty()) return CheckFailure{kRequired, CheckBox::Error, rule.field};
        if (!platform::vb::IsNumeric(text)) return CheckFailure{kDigitsOnly, CheckBox::Warning, rule.field};
        const long count = wholeOrZero(text);
        if (count <= 0) return CheckFailure{rule.rangeMessage, CheckBox::Error, rule.field};
        if (count > highestOf(rule, type)) return CheckFailure{rule.aboveMessage, CheckBox::Error, rule.field};
    }
    return std::nullopt;
}

long CellCount(const std::string& type, const DimensionTexts& t)
{
    const long perBank = wholeOrZero(t.maxLevel) * wholeOrZero(t.maxBay) * wholeOrZero(t.maxMix);
    if (type == "0" || type == "9") return wholeOrZero(t.maxBank) * perBank;
    if (type == "1") return perBank;
    return 0;
}

std::optional<CheckFailure> CheckCellCount(const std::string& type, const DimensionTexts& texts)
{
    const auto focus = countFocus(type);
    if (!focus || CellCount(type, texts) <= kMaxGeneratedCells) return std::nullopt;
    return CheckFailure{kTooManyCells, CheckBox::Error, *focus};
}

std::vector<std::string> GeneratedCellNumbers(const Cls_Stock& s)
{
    std::vector<std::string> cells;
    char cell[32];  // room for any 16-bit parts; the counts keep them within their digits
    if (s.StockType == "0") {
        const int first = static_cast<int>(s.StartNo);
        for (int bank = first; bank < first + s.MaxBank; ++bank)
            for (int level = 1; level <= s.MaxLevel; ++level)
                for (int bay = 1; bay <= s.MaxBay; ++bay)
                    for (int slot = 1; slot <= s.Maxmix; ++slot) {
                        std::snprintf(cell, sizeof cell, "%02d%02d%d%d", bank, level, bay, slot);
                        cells.push_back(cell);
                    }
    } else if (s.StockType == "1") {
        for (int level = 1; level <= s.MaxLevel; ++level)
            for (int bay = 1; bay <= s.MaxBay; ++bay)
                for (int slot = 1; slot <= s.Maxmix; ++slot) {
                    std::snprintf(cell, sizeof cell, "%02d%02d%02d", level, bay, slot);
                    cells.push_back(cell);
                }
    }
    return cells;
}

std::int32_t AddStockWithCells(Cls_Stock& stock, const GenerationProgress& progress)
{
    // A warehouse with part of its cells is worse than none: the record and
    // every cell are committed together or not at all.
    frame::TransactionScope scope(stock.connection());
    const std::int32_t added = stock.AddNew();
    if (added < 1) return added;
    const std::vector<std::string> cells = GeneratedCellNumbers(stock);
    const std::string fullGroup = InsertCells(kCellsPerStatement);
    for (std::size_t first = 0; first < cells.size() && scope.ok(); first += kCellsPerStatement) {
        const std::size_t rows = std::min(kCellsPerStatement, cells.size() - first);
        frame::SqlParams values;
        for (std::size_t i = first; i < first + rows; ++i) values.insert(values.end(), {stock.StockNo, cells[i]});
        if (frame::RunSql(stock.connection(), rows == kCellsPerStatement ? fullGroup : InsertCells(rows), values,
                          frame::kExecuteOnly, frame::kFixedResult) != 0)
            break;
        if (progress)
            for (std::size_t i = first; i < first + rows; ++i) progress(percentOf(i + 1, cells.size()));
    }
    if (scope.ok() && scope.Commit()) return 1;
    frame::ErrorBox(records::kAddFailedBox);
    return -1;
}

}  // namespace stores
