// The goods-in result entry screen: pick or type a planned order, see its
// lines with their lots, and type what really arrived (quantity, lot,
// warehouse, cell, expiry) through the cell editors; add, copy and delete
// lot rows, save the changed lines, confirm the chosen ones into stock,
// and print the result list and labels. Data goes only through the
// screen's own goods-in object.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/kit/result_screen_goods.h"

#include <QKeyEvent>

#include <cstdint>
#include <optional>
#include <string>

namespace goodsin {

namespace ifact {

// The grid's columns: column 0 and the 27 fields of the result-entry list.
using namespace kit::goodscol;
inline constexpr Col kSupCode = kPartnerCode;
inline constexpr Col kSupName = kPartnerName;

}  // namespace ifact

// One lot of a line as the screen keeps it while it is edited, and the
// lots of the shown order by their line.
using LotEntry = kit::ResultLot;
using LotTable = kit::ResultLots;

class Frm_IFact : public kit::GoodsResultScreen<Cls_Input> {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IFact";

    explicit Frm_IFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IFact() override;

    // The lot row added (F5) to a lot-managed line; the current line's labels.
    void Cmd_AddRow_Click();
    void SCmd_RePrt_Click();
    void LoadResultGrid(const std::string& orderNo) { loadResultGrid(orderNo); }

private:
    void bindEditors();
    void dropEdits(const std::string& typed) override { loadResultGrid(typed); }
    void refillOrderList() override;
    void toggleLot(int row) override;
    void gridClick(int row, int col) override;
    void gridKey(int key, Qt::KeyboardModifiers modifiers) override;
    // A character typed on the grid begins the cell's editing with it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool typeIntoCell(QKeyEvent& key);
    void updateRowButtons() override;
    void printLabels(std::int32_t line) override;

    // The editors (ifact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col) override;
    kit::TextCheck checkEdit(const kit::CellEdit& edit) override;
    kit::TextCheck CheckTextEdit(int row, int col, const std::string& text);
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

    // The results' writing (ifact_results.cpp).
    kit::ResultCommand::Run writeResults(bool chosenOnly, bool confirm) override;

    std::string LastCellText;
    // The rules the last cell query went by (none before the first).
    std::optional<LocationRules> cellRules_;
};

}  // namespace goodsin
