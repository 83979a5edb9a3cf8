/*
 * Puts up and takes down a small text window as the mouse passes over widgets. ShowToolHelpFnV
 * resolves the widget under the pointer to its control with controlOf, then swaps the window
 * through RemoveHelpLineFnV and CreateHelpLineFnH. Between mouse moves, last_ keeps the control
 * and line_ the window, so moving about within one control leaves the line where it first
 * appeared.
 */
#include "help_line.h"

#include "platform/text.h"

#include <QPainter>

namespace designer {

namespace {

const QColor kHelpBackground(255, 255, 192);

class HelpWindow : public QWidget {
public:
    HelpWindow(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
    {
        setObjectName("FmtHelpClass");
        // Mouse events go through to the widgets below, so the line does not take the pointer from
        // the control it explains.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetrics m(font());
        resize(m.horizontalAdvance(text_) + 8, m.height() + 8);
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kHelpBackground);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(QRect(3, 3, width() - 3, height() - 3), Qt::AlignLeft | Qt::AlignTop, text_);
    }

private:
    QString text_;
};

}  // namespace

QString helpLineText(const QString& text)
{
    // The limit counts CP932 bytes, hence the detour: of fifteen two-byte characters (30 bytes)
    // fourteen remain (28 bytes).
    const std::string cp932 = platform::text::cp932(text.toStdString());
    return QString::fromStdString(platform::text::utf8(platform::text::cutBytes(cp932, kHelpLineBytes)));
}

HelpLine::HelpLine(QWidget* mainWindow, std::function<QString(int)> texts, std::function<int(const QWidget*)> helpIdOf)
    : main_(mainWindow), texts_(std::move(texts)), helpIdOf_(std::move(helpIdOf))
{
}

const QWidget* HelpLine::controlOf(const QWidget* w) const
{
    const QWidget* c = w;
    while (c && helpIdOf_ && !helpIdOf_(c)) c = c->parentWidget();
    if (!c) return w;
    const int id = helpIdOf_(c);
    while (c->parentWidget() && helpIdOf_(c->parentWidget()) == id) c = c->parentWidget();
    return c;
}

void HelpLine::ShowToolHelpFnV(QPoint global, const QWidget* under)
{
    // A part of a control (the line of an editable box) is the control.
    under = controlOf(under);
    const int id = under && helpIdOf_ ? helpIdOf_(under) : 0;
    if (id == 0) {
        RemoveHelpLineFnV();
        last_ = nullptr;
        return;
    }
    // Without a line, as after an empty text, the next move tries again even over the same
    // control.
    if (under == last_ && line_) return;
    RemoveHelpLineFnV();
    last_ = under;
    CreateHelpLineFnH(id, global);
}

QWidget* HelpLine::CreateHelpLineFnH(int textId, QPoint global)
{
    const QString text = helpLineText(texts_ ? texts_(textId) : QString());
    if (text.isEmpty()) return nullptr;
    QPoint at = main_->mapFromGlobal(global);
    // Toolbar texts (their command ids) stand clear of the pointer's tip.
    if (textId > 1000) at.rx() += 20;
    auto* line = new HelpWindow(text, main_);
    // With the pointer at (100, 50) in the main window, text 1001 lands at (120, 70), text 1000 at
    // (100, 70).
    line->move(at.x(), at.y() + 20);
    line->show();
    line->raise();
    line_ = line;
    text_ = text;
    return line;
}

void HelpLine::RemoveHelpLineFnV()
{
    // The main window owns the line as its child and may delete it first; the QPointer is null
    // then.
    if (line_) delete line_.data();
    line_ = nullptr;
}

}  // namespace designer
