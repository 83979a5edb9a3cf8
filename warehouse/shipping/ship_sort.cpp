/*
 * Turns tab-separated result lines into OrderLineRecord values and derives status codes, button
 * states, label groups and sort-file text from them. DestinationStatusCode reduces the line
 * statuses to one code string, which StateWord, ButtonsFor and LabelsAllowed each look up
 * separately. SortSendLine makes the text of one line, and WriteSortFile encodes and stores the
 * finished lines. No state is kept between calls; the one lasting effect is the file.
 */
#include "warehouse/shipping/ship_sort.h"

#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace shipping {
namespace {

std::string field(const std::string& line, int n)
{
    return values::CutAtNulTrim(frame::NthField(line, n, "\t"), true);
}

double number(const std::string& text)
{
    return values::ToDoubleOrZero(text);
}

// A box number: a whole number of at least 1, else none.
std::int32_t boxOf(const std::string& text)
{
    const double v = number(text);
    // The range is tested before the cast, because converting a double that int32 cannot hold is
    // undefined. 0.9 gives 0, 1.6 gives 2, and a NaN fails the comparison and gives 0.
    return v >= 1 && v < 2147483647.0 ? static_cast<std::int32_t>(std::nearbyint(v)) : 0;
}

struct StateWordRow {
    const char* code;
    const char* word;
};
constexpr StateWordRow kStateWords[] = {
    {"0", "未処理"}, {"1", "送信済"}, {"3", "出庫済"}, {"4", "検品中"}, {"5", "検品済"},
};

// Fields of the shipping sort query, from 1.
enum LineField : int {
    kIndex = 1,
    kItem,
    kType,
    kName,
    kLot,
    kDenote,
    kReal,
    kBox,
    kDate,
    kMemo1,
    // The four memos take fields 10 to 13, so status is 14, operator 15 and destination 16.
    // ReadOrderLine counts on the memos being adjacent.
    kStatus = kMemo1 + 4,
    kOperator,
    kDest,
};

}  // namespace

OrderLineRecord ReadOrderLine(const std::string& resultLine, std::int32_t sequence)
{
    OrderLineRecord r;
    r.sequence = sequence;
    r.lineIndex = field(resultLine, kIndex);
    r.itemCode = field(resultLine, kItem);
    r.itemType = field(resultLine, kType);
    r.itemName = field(resultLine, kName);
    r.lot = field(resultLine, kLot);
    r.denoteNum = number(field(resultLine, kDenote));
    r.realNum = number(field(resultLine, kReal));
    r.boxNo = boxOf(field(resultLine, kBox));
    r.orderDate = field(resultLine, kDate);
    for (int m = 0; m < 4; ++m) r.memo[m] = field(resultLine, kMemo1 + m);
    // Clamped while still a double, so the narrowing cast stays defined: 40000 becomes 32767.
    r.status = static_cast<std::int16_t>(std::clamp(number(field(resultLine, kStatus)), -32768.0, 32767.0));
    r.operatorId = field(resultLine, kOperator);
    r.destCode = field(resultLine, kDest);
    return r;
}

std::string DestinationStatusCode(std::span<const std::int16_t> statuses)
{
    if (statuses.empty()) return "2";
    std::optional<std::int16_t> lowest;
    for (const std::int16_t s : statuses) {
        if (s == 0) return "0";
        // Shipped lines are skipped because 3 is below 4 and 5 and would win the minimum: {3, 5,
        // 4} gives "4", and {3, 3} leaves lowest unset and gives "3".
        if (s != kShipped) lowest = std::min(lowest.value_or(s), s);
    }
    return std::to_string(lowest.value_or(kShipped));
}

std::string StateWord(const std::string& code)
{
    for (const StateWordRow& row : kStateWords)
        if (code == row.code) return row.word;
    return {};
}

