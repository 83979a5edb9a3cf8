#include "warehouse/kit/field_walk_dialog.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/code_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

namespace kit {

namespace ui = platform::ui;

FieldWalkDialog::FieldWalkDialog(QWidget& list, ui::FlexGrid& grid, EditMode mode, const Frame& frame)
    : RecordWalkDialog(list, grid, mode), width_(frame.widthTwips), height_(frame.heightTwips)
{
    setObjectName(frame.form);
    setWindowTitle(qs(frame.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(qs(face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    setFixedSize(ui::pixelsFromTwips(width_), ui::pixelsFromTwips(height_));
}

FieldWalkDialog::~FieldWalkDialog()
{
    if (!closing()) SwitchTimer(true);
}

const char* FieldWalkDialog::keep(std::string text)
{
    return texts_.emplace_back(std::move(text)).c_str();
}

void FieldWalkDialog::addCaption(const char* field, const char* text, TwipsRect caption, bool marked,
                                 const char* markPrefix, TwipsRect mark)
{
    if (marked)
        rows_.push_back({.kind = ControlKind::Label,
                         .name = keep(std::string(markPrefix) + field),
                         .caption = "*",
                         .rect = mark,
                         .style = "color: red"});
    rows_.push_back({.kind = ControlKind::Label,
                     .name = keep(std::string("lbl_") + field),
                     .caption = text,
                     .rect = caption,
                     .align = Qt::AlignRight | Qt::AlignVCenter});
}

int FieldWalkDialog::addFields(const std::vector<const FieldRow*>& fields, const FieldLayout& layout)
{
    const int columns = static_cast<int>(layout.lefts.size());
    std::vector<int> tops(layout.lefts.size(), layout.top);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldRow& f = *fields[i];
        fields_.push_back(&f);
        constexpr ControlKind kKinds[] = {ControlKind::TextBox, ControlKind::ListCombo, ControlKind::EditCombo};
        const ControlKind kind = kKinds[static_cast<int>(f.kind)];
        const int limit = f.kind == FieldControl::Text ? f.limit : 0;
        if (!f.caption) {
            rows_.push_back(
                {.kind = kind, .name = f.name, .rect = {0, 0, 600, 330}, .limit = limit, .start = StartState::Hidden});
            continue;
        }
        const std::size_t side = static_cast<std::size_t>(f.side >= 0 ? f.side : static_cast<int>(i) % columns);
        const int left = layout.lefts.at(side), top = tops.at(side);
        tops[side] += layout.rowHeight;
        addCaption(f.name, f.caption, {left, top + 30, layout.labelWidth, 300}, f.required, layout.markPrefix,
                   {left - 120, top + 30, 120, 300});
        const bool byLimit = layout.textByLimit && f.kind == FieldControl::Text;
        const TwipsRect box = {left + layout.boxGap, top, byLimit ? f.limit * 120 + 240 : layout.boxWidth, 330};
        rows_.push_back({.kind = kind,
                         .name = f.name,
                         .rect = box,
                         .limit = limit,
                         .align = f.right ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment{}});
        if (f.unit)
            rows_.push_back({.kind = ControlKind::Label,
                             .name = keep(std::string("lblUnit_") + f.name),
                             .caption = f.unit,
                             .rect = {box.left + box.width + 60, top + 30, 420, 300}});
    }
    return *std::max_element(tops.begin(), tops.end());
}

void FieldWalkDialog::buildRows()
{
    addCommandRows(rows_, texts_, width_, height_);
    controls_ = BuildControls(*this, rows_);
    bindFields();
    bindWalk(controls_.get<QPushButton>("SCmd_Before"), controls_.get<QPushButton>("SCmd_Next"),
             controls_.get<QPushButton>("SCmd_Confirm"));
    bindCommands(
        controls_, [this] { SCmd_Before_Click(); }, [this] { SCmd_Next_Click(); }, [this] { SCmd_Confirm_Click(); });
    cancel_ = &controls_.get<QPushButton>("SCmd_Cancel");
}

void FieldWalkDialog::bindFields()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldRow& f = *fields_[i];
        if (f.kind != FieldControl::Text) {
            auto& list = controls_.get<QComboBox>(f.name);
            bound_.push_back(&list);
            if (f.kind == FieldControl::EditList) list.lineEdit()->setMaxLength(f.limit);
            connect(&list, &QComboBox::currentIndexChanged, this, [this, i] { fieldChanged(i); });
            continue;
        }
        auto& box = controls_.get<QLineEdit>(f.name);
        bound_.push_back(&box);
        switch (f.keys) {
            case FieldKeys::Any:
                break;
            case FieldKeys::Bytes:
                box.setValidator(new ByteLimit(static_cast<std::size_t>(f.limit), &box));
                break;
            case FieldKeys::Code:
                // A dropped key is said beside the box, not in a message box,
                // which would take the keys typed after it and lose them.
                AttachKeyFilter(box, [&box](int ch) {
                    const int kept = CodeKeyFilter(ch, false);
                    if (kept == 0) QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), qs(kSymbolsInCode), &box);
                    return kept;
                });
                break;
            case FieldKeys::Digits:
            case FieldKeys::Decimal:
            case FieldKeys::Integer:
                // The filters drop keys; a second point or a pasted text is
                // caught when the box is left or the record saved.
                numberKeys(box, f.keys == FieldKeys::Decimal, f.keys == FieldKeys::Integer);
                break;
        }
        connect(&box, &QLineEdit::textChanged, this, [this, i] { fieldChanged(i); });
    }
}

