// The goods-out result entry screen: pick or type a planned order, see its
// lines with their lots, type what really left (quantity, lot, warehouse,
// cell) through the cell editors, tick the lots issued, add, copy and
// delete lot rows, save the changed lines, confirm the ticked lines out of
// stock, and print the result list, the result labels and the container-
// label requests. Data goes only through the screen's own goods-out object.
#pragma once

#include "warehouse/goodsout/output.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/result_screen.h"

#include <QComboBox>
#include <QPushButton>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace goodsout {

namespace ofact {

// The grid's columns: column 0 and the 27 fields of the result-entry list.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kDenote,
    kReal,
    kLot,
    kDestCode,
    kDestName,
    kStock,
    kKind,
    kCell,
    kReasonCode,
    kReasonName,
    kPeriod,
    kGroup,
    kMemo1,
    kMemo2,
    kMemo3,
    kMemo4,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kStatusWord,
    kProc,
    kOrderDate,
    kCols
};

}  // namespace ofact

// One lot of the loaded order as the screen keeps it while it is edited.
struct LotEntry {
    std::int32_t SubIndex = 0;  // the entry before it + 1; 0 for issued lots read back
    std::string LotNo;
    bool Selected = false;  // issued: its result counts and is booked
    std::string IndexNo;    // its line; "0" belongs to none
    std::int16_t GridRow = 0;
    double DenoteNum = 0;
    double RealNum = 0;
    bool Deleted = false;
    std::string Period;
    std::string Status;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    std::string ProcFlag;  // "0" for a flat-shelf warehouse, else "1"
};

// The lots of the loaded order by their line; entry 0 holds none.
class LotEntries : public kit::LotTable<LotEntry, &LotEntry::IndexNo> {
public:
    // Appended with the next sub-index (issued: with sub-index 0); its index.
    std::size_t append(LotEntry lot, bool issued = false);
};

class Frm_OFact : public kit::ResultScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OFact";

    explicit Frm_OFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OFact() override;

    void Cmd_Search_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();
    void Cmd_AddRow_Click();
    void Scmd_Copy_Click();
    void SCmd_Del_Click();
    // The save (F1, captioned "保存") of the changed lines; true when they
    // stand (or there was nothing to write).
    bool SCmd_Confirm_Click();
    // The confirmation (F2, captioned "確定") of the ticked lines.
    void SCmd_Save_Click();
    void SCmd_Print_Click();
    void SCmd_ContainerLabel_Click();
    void SCmd_Exit_Click() { close(); }

    void FillOutResultGrid(const std::string& orderNo);

    const LotEntries& lots() const { return LotEntries_; }

    int LineFirstRow(int row) const;
    bool IsLotListed(int row) const;
    std::string LotListingValue(int row) const;
    bool IsRowOpen(int row) const;

protected:
    bool saveEdits() override { return SCmd_Confirm_Click(); }
    bool enterKey(QWidget* focus) override;

private:
    void buildGrid();
    void bindEditors();
    void refillOrderList() override;
    void loadOrder(const std::string& number) override { FillOutResultGrid(number); }
    std::string plannedDate(const std::string& number) override;
    void dropEdits(const std::string& typed) override;
    bool hasLotRows(int row) const override { return IsLotListed(row); }
    void showStatus(int row, bool loaded);
    void LoadOrderLots(int count);
    void AppendIssuedLots(int count, int head);
    void LoadLineLots(int head);
    std::vector<std::size_t> liveLotsOf(int head);
    void InsertLotRow(int at, std::size_t lot);
    void locateLots() override;
    void showLineTotal(int head);
    void toggleLot(int row) override;
    void gridClick(int row, int col) override;
    void gridKey(int key, Qt::KeyboardModifiers modifiers) override;
    void updateRowButtons() override;
    void setLineItem(int row);
    bool FreeLocation(const std::string& stockNo) const;

    // The editors (ofact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col) override;
    kit::TextCheck checkEdit(const kit::CellEdit& edit) override;
    kit::TextCheck CheckResultQty(int row, const std::string& text);
    kit::TextCheck ApplyLotChoice(int row, const std::string& text);
    kit::TextCheck ApplyWarehouseChoice(int row, const std::string& text);
    kit::TextCheck ApplyCellChoice(int row, const std::string& text);
    void takeExpiry(int row, LotEntry* entry, const std::string& period);
    std::optional<kit::GridCell> NextEditCell(int row, int col) override;
    void editEnded(const kit::CellEdit& edit) override;

    // The results' writing (ofact_results.cpp): each line read whole first.
    using ResultLine = kit::ResultLine<LotEntry>;
    bool readResultLine(int row, bool tickedOnly);
    // The lines read as the record takes them.
    goodslines::EnteredResults enteredResults() const;
    // The lines that take part (tickedOnly: ticked) read, then saved or
    // confirmed by the record.
    kit::ResultCommand::Run writeResults(bool tickedOnly, bool confirm);
    void showSavedLine(const ResultLine& line);
    void PrintResultLabels();

    // Row commands (ofact_rows.cpp).
    void InitNewLotRow(int at, int head);

    // The controls the screen reaches, bound once the control table is built.
    struct Controls {
        QPushButton& confirm;
        QPushButton& save;
        QPushButton& search;
        QPushButton& print;
        QComboBox& stock;
        kit::DatePicker& plannedDate;
    };
    std::optional<Controls> ui_;
    std::unique_ptr<Cls_Output> output_;
    std::vector<ResultLine> resultLines_;
    LotEntries LotEntries_;
    bool ExpandAllNext = true;
    int LastEditedRow = 0;
    mutable std::map<std::string, bool> freeLocations_;
};

}  // namespace goodsout
