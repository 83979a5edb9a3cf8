// Glyphmend: converts a JIS field of every line of a text file to Shift_JIS.
#include "glyphmend/dialog.h"

#include <platform/ui/message.h>

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ui::useJapaneseQtTexts();
    glyphmend::ConverterDialog dialog;
    dialog.show();
    return app.exec();
}
