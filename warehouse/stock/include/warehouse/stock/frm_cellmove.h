// The cell move screen: moves of an item's whole stock in a cell to another
// cell, collected as rows of a grid and run at once, each move one
// transaction of the stock class and one "RP" line in the task log.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace parts {
class Cls_Item;
}
namespace stores {
class Cls_Stock;
}

namespace stock {

class Cls_Total;

// Columns of the move grid.
enum CellMoveCol : int {
    kMoveTick = 0,
    kMoveCode,
    kMoveType,
    kMoveName,
    kMoveQty,
    kMoveFromStock,
    kMoveFromCell,
    kMoveToStock,
    kMoveToCell,
    kCellMoveCols
};

class Frm_CellMove : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CellMove";

    explicit Frm_CellMove(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CellMove() override;

    void tuika_Click();
    void cmd_delete_Click();
    void kimatta_Click();
    void SCmd_Exit_Click();

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QComboBox& items;
        QLineEdit& itemName;
        QComboBox& sourceStocks;
        QLineEdit& sourceStock;  // the chosen source warehouse's number
        QLineEdit& sourceStockName;
        QComboBox& sourceCells;
        QLineEdit& stockQty;
        QComboBox& targetStocks;
        QLineEdit& targetStock;  // the chosen target warehouse's number
        QLineEdit& targetStockName;
        QComboBox& targetCells;
        QPushButton& move;
        QPushButton& remove;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    // The item box filled with the items in stock, the first chosen.
    void fillItems();
    void itemChosen(int index);
    void sourceStockChosen();
    void sourceCellChosen();
    void targetStockChosen();
    // The stock record with the chosen item's code and type.
    Cls_Total& itemTotal();
    std::string itemCode() const;
    std::string itemType() const;

    Controls c_;
    kit::RecordOnUse<Cls_Total> total_;
    kit::RecordOnUse<stores::Cls_Stock> stock_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    int itemIndex_ = -1;  // the entry whose item the fields show
};

}  // namespace stock
