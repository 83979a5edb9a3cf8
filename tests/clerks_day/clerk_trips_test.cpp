// What a new clerk trips on, met on a fresh installation through the main
// window's menus: a screen that opens scrolled away from its first columns,
// a button that does nothing without a word, a list that will not open, a
// box that takes no typing, a caption that does not say which side it is.
#include "clerks_day.h"

#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/mainwindow/frm_sys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

namespace clerksday {
namespace {

class Trips : public ClerksDay {
protected:
    void SetUp() override
    {
        frame::SetLogSink([this](const std::string& category, const std::string& cp932) {
            logged_.push_back(category + " " + platform::text::utf8(cp932));
            return 0;
        });
        ClerksDay::SetUp();
    }
    void TearDown() override
    {
        ClerksDay::TearDown();
        frame::SetLogSink({});
    }
    // One tick of the hidden scheduler's timer, as a minute gives it.
    void tick(const char* timer)
    {
        QObject* t = main().findChild<QObject*>(timer);
        ASSERT_NE(t, nullptr) << timer;
        ASSERT_TRUE(QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection));
    }
    // The task-log lines of a category since the last call.
    std::vector<std::string> newLines(const std::string& category)
    {
        std::vector<std::string> found;
        for (std::size_t i = seen_; i < logged_.size(); ++i)
            if (logged_[i].rfind(category + " ", 0) == 0) found.push_back(logged_[i]);
        seen_ = logged_.size();
        return found;
    }
    std::vector<std::string> logged_;
    std::size_t seen_ = 0;
};

// A fresh installation's scheduler is off, as its settings screen shows
// it, with a close time and intervals set: its first minutes write no
// error. Switched on without a file to watch, it says so once, not every
// minute.
TEST_P(Trips, AFreshRootsSchedulerIsQuietAndSaysARefusalOnce)
{
    for (const char* key : {"AUTOPROC", "WATCH", "FACTWATCH", "FACTWATCH_COMBI"})
        EXPECT_EQ(frame::program().settings.text("SYSTEM", key), "0") << key;
    for (const char* key : {"DAYPROCTIME", "WATCHTIMER", "FACTWATCHTIMER", "FACTWATCHTIMER_COMBI"})
        EXPECT_NE(frame::program().settings.text("SYSTEM", key), "") << key;
    newLines("ER");
    for (int minute = 0; minute < 2; ++minute) {
        tick("tmr_DayProc");
        tick("tmr_PlanIn");
    }
    EXPECT_EQ(newLines("ER"), std::vector<std::string>{});

    ASSERT_TRUE(frame::WriteSettings({{"SYSTEM", "WATCH", "1"}, {"SYSTEM", "WATCHTIMER", "1"}},
                                     frame::program().paths.settingsFile));
    frame::program().settings.load(frame::program().paths.settingsFile);
    tick("tmr_PlanIn");
    const std::vector<std::string> first = newLines("ER");
    EXPECT_FALSE(first.empty()) << "no file to watch is said";
    for (std::size_t i = 0; i < first.size(); ++i)
        for (std::size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << "a line twice in a minute";
    for (int minute = 0; minute < 3; ++minute) tick("tmr_PlanIn");
    EXPECT_EQ(newLines("ER"), std::vector<std::string>{}) << "the same refusal every minute";
}

// Each grid screen opens on its first columns, whatever cell its load
// left current.
TEST_P(Trips, GridsOpenShowingTheirFirstColumns)
{
    const struct {
        std::vector<QString> menu;
        const char* form;
        int firstCol;
    } screens[] = {
        {{"入出庫管理", "入庫管理", "緊急入庫実績登録"}, "Frm_IPlanFact", 2},
        {{"入出庫管理", "出庫管理", "緊急出庫実績登録"}, "Frm_OPlanFact", 2},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.form);
        QWidget* screen = openFromMenu(s.menu, s.form);
        ASSERT_NE(screen, nullptr);
        QApplication::processEvents();
        platform::ui::FlexGrid& g = grid(*screen);
        EXPECT_EQ(g.horizontalScrollBar()->value(), 0);
        EXPECT_TRUE(g.cellVisible(1, s.firstCol));
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Databases, Trips, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const ::testing::TestParamInfo<Dialect>& info) {
                             return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
                         });

}  // namespace clerksday
