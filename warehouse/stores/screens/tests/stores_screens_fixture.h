// A warehouse or cell screen opened offscreen on a database of either
// dialect, with the plant's words, helpers to read its grid and to step
// inside its modal dialogs, and the tables read back with the database's
// own client.
#pragma once

#include "record_fixture.h"
#include "stores_fixture.h"

#include "platform/oracle.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse/users/person.h"

#include <dlfcn.h>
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
class StoresScreenTest : public records::testing::RecordDbTest<Param> {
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
        screen_.reset();
        users::loginUser() = {};
        records::testing::RecordDbTest<Param>::TearDown();
    }
    void setSettings(const std::string& sections)
    {
        std::ofstream(this->root_.ini() / "KSB.ini") << platform::text::cp932(
            "[SYSTEM]\r\nNUMPRECISION=3\r\n[MEMOSET]\r\nITEMNAME=部品\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n" +
            sections);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    QWidget& open(QWidget* (*make)(const kit::ScreenContext&), const std::string& level = "0")
    {
        kit::ScreenContext context;
        context.userLevel = level;
        screen_.reset(make(context));
        screen_->resize(1280, 800);
        screen_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    platform::ui::FlexGrid& grid() const { return *kit::Control<platform::ui::FlexGrid>(*screen_, "vsFG"); }
    Texts column(int col) const
    {
        Texts out;
        for (int r = 1; r < grid().rows(); ++r) out.push_back(grid().textMatrix(r, col));
        return out;
    }
    bool enabled(const char* name) const
    {
        auto* b = kit::Control<QPushButton>(*screen_, name);
        return b && b->isEnabled();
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
    // What the recording stand-in engine of the root's Exe was called
    // with, a line a call.
    Texts engineCalls() const
    {
        void* h = ::dlopen((this->root_.exe() / "libYvBprdll.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        using Calls = const char* (*)();
        auto* fn = h ? reinterpret_cast<Calls>(::dlsym(h, "YvRecordingCalls")) : nullptr;
        if (h) ::dlclose(h);
        Texts lines;
        const std::string all = fn ? platform::text::utf8(fn()) : std::string();
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            lines.push_back(all.substr(at, end - at));
            at = end == std::string::npos ? all.size() : end + 1;
        }
        return lines;
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(this->root_, *this->db_, sql); }

    std::unique_ptr<QWidget> screen_;
};

}  // namespace stores::screens::testing
