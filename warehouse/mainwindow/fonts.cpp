#include "warehouse/mainwindow/fonts.h"

#include "platform/gdi/font.h"

namespace mainwindow {

void InstallFaceSubstitutions()
{
    // The label suite's face table is the one place that knows them.
    for (const auto& [windows, here] : platform::gdi::faceSubstitutions())
        QFont::insertSubstitution(QString::fromStdString(windows), QString::fromStdString(here));
}

QFont japaneseFont(const char* face, double points)
{
    QFont f(QString::fromUtf8(face));
    f.setPointSizeF(points);
    return f;
}

}  // namespace mainwindow
