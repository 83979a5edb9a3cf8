// What a label format asks of the Windows printer's page: the members of
// the format header this plug-in reads and writes, the head density a
// queue's resolution gives, and the paper, orientation and copies of a
// document.
#pragma once

#include "platform/spool/spool.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wincmn {

// The members of the 1024-byte format header that concern this printer.
struct FormatFields {
    std::uint32_t flags = 0;        // bit 9: landscape
    std::uint16_t width = 0;        // 0.1 mm
    std::uint16_t length = 0;       // 0.1 mm
    std::string printerName;        // the queue; empty: the default one
    std::uint16_t paperChoice = 0;  // 0 the label's size, 1-5 a standard paper
};

inline constexpr std::size_t kPrinterNameOffset = 888, kPrinterNameSize = 64;

FormatFields formatFields(const std::uint8_t* header);
// The queue's name into the header's 64 bytes, cut to 63 and a NUL.
void setPrinterName(std::uint8_t* header, const std::string& name);

// Dots per 10 mm of a resolution in dots per inch; a queue that tells none
// counts as 600 dpi.
inline constexpr std::uint16_t kUnmeasuredDensity = 236;
std::uint16_t headDensity(int dotsPerInch);

// The sheet a document is drawn on and what the job asks of the queue.
struct PageSetup {
    double widthMm = 0, heightMm = 0;              // the page as the host draws it
    std::string mediaName;                         // a standard paper by its PWG name
    std::int32_t mediaWidth = 0, mediaLength = 0;  // else a paper of its own, hundredths of mm
    platform::spool::Orientation orientation = platform::spool::Orientation::Portrait;
};

// The paper of the label's format: its own size for paper choice 0 or when
// "SetLabelSize" is set, a standard paper (in the label's orientation) for
// choices 1 to 5, and for any other choice the queue's own paper (given in
// hundredths of mm; nothing when it is not known either).
std::optional<PageSetup> pageSetup(const FormatFields& format, bool setLabelSize, std::int32_t queueMediaWidth,
                                   std::int32_t queueMediaLength);

}  // namespace wincmn
