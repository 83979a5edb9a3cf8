#include "warehouse/kit/controls.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/ui/units.h"
#include "warehouse/kit/date_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace kit {
namespace {

using platform::ui::pixelsFromTwips;

QLineEdit* textBox(QWidget* parent, const ControlSpec& row)
{
    auto* box = new QLineEdit(parent);
    if (row.limit > 0) box->setMaxLength(row.limit);
    if (row.kind == ControlKind::Password) box->setEchoMode(QLineEdit::Password);
    if (row.align) box->setAlignment(row.align);
    return box;
}

QComboBox* combo(QWidget* parent, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    box->setMaxVisibleItems(20);
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QWidget* make(QWidget* parent, const ControlSpec& row)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
        case ControlKind::Label: {
            auto* l = new QLabel(caption, parent);
            if (row.align) l->setAlignment(row.align);
            return l;
        }
        case ControlKind::TextBox:
        case ControlKind::Password:
            return textBox(parent, row);
        case ControlKind::Button: {
            auto* b = new QPushButton(caption, parent);
            b->setAutoDefault(false);
            return b;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(caption, parent);
        case ControlKind::ListCombo:
            return combo(parent, false);
        case ControlKind::EditCombo:
            return combo(parent, true);
        case ControlKind::TypeAhead: {
            auto* box = new platform::ui::TypeAheadCombo(parent);
            box->setMaxVisibleItems(20);
            return box;
        }
        case ControlKind::Panel: {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::StyledPanel);
            return f;
        }
        case ControlKind::DateBox:
            return new DatePicker(parent);
        case ControlKind::Grid:
            return new platform::ui::FlexGrid(parent);
        case ControlKind::Progress: {
            auto* p = new QProgressBar(parent);
            p->setRange(0, 100);
            p->setTextVisible(false);
            return p;
        }
    }
    return nullptr;
}

}  // namespace

QRect TwipsRect::pixels() const
{
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height)};
}

void BuildControls(QWidget& window, std::span<const ControlSpec> rows)
{
    for (const ControlSpec& row : rows) {
        QWidget* parent = &window;
        if (row.parent)
            if (auto* panel = Control<QFrame>(window, row.parent)) parent = panel;
        QWidget* w = make(parent, row);
        w->setObjectName(QString::fromUtf8(row.name));
        if (row.rect.width > 0 || row.rect.height > 0) w->setGeometry(row.rect.pixels());
        if (row.font.face || row.font.points > 0) {
            QFont f = row.font.face ? QFont(QString::fromUtf8(row.font.face)) : parent->font();
            if (row.font.points > 0) f.setPointSizeF(row.font.points);
            w->setFont(f);
        }
    }
}

}  // namespace kit
