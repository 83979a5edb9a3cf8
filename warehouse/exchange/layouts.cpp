/*
 * Turns the settings of an exchange kind into lists that a caller can apply to a record, and cuts
 * received lines into fields. Formats, chosen columns and widths are read from the settings file
 * at each call, while captions and the edition flag come from the settings held in the program
 * state. ReadExchangeLayout gathers these through the key builders and SplitList, and its widths
 * can then go to SplitFixedRecord. The two record splitters use no settings, so they depend on
 * their arguments alone.
 */
#include "warehouse/exchange/layouts.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <algorithm>

namespace exchange {

namespace {

constexpr const char* kYqExtraWidths = "64,64,6,6,0";

std::string readText(std::string_view section, std::string_view key)
{
    return frame::ReadSetting(section, key, frame::kTextMode, frame::program().paths.settingsFile, false).text();
}

bool yqEdition()
{
    return frame::program().settings.text("SYSTEM", "VERFLAG") == "YQ";
}

// The goods-in and goods-out kinds, whose last field the edition YQ widens
// into its extra memo fields.
bool hasYqFields(int mode)
{
    // Tests the window number, not the layout number: window 21 uses layout 23, for example.
    return (mode >= 1 && mode <= 4) || (mode >= 21 && mode <= 24);
}

std::optional<RecordFormat> formatOf(const std::string& stored)
{
    // The comparison is on the exact text, so "01" or "1 " names no format and gives an empty
    // result.
    if (stored.empty() || stored == "0") return RecordFormat::Csv;
    if (stored == "1") return RecordFormat::Fixed;
    if (stored == "2") return RecordFormat::FixedWithCommas;
    return std::nullopt;
}

}  // namespace

const ExchangeKind* ExchangeKindOfMode(int mode)
{
    auto it = std::find_if(kExchangeKinds.begin(), kExchangeKinds.end(),
                           [mode](const ExchangeKind& k) { return k.mode == mode; });
    // The pointer leads into the constant table, so it stays valid for the whole run and the
    // caller must not delete it.
    return it == kExchangeKinds.end() ? nullptr : &*it;
}

std::string FormatKey(const ExchangeKind& kind)
{
    return "SENDSET" + std::to_string(kind.layout);
}

std::string WidthsKey(const ExchangeKind& kind)
{
    return "SBYTE" + std::to_string(kind.layout);
}

std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> out;
    // Without this the loop would give one empty entry for an empty text. Empty entries between
    // commas are kept: "1,,3" gives three.
    if (text.empty()) return out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        out.emplace_back(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return out;
}

std::string CaptionListOf(int mode)
{
    // Start-up keeps the lists under the number-first keys it read.
    return frame::program().settings.text("SET", std::to_string(mode) + "SETDATA");
}

ExchangeLayout ReadExchangeLayout(const ExchangeKind& kind, std::string_view section, std::string_view columnKey)
{
    ExchangeLayout l;
    l.formatText = readText("SET", FormatKey(kind));
    l.format = formatOf(l.formatText);
    l.columns = SplitList(readText(section, columnKey));
    l.widths = SplitList(readText("CSV_COL", WidthsKey(kind)));
    l.captions = SplitList(CaptionListOf(kind.mode));
    return l;
}

ExchangeLayout ReadExchangeLayout(const ExchangeKind& kind)
{
    return ReadExchangeLayout(kind, "CSV_COL", kind.columnKey);
}

std::vector<std::string> WidthCatalogue(const ExchangeKind& kind)
{
    std::string stored = readText("SET", WidthsKey(kind));
    if (yqEdition() && hasYqFields(kind.mode)) {
        // Keeps everything up to and including the last comma: "10,20,5" becomes
        // "10,20,64,64,6,6,0". A text without a comma is replaced as a whole.
        const std::size_t comma = stored.rfind(',');
        stored = (comma == std::string::npos ? std::string() : stored.substr(0, comma + 1)) + kYqExtraWidths;
    }
    return SplitList(stored);
}

std::optional<std::vector<std::string>> SplitFixedRecord(std::string_view line, const std::vector<std::string>& widths)
{
    const std::string bytes = platform::text::cp932(line);
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (const std::string& w : widths) {
        const std::string t = platform::vb::Trim(w);
        // At most four digits, so stoul can neither throw nor overflow.
        if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) || t.size() > 4)
            return std::nullopt;
        const std::size_t width = std::stoul(t);
        std::size_t end = at;
        // A double-byte character that would cross the width stays whole
        // for the next field.
        while (end < bytes.size()) {
            const std::size_t n = platform::text::charBytes(bytes, end);
            if (end + n - at > width) break;
            end += n;
        }
        // Padding blanks stay in the field. A line that ends early gives empty fields for the
        // remaining widths, and bytes past the last width are dropped.
        fields.push_back(platform::text::utf8(std::string_view(bytes).substr(at, end - at)));
        at = end;
    }
    return fields;
}

std::vector<std::string> SplitCsvRecord(std::string_view line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false, wasQuoted = false;
    auto finish = [&] {
        fields.push_back(wasQuoted ? field : platform::vb::Trim(field));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && platform::vb::Trim(field).empty()) {
            // A quote opens a quoted field only when nothing but blanks precedes it; in ab"c it is
            // an ordinary character.
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == ',' || c == '\t') {
            finish();
        } else if (c == '\r' || c == '\n') {
            // Only a line break outside quotes ends the record; inside quotes it belongs to the
            // field.
            break;
        } else if (!(wasQuoted && (c == ' ' || c == '\t'))) {
            field += c;
        }
    }
    // The last field has no separator after it, so "a," gives two fields and an empty line gives
    // one empty field.
    finish();
    return fields;
}

}  // namespace exchange
