/*
 * Turns a table of control rows into live Qt widgets on a dialog and gives handlers small helpers
 * to read and write those widgets by id. buildDialog walks the rows, has makeControl create and
 * connect each widget, then places it, tags it with its id and adds the shared bottom buttons by
 * the same path. The two callbacks are copied into the connections, so whatever they refer to has
 * to live as long as the dialog's controls can signal. Numeric readers fall back to 0, and check
 * readers to unchecked, when there is nothing usable to read.
 */
#include "dialog_table.h"

#include "platform/ui/dialog_items.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <cmath>

namespace designer::app {

namespace {

namespace ui = platform::ui;

// Each signal is connected after the widget has its caption, so the starting text raises no
// callback. A new kind needs its own case: buildDialog uses the returned pointer without a null
// check.
QWidget* makeControl(QDialog& dialog, const ControlRow& row, const std::function<void(int)>& command,
                     const std::function<void(int)>& changed)
{
    const QString caption = QString::fromUtf8(row.caption ? row.caption : "");
    const int id = row.id;
    auto clicked = [command, id] {
        if (command) command(id);
    };
    auto edited = [changed, id] {
        if (changed) changed(id);
    };
    switch (row.kind) {
        case Control::Label:
            return new QLabel(caption, &dialog);
        case Control::Group: {
            auto* g = new QGroupBox(caption, &dialog);
            return g;
        }
        case Control::Edit:
        case Control::Number: {
            auto* e = new QLineEdit(caption, &dialog);
            QObject::connect(e, &QLineEdit::textChanged, &dialog, edited);
            return e;
        }
        case Control::MultiLineEdit: {
            auto* e = new QPlainTextEdit(caption, &dialog);
            QObject::connect(e, &QPlainTextEdit::textChanged, &dialog, edited);
            return e;
        }
        case Control::Check: {
            auto* c = new QCheckBox(caption, &dialog);
            QObject::connect(c, &QCheckBox::clicked, &dialog, clicked);
            return c;
        }
        case Control::Radio: {
            auto* r = new QRadioButton(caption, &dialog);
            // Qt by default makes radios under one parent exclude each other, and here they all
            // have the dialog as parent. This stays off until buildDialog puts the radio in its
            // group; one with group 0 remains independent.
            r->setAutoExclusive(false);
            QObject::connect(r, &QRadioButton::clicked, &dialog, clicked);
            return r;
        }
        case Control::Button: {
            auto* b = new QPushButton(caption, &dialog);
            // Push buttons in a QDialog are auto-default, so Enter would press the focused one;
            // with this off, Enter goes to the default button, OK.
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, &dialog, clicked);
            return b;
        }
        case Control::Combo:
        case Control::DropList: {
            auto* c = new QComboBox(&dialog);
            c->setEditable(row.kind == Control::Combo);
            c->setInsertPolicy(QComboBox::NoInsert);
            // Fires for changes made by code too, even when the first item enters an empty list,
            // so a handler has to ignore commands while it fills one.
            QObject::connect(c, &QComboBox::currentIndexChanged, &dialog, clicked);
            if (c->isEditable()) QObject::connect(c, &QComboBox::editTextChanged, &dialog, edited);
            return c;
        }
        case Control::Rows: {
            auto* l = new QListWidget(&dialog);
            QObject::connect(l, &QListWidget::currentRowChanged, &dialog, clicked);
            return l;
        }
        case Control::Frame: {
            auto* f = new QFrame(&dialog);
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return f;
        }
    }
    return nullptr;
}

}  // namespace

void buildDialog(QDialog& dialog, const DialogTemplate& t, std::function<void(int)> command,
                 std::function<void(int)> changed)
{
    dialog.setObjectName(QString::fromLatin1(t.name));
    dialog.setWindowTitle(QString::fromUtf8(t.caption));
    dialog.setFixedSize(t.size * kDialogUnit);
    QMap<int, QButtonGroup*> groups;
    for (const ControlRow& row : t.rows) {
        QWidget* control = makeControl(dialog, row, command, changed);
        control->setGeometry(ui::pixelsFromDialogUnits(row.place));
        if (row.id != 0) ui::setControlId(control, row.id);
        // The first radio of a number creates its group, owned by the dialog. The cast is
        // unchecked, so only Radio rows may carry a group number.
        if (row.radioGroup != 0) {
            QButtonGroup*& g = groups[row.radioGroup];
            if (!g) g = new QButtonGroup(&dialog);
            auto* radio = static_cast<QRadioButton*>(control);
            radio->setAutoExclusive(true);
            g->addButton(radio);
        }
    }
    // The shared buttons along the bottom, right-aligned.
    struct Shared {
        int id;
        const char* caption;
        bool shown;
    };
    const Shared shared[] = {{kIdOk, "OK", true}, {kIdCancel, "キャンセル", true}, {kIdHelp, "ヘルプ", t.help}};
    // Works inwards from the right edge, so a hidden help button leaves no gap. At width 272 the
    // buttons start at 222 (help), 172 (cancel) and 122 (OK); without help, cancel moves to 222.
    int right = t.size.width() - 6;
    for (auto it = std::rbegin(shared); it != std::rend(shared); ++it) {
        if (!it->shown) continue;
        const ControlRow row{it->id, Control::Button, it->caption,
                             QRect(right - 44, t.size.height() - kSharedRowHeight, 44, 14)};
        QWidget* button = makeControl(dialog, row, command, changed);
        button->setGeometry(ui::pixelsFromDialogUnits(row.place));
        ui::setControlId(button, row.id);
        if (row.id == kIdOk) static_cast<QPushButton*>(button)->setDefault(true);
        right -= 50;
    }
}

