// The stock inquiry and correction screen: filters and a paged search over
// the stock listing, items opened into their lots, corrections typed into
// the grid, deletion marks, saving, the zero-row clean-up and the stock
// list print. Data goes only through the record classes.
#pragma once

#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/editable_inquiry_screen.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QString;

namespace goodsin {
class Cls_Input;
}
namespace parts {
class Cls_Item;
}

namespace stock {

class Cls_Total;

// Columns of the grid.
enum InStockCol : int {
    kNo = 0,
    kExpand = 1,  // "+"/"-" on an item row; zero-stock mode: a stock row's item code
    kCode,
    kType,
    kName,
    kPrice,
    kQty,
    kAmount,
    kStockNo,
    kStockName,
    kKind,
    kCell,
    kLot,
    kExpiry,
    kMonthIn,
    kMonthOut,
    kInDate,
    kOutDate,
    kCheckDate,
    kBaseline,
    kTrackFlag,
    kSupplier,
    kMemo1,
    kGroup,
    kDelFlag,
    kInStockCols
};

// One stock row of an opened item, as fetched, with what the user changed.
struct LotRecord {
    std::string Lot;
    std::string GroupIndex;
    double Qty = 0;
    double MonthIn = 0;
    double MonthOut = 0;
    std::string InDate, OutDate, StocktakeDate;
    bool DeleteMark = false;
    std::string Expiry;
    std::string WarehouseNo, WarehouseName;
    std::string Cell;
    // The quantity as the database gave it when the item was opened: the
    // save writes the lot only while the row still holds it.
    std::string QtyRead;
};

class Frm_InStock : public kit::EditableInquiryScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_InStock";

    explicit Frm_InStock(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_InStock() override;

    // Handlers, as the buttons and keys run them.
    void SearchBTN_Click();
    void Check1_Click();
    // True when the corrections were written (or there were none).
    bool Scmd_Save_Click();
    void SCmd_Del_Click();
    void Scmd_del0_Click();
    void SCmd_Print_Click();
    void Cmd_Expand_Click() { toggleCurrentItem(); }
    void cmd_AllExpand_Click();
    void SCmd_Exit_Click() { close(); }  // closing asks about unsaved corrections

    // The editors.
    void TBShow(int row);
    int StartCellEdit(int row, int col);
    bool zeroStockMode() const;

    // Position 0 is never used, as the fetch counts from 1.
    kit::LotTable<LotRecord, &LotRecord::GroupIndex> LotRecords;
    std::string LastCellText;

    platform::ui::FlexGrid& vsFG() const { return *grid(); }

protected:
    Page fetchPage(int page) override;
    std::int32_t countRows() override;
    void search() override { SearchBTN_Click(); }
    void openByUser() override;
    bool groupsShown() const override { return !zeroStockMode(); }
    void firstShown() override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls : kit::ControlBindings {
        platform::ui::FlexGrid& grid = get<platform::ui::FlexGrid>("vsFG");
        QComboBox& stock = get<QComboBox>("cmb_Stock");
        QLineEdit& supplierCode = get<QLineEdit>("SupCode_txt");
        QComboBox& sort = get<QComboBox>("cmbSort");
        QComboBox& planType = get<QComboBox>("cmbPlanType");
        QComboBox& classes = get<QComboBox>("Cmb_Class");
        QComboBox& dept = get<QComboBox>("Cmb_Dept");
        QCheckBox& zeroStock = get<QCheckBox>("Check1");
        QCheckBox& belowBaseline = get<QCheckBox>("Check2");
        QCheckBox& expired = get<QCheckBox>("Check3");
        kit::DatePicker& firstInDate = get<kit::DatePicker>("DTP_ZsDate");
        QLabel& sumPrice = get<QLabel>("lbl_sumprice");
        QPushButton& del = get<QPushButton>("SCmd_Del");
        QPushButton& delZero = get<QPushButton>("Scmd_del0");
        QPushButton& print = get<QPushButton>("SCmd_Print");
        QPushButton& save = get<QPushButton>("Scmd_Save");
        QComboBox& list = get<QComboBox>("Cmb_List1");  // the grid's list editor
        QLineEdit& number = get<QLineEdit>("edt_Num");  // the grid's text editor
        // What the zero-stock mode turns off: lots, opening and the baseline
        // filter belong to stock rows.
        std::vector<QWidget*> offInZeroMode = getEach<QWidget>(
            {"edt_Lot1", "edt_Lot2", "Cmd_Expand", "cmd_AllExpand", "Check2", "Scmd_del0", "DTP_Date2"});
    };

    void refillCombo(QComboBox& combo, int kind);
    // The listing's filter from the controls.
    void setFilter();
    void clearGrid();
    void rowChange();
    void finishPage();
    void showSum();

    // Lots.
    std::vector<std::size_t> lotsOf(int head);
    void prefetchPageLots();
    void buildLotRow(int at, std::size_t record);

    // Editing.
    void makeEditors();
    kit::EditorKind fillEditor(int row, int col);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    void commitEdit(const kit::CellEdit& edit);
    std::optional<kit::GridCell> nextEdit(int row, int col);
    void onListTyped(const QString& text);
    void placeTextEditor(int row, int col);
    void commitText(int row, int col);
    bool takeLeftText(int row);
    void commitChoice(int row, int col);
    void saveEnable();
    int lookUpCells(int row, const std::string& prefix, bool typing);
    // The rules of the warehouse the last cell look-up found rules for
    // (0 and 0 before any): the next look-up leaves out cells by them, and
    // a look-up that found no cell names them.
    std::int16_t lastCellFlag_ = 0;
    std::int16_t lastMixFlag_ = 0;

    // Saving.
    void saveStockGroup(int head, std::string& message);
    void saveZeroRow(int row, std::string& message);

    Controls c_;
    kit::RecordOnUse<Cls_Total> total_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    kit::RecordOnUse<goodsin::Cls_Input> input_;

    // Groups whose lots "全て展開(F9)" fetched together and found none: the
    // run opens them without asking again.
    std::set<std::string> fetchedEmpty_;

    // The decimals of the quantity columns, from the column table.
    std::vector<kit::GridNumberFormat> formats_;
    kit::PageTotal pageTotal_;
};

}  // namespace stock
