// The serial-port dialog "DIALOG_COM_CONFIG" and the split cell's
// separator dialog "DIALOG_SPLIT_DELIMITER".
#pragma once

#include "designer/serial_port.h"
#include "dialog_table.h"

#include <cstdint>

namespace designer::app {

enum : int {
    kIdPortFirst = 21601,  // each field's radios from its first: port, speed, data, stop, parity
    kIdSplitSeparatorFirst = 21701,  // choices 0-6
    kIdSplitSeparatorChar = 21708,
    kIdSplitSeparatorHex = 21709,
    kIdSplitQuoteFirst = 21711,  // choices 0-4
    kIdSplitQuoteChar = 21716,
};
inline constexpr int kPortFieldStride = 10;

// True after OK, which rebuilds the whole word from the buttons.
bool runComConfigDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& word, PortLayout layout);
// A cell's separator and quote words (choice x 256 + character).
bool runSplitDelimiterDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& separator, std::uint16_t& quote);

}  // namespace designer::app
