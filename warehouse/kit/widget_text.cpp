/*
 * Reads a widget's content as text; a date picker answers with its own text, other kinds are
 * trimmed.
 */
#include "warehouse/kit/widget_text.h"

#include "platform/vb.h"
#include "warehouse/kit/date_picker.h"

#include <QComboBox>
#include <QLineEdit>

namespace kit {

std::string WidgetText(const QWidget* w)
{
    if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->text().toStdString();
    if (auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText().toStdString();
    return {};
}

std::string TrimmedText(const QWidget* w)
{
    return platform::vb::Trim(WidgetText(w));
}

std::string ControlValue(const QWidget* w)
{
    if (auto* date = qobject_cast<const DatePicker*>(w)) return date->text();
    return TrimmedText(w);
}

QDate StoredDay(std::string_view text)
{
    // Ten characters drop a time of day: "2024/03/05 10:20" becomes "2024-03-05". Text that
    // doesn't fit gives an invalid date.
    QString day = qs(text).trimmed().left(10);
    return QDate::fromString(day.replace('/', '-'), "yyyy-MM-dd");
}

}  // namespace kit
