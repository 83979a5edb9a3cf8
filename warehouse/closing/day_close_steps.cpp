/*
 * Turns query rows and settings into the texts the daily close shows, prints and writes. A print
 * row arrives tab-separated, is split into fields, brought to a fixed column count where the
 * layout needs one, and joined again with commas as quoted or padded fields. The stocktaking line
 * is built by byte width instead and can be refused. Nothing here keeps state between calls; the
 * step switches are read from the program's settings each time.
 */
#include "warehouse/closing/day_close_steps.h"

#include "platform/text.h"
#include "warehouse/exchange/export.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <cctype>

namespace closing {
namespace {

// Cuts the row at its first CR or LF, then splits it at every tab. Empty fields are kept: "a\t\tb"
// gives "a", "" and "b", and an empty row gives one empty field, so the result is never an empty
// vector.
std::vector<std::string> tabFields(const std::string& row)
{
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    const std::string line = row.substr(0, row.find_first_of("\r\n"));
    for (;;) {
        const auto at = line.find('\t', from);
        fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

std::string joined(const std::vector<std::string>& fields)
{
    std::string out;
    // The comma depends on out already holding text, so the first field must not be an empty
    // string; a quoted empty field is two characters long and counts.
    for (const std::string& f : fields) out += (out.empty() ? "" : ",") + f;
    return out;
}

std::string paddedFields(const std::vector<std::string>& fields)
{
    std::vector<std::string> out;
    for (const std::string& f : fields) out.push_back(values::QuotePrintField(f));
    return joined(out);
}

// The digits of a date or date-time text's date part: "2026-02-02 15:30"
// and "2026/02/02" give "20260202".
std::string dateDigits(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, 10))
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Text whose first ten characters do not hold exactly eight digits comes back unchanged:
// "2026-02-02 15:30" gives "2026/02/02", but "2026-2-2" has six digits and stays as it is.
std::string slashDate(const std::string& text)
{
    const std::string d = dateDigits(text);
    return d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : text;
}

}  // namespace

std::string StepSwitch(int switchNo)
{
    // The start-up settings hold the numbered keys with the number first.
    const std::string v = frame::program().settings.text("DAYPROCESS", std::to_string(switchNo) + "DPITEM");
    // "1" is not the "0" that StepChosen asks for, so a step without a setting does not run.
    return v.empty() ? "1" : v;
}

bool AnyStepChosen()
{
    for (const DayCloseStep& s : DayCloseStepTable)
        if (StepChosen(StepSwitch(s.switchNo))) return true;
    return false;
}

const char* LoadCaption(const std::string& value)
{
    return value == "1" ? kStepSwitchedOff : kStepNotRun;
}

std::string PlainField(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string DayReportHeadRecord(Side side, bool urgent)
{
    // Warehouse code and name, and the destination name of goods-out: the
    // close reports every warehouse.
    return DayReportHeadRecord(side, std::vector<std::string>(side == Side::GoodsIn ? 2 : 3),
                               urgent ? "緊急" : "予約");
}

// Four memo captions come first, then place, then the kind: seven fields for goods-in with two
// places, eight for goods-out with three.
std::string DayReportHeadRecord(Side side, const std::vector<std::string>& place, const std::string& kind)
{
    std::vector<std::string> fields;
    for (int n = 1; n <= 4; ++n)
        fields.push_back(PlainField(values::NumberedMemoWord(side == Side::GoodsIn ? "INPUTMEMO" : "OUTPUTMEMO", n)));
    for (const std::string& p : place) fields.push_back(PlainField(p));
    fields.push_back(PlainField(kind));
    return joined(fields);
}

std::string DayReportDataRecord(const std::string& row)
{
    return DayReportDataRecord(tabFields(row), false);
}

std::string DayReportDataRecord(const std::vector<std::string>& fields, bool bareQuantities)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields 5 to 8 are the quantities.
        const bool bare = bareQuantities && i >= 4 && i <= 7;
        out.push_back(bare ? fields[i] : values::QuotePrintField(fields[i]));
    }
    return joined(out);
}

std::string ProgressListHead(Side side)
{
    return side == Side::GoodsIn ? joined({PlainField(""), PlainField("")})
                                 : joined({PlainField(""), PlainField(""), PlainField("")});
}

std::string ProgressListRecord(const std::string& row)
{
    std::vector<std::string> fields = tabFields(row);
    // A short row is filled up with empty fields and a long one is cut, so the indexes and the
    // column count hold for any row.
    fields.resize(6);
    return paddedFields(fields);
}

std::string LackListRecord(const std::string& row)
{
    std::vector<std::string> c = tabFields(row);
    c.resize(11);
    // Eleven columns become ten fields because the sixth and seventh share one, parted by a
    // full-width colon.
    return paddedFields({c[0], slashDate(c[1]), c[2], c[3], c[4], c[5] + "：" + c[6], c[7], c[8], c[9], c[10]});
}

// The widths are 16 + 9 + 2 + 8 = 35 bytes. refusal is written only when the line is refused.
std::optional<std::string> DiffListLine(const std::string& row, std::string& refusal)
{
    std::vector<std::string> f = tabFields(row);
    f.resize(4);
    // A count wider than its nine digits is refused rather than cut to a
    // different quantity.
    const std::optional<std::string> counted = exchange::FormatFixedNumber(f[1], 9);
    // An empty count is refused too: it would shorten the line by nine bytes and shift the
    // operator and date behind it.
    if (!counted || counted->empty()) {
        refusal = "棚卸数量「" + f[1] + "」（品目 " + f[0] + "）は 9 桁の数量として出力できません。";
        return std::nullopt;
    }
    const std::string date = dateDigits(f[3]);
    return platform::text::cp932(values::PadBytes(f[0], 16)) + *counted +
           platform::text::cp932(values::PadBytes(f[2], 2)) + platform::text::cp932(values::PadBytes(date, 8));
}

}  // namespace closing
