// A master screen opened offscreen on a database of either dialect, with
// the plant's words for suppliers and destinations, helpers to read its
// grid, to step inside its modal dialog and to read the tables back with
// the database's own client.
#pragma once

#include "record_fixture.h"

#include "master_dialog_steps.h"
#include "platform/text.h"
#include "screen_fixture.h"
#include "warehouse/frame/program.h"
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
class MasterScreenTest
    : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, kit::MasterListScreen> {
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
        kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Param>, kit::MasterListScreen>::TearDown();
    }
    // KSB.ini with the plant's words and further sections.
    void setSettings(const std::string& sections)
    {
        this->writeSettings("[SYSTEM]\r\nNUMPRECISION=3\r\n[MEMOSET]\r\nTXT_SUP=仕入先\r\nTXT_DEST=出庫先\r\n" +
                            sections);
    }
    kit::MasterListScreen& open(const std::string& form)
    {
        kit::ScreenContext context;
        context.userLevel = "0";
        return this->show(OpenMasterScreen(form, context));
    }
    // Runs command, which opens the modal dialog, and the steps while it is
    // open; the dialog is closed after them when they left it open.
    void inDialog(const std::function<void()>& command, const std::function<void(kit::CodeNameDialog&)>& steps)
    {
        kit::testing::InModalDialog(*this->screen_, command, steps);
    }
};

}  // namespace masters::screens::testing
