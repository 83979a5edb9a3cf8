#include "print_xy_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace designer::app {

bool runPrintXYDialog(QWidget* owner, const Workspace& w, EditSession& s, int bits,
                      labelformat::FormatMessages& messages)
{
    QDialog dialog(owner);
    dialog.setObjectName("DIALOG_PRINTXY");
    dialog.setWindowTitle("Print position");
    auto* form = new QFormLayout(&dialog);
    auto* x = new QLineEdit(&dialog);
    auto* y = new QLineEdit(&dialog);
    x->setObjectName("x");
    y->setObjectName("y");
    const PrintXY shown = printXYShown(w, s);
    x->setText(QString::asprintf("%-.1f", shown.xMm));
    y->setText(QString::asprintf("%-.1f", shown.yMm));
    x->setEnabled(!(bits & 1));
    y->setEnabled(!(bits & 2));
    form->addRow("X (mm)", x);
    form->addRow("Y (mm)", y);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        bool okX = false, okY = false;
        PrintXY typed{x->text().toDouble(&okX), y->text().toDouble(&okY)};
        if (!okX) typed.xMm = -1;  // not a number: outside the label
        if (!okY) typed.yMm = -1;
        EditSession trial = s;
        switch (printXYAccept(w, trial, typed, messages)) {
            case 1:
                x->setFocus();
                return;
            case 2:
                y->setFocus();
                return;
            default:
                s = trial;
                dialog.accept();
        }
    });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace designer::app
