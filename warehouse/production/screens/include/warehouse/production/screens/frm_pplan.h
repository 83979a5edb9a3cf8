// The production order screen: the order lines of one planned date for
// finished or semi-finished goods listed in a grid, new orders typed into
// its last row through the cell editors, saved, deleted and expanded by
// recipe into mixing and goods-out work. All database work goes through
// the screen's one production order object.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/order_screen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
}

namespace production {

class Cls_produce;
class MixingLines;

// Where the expansion of an order screen writes its mixing lines; the
// program sets it once the mixing records are there. Without it the
// expansion writes no mixing line and refuses nothing for them.
using MixingLinesFactory = std::function<std::unique_ptr<MixingLines>()>;
void SetMixingLinesFactory(MixingLinesFactory factory);

class Frm_PPlan : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_PPlan";

    explicit Frm_PPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_PPlan() override;

    // The button handlers. A save answers whether every marked row stands.
    bool SCmd_Confirm_Click();
    void SCmd_Del_Click();
    void SCmd_Export_Click();
    void SCmd_Exit_Click() { close(); }
    void SCmd_Print_Click();
    void SCmd_DpLblPrt_Click();
    void SCmd_reprint_Click();
    void Cmd_Search_Click();
    void Cmb_relatTp_Click();

    // The input row becomes a new order row and a fresh one follows.
    void AppendInputRow();
    // The grid read again for a planned date ("" for any).
    void LoadOrderGrid(const std::string& dateText);
    // Opens the editor of a cell, as Space on the grid does.
    void BeginCellEdit(int row, int col);
    // The order number offered for a row: the planned date, the kind's
    // digit and the row's group number, with a counter while it is taken.
    std::string OfferedOrderNo(int row);
    int ProductKind() const { return productKind_; }

protected:
    bool enterKey(QWidget* focus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QComboBox& kinds;
        QLabel& codeLabel;
        QLabel& status;
        kit::DatePicker& date;
        QLineEdit& orderNo;
        QLineEdit& goodsCode;
        QPushButton& search;
        QPushButton& confirm;
        QPushButton& del;
        QPushButton& print;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    void buildHeader();
    std::string pickerDate(bool todayWhenEmpty) const;
    void showLoadedRow(int row);
    // An empty input row of the group number below the others; its row.
    int addInputRow(int group);
    void UpdateDeleteButton();
    kit::EditorKind fillEditor(int row, int col);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    void commitEdit(const kit::CellEdit& edit, const kit::TextCheck& check);
    void editEnded(const kit::CellEdit& edit);
    std::optional<kit::GridCell> NextEditCell(int row, int col);
    void CommitComboEdit(int row, int col, const std::string& text);
    // Whether the row's product has a standard quantity and a recipe that
    // weighs something, as stored: a loaded row shows a recipe weighing
    // nothing as 1, which no batch count can be worked from. True when
    // the product is not found (the figures' own checks then apply).
    bool recipeWeighs(int row);
    void refillCodeList(const QString& typed);
    bool orderNoTestFails();
    std::int32_t saveRow(int row);
    void printLabels(const std::string& orderNo);

    std::unique_ptr<Cls_produce> produce_;
    std::unique_ptr<MixingLines> mixing_;
    std::unique_ptr<kit::CellEditors> editors_;
    // Every order is one row, its own line by its group number.
    std::unique_ptr<kit::OrderGrid> lines_;
    int productKind_ = 0;
    int EditRow = 0, EditCol = 0;
    std::string LastCodeText;
    Controls c_;
};

}  // namespace production
