// Numbers in dialog controls: lengths in millimetres kept in 0.1 mm (or
// finer), floats, doubles, and combo boxes filled from numbered texts.
#include "internal.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace yvlib {
namespace {

// Converts between the text of dialog controls and numbers. Lengths travel as whole units scaled
// by a power of ten, whose exponent is held between 0 and 6 for reading and showing alike, so a
// value is shown in the scale it was read in. The plain length functions are the one-decimal case
// of the Ex ones. Floats and doubles go through the C library's conversions, and a caller's format
// is checked before it reaches snprintf.
double scaleOf(int decimals)
{
    return std::pow(10.0, std::clamp(decimals, 0, 6));
}

std::int16_t readLength(YvHwnd dialog, std::uint16_t id, int minimum, int maximum, int decimals)
{
    std::string text = controlText(dialog, id);
    // Text that does not start with a number reads as 0 and is then clamped like any other value.
    double mm = std::strtod(text.c_str(), nullptr);
    // With one decimal "12.3" becomes 123, with two it becomes 1230.
    long units = std::lround(mm * scaleOf(decimals));
    if (units < minimum) units = minimum;
    // The maximum is applied last and wins if the limits cross. Both limits must fit 16 bits, or
    // the cast below changes the value.
    if (units > maximum) units = maximum;
    return static_cast<std::int16_t>(units);
}

void showLength(YvHwnd dialog, std::uint16_t id, int value, int decimals)
{
    char text[64];
    // The same clamped count sets both divisor and printed digits: 123 with one decimal shows
    // "12.3".
    int d = std::clamp(decimals, 0, 6);
    std::snprintf(text, sizeof text, "%.*f", d, value / scaleOf(d));
    setControlText(dialog, id, text);
}

// The caller's format must be one floating-point conversion with text
// around it; anything else would read arguments that are not there.
bool oneFloatConversion(const char* format)
{
    if (!format) return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9';) ++p;
        // The end of the text is tested first because strchr also finds the terminating NUL, so a
        // lone "%" would pass as a conversion.
        if (!*p || !std::strchr("fFeEgG", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

std::int16_t GetDlgItemMmFnSW(YvHwnd dialog, std::uint16_t id, int minimum, int maximum)
{
    return readLength(dialog, id, minimum, maximum, 1);
}

void SetDlgItemMmFnV(YvHwnd dialog, std::uint16_t id, int value)
{
    showLength(dialog, id, value, 1);
}

std::int16_t GetDlgItemMmExFnSW(YvHwnd dialog, std::uint16_t id, int minimum, int maximum, int decimals)
{
    return readLength(dialog, id, minimum, maximum, decimals);
}

void SetDlgItemMmExFnV(YvHwnd dialog, std::uint16_t id, int value, int decimals)
{
    showLength(dialog, id, value, decimals);
}

float GetDlgItemFloatFnFL(YvHwnd dialog, std::uint16_t id)
{
    return std::strtof(controlText(dialog, id).c_str(), nullptr);
}

void SetDlgItemFloatFnV(YvHwnd dialog, std::uint16_t id, const char* format, float value)
{
    char text[128];
    // A refused or null format falls back to "%g", so the value is still shown.
    std::snprintf(text, sizeof text, oneFloatConversion(format) ? format : "%g", static_cast<double>(value));
    setControlText(dialog, id, text);
}

double GetDlgItemDoubleFnDB(YvHwnd dialog, std::uint16_t id)
{
    return std::strtod(controlText(dialog, id).c_str(), nullptr);
}

void SetDlgItemDoubleFnV(YvHwnd dialog, std::uint16_t id, double value)
{
    char text[64];
    // Fifteen significant digits show 0.1 as "0.1"; seventeen would bring out its binary rounding.
    std::snprintf(text, sizeof text, "%.15g", value);
    setControlText(dialog, id, text);
}

void InitCombineBoxFnV(YvHwnd dialog, void*, std::uint16_t id, std::uint16_t firstText, int count)
{
    // The cast gives null for a control of another kind as well as for a missing one.
    auto* combo = qobject_cast<QComboBox*>(platform::ui::dialogItem(static_cast<QWidget*>(dialog), id));
    if (!combo) return;
    // Entries are appended to those already there. In an empty box, index i holds text firstText +
    // i.
    for (int i = 0; i < count; ++i)
        combo->addItem(QString::fromStdString(toUtf8(messageText(static_cast<std::uint16_t>(firstText + i)))));
}

}  // extern "C"
