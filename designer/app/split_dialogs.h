// The serial-port dialog "DIALOG_COM_CONFIG" and the split cell's
// separator dialog "DIALOG_SPLIT_DELIMITER".
#pragma once

#include "designer/edit.h"
#include "designer/serial_port.h"
#include "dialog_table.h"
#include "string_dialog.h"

#include <cstdint>

namespace designer::app {

enum : int {
    kIdPortFirst = 21601,            // each field's radios from its first: port, speed, data, stop, parity
    kIdSplitSeparatorFirst = 21701,  // choices 0-6
    kIdSplitSeparatorChar = 21708,
    kIdSplitSeparatorHex = 21709,
    kIdSplitQuoteFirst = 21711,  // choices 0-4
    kIdSplitQuoteChar = 21716,
    kIdSplitCells = 21801,
    kIdSplitAdd = 21802,
    kIdSplitDelete = 21803,
    kIdSplitUp = 21804,
    kIdSplitDown = 21805,
    kIdSplitName = 21806,
    kIdSplitFixed = 21807,
    kIdSplitSeparated = 21808,
    kIdSplitLength = 21809,
    kIdSplitDelimiter = 21810,
    kIdSplitSeparatorText = 21811,
    kIdSplitQuoteText = 21812,
    kIdSplitCellId = 21813,
    kIdSplitCellIdText = 21814,
    kIdSplitCellIdCode = 21815,
    kIdSplitCellIdTextField = 21816,
    kIdSplitCellIdCodeField = 21817,
    kIdSplitCellOption = 21818,
    kIdSplitTarget = 21819,
    kIdSplitTargetPick = 21820,
    kIdSplitInput = 21821,
    kIdSplitInputLength = 21822,
    kIdSplitPort = 21823,
    kIdSplitRecordId = 21824,
    kIdSplitRecordIdText = 21825,
    kIdSplitRecordIdCode = 21826,
    kIdSplitRecordIdTextField = 21827,
    kIdSplitRecordIdCodeField = 21828,
    kIdSplitRecordNumber = 21829,
};
inline constexpr int kPortFieldStride = 10;

// "DIALOG_SPLIT": the cells on a working copy that becomes the record on
// OK; Cancel discards it.
DialogResult runSplitDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages);
// True after OK, which rebuilds the whole word from the buttons.
// portAndSpeedOnly: the other fields are off at their first choice.
bool runComConfigDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& word, PortLayout layout,
                        bool portAndSpeedOnly = false);
// A cell's separator and quote words (choice x 256 + character).
bool runSplitDelimiterDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& separator, std::uint16_t& quote);

}  // namespace designer::app
