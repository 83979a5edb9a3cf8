// Writes the toolbar's bitmap strips menu.bmp (administrators) and
// menu1.bmp (general users) into the folder given as the argument.
#include "warehouse/mainwindow/icons.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_bitmaps FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    for (bool general : {false, true}) {
        const std::string file = folder + (general ? "/menu1.bmp" : "/menu.bmp");
        if (!mainwindow::toolbarStrip(general).save(QString::fromStdString(file), "BMP")) {
            std::fprintf(stderr, "menu_bitmaps: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
