// The results inquiry on both databases: each kind of condition lists what
// an independent query gives, a tracked line opens into its counted lots by
// F7 and closes again without taking a line of the same number on another
// slip, and nothing can be edited.
#include "check_fixture.h"
#include "screen_fixture.h"

#include "warehouse/kit/date_picker.h"
#include "warehouse/stocktaking/frm_csearch.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;
using namespace csearch;

template <class Param>
class CSearchTest : public kit::testing::ScreenFixture<Frm_CSearch, CheckTest<Param>> {
protected:
    void SetUp() override
    {
        kit::testing::ScreenFixture<Frm_CSearch, CheckTest<Param>>::SetUp();
        if (!this->db_) return;
        // S1/1 a tracked part counted in lot L1, S1/2 an untracked one, S2/1
        // a line of the same number on another slip, S2/2 a good in 02,
        // S1/3 not counted yet.
        const Line lines[] = {
            {.orderno = "S1", .indexno = 1, .lot = "L1", .status = "'3'", .realnum = "5", .realdate = "'2026-02-01 10:00:00'"},
            {.orderno = "S1", .indexno = 2, .item = "P2", .cell = "A-02", .lot = "", .status = "'3'", .realnum = "4", .realdate = "'2026-02-02 10:00:00'", .reason = "3002"},
            {.orderno = "S2", .indexno = 1, .lot = "L3", .status = "'3'", .realnum = "2", .realdate = "'2026-02-03 08:00:00'"},
            {.orderno = "S2", .indexno = 2, .item = "G1", .type = "", .stock = "02", .cell = "B-01", .lot = "GL", .status = "'3'", .realnum = "1", .realdate = "'2026-02-03 08:00:00'"},
            {.orderno = "S1", .indexno = 3, .lot = "L9"},
        };
        for (const Line& l : lines) this->add(l);
    }
    kit::DatePicker& picker(const char* name) const { return *this->template control<kit::DatePicker>(name); }
    void setDay(const char* name, const std::string& day)
    {
        picker(name).setChecked(!day.empty());
        if (!day.empty()) picker(name).setDate(QDate::fromString(QString::fromStdString(day), "yyyy-MM-dd"));
    }
    // Slip, line, code and lot of every row.
    Rows listed() const
    {
        Rows out;
        for (int r = 1; r < this->grid().rows(); ++r)
            out.push_back({this->grid().cellData(r, kOrder), this->grid().textMatrix(r, kLine),
                           this->grid().textMatrix(r, kCode), this->grid().textMatrix(r, kLot)});
        return out;
    }
};

struct ConditionCase {
    const char* name;
    const char* order;
    const char* code;
    const char* reason;  // as typed into the reason's text box
    const char* from;    // "" leaves that end open
    const char* to;
    const char* stock;
    const char* oracle;  // the conditions on t_check c
};

const ConditionCase kConditions[] = {
    {"EverythingCountedInTheDays", "", "", "", "2026-02-01", "2026-02-03", "", ""},
    {"AReasonTypedWithItsName", "", "", "3002：臨時棚卸", "2026-02-01", "2026-02-03", "", " AND c.reason_code = '3002'"},
    {"AReasonTypedAsItsCode", "", "", "3001", "2026-02-01", "2026-02-03", "", " AND c.reason_code = '3001'"},
    {"AnOpenFirstDay", "", "", "", "", "2026-02-02", "", " AND c.realdate < '2026-02-03'"},
    {"AnOpenLastDay", "", "", "", "2026-02-03", "", "", " AND c.realdate >= '2026-02-03'"},
    {"AWarehouse", "", "", "", "", "", "02", " AND c.stock_no = '02'"},
    {"ASlipAndACode", "S1", "P1", "", "", "", "", " AND c.orderno = 'S1' AND c.item_code = 'P1'"},
};

class Conditions : public CSearchTest<std::tuple<Dialect, ConditionCase>> {};

TEST_P(Conditions, TheListHoldsWhatTheConditionsSelect)
{
    const ConditionCase& c = std::get<1>(GetParam());
    open();
    control<QLineEdit>("OrderNo_txt")->setText(c.order);
    control<QLineEdit>("MatCode_txt")->setText(c.code);
    control<QLineEdit>("edt_DJ")->setText(c.reason);
    setDay("DTP_ZsDate", c.from);
    setDay("DTP_zsDate2", c.to);
    auto* stock = control<QComboBox>("cmb_Stock");
    if (*c.stock) stock->setCurrentIndex(stock->findText(QString(c.stock) + "：", Qt::MatchStartsWith));
    screen_->SearchBTN_Click();
    const Rows expected = normalisedRows(
        oracle(std::string("SELECT c.orderno, c.indexno, c.item_code, c.lotno FROM t_check c WHERE c.status >= '3'") +
               c.oracle + " ORDER BY c.indexno, c.orderno, c.lotno"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(normalisedRows(listed()), expected);
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(CSearch, Conditions, onBothDatabases(kConditions), frame::testing::dialectAndCaseName);

using CSearch = CSearchTest<Dialect>;

TEST_P(CSearch, F7OpensATrackedLineIntoItsLotsAndClosesItUpToTheNextSlip)
{
    open();
    setDay("DTP_ZsDate", "");
    setDay("DTP_zsDate2", "");
    screen_->SearchBTN_Click();
    ASSERT_EQ(listed(), (Rows{{"S1", "1", "P1", "L1"}, {"S2", "1", "P1", "L3"}, {"S1", "2", "P2", ""}, {"S2", "2", "G1", "GL"}}));
    EXPECT_EQ(grid().textMatrix(1, kExpand), "+");
    EXPECT_EQ(grid().textMatrix(1, kCount), "5.000");
    EXPECT_EQ(grid().textMatrix(1, kCountDate), "2026/02/01") << "the count's day reads as a date";
    EXPECT_EQ(grid().textMatrix(1, kPeriod), "2027/01/01");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(0, kCode));
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().textMatrix(1, kExpand), "-");
    ASSERT_EQ(grid().rows(), 6);
    EXPECT_EQ(grid().textMatrix(2, kLot), "L1");
    EXPECT_EQ(grid().textMatrix(2, kCount), "5") << "a lot's quantity is plain";
    EXPECT_EQ(grid().textMatrix(2, kOrder), "");
    EXPECT_EQ(grid().textMatrix(2, kNo), "");
    EXPECT_EQ(screen_->lots().size(), 1u);
    // F7 on the lot row closes its line; S2's line 1 stays.
    grid().setCurrentIndex(grid().gridModel().index(1, kCode));
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(listed(), (Rows{{"S1", "1", "P1", "L1"}, {"S2", "1", "P1", "L3"}, {"S1", "2", "P2", ""}, {"S2", "2", "G1", "GL"}}));
    // An untracked line opens into nothing.
    grid().setCurrentIndex(grid().gridModel().index(2, kCode));
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().rows(), 5);
}

TEST_P(CSearch, NothingMatchingLeavesTheHeadingAndNoBox)
{
    open();
    control<QLineEdit>("MatCode_txt")->setText("ZZ");
    screen_->SearchBTN_Click();
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(boxTexts().empty());
    // The slip box keeps to its ten characters.
    EXPECT_EQ(control<QLineEdit>("OrderNo_txt")->maxLength(), kOrderLength);
}

INSTANTIATE_TEST_SUITE_P(CSearch, CSearch, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stocktaking
