// A designer frame over a scripted host and scripted dialogs, with the
// common library's settings and temporary files in a folder of the test's
// own.
#pragma once

#include "designer/frame.h"
#include "fmt_builder.h"
#include "platform/testing.h"
#include "platform/ui/message.h"

#include <deque>
#include <functional>

namespace designer::testing {

namespace fs = std::filesystem;

// The format library's test builder, as every designer test uses it.
using labelformat::testing::get16;
using labelformat::testing::get32;
using labelformat::testing::Object;
using labelformat::testing::put16;
using labelformat::testing::smallest;
using labelformat::testing::Spec;

struct FakeConditions : labelformat::PrintConditionSource {
    labelformat::PrintConditionBytes settings{};
    FakeConditions()
    {
        settings.printerType = 1;
        settings.speed = 100;
        settings.contrast = 30;
        settings.cutCount = 1;
        settings.printerNumber = 1;
        settings.headDensity = 80;  // the test printer's 8 dots/mm, as the settings name it
    }
    labelformat::PrintConditionBytes load() override { return settings; }
    bool plugInOffers(std::uint16_t) override { return false; }
    bool offersItem21(std::uint16_t) override { return true; }
    bool offersItem22(std::uint16_t) override { return true; }
};

// Messages recorded by number, confirmations answered from a script.
struct RecordingMessages : labelformat::FormatMessages {
    std::vector<std::uint16_t> errors;
    std::vector<std::string> extras;  // the text beside each error (CP932)
    std::vector<std::uint16_t> asked;
    std::deque<int> answers;  // 6 yes, 7 no, 2 cancel
    void error(std::uint16_t number, const std::string& extra = {}) override
    {
        errors.push_back(number);
        extras.push_back(extra);
    }
    int confirm(std::uint16_t number, const std::string&, int) override
    {
        asked.push_back(number);
        if (answers.empty()) return 2;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct ScriptedHost : FrameHost {
    std::deque<std::optional<fs::path>> openNames, saveNames;
    std::deque<std::optional<std::size_t>> moveTargets;
    std::optional<std::string> bitmap;
    std::vector<std::string> tools, titles;
    std::vector<int> later;
    int closes = 0, changes = 0;
    ClientSize client{800, 600};

    template <typename T>
    static T next(std::deque<T>& q)
    {
        if (q.empty()) return T{};
        T v = q.front();
        q.pop_front();
        return v;
    }
    std::vector<fs::path> proposed;  // where each file dialog was to start
    std::optional<fs::path> askOpenName(const fs::path& p) override
    {
        proposed.push_back(p);
        return next(openNames);
    }
    std::optional<fs::path> askSaveName(const fs::path& p) override
    {
        proposed.push_back(p);
        return next(saveNames);
    }
    std::optional<std::size_t> askMoveTarget() override { return next(moveTargets); }
    std::optional<std::string> clipboardBitmap() override { return bitmap; }
    void setTitle(const fs::path& p) override { titles.push_back(p.string()); }
    void closeWindow() override { ++closes; }
    void startTool(const std::string& line) override { tools.push_back(line); }
    void showHelp(const std::string&) override {}
    void showAbout() override {}
    void notYet(const CommandRow& row) override { later.push_back(row.first); }
    void commandsChanged() override { ++changes; }
    ClientSize canvasClient() const override { return client; }
    // The recent formats' menu items each time they changed.
    std::vector<std::vector<RecentMenuItem>> recentMenus;
    void recentFormatsChanged(const std::vector<RecentMenuItem>& items) override { recentMenus.push_back(items); }
    int areaSelections = 0;
    void startAreaSelection() override { ++areaSelections; }
    // A canvas of the test's own drawn again with the label.
    std::function<void()> redrawn;
    void redrawLabel() override
    {
        if (redrawn) redrawn();
    }
};

// Dialogs that answer by a function of the test (default: OK unchanged).
struct ScriptedDialogs : DialogSeam {
    std::function<DialogResult(const EditKind&, EditSession&)> answer;
    std::vector<std::string> opened;
    DialogResult run(const EditKind& kind, EditSession& s) override
    {
        opened.push_back(kind.dialog ? kind.dialog : "");
        return answer ? answer(kind, s) : DialogResult::Ok;
    }
};

// Points the common library's settings file into a fresh folder.
void useIniIn(const fs::path& folder);

// Where a test leaves a window's screenshot to be looked at: the build
// folder's screenshots, made when missing.
#ifdef WMS_SCREENSHOT_DIR
inline fs::path screenshotPath(const std::string& name)
{
    const fs::path folder = WMS_SCREENSHOT_DIR;
    fs::create_directories(folder);
    return folder / (name + ".png");
}
#endif

struct DesignerEnv {
    platform::testing::TempDir dir;
    RecordingMessages messages;
    FakeConditions conditions;
    ScriptedHost host;
    ScriptedDialogs dialogs;
    Frame frame{messages, conditions, host, dialogs};

    DesignerEnv();
    labelformat::FormatDocument& doc() { return frame.document(); }
    Workspace& w() { return frame.workspace(); }
    // Writes the built format and opens it through the frame's command path.
    void open(const labelformat::testing::Spec& spec, const char* name = "label.fmt");
    // The same for a format of these objects and the builder's header.
    void openObjects(std::vector<labelformat::testing::Object> objects, const char* name = "label.fmt");
    // Shapes of every row from the records (x, y, width, height in 0.1 mm),
    // as the canvas's painters leave them.
    void shapesFromRecords();
};

// Objects placed at x, y with a width and height, in 0.1 mm.
labelformat::testing::Object box(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);

}  // namespace designer::testing
