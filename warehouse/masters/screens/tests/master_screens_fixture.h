// A master screen opened offscreen on a database of either dialect, with
// the plant's words for suppliers and destinations, helpers to read its
// grid, to step inside its modal dialog and to read the tables back with
// the database's own client.
#pragma once

#include "record_fixture.h"

#include "platform/oracle.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "master_dialog_steps.h"
#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/masters/screens/master_screens.h"
#include "warehouse/users/person.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace masters::screens::testing {

using records::testing::Dialect;
using Texts = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

template <class Param>
class MasterScreenTest : public records::testing::RecordDbTest<Param> {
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
    // KSB.ini with the plant's words and further sections.
    void setSettings(const std::string& sections)
    {
        std::ofstream(this->root_.ini() / "KSB.ini") << platform::text::cp932(
            "[SYSTEM]\r\nNUMPRECISION=3\r\n[MEMOSET]\r\nTXT_SUP=仕入先\r\nTXT_DEST=出庫先\r\n" + sections);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    kit::MasterListScreen& open(const std::string& form)
    {
        kit::ScreenContext context;
        context.userLevel = "0";
        screen_.reset(OpenMasterScreen(form, context));
        screen_->resize(1280, 800);
        screen_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    platform::ui::FlexGrid& grid() const { return screen_->vsFG(); }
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
    // Runs command, which opens the modal dialog, and the steps while it is
    // open; the dialog is closed after them when they left it open.
    void inDialog(const std::function<void()>& command, const std::function<void(kit::CodeNameDialog&)>& steps)
    {
        kit::testing::InModalDialog(*screen_, command, steps);
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(this->root_, *this->db_, sql); }

    std::unique_ptr<kit::MasterListScreen> screen_;
};

}  // namespace masters::screens::testing
