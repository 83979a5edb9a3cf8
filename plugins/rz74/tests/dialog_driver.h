// Driving the builds' dialogs on the offscreen platform: an action run
// once a dialog of a template is shown, a button pressed by id, a box
// looked for by its text.
#pragma once

#include "designer/access_codes.h"
#include "platform/ini.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"

#include "fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rz74::testing {

// The watchers of a test that did not see their dialog go with the test.
inline QObject* g_watchers = nullptr;

// Runs the action on the dialog of that template once it is shown.
inline void whenShown(const QString& name, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(g_watchers);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start();
}

inline void click(QWidget* dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(platform::ui::dialogItem(dialog, id));
    ASSERT_NE(b, nullptr) << "no button " << id;
    b->click();
}

inline bool hasText(const platform::ui::ScriptedResponder& r, const std::string& part)
{
    for (const platform::ui::MessageRequest& m : r.shown())
        if (m.text.find(part) != std::string::npos) return true;
    return false;
}

// The value of a key line of the settings file, empty when none.
inline std::string keyValue(const std::string& ini, const std::string& key)
{
    const std::size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 2;
    return ini.substr(from, ini.find_first_of("\r\n", from) - from);
}

// The codes the tests' site has set.
inline constexpr const char* kMaintenanceCode = "731";
inline constexpr const char* kAdvancedCode = "527";

// A build's dialogs run by a test: the plug-in and its printer, the boxes
// and prompts answered by script, a job of a 40 x 30 mm format.
class DialogRun {
protected:
    void start(const BuildRow& build, const char* settingsTemplate)
    {
        g_watchers = new QObject;
        plugin = std::make_unique<PlugIn>(build);
        settings_ = settingsTemplate;
        // The site's codes, as YvAccessCode sets them; none is built in.
        setCode(designer::AccessCode::Maintenance, kMaintenanceCode);
        setCode(designer::AccessCode::HighLevel, kAdvancedCode);
    }
    // A code as YvAccessCode keeps it: a salt of its own and SHA-256 of
    // the salt's bytes and the code, in hexadecimal. (The test cannot call
    // the common library's writer: the plug-in's copy of it must be the
    // first loaded.)
    void setCode(designer::AccessCode which, const std::string& code)
    {
        QByteArray salt(16, '\0');
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
        const QByteArray hash =
            QCryptographicHash::hash(salt + QByteArray::fromStdString(code), QCryptographicHash::Sha256);
        const char* key = which == designer::AccessCode::Maintenance ? "MaintenanceCode" : "HighLevelCode";
        ASSERT_TRUE(platform::ini::writeString((plugin->root / "Ini" / "MARQUILL.INI").string(),
                                               designer::kAccessSection, key,
                                               (salt.toHex() + '$' + hash.toHex()).toStdString()));
    }
    void finish()
    {
        delete g_watchers;
        g_watchers = nullptr;
    }
    int count(const std::string& letters) const
    {
        int n = 0;
        for (const std::string& l : plugin->printer.letters()) n += l == letters;
        return n;
    }
    // The settings dialog, then the maintenance dialog behind the code.
    // Codes asked inside come after the maintenance code.
    void throughMaintenance(std::function<void(QWidget*)> inside, const std::vector<std::string>& laterCodes = {},
                            const std::string& code = kMaintenanceCode)
    {
        prompts.then(code);
        for (const std::string& c : laterCodes) prompts.then(c);
        whenShown(settings_, [inside](QWidget* d) {
            whenShown("DIALOG_MAINTENANCE", [inside](QWidget* m) {
                inside(m);
                if (m->isVisible()) click(m, 2);
            });
            click(d, 6306);
            click(d, 2);
        });
        EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    }
    std::unique_ptr<PlugIn> plugin;
    platform::ui::ScriptedResponder boxes;
    platform::ui::ScriptedPrompts prompts;
    Job job{400, 300};

private:
    QString settings_;
};

}  // namespace rz74::testing