// Repeats buildDialog's formula for the row's top: a height of 186 puts the buttons at unit 168.
// Controls in the part cut off are not hidden here.
void setDialogHeight(QDialog& dialog, int units)
{
    dialog.setFixedHeight(units * kDialogUnit);
    for (int id : {kIdOk, kIdCancel, kIdHelp})
        if (QWidget* button = ui::dialogItem(&dialog, id))
            button->move(button->x(), (units - kSharedRowHeight) * kDialogUnit);
}

// A template views its rows through a span, so the returned vector has to be kept until
// buildDialog has finished.
std::vector<ControlRow> joinedRows(std::span<const ControlRow> a, std::span<const ControlRow> b)
{
    std::vector<ControlRow> rows(a.begin(), a.end());
    rows.insert(rows.end(), b.begin(), b.end());
    return rows;
}

std::string DialogRunner::askOpenFile(QWidget* owner, const std::string& filter)
{
    const QString text = QString::fromStdString(filter);
    // Without a bar the index is -1: left(-1) yields the whole text as the title, and no name
    // filter is set.
    const int bar = text.indexOf('|');
    return QFileDialog::getOpenFileName(owner, text.left(bar), QString(), bar < 0 ? QString() : text.mid(bar + 1))
        .toStdString();
}

void DialogRunner::showHelp(const std::string& file, int)
{
    // The viewer opens the file at its start: no viewer here takes a topic
    // number.
    if (!file.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

void limitItemLength(QWidget* dialog, int id, int most)
{
    if (auto* e = qobject_cast<QLineEdit*>(ui::dialogItem(dialog, id))) e->setMaxLength(most);
}

int itemInt(QWidget* dialog, int id)
{
    bool ok = false;
    const int v = QString::fromStdString(ui::itemText(dialog, id).value_or("")).trimmed().toInt(&ok);
    // "12.5", an empty field and a number too large for int all give 0, so callers can't tell them
    // from a typed 0.
    return ok ? v : 0;
}

void setItemInt(QWidget* dialog, int id, int value)
{
    ui::setItemText(dialog, id, std::to_string(value));
}

void setItemMm(QWidget* dialog, int id, int tenths)
{
    ui::setItemText(dialog, id, QString::asprintf("%.1f", tenths / 10.0).toStdString());
}

int itemMm(QWidget* dialog, int id, int least, int most)
{
    bool ok = false;
    const double mm = QString::fromStdString(ui::itemText(dialog, id).value_or("")).trimmed().toDouble(&ok);
    // Returns before the clamp, so this 0 can lie outside least..most. Otherwise "12.34" gives
    // 123, and "250" with a limit of 1000 gives 1000.
    if (!ok) return 0;
    const long tenths = std::lround(mm * 10.0);
    return static_cast<int>(std::clamp<long>(tenths, least, most));
}

std::uint32_t withCheckedBits(QWidget* dialog, std::uint32_t flags, std::span<const CheckBit> boxes)
{
    for (const CheckBit& b : boxes) {
        // Bits without a box pass through unchanged: 1101 with an unchecked box for 0100 becomes
        // 1001.
        flags &= ~b.bit;
        if (ui::itemChecked(dialog, b.id).value_or(false)) flags |= b.bit;
    }
    return flags;
}

int checkedIndex(QWidget* dialog, int first, int last)
{
    // Needs consecutive ids: with first 20002 and 20004 checked the result is 2.
    for (int id = first; id <= last; ++id)
        if (ui::itemChecked(dialog, id).value_or(false)) return id - first;
    return 0;
}

}  // namespace designer::app