ActionButtons ButtonsFor(const std::string& code)
{
    struct Row {
        const char* code;
        ActionButtons buttons;
    };
    static const Row kRows[] = {
        {"0", {.confirm = false, .send = true}}, {"4", {.confirm = true, .send = false}},
        {"5", {.confirm = true, .send = false}}, {"1", {.confirm = false, .send = false}},
        {"3", {.confirm = false, .send = false}},
    };
    for (const Row& row : kRows)
        if (code == row.code) return row.buttons;
    // Code "2" has no row, so both members stay nullopt and neither button is changed.
    return {};
}

bool LabelsAllowed(const std::string& code)
{
    // Nothing to box yet (unprocessed, or with the terminals' sorting), or
    // every line shipped already; saved and inspected lines get labels.
    static constexpr const char* kNoLabels[] = {"0", "1", "3"};
    return std::none_of(std::begin(kNoLabels), std::end(kNoLabels), [&](const char* c) { return code == c; });
}

bool LabelShipsStock(std::int16_t status)
{
    return status == 4 || status == 5;
}

// Only neighbouring lines are grouped, so the caller's order matters: one box number in two
// separate runs makes two labels. Six lines of box 1 followed by one of box 2 give {0..4}, {5},
// {6}.
std::vector<std::vector<std::size_t>> ContainerLabels(std::span<const OrderLineRecord> lines)
{
    std::vector<std::vector<std::size_t>> labels;
    std::vector<std::size_t> label;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].boxNo < 1) continue;
        label.push_back(j);
        const bool last = j + 1 == lines.size();
        // Testing last first keeps lines[j + 1] in range. A following line without a box number
        // also differs, so no label is left open when such a line is skipped.
        if (last || label.size() == kLinesPerLabel || lines[j + 1].boxNo != lines[j].boxNo) {
            labels.push_back(std::move(label));
            label.clear();
        }
    }
    return labels;
}

std::string PlainNumber(double value)
{
    std::string text = values::FormatQty(values::RoundQty(value, values::kPartsQty), 1, values::kPartsQty);
    // Zeros are dropped only after a decimal point, otherwise "10" would shrink to "1". "10.000"
    // becomes "10." and then "10".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string DayText(const std::string& stored)
{
    std::string day = stored.substr(0, 10);
    std::replace(day.begin(), day.end(), '-', '/');
    return day;
}

std::string GeneralDate(const std::string& stored)
{
    const std::string day = DayText(stored);
    // A shorter text has no full time part, and substr(11, 8) would throw on one under 11
    // characters. "2026-02-01 08:05:00" gives "2026/02/01 8:05:00".
    if (stored.size() < 19) return day;
    const std::string time = stored.substr(11, 8);
    if (time == "00:00:00") return day;
    // The hour without its leading zero, as the system's long time shows it.
    return day + " " + (time[0] == '0' ? time.substr(1) : time);
}

std::string SortField(const std::string& text)
{
    std::string out;
    // Going byte by byte is enough for UTF-8, where the bytes of a multi-byte character never
    // equal a comma, CR or LF. A CR LF pair becomes two spaces.
    for (const char c : text) {
        if (c == ',')
            out += "，";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string SortSendLine(const std::string& destCode, const std::string& destName, const OrderLineRecord& line,
                         const std::string& orderNo)
{
    // The order of these entries is the column order of the file.
    const std::string fields[] = {
        destCode,
        destName,
        GeneralDate(line.orderDate),
        line.itemCode,
        line.itemName,
        PlainNumber(line.denoteNum),
        line.lineIndex,
        orderNo,
    };
    std::string out;
    for (const std::string& f : fields) out += (out.empty() ? "" : ",") + SortField(f);
    return out;
}

std::string WriteSortFile(const std::string& path, const std::vector<std::string>& lines)
{
    // Beside the target, so the rename stays within one file system and replaces the old file in
    // one step.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return temporary + ": " + std::strerror(errno);
        for (const std::string& line : lines) {
            out << platform::text::cp932(line) << "\r\n";
            if (!out) break;
        }
        // Flushed before the test, since a full disk may show only when buffered bytes go out, and
        // the stream's destructor would not report it.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return temporary + ": 書き込めません";
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before std::remove, which may overwrite errno.
        const std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        return path + ": " + why;
    }
    return {};
}

}  // namespace shipping
