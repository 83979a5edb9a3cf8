// Selecting another format while one is loaded: labels that wait on a
// multi-up sheet, the operator's notice that the layout or printer
// changes, and the warnings when the label does not fit the printer.
#pragma once

#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kMsgFormatChanged = 40160;
inline constexpr std::uint16_t kMsgHistoryOnSheet = 40165;
inline constexpr std::uint16_t kMsgLayoutChanged = 50025;
inline constexpr std::uint16_t kMsgWiderThanPrinter = 40019;
inline constexpr std::uint16_t kMsgLongerThanPrinter = 40020;

// 1 when labels wait on a multi-up sheet and the file's layout or printer
// differs from the loaded ones, 0 when not or none wait, -1 after the
// message of a header that is no format's.
int IsLayoutChangedFnSW(const char* path);
// The steps before a new format replaces the loaded one: 0 go on, -1 the
// selection is refused (the message is shown).
int CheckFormatChangeFnSW(const char* path);
// Warns when the loaded label is wider or longer than the initialised
// printer can print; loading goes on.
void WarnPrinterSizeFnV();
// The printer types' names that the operator's notice shows, from the
// table of printer types above this stage; without it the name is empty.
void setPrinterTypeNamer(int (*namer)(std::uint16_t type, char* buffer, std::uint16_t size));

}  // namespace printengine
