// The barcode object (kind 2): the 64-byte code record shared with the
// 2-D codes, read and written field by field at its offsets, the data-source
// part behind it and, for Code 128 and GS1-128, the kind text behind that.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

// Offsets in the code record.
inline constexpr std::size_t kCodeFlags = 0, kCodeRotation = 12, kCodeSeparator = 14, kCodeType = 16,
                             kCodeCheckMethod = 17, kCodeRatio = 18, kCodeModule = 20, kCodeBarHeight = 22,
                             kCodeLength = 24, kCodeTextOffset = 32, kCodeReductionFirst = 48,
                             kCodeReductionSecond = 50, kCodeSegments = 52, kCodeRecordSize = 64;
static_assert(kCodeSegments + 2 + 10 == kCodeRecordSize, "the code record ends with 10 reserved bytes");

// Code flags.
inline constexpr std::uint32_t kCodeCheckDigit = 0x1, kCodeTextMask = 0x6, kCodeTextShift = 1, kCodeDropBlanks = 0x8,
                               kCodeReverse = 0x10, kCodeOption = 0x20, kCodeNoLeadingZero = 0x40;

// Barcode types.
inline constexpr std::uint8_t kTypeCode39 = 0, kTypeEan13 = 3, kTypeInStoreFirst = 6, kTypeInStoreSecond = 7,
                              kTypeCode128 = 8, kTypeTwoOfFiveFirst = 9, kTypePostal = 10, kTypeGs1_128 = 12,
                              kTypeDataBarEntry = 15, kTypeDataBarFirst = 20, kTypeDataBarExpanded = 25;
inline constexpr std::uint8_t kMostCheckMethod = 4, kNewSegments = 22;
inline constexpr std::size_t kMostKindText = 300;

bool isDataBar(std::uint8_t type);
// The types that carry a kind text behind the data-source part.
bool hasKindText(std::uint8_t type);

// The working copy of a new format.
void InitCodeDefaultsFnSW(std::string& working);
void codeDefaults(std::string& working, const FontLists& fonts);

// The barcode's steps around its dialog: the working copy becomes the 64
// bytes alone and the session's kind text holds what stood behind.
void loadBarcodeObject(EditSession& s);
void storeBarcodeObject(EditSession& s);
// The entry's data length for the dialog's: one more for the in-store
// codes, one more with a check digit (not for the types with a kind text).
std::uint16_t barcodeEntryLength(std::uint8_t type, std::uint32_t flags, std::uint16_t dialogLength);

// The Code 128 control text as its dialog shows it: every plain position
// (a blank) as the last digit of its running number, caret pairs as they
// are; and back.
std::string code128Shown(const std::string& stored);
std::string code128Stored(const std::string& shown);
// Appends a plain position or a caret pair; false when the text would pass
// 300 characters.
bool appendCode128Plain(std::string& shown);
bool appendCode128Pair(std::string& shown, char letter);
// Takes back the last position: a caret pair whole.
void removeLastCode128(std::string& shown);

}  // namespace designer
