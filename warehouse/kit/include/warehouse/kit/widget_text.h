// Texts in and out of widgets, in one place.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace kit {

inline QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The text of an entry box or of a combo box's current entry; empty for a
// widget of another kind.
std::string WidgetText(const QWidget* w);
// The same with the blanks of both ends cut (VB's Trim).
std::string TrimmedText(const QWidget* w);

// What a filter control gives: a date box's date text (empty while it is
// unticked), else the widget's text trimmed.
std::string ControlValue(const QWidget* w);

// The day a stored date or time text begins with ("yyyy-mm-dd…" or
// "yyyy/mm/dd…", blanks around it left out); an invalid date when it
// begins with none.
QDate StoredDay(std::string_view text);

}  // namespace kit
