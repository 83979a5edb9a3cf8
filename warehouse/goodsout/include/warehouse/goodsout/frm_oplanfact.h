// The urgent goods-out result screen: goods that left without a goods-out
// instruction. Pick or type an order number (today's is loaded on
// opening), see its urgent lines, type new lines into the grid's new-entry
// row by choosing an item, give them their quantity, lot, destination,
// place, reason, expiry and memos, or, for a lot-managed line (a
// lot-tracked part or a free-location warehouse), their lots in lot rows
// under the line, ticked as they are taken; then confirm them out of stock
// at once. Data goes only through the screen's own goods-out object.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/urgent_result_screen.h"

#include <QComboBox>
#include <QPushButton>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace goodsout {

class Cls_Output;

namespace oplanfact {

// The grid's columns: column 0 and the urgent list's 23 fields.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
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
    kCols
};

// One lot of the shown order: loaded with it, fetched when a finished line
// is opened, or added on the screen under a new line.
struct LotEntry {
    int index = 0;       // its place in the table
    int Serial = 0;      // the running number of the lots added on the screen
    std::string Lot{};
    bool Chosen = false;  // taken for its line: the tick of its row
    std::string LineNo{};   // the line it belongs to; "0": none any more
    int GridRow = 0;      // the row that shows it, 0 while none does
    double Qty = 0;
    std::string Expiry{};
    std::string Warehouse{};
    std::string Cell{};
    std::string Mix{};
    bool Deleted = false;  // taken off its line by the row delete
};

}  // namespace oplanfact

class Frm_OPlanFact : public kit::UrgentResultScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OPlanFact";

    explicit Frm_OPlanFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OPlanFact() override;

    // The confirm (F1) of the new lines out of stock; true when it stood
    // (or there was nothing to write).
    bool SCmd_Confirm_Click();
    // F2: a lot row added under the current new lot-managed line.
    void Cmd_AddRow_Click();
    // The row delete (F3) of the selected rows.
    void SCmd_Del_Click() { deleteSelectedRows(); }
    // F7: the current lot-managed line's lot rows shown or taken away.
    void Cmd_Expand_Click();
    // F9: every lot-managed line opened, or all closed.
    void cmd_AllExpand_Click();
    void SCmd_Exit_Click() { close(); }
    // F4: the result list is printed by the result inquiry, not here; the
    // button says where (it only stands aside while result labels print).
    void SCmd_Print_Click();
    static constexpr const char* kResultListElsewhere =
        "出庫実績リストはこの画面では印刷しません。【出庫実績照会】で検索して印刷してください。";

    // The line row a row belongs to: the row itself, or for a lot row (a
    // check box in the expand column) the first row above without one; -1
    // for none.
    int FindLineRow(int row) const;
    // A line is lot-managed when its part is lot-tracked or its warehouse
    // is a free-location one.
    bool IsFreeLocationRow(int row) const;
    // The lot table, for the screen's tests.
    const kit::LotTable<oplanfact::LotEntry, &oplanfact::LotEntry::LineNo>& lots() const { return LotTable; }

private:
    void buildGrid();
    void bindEditors();
    void refillOrderList() override;
    void fillOrder(const std::string& number) override;
    bool confirmEdits() override { return SCmd_Confirm_Click(); }
    bool isLineRow(int row) const override;
    int lineRowOf(int row) const override;
    void rowsDeleted(const std::vector<int>& rows) override;
    void planTypeChosen(int index);
    void updateRowButtons();
    bool unsavedLine(int row) const;

    // Lot rows (frm_oplanfact.cpp).
    void loadLotTable(std::int32_t count);
    std::vector<std::size_t> lotsToShow(int line);
    void fetchIssuedLots();
    void takeIssuedLot(const kit::ResultRow& row);
    void buildLotRow(int at, std::size_t lot, int line);
    void gridClicked(int row, int col);
    void toggleTick(int row);
    void showLineTotal(int line);

    // The editors (oplanfact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col);
    bool CellOpens(int row, int col) const;
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text);
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text);
    std::optional<kit::GridCell> nextEditCell(int row, int col) const;
    void takeItem(int row);
    void markLine(int row);
    oplanfact::LotEntry* entryOf(int row);

    // The confirm and its labels (oplanfact_confirm.cpp).
    bool readNewLine(int row);
    goodslines::EnteredResults enteredLines() const;
    void PrintUrgentResultLabels();

    struct Controls {
        QComboBox& planType;
        QPushButton& addRow;
        QPushButton& expand;
        QPushButton& allExpand;
        QPushButton& print;
    };
    std::optional<Controls> ui_;
    std::unique_ptr<Cls_Output> output_;
    std::unique_ptr<kit::LotRows> lotRows_;
    kit::LotTable<oplanfact::LotEntry, &oplanfact::LotEntry::LineNo> LotTable;
    std::vector<goodslines::EnteredLine> newLines_;  // as the confirm read them
    bool ExpandAll = true;
    // The finished lines whose issued lots were just read for them all.
    std::set<std::string> fetched_;
    std::string TargetTable = "t_item";
};

}  // namespace goodsout
