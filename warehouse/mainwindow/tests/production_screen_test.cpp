// The production order screen as the main window's screen table makes it,
// on both databases: its expansion writes the mixing lines into their
// table and the material demand beside them.
#include "production_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "warehouse/mainwindow/screens.h"

#include <QTest>

namespace mainwindow {
namespace {

using platform::ui::Button;
using records::testing::Dialect;

class ProductionScreen
    : public kit::testing::ShownScreenFixture<production::testing::ProductionTest<Dialect>, kit::GridScreen> {
protected:
    void SetUp() override
    {
        ShownScreenFixture::SetUp();
        if (!db_) return;
        screenProduct();
    }
    kit::GridScreen& openFromTable()
    {
        const ScreenFactory* factory = findScreen("Frm_PPlan");
        EXPECT_NE(factory, nullptr);
        kit::ScreenContext context;
        context.userLevel = "0";
        return show(dynamic_cast<kit::GridScreen*>((*factory)(context)));
    }
};

TEST_P(ProductionScreen, ExpandsAnOrderIntoMixingLinesAndDemand)
{
    // 30 of a product whose standard is 10 in batches of 2.5 kg of a 2.5 kg
    // recipe: three batches.
    orderLine("A1", "G1", "30", "2.5");
    openFromTable();
    ASSERT_EQ(grid().rows(), 3) << "the order and the input row";
    boxes_.then(Button::Yes);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"レシピを展開して配合・出庫指示を生成します、よろしいですか？"}));

    std::vector<std::string> lines;
    for (const auto& r : oracle("SELECT designationid, stockcd, currentnum, totalnum, artbatch FROM t_combination "
                                "ORDER BY stockcd, currentnum"))
        lines.push_back(r[0] + " " + r[1] + " " + r[2] + "/" + r[3] + " " + r[4]);
    EXPECT_EQ(lines, (std::vector<std::string>{"A1 M1 1/3 L100-1", "A1 M1 2/3 L100-2", "A1 M1 3/3 L100-3",
                                               "A1 M2 1/3 L100-1", "A1 M2 2/3 L100-2", "A1 M2 3/3 L100-3"}));
    EXPECT_EQ(demand("t_output"), (std::vector<std::string>{"A1/1 M1 " + std::to_string(6000.0),
                                                            "A1/2 M2 " + std::to_string(1500.0)}));
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE orderno = 'A1' AND subindexno = 0"), "2");
    EXPECT_EQ(one("SELECT status FROM t_product WHERE orderno = 'A1'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProductionScreen, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace mainwindow
