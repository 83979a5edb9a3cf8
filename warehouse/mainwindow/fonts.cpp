#include "warehouse/mainwindow/fonts.h"

namespace mainwindow {

void InstallFaceSubstitutions()
{
    static const char* const kFaces[][2] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    for (const auto& [windows, here] : kFaces) QFont::insertSubstitution(QString::fromUtf8(windows), here);
}

QFont japaneseFont(const char* face, double points)
{
    QFont f(QString::fromUtf8(face));
    f.setPointSizeF(points);
    return f;
}

}  // namespace mainwindow
