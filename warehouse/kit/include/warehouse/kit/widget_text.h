// Texts in and out of widgets, in one place.
#pragma once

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

}  // namespace kit
