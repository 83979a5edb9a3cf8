// The plug-in's own texts (numbers from 60000), in UTF-8; the contract
// takes them in the system code page through ownText.
#pragma once

#include <cstdint>
#include <string>

namespace rz74 {

// The text of a number, empty when the plug-in has none. LAN, USB and
// 24 dot/mm LAN builds word the connection errors differently.
std::string text(std::uint32_t number);
// The same in CP932 for the contract; null when there is none.
const char* ownText(std::uint32_t number);

// Texts of the suite the plug-in fills in.
inline constexpr std::uint32_t kCaption = 60014;
inline constexpr std::uint32_t kConfirmCaption = 60045;
// The access codes' refusals.
inline constexpr std::uint32_t kTextCodeNotSet = 60695, kTextCodeWrong = 60696, kTextCodeWait = 60697;

}  // namespace rz74
