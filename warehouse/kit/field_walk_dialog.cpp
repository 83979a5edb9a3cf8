#include "warehouse/kit/field_walk_dialog.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/code_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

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

void FieldWalkDialog::buildRows()
{
    addCommandRows(rows_, texts_, width_, height_);
    controls_ = BuildControls(*this, rows_);
    bindWalk(controls_.get<QPushButton>("SCmd_Before"), controls_.get<QPushButton>("SCmd_Next"),
             controls_.get<QPushButton>("SCmd_Confirm"));
    bindCommands(
        controls_, [this] { SCmd_Before_Click(); }, [this] { SCmd_Next_Click(); }, [this] { SCmd_Confirm_Click(); });
    cancel_ = &controls_.get<QPushButton>("SCmd_Cancel");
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
