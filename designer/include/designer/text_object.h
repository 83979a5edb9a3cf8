// The text record of string objects and the data-source part behind a
// record: read and written field by field at their offsets, so the bytes
// the designer stores are the bytes the engine reads. The text working
// copy is this record alone (128 bytes); the part is built on OK.
#pragma once

#include "designer/edit.h"
#include "draw/yvdrw.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

// Offsets in the text record.
inline constexpr std::size_t kTextFlags = 0, kTextFace = 12, kTextFaceArea = 32, kTextSize = 44, kTextRotation = 46,
                             kTextColour = 48, kTextWidthScale = 56, kTextHeightScale = 58, kTextCharPitch = 60,
                             kTextLinePitch = 62, kTextCharsPerLine = 64, kTextLength = 66, kTextPatternIndex = 88,
                             kTextCharset = 89, kTextRecordSize = 128;

// Text flags beside the drawing library's: where the two alignments
// start, and the fixed-source mark the opener sets.
inline constexpr std::uint32_t kTextAlignShift = 2, kTextBlockShift = 13, kTextFixedSource = 0x200;

// Sources: bits 5-7 of the entry word.
inline constexpr std::uint16_t kSourceMask = 0xE0, kSourceFixed = 0x00, kSourceInput = 0x20, kSourceRefer = 0x40,
                               kSourceCombine = 0x60, kSourceNone = 0x80;
// Entry flags: printed, and the character type of the sample data.
inline constexpr std::uint16_t kEntryPrinted = 0x80, kCharTypeMask = 0x60, kCharDoubleByte = 0x20, kCharNumeric = 0x40;

std::uint32_t textU32(const std::string& rec, std::size_t at);
std::uint16_t textU16(const std::string& rec, std::size_t at);
void setTextU32(std::string& rec, std::size_t at, std::uint32_t v);
void setTextU16(std::string& rec, std::size_t at, std::uint16_t v);
void setTextU8(std::string& rec, std::size_t at, std::uint8_t v);
std::string textFace(const std::string& rec);

// The part that follows the fixed part for the entry word's source, and
// its reading back into the edit record (nothing for the no-part source).
std::string dataSourcePart(const ObjectEditRec& e);
void readDataSourcePart(ObjectEditRec& e, std::string_view part);
// The edit record of an existing object: its entry's word, flags and
// length kept, the rest read from its part.
void loadExistingSource(ObjectEditRec& e, std::string_view part);
// The entry flags with the low bits of the source's mode.
std::uint16_t entryFlagsWithMode(const ObjectEditRec& e);
// The data length a source gives: the fixed text's length, the input or
// refer length, the sum of the combined objects' data lengths.
std::uint16_t sourceDataLength(const ObjectEditRec& e, const labelformat::FormatDocument& doc);

// The text defaults of a new format: flags, colour, turn, pitches and
// counts 0, both scales 100 %, the face and its character set, 12 points.
void InitTextDefaultsFnV(std::string& working, std::string_view faceCp932, std::uint8_t charset);

// The string kind's steps around its dialog.
void loadStringObject(EditSession& s);
void storeStringObject(EditSession& s);

}  // namespace designer
