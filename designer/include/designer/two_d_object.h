// The 2-D codes (QR Code 20, PDF417 21, DataMatrix 26): the code record of
// the barcode with the symbol options in bytes 17 and 32-39, and the
// data-source part behind it, whose combine form is the 24-item list.
// All three and the barcode work on one code working copy.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

// Offsets of the symbol options in the code record. The QR and DataMatrix
// names are the bytes' names for those kinds; PDF417 gives 33, 34, 36 and
// 38 meanings of its own.
inline constexpr std::size_t k2dLevel = 17, k2dPdfWidth = 18, k2dPdfForm = 32, k2dModel = 33, k2dPdfRows = 33,
                             k2dDotFix = 34, k2dPdfColumns = 34, k2dDataMode = 35, k2dVersion = 36, k2dPdfAspect = 36,
                             k2dPdfList = 37, k2dPdfDotFix = 38, k2dModuleDots = 39;
// The 24-item combine part: 24 object numbers, then 24 item bytes.
inline constexpr std::size_t kCombine24Part = 72, kCombine24Record = 64 + kCombine24Part, kOldCombineRecord = 74;
// Item byte: the separator code, and the as-it-stands bit.
inline constexpr std::uint8_t kItemSeparatorMask = 0x0F, kItemAsItStands = 0x20;
inline constexpr std::uint16_t kMostPdfWidth = 400;

bool is2dCode(std::uint8_t kind);

// The error-correction level a new QR Code or DataMatrix starts with after
// an object whose level was kept: 0 and anything above 3 give 2, 2 gives
// 0, 1 and 3 stay.
std::uint8_t newCodeLevel(std::uint8_t kept);

// A record of the older five-item form (74 bytes): its five numbers into
// the 24-item list, the n-th item's as-it-stands bit from entry flag bit
// n - 1; 0. Any other size: 1, nothing changed.
int LoadOldCombineListFnBL(ObjectEditRec& e, std::string_view record);

// The data length of the 24-item list: each named object's entry length
// and its separator's (none 0, CR LF 2, any other 1).
std::uint16_t combine24DataLength(const ObjectEditRec& e, const labelformat::FormatDocument& doc);

// Module widths: the dialogs list d = 1 to density x 3 / 10 dots (PDF417 at
// most 25); the record holds d at 39 and its micrometres at 20.
int mostModuleDots(std::uint8_t kind, int density);
int moduleEntry(std::uint16_t micrometres, int density);
void setModuleDots(std::string& rec, int dots, int density);

// The kinds' steps around their dialogs.
void load2dObject(EditSession& s);
void store2dObject(EditSession& s);

}  // namespace designer
