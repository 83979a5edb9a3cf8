/*
 * Asks the user for a password, a file or a folder and gives the answer as text, or nullopt for a
 * cancel. An installed responder gets the request first; without one, prompt() cancels at once
 * when nobody could answer, and otherwise opens a modal Qt dialog. ScriptedPrompts is such a
 * responder: it installs itself for its lifetime and replays queued answers.
 */
#include "platform/ui/prompt.h"

#include "platform/ui/message.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <utility>

namespace platform::ui {
namespace {

PromptResponder* g_responder = nullptr;

// A modal dialog with nobody to close it would block for ever. The cast fails both for no
// application and for one without widgets; the platform name is asked for only once a QApplication
// is known to exist.
bool nobodyToAsk()
{
    if (unattended() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The flag decides, not the text: an empty password confirmed with OK is an empty string, not
// nullopt.
std::optional<std::string> text(const QString& s, bool accepted)
{
    if (!accepted) return std::nullopt;
    return s.toStdString();
}

// A new password typed twice; OK only while both fields agree.
std::optional<std::string> askNewPassword(const PromptRequest& r, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(q(r.title));
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    for (QLineEdit* e : {first, second}) e->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow(q(r.label), first);
    form->addRow(QStringLiteral("確認"), second);
    form->addRow(buttons);
    // Both fields start empty and therefore agree, so OK is enabled from the start and two empty
    // fields can be confirmed.
    auto agree = [&] { buttons->button(QDialogButtonBox::Ok)->setEnabled(first->text() == second->text()); };
    QObject::connect(first, &QLineEdit::textChanged, &dialog, agree);
    QObject::connect(second, &QLineEdit::textChanged, &dialog, agree);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return text(first->text(), dialog.exec() == QDialog::Accepted);
}

std::optional<std::string> askPerson(const PromptRequest& r)
{
    // The cast checks nothing at run time: the request must carry a QWidget or nullptr.
    auto* parent = static_cast<QWidget*>(r.parent);
    bool ok = false;
    switch (r.kind) {
        case PromptKind::Password: {
            QString s = QInputDialog::getText(parent, q(r.title), q(r.label), QLineEdit::Password, {}, &ok);
            return text(s, ok);
        }
        case PromptKind::NewPassword:
            return askNewPassword(r, parent);
        case PromptKind::OpenFile: {
            QString s = QFileDialog::getOpenFileName(parent, q(r.title), q(r.initial), q(r.filter));
            // The file dialogs have no separate flag for a cancel; they return an empty string.
            return text(s, !s.isEmpty());
        }
        case PromptKind::SaveFile: {
            QString s = QFileDialog::getSaveFileName(parent, q(r.title), q(r.initial), q(r.filter));
            return text(s, !s.isEmpty());
        }
        case PromptKind::Folder: {
            QString s = QFileDialog::getExistingDirectory(parent, q(r.title), q(r.initial));
            return text(s, !s.isEmpty());
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> prompt(const PromptRequest& request)
{
    // Comes before the test for an attended screen, so scripted answers also work offscreen.
    if (g_responder) return g_responder->answer(request);
    if (nobodyToAsk()) {
        std::fprintf(stderr, "[unattended prompt] %s: %s -> cancelled\n", request.title.c_str(), request.label.c_str());
        return std::nullopt;
    }
    return askPerson(request);
}

PromptResponder* setPromptResponder(PromptResponder* responder)
{
    return std::exchange(g_responder, responder);
}

// Scripts nest like a stack: each puts back the responder it found, so the inner one must be
// destroyed first.
ScriptedPrompts::ScriptedPrompts() : previous_(setPromptResponder(this)) {}
ScriptedPrompts::~ScriptedPrompts()
{
    setPromptResponder(previous_);
}

std::optional<std::string> ScriptedPrompts::answer(const PromptRequest& request)
{
    // Recorded before the script is looked at, so requests nobody expected are listed too.
    shown_.push_back(request);
    if (script_.empty()) {
        ++unexpected_;
        return std::nullopt;
    }
    // A queued nullopt plays a cancel and is not counted as unexpected.
    std::optional<std::string> step = std::move(script_.front());
    script_.pop_front();
    return step;
}

}  // namespace platform::ui
