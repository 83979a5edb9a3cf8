// What a new clerk trips on, met on a fresh installation through the main
// window's menus: a screen that opens scrolled away from its first columns,
// a button that does nothing without a word, a list that will not open, a
// box that takes no typing, a caption that does not say which side it is.
#include "clerks_day.h"

#include "platform/text.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

namespace clerksday {
namespace {

class Trips : public ClerksDay {};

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
