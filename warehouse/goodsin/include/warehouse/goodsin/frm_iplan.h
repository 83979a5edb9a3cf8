// The goods-in instruction screen: pick or type an order, see its planned
// lines, type new lines into the entry row through the cell editors, change
// open lines and the status of lines a terminal holds, and save them as one
// whole; delete lines or the whole order. The screen is the order-screen
// base with its columns, checks and tables; data goes only through its own
// goods-in object.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/kit/order_screen_base.h"

#include <memory>
#include <optional>
#include <string>

namespace goodsin {

class Cls_Input;

// Columns of the grid, in the order of the plain line list after column 0.
enum IPlanCol : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kQty,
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
    kProc,
    kProcWord,
    kNewStatus,
    kStatusWord,
    kProcLoaded,
    kIPlanCols
};

class Frm_IPlan : public kit::OrderScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IPlan";

    explicit Frm_IPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IPlan() override;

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
    void Scmd_IPlanPrt_Click();
    // F5: the item labels of the loaded order's unprocessed lines handed
    // to the label suite's back-printing folder (WriteLabelData).
    void SCmd_Prt_Click();
    void WriteLabelData(const std::string& folder, const std::string& formatPath);

protected:
    void loadLines(const std::string& orderNo) override;
    LinesSaved saveMarkedLines(const std::vector<MarkedLine>& marked, kit::ProgressRun& progress) override;
    int listOrders() override;
    std::string storedOrderDate(const std::string& orderNo) override;
    bool removeOrder(const std::string& orderNo) override;
    int enterRule(int col) override;
    std::string stockType(const std::string& stockNo) const override;

private:
    kit::EditorKind BeginCellEdit(int row, int col);
    bool CellOpens(int row, int col) const;
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text) const;
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text);
    void takeComboCell(int row, int col, const std::string& text);
    void takeTextCell(int row, int col, const kit::TextCheck& check);
    void takeItemCode(int row, const std::string& code);
    std::optional<kit::GridCell> nextCell(int row, int col) const;
    void dropCellsOfOtherRows(int row);
    std::optional<QStringList> partCodes(const std::string& typed);
    bool takeLineValues(int head);
    bool takeRowValues(int row);
    bool takeChangedRows(int head, goodslines::PlannedLine& line);
    std::optional<goodslines::PlannedLine> plannedLine(int head, kit::GridRowState state);

    std::unique_ptr<Cls_Input> input_;
    QPushButton* printButton_ = nullptr;
    QPushButton* labelButton_ = nullptr;
    std::string TargetTable = "t_item";
};

}  // namespace goodsin
