// The exchange layouts of the files the warehouse program trades with the
// host: which kinds exist, the keys of each in KSB.ini, and one reader of
// a kind's record format, chosen columns, widths and captions, read afresh
// at every use so that a layout saved on the editor counts at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class Direction { In, Out };

// Record formats as stored in [SET] SENDSET<n>.
enum class RecordFormat { Csv = 0, Fixed = 1, FixedWithCommas = 2 };
enum FormatSet : unsigned {
    kCsvOnly = 1u << 0,
    kCsvOrFixed = (1u << 0) | (1u << 1),
    kEveryFormat = (1u << 0) | (1u << 1) | (1u << 2),
};

struct ExchangeKind {
    int mode;               // the editor's window number and the m of SETDATA<m>
    const char* columnKey;  // [CSV_COL] key of the chosen fields
    int layout;             // the n of SENDSET<n> and SBYTE<n>
    Direction direction;
    const char* pathKey;  // [PATH] key of the file
    unsigned formats;     // FormatSet: what the editor offers
    const char* contents;
};

inline constexpr std::array<ExchangeKind, 18> kExchangeKinds{{
    {1, "INPLAN_COL", 4, Direction::In, "IDESIGNATION", kCsvOrFixed, "goods-in instructions for parts"},
    {2, "OUTPLAN_COL", 5, Direction::In, "ODESIGNATION", kCsvOrFixed, "goods-out instructions for parts"},
    {3, "INFACT_COL", 1, Direction::Out, "IOPERATE", kEveryFormat, "goods-in results for parts"},
    {4, "OUTFACT_COL", 2, Direction::Out, "OOPERATE", kEveryFormat, "goods-out results for parts"},
    {5, "INQUIRY_GET_COL", 6, Direction::In, "IINQUIRY", kCsvOrFixed, "stock data received"},
    {6, "INQUIRY_SEND_COL", 3, Direction::Out, "OINQUIRY", kEveryFormat, "stock data sent"},
    {7, "ITEM_COL", 7, Direction::In, "ITEMPATH", kCsvOrFixed, "parts master"},
    {14, "OUT_DEST_COL", 14, Direction::In, "DEST1", kCsvOnly, "destinations master"},
    {15, "INT_SUPPLY_COL", 15, Direction::In, "SUPPLY1", kCsvOnly, "suppliers master"},
    {16, "INT_PRODUCT_COL", 16, Direction::In, "PRODUCT", kCsvOnly, "production orders"},
    {17, "INT_GOODS_COL", 17, Direction::In, "GOODS", kCsvOnly, "products master"},
    {18, "INT_RELATION_COL", 18, Direction::In, "RELATION", kCsvOnly, "recipes"},
    {19, "INT_COMBINATION_COL", 19, Direction::In, "COMBINATION", kCsvOnly, "mixing instructions"},
    {21, "INGPLAN_COL", 23, Direction::In, "IIGPATH", kCsvOrFixed, "goods-in instructions for products"},
    {22, "OUTGPLAN_COL", 24, Direction::In, "IOGPATH", kCsvOrFixed, "goods-out instructions for products"},
    {23, "INGFACT_COL", 21, Direction::Out, "OIGPATH", kEveryFormat, "goods-in results for products"},
    {24, "OUTGFACT_COL", 22, Direction::Out, "OOGPATH", kEveryFormat, "goods-out results for products"},
    {25, "INT_COMBINATION_OUT_COL", 25, Direction::Out, "IOPERATE_COMBI", kCsvOnly, "mixing results"},
}};

// The kind of an editor window number; null for a number without a layout.
const ExchangeKind* ExchangeKindOfMode(int mode);

// The keys of a kind, as they stand in KSB.ini.
std::string FormatKey(const ExchangeKind& kind);  // [SET] SENDSET<n>
std::string WidthsKey(const ExchangeKind& kind);  // [CSV_COL] SBYTE<n>, and [SET] SBYTE<n>

// A comma list split into its entries as written; an empty text is an
// empty list.
std::vector<std::string> SplitList(std::string_view text);

struct ExchangeLayout {
    std::string formatText;              // SENDSET<n> as stored
    std::optional<RecordFormat> format;  // empty: a stored value that names no format
    std::vector<std::string> columns;    // the chosen field numbers, in record order
    std::vector<std::string> widths;     // [CSV_COL] SBYTE<n>, one per chosen field
    std::vector<std::string> captions;   // every field of the kind, by field number
};

// Reads the kind's layout from the settings file now; the chosen fields
// from section and key (the callers name the kind's column key). A missing
// or empty format counts as CSV. The captions are the ones loaded at
// start-up (edition YQ's already applied there).
ExchangeLayout ReadExchangeLayout(const ExchangeKind& kind, std::string_view section, std::string_view columnKey);
ExchangeLayout ReadExchangeLayout(const ExchangeKind& kind);

// The caption list of an editor window number, as start-up loaded it.
std::string CaptionListOf(int mode);

// The width catalogue [SET] SBYTE<n> as the editor shows it: in edition YQ
// the last entry of the goods-in and goods-out kinds gives way to the
// widths of the edition's extra fields.
std::vector<std::string> WidthCatalogue(const ExchangeKind& kind);

// An in file's record cut into its fields: fixed width by the byte widths
// (CP932 bytes of the UTF-8 line; a double-byte character counts 2 and is
// never split), CSV at ',' or TAB with quoted fields taken whole and
// blanks around each field trimmed. Empty when a width is not a number.
std::optional<std::vector<std::string>> SplitFixedRecord(std::string_view line, const std::vector<std::string>& widths);
std::vector<std::string> SplitCsvRecord(std::string_view line);

}  // namespace exchange
