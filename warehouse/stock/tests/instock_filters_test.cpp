// The stock inquiry's filters, each against an independent query of the
// same rows, on both databases.
#include "instock_fixture.h"

#include "platform/test_cases.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/stock/frm_instock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace stock {
namespace {

using namespace stock::testing;

// Checks the stock inquiry by setting its controls, pressing search and comparing the grid's item
// codes with an SQL query written separately from the screen. FilterData gives the tests the same
// six parts; the filter and sort tests take their cases from tables that pair control settings
// with the SQL that should pick or order the same rows. The last test checks when a new choice
// empties the grid. Controls are set before the search, as it is the search that fills the grid.
struct FilterCase {
    std::string name;
    // Control and value: a text box's text, a list's code, "1" for a tick,
    // a date for a date picker.
    std::vector<std::pair<const char*, const char*>> inputs;
    std::string condition;  // on t_detail d joined to t_item m
};
WMS_CASE_PRINTS_NAME(FilterCase)

// Six parts of several types, classes and departments, in two warehouses,
// with first-in dates and expiries.
template <class Param>
class FilterData : public ScreenTest<Frm_InStock, Param> {
protected:
    void SetUp() override
    {
        // The base comes first, as it sets up db_. Its members need this-> because the base class
        // depends on Param.
        ScreenTest<Frm_InStock, Param>::SetUp();
        // Without a database from the base there is nothing to fill.
        if (!this->db_) return;
        const platform::testing::TestDatabase& db = *this->db_;
        db.exec("INSERT INTO t_class (code,name) VALUES ('K1','分類1'),('K2','分類2')");
        db.exec("INSERT INTO t_dept (code,name) VALUES ('D1','部門1'),('D2','部門2')");
        // Only the first entry names std::tuple; the bare lists after it take its type. The part
        // types run out of step with codes and warehouses, so that sorting by code, type or
        // warehouse gives three different orders.
        for (const auto& [code, type, stock, cell, lot, qty] : {std::tuple{"F1", "Z", "02", "A1", "L1", "10"},
                                                                {"F2", "A", "02", "B2", "L5", "3"},
                                                                {"F3", "M", "01", "010101", "L2", "8"},
                                                                {"F4", "A", "02", "C3", "M1", "20"},
                                                                {"F5", "B", "01", "020202", "L9", "1"},
                                                                {"G6", "C", "02", "A2", "L3", "6"}}) {
            db.exec(partRow(code, type, stock, cell));
            db.exec(detailRow(stock, cell, code, type, lot, qty));
        }
        // Each IN is paired with a NOT IN, so every part gets a class and a department.
        db.exec("UPDATE t_item SET class_code = 'K1' WHERE code IN ('F1','F4')");
        db.exec("UPDATE t_item SET class_code = 'K2' WHERE code NOT IN ('F1','F4')");
        db.exec("UPDATE t_item SET dept_code = 'D1' WHERE code IN ('F2','F5')");
        db.exec("UPDATE t_item SET dept_code = 'D2' WHERE code NOT IN ('F2','F5')");
        db.exec("UPDATE t_detail SET lastoutdate = '2026-01-10 10:00:00' WHERE item_code = 'F4'");
        db.exec("UPDATE t_detail SET lastoutdate = '2026-02-02 10:00:00' WHERE item_code = 'F1'");
        db.exec("UPDATE t_detail SET firstindate = '2026-01-05 09:00:00' WHERE item_code IN ('F1','F3')");
        db.exec("UPDATE t_detail SET firstindate = '2026-02-20 09:00:00' WHERE item_code = 'F4'");
        // One expiry is long past and the other far ahead, so the day the test runs on does not
        // change which parts are expired.
        db.exec("UPDATE t_detail SET period = '20200101' WHERE item_code IN ('F2','G6')");
        db.exec("UPDATE t_detail SET period = '20991231' WHERE item_code = 'F5'");
    }
};

class InStockFilters : public FilterData<std::tuple<Dialect, FilterCase>> {
protected:
    void apply(const char* name, const std::string& value)
    {
        QWidget* w = control(name);
        // Each cast gives null for a control of another kind, so only a matching branch acts.
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(QString::fromStdString(value));
        if (auto* tick = qobject_cast<QCheckBox*>(w)) tick->setChecked(value == "1");
        if (auto* picker = qobject_cast<kit::DatePicker*>(w)) {
            picker->setChecked(true);
            picker->setDate(QDate::fromString(QString::fromStdString(value), "yyyy-MM-dd"));
        }
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                if (values::ComboCode(list->itemText(i).toStdString()) == value) {
                    list->setCurrentIndex(i);
                    // Qt emits activated only when the user makes the choice, so setCurrentIndex
                    // alone would not run a handler of that signal.
                    emit list->activated(i);
                }
        }
    }
};

TEST_P(InStockFilters, ListTheItemsAnIndependentQueryFinds)
{
    const FilterCase& c = std::get<1>(GetParam());
    open();
    for (const auto& [name, value] : c.inputs) apply(name, value);
    screen_->SearchBTN_Click();
    // Each part has one stock row, so a list of codes can stand for the grid's rows. The code
    // range F2 to F4 gives F2, F3, F4; warehouse 02 from F2 on gives F2, F4, G6, as F3 and F5 lie
    // in 01.
    const auto expected = firstColumn(
        "SELECT DISTINCT d.item_code FROM t_detail d JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type "
        "WHERE " +
        c.condition + " ORDER BY 1");
    // With no rows expected, an empty grid would pass without showing that the filter finds
    // anything.
    ASSERT_FALSE(expected.empty()) << "a case that shows something";
    EXPECT_EQ(column(kCode), expected);
}

