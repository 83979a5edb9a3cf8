// An edit dialog that walks its list's grid one record at a time: Before
// and Next settle the changes of the row shown (saved, dropped or the move
// called off), move the grid's current row, and fill the fields from it;
// Next past the last row appends a new one, and Before or Cancel from that
// row drops it again. A dialog gives only what differs, as hooks: how the
// row fills the fields, which fields open for a new row, where the focus
// goes after a move, and how the fields are checked and written.
#pragma once

#include "warehouse/kit/list_edit_dialog.h"

class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace kit {

// Whether the edit dialog stands on a new row or on a stored record; the
// list hands it to the dialog, and the dialog's moves change its own.
enum class EditMode { Add = 1, Modify = 2 };

// How a save ended, for the command that asked for it.
enum class SaveOutcome { Saved, FieldRefused, RecordRefused };

class RecordWalkDialog : public ListEditDialog {
public:
    void SCmd_Before_Click();
    void SCmd_Next_Click();
    // Checks the fields and saves them through write.
    SaveOutcome SCmd_Confirm_Click() { return write(); }
    void SCmd_Cancel_Click() override;

    EditMode mode() const { return mode_; }
    bool checkFailed() const { return checkFailed_; }
    // The walk's commands, once bindWalk has bound them.
    QPushButton& beforeButton() const { return *before_; }
    QPushButton& nextButton() const { return *next_; }
    QPushButton& confirmButton() const { return *confirm_; }

protected:
    // grid is the list's; the list has made its current row the one to
    // show (a new row appended for Add).
    RecordWalkDialog(QWidget& list, platform::ui::FlexGrid& grid, EditMode mode);
    // The three commands of the walk, once the dialog has built them; F1,
    // F2 and F5 run them from then on.
    void bindWalk(QPushButton& before, QPushButton& next, QPushButton& confirm);

    // The current row into the fields; appending: the row was just added.
    virtual void fill(bool appending) = 0;
    // The fields only a new row may change (the key), opened or locked;
    // called before fill.
    virtual void keyFields(bool open) = 0;
    virtual void focusAfterMove() = 0;
    // Checks the fields and saves them into the record and the row.
    virtual SaveOutcome write() = 0;
    // After a move was called off because the save it asked for was
    // refused: the input stays for correction.
    virtual void saveRefusedOnMove() {}
    // Whether a move goes on after the save it asked for ended so (false:
    // the row and the input stay for correction).
    virtual bool movesAfter(SaveOutcome) const { return false; }

    int current() const;
    platform::ui::FlexGrid& grid() const { return grid_; }

    EditMode mode_;
    bool checkFailed_ = false;
    // Next past the last row appends a new one (false: Next stops there).
    bool appendsNewRows_ = true;

private:
    // Before a move: true to go on (nothing changed, "No", or saved). A
    // save refused for any reason keeps the row and the input, so that a
    // move never drops what was typed.
    bool settleChanges();

    platform::ui::FlexGrid& grid_;
    QPushButton* before_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

}  // namespace kit
