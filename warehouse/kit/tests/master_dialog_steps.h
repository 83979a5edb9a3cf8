// Steps inside the modal edit dialog of a master list screen: the command
// that opens it runs, the steps run while it is open, and the dialog is
// closed after them when they left it open.
#pragma once

#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/master_list_screen.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kit::testing {

inline void InModalDialog(MasterListScreen& screen, const std::function<void()>& command,
                          const std::function<void(CodeNameDialog&)>& steps)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        CodeNameDialog* d = screen.openDialog();
        ASSERT_NE(d, nullptr);
        steps(*d);
        ran = true;
        if (screen.openDialog()) d->SCmd_Cancel_Click();
    });
    command();
    EXPECT_TRUE(ran) << "the dialog did not open";
}

}  // namespace kit::testing
