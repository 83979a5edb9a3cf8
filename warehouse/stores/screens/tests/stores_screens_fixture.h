// A warehouse or cell screen opened offscreen on a database of either
// dialect, with the plant's words, helpers to read its grid and to step
// inside its modal dialogs, and the tables read back with the database's
// own client.
#pragma once

#include "record_fixture.h"
#include "screen_fixture.h"
#include "stores_fixture.h"

#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stores::screens::testing {

using records::testing::Dialect;
using Texts = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

template <class Param>
class StoresScreenTest : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        setSettings("");
        users::loginUser() = {"admin", "管理者", "0"};
    }
    void TearDown() override
    {
        this->screen_.reset();
        users::loginUser() = {};
        kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>>::TearDown();
    }
    void setSettings(const std::string& sections)
    {
        this->writeSettings(
            "[SYSTEM]\r\nNUMPRECISION=3\r\n[MEMOSET]\r\nITEMNAME=部品\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n" +
            sections);
    }
    QWidget& open(QWidget* (*make)(const kit::ScreenContext&), const std::string& level = "0")
    {
        kit::ScreenContext context;
        context.userLevel = level;
        return this->show(make(context));
    }
    // Runs command, which opens a modal dialog, and the steps while the
    // dialog of that name is open; the dialog is closed after them when
    // they left it open.
    template <class Dialog>
    void inDialog(const char* name, const std::function<void()>& command, const std::function<void(Dialog&)>& steps)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = openDialog<Dialog>(name);
            ASSERT_NE(d, nullptr) << name << " did not open";
            steps(*d);
            ran = true;
            if (auto* still = openDialog<Dialog>(name)) still->reject();
        });
        command();
        EXPECT_TRUE(ran) << name << " did not open";
    }
    template <class Dialog>
    static Dialog* openDialog(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible() && d->objectName() == name) return d;
        return nullptr;
    }
};

}  // namespace stores::screens::testing
