/*
 * Asks for a position in millimetres and gives it to the session only once printXYAccept has taken
 * it. On OK the two texts pass through typedMm into a copy of the session. The returned code then
 * either puts the focus on the refused field and leaves the dialog open, or copies the trial back
 * and closes it.
 */
#include "print_xy_dialog.h"

#include "platform/ui/dialog_items.h"

#include <QDialog>

namespace designer::app {

namespace ui = platform::ui;

namespace {

constexpr ControlRow kPrintXYRows[] = {
    {0, Control::Label, "X (mm)", {6, 8, 40, 10}},
    {kIdPrintX, Control::Edit, "", {50, 6, 60, 12}},
    {0, Control::Label, "Y (mm)", {6, 26, 40, 10}},
    {kIdPrintY, Control::Edit, "", {50, 24, 60, 12}},
};
constexpr DialogTemplate kPrintXYTemplate{"DIALOG_PRINTXY", "印字位置", {160, 64}, kPrintXYRows, false};

// A field's millimetres; a text that is not a number lies outside the
// label.
double typedMm(QWidget* dialog, int id)
{
    bool ok = false;
    // QString reads in the C locale, so "12.5" is a number while "12,5" and an empty text are not;
    // both give -1, because 0 is a position one may type.
    const double mm = QString::fromStdString(ui::itemText(dialog, id).value_or("")).trimmed().toDouble(&ok);
    return ok ? mm : -1;
}

}  // namespace

bool runPrintXYDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s, int bits,
                      labelformat::FormatMessages& messages)
{
    QDialog dialog(owner);
    buildDialog(dialog, kPrintXYTemplate, [&](int id) {
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        // The check works on a copy, so a refused position leaves the caller's session as it was.
        EditSession trial = s;
        switch (printXYAccept(w, trial, {typedMm(&dialog, kIdPrintX), typedMm(&dialog, kIdPrintY)}, messages)) {
            case 1:
                ui::dialogItem(&dialog, kIdPrintX)->setFocus();
                return;
            case 2:
                ui::dialogItem(&dialog, kIdPrintY)->setFocus();
                return;
            default:
                s = trial;
                dialog.accept();
        }
    });
    const PrintXY shown = printXYShown(w, s);
    ui::setItemText(&dialog, kIdPrintX, QString::asprintf("%-.1f", shown.xMm).toStdString());
    ui::setItemText(&dialog, kIdPrintY, QString::asprintf("%-.1f", shown.yMm).toStdString());
    // A disabled field is still read on OK.
    ui::enableItem(&dialog, kIdPrintX, !(bits & 1));
    ui::enableItem(&dialog, kIdPrintY, !(bits & 2));
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::app
