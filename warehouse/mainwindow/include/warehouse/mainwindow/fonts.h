// The Windows Japanese faces the screens name, drawn with the Japanese
// faces of this system (fonts-ipafont).
#pragma once

#include <QFont>

namespace mainwindow {

// The Windows faces of the label suite's face table ("ＭＳ ゴシック" becomes
// IPAGothic, "ＭＳ Ｐゴシック" IPAPGothic, ...), for every font of the program.
void InstallFaceSubstitutions();

// A font of the face the screens name, at the given point size.
QFont japaneseFont(const char* face, double points);

}  // namespace mainwindow
