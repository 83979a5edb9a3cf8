// The program's values pointed at a fresh installation root whose KSB.ini
// the test writes; message boxes answered and recorded.
#pragma once

#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <gtest/gtest.h>
#include <string>

namespace values::testing {

// The start-up settings kept in t_sysconfig fail to load without a
// database, which this fixture does not connect: their boxes are answered
// and their log lines dropped here, not counted among a test's own or
// written to the build's task log.
class Unconnected {
public:
    Unconnected()
    {
        frame::SetLogSink([](const std::string&, const std::string&) { return 0; });
    }
    ~Unconnected() { frame::SetLogSink({}); }
    Unconnected(const Unconnected&) = delete;
    Unconnected& operator=(const Unconnected&) = delete;

private:
    platform::ui::ScriptedResponder boxes_;
};

class KitEnv {
public:
    // settings: the lines of KSB.ini (UTF-8; stored as CP932).
    explicit KitEnv(const std::string& settings = "")
    {
        frame::Program& p = frame::program();
        p = frame::Program{};
        p.paths = frame::RootPaths::fromProgramFolder(root.exe());
        p.clock = &clock;
        setSettings(settings);
    }
    void setSettings(const std::string& settings)
    {
        platform::testing::writeFile(frame::program().paths.settingsFile, platform::text::cp932(settings));
        Unconnected quiet;
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    // A query result file: the header line, then the rows.
    void writeResult(const std::string& utf8Lines)
    {
        platform::testing::writeFile(frame::program().paths.queryResultFile, platform::text::cp932(utf8Lines));
    }
    std::string settingsText() const
    {
        return platform::text::utf8(platform::testing::readFile(frame::program().paths.settingsFile));
    }

    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    platform::ui::ScriptedResponder boxes;
};

}  // namespace values::testing
