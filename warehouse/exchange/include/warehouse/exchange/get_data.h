// The writer of the instruction lines that arrive in the host's interface
// files: one object stands for one received line, its fields set from the
// file, completed by the look-ups, then written as a goods-in or goods-out
// line (AddNew) or as the goods-out demand of a mixing material
// (CombiWrite).
#pragma once

#include "warehouse/frame/database.h"
#include "warehouse/records/record.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace exchange {

// The fields that a received instruction line and a received result share,
// as the host's files name them.
struct ReceivedLineFields {
    std::string OrderNo;
    std::string GroupNo;
    std::string Index;  // a whole number as text
    std::string OrderDate;
    std::string Supply_Code;
    std::string Dest_Code;
    std::string LotNo;
    std::string Period;
    std::string Item_Code;
    std::string Item_Type;
    std::string Stock_No;
    std::string Cell_No;
    std::string Mix_No;
    std::string Reason_Code;
    std::string memo1;
    std::string Memo2;
    std::string Memo3;
    std::string Memo4;
    std::string ProcFlag;
};

class Cls_GetData : public records::RecordBase, public ReceivedLineFields {
public:
    std::string Number;  // a quantity as text
    std::string Memo5;   // remarks 5 to 8 reach the lines in the edition "YQ" only
    std::string Memo6;
    std::string Memo7;
    std::string Memo8;
    std::string Content;  // the part's case quantity, for goods-out lines

    Cls_GetData();

    // The type of warehouse Stock_No, empty when unknown.
    std::string GetStockType();
    // The goods kind warehouse Stock_No holds, "0" when unknown.
    std::string GetStockFlag();
    // Writes the line into t_output (IOFlag) or t_input: 1 written, -1
    // refused (the line exists and inputmode is not "1", no order number) or
    // failed, 0 after a reported fault. The case quantity of a goods-out
    // line and the line stand or fall together; inside a caller's
    // transaction (the next line index read under the order's lock) the
    // write joins it. In append mode the caller holds the order's lock
    // (GoodsLine::LockOrder, as GetMaxIndex takes it); an overwrite takes
    // it itself.
    std::int32_t AddNew(const std::string& inputmode, bool IOFlag);
    // Append mode's new lines kept back to be inserted together, a few
    // statements for many lines. HoldLine takes the line as AddNew in mode
    // "0" would insert it (its index read under its order's lock, which the
    // caller holds until its commit) and answers false, taking nothing,
    // where AddNew must ask the database or would refuse the line before
    // writing: a case quantity, the edition "YQ", no order number, a date
    // that is no date, a text too long for its column. WriteHeldLines
    // inserts the lines held, in order, and forgets them: false when the
    // database refused them (run it in a savepoint: what it wrote is then
    // to be undone). DropHeldLines forgets them unwritten.
    bool HoldLine(bool IOFlag);
    bool WriteHeldLines();
    void DropHeldLines();
    // -1 when order OrderNo has lines in t_output (IOFlag) or t_input, else
    // 1; 0 after a reported fault.
    std::int16_t GetMaxNo(bool IOFlag);
    // The default supplier of part Item_Code / Item_Type, empty when unknown.
    std::string GetSupply();
    // The item's default location, "warehouse TAB cell" a row (rows
    // separated by line feeds); DataType 0 a part, else a product.
    std::string GetStock(std::int16_t DataType);
    // The mix slot of the part in cell Cell_No of warehouse Stock_No: 1 in
    // its own default cell, else the parts placed there by default plus 1;
    // 0 after the reported fault of a warehouse without a usable maxmix.
    std::int32_t GetMixNo(std::int16_t DataType = 0);
    // True when the part (DataType 0) or the product exists in its master.
    bool ChkItem(std::int16_t DataType);
    // Adds Dest_Code to t_dest (Supply_Code to t_supply) when missing.
    void AddToDest();
    void AddToSupply();
    // Deletes every line of order OrderNo from t_input (inout) or t_output;
    // their lots and allocation rows stay.
    void DeletePlanByOrderno(bool inout);
    // Deletes only the unprocessed lines (status '0') of order OrderNo, in
    // one transaction under the order's lock: the number of its lines left
    // because a terminal started or finished them, -1 when nothing was
    // deleted after a reported fault.
    std::int32_t DeleteOpenPlanByOrderno(bool inout);
    // Adds the demand of material Item_Code / Item_Type to the order's
    // goods-out line and its t_lack rows, or makes the line and its order
    // row: 0 done, -1 nothing of it written.
    std::int16_t CombiWrite(std::int16_t unused = 0);
    // What an importer holding order orderNo's lock knows of its lines:
    // each material's DemandKey and the highest line number (none for an
    // order without numbered lines); nullopt after a reported fault.
    struct DemandLines {
        std::set<std::string> materials;
        std::optional<std::int64_t> highest;
    };
    std::optional<DemandLines> ReadDemandLines(const std::string& orderNo);
    static std::string DemandKey(const std::string& itemCode, const std::string& itemType);
    // A mixing material's demand kept back to be inserted with others:
    // HoldDemandLine takes the line as CombiWrite would make it, numbered
    // index, for an order whose lock the caller holds and whose lines hold
    // no line of the material; false, taking nothing, for a date that is no
    // date or a text too long for its column (CombiWrite refuses them with
    // their message; CanHoldDemandLine asks it before). WriteHeldDemand inserts the lines held and their
    // order rows and forgets them: false when the database refused them
    // (run it in a savepoint). DropHeldDemand forgets them unwritten.
    bool HoldDemandLine(std::int64_t index);
    bool CanHoldDemandLine() const;
    bool WriteHeldDemand();
    void DropHeldDemand();

private:
    std::int32_t writeLine(const std::string& inputmode, bool goodsOut);
    // Rows held back to be written together, each its columns' values.
    struct HeldRows {
        std::vector<const char*> columns;
        std::vector<frame::SqlParams> rows;
    };
    struct HeldLines : HeldRows {
        bool goodsOut = false;
    } held_;
    struct HeldDemand {
        HeldRows lines, orders;
    } heldDemand_;
    struct DemandRows;  // a demand line's columns and its order row's
    void addCode(const char* operation, const char* table, const std::string& code);
    bool insertRows(const std::string& table, const HeldRows& held) const;
    std::optional<DemandRows> demandRows(std::int64_t index, bool quiet) const;
    bool insertDemandLine();
};

}  // namespace exchange
