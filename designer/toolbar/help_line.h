// The one-line help beside the mouse over toolbar controls and palette
// buttons: a bordered light-yellow child window of the main window, its
// text at most 29 bytes (cut between characters, never inside one).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace designer {

inline constexpr std::size_t kHelpLineBytes = 29;
// The text as shown: cut to 29 CP932 bytes on a character boundary.
QString helpLineText(const QString& text);

class HelpLine {
public:
    // texts: the help text of a text number (empty: none); helpIdOf: the
    // text number of a control under the mouse (0: not one of ours).
    HelpLine(QWidget* mainWindow, std::function<QString(int)> texts, std::function<int(const QWidget*)> helpIdOf);

    // On every mouse move: the help line follows the control under it.
    void ShowToolHelpFnV(QPoint global, const QWidget* under);
    QWidget* CreateHelpLineFnH(int textId, QPoint global);
    void RemoveHelpLineFnV();

    QWidget* window() const { return line_; }
    // The control a widget belongs to: the outermost widget around it with
    // its text number (a box for its line); the widget itself when none has.
    const QWidget* controlOf(const QWidget* w) const;
    const QWidget* shownFor() const { return last_; }
    // The text the shown line holds; empty when none is shown.
    QString text() const { return line_ ? text_ : QString(); }

private:
    QWidget* main_;
    std::function<QString(int)> texts_;
    std::function<int(const QWidget*)> helpIdOf_;
    QPointer<QWidget> line_;
    QString text_;
    const QWidget* last_ = nullptr;
};

}  // namespace designer
