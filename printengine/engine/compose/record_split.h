// Splitting one print data record over its targets: the input objects of
// a head, foot or repeat slot (and later the batch columns), then the
// quantity, the unit count and the flag. Records are CP932 bytes; a value
// cut to its target's width never ends in half a double-byte character.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace printengine {

// Where one target lies in the scratch buffer.
struct FieldPair {
    std::uint32_t offset;
    std::uint16_t width;
};

// How the suite writes records: [System Data] TextForm, NumLoc, NumLen,
// UnitLoc and UnitLen. Delimiter 0x00 or 0x01 means fixed-width fields.
struct RecordForm {
    std::uint8_t delimiter = ',';
    std::uint8_t quote = '"';
    std::uint16_t numLoc = 0, numLen = 8;
    std::uint16_t unitLoc = 0, unitLen = 6;
    bool fixedWidth() const { return delimiter <= 1; }
};
// The unit-count keys are read only when records carry a unit count.
RecordForm LoadRecordFormFnV(bool unitCount);

struct SplitOptions {
    bool unitCount = false;                // the pair before the last two is the unit count
    bool activeUnitNumber = false;         // defaults: "0" with one, else "1"
    bool activePrintNumber = false;        // for the quantity likewise
    const char* unitSource = nullptr;      // a value that replaces the unit count
    const char* quantitySource = nullptr;  // a value whose number replaces the quantity
    bool writeFlag = false;
    char flagDefault = '0';  // the flag of a record that does not reach it
    // Batch rows: a quoted field ends at its first single quote, two quotes
    // in a row stand for one, and only the delimiter or the record's end
    // may follow the closing quote.
    bool batchQuotes = false;
};

inline constexpr int kSplitFailed = -1;

// Fills the pairs of scratch from the record: 1, or -1 when a quoted field
// runs past the record or its closing quote is followed by something else
// than the delimiter. The last two pairs are the quantity and the flag.
int SplitPrintDataFnSW(std::span<const FieldPair> pairs, std::string_view record, char* scratch, const RecordForm& form,
                       const SplitOptions& options);

}  // namespace printengine