QLineEdit& FieldWalkDialog::fieldBox(std::size_t field) const
{
    if (fields_.at(field)->kind != FieldControl::Text)
        throw std::logic_error(std::string(fields_[field]->name) + " is a list, not a text box");
    return static_cast<QLineEdit&>(*bound_.at(field));
}

QComboBox& FieldWalkDialog::fieldList(std::size_t field) const
{
    if (fields_.at(field)->kind == FieldControl::Text)
        throw std::logic_error(std::string(fields_[field]->name) + " is a text box, not a list");
    return static_cast<QComboBox&>(*bound_.at(field));
}

std::string FieldWalkDialog::fieldValue(std::size_t field) const
{
    switch (fields_.at(field)->kind) {
        case FieldControl::Text:
            return text(fieldBox(field));
        case FieldControl::List:
            return code(fieldList(field));
        case FieldControl::EditList:
            break;
    }
    return fieldList(field).currentText().toStdString();
}

void FieldWalkDialog::showField(std::size_t field, const std::string& value)
{
    const FieldRow& f = *fields_.at(field);
    if (f.kind == FieldControl::Text)
        showText(fieldBox(field), f.limit, value);
    else if (f.kind == FieldControl::List)
        FindComboItem(fieldList(field), value, true);
    else
        fieldList(field).setEditText(qs(value));
}

void FieldWalkDialog::openKeyFields(bool open)
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->key) bound_.at(i)->setEnabled(open);
}

std::string FieldWalkDialog::rowText(int column) const
{
    return platform::vb::Trim(grid().textMatrix(current(), column));
}

bool FieldWalkDialog::refuse(QWidget* field, const std::string& message, bool onlyIfEnabled, bool warning)
{
    if (warning)
        frame::WarningBox(message);
    else
        frame::ErrorBox(message);
    if (field && (!onlyIfEnabled || field->isEnabled())) field->setFocus();
    checkFailed_ = true;
    return false;
}

std::string FieldWalkDialog::text(const QLineEdit& box)
{
    return box.text().toStdString();
}

std::string FieldWalkDialog::code(const QComboBox& combo)
{
    return values::ComboCode(combo.currentText().toStdString());
}

void FieldWalkDialog::showText(QLineEdit& box, int limit, const std::string& value)
{
    const QString shown = qs(value);
    box.setMaxLength(std::max<int>(limit, static_cast<int>(shown.size())));
    box.setText(shown);
}

void FieldWalkDialog::numberKeys(QLineEdit& box, bool point, bool byText)
{
    AttachKeyFilter(box, [&box, point, byText](int ch) {
        if (!byText) return NumericKeyFilter(ch, point, true, "", "");
        return NumericKeyFilter(ch, point, true, box.text().toStdString(), box.selectedText().toStdString());
    });
}

std::vector<std::string> FieldWalkDialog::listItems(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        items.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return items;
}

std::string FieldWalkDialog::codeOf(const std::string& item, std::string_view colon)
{
    const std::size_t at = item.find(colon);
    return at == std::string::npos ? std::string() : platform::vb::Trim(item.substr(0, at));
}

std::string FieldWalkDialog::wordOf(const std::string& item, std::string_view colon)
{
    const std::size_t at = item.find(colon);
    return at == std::string::npos ? std::string() : platform::vb::Trim(item.substr(at + colon.size()));
}

void FieldWalkDialog::runHeld(const std::function<void()>& run)
{
    std::vector<QPushButton*> held;
    for (QPushButton* b : {&beforeButton(), &nextButton(), &confirmButton(), cancel_})
        if (b->isEnabled()) {
            b->setEnabled(false);
            held.push_back(b);
        }
    busy_ = true;
    run();
    busy_ = false;
    for (QPushButton* b : held) b->setEnabled(true);
}

}  // namespace kit
