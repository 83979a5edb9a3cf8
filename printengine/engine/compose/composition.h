// Label composition: the current value of every object of the current
// range, computed right before the label is drawn or read back. Objects
// see each other only through their values, so an object composed earlier
// in the walk passes its new value on.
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

// What one composition carries besides the value buffers.
struct CompositionState {
    // Set by every error composition reports; kept in this process, so that
    // one program's error neither fails nor hides another program's label.
    bool errorMark = false;
};

// 0, or -1 when an error was reported while the label was composed.
int ComposeLabelDataFnSW(int firstLabel);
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

void ComposeReferFnV(std::size_t row);
void ComposeCombineFnV(std::size_t row);
void ComposeSymbolCombineFnV(std::size_t row);
// 0 with the value taken from the kind-29 object of the same name, -1
// when there is none (the value stays).
int ComposeReturnDataFnSW(std::size_t row);
// The value of the first kind-29 object named name, or null.
const char* FindReturnDataFnPCH(std::string_view name);

// Puts the separator escape "^1" into the data at each '^' of the map and
// stores the data's new length at byte 24 of the 64-byte barcode record.
void InsertFnc1FnV(unsigned char* record, std::string& data, std::string_view map);
// The GS1 separator map of an object; empty when it has none.
const std::string& gs1Map(std::size_t row);

// Composes once for each print-number (unit-number) object that counts.
int ComposePrintNoFnSW();
void ComposeUnitNoFnV();
// Copies a barcode's composed value into its drawn value and lets the
// drawing library prepare it without drawing.
void EncodeBarcodeValueFnV(std::size_t row);

}  // namespace printengine
