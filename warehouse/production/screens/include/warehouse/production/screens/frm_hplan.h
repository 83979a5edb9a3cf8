// The mixing instruction screen: the mixing lines of one order, one grid
// row per line in batch order, with their status. The instructed quantity
// of an open line and the status of a line the terminals hold are edited
// in place and saved as one whole, each line only while it keeps the
// status it was read with; open lines and whole unstarted orders are
// deleted. The lines come from the expansion: the screen adds none. All
// database work goes through the screen's one mixing record object.
#pragma once

#include "warehouse/kit/order_screen_base.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace production {

class Cls_Combination;

// Columns of the grid, in the order of the instruction line list after
// column 0.
enum HPlanCol : int {
    kHNo = 0,
    kHBatch,
    kHProduct,
    kHProductName,
    kHProductLot,
    kHMaterial,
    kHMaterialType,
    kHMaterialName,
    kHMaterialLot,
    kHDate,
    kHTarget,
    kHActual,
    kHPerson,
    kHStatus,
    kHStatusWord,
    kHPersonId,
    kHLine,
    kHWorkFlag,
    kHPlanCols
};

class Frm_HPlan : public kit::OrderScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_HPlan";

    explicit Frm_HPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_HPlan() override;

    // The button handlers; a save answers whether every marked line stands.
    bool SCmd_Confirm_Click() { return saveOrder(); }
    void SCmd_Del_Click();
    void SCmd_DelOrd_Click() { deleteOrder(); }
    // Closing asks about unsaved lines, however the screen is closed.
    void SCmd_Exit_Click() { close(); }
    void Cmd_Search_Click();
    void SCmd_Print_Click();
    void SCmd_DpLblPrt_Click();
    void SCmd_reprint_Click();

protected:
    void loadLines(const std::string& orderNo) override;
    std::int32_t writeLine(int head, kit::GridRowState state) override;
    LinesSaved writeInOneWhole(const std::vector<LineWrite>& writes) override;
    int listOrders() override;
    std::string storedOrderDate(const std::string& orderNo) override;
    bool removeOrder(const std::string& orderNo) override;
    void beforeSave() override { taken_.clear(); }
    void afterReload() override;

private:
    // The labels of the open batches, of one order when orderNo is set.
    void printLabels(const std::string& orderNo);
    std::string sheetProductTable(const std::string& orderNo);
    kit::EditorKind BeginCellEdit(int row, int col);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    void commitEdit(const kit::CellEdit& edit, const kit::TextCheck& check);
    // A line's write answer; a line found taken (0) is kept for afterReload.
    std::int32_t keepIfTaken(int head, kit::GridRowState state, std::int32_t written);

    std::unique_ptr<Cls_Combination> mix_;
    // The lines a save found taken by the weighing side: the row as the
    // user left it (its cells, the status it was read with and its mark),
    // put back over the order read again.
    struct TakenLine {
        std::vector<std::string> cells;
        std::string loadedStatus;
        kit::GridRowState state;
    };
    std::vector<TakenLine> taken_;
};

}  // namespace production
