// The pictures of the main window: the toolbar's bitmap strip (also
// written to Exe/menu.bmp and Exe/menu1.bmp at build time), the menu-bar
// icons and the popup icons; and the login screen's two commands. Drawn, not loaded, so nothing is copied in.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace mainwindow {

// The strip of the toolbar's images side by side; for general users the
// first image (the parts list, which they cannot open) is greyed.
QImage toolbarStrip(bool generalUser);
// The strip's background, shown as the toolbar's own where it stands.
inline const QColor kStripMaskColour{0xc0, 0xc0, 0xc0};
// One picture of a strip loaded from a file, its background masked; null
// when the strip is too small for it.
QPixmap stripImage(const QImage& strip, int index);
// The menu-bar icon with the given index (0 to 11).
QImage menuIcon(int index);
// The popup icon of a key ("RKZS", "PDSJSEARCH", ...).
QImage popupIcon(const QString& key);
// The login screen's two commands carry pictures, not captions: a key to
// log in, and the toolbar's exit door.
enum class LoginCommand { CheckIn, Exit };
QImage loginPicture(LoginCommand command, int size);

}  // namespace mainwindow
