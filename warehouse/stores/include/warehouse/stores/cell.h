// Cells of a warehouse (t_total): the cell list with the goods in them,
// adding and deleting cells, remarks, and the checks of the cell dialogs.
#pragma once

#include "warehouse/records/record.h"
#include "warehouse/stores/cell_ranges.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stores {

// Told the cells stored so far, every 100 cells and once at the end.
using CellProgress = std::function<void(long stored, long total)>;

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

    // The type and maxima of warehouse StockNo; nothing when it has no row
    // (or that cannot be told).
    std::optional<ShelfLimits> GetShelfLimits();
    // The cells of a range the warehouse lacks (those it has are skipped),
    // all in one transaction: the count stored, each number put in stored
    // when given; -1 with the add-failed box when one could not be written,
    // and then none is.
    std::int32_t StoreFlatShelfRange(const FlatShelfPlan& plan, std::vector<std::string>* stored = nullptr,
                                     const CellProgress& progress = {});
    std::int32_t StoreOrdinaryShelfRange(const std::vector<std::string>& numbers,
                                         std::vector<std::string>* stored = nullptr, const CellProgress& progress = {});

private:
    std::int32_t storeCells(const char* operation, const std::vector<std::string>& numbers,
                            std::vector<std::string>* stored, const CellProgress& progress);
};

}  // namespace stores
