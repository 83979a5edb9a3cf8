// A fresh engine for each test: its own settings file, the engine state and
// the later steps as they are after a load, the trace lines it writes and
// the boxes it shows.
#pragma once

#include "dispatch.h"
#include "format_load.h"
#include "format_select.h"
#include "internal.h"
#include "port_roads.h"
#include "surface.h"

#include "common/internal.h"
#include "common/yvlib.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printengine::testing {

// The exports' selection as a test sets it up: what was selected, and
// what the selection answers.
class FormatLoaderSpy final : public FormatSelection {
public:
    int select(const char* path, int) override
    {
        selected.emplace_back(path);
        return result;
    }
    std::vector<std::string> selected;
    int result = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        yvlib::setSettingsPath((dir / "MARQUILL.INI").string());
        yvlib::setDebugSink([this](std::string_view line) { trace.emplace_back(line); });
        state() = EngineState{};
        setPreparedDevice(nullptr);
        setFormatSelection(nullptr);
        setContrastLimit(nullptr);
        setPlugInFolder(dir / "none");
    }
    void TearDown() override
    {
        FreePrinterPlugInFnBL(&state().plugIn);
        // The next test starts from a fresh state: what this one drew goes,
        // as the engine's unload frees it.
        FreeDrawSurfaceFnV();
        setPlugInFolder({});
        yvlib::setDebugSink(nullptr);
    }

    // The settings file, written as the suite writes it (CP932, CR LF).
    void ini(const std::string& utf8)
    {
        platform::testing::writeFile(dir / "MARQUILL.INI", platform::text::cp932(utf8));
    }

    bool traced(const std::string& line) const
    {
        for (const auto& t : trace)
            if (t.find(line) != std::string::npos) return true;
        return false;
    }

    // The text of a numbered message as a box shows it.
    static std::string message(std::uint16_t number)
    {
        char text[512];
        LoadStringFnI(number, text, sizeof text);
        return platform::text::utf8(text);
    }
    bool showed(std::size_t index, std::uint16_t number) const
    {
        return index < boxes.shown().size() && boxes.shown()[index].text.rfind(message(number), 0) == 0;
    }

    platform::testing::TempDir dir;
    platform::ui::ScriptedResponder boxes;
    std::vector<std::string> trace;
};

}  // namespace printengine::testing
