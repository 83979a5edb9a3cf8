// The cell move screen: moves of an item's whole stock in a cell to another
// cell, collected as rows of a grid and run at once, each move one
// transaction of the stock class and one "RP" line in the task log.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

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
    struct Controls : kit::ControlBindings {
        QComboBox& items = get<QComboBox>("cmb_itemcode");
        QLineEdit& itemName = get<QLineEdit>("txt_itemname");
        QComboBox& sourceStocks = get<QComboBox>("Cmb_stock_0");
        QLineEdit& sourceStock = get<QLineEdit>("txt_Stockno");  // the chosen source warehouse's number
        QLineEdit& sourceStockName = get<QLineEdit>("txt_StockName");
        QComboBox& sourceCells = get<QComboBox>("cmb_CellnoSrc");
        QLineEdit& stockQty = get<QLineEdit>("txt_realNum");
        QComboBox& targetStocks = get<QComboBox>("cmb_Stock");
        QLineEdit& targetStock = get<QLineEdit>("txt_Stockno1");  // the chosen target warehouse's number
        QLineEdit& targetStockName = get<QLineEdit>("txt_StockName2");
        QComboBox& targetCells = get<QComboBox>("cmb_Cellno");
        QPushButton& move = get<QPushButton>("kimatta");
        QPushButton& remove = get<QPushButton>("cmd_delete");
    };

    // The item box filled with the items in stock, the first chosen.
    void fillItems();
    void itemChosen(int index);
    void sourceStockChosen();
    void sourceCellChosen();
    void targetStockChosen();
    // The warehouse chosen in the list into its number and name boxes;
    // none when the number box already shows it.
    std::optional<std::string> showStock(const QComboBox& list, QLineEdit& number, QLineEdit& name);
    // The stock record with the chosen item's code and type.
    Cls_Total& itemTotal();

    Controls c_;
    kit::RecordOnUse<Cls_Total> total_;
    kit::RecordOnUse<stores::Cls_Stock> stock_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    int itemIndex_ = -1;  // the entry whose item the fields show
};

}  // namespace stock
