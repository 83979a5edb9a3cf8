// The goods-in result entry screen: pick or type a planned order, see its
// lines with their lots, and type what really arrived (quantity, lot,
// warehouse, cell, expiry) through the cell editors; add, copy and delete
// lot rows, save the changed lines, confirm the chosen ones into stock,
// and print the result list and labels. Data goes only through the
// screen's own goods-in object.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/kit/result_screen.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace goodsin {

namespace ifact {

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
    kSupCode,
    kSupName,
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

}  // namespace ifact

// One lot of a line as the screen keeps it while it is edited.
struct LotEntry {
    std::int32_t Serial = 0;  // the entry before it + 1: names it from its grid row
    std::string LotNo;
    bool Counted = false;  // its result counts towards its line
    std::string OldLotNo;  // as read from the instruction
    std::string IndexNo;   // its line; "0" belongs to none
    std::int16_t GridRow = 0;
    double DenoteNum = 0;
    double RealNum = 0;
    bool Deleted = false;
    std::string Period;  // yyyymmdd
    std::int16_t Status = 0;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    std::string ProcFlag;
};

// The lots of the shown order by their line; entry 0 holds none.
class LotTable : public kit::LotTable<LotEntry, &LotEntry::IndexNo> {
public:
    // Appended with the next serial; its index.
    std::size_t append(LotEntry lot) { return appendNumbered<&LotEntry::Serial>(std::move(lot)); }
};

class Frm_IFact : public kit::ResultScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IFact";

    explicit Frm_IFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IFact() override;

    void Cmd_Search_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();
    // Row commands (F5, F6, F3): the screen's lines and lots only.
    void Cmd_AddRow_Click();
    void SCmd_Copy_Click();
    void SCmd_Del_Click();
    // The save (F1) of the changed lines; true when they stand (or there
    // was nothing to write).
    bool SCmd_Confirm_Click();
    // The confirmation (F2) of the chosen lines into stock.
    void SCmd_Save_Click();
    void SCmd_Exit_Click() { close(); }
    // The result list (F4), the labels of line (0 or less than -1: every
    // line; -1 the lines of IIndexArray) and the current line's labels.
    void SCmd_Print_Click();
    void PrintResultLabels(std::int32_t line);
    void SCmd_RePrt_Click();

    // The order's planned lines and lots, every line collapsed.
    void LoadResultGrid(const std::string& orderNo);

    const LotTable& lots() const { return LotTable_; }
    bool expandAllMode() const { return ExpandAllMode; }

    // The rows of a line: a line is the rows with one line number.
    int FirstRowOfLine(int row) const;
    bool IsLotManaged(int row) const;
    std::string LineLotFlag(int row) const;

protected:
    bool saveEdits() override { return SCmd_Confirm_Click(); }

private:
    void buildGrid();
    void bindEditors();
    void refillOrderList() override;
    void loadOrder(const std::string& number) override { LoadResultGrid(number); }
    std::string plannedDate(const std::string& number) override;
    void dropEdits(const std::string& typed) override { LoadResultGrid(typed); }
    bool hasLotRows(int row) const override { return IsLotManaged(row); }
    void readPlannedLots(int count);
    void appendResultLots(int count);
    void prepareLineLots(int head);
    std::vector<std::size_t> liveLotsOf(int head);
    void buildLotRow(int at, std::size_t lot);
    void locateLots() override;
    void showLineTotal(int head);
    void toggleLot(int row) override;
    bool IsOpenRow(int row) const;
    void gridClick(int row, int col) override;
    void gridKey(int key, Qt::KeyboardModifiers modifiers) override;
    // A character typed on the grid begins the cell's editing with it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool typeIntoCell(QKeyEvent& key);
    void updateRowButtons() override;
    void showStatus(int row, bool loaded);

    // The editors (ifact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col) override;
    kit::TextCheck checkEdit(const kit::CellEdit& edit) override;
    kit::TextCheck CheckTextEdit(int row, int col, const std::string& text);
    kit::TextCheck checkQuantity(int row, const std::string& text);
    kit::TextCheck checkLot(int row, const std::string& text);
    kit::TextCheck checkExpiry(int row, const std::string& text);
    std::optional<kit::GridCell> NextEditCell(int row, int col) override;
    void editEnded(const kit::CellEdit& edit) override;

    // Warehouse and cell choice (ifact_cells.cpp).
    void fillWarehouseList(int row);
    bool fillCellList(int row);
    void narrowCellList(const QString& typed);
    kit::TextCheck CheckComboEdit(int row, int col, const std::string& text);
    kit::TextCheck takeWarehouse(int row, const std::string& text);
    kit::TextCheck takeCell(int row, const std::string& text);
    std::string cellsHeldOnScreen(int row, bool typing) const;
    void setItemOfLine(int row);

    // The results' writing (ifact_results.cpp): each line read whole first.
    using ResultLine = kit::ResultLine<LotEntry>;
    bool readResultLine(int row, bool chosenOnly);
    // The lines read as the record takes them.
    goodslines::EnteredResults enteredResults() const;
    // The lines that take part (chosenOnly: ticked) read, then saved or
    // confirmed by the record.
    kit::ResultCommand::Run writeResults(bool chosenOnly, bool confirm);
    void showSavedLine(const ResultLine& line);

    // Row commands (ifact_rows.cpp).
    void AddLotRow(int row, int head);

    // The controls the screen reaches, bound once the control table is built.
    struct Controls {
        QPushButton& confirm;
        QPushButton& save;
        QPushButton& search;
        QPushButton& print;
        QComboBox& stock;
    };
    std::optional<Controls> ui_;
    std::unique_ptr<Cls_Input> input_;
    std::vector<ResultLine> resultLines_;
    LotTable LotTable_;
    bool ExpandAllMode = true;
    std::size_t LotTableMark = 0;
    std::string LastCellText;
    // The rules the last cell query went by (none before the first).
    std::optional<LocationRules> cellRules_;
};

}  // namespace goodsin
