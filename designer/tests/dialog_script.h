// Object dialogs driven by control id from scripts: a runner that plays
// each template's next script (typing, pressing, choosing list entries)
// and a designer frame whose dialogs are the real ones on that runner.
#pragma once

#include "designer/edit.h"
#include "designer_env.h"
#include "object_dialogs.h"
#include "platform/ui/dialog_items.h"

#include "common/yvlib.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace designer::testing {

namespace ui = platform::ui;

// Text types into a field, Press clicks a button, Choose selects the list
// entry whose text is the step's (the first row that begins with it), Release lets the mouse button go at the
// point of the dialog's pop-up window whose class name is the text.
enum class Act { Text, Press, Choose, Release };
struct Step {
    Act act;
    int id;
    std::string text = {};
    QPoint point = {};
};
using Script = std::vector<Step>;

inline Step press(int id)
{
    return {Act::Press, id};
}
inline Step type(int id, const std::string& text)
{
    return {Act::Text, id, text};
}

// Runs each dialog by the next script given for its template name; a
// dialog still open at the end of its script is cancelled.
struct ScriptedRunner : app::DialogRunner {
    std::map<std::string, std::deque<Script>> scripts;
    std::deque<std::string> files;  // the files chosen in the file dialogs, in order
    std::string askOpenFile(QWidget*, const std::string&) override
    {
        if (files.empty()) return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
    std::vector<std::string> run;
    // The help file and topic each help button asked for.
    std::vector<std::pair<std::string, int>> helps;
    void showHelp(const std::string& file, int context) override { helps.emplace_back(file, context); }
    // Called with each dialog before its script plays (to look at it).
    std::function<void(QDialog&)> shown;
    int exec(QDialog& d) override
    {
        if (shown) shown(d);
        const std::string name = d.objectName().toStdString();
        run.push_back(name);
        std::deque<Script>& queue = scripts[name];
        Script script = queue.empty() ? Script{} : queue.front();
        if (!queue.empty()) queue.pop_front();
        d.setResult(-1);
        for (const Step& step : script) {
            if (d.result() != -1) break;
            if (step.act == Act::Text) {
                EXPECT_TRUE(ui::setItemText(&d, step.id, step.text)) << name << " has no field " << step.id;
                continue;
            }
            if (step.act == Act::Release) {
                QWidget* popup = nullptr;
                for (QWidget* w : d.findChildren<QWidget*>(QString::fromStdString(step.text)))
                    if (w->isVisible()) popup = w;
                EXPECT_NE(popup, nullptr) << name << " shows no " << step.text;
                if (!popup) continue;
                QMouseEvent up(QEvent::MouseButtonRelease, step.point, popup->mapToGlobal(step.point), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(popup, &up);
                continue;
            }
            if (auto* rows = qobject_cast<QListWidget*>(ui::dialogItem(&d, step.id)); rows && step.act == Act::Choose) {
                const auto found = rows->findItems(QString::fromStdString(step.text), Qt::MatchStartsWith);
                EXPECT_FALSE(found.isEmpty()) << name << " has no row " << step.text << " in " << step.id;
                if (!found.isEmpty()) rows->setCurrentItem(found.front());
                continue;
            }
            if (step.act == Act::Choose) {
                auto* box = qobject_cast<QComboBox*>(ui::dialogItem(&d, step.id));
                const int at = box ? box->findText(QString::fromStdString(step.text), Qt::MatchExactly) : -1;
                EXPECT_GE(at, 0) << name << " lists no " << step.text << " in " << step.id;
                if (box && at >= 0) box->setCurrentIndex(at);
                continue;
            }
            auto* button = qobject_cast<QAbstractButton*>(ui::dialogItem(&d, step.id));
            EXPECT_NE(button, nullptr) << name << " has no button " << step.id;
            if (button) button->click();
        }
        if (d.result() == -1) d.reject();
        return d.result();
    }
};

// The chooser's one answer as a queue of scripts (none when empty).
inline std::deque<Script> referAnswers(const Script& refer)
{
    if (refer.empty()) return {};
    return {refer};
}

// The OK button; a fixed source's text typed and confirmed; a module width
// as the code dialogs list it at the density (dots per 10 mm).
inline const Step kOkStep{Act::Press, app::kIdOk};
inline Script fixedText(const std::string& text)
{
    return {{Act::Text, app::kIdFixText, text}, kOkStep};
}
inline std::string moduleText(int dots, int density)
{
    return QString::asprintf("%5.3fmm (%2ddot)", dots * 10.0 / density, dots).trimmed().toStdString();
}

struct ObjectDialogEnv {
    platform::testing::TempDir dir;
    RecordingMessages messages;
    FakeConditions conditions;
    ScriptedHost host;
    ScriptedRunner runner;
    app::ObjectDialogs dialogs{nullptr, runner, messages};
    Frame frame{messages, conditions, host, dialogs};

    ObjectDialogEnv()
    {
        useIniIn(dir.path());
        // The most recent face is the new text's face.
        platform::testing::writeFile(dir / "MARQUILL.INI", "[MRU Font List]\nFont1=IPAGothic\n");
        frame.edit().fonts().LoadFontListsFnV();
        frame.edit().resetWorkingCopies();
        dialogs.attach(frame.workspace(), frame.edit().fonts());
        frame.start(std::nullopt);
    }
    labelformat::FormatDocument& doc() { return frame.document(); }
    void open(const Spec& spec)
    {
        platform::testing::writeFile(dir / "label.fmt", labelformat::testing::build(spec));
        host.openNames.push_back(dir / "label.fmt");
        frame.FmtCommandFnV(2023);
    }
    std::string record(std::size_t row) { return std::string(doc().record(row).bytes()); }

    // A new object of the kind made through its dialog by the script, the
    // chooser answering by `refer` and the questions by `answers`. None when
    // the dialog stored nothing, the format then checked unchanged. Stored,
    // the object is opened again and confirmed with OK alone, which must
    // leave its record and entry as they were and ask and refuse nothing;
    // its row is returned.
    std::optional<std::size_t> newThroughDialog(std::uint8_t kind, const Script& script,
                                                std::deque<Script> refer = {}, std::deque<int> answers = {})
    {
        const std::size_t before = doc().count();
        const std::string data = doc().data();
        const std::string name = editKind(kind).dialog;
        runner.scripts[name] = {script};
        if (!refer.empty()) runner.scripts["DIALOG_REFER1"] = std::move(refer);
        messages.answers = std::move(answers);
        frame.FmtCommandFnV(2450 + kind);
        EXPECT_TRUE(dialogs.missing().empty());
        if (doc().count() == before) {
            EXPECT_EQ(doc().data(), data) << "a refused object leaves the format";
            return std::nullopt;
        }
        EXPECT_EQ(doc().count(), before + 1);
        const std::size_t row = before;
        const std::string stored = record(row);
        const labelformat::FmtObjectEntry entry = doc().entries()[row];
        const std::size_t asked = messages.asked.size(), errors = messages.errors.size();
        runner.scripts[name] = {{kOkStep}};
        frame.edit().EditObjectFnV(row, 0);
        EXPECT_EQ(record(row), stored) << "confirmed unchanged";
        EXPECT_EQ(doc().entries()[row].kindSource, entry.kindSource);
        EXPECT_EQ(doc().entries()[row].flags, entry.flags);
        EXPECT_EQ(doc().entries()[row].dataLength, entry.dataLength);
        EXPECT_EQ(messages.asked.size(), asked) << "reopened, nothing is asked";
        EXPECT_EQ(messages.errors.size(), errors) << "reopened, nothing is refused";
        return row;
    }
};

// The saved format opened in a designer of its own and saved again: the
// second file's bytes. The caller's settings file is its own again
// afterwards.
inline std::string reopenedAndSaved(const fs::path& saved, std::size_t objects)
{
    const fs::path settingsFolder = fs::path(MQLGetIniFileName()).parent_path();
    std::string bytes;
    {
        ObjectDialogEnv again;
        again.host.openNames.push_back(saved);
        again.frame.FmtCommandFnV(2023);
        EXPECT_EQ(again.doc().count(), objects) << "objects reopened";
        const fs::path resaved = again.dir / "resaved.fmt";
        again.host.saveNames.push_back(resaved);
        again.frame.FmtCommandFnV(2025);
        bytes = platform::testing::readFile(resaved);
    }
    useIniIn(settingsFolder);
    return bytes;
}

using labelformat::testing::TextFields;
using labelformat::testing::textRecord;

inline const std::string kFace = "IPAGothic";  // covers Japanese: set 128

// A string object of the source with its record from the builder.
inline Object textObject(std::uint16_t kindSource, std::uint16_t flags, std::uint16_t dataLength, const TextFields& f,
                         const std::string& part)
{
    Object o;
    o.kindSource = kindSource;
    o.flags = flags;
    o.dataLength = dataLength;
    o.record = textRecord(f) + part;
    return o;
}

inline std::uint16_t newEntryFlags()
{
    return static_cast<std::uint16_t>(0x80 | (IsMultiByteWindowFnBL() ? 0x20 : 0));
}

// Little-endian 16-bit words, as data-source parts hold object numbers.
inline std::string u16s(std::initializer_list<std::uint16_t> values)
{
    std::string out;
    for (std::uint16_t v : values) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    return out;
}

// A format of fixed texts "X" of these data lengths, objects 1, 2 ...
inline Spec textsOfLengths(const std::vector<std::uint16_t>& lengths)
{
    Spec spec;
    for (std::uint16_t length : lengths)
        spec.objects.push_back(
            textObject(0x01, 0x80, length, {.flags = 0x200, .face = kFace, .length = length}, std::string("X") + '\0'));
    return spec;
}

}  // namespace designer::testing
