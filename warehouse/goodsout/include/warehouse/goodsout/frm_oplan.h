// The goods-out instruction screen: pick or type an order, see its planned
// lines, type new lines into the entry row through the cell editors, change
// open lines and the status of lines a terminal holds, and save them as one
// whole; delete lines or the whole order. Each stored row of a line is a
// grid row of its own, with its own lot and quantity; a lot-tracked line
// is read folded to its head row with the line's total until F7 or F9
// shows its rows. The screen is the order-screen base with its columns,
// checks and tables; data goes only through its own goods-out object.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/kit/order_screen_base.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class FoldedLines;
}  // namespace kit

namespace goodsout {

class Cls_Output;

// Columns of the grid, in the order of the instruction line list after
// column 0.
enum OPlanCol : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kQty,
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
    kProc,
    kProcWord,
    kNewStatus,
    kStatusWord,
    kProcLoaded,
    kOPlanCols
};

class Frm_OPlan : public kit::OrderScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OPlan";

    explicit Frm_OPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OPlan() override;

    // The button handlers; a save answers whether every marked line stands.
    bool SCmd_Confirm_Click() { return saveOrder(); }
    void SCmd_Del_Click() { deleteLines(); }
    void SCmd_DelOrd_Click() { deleteOrder(); }
    // Closing asks about unsaved lines, however the screen is closed.
    void SCmd_Exit_Click() { close(); }
    void Cmd_Search_Click() { searchOrder(); }
    // The instruction list of the order in the order box, and the summary
    // of every order.
    void SCmd_Print_Click();
    void Scmd_OPlanPrt_Click();
    // A slip label for every order, destination and date with open lines
    // in the loose-pick warehouses, whatever order the screen shows.
    void SCmd_DpLblPrt_Click();
    // The case labels of every open planned line in the case-sort
    // warehouses, each line shipped right after its label; the reprint of
    // the order in the order box books nothing.
    void SCmd_LblPrt_Click();
    void SCmd_CaseReprint_Click();
    void PrintCaseLabel(bool reprint);
    // F2: a further lot row under the current lot-tracked line.
    void Cmd_AddRow_Click();
    // F7: the current lot-tracked line folded to its head row with the
    // line's total, or its rows shown again.
    void Cmd_Expand_Click();
    // F9: every lot-tracked line shown, or all folded.
    void cmd_AllExpand_Click();
    bool expandAllMode() const { return ExpandAll; }

protected:
    void loadLines(const std::string& orderNo) override;
    LinesSaved saveMarkedLines(const std::vector<MarkedLine>& marked, kit::ProgressRun& progress) override;
    int listOrders() override;
    std::string storedOrderDate(const std::string& orderNo) override;
    bool removeOrder(const std::string& orderNo) override;
    int enterRule(int col) override;
    std::string stockType(const std::string& stockNo) const override;
    void beforeSave() override;
    void filterByWarehouse(const QComboBox& stockBox, int stockCol) override;

private:
    void buildGrid();
    kit::EditorKind BeginCellEdit(int row, int col);
    bool CellOpens(int row, int col) const;
    void fillList(QComboBox& list, int col);
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text) const;
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text) const;
    void takeComboCell(int row, int col, const std::string& text);
    void takeItemCode(int row, const std::string& code);
    std::optional<kit::GridCell> nextCell(int row, int col) const;
    std::optional<QStringList> itemCodes(const std::string& typed);
    void lookUpRow(int row);
    bool takeLineValues(int head);
    bool takeRowValues(int row);
    bool takeLineRows(int head, goodslines::PlannedLine& line);
    std::optional<goodslines::PlannedLine> plannedLine(int head, kit::GridRowState state);

    void foldLoadedLines();
    std::string labelDataLine(int r) const;
    void writeLabelData(const std::vector<std::string>& lines);

    std::unique_ptr<Cls_Output> output_;
    QPushButton* printButton_ = nullptr;
    std::unique_ptr<kit::FoldedLines> folds_;
    bool ExpandAll = true;
    std::string TargetTable = "t_item";
};

}  // namespace goodsout
