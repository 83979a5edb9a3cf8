// Mixing instruction lines (t_combination) and their weighing results
// (t_combination_detail): the lines the expansion and the mixing import
// write, the lists of the mixing screens, and the daily close cycle of the
// finished batches: export, copy into the work history, clean-up.
#pragma once

#include "warehouse/production/produce.h"
#include "warehouse/records/record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace production {

class Cls_Combination : public records::RecordBase, public MixingLines {
public:
    std::string OrderNo;
    std::string OrderNoOut;
    std::string GroupNo;
    std::int16_t IIndex = 0;
    std::string IIndexArray;
    std::int16_t subindex = 0;
    std::string OrderDate;
    std::string Dest_Code;
    std::string Dest_Name;
    std::string LotNo;
    std::string Period;
    std::string Item_Code;
    std::string Item_Name;
    std::string Item_Type;
    std::string ItemUnitCode;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    double DenoteNum = 0;
    std::string Reason_Code;
    std::string memo1, Memo2, Memo3, Memo4;
    double RealNum = 0;
    std::string RealDate;
    std::string ProcFlag;
    std::string Status;
    // The status a screen read the line with: when set, Update and Delete
    // touch the line only while it still has it, since the weighing side
    // works the same lines meanwhile.
    std::string LoadedStatus;
    std::string TypeFlag;
    std::string OperateID;
    std::string StartOrderNo, EndOrderNo;
    std::string StartStockNo, EndStockNo;
    std::string StartDestCode, EndDestCode;
    std::string SearchDate, SearchDate2;
    std::string GoodsCode;
    std::string GoodsName;
    std::string GoodsLotno;
    std::string GoodsUnitCode;
    double GoodsTare = 0;
    std::string UserName;
    std::int32_t OrderFlag = 0;
    std::string ScaleMode;
    std::string CompStr;
    std::string SeachStockNo;
    std::string CurrentNum;
    std::string TotalNum;

    Cls_Combination();
    // An open run's copy is left for the stale-run clean-up; its lock goes
    // with it.
    ~Cls_Combination() override;

    void SetSqlFileName(const std::string& filename) { resultFile_ = filename; }
    void RestoreSqlFileName() { resultFile_ = commonFile_; }

