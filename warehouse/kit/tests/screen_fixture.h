// A screen on a database of either dialect, as the main window opens it:
// the program's settings for the screens, the screen shown offscreen, and
// helpers to read its grid, to drive it and to read back what it stored
// and printed. Base is the database fixture (it gives root_ and db_) of the
// module under test.
#pragma once

#include "platform/oracle.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid_screen.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kit::testing {

// What the recording stand-in engine in root's Exe folder was called with,
// a line a call; nothing when the engine was never loaded.
inline std::vector<std::string> RecordedEngineCalls(const platform::testing::TempRoot& root)
{
    void* h = ::dlopen((root.exe() / frame::PrintEngine::kLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    using Calls = const char* (*)();
    auto* fn = h ? reinterpret_cast<Calls>(::dlsym(h, "YvRecordingCalls")) : nullptr;
    if (h) ::dlclose(h);
    std::vector<std::string> lines;
    const std::string all = fn ? platform::text::utf8(fn()) : std::string();
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        lines.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
}

// A screen of type Shown, however it is made, shown offscreen on Base's
// database, with the helpers every screen test reads it by.
template <class Base, class Shown = QWidget>
class ShownScreenFixture : public Base {
protected:
    void TearDown() override
    {
        screen_.reset();
        Base::TearDown();
    }
    // KSB.ini holding exactly text (written in CP932), loaded as the
    // program's settings.
    void writeSettings(const std::string& text)
    {
        std::ofstream(this->root_.ini() / "KSB.ini") << platform::text::cp932(text);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    Shown& show(Shown* made)
    {
        screen_.reset(made);
        screen_->resize(1280, 800);
        screen_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    template <class T = QWidget>
    T* control(const char* name) const
    {
        T* w = Control<T>(*screen_, name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Whether the screen has a button of that name and it is on.
    bool enabled(const char* name) const
    {
        auto* b = Control<QPushButton>(*screen_, name);
        return b && b->isEnabled();
    }
    platform::ui::FlexGrid& grid() const { return *control<platform::ui::FlexGrid>("vsFG"); }
    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < grid().rows(); ++r) out.push_back(grid().textMatrix(r, col));
        return out;
    }
    // The first column of an independent query's rows.
    std::vector<std::string> firstColumn(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& row : this->db_->query(sql)) out.push_back(row.at(0));
        return out;
    }
    // The rows of sql as the database's own client reads them.
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        return platform::testing::oracleQuery(this->root_, *this->db_, sql);
    }
    std::vector<std::string> engineCalls() const { return RecordedEngineCalls(this->root_); }

    std::unique_ptr<Shown> screen_;
};

// A screen class made from the screen context as the main window makes it.
template <class Screen, class Base>
class ScreenFixture : public ShownScreenFixture<Base, Screen> {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->db_) return;
        setSettings("");
    }
    // KSB.ini: the captions and three decimals, with further [SYSTEM] lines
    // and further sections.
    void setSettings(const std::string& more, const std::string& sections = "")
    {
        // The first of two equal keys counts: the test's lines go first.
        this->writeSettings("[SYSTEM]\r\n" + more +
                            "\r\nNUMPRECISION=3\r\nTRACK=1\r\n[MEMOSET]\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n"
                            "ITEMNAME=部品\r\nTXT_LOTNO=ロットNo\r\nPERIOD=有効期限\r\n" +
                            sections);
    }
    Screen& open(const std::string& level = "0", const std::string& edition = "")
    {
        ScreenContext context;
        context.userLevel = level;
        context.editionKey = edition;
        return this->show(new Screen(context));
    }
    // The open screen moved into the main window's place: a maximised child
    // of area, which owns it from then on. Closing the child is the
    // window's close box.
    QMdiSubWindow* asChildWindow(QMdiArea& area)
    {
        QMdiSubWindow* child = area.addSubWindow(this->screen_.release());
        child->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        child->showMaximized();
        return child;
    }
};

}  // namespace kit::testing
