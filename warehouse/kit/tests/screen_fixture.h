// A screen on a database of either dialect, as the main window opens it:
// the program's settings for the screens, the screen shown offscreen, and
// helpers to read its grid and to drive it. Base is the database fixture
// (it gives root_ and db_) of the module under test.
#pragma once

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid_screen.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kit::testing {

template <class Screen, class Base>
class ScreenFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->db_) return;
        setSettings("");
    }
    void TearDown() override
    {
        screen_.reset();
        Base::TearDown();
    }
    // KSB.ini: the captions and three decimals, with further [SYSTEM] lines
    // and further sections.
    void setSettings(const std::string& more, const std::string& sections = "")
    {
        // The first of two equal keys counts: the test's lines go first.
        std::ofstream(this->root_.ini() / "KSB.ini")
            << platform::text::cp932("[SYSTEM]\r\n" + more +
                                     "\r\nNUMPRECISION=3\r\nTRACK=1\r\n[MEMOSET]\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n"
                                     "ITEMNAME=部品\r\nTXT_LOTNO=ロットNo\r\nPERIOD=有効期限\r\n" +
                                     sections);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    Screen& open(const std::string& level = "0", const std::string& edition = "")
    {
        ScreenContext context;
        context.userLevel = level;
        context.editionKey = edition;
        screen_ = std::make_unique<Screen>(context);
        screen_->resize(1280, 800);
        screen_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    // The open screen moved into the main window's place: a maximised child
    // of area, which owns it from then on. Closing the child is the
    // window's close box.
    QMdiSubWindow* asChildWindow(QMdiArea& area)
    {
        QMdiSubWindow* child = area.addSubWindow(screen_.release());
        child->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        child->showMaximized();
        return child;
    }
    template <class T = QWidget>
    T* control(const char* name) const
    {
        T* w = Control<T>(*screen_, name);
        EXPECT_NE(w, nullptr) << name;
        return w;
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
    std::unique_ptr<Screen> screen_;
};

}  // namespace kit::testing
