// The object data every composer reads and writes: an object's value and
// its data text, its record's kind part and character set, the rows that
// objects name, the GS1 separator maps of combined barcodes, and the error
// mark of the composition. The kind files and the stages above use these;
// composition.h is only the stage's entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace printengine {

inline constexpr std::uint16_t kMsgNoSuchObject = 40117;
inline constexpr std::size_t kMostGs1Map = 300;
inline constexpr std::uint32_t kPrintPassBit = 0x40000000u;  // FmtKindFlagDW: values are printed
// Where a barcode record keeps its data's length.
inline constexpr std::size_t kBarcodeLengthAt = 24;

// Shows the message and marks the composition as failed.
void ReportComposeErrorFnV(std::uint16_t number, std::uintptr_t extra);

// The row of an object a composer reads (number from 1); nothing after
// message 40117 and the composer's value cleared.
std::optional<std::size_t> operandRow(std::size_t row, std::uint16_t number);

void SetObjDataFnV(std::size_t row, const char* text);
void ClearObjDataFnV(std::size_t row);
std::uint16_t GetObjDataLenFnUW(std::size_t row);
// The record's kind part (its bytes up to the record's end), or null.
const unsigned char* GetObjParamFnPV(std::size_t row);
// The same as the bytes from the kind part to the record's end: what a
// reader of the part may read, and no more.
std::string_view objParamBytes(std::size_t row);
// Offset of the kind part from the start of the data area; -1 outside
// the table.
std::int32_t GetObjParamOffsetFnSL(std::size_t row);
std::uint8_t GetObjCharsetFnUB(std::size_t row);
// Where a kind's own data begins in its record.
std::size_t kindPartOf(std::uint8_t kind);
// Writes the text into the object's data text of its width, the rest
// filled with filler.
void putObjData(std::size_t row, std::string_view text, char filler);

// Puts the separator escape "^1" into the data at each '^' of the map and
// stores the data's new length at byte 24 of the 64-byte barcode record.
void InsertFnc1FnV(unsigned char* record, std::string& data, std::string_view map);
// The GS1 separator map of an object; empty when it has none.
const std::string& gs1Map(std::size_t row);

}  // namespace printengine
