// Selecting another format while one is loaded: the coming file's header
// against the loaded layout, and the warnings when the label does not fit
// the printer. The job stage's selection (format_select.h) flushes the
// labels that wait on a multi-up sheet and tells the operator.
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>
#include <optional>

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
// The file's header as the loader would take it; nullopt after the
// message of a header that is no format's (the layout check names both
// old versions by one message). The common library's open shows the
// system's error with the path.
std::optional<labelformat::FmtHeader> readFormatHeader(const char* path, bool layoutCheck);
// The header's sheet layout, printer type and number are the loaded ones.
bool sameLayoutAndPrinter(const labelformat::FmtHeader& header);
// Warns when the loaded label is wider or longer than the initialised
// printer can print; loading goes on.
void WarnPrinterSizeFnV();

}  // namespace printengine