    // Progress per order within StartOrderNo .. EndOrderNo: lines, finished,
    // unfinished, short and the completion rate; the row count or -1.
    std::int32_t GetODayNumRepo(const std::string& TypeFlag, bool MoniterFlg, bool IsStock);
    // OpFlg: the lines of OrderNo for the instruction screen; else one row
    // per result group of the results inquiry, by its filters.
    std::int32_t GetDatList(bool OpFlg);
    // The results under one group of the inquiry.
    std::int32_t GetLotData();
    // The results of many orders at once, under the last search's other
    // filters: per result its order number, product code and product batch
    // code, then GetLotData's columns; by order, product, batch and recipe
    // place. The count, -1 when it failed.
    std::int32_t GetLotDataOfOrders(const std::vector<std::string>& orderNos);
    // Every order number with its instruction time.
    std::int32_t GetDj(const std::string& TypeFlag);
    // True when no line of OrderNo has left status '0'.
    bool CheckOrdStatus();
    // Deletes every line of OrderNo and its results in one transaction:
    // 0, or -1 with nothing deleted.
    std::int32_t DeleteOrd();
    // Deletes every line of OrderNo and its results while none of its
    // lines has left status '0', in one transaction: each line is deleted
    // only in that status, so that a line the weighing side takes up to
    // the delete keeps the whole order. 1 deleted, 0 refused (a line was
    // started) with nothing deleted, -1 failed.
    std::int32_t DeleteUnstartedOrd();
    // A save of the instruction screen: the writes run in order inside one
    // transaction, each line on its own, since the weighing side works the
    // same lines. A write answering 0 (the line was taken or went since it
    // was read) is left out and the others go on; any other answer but 1
    // stops them and nothing stands. result is 1 when every line stands, 0
    // when only the lines in taken (their places in lines) were left out,
    // else the stopping answer (-1 for a failed commit, at the line after
    // the last).
    struct LinesWritten {
        std::int32_t result = 1;
        std::size_t stoppedAt = 0;  // the failing line, else the first one taken
        std::vector<std::size_t> taken;
    };
    LinesWritten SaveLinesPastTaken(const std::vector<LineWrite>& lines);
    std::string GetOrdDate();
    // Writes DenoteNum as the target of line IIndex of OrderNo (and Status
    // when given: a code the instruction screen's status choice offers,
    // '0', '1', '3' or '4'): 1 written, 0 no such line (or no longer in
    // LoadedStatus), -1 refused or failed.
    std::int32_t Update();
    // One imported line: 1 inserted (with totalnum rewritten in the same
    // transaction), -1 on any failure with nothing written.
    std::int32_t AddNew();
    // What an importer writing many lines in one transaction knows of the
    // order from its lines before, so that AddNew reads only the rest:
    // whether it holds the order's lock (and so its next line number),
    // the product's "name TAB scale_mode" row, whether the product's lines
    // of the order carry this batch as their totalnum already, and whether
    // Item_Name is the part's name as ItemName reads it (an empty one too). AddNew
    // brings it up to date with the line it wrote; after a refusal it is
    // to be taken back as it was.
    struct KnownOrder {
        bool locked = false;
        std::int32_t nextIndex = 0;
        std::optional<std::string> goods;
        bool totalsSet = false;
        bool itemNameRead = false;
    };
    std::int32_t AddNew(KnownOrder& known);
    // An imported line kept back to be inserted with others, a few
    // statements for many lines. HoldNew takes the line as AddNew(known)
    // would write it and brings known up to date, or answers false, taking
    // nothing, where AddNew must ask the database or would refuse the
    // line: the order's lock not held, its first line (which numbers the
    // batch), the product or the part's name not known, a text too long
    // for its column, a date that is no date. WriteHeldLines inserts the
    // lines held and gives their products their batch as AddNew does, and
    // forgets them: false when the database refused them (run it in a
    // savepoint: what it wrote is then to be undone). DropHeldLines forgets
    // them unwritten.
    bool HoldNew(KnownOrder& known);
    bool WriteHeldLines();
    void DropHeldLines();
    // The name AddNew gives a line of part code without one: the part's,
    // of its first type; empty when there is none.
    std::string ItemName(const std::string& code);
    // Deletes the planned line IIndex of OrderNo (while in LoadedStatus
    // when set): 1 deleted, 0 no such line, -1 failed.
    std::int32_t Delete();
    std::string GetBatchNum();
    std::int32_t GetPrintList();
    // The open batches (of one order when orderNo is not empty) for their
    // order labels into the result file: per batch its open lines' count,
    // order number, destination code and name, planned day (yyyy/mm/dd),
    // batch number, number of batches, and the greatest product name,
    // product batch code and standard value (of whichever product table
    // holds the product); by order and batch. The count, -1 when it failed.
    std::int32_t GetLabelList(const std::string& orderNo);
    // The open batches of OrderNo for its instruction sheets into the
    // result file, by product batch code: order number, planned day
    // (yyyy/mm/dd), the product's class name, code, type, name, standard
    // value, unit name, tare, memo and weighing mode (from productTable,
    // "t_goods" or "t_semigoods"), the production order's quantity, the
    // product batch code and the batch number. The count; -1 when it
    // failed or the table is neither.
    std::int32_t GetSheetBatches(const std::string& productTable);
    bool IsOrderNoExistInOutput(const std::string& orderNo);
    std::string GetTable(const std::string& strItemCode);

    // The close cycle. Each run takes its own copy of the live tables, so
    // that its three steps act on the same finished batches however the
    // weighing side goes on, and another workstation's close never reads
    // it. A batch closes in a run when the copy holds it with every line
    // finished and no line of it is unfinished now: those batches alone
    // are exported, copied to the history and deleted, whatever Method.
    //
    // Takes the run's copy and writes the closing batches' export rows
    // into the result file: the row count, -1 when it failed.
    std::int32_t GetDataForExport(std::int16_t FromDetail);
    // Copies the closing batches' lines and results into t_history (taking
    // the copy when the run has none): the rows copied, -1 when it failed
    // and nothing was copied.
    std::int32_t BackToHistory(std::int16_t Method);
    // Deletes the closing batches' lines and results and ends the run: the
    // rows deleted, -1 with nothing deleted. t_lack belongs to the goods-out
    // lines and their close; it is left alone.
    std::int32_t DeleteDataForReport(std::int16_t Method);

    // The expansion's writes.
    std::int32_t NextLineNo(const std::string& orderNo) override;
    std::int64_t NextManageId() override;
    bool Insert(const std::vector<MixingLine>& lines) override;
    bool HasOrder(const std::string& orderNo) override;

private:
    bool takeSnapshot();
    void dropSnapshot();
    // Ends the open run: its key forgotten, the cycle's lock given up.
    void endRun();
    std::int32_t nextIndexNo(const std::string& orderNo) const;
    std::vector<records::ColumnText> addedTexts() const;
    std::optional<std::int64_t> numberLine(KnownOrder& known, bool read);
    frame::SqlParams addedValues(std::int64_t batch) const;
    std::vector<frame::SqlParams> heldLines_, heldTotals_;

    std::string commonFile_;
    // The run key of the open cycle's copy; empty while none is open.
    std::string run_;
};

}  // namespace production
