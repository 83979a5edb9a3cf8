// The monthly close screen offscreen on both databases: the list of a
// closing day, a start that closes every listed supplier in order or stops
// at a refused one, the checks before a start, and the screen closed out
// after it.
#include "warehouse/closing/screens/frm_monthly.h"

#include "record_fixture.h"
#include "screen_fixture.h"
#include "warehouse/closing/monthly.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace closing {
namespace {

using platform::ui::Button;
using records::testing::Dialect;

// Three suppliers close on the 15th, each with one part in stock; S9
// closes at the month end.
const char* const kScreenData[] = {
    "INSERT INTO t_supply (code, name, person, postno, address, tel, fax, email, memo) VALUES "
    "('S1', '仕入一', '山田', '1000001', '東京', '03-1', '03-2', 'a@b', '15'), "
    "('S2', '仕入二', '', '', '', '', '', '', '15'), ('S3', '仕入三', '', '', '', '', '', '', '15'), "
    "('S9', '仕入九', '', '', '', '', '', '', '99')",
    "INSERT INTO t_item (code, type, name, supply_code, baseline) VALUES ('P1', '', 'a', 'S1', 1), "
    "('P2', '', 'b', 'S2', 1), ('P3', '', 'c', 'S3', 1)",
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
    "('01', 'A-01', 'P1', '', 'L', 1), ('01', 'A-02', 'P2', '', 'L', 2), ('01', 'A-03', 'P3', '', 'L', 3)",
};

class MonthlyScreen : public kit::testing::ScreenFixture<Frm_Monthly, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        clock_.set(platform::makeLocalTime(2005, 6, 20, 10, 0, 0));
        for (const char* sql : kScreenData) db_->exec(sql);
    }
    void typeDay(const std::string& day)
    {
        auto* box = control<QLineEdit>("edt_ShimeDate");
        box->setText(QString::fromStdString(day));
    }
    void view() { QTest::mouseClick(control<QPushButton>("sCmd_View"), Qt::LeftButton); }
    // The form sees the keys before the control that has the focus.
    void pressF3()
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : screen_.get(), Qt::Key_F3);
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
    std::vector<std::vector<std::string>> closed() const
    {
        return oracle("SELECT item_code, year, month FROM t_monthly ORDER BY item_code");
    }
    bool closedOut() const
    {
        return !enabled("StartBTN") && !enabled("sCmd_View") && !control<QLineEdit>("edt_ShimeDate")->isEnabled() &&
               grid().rows() == 1;
    }
};

