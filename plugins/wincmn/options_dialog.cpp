// The queue's options behind the condition dialog's plug-in button: one
// choice per option the queue offers, shown with what this user keeps for
// it (else the queue's default); OK keeps them in the user's own lpoptions.
#include "conditions.h"
#include "document.h"

#include "common/yvlib.h"
#include "platform/spool/spool.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include <vector>

namespace wincmn {
namespace {

namespace spool = platform::spool;
namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoPrinter = 40131;
constexpr int kOk = 1, kCancel = 2;

// The options offered, in the order shown, each with its control id.
struct OptionRow {
    const char* name;
    const char* label;
    int id;
};
constexpr OptionRow kOptionRows[] = {
    {.name = "media", .label = "Paper", .id = 3001},
    {.name = "media-source", .label = "Paper source", .id = 3002},
    {.name = "media-type", .label = "Paper type", .id = 3003},
    {.name = "print-quality", .label = "Quality", .id = 3004},
    {.name = "print-color-mode", .label = "Colour", .id = 3005},
    {.name = "print-darkness", .label = "Darkness", .id = 3006},
    {.name = "sides", .label = "Sides", .id = 3007},
};

// Ties a row to its box so that OK can read the choice back. Both pointers hold until
// editQueueOptions returns: the rows are static and the dialog owns the boxes.
struct Shown {
    const OptionRow* row;
    QComboBox* box;
};

// The first value kept under the name, or an empty string when there is none, which
// editQueueOptions takes as the sign to ask for the queue's default.
std::string kept(const spool::OptionList& options, const std::string& name)
{
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return {};
}

}  // namespace

// Builds the form from what the printer supports, runs it modally and on OK saves a whole new
// option list. Cancel, an unreachable queue and a failed save all return false; the last two also
// show a message.
bool editQueueOptions(QWidget* owner, const std::string& queue)
{
    const auto printer = openQueue(queue);
    if (!printer) {
        ErrorMessageNFnV(owner, kMsgNoPrinter, 0);
        return false;
    }
    const spool::OptionList before = spool::userOptions(printer->name());
    QDialog dialog(owner);
    dialog.setObjectName("DIALOG_PRINTER_OPTIONS");
    dialog.setWindowTitle(QString::fromStdString(printer->name()));
    auto* form = new QFormLayout(&dialog);
    std::vector<Shown> shown;
    for (const OptionRow& row : kOptionRows) {
        const std::vector<std::string> values = printer->supportedValues(row.name);
        // With no value or a single one there is nothing to choose, so the option gets no row;
        // what the user keeps for it passes into the new list unchanged.
        if (values.size() < 2) continue;
        auto* box = new QComboBox(&dialog);
        ui::setControlId(box, row.id);
        for (const std::string& v : values) box->addItem(QString::fromStdString(v));
        std::string current = kept(before, row.name);
        if (current.empty()) current = printer->defaultValue(row.name);
        // findText gives -1 for a value the printer does not list; max turns that into 0, the
        // first entry, so the box is not left blank.
        box->setCurrentIndex(std::max(box->findText(QString::fromStdString(current)), 0));
        form->addRow(QString::fromUtf8(row.label), box);
        shown.push_back({&row, box});
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    ui::setControlId(buttons->button(QDialogButtonBox::Ok), kOk);
    ui::setControlId(buttons->button(QDialogButtonBox::Cancel), kCancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // What the user keeps of other options stays; the ones shown are set.
    spool::OptionList after;
    for (const auto& [name, value] : before) {
        bool replaced = false;
        // Shown options are skipped here because the loop below appends them; copying them too
        // would put the same name in the list twice.
        for (const Shown& s : shown) replaced = replaced || name == s.row->name;
        if (!replaced) after.emplace_back(name, value);
    }
    // Stored whether changed or not, so OK on an untouched dialog makes the values it shows, queue
    // defaults included, this user's own.
    for (const Shown& s : shown) after.emplace_back(s.row->name, s.box->currentText().toStdString());
    std::string why;
    if (spool::saveUserOptions(printer->name(), after, &why)) return true;
    LogFnV("PR", "printer settings not kept: %s", why.c_str());
    ErrorMessageNFnV(owner, 0, YvText(why.c_str()));
    return false;
}

}  // namespace wincmn
