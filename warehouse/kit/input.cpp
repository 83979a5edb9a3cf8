#include "warehouse/kit/input.h"

#include "platform/ui/prompt.h"
#include "platform/ui/units.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/messages.h"

#include "platform/vb.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace kit {
namespace {

bool digit(int c)
{
    return c >= '0' && c <= '9';
}
bool asciiLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool control(int c)
{
    return c == kBackspace || c == kEscKey || c == kEnterKey;
}

int codeFilter(int ch, bool warn, bool withMarks)
{
    if (asciiLetter(ch) || digit(ch) || control(ch)) return ch;
    if (withMarks && (ch == kMinus || ch == kPoint)) return ch;
    if (warn) frame::WarningBox(kSymbolsInCode);
    return 0;
}

class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* box, std::function<int(int)> f) : QObject(box), box_(box), filter_(std::move(f))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        int ch = 0;
        if (key->key() == Qt::Key_Backspace)
            ch = kBackspace;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ch = kEnterKey;
        else if (key->key() == Qt::Key_Escape)
            ch = kEscKey;
        else if (!key->text().isEmpty() && key->text()[0].isPrint())
            ch = key->text()[0].unicode();
        else
            return false;  // arrows, Delete, function keys: not characters
        return filter_(ch) == 0;
    }

private:
    QLineEdit* box_;
    std::function<int(int)> filter_;
};

// "desc\0pattern\0..." to Qt's "desc (pattern);;..." form.
std::string qtFilter(std::string_view pairs)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < pairs.size();) {
        const std::size_t nul = pairs.find('\0', start);
        parts.emplace_back(pairs.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    parts.push_back("All Files (*.*)");
    parts.push_back("*");
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string pattern = parts[i + 1];
        for (char& c : pattern)
            if (c == ';') c = ' ';
        out += (out.empty() ? "" : ";;") + parts[i] + " (" + pattern + ")";
    }
    return out;
}

}  // namespace

int NumericKeyFilter(int ch, bool decimals, bool warn, std::string_view boxText, std::string_view selectedText)
{
    if (digit(ch) || control(ch)) return ch;
    if (ch == kPoint && decimals) {
        if (boxText.find('.') == std::string_view::npos || selectedText.find('.') != std::string_view::npos) return ch;
        frame::WarningBox("正しい数字を入力してください。");
        return 0;
    }
    if (warn) frame::WarningBox(kDigitsOnly);
    return 0;
}

int CodeKeyFilter(int ch, bool warn)
{
    return codeFilter(ch, warn, false);
}

int CodeKeyFilterEx(int ch, bool warn)
{
    return codeFilter(ch, warn, true);
}

void AttachKeyFilter(QLineEdit& box, std::function<int(int ch)> filter)
{
    new KeyFilter(&box, std::move(filter));
}

void HighlightText(QLineEdit& box)
{
    platform::ui::highlightText(&box);
}

int ShowModalCentered(QDialog& dialog, int tag)
{
    // Dialogs stand 960 twips above the middle, clear of the task bar.
    platform::ui::centerOnScreen(&dialog, 960);
    dialog.setProperty("Tag", QString::number(tag));
    return dialog.exec();
}

std::string ChooseOpenFile(QWidget* owner, const std::string& folder, std::string_view filterPairs,
                           const std::string& title)
{
    // Through the prompt layer, so that a test's script or, with nobody to
    // ask, the unattended answer (cancel) applies here as to every prompt.
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::OpenFile;
    r.title = title.empty() ? "Open File" : title;
    r.filter = qtFilter(filterPairs);
    r.initial = folder;
    r.parent = owner;
    return platform::vb::Trim(platform::ui::prompt(r).value_or(std::string()));
}

std::string ChooseCsvSaveFile(QWidget* owner, const std::string& defaultName)
{
    using namespace std::string_view_literals;
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::SaveFile;
    r.title = "Save CSV";
    r.filter = qtFilter("CSV File (*.CSV)\0*.CSV\0"sv);
    r.initial = frame::program().paths.root + defaultName;
    r.parent = owner;
    return platform::vb::Trim(platform::ui::prompt(r).value_or(std::string()));
}

platform::ui::TimerSwitch& SchedulerTimers()
{
    static platform::ui::TimerSwitch timers;
    return timers;
}

void SwitchTimer(bool on)
{
    SchedulerTimers().setEnabled(on);
}

bool SubclassKeepFocus(QWidget& window)
{
    if (window.findChild<platform::ui::KeepFocus*>(QString(), Qt::FindDirectChildrenOnly)) return false;
    new platform::ui::KeepFocus(&window);
    return true;
}

void UnsubclassKeepFocus(QWidget& window)
{
    delete window.findChild<platform::ui::KeepFocus*>(QString(), Qt::FindDirectChildrenOnly);
}

void InstallWheelToArrowKeys(QWidget& window)
{
    if (!window.findChild<platform::ui::WheelToArrowKeys*>(QString(), Qt::FindDirectChildrenOnly))
        new platform::ui::WheelToArrowKeys(&window);
}

void RemoveWheelToArrowKeys(QWidget& window)
{
    delete window.findChild<platform::ui::WheelToArrowKeys*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace kit