TEST_P(MonthlyScreen, ViewListsTheSuppliersOfTheDayAndStartClosesThemInOrder)
{
    open();
    typeDay("15");
    view();
    EXPECT_EQ(column(kMonthlyCode), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(column(kMonthlyNo), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(grid().textMatrix(1, kMonthlyName), "仕入一");
    EXPECT_EQ(grid().textMatrix(1, kMonthlyDay), "15");
    for (int c : {kMonthlyPostNo, kMonthlyAddress, kMonthlyFax, kMonthlyEmail}) EXPECT_TRUE(grid().colHidden(c)) << c;
    for (int c : {kMonthlyCode, kMonthlyName, kMonthlyPerson, kMonthlyTel, kMonthlyDay})
        EXPECT_FALSE(grid().colHidden(c)) << c;

    boxes_.then(Button::Yes).then(Button::Ok);
    pressF3();
    EXPECT_EQ(shown(), (std::vector<std::string>{"月次処理します、宜しいですか？", "月次処理が完了しました！"}));
    EXPECT_EQ(closed(),
              (std::vector<std::vector<std::string>>{{"P1", "2005", "6"}, {"P2", "2005", "6"}, {"P3", "2005", "6"}}));
    EXPECT_TRUE(closedOut());
    // Closed out: F3 does nothing more.
    pressF3();
    EXPECT_EQ(shown().size(), 2u);
}

// A close stopped between two suppliers (each closes in its own
// transaction, so the ones before stand closed) is finished by the next
// run: the closed suppliers are passed over, each named on a line, and
// the rest closed. A run over suppliers all closed already writes nothing.
TEST_P(MonthlyScreen, ARerunPassesOverTheClosedSuppliersAndClosesTheRest)
{
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<const char*> closedBefore;  // parts of the suppliers closed when the run stopped
        Texts said;                             // after the question
    };
    const Case cases[] = {
        {"StoppedAfterTheFirst",
         {"P1"},
         {"次の仕入先は月次処理がすでに行われているので、処理しませんでした。\nS1 仕入一", "月次処理が完了しました！"}},
        {"StoppedAfterTheSecond",
         {"P1", "P2"},
         {"次の仕入先は月次処理がすでに行われているので、処理しませんでした。\nS1 仕入一\nS2 仕入二",
          "月次処理が完了しました！"}},
        {"EveryOneClosed", {"P1", "P2", "P3"}, {"月次処理がすでに行われたので、重複処理はできません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_->exec("DELETE FROM t_monthly");
        for (const char* part : c.closedBefore)
            db_->exec(std::string("INSERT INTO t_monthly (year, month, item_code, lotno, zaikosu) VALUES (2005, 6, '") +
                      part + "', 'L', 99)");
        const std::size_t before = shown().size();
        open();
        typeDay("15");
        view();
        boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
        pressF3();
        const Texts all = shown();
        Texts said(all.begin() + static_cast<std::ptrdiff_t>(std::min(before + 1, all.size())), all.end());
        EXPECT_EQ(said, c.said);
        // Each supplier's part once for the month; the closed ones keep
        // what their first close wrote.
        EXPECT_EQ(oracle("SELECT item_code, CAST(CAST(zaikosu AS integer) AS varchar(12)) FROM t_monthly "
                         "WHERE year = 2005 AND month = 6 ORDER BY item_code"),
                  (std::vector<std::vector<std::string>>{{"P1", "99"},
                                                         {"P2", c.closedBefore.size() >= 2 ? "99" : "2"},
                                                         {"P3", c.closedBefore.size() >= 3 ? "99" : "3"}}));
        EXPECT_TRUE(closedOut());
    }
}

TEST_P(MonthlyScreen, StartChecksItsInputFirstAndWritesNothing)
{
    open();
    struct Step {
        const char* name;
        std::function<void()> before;
        const char* warning;
    };
    const Step steps[] = {
        {"NoView", [this] { typeDay("15"); }, "処理する対象データがありません。"},
        {"NoSupplierOfTheDay",
         [this] {
             typeDay("7");
             view();
         },
         "処理する対象データがありません。"},
        {"EmptyDayWithAList",
         [this] {
             typeDay("15");
             view();
             typeDay("");
         },
         "締め日を入力してください。"},
        // The list was made for the 15th: it is not closed for the 20th.
        {"DayChangedSinceView",
         [this] {
             typeDay("15");
             view();
             typeDay("20");
         },
         "締め日が表示した一覧と違います。表示し直してから処理してください。"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        const std::size_t before = boxes_.shown().size();
        boxes_.then(Button::Ok);
        pressF3();
        ASSERT_EQ(boxes_.shown().size(), before + 1);
        EXPECT_EQ(boxes_.shown().back().text, s.warning);
        EXPECT_TRUE(enabled("StartBTN"));
    }
    EXPECT_TRUE(closed().empty());
}

TEST_P(MonthlyScreen, OnlyAnAdministratorCloses)
{
    open("1");
    typeDay("15");
    view();
    boxes_.then(Button::Ok);
    pressF3();
    EXPECT_EQ(shown(), (std::vector<std::string>{"月次処理する権限がありません。管理者でログインしてください。"}));
    EXPECT_TRUE(closed().empty());
    EXPECT_TRUE(enabled("StartBTN"));
}

TEST_P(MonthlyScreen, TheMonthEndListsOnlyItsMarker)
{
    open();
    typeDay("99");
    view();
    EXPECT_EQ(column(kMonthlyCode), (std::vector<std::string>{"S9"}));
    typeDay(" 1x");
    view();
    EXPECT_TRUE(column(kMonthlyCode).empty());
    EXPECT_EQ(LeadingDay(" 15"), 15);
    EXPECT_EQ(LeadingDay("ab"), 0);
    EXPECT_EQ(LeadingDay("3a"), 3);
}

INSTANTIATE_TEST_SUITE_P(Closing, MonthlyScreen, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
