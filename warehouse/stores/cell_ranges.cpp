#include "warehouse/stores/cell_ranges.h"

#include "platform/text.h"
#include "platform/vb.h"

#include <algorithm>
#include <cstdio>

namespace stores {
namespace {

using platform::vb::Trim;

constexpr const char* kBadNumber = "入力した棚番が正しくありません！";
constexpr const char* kZeroInRange = "指定した棚番範囲にゼロの棚番が存在しています！";
constexpr const char* kNotFlatShelf = "平置棚以外の倉庫では棚番の追加はできません！";
constexpr const char* kBeyondMaxima = "指定した棚番範囲が倉庫の最大棚番を超えました！";

constexpr const char* kEndMustBeBlank = "開始番号が空白の場合、終了番号も空白でなければなりません！";
constexpr const char* kBlankInMiddle = "真ん中の桁が空白になってはなりません！";
constexpr const char* kEndMissing = "開始番号が空白でない場合、終了番号も入力しなければなりません！";
constexpr const char* kEndBelowBegin = "終了番号が開始番号より大きくなければなりません！";
constexpr const char* kNoRange = "棚番の範囲を入力して下さい。";
constexpr const char* kTooMany = "指定の範囲に棚番の数が２万個を超えました! ";
// A double quote or comma would split the cell's label record; a lead byte
// or an unassigned byte is no character of its own.
constexpr const char* kUnusable = "指定の範囲に棚番に使えない文字（\" や , など）が含まれています！";

// The four parts of a flat-shelf number: bank, level, bay, slot.
struct Parts {
    int bank, level, bay, slot;
};

int partOf(const std::string& number, std::size_t from, std::size_t length)
{
    const std::string digits = number.substr(from, length);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(digits);
}

Parts partsOf(const std::string& number)
{
    return {partOf(number, 0, 2), partOf(number, 2, 2), partOf(number, 4, 1), partOf(number, 5, 1)};
}

bool anyZero(const Parts& p)
{
    return p.bank <= 0 || p.level <= 0 || p.bay <= 0 || p.slot <= 0;
}

bool beyond(const Parts& p, const ShelfLimits& l)
{
    return p.bank > l.maxBank || p.level > l.maxLevel || p.bay > l.maxBay || p.slot > l.maxMix;
}

// A byte of the range a cell number may hold: printable single-byte
// characters (half-width katakana included) but the two that delimit the
// fields of a label record.
bool usableCode(int code)
{
    if (code == '"' || code == ',') return false;
    return (code >= 0x21 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

std::string characterOf(int code)
{
    return platform::text::utf8(std::string(1, static_cast<char>(code)));
}

}  // namespace

std::vector<std::string> SlotCounts(const std::vector<std::string>& cellNumbers)
{
    std::vector<std::string> counts(cellNumbers.size());
    std::vector<std::string> trimmed;
    trimmed.reserve(cellNumbers.size());
    for (const std::string& n : cellNumbers) trimmed.push_back(Trim(n));
    for (std::size_t first = 0; first < trimmed.size();) {
        const std::string position = trimmed[first].substr(0, 5);
        char highest = '1';
        std::size_t next = first + 1;
        for (; next < trimmed.size() && trimmed[next].substr(0, 5) == position; ++next)
            if (trimmed[next].size() >= 6) highest = std::max(highest, trimmed[next][5]);
        counts[first] = std::string(1, highest);
        first = next;
    }
    return counts;
}

FlatShelfPlan PlanFlatShelfRange(std::string begin, std::string end, const std::optional<ShelfLimits>& limits,
                                 const std::function<bool(const std::string&)>& slotFits)
{
    FlatShelfPlan plan;
    if (Trim(end).empty()) end = begin;
    if (Trim(begin).empty()) begin = end;
    begin = Trim(begin);
    end = Trim(end);
    if (platform::vb::Len(begin) != 6 || platform::vb::Len(end) != 6 || begin.size() != 6 || end.size() != 6) {
        plan.refusal = kBadNumber;
        return plan;
    }
    if (end < begin) std::swap(begin, end);
    const Parts a = partsOf(begin), b = partsOf(end);
    if (anyZero(a) || anyZero(b) || (slotFits && !slotFits(begin))) {
        plan.refusal = kZeroInRange;
        return plan;
    }
    // The type as the padded row gives it: "9 " is a flat shelf too.
    if (!limits || Trim(limits->type) != "9") {
        plan.refusal = kNotFlatShelf;
        return plan;
    }
    if (beyond(a, *limits) || beyond(b, *limits)) {
        plan.refusal = kBeyondMaxima;
        return plan;
    }
    plan.first = begin;
    plan.last = end;
    char cell[48];  // room for any int parts; the checks keep them within their digits
    for (int bank = a.bank; bank <= b.bank; ++bank)
        for (int level = a.level; level <= b.level; ++level)
            for (int bay = a.bay; bay <= b.bay; ++bay)
                for (int slot = a.slot; slot <= b.slot; ++slot) {
                    std::snprintf(cell, sizeof cell, "%02d%02d%d%d", bank, level, bay, slot);
                    plan.cells.push_back(cell);
                }
    return plan;
}

int PositionCode(const std::string& text)
{
    if (text.empty() || text == " ") return 0;
    const platform::text::Converted c = platform::text::toCp932(text);
    if (!c.ok() || c.text.size() != 1) return -1;
    return static_cast<unsigned char>(c.text[0]);
}

OrdinaryShelfCheck CheckOrdinaryShelfRange(const OrdinaryShelfRange& range)
{
    OrdinaryShelfCheck check;
    const auto refuse = [&check](const char* message, int position, bool end) {
        check.refusal = message;
        check.focus = {position, end};
        return check;
    };
    bool started = false;
    long product = 1;
    for (int p = 0; p < static_cast<int>(range.size()); ++p) {
        const int begin = PositionCode(range[p].begin), end = PositionCode(range[p].end);
        if (begin < 0) return refuse(kUnusable, p, false);
        if (end < 0) return refuse(kUnusable, p, true);
        if (begin == 0) {
            if (end != 0) return refuse(kEndMustBeBlank, p, true);
            if (started) return refuse(kBlankInMiddle, p, false);
            continue;
        }
        if (end == 0) return refuse(kEndMissing, p, true);
        started = true;
        if (end < begin) return refuse(kEndBelowBegin, p, true);
        for (int code = begin; code <= end; ++code)
            if (!usableCode(code)) return refuse(kUnusable, p, true);
        // Capped above the limit: eight wide positions would overflow.
        product = std::min(product * (end - begin + 1), kMaxRangeCells + 1);
    }
    if (!started) return refuse(kNoRange, 0, false);
    check.count = product;
    if (product > kMaxRangeCells) return refuse(kTooMany, -1, false);
    return check;
}

std::vector<std::string> OrdinaryShelfNumbers(const OrdinaryShelfRange& range)
{
    // The filled positions with their characters, in order.
    std::vector<std::vector<std::string>> positions;
    for (const PositionRange& p : range) {
        const int begin = PositionCode(p.begin), end = PositionCode(p.end);
        if (begin <= 0 || end < begin) continue;
        std::vector<std::string> characters;
        for (int code = begin; code <= end; ++code) characters.push_back(characterOf(code));
        positions.push_back(std::move(characters));
    }
    std::vector<std::string> numbers;
    if (positions.empty()) return numbers;
    std::vector<std::size_t> at(positions.size(), 0);
    for (;;) {
        std::string number;
        for (std::size_t i = 0; i < positions.size(); ++i) number += positions[i][at[i]];
        numbers.push_back(std::move(number));
        std::size_t i = positions.size();
        while (i > 0 && ++at[i - 1] == positions[i - 1].size()) at[--i] = 0;
        if (i == 0) break;
    }
    return numbers;
}

}  // namespace stores
