// The goods-in record (t_input lines, t_input_detail received lots): line
// writes, stock booking of received lots, look-ups for the screens, and the
// result labels. Every member runs on the program's connection and joins a
// transaction scope the caller holds open on it, so that a confirmed lot
// (its lot row, its line status and its stock) stands or falls as one.
#pragma once

#include "warehouse/goodsin/label_printer.h"
#include "warehouse/goodslines/goods_line.h"

#include <cstdint>
#include <string>

namespace goodsin {

class Cls_Input : public goodslines::GoodsLine {
public:
    Cls_Input();

    std::string Supply_Code;
    std::string StartOrderNo;
    std::string EndOrderNo;
    std::string StartStockNo;
    std::string EndStockNo;
    std::string StartSupplyCode;
    std::string EndSupplyCode;
    std::string SeachStockNo;

    // Rows-to-file queries write into path from now on; Restore: back to the
    // program's query result file.
    void SetSqlFileName(const std::string& path);
    void RestoreSqlFileName();

    // Line writes.
    // A planned line (status '0'); realnum only when denoteOrReal. 1, -1, 0.
    std::int32_t AddNew(bool DenoteOrReal);
    // Adds DenoteNum (and RealNum when denoteOrReal) to the line's row
    // without lot, or inserts that row (LotNo left empty). Always 0.
    std::int32_t AddNullLotNo(bool DenoteOrReal);
    // An urgent result line, finished at once, stamped with the time of the
    // call. 1, -1, 0.
    std::int32_t AddNew_A(const std::string& TrackFlag = {});
    // True when no planned row of OrderNo has left status '0'; a probe that
    // fails answers False, so that nothing is deleted on a failure.
    bool CheckOrdStatus();
    // Deletes the planned rows of OrderNo, only while none of them has left
    // status '0' (the check and the delete are one statement). Always 0.
    std::int32_t DeleteOrd();
    // 1 when a planned row of OrderNo/IIndex has LotNo and realnum 1, else -1.
    std::int32_t ChkIsExsit();
    // -1 when OrderNo already has line IIndex (any kind), 1 when it is free.
    std::int32_t ChkIndex();

    // Stock booking.
    // Books RealNum of the lot into its stock row (one statement, created
    // when missing). 1, -1 refused, 0 after a trapped fault.
    std::int32_t TotalUpd();
    // A plain quantity booking without movement counters. 1, -1, 0.
    std::int32_t DetailAdd();
    // The lot of the stock row from OldLotNo to LotNo. 1, -1, 0.
    std::int32_t DetailUpd();
    // The lot's goods-in rows and its stock row, together, only while the
    // stock row holds nothing. 1, -1 (also for a row that holds stock), 0.
    std::int32_t DetailDel();
    std::string GetStockType();

    // Look-ups for the screens. TableName names the target master
    // ("t_item", "t_semigoods", "t_goods"); any other name is a fault,
    // reported, and the member answers its failure result. Lists go into
    // the result file (the count, -1 refused); CountAndValue members answer
    // the row count, "：" and the value ("0：" for none, "-1：" refused).
    std::int32_t GetItemData();
    std::int32_t GetItemCode(const std::string& StockNoText, const std::string& ItemCode, const std::string& TableName,
                             bool FlagSearch);
    std::int32_t GetItemName2(const std::string& StockNoText, const std::string& ItemCode,
                              const std::string& TableName);
    std::int32_t GetItemType();
    std::string GetItemName(const std::string& TableName);
    std::string GetItemCode2(const std::string& TableName);
    // The count as decimal text.
    std::string GetItemName4(const std::string& TableName, bool FlagSearch);
    std::string GetItemContent();
    std::string GetItemWeight();
    std::int32_t GetSupply();
    std::int32_t GetReasonData();
    // Warehouse, cell, "1" and warehouse type, tab-separated.
    std::string GetStockData();
    std::string GetTrackFlag();
    // Supplier code and name, tab-separated.
    std::string GetSupplyData();

    // Result labels. The print query of order OrderNo into the result file:
    // received lots (detail; urgent lots with emergent) of line IIndex, of
    // the lines listed in IIndexArray (IIndex -1) or of every line (any other
    // IIndex not above 0); else the finished (OpFlg) or open lines. The count,
    // -1 refused, 0 after a fault (an IIndexArray entry that is no number).
    std::int32_t GetPrintList(bool OpFlg, bool detail, bool emergent);
    // One label per row of the lots result file Sour, with the format
    // sFormat. The rows are read whole before the first label, so that a
    // query rewriting the file meanwhile cannot change them. True when the
    // format cannot be selected, else False; a row short of the lots
    // layout ends the print there (labels printed stay) with a fault
    // reported.
    bool PrintFact(const std::string& Sour, const std::string& sFormat, LabelPrinter& printer = engineLabelPrinter());

private:
    const std::string& partnerCode() const override { return Supply_Code; }
    void changeStockLot() override { DetailUpd(); }
    frame::SqlParams lineValues() const;
    std::string GetInCallOut(bool urgent) const { return callOrder(urgent); }
    std::string countAndValue(const std::string& sql, const frame::SqlParams& params) const;
    std::string bufferText(const std::string& sql, const frame::SqlParams& params) const;
    std::int32_t masterList(const char* operation, const std::string& TableName, const std::string& StockNoText,
                            const std::string* from, const char* columns, const char* fromColumn, const char* order);
    std::int32_t probeToProgramFile(const std::string& sql, const frame::SqlParams& params) const;
};

}  // namespace goodsin
