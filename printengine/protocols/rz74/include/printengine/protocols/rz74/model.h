// What differs between the 12 and the 24 dot/mm RZ74 heads: the model
// header of every request, the scale from 0.1 mm to dots, the head width,
// the rows per image block, the print-parameter block's layout and its
// numbered printer parameters. One row per head; the plug-in's builds pick
// theirs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace printengine::protocols::rz74 {

// One numbered printer parameter of the block. Numbers are those of the
// 12 dot/mm list; the 24 dot/mm list lacks the two unedited one-character
// parameters (75 and 80) and keeps every other number.
struct ParamRow {
    int number;
    int width;
    const char* fallback;  // factory default, exactly `width` characters
    const char* label;     // the dialog's label (UTF-8); empty when not edited
    int low, high;         // the range a dialog accepts; low > high: not checked
    bool isSigned = false;
};

// How a job value becomes a block value: 0 gives zero, above top gives
// top - 1 (the largest), from low + 1 to top value - 1, else low.
struct JobRule {
    int zero;
    int low;
    int top;
    int apply(int value) const;
};

struct HeadModel {
    std::string_view header;  // "74200" / "7F200"
    char modelChar;           // second header character
    int scale;                // dots per 10 mm
    int headWidth;            // dots
    int rowsPerBlock;         // image rows in one DTI
    int lengthDigits;         // label length fields
    int plus84Digits;         // the format's length at +84
    int blockSize;            // the print-parameter body
    JobRule cutPosition;      // parameter 12 from the condition's +12
    JobRule condValue;        // parameters 8 and 9 from +16 and +18
    std::span<const ParamRow> params;
    int ownCutterDefault, externalCutterDefault;
    int ownCutterMax, externalCutterMax;
    int positionLimit;           // the X and Y adjustments run from -limit to limit
    int warningReset;            // km written by "reset all" as the head-break warning distance
    const char* otherModelName;  // what a printer with the other head is called
    char otherModelChar;         // its second header character

    std::size_t rowSlot() const { return static_cast<std::size_t>(headWidth / 8); }
    // Block offset of a parameter, -1 when the model has no such parameter.
    int paramOffset(int number) const;
    const ParamRow* param(int number) const;
    // Offsets of the fixed fields: 12 dot/mm offsets from 11 on move by the
    // wider length fields.
    int shift() const { return (lengthDigits - 4) + (plus84Digits - 3); }
    int at(int offset12) const
    {
        return offset12 < 8 ? offset12 : offset12 == 8 ? 4 + lengthDigits : offset12 + shift();
    }
};

const HeadModel& head12();
const HeadModel& head24();

// 0.1 mm to dots at the model's scale, rounded to the nearest dot.
int RzScale(int tenthsMm, int scale);

}  // namespace printengine::protocols::rz74
