// An edit dialog opened over a list screen's grid. Esc and the window's
// close box end it as its Cancel command does: once, never while a run
// lasts, dropping the list's row that was added for it.
#pragma once

#include "warehouse/kit/controls.h"

#include <QDialog>
#include <QValidator>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QCloseEvent;

namespace platform::ui {
class FlexGrid;
}

namespace kit {

// A box that takes no more CP932 bytes than its column holds: typing or
// pasting past it is refused.
class ByteLimit : public QValidator {
public:
    ByteLimit(std::size_t bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
    State validate(QString& input, int&) const override;

private:
    std::size_t bytes_;
};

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

    // The bottom bar of the four commands (SCmd_Before, SCmd_Next,
    // SCmd_Confirm, SCmd_Cancel, each with its key under its caption)
    // as rows of a dialog widthTwips x heightTwips; texts keeps the
    // captions the rows point at.
    static void addCommandRows(std::vector<ControlSpec>& rows, std::deque<std::string>& texts, int widthTwips,
                               int heightTwips);
    // Their tool tips and clicks; Cancel runs SCmd_Cancel_Click.
    void bindCommands(const ControlMap& controls, std::function<void()> before, std::function<void()> next,
                      std::function<void()> confirm);

    bool busy_ = false;  // Esc and the commands wait while a run lasts

private:
    bool closing_ = false;
};

}  // namespace kit
