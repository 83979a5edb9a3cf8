// The skeleton of the master list screens: one MasterSpec row gives the
// table, the list's columns, the delete check, the print and the edit
// dialog; the skeleton owns the window, the commands and their keys, the
// list, the delete walk, the print and the kept column widths. A member
// screen is its row plus the few rules (MasterRules) that really differ.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/master_spec.h"
#include "warehouse/kit/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class CodeNameDialog;

class MasterListScreen : public GridScreen {
    Q_OBJECT
public:
    MasterListScreen(const MasterSpec& spec, const ScreenContext& context, QWidget* parent = nullptr);
    ~MasterListScreen() override;

    void SCmd_Add_Click();
    void SCmd_Modify_Click();
    void SCmd_Del_Click();
    void SCmd_Print_Click();
    void SCmd_Exit_Click();
    // The filters into the record, the list read into the grid.
    void Cmd_Search_Click();

    const MasterSpec& spec() const { return spec_; }
    platform::ui::FlexGrid& vsFG() const;
    MasterRecordPort& record();
    // The running numbers of column 0 from 1.
    void renumber();
    // Modify and Delete are available exactly while the grid has a data row.
    void setRowCommands();
    // The dialog open on the list now (null when none): for tests that
    // drive it while it is modal.
    CodeNameDialog* openDialog() const { return dialog_; }
    // The same for a dialog of the rules' editor.
    QDialog* openEditor() const { return editor_; }

protected:
    void firstShown() override;
    bool enterKey(QWidget* focus) override;

private:
    void LoadList();
    void setUpColumns();
    void listRows();
    void fillFilterLists();
    void runDialog(EditMode mode);
    void setStepButtons(QPushButton& before, QPushButton& next, EditMode mode);
    std::string printRecord(int row) const;
    void markButton(QPushButton& button);

    const MasterSpec& spec_;
    std::vector<ControlSpec> rows_;
    std::unique_ptr<MasterRecordPort> record_;
    CodeNameDialog* dialog_ = nullptr;
    QDialog* editor_ = nullptr;
    // The filter's boxes and code lists, in the order of spec.filter (one
    // of the two a field).
    std::vector<QLineEdit*> filterBoxes_;
    std::vector<QComboBox*> filterLists_;
    // The list and the commands the handlers change, bound once (print:
    // null for a list without a format).
    platform::ui::FlexGrid* list_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* del_ = nullptr;
    QPushButton* print_ = nullptr;
};

}  // namespace kit
