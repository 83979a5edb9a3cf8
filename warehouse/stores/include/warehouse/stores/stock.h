// Warehouses (t_stock): the record and the questions every screen asks of a
// warehouse's rules.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace stores {

class Cls_Stock : public records::RecordBase {
public:
    Cls_Stock();

    std::string StockNo;
    std::string CellNo;
    std::string Name;
    std::string StockType;
    std::int16_t MaxBank = 0;
    std::int16_t MaxBay = 0;
    std::int16_t MaxLevel = 0;
    std::int16_t Maxmix = 0;
    std::int16_t MixNo = 0;
    std::string WeightUnit;
    double Length = 0;
    double Height = 0;
    double Width = 0;
    double MaxWeight = 0;
    double StartNo = 0;  // the first bank of a horizontal store; stored nowhere
    std::string InMode;
    std::string OutMode;
    std::int16_t CellFlag = 0;
    std::int16_t FIFOFlag = 0;
    std::int16_t MixFlag = 0;
    std::string flag1;
    std::string CallOut;

    // Every warehouse in 30 columns (codes beside their texts): the count.
    std::int32_t GetDatList();
    // 1 added; -1 existing number (box), failed or refused (box).
    std::int32_t AddNew();
    std::int32_t Update();
    // 1 ran; -1 failed (no box).
    std::int32_t Delete();
    // 1 when the warehouse holds no stock and no assigned cell; -1 when it
    // does, or when that cannot be told.
    std::int32_t DelCheck();
    // -1 when a part, semi-finished or finished good names the warehouse as
    // its default (or that cannot be told); 1 otherwise.
    std::int32_t PartsCheck();
    // The warehouse with all its cells, in one transaction, only while
    // DelCheck and PartsCheck still pass inside it: 1 deleted, 0 refused
    // (in use), -1 failed (nothing deleted).
    std::int32_t DeleteUnused();
    // SameProperty: the warehouses with the mixing and location rules of
    // StockNo into the result file, those rules left in MixFlag and
    // CellFlag (0 and both unchanged when StockNo does not exist); else
    // every warehouse.
    std::int32_t GetStockInfo(bool SameProperty);
    // -1 free locations, 0 fixed, -2 no such warehouse; the rules read are
    // left in CellFlag and MixFlag.
    std::int32_t IsFreeLocation();
    bool CheckStockCell();
    std::string GetStocknName(const std::string& stockcode);
    std::int32_t GetStockMaxMix();
    // One free cell row (StockNo, CellNo, MixNo): 1, or -1 (no box).
    std::int32_t AddTotal();
    bool IsStocksCompatible(const std::string& stk1, const std::string& stk2);
    std::string GetCellFlag();
    std::string GetFlag1();
    // The first warehouse (lowest number) holding the kind of goods, or with
    // flagOut the first holding stock of the item; empty when none.
    std::string GetFirstStockByFlag(std::int16_t flag1, bool flagOut, const std::string& itemCode);

private:
    frame::SqlParams rowValues() const;
    bool fitsRow(const char* operation) const;
};

}  // namespace stores
