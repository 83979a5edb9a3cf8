#include "platform/ui/screen.h"
#include "platform/ui/units.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <array>

namespace kit {

// Under whichever form of the key start-up loaded ("ITEMMEMO1" or
// "1ITEMMEMO").
std::string NumberedMemoWord(const char* base, int n)
{
    const auto& s = frame::program().settings;
    const std::string after = base + std::to_string(n);
    return s.text("MEMOSET", s.has("MEMOSET", after) ? after : std::to_string(n) + base);
}

namespace {

std::string memo(const char* key)
{
    return frame::program().settings.text("MEMOSET", key);
}

struct FieldWord {
    const char* standard;
    std::string (*configured)();
};

// The standard words in the order they are tried; the first one found in
// a caption is the only one replaced.
const std::array<FieldWord, 24> kFieldWords = {{
    {"部品コード", [] { return memo("ITEMCODE"); }},
    {"部品型式", [] { return memo("ITEMTYPE"); }},
    {"部品名称", [] { return memo("ITEMNAME") + "名称"; }},
    {"【部品】管理", [] { return "【" + memo("ITEMNAME") + "】管理"; }},
    {"部品名", [] { return memo("ITEMNAME") + "名"; }},
    {"グループ番号", [] { return memo("GROUPNO"); }},
    {"伝票番号", [] { return memo("ORDERNO"); }},
    {"有効期限", [] { return memo("PERIOD"); }},
    {"出庫先", [] { return memo("TXT_DEST"); }},
    {"仕入先", [] { return memo("TXT_SUP"); }},
    {"ロットNo", [] { return memo("TXT_LOTNO"); }},
    {"入庫指示備考1", [] { return NumberedMemoWord("INPUTMEMO", 1); }},
    {"入庫指示備考2", [] { return NumberedMemoWord("INPUTMEMO", 2); }},
    {"入庫指示備考3", [] { return NumberedMemoWord("INPUTMEMO", 3); }},
    {"入庫指示備考4", [] { return NumberedMemoWord("INPUTMEMO", 4); }},
    {"出庫指示備考1", [] { return NumberedMemoWord("OUTPUTMEMO", 1); }},
    {"出庫指示備考2", [] { return NumberedMemoWord("OUTPUTMEMO", 2); }},
    {"出庫指示備考3", [] { return NumberedMemoWord("OUTPUTMEMO", 3); }},
    {"出庫指示備考4", [] { return NumberedMemoWord("OUTPUTMEMO", 4); }},
    {"部品備考1", [] { return NumberedMemoWord("ITEMMEMO", 1); }},
    {"部品備考2", [] { return NumberedMemoWord("ITEMMEMO", 2); }},
    {"部品備考3", [] { return NumberedMemoWord("ITEMMEMO", 3); }},
    {"部品備考4", [] { return NumberedMemoWord("ITEMMEMO", 4); }},
    {"部品備考5", [] { return NumberedMemoWord("ITEMMEMO", 5); }},
}};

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

// Bars and panels stretch to the window, but never below this width.
constexpr int kMinBarTwips = 19200;

QString captioned(const QString& text)
{
    return QString::fromStdString(UserFieldCaption(text.toStdString()));
}

void stretch(QWidget& bar, const QWidget& window)
{
    bar.resize(std::max(window.width(), platform::ui::pixelsFromTwips(kMinBarTwips)), bar.height());
}

}  // namespace

std::string UserFieldCaption(std::string_view caption)
{
    std::string text(caption);
    for (const FieldWord& w : kFieldWords) {
        if (text.find(w.standard) == std::string::npos) continue;
        ReplaceText(text, w.standard, w.configured());
        break;
    }
    return text;
}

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
        const QString name = w->objectName();
        if (name == "BtnContainer") {
            if (window.objectName() == "Frm_CellMove")
                w->setGeometry(0, 0, window.width(), w->height());
            else
                stretch(*w, window);
        } else if (name == "ItemCon" || name == "ItemCon2") {
            stretch(*w, window);
        }
    }
    for (QAction* a : window.findChildren<QAction*>()) {
        for (const MenuTitle& m : kMenuTitles)
            if (a->objectName() == m.name) a->setText(QString::fromStdString(m.prefix + memo(m.key) + m.suffix));
    }
    if (window.objectName() != "Frm_sys") window.setWindowTitle(captioned(window.windowTitle()));
}

}  // namespace kit
