/*
 * Rewrites the captions of a window whose controls are already built. FormLayout walks the child
 * widgets and passes the texts of labels, check boxes, radio buttons and group boxes through
 * values::UserFieldCaption; a combo box gets its drop-down fitted to its items instead. Menu
 * actions named in a small table then get a composed text, and the window title comes last.
 */
#include "warehouse/values/captions.h"
#include "platform/ui/screen.h"
#include "warehouse/kit/screen_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <array>

namespace kit {

namespace {

struct MenuTitle {
    const char* name;
    const char* prefix;
    const char* key;
    const char* suffix;
};
constexpr std::array<MenuTitle, 5> kMenuTitles = {{
    {"Menu_Dest", "(&E)", "TXT_DEST", "マスタ管理"},
    {"Menu_Dest1", "(&K)", "TXT_DEST", "データ受信設定"},
    {"Menu_Supply", "(&D)", "TXT_SUP", "マスタ管理"},
    {"Menu_Supply1", "(&L)", "TXT_SUP", "データ受信設定"},
    {"menu_Item", "(&G)", "ITEMNAME", "マスタ管理"},
}};

QString captioned(const QString& text)
{
    return QString::fromStdString(values::UserFieldCaption(text.toStdString()));
}

}  // namespace

void FormLayout(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(captioned(l->text()));
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setText(captioned(c->text()));
        else if (auto* r = qobject_cast<QRadioButton*>(w))
            r->setText(captioned(r->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(captioned(g->title()));
        else if (auto* list = qobject_cast<QComboBox*>(w))
            platform::ui::fitDropDownToItems(*list);
    }
    // An action is matched by its exact object name, case included, and its former text is
    // dropped: Menu_Dest becomes "(&E)", the word for TXT_DEST and the suffix, in that order.
    for (QAction* a : window.findChildren<QAction*>()) {
        for (const MenuTitle& m : kMenuTitles)
            if (a->objectName() == m.name)
                a->setText(QString::fromStdString(m.prefix + values::MemoWord(m.key) + m.suffix));
    }
    // Frm_sys keeps its title as it was set.
    if (window.objectName() != "Frm_sys") window.setWindowTitle(captioned(window.windowTitle()));
}

}  // namespace kit
