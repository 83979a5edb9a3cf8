// The Windows Japanese faces the screens name, drawn with the Japanese
// faces of this system (fonts-ipafont).
#pragma once

#include <QFont>

namespace mainwindow {

// "ＭＳ ゴシック" becomes IPAGothic, "ＭＳ Ｐゴシック" IPAPGothic, and the
// Mincho faces IPAMincho and IPAPMincho, for every font of the program.
void InstallFaceSubstitutions();

// A font of the face the screens name, at the given point size.
QFont japaneseFont(const char* face, double points);

}  // namespace mainwindow
