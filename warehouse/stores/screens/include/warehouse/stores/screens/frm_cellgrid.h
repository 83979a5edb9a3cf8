// The cell list: one warehouse's cells with the goods in them, cells
// added by range (flat and ordinary shelves), deleted, given a remark, and
// printed as labels, one job per label.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/stores/screens/cell_columns.h"
#include "warehouse/stores/cell.h"

#include <memory>
#include <string>

class QComboBox;

namespace stores::screens {

class Frm_CellGrid : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CellGrid";

    explicit Frm_CellGrid(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CellGrid() override;

    void SearchBTN_Click();
    void cmdAdd_Click();
    void SCmd_Modify_Click();
    void cmdDel_Click();
    void Scmd_Print_Click();
    void SCmd_Exit_Click();

    // After the cell-add dialog was confirmed with these two numbers.
    void AddCellRange(const std::string& first, const std::string& last);
    // Every cell of the chosen warehouse, whatever the search boxes hold.
    void ReloadCellList();
    // The chosen warehouse's number ("" for the dash item) and its type.
    std::string stockNo() const;
    const std::string& stockType() const { return type_; }
    platform::ui::FlexGrid& vsFG() const;
    // The running numbers of column 0 from 1.
    void renumber();
    // Delete and Modify as the warehouse's type and the rows allow.
    void setRowCommands();
    // The label record of a row: the cell and warehouse numbers, quoted.
    std::string CellLabelRecord(int row) const;
    static std::string CobStr(const std::string& text);

protected:
    void firstShown() override;
    bool enterKey(QWidget* focus) override;

private:
    void stockChosen();
    void setCaptionsByKind();
    void fillList(std::int32_t rows);
    void computeSlotCounts();
    void deleteFlatShelf(const std::vector<int>& rows);
    void deleteOrdinaryShelf(const std::vector<int>& rows);
    std::vector<int> rowsToDelete() const;
    QComboBox& stockBox() const;
    struct Controls;
    const Controls& c() const { return *ui_; }

    std::unique_ptr<Controls> ui_;

    Cls_Cell cell_;
    std::string type_;
    std::string kind_;
    int lastChoice_ = -1;
    bool columnsMade_ = false;
};

}  // namespace stores::screens