const FilterCase kFilters[] = {
    {"Everything", {}, "1 = 1"},
    {"Warehouse", {{"cmb_Stock", "01"}}, "d.stock_no = '01'"},
    {"CellRange", {{"cel1_txt", "A1"}, {"cel2_txt", "B9"}}, "d.cellno >= 'A1' AND d.cellno <= 'B9'"},
    {"CodeRange", {{"edt_DJ", "F2"}, {"edt_DJ2", "F4"}}, "d.item_code BETWEEN 'F2' AND 'F4'"},
    {"NamePart", {{"MatName_txt", "G"}}, "m.name LIKE '%G%'"},
    {"LotRange", {{"edt_Lot1", "L1"}, {"edt_Lot2", "L3"}}, "d.lotno BETWEEN 'L1' AND 'L3'"},
    {"BelowBaseStock", {{"Check2", "1"}}, "d.realnum < m.baseline"},
    {"PartClass", {{"Cmb_Class", "K1"}}, "m.class_code = 'K1'"},
    {"LastGoodsOutOnOrBefore",
     {{"DTP_Date2", "2026-01-31"}},
     "substr(CAST(d.lastoutdate AS varchar(30)),1,10) <= '2026-01-31'"},
    {"PartsOnly", {{"cmbPlanType", "0:部品"}}, "1 = 1"},
    {"TwoAtOnce", {{"cmb_Stock", "02"}, {"edt_DJ", "F2"}}, "d.stock_no = '02' AND d.item_code >= 'F2'"},
    {"FirstInRange",
     {{"DTP_ZsDate", "2026-01-01"}, {"DTP_zsDate2", "2026-01-31"}},
     "substr(CAST(d.firstindate AS varchar(30)),1,10) BETWEEN '2026-01-01' AND '2026-01-31'"},
    {"FirstInFrom", {{"DTP_ZsDate", "2026-02-01"}}, "substr(CAST(d.firstindate AS varchar(30)),1,10) >= '2026-02-01'"},
    {"Expired", {{"Check3", "1"}}, "coalesce(d.period,'') <> '' AND d.period < '20500101'"},
    {"Department", {{"Cmb_Dept", "D1"}}, "m.dept_code = 'D1'"},
};
STOCK_CASES_ON_BOTH(InStockFilters, kFilters);

// The sort list against the same order from an independent query.
struct SortCase {
    std::string name;
    int index;
    std::string order;  // on t_detail d joined to t_item m
};
WMS_CASE_PRINTS_NAME(SortCase)

class InStockSorts : public FilterData<std::tuple<Dialect, SortCase>> {};

TEST_P(InStockSorts, ListInTheChosenOrder)
{
    const SortCase& c = std::get<1>(GetParam());
    open();
    auto* sort = control<QComboBox>("cmbSort");
    sort->setCurrentIndex(c.index);
    emit sort->activated(c.index);
    screen_->SearchBTN_Click();
    // No DISTINCT here: PostgreSQL refuses to order a DISTINCT query by columns it does not
    // select, such as the type.
    const auto expected = firstColumn(
        "SELECT d.item_code FROM t_detail d JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type "
        "ORDER BY " +
        c.order);
    EXPECT_EQ(column(kCode), expected);
}

// By code the list is F1, F2, F3, F4, F5, G6; by type F2, F4, F5, G6, F3, F1, with the two of type
// A in code order; by warehouse F3, F5, F1, F2, F4, G6.
const SortCase kSorts[] = {
    {"ByCode", 0, "d.item_code,d.item_type"},
    {"ByType", 1, "d.item_type,d.item_code"},
    {"ByWarehouse", 2, "m.stock_no,d.item_code,d.item_type"},
};
STOCK_CASES_ON_BOTH(InStockSorts, kSorts);

class InStockChoices : public FilterData<Dialect> {
protected:
    // Emits activated even when the index is already the current one, which is how the test makes
    // the same choice again.
    void choose(const char* name, int index)
    {
        auto* list = control<QComboBox>(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

// The grid shows what the filters chose: the same warehouse again keeps it,
// another warehouse or a sort choice (even the same sort) empties it.
TEST_P(InStockChoices, AnotherWarehouseOrASortEmptiesTheGrid)
{
    open();
    choose("cmb_Stock", 1);
    screen_->SearchBTN_Click();
    // The count includes the heading row, so 1 means an empty grid.
    const int rows = grid().rows();
    ASSERT_GT(rows, 1);
    choose("cmb_Stock", 1);
    EXPECT_EQ(grid().rows(), rows) << "the same warehouse again";
    choose("cmb_Stock", 2);
    EXPECT_EQ(grid().rows(), 1) << "another warehouse";
    // Filled again, since a grid that is already empty could not show that the sort choice empties
    // it.
    screen_->SearchBTN_Click();
    ASSERT_GT(grid().rows(), 1);
    choose("cmbSort", control<QComboBox>("cmbSort")->currentIndex());
    EXPECT_EQ(grid().rows(), 1) << "a sort choice";
}

INSTANTIATE_TEST_SUITE_P(Dialects, InStockChoices, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace stock
