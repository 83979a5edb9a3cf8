// An edit dialog opened over a list screen's grid. Esc and the window's
// close box end it as its Cancel command does: once, never while a run
// lasts, dropping the list's row that was added for it.
#pragma once

#include <QDialog>

class QCloseEvent;

namespace platform::ui {
class FlexGrid;
}

namespace kit {

class ListEditDialog : public QDialog {
public:
    void reject() override;  // Esc and the window's close: SCmd_Cancel
    virtual void SCmd_Cancel_Click() = 0;

protected:
    using QDialog::QDialog;
    void closeEvent(QCloseEvent* event) override;

    // Ends the dialog: removes row dropRow of the list (0: none) and makes
    // the list's last row current, turns the timers back on and closes.
    // Nothing when it is already ending or a run lasts.
    void endAsCancel(platform::ui::FlexGrid& list, int dropRow);
    bool closing() const { return closing_; }

    bool busy_ = false;  // Esc and the commands wait while a run lasts

private:
    bool closing_ = false;
};

}  // namespace kit
