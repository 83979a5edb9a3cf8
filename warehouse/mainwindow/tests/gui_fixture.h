// What the login and main window tests share: a database of the
// parameter's dialect with three users, the program connected to it, and
// helpers to find a window's controls by name.
#pragma once

#include "frame_fixture.h"

#include "platform/test_cases.h"

#include "warehouse/mainwindow/frm_sys.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace mainwindow::testing {

using namespace frame::testing;
using frame::program;

template <class Param = Dialect>
class GuiDbTest : public FrameDbTest<Param> {
protected:
    using FrameDbTest<Param>::db_;
    void SetUp() override
    {
        FrameDbTest<Param>::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_person VALUES ('admin', '管理者', 'Secret1', '0')");
        db_->exec("INSERT INTO t_person VALUES ('u1', '一般太郎', 'pw', '1')");
        db_->exec("INSERT INTO t_person VALUES ('nopw', '空', '', '7')");
        this->connect();
        users::loginUser() = {};
    }
    void TearDown() override
    {
        // Windows left by a failed test must not meet the next one.
        delete Frm_sys::instance();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) delete w;
        users::loginUser() = {};
        FrameDbTest<Param>::TearDown();
    }
    template <class T>
    static T* child(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

}  // namespace mainwindow::testing
