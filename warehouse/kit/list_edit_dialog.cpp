#include "warehouse/kit/list_edit_dialog.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/input.h"

#include <QCloseEvent>

namespace kit {

void ListEditDialog::reject()
{
    SCmd_Cancel_Click();
}

void ListEditDialog::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        event->ignore();
        SCmd_Cancel_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void ListEditDialog::endAsCancel(platform::ui::FlexGrid& list, int dropRow)
{
    if (closing_ || busy_) return;
    closing_ = true;
    if (dropRow > 0 && dropRow < list.rows()) {
        list.removeItem(dropRow);
        if (list.rows() > 1) list.setRow(list.rows() - 1);
    }
    SwitchTimer(true);
    QDialog::reject();
}

}  // namespace kit
