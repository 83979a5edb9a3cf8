// What the order screens check alike in a typed line cell: a quantity, an
// expiry, the words of the terminal flag, and why no cell was offered.
#pragma once

#include "warehouse/kit/cell_editors.h"

#include <string>

namespace kit {

// A quantity: empty is 0; refused when it is no plain number
// (kDigitsOnly) or above 99999999 (kTooLarge); a negative one is refused
// silently and the editor shows "0"; else the number as the quantity
// column shows it.
TextCheck CheckQuantity(const std::string& typed);
// The largest quantity a line takes.
inline constexpr double kLargestQuantity = 99999999;
// Why a typed quantity is refused: no number (kDigitsOnly) or above the
// largest (kTooLarge); null for one that is taken.
const char* QuantityRefusal(const std::string& typed);
// An expiry completed to yyyy/mm/dd; empty stays empty; a date that is no
// date is refused with its message, the editor keeping the text.
TextCheck CheckExpiry(const std::string& typed);

// "する" for "1", "しない" for "0", else nothing.
std::string ProcWord(const std::string& code);
// The terminal flag's list.
inline constexpr const char* kProcItems[] = {"0：しない", "1：する"};

// Why a cell list of the warehouse stayed empty: the warehouse and the
// rules its cells are given by (cellFlag 0 fixed, 1 free; mixFlag 0 no
// mixing, 1 mixing, 2 mixing by lot); a flag outside these names nothing.
std::string NoCellText(const std::string& stockNo, int cellFlag, int mixFlag);

}  // namespace kit
