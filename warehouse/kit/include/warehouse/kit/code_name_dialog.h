// The edit dialog of the master list screens: the fields of its spec row
// over the list's current grid row, saved through the list's record; the
// previous and next commands walk the grid's rows, and a save on the new
// row prepares the next one, so that a user pages through the whole list
// and keeps adding without closing the dialog.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/master_spec.h"
#include "warehouse/kit/record_walk_dialog.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kit {

class CodeNameDialog : public RecordWalkDialog {
    Q_OBJECT
public:
    using SaveOutcome = kit::SaveOutcome;

    // Over the list's grid, whose current row is the one to show (a new
    // row appended for Add), saving through the list's record; saved runs
    // after a save was written to the grid (the list renumbers its rows and
    // sets its commands).
    CodeNameDialog(QWidget& list, platform::ui::FlexGrid& grid, const MasterSpec& spec, MasterRecordPort& record,
                   EditMode mode, std::function<void()> saved);
    ~CodeNameDialog() override;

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
    void fill(bool) override { fillFromRow(); }
    void keyFields(bool open) override { lockKey(!open); }
    void focusAfterMove() override;
    SaveOutcome write() override;

private:
    // The widgets of one field, bound once when the dialog is built.
    struct FieldWidgets {
        QLineEdit* box = nullptr;        // a text or password field
        QComboBox* list = nullptr;       // a flag list
        QRadioButton* first = nullptr;   // a choice: its first option
        QRadioButton* second = nullptr;  // and its second
        QWidget& input() const;          // the one that takes the focus
    };

    void buildFields();
    void bindFields();
    const FieldWidgets& widgets(const MasterField& f) const;
    void fillFromRow();
    void clearFields();
    void lockKey(bool locked);
    bool onNewRow() const { return mode_ == EditMode::Add; }
    bool checkFields();
    void writeRow();
    bool codeCheck(const MasterField& f, CodeCheck check, const char* message);
    std::string fieldValue(const MasterField& f) const;
    std::string cellOf(const MasterField& f) const;
    const MasterField* keyField() const;

    const MasterSpec& spec_;
    MasterRecordPort& record_;
    std::function<void()> saved_;
    std::deque<std::string> texts_;  // names and captions the control rows point at
    std::vector<ControlSpec> rows_;
    ControlMap controls_;
    std::vector<FieldWidgets> widgets_;  // per field, in the dialog's field order
    std::vector<bool> touched_;  // per field: a password typed since the row was filled
    bool filling_ = false;
};

}  // namespace kit
