#include "warehouse/kit/controls.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/ui/units.h"
#include "warehouse/kit/date_picker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>
#include <string>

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

// An editable combo takes at most row.limit characters (0: any number).
QComboBox* combo(QWidget* parent, bool editable, int limit = 0)
{
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    box->setMaxVisibleItems(20);
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    if (editable && limit > 0) box->lineEdit()->setMaxLength(limit);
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
            return combo(parent, true, row.limit);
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
        case ControlKind::Option:
            return new QRadioButton(caption, parent);
        case ControlKind::Tree:
            return new platform::ui::TreeView(parent);
    }
    return nullptr;
}

}  // namespace

QRect TwipsRect::pixels() const
{
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height)};
}

namespace {

// A click on a caption clicks its control, while that is enabled.
class ClickOnCaption : public QObject {
public:
    ClickOnCaption(QWidget& caption, QAbstractButton& target) : QObject(&caption), target_(target)
    {
        caption.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && target_.isEnabled()) target_.click();
        return false;
    }

private:
    QAbstractButton& target_;
};

[[noreturn]] void fail(const QWidget* window, std::string_view what)
{
    const std::string form = window ? window->objectName().toStdString() : std::string();
    throw std::logic_error("screen " + form + ": " + std::string(what) +
                           "; the screen's control table and its code disagree");
}

void applyStart(QWidget& w, StartState start)
{
    switch (start) {
        case StartState::Enabled:
            break;
        case StartState::Disabled:
            w.setEnabled(false);
            break;
        case StartState::Hidden:
            w.hide();
            break;
        case StartState::ReadOnly:
            if (auto* box = qobject_cast<QLineEdit*>(&w))
                box->setReadOnly(true);
            else
                w.setEnabled(false);
            break;
    }
}

}  // namespace

QWidget* ControlMap::find(std::string_view name) const
{
    // While the table is built only the rows made so far count.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (name == rows_[i].name) return widgets_[i];
    return nullptr;
}

const ControlSpec* ControlMap::spec(std::string_view name) const
{
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (name == rows_[i].name) return &rows_[i];
    return nullptr;
}

QWidget& ControlMap::widget(std::string_view name) const
{
    QWidget* w = find(name);
    if (!w) fail(window_, "no control named " + std::string(name));
    return *w;
}

void ControlMap::wrongKind(std::string_view name, const char* kind) const
{
    fail(window_,
         "the control " + std::string(name) + " is a " + widget(name).metaObject()->className() + ", not a " + kind);
}

void ControlMap::layoutAnchors() const
{
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const Anchor& a = rows_[i].anchor;
        if (!a.any()) continue;
        QWidget& w = *widgets_[i];
        const QWidget* parent = w.parentWidget();
        if (!parent) continue;
        QRect r = w.geometry();
        if (a.right)
            r.setWidth(std::max(pixelsFromTwips(a.minWidth), parent->width() - r.left() - pixelsFromTwips(a.rightGap)));
        if (a.down) r.setHeight(std::max(0, parent->height() - r.top() - pixelsFromTwips(a.bottomGap)));
        w.setGeometry(r);
    }
}

QAbstractButton& ConnectClick(const ControlMap& controls, const char* name, QObject& context, std::function<void()> run)
{
    auto& button = controls.get<QAbstractButton>(name);
    QObject::connect(&button, &QAbstractButton::clicked, &context, [run = std::move(run)] { run(); });
    return button;
}

ControlMap BuildControls(QWidget& window, std::span<const ControlSpec> rows)
{
    ControlMap map;
    map.window_ = &window;
    map.rows_ = rows;
    map.widgets_.reserve(rows.size());
    for (const ControlSpec& row : rows) {
        if (map.find(row.name)) fail(&window, "the name " + std::string(row.name) + " stands twice");
        QWidget* parent = &window;
        if (row.parent) {
            const ControlSpec* p = map.spec(row.parent);
            if (!p || p->kind != ControlKind::Panel)
                fail(&window, std::string(row.name) + " sits in " + row.parent + ", which is no earlier panel");
            parent = map.find(row.parent);
        }
        QWidget* w = make(parent, row);
        w->setObjectName(QString::fromUtf8(row.name));
        if (row.rect.width > 0 || row.rect.height > 0) w->setGeometry(row.rect.pixels());
        if (row.font.face || row.font.points > 0 || row.font.bold) {
            QFont f = row.font.face ? QFont(QString::fromUtf8(row.font.face)) : parent->font();
            if (row.font.points > 0) f.setPointSizeF(row.font.points);
            f.setBold(row.font.bold);
            w->setFont(f);
        }
        if (row.style) w->setStyleSheet(QString::fromUtf8(row.style));
        applyStart(*w, row.start);
        map.widgets_.push_back(w);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].clicks) continue;
        if (rows[i].kind != ControlKind::Label) fail(&window, std::string(rows[i].name) + " is no label to click");
        new ClickOnCaption(*map.widgets_[i], map.get<QAbstractButton>(rows[i].clicks));
    }
    return map;
}

}  // namespace kit
