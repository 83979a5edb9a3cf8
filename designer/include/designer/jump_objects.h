// The two kinds that decide by comparing two operands and draw nothing:
// the item jump (22), which sends the composition on at a target object,
// and the conditional reference (25), which takes the value of object A or
// object B. Both records end in the same comparison part: two operand
// constants at 8 and 16 and the operands' texts from 24 on, each ended by
// its NUL. In a numeric comparison an operand's text is its f64's bytes up
// to their first zero byte.
#pragma once

#include "designer/edit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kJumpSettings = 0, kJumpTarget = 2, kJumpOperand1 = 4, kJumpOperand2 = 6;
inline constexpr std::size_t kCondOperand1 = 0, kCondOperand2 = 2, kCondObjectA = 4, kCondObjectB = 6;
inline constexpr std::size_t kCompareConst1 = 8, kCompareConst2 = 16, kCompareTexts = 24, kCompareRecord = 26;
// The longest operand text the dialogs take.
inline constexpr std::size_t kCompareTextMost = 99;
// The item jump's settings word.
inline constexpr std::uint16_t kJumpUnconditional = 0x1, kJumpNumeric = 0x2, kJumpFirstIsObject = 0x100,
                               kJumpSecondIsObject = 0x200;
// The conditional reference keeps its settings in the entry's flags.
inline constexpr std::uint16_t kCondFirstIsObject = 0x1, kCondNumeric = 0x2, kCondSecondIsObject = 0x40;
inline constexpr std::uint16_t kCompareCodeShift = 2, kCompareCodeMask = 0x3C;
inline constexpr std::uint16_t kMostJumpTarget = 999;

// One side of a comparison: an object's current value (object set, number
// its 1-based row) or a constant: the 8 bytes of its constant field and
// its text.
struct CompareOperand {
    bool object = false;
    std::uint16_t number = 0;
    std::array<char, 8> constant{};
    std::string text;
};

// What both kinds share: numeric or text comparison, the comparison code
// (1 equal, 2 differ, 3 at most, 4 at least, 5 less, 6 greater) and the two
// operands.
struct CompareRec {
    bool numeric = false;
    int code = 1;
    std::array<CompareOperand, 2> operands;
};

struct ItemJumpRec {
    bool unconditional = false;
    std::uint16_t target = 0;
    CompareRec compare;
};

struct CondReferRec {
    std::uint16_t objectA = 0, objectB = 0;
    CompareRec compare;
};

// A constant operand of a numeric comparison: the f64 in its field, its
// text the f64's bytes up to their first zero byte.
void setNumericOperand(CompareOperand& o, double value);
double numericOperand(const CompareOperand& o);
// A constant operand of a text comparison: its first 8 bytes in the field
// (zero behind a shorter text), the text cut to 99 bytes.
void setTextOperand(CompareOperand& o, const std::string& text);

// A comparison code as the dialogs show it: a stored 0 (or a code out of
// range) is code 1.
int shownCompareCode(int stored);

// The records read from their bytes (a short record reads as zero where
// it ends) and written at their offsets: 26 bytes and the two texts.
ItemJumpRec decodeItemJump(const std::string& rec);
std::string encodeItemJump(const ItemJumpRec& r);
// The conditional reference's settings come from and go to its entry's
// flags.
CondReferRec decodeCondRefer(const std::string& rec, std::uint16_t flags);
std::string encodeCondRefer(const CondReferRec& r, std::uint16_t& flags);

// The kinds' steps around their dialogs.
void loadItemJumpObject(EditSession& s);
void storeItemJumpObject(EditSession& s);
void loadCondReferObject(EditSession& s);
void storeCondReferObject(EditSession& s);

}  // namespace designer
