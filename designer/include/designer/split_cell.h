// The split-cell object (kind 27): one input divided into up to ten cells,
// each naming the input object that receives its part. The record is read
// into a working form (the fixed part's fields and the cells) and written
// back field by field; the rules of the cell list and of OK stand here,
// apart from the dialog.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace designer {

inline constexpr std::size_t kSplitFixed = 92, kSplitCellSize = 88, kSplitMostCells = 10;
inline constexpr std::size_t kSplitIdArea = 12, kSplitPromptArea = 32, kSplitNameArea = 34;
inline constexpr std::uint32_t kSplitRecordId = 0x1, kSplitRecordIdCodes = 0x2;
inline constexpr std::uint32_t kCellId = 0x1, kCellOptionOff = 0x2, kCellFixed = 0x4, kCellIdText = 0x8;
// A new split cell: input mode 4 with the new-input bit.
inline constexpr std::uint16_t kSplitNewInputMode = 0x14;

struct SplitCell {
    std::uint32_t flags = 0;
    std::string name;
    std::uint16_t fixedLength = 0;
    std::uint16_t target = 0;
    std::string id;                          // the identifier's bytes (at most 10)
    std::uint16_t separator = 0, quote = 0;  // choice x 256 + character
};

struct SplitCellObject {
    std::uint32_t flags = 0;
    std::uint16_t recordNumber = 0;
    std::string recordId;
    std::string prompt;
    std::uint16_t portWord = 0;
    std::vector<SplitCell> cells;
    // The running number of the next new cell's name.
    int nextNumber = 1;
};

// The record read back: each cell's target refreshed from the array the
// document renumbers; a record shorter than its cells holds the cells it has.
SplitCellObject decodeSplitCell(const std::string& rec);
// 92 + 90 n bytes: the fixed part, the targets in cell order, the cells.
std::string encodeSplitCell(const SplitCellObject& o);

// The cell list. Add appends "Split Cell [n]" while fewer than ten cells
// stand (false at ten); the running number starts again at 1 when the last
// cell goes. Delete, up and down need a selected cell (40828 otherwise).
bool addCell(SplitCellObject& o);
std::uint16_t deleteCell(SplitCellObject& o, int selected);
std::uint16_t moveCell(SplitCellObject& o, int selected, int by);
// A new name for the cell: 40831 empty, 40830 another cell's; 0 renamed.
std::uint16_t renameCell(SplitCellObject& o, int selected, const std::string& name);

// The separator and the quote as stored from a choice and its typed
// character (separator choice 6: one or two hexadecimal digits).
std::uint16_t separatorWord(int choice, const std::string& typed);
std::uint16_t quoteWord(int choice, const std::string& typed);

// A target a cell may name: 0, or an input object whose mode the split
// cell's mode takes (40832 not an input object, 40206 its mode not taken).
std::uint16_t targetRefusal(const labelformat::FormatDocument& doc, int splitMode, int target);

// OK's checks in their order: the zero-length list asked with 50053, then
// the targets (40206), then the empty identifiers (40834). Each list ends
// without its last comma and takes names while it stays below 128
// characters.
struct SplitCheck {
    std::string zeroLengths;   // for 50053; empty: nothing to ask
    bool targetsValid = true;  // else 40206
    std::string emptyIds;      // for 40834; empty: none
};
SplitCheck CheckSplitCellFnST(const SplitCellObject& o, const labelformat::FormatDocument& doc, int splitMode);

// Whether another split cell before row (every other one for a new
// object) takes its input through the serial port (mode 4).
bool OtherSerialSplitFnBL(const labelformat::FormatDocument& doc, std::size_t row, bool isNew);

void loadSplitCellObject(EditSession& s);
void storeSplitCellObject(EditSession& s);

}  // namespace designer
