// A designer whose layout and database-link commands open the real
// dialogs on a scripted runner, with the message boxes answered by a
// script and the database bridge of the test's choice.
#pragma once

#include "database_dialog.h"
#include "dialog_script.h"
#include "layout_dialog.h"

namespace designer::testing {

struct FormatDialogHost : ScriptedHost {
    ScriptedRunner runner;
    labelformat::FormatMessages messages;
    dialogs::OdbcBridge realBridge;
    dialogs::OdbcBridge* bridge = &realBridge;
    bool layoutDialog(labelformat::FmtHeader& header) override
    {
        return dialogs::runLayoutDialog(nullptr, runner, messages, header,
                                        dialogs::printerLayoutLimits(header.condition));
    }
    bool databaseDialog(labelformat::FmtHeader& header) override
    {
        return dialogs::runDatabaseDialog(nullptr, runner, messages, header, *bridge);
    }
};

struct FormatDialogEnv {
    platform::testing::TempDir dir;
    RecordingMessages messages;
    FakeConditions conditions;
    FormatDialogHost host;
    ScriptedDialogs dialogs;
    Frame frame{messages, conditions, host, dialogs};
    platform::ui::ScriptedResponder boxes;

    FormatDialogEnv()
    {
        useIniIn(dir.path());
        frame.start(std::nullopt);
    }
    labelformat::FmtHeader& header() { return frame.document().header(); }
    std::string headerBytes() { return labelformat::encodeHeader(header()); }
    void open(const Spec& spec)
    {
        platform::testing::writeFile(dir / "label.fmt", labelformat::testing::build(spec));
        host.openNames.push_back(dir / "label.fmt");
        frame.FmtCommandFnV(2023);
    }
    // Saves a picture of each dialog of the name as it opens.
    void screenshot(const std::string& dialog, const fs::path& file)
    {
        host.runner.shown = [dialog, file, previous = host.runner.shown](QDialog& d) {
            if (previous) previous(d);
            if (d.objectName().toStdString() == dialog) d.grab().toImage().save(QString::fromStdString(file.string()));
        };
    }
};

}  // namespace designer::testing
