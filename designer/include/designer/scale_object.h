// The scale object (kind 19): a printed text whose value a weighing scale
// on a serial port gives. Its record is the 128-byte text record holding
// the scale type, the model within the type, the serial-port settings and
// the scale option, then the input prompt. Every scale object of a format
// shares one type and one serial-port setting: writing one gives the
// others its type and settings.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kScaleType = 68, kScaleModel = 69, kScalePort = 70, kScaleOption = 72,
                             kScalePrompt = 128, kScalePromptMost = 30, kScaleRecord = 129;
inline constexpr std::uint32_t kScaleSecondMode = 0x4000;
inline constexpr std::uint8_t kScaleOptionBit = 0x1;
// The prompt follows the fixed part; the low bits hold the input mode.
inline constexpr std::uint16_t kScalePromptFollows = 0x10, kScaleInputModeMask = 0x0F;
inline constexpr int kScaleTypes = 12;
// The type whose second reading mode exists, the one whose models decide
// the character type, and the one whose port takes only port and speed.
inline constexpr int kScaleTypeWithSecondMode = 6, kScaleTypeByModel = 4, kScaleTypePortAndSpeed = 10;

// The types a list offers for the interface language (11 for Japanese).
int scaleTypeCount(std::int32_t language);
std::string scaleTypeName(int type);
// The models the list of a type shows (an English installation shows
// type 6's for type 7; type 6 shows 22 in the second reading mode), and
// their names.
int scaleModelCount(int type, bool secondMode, std::int32_t language);
std::string scaleModelName(int type, int model, bool secondMode, std::int32_t language);
// The count an object following another's type keeps its model below.
int scaleFollowCount(int type, std::int32_t language);
// The character type the object is saved with.
std::uint16_t scaleCharType(int type, int model);

// Gives every scale object but the one at row that one's type and
// serial-port settings; a model not below the new type's count becomes 0.
void FollowScaleTypeFnV(labelformat::FormatDocument& doc, std::size_t row, std::int32_t language);

// The scale's opener: a new object starts from the text working copy with
// the type, model and settings of the format's last scale object; after
// OK the other scale objects follow.
int EditScaleObjectFnSW(EditProtocol& p, std::size_t row, bool isNew);

void loadScaleObject(EditSession& s);
void storeScaleObject(EditSession& s);

}  // namespace designer
