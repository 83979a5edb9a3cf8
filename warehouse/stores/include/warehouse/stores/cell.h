// Cells of a warehouse (t_total): the cell list with the goods in them,
// adding and deleting cells, remarks, and the checks of the cell dialogs.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace stores {

class Cls_Cell : public records::RecordBase {
public:
    Cls_Cell();

    std::string StockNo;
    std::string CellNo;
    std::string SearchCell1;
    std::string SearchCell2;
    std::string SearchCode;
    std::string SearchType;
    std::string Memo;

    // The warehouse's cells with the items stored in them, by cell number:
    // the count; 0 for an unknown warehouse.
    std::int32_t GetDatList();
    // Whether a new number fits the mix-slot sequence of its position: 1 or -1.
    std::int32_t GetDatList3(const std::string& cellNo);
    // The warehouse's type and dimensions into the padded result file.
    std::int32_t GetDatList2();
    // One cell numbered bank, level, bay, slot: 1; -1 when it exists, when a
    // number is out of its digits, or when the insert failed (box).
    std::int32_t AddData(std::int16_t bank, std::int16_t bay, std::int16_t level, std::int16_t slot);
    std::int32_t AddCell(const std::string& cellNo);
    // Whether warehouse StockNo has cell CellNo: 1, 0 when not, -1 when
    // that cannot be told (the look-up failed and was reported).
    std::int32_t Exists();
    std::int32_t InitCBData();
    // Removes the cell's rows that carry no item: 1, or -1 (box).
    std::int32_t Delete2();
    // -1 when stock lies in the cell range (or that cannot be told), else 1.
    std::int32_t DelCheck2();
    std::int32_t Update();
    // -1 when the cell has a row Delete2 removes; 1 otherwise.
    std::int32_t DelCheck3();
    // The highest mix number open lines use at the cell; empty when none.
    std::string MaxNoCheck();
};

}  // namespace stores
