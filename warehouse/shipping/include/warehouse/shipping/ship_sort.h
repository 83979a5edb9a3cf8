// What the shipping sort screen decides apart from its widgets: the
// combined status of a destination, the state words, the container labels
// a destination's lines make, and the handhelds' sort file, written whole
// or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shipping {

// One goods-out line of the loaded order.
struct OrderLineRecord {
    std::int32_t sequence = 0;  // 1 for the first line read
    std::string lineIndex{};
    std::string itemCode{};
    std::string itemType{};
    std::string itemName{};
    std::string lot{};
    double denoteNum = 0;
    double realNum = 0;
    std::int32_t boxNo = 0;  // 0: no box number
    std::string orderDate{};   // "yyyy-mm-dd hh:mm:ss" as stored, or the date alone
    std::string memo[4]{};
    std::int16_t status = 0;
    std::string operatorId{};
    std::string destCode{};
};

// The line as the result file of the shipping sort query gives it (the
// line's fields tab-separated, in the query's order).
OrderLineRecord ReadOrderLine(const std::string& resultLine, std::int32_t sequence);

// The status a line has once its container label printed.
inline constexpr std::int16_t kShipped = 3;

// The status code of a destination from its lines' statuses in order: "0"
// as soon as one line is unprocessed, else the lowest status of the lines
// not shipped yet (so a destination counts as inspected only when every
// such line is, and lines whose labels printed hold back none of the
// rest); "3" when every line is shipped; "2" for a destination without
// lines.
std::string DestinationStatusCode(std::span<const std::int16_t> statuses);

// "未処理", "送信済", "出庫済", "検品中", "検品済" for "0", "1", "3", "4",
// "5"; empty for any other code.
std::string StateWord(const std::string& code);

// The buttons a checked destination's code turns on; nullopt: leave it.
struct ActionButtons {
    std::optional<bool> confirm;
    std::optional<bool> send;
};
ActionButtons ButtonsFor(const std::string& code);
// Container labels are printed for every destination but an unprocessed
// ("0"), a sent ("1") and a shipped ("3") one; the lines themselves must
// still have their stock booked (LabelShipsStock).
bool LabelsAllowed(const std::string& code);

// Whether a line not shipped yet may be shipped by its container label:
// the terminals book a line's lots as they inspect it ("4", "5"); a saved
// line ("2") has booked no stock, and marking it shipped would leave its
// stock on the books for ever.
bool LabelShipsStock(std::int16_t status);

// The container labels of one destination: per label the positions (in
// the lines given) of its lines, one box a label, at most five lines;
// lines without a box number are on none.
inline constexpr int kLinesPerLabel = 5;
std::vector<std::vector<std::size_t>> ContainerLabels(std::span<const OrderLineRecord> lines);

// A quantity as plain decimal text with the parts' decimals, trailing
// zeros dropped ("10", "2.5").
std::string PlainNumber(double value);

// The order date in the system's general form: "yyyy/mm/dd", followed by
// " h:mm:ss" when the time is not midnight.
std::string GeneralDate(const std::string& stored);
// The order date as "yyyy/mm/dd".
std::string DayText(const std::string& stored);

// A field of the sort file: the handhelds split at "," and lines at CR LF
// and read no quoting, so a comma becomes the full-width "，" and a line
// break a space.
std::string SortField(const std::string& text);
// One line of the sort file (without its line end).
std::string SortSendLine(const std::string& destCode, const std::string& destName, const OrderLineRecord& line,
                         const std::string& orderNo);

// The sort file written whole: the lines in CP932, each ended by CR LF,
// into a temporary file beside path, which then replaces path, so that a
// handheld never reads half a file. Empty when it stands, else what went
// wrong (path is then as it was before).
std::string WriteSortFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace shipping
