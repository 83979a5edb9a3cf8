#include "warehouse/kit/record_walk_dialog.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/master_list_screen.h"

#include <QPushButton>
#include <stdexcept>
#include <utility>

namespace kit {

namespace ui = platform::ui;

RecordWalkDialog::RecordWalkDialog(QWidget& list, ui::FlexGrid& grid, EditMode mode)
    : ListEditDialog(&list), mode_(mode), grid_(grid)
{
}

void RecordWalkDialog::bindWalk(QPushButton& before, QPushButton& next, QPushButton& confirm)
{
    before_ = &before;
    next_ = &next;
    confirm_ = &confirm;
    // F1, F2 and F5 click their commands while they are enabled.
    new ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        const int number = ui::functionKeyNumber(key);
        for (const auto& [button, fkey] : {std::pair{before_, 1}, {next_, 2}, {confirm_, 5}}) {
            if (number != fkey) continue;
            if (button->isEnabled()) button->click();
            return true;
        }
        return false;
    });
}

int RecordWalkDialog::current() const
{
    return grid_.row();
}

bool RecordWalkDialog::settleChanges()
{
    if (!confirm_) throw std::logic_error(objectName().toStdString() + " walks without its commands");
    if (!confirm_->isEnabled()) return true;
    const ui::Button answer = frame::ConfirmBox3(kMasterChanged);
    if (answer == ui::Button::Cancel) return false;
    if (answer == ui::Button::No) return true;
    const SaveOutcome outcome = write();
    checkFailed_ = false;
    if (outcome == SaveOutcome::Saved || movesAfter(outcome)) return true;
    saveRefusedOnMove();
    return false;
}

void RecordWalkDialog::SCmd_Before_Click()
{
    if (current() <= 1 || !settleChanges()) return;
    keyFields(false);
    const int from = current();
    grid_.setRow(from - 1);
    if (mode_ == EditMode::Add) {
        grid_.removeItem(from);
        next_->setEnabled(true);
        mode_ = EditMode::Modify;
    }
    fill(false);
    before_->setEnabled(current() > 1);
    focusAfterMove();
}

void RecordWalkDialog::SCmd_Next_Click()
{
    // Nothing follows the new row.
    const bool last = current() >= grid_.rows() - 1;
    if (mode_ == EditMode::Add || (last && !appendsNewRows_) || !settleChanges()) return;
    const bool appending = current() == grid_.rows() - 1;
    if (appending) {
        grid_.setRows(grid_.rows() + 1);
        next_->setEnabled(false);
        mode_ = EditMode::Add;
    }
    keyFields(appending);
    grid_.setRow(current() + 1);
    fill(appending);
    before_->setEnabled(true);
    focusAfterMove();
}

void RecordWalkDialog::SCmd_Cancel_Click()
{
    endAsCancel(grid_, mode_ == EditMode::Add ? grid_.rows() - 1 : 0);
}

}  // namespace kit
