// The goods-in result entry screen: pick or type a planned order, see its
// lines with their lots, and type what really arrived (quantity, lot,
// warehouse, cell, expiry) through the cell editors. Nothing is written
// here; the save, the confirmation into stock, the prints and the row
// commands plug into the hooks this screen leaves for them. Data goes only
// through the screen's own goods-in object.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/order_screen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    std::size_t append(LotEntry lot);
    // The index named by a lot row's column-1 data; 0 when it names none.
    std::size_t indexOf(const std::string& kept) const;
    std::size_t upper() const { return size() - 1; }
};

class Frm_IFact : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IFact";

    explicit Frm_IFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IFact() override;

    void Cmd_Search_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();

    // The planned order numbers listed; the grid emptied.
    void FillOrderCombo();
    // The order's planned lines and lots, every line collapsed.
    void LoadResultGrid(const std::string& orderNo);
    const std::string& LoadedOrderNo() const;

    const LotTable& lots() const { return LotTable_; }
    bool expandAllMode() const { return ExpandAllMode; }

    // The rows of a line: a line is the rows with one line number.
    int FirstRowOfLine(int row) const;
    bool IsLineRow(int row) const;
    bool IsLotManaged(int row) const;
    std::string LineLotFlag(int row) const;
    void MarkLineChanged(int row);

    // On a main row showing "+" or "-" it expands or collapses the line;
    // on a lot row it takes the lot into or out of the line's result.
    void ToggleRow(int row, bool forced, bool allPass = false, bool expandMode = true);

protected:
    // Saves the marked lines; true when they stand. The save comes with
    // the results' writing: until then nothing is saved and a Yes to the
    // unsaved-changes question keeps the screen and its edits.
    virtual bool saveEdits() { return false; }

    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    void buildGrid();
    void bindGridEvents();
    void bindEditors();
    void orderTyped(const std::string& typed);
    void refillOrderList();
    void readPlannedLots(int count);
    void appendResultLots(int count);
    void prepareLineLots(int head);
    std::vector<std::size_t> liveLotsOf(int head);
    void buildLotRow(int at, std::size_t lot);
    void locateLots();
    void showLineTotal(int head);
    void toggleLot(int row);
    bool IsOpenRow(int row) const;
    void gridClick(int row, int col);
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void updateRowButtons();
    void setRowButtons(bool expand, bool addRow, bool del);
    void showStatus(int row, bool loaded);

    // The editors (ifact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    kit::TextCheck CheckTextEdit(int row, int col, const std::string& text);
    kit::TextCheck checkQuantity(int row, const std::string& text);
    kit::TextCheck checkLot(int row, const std::string& text);
    kit::TextCheck checkExpiry(int row, const std::string& text);
    std::optional<kit::GridCell> NextEditCell(int row, int col);
    void editEnded(const kit::CellEdit& edit);

    // Warehouse and cell choice (ifact_cells.cpp).
    void fillWarehouseList(int row);
    bool fillCellList(int row);
    void narrowCellList(const QString& typed);
    kit::TextCheck CheckComboEdit(int row, int col, const std::string& text);
    kit::TextCheck takeWarehouse(int row, const std::string& text);
    kit::TextCheck takeCell(int row, const std::string& text);
    std::string cellsHeldOnScreen(int row, bool typing) const;
    void setItemOfLine(int row);

    std::unique_ptr<Cls_Input> input_;
    std::unique_ptr<kit::OrderGrid> lines_;
    std::unique_ptr<kit::CellEditors> editors_;
    std::unique_ptr<kit::LotRows> lotRows_;
    kit::OrderCombo* order_ = nullptr;
    LotTable LotTable_;
    bool ExpandAllMode = true;
    std::size_t LotTableMark = 0;
    std::string LastCellText;
    // The rules the last cell query went by (none before the first).
    std::optional<LocationRules> cellRules_;
};

}  // namespace goodsin
