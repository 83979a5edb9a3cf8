// The edit dialog of the master list screens: the fields of its spec row
// over the list's current grid row, saved through the list's record; the
// previous and next commands walk the grid's rows, and a save on the new
// row prepares the next one, so that a user pages through the whole list
// and keeps adding without closing the dialog.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/list_edit_dialog.h"
#include "warehouse/kit/master_list_screen.h"

#include <QDialog>
#include <deque>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kit {

class CodeNameDialog : public ListEditDialog {
    Q_OBJECT
public:
    using SaveOutcome = kit::SaveOutcome;

    // The list has made its current row the one to show (a new row appended
    // for Add).
    CodeNameDialog(MasterListScreen& list, EditMode mode);
    ~CodeNameDialog() override;

    void SCmd_Before_Click();
    void SCmd_Next_Click();
    SaveOutcome SCmd_Confirm_Click();
    void SCmd_Cancel_Click() override;

    EditMode mode() const { return mode_; }
    const ControlMap& controls() const { return controls_; }
    template <class T>
    T& control(std::string_view name) const
    {
        return controls_.get<T>(name);
    }
    // The box of a text field by its record property.
    QLineEdit& box(std::string_view property) const;
    // True when a field differs from the current grid row.
    bool IsDataChanged() const;
    void SetConfirmState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    void fillFromRow();
    void clearFields();
    void lockKey(bool locked);
    bool onNewRow() const { return mode_ == EditMode::Add; }
    int current() const;
    bool checkFields();
    void writeRow();
    void focusAfterMove();
    // Before a move: true to go on (nothing changed, "No", or saved).
    bool settleChanges();
    bool codeCheck(const MasterField& f, CodeCheck check, const char* message);
    std::string fieldValue(const MasterField& f) const;
    std::string cellOf(const MasterField& f) const;
    const MasterField* keyField() const;

    MasterListScreen& list_;
    const MasterSpec& spec_;
    EditMode mode_;
    std::deque<std::string> texts_;  // names and captions the control rows point at
    std::vector<ControlSpec> rows_;
    ControlMap controls_;
    std::vector<bool> touched_;  // per field: a password typed since the row was filled
    bool filling_ = false;
};

}  // namespace kit
