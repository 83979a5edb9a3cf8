// The goods-out result entry screen: pick or type a planned order, see its
// lines with their lots, type what really left (quantity, lot, warehouse,
// cell) through the cell editors, tick the lots issued, add, copy and
// delete lot rows, save the changed lines, confirm the ticked lines out of
// stock, and print the result list, the result labels and the container-
// label requests. Data goes only through the screen's own goods-out object.
#pragma once

#include "warehouse/goodsout/output.h"
#include "warehouse/kit/result_screen_goods.h"

#include <cstdint>
#include <optional>
#include <string>

namespace goodsout {

namespace ofact {

// The grid's columns: column 0 and the 27 fields of the result-entry list.
using namespace kit::goodscol;
inline constexpr Col kDestCode = kPartnerCode;
inline constexpr Col kDestName = kPartnerName;

}  // namespace ofact

// One lot of the loaded order as the screen keeps it while it is edited
// (issued lots read back unnumbered).
using LotEntry = kit::ResultLot;

class Frm_OFact : public kit::GoodsResultScreen<Cls_Output> {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OFact";

    explicit Frm_OFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OFact() override;

    void Cmd_AddRow_Click();
    void Scmd_Copy_Click() { copyInstructed(); }
    void SCmd_ContainerLabel_Click();

protected:
    bool enterKey(QWidget* focus) override;

private:
    void bindEditors();
    void refillOrderList() override;
    void dropEdits(const std::string& typed) override;
    void toggleLot(int row) override;
    void gridClick(int row, int col) override;
    void gridKey(int key, Qt::KeyboardModifiers modifiers) override;
    void updateRowButtons() override;
    void setLineItem(int row);
    void printLabels(std::int32_t line) override { printLabelsOf(line, false); }

    // The editors (ofact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col) override;
    kit::TextCheck checkEdit(const kit::CellEdit& edit) override;
    kit::TextCheck ApplyLotChoice(int row, const std::string& text);
    kit::TextCheck ApplyWarehouseChoice(int row, const std::string& text);
    kit::TextCheck ApplyCellChoice(int row, const std::string& text);
    void takeExpiry(int row, LotEntry* entry, const std::string& period);
    std::optional<kit::GridCell> NextEditCell(int row, int col) override;
    void editEnded(const kit::CellEdit& edit) override;

    // The results' writing (ofact_results.cpp).
    kit::ResultCommand::Run writeResults(bool tickedOnly, bool confirm) override;
};

}  // namespace goodsout
