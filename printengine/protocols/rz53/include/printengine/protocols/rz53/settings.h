// A port's settings in the settings file: "RZ%02d" of the section
// "RZ53RSeV2 Info", 202 characters: the address as eight hex digits, each
// of the 50 parameters and the X adjustment followed by '#', then the Y
// adjustment.
#pragma once

#include "printengine/protocols/rz53/params.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace printengine::protocols::rz53 {

inline constexpr const char* kSection = "RZ53RSeV2 Info";
inline constexpr int kPositionLimit = 16;  // the adjustments run from -16 to 16 dots
inline constexpr std::size_t kSettingsLength = 202;

// Parameter 48 is written as "000000" whatever the settings hold.
std::string settingsText(std::uint32_t address, const Rz53Settings& s);

using rz74::TextState;
struct ReadSettings {
    std::uint32_t address = 0;  // 0: none, the port cannot be used
    Rz53Settings settings;
    TextState state = TextState::Read;
    std::string why;  // which part was damaged
};
// A text of eight characters or fewer gives the factory defaults with its
// address; a damaged one (a part missing, of the wrong width or not a
// number, an adjustment out of range) the defaults too, never a value
// shifted into another parameter's place. Parameter 26 reads as "050".
ReadSettings readSettings(std::string_view text);

}  // namespace printengine::protocols::rz53
