// Production orders (t_product) and their expansion by recipe: per batch
// and material a mixing instruction line, per material the goods-out
// demand (t_output lines and their t_lack order-line rows).
#pragma once

#include "warehouse/production/order_figures.h"
#include "warehouse/records/record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace production {

// One mixing instruction line as the expansion makes it.
struct MixingLine {
    std::string maketime;  // instruction date
    std::string artcd, artname;
    std::string stockcd, stockname;
    std::string artbatch;
    double designation = 0, maximum = 0, minimum = 0, tare = 0;
    std::int64_t manageid = 0;
    std::string designationid;  // production order number
    std::int16_t orderflg = 1, workstatus = 1;
    std::string comment, stockunit, macid;
    std::int32_t indexno = 0, currentnum = 0, totalnum = 0;
    std::string artbatch2;  // goods-out order number of the demand
    std::int16_t precedenceway = 0, measureway = 0;
    std::string workno;
};

// Where the expansion writes its mixing lines: the mixing records fill it.
// Every call runs on the program's connection inside the caller's open
// transaction, so that what it writes stands or falls with the demand.
class MixingLines {
public:
    virtual ~MixingLines() = default;
    // The next free line number of a production order (largest + 1, 1 for
    // none), held against a second writer until the transaction ends; 0 or
    // less when it could not be read.
    virtual std::int32_t NextLineNo(const std::string& orderNo) = 0;
    // The table's largest manageid + 1 (0 when empty), held against a
    // second writer until the transaction ends, so that the numbers after
    // it are free too; negative on failure.
    virtual std::int64_t NextManageId() = 0;
    // Writes mixing lines, all or none.
    virtual bool Insert(const std::vector<MixingLine>& lines) = 0;
    // True when a mixing line carries this order number.
    virtual bool HasOrder(const std::string& orderNo) = 0;
};

// One order line as the order list shows it, every value a text: its
// figures and its own values.
struct OrderLine : pplan::RowFigures {
    std::string orderNo, code, lot, date, memo1, memo2, memo3, userId, status, line;
};

// What the expansion of one listed line came to.
// NotExpanded: nothing to expand (no batch, or expanded before); Refused:
// an open line with batches that its recipe or figures did not expand.
enum class LineExport { Expanded, NotExpanded, Refused, BatchesOutOfRange };

class Cls_produce : public records::RecordBase {
public:
    std::string OrderNo;
    std::string OutPutOrderNo;
    std::string OrderDate;
    std::string Item_Code;
    std::string memo1;
    std::string Memo2;
    std::string Memo3;
    double RealNum = 0;
    double Ebatchnum = 0;
    std::string Status;
    std::string StatusT;  // display text; no operation reads it
    std::string IIndex;
    std::string LotNo;
    std::string UserId;
    std::string TableName = "t_goods";

    Cls_produce();

    // The mixing lines the expansion writes to (not owned); IsOrderNoExist
    // asks it too.
    void setMixingLines(MixingLines* lines) { mixing_ = lines; }

    // Expands the open lines of order orderNo dated orderDate: 1 when
    // expanded, 0 when refused (a product without recipe weight, a batch
    // weight or standard quantity of 0), without open line, or failed. The
    // mixing lines, the demand and the lines' status '1' are written in one
    // transaction under the order's lock: all of them or nothing, and an
    // order expanded once finds no open line again.
    std::int32_t Export(const std::string& orderNo, const std::string& orderDate);
    // True when OrderNo is taken: by any line of t_product, a mixing line
    // or the work history.
    bool IsOrderNoExist();
    // The order number offered for a new order of the planned date
    // ("YYYY/MM/DD"), the product kind's digit and the order's group number
    // of three digits, with a counter from 1 after it while that is taken;
    // waiting runs between the look-ups. OrderNo holds it too.
    std::string OfferOrderNo(const std::string& date, int kind, std::int32_t group,
                             const std::function<void()>& waiting);
    // 1 inserted, -1 the number is taken or the insert failed, -2 the
    // product is not in TableName. With numbering an empty OrderNo becomes
    // today's "YYYYMMDD" and a four-digit counter (refused past 9999).
    std::int32_t AddNew(bool numbering, bool unused = false);
    // mode 0 the whole line but its date and key, mode 1 its status.
    std::int32_t Update(std::int16_t mode);
    std::int32_t Delete();
    // A listed line written: a new one as its order's first line, open; a
    // changed one in place, open while it has no status. 1 when it stands,
    // else what AddNew or Update answered.
    std::int32_t SaveLine(const OrderLine& shown, bool fresh);
    // A listed line expanded by its exact batch count, the screen's date
    // as the order date: refused while the shown count is below 0 or 100
    // or more, not expanded without a batch or when Export refuses.
    LineExport ExportLine(const OrderLine& shown, const std::string& date);
    // The product's counted recipe weight in kg; 1 when there is none.
    double GetBatchWeight();
    // The lines of OrderNo into the result file, by line number.
    std::int32_t GetLotD();
    // The order lines (filtered by date, OrderNo and Item_Code when given)
    // or, with headsOnly, one head row per order number, into the result
    // file by order and line: the row count, -1 when the query failed.
    std::int32_t GetDatList(const std::string& date, bool headsOnly = false);
    // The head rows of the order numbers of one date.
    std::int32_t GetAutoOrderNo(const std::string& date);
    // The print list of a day (all days for an empty date), kind 1 or 2.
    std::int32_t GetPrtList(const std::string& date, std::int16_t kind);
    std::int32_t GetUserInfo();
    // At most 500 product codes of TableName from firstCode on, of the
    // combo's warehouse when its code is numeric.
    std::int32_t GetGoodsCode(const std::string& warehouse, const std::string& firstCode);
    // Class, symbol, name, unit, standard quantity and recipe weight of
    // Item_Code, tab-separated; empty when there is no such product.
    std::string GetGoodsInfo();
    // Rounds every goods-out line of OutPutOrderNo (and its order-line
    // shortage row) up to whole cases of its material, in one transaction;
    // a failure is raised to the caller.
    void SetOutputDenotenum2Casenum();

private:
    friend class Expansion;
    // The counted recipe weight F of a product (sum of num, thousands for a
    // material counted in '02'); 0 when it has none; a fault when unread.
    double recipeWeight(const std::string& product) const;
    const std::string& table() const { return sqlName(TableName); }
    // The class table of TableName's products.
    std::string classTable() const;
    std::int32_t nextIndexNo() const;
    std::string numberedOrder() const;

    MixingLines* mixing_ = nullptr;
};

}  // namespace production
