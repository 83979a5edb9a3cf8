// The stocktaking instruction screen: pick or type a slip number, propose
// its lines from the current stock rows by warehouse, cells, class,
// department, codes and reason, type further lines through the cell
// editors, delete lines, save them as one whole and print the request
// list. The screen is the order-screen base with its columns, checks and
// tables; data goes only through its own stocktaking object.
#pragma once

#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/order_screen_base.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class ResultRow;
}  // namespace kit

namespace stocktaking {

class Cls_Check;

// A stock row of a line's item, shown below the line by F7.
struct SlipLot {
    int index = 0;
    std::string serial;  // the line number of its line
    std::string lot, stock, cell, track;
    bool chosen = false;  // picked by a click on its row
};

namespace checkplan {

// Columns of the grid, in the order of the instruction line list after
// column 0.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kLot,
    kStock,
    kKind,
    kCell,
    kReasonCode,
    kReasonName,
    kPeriod,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kBook,
    kCols
};

// What makes a proposed stock row the same count as a row already on the
// slip: item, type, lot, warehouse and cell.
using RowKey = std::tuple<std::string, std::string, std::string, std::string, std::string>;

}  // namespace checkplan

class Frm_CheckPlan1 : public kit::OrderScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CheckPlan1";

    explicit Frm_CheckPlan1(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CheckPlan1() override;

    // The button handlers; a save answers whether every marked line stands.
    bool SCmd_Confirm_Click();
    void SCmd_Del_Click() { deleteLines(); }
    void SCmd_Print_Click();
    void SCmd_Exit_Click() { close(); }
    // The proposal from stock by the selection; the rows found are added
    // below the slip's lines, each stock row once.
    void Cmd_Search_Click();
    // F7: the stock rows of the current line's item below it, or hidden
    // again.
    void ToggleLotRows();
    // Delete and print stand for the current row: on while it is a line or
    // lot row whose status is neither taken ("1") nor counted ("3").
    void UpdateRowButtons();
    // A click on a lot row of an untaken line picks or unpicks its lot and
    // marks the line changed.
    void LotRowClicked(int row);
    // Whether the lot a lot row shows is picked.
    bool lotChosen(int row) const;

    // The rows the last search left out because the slip already holds
    // them, as "code lot warehouse cell".
    const std::vector<std::string>& leftOut() const { return leftOut_; }

protected:
    void loadLines(const std::string& orderNo) override;
    std::int32_t writeLine(int head, kit::GridRowState state) override;
    LinesSaved writeInOneWhole(const std::vector<LineWrite>& writes) override;
    int listOrders() override;
    std::string storedOrderDate(const std::string& orderNo) override;
    bool removeOrder(const std::string& orderNo) override;
    int enterRule(int col) override;
    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QComboBox& stock;
        QLabel& kind;
        QComboBox& cell1;
        QComboBox& cell2;
        QComboBox& classes;
        QComboBox& depts;
        QLineEdit& code1;
        QLineEdit& code2;
        QComboBox& reason;
        QPushButton& search;
        QPushButton& print;
        QPushButton& save;
        QPushButton& remove;
    };
    static Controls bind(const kit::ControlMap& controls);

    void warehouseChosen(int index);
    checkplan::RowKey rowKey(int row) const;
    std::set<checkplan::RowKey> keysOnSlip() const;
    void fillProposedRow(int row, const kit::ResultRow& line);
    void showExpandMark(int row);

    bool cellOpens(int row, int col) const;
    kit::EditorKind beginCellEdit(int row, int col);
    kit::TextCheck checkChoice(int row, int col, const std::string& text);
    kit::TextCheck checkText(int row, int col, const std::string& text) const;
    void takeChoice(int row, int col, const std::string& text);
    void takeText(int row, int col, const kit::TextCheck& check);
    void takeItemCode(int row, const std::string& code);
    void showKind(int row);
    void checkRowChanged(int row);
    std::optional<kit::GridCell> nextCell(int row, int col) const;
    std::optional<QStringList> itemCodes(const std::string& typed);
    bool isLotRow(int row) const;

    std::unique_ptr<Cls_Check> check_;
    std::unique_ptr<kit::LotTable<SlipLot>> lots_;
    std::unique_ptr<kit::LotRows> lotRows_;
    std::string stockType_ = "0";
    std::string cellFlag_;
    std::vector<std::string> leftOut_;
    Controls c_;
};

}  // namespace stocktaking
