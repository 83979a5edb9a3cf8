// Tessary: chooses the fields the terminal server sends with each
// instruction line, kept in the installation's KSB.ini.
#include "tessary/frm_ht_set.h"

#include <platform/instance_lock.h>
#include <platform/ui/message.h>

#include <QApplication>

#include <filesystem>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    // One copy per installation; a second start ends at once.
    platform::InstanceLock lock((exe / ".." / "Tmp").lexically_normal().string(), "Tessary.lock");
    if (lock.state() == platform::InstanceLock::State::Taken) return 0;
    platform::ui::useJapaneseQtTexts();
    tessary::Frm_HT_Set window((exe / ".." / "Ini" / "KSB.ini").lexically_normal().string());
    window.show();
    return app.exec();
}
