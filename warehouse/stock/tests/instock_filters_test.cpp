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

struct FilterCase {
    std::string name;
    // Control and value: a text box's text, a list's code, "1" for a tick,
    // a date for a date picker.
    std::vector<std::pair<const char*, const char*>> inputs;
    std::string condition;  // on t_detail d joined to t_item m
};
WMS_CASE_PRINTS_NAME(FilterCase)

class InStockFilters : public ScreenTest<Frm_InStock, std::tuple<Dialect, FilterCase>> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_class (code,name) VALUES ('K1','分類1'),('K2','分類2')");
        for (const auto& [code, stock, cell, lot, qty] : {std::tuple{"F1", "02", "A1", "L1", "10"},
                                                          {"F2", "02", "B2", "L5", "3"},
                                                          {"F3", "01", "010101", "L2", "8"},
                                                          {"F4", "02", "C3", "M1", "20"},
                                                          {"F5", "01", "020202", "L9", "1"},
                                                          {"G6", "02", "A2", "L3", "6"}}) {
            db_->exec(partRow(code, "", stock, cell));
            db_->exec(detailRow(stock, cell, code, "", lot, qty));
        }
        db_->exec("UPDATE t_item SET class_code = 'K1' WHERE code IN ('F1','F4')");
        db_->exec("UPDATE t_item SET class_code = 'K2' WHERE code NOT IN ('F1','F4')");
        db_->exec("UPDATE t_detail SET lastoutdate = '2026-01-10 10:00:00' WHERE item_code = 'F4'");
        db_->exec("UPDATE t_detail SET lastoutdate = '2026-02-02 10:00:00' WHERE item_code = 'F1'");
    }
    void apply(const char* name, const std::string& value)
    {
        QWidget* w = control(name);
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(QString::fromStdString(value));
        if (auto* tick = qobject_cast<QCheckBox*>(w)) tick->setChecked(value == "1");
        if (auto* picker = qobject_cast<kit::DatePicker*>(w)) {
            picker->setChecked(true);
            picker->setDate(QDate::fromString(QString::fromStdString(value), "yyyy-MM-dd"));
        }
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                if (kit::ComboCode(list->itemText(i).toStdString()) == value) {
                    list->setCurrentIndex(i);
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
    const auto expected = firstColumn(
        "SELECT DISTINCT d.item_code FROM t_detail d JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type "
        "WHERE " +
        c.condition + " ORDER BY 1");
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
};
STOCK_CASES_ON_BOTH(InStockFilters, kFilters);

}  // namespace
}  // namespace stock
