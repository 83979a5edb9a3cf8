// The parts list on both databases: each search against a query written by
// hand and run by the database's own client, paging, the show switches,
// the delete of selected parts with and without stock, and the records of
// the list print and the barcode labels.
#include "parts_fixture.h"
#include "screen_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/parts/screens/item_columns.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace parts::screens {
namespace {

using namespace parts::testing;
using platform::ui::Button;
using Texts = std::vector<std::string>;

// Param is either a Dialect alone or a tuple of a Dialect and a case. Because the base class
// depends on Param, inherited members need this-> and control needs the template keyword. The
// methods that fill in the screen are public because the lambdas in the case tables call them from
// outside the class; the others are reached from the test bodies, which derive from it.
template <class Param>
class ItemGridTest : public kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>> {
protected:
    void SetUp() override
    {
        kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>>::SetUp();
        // Without a connection there is nothing to sign in for. The test body relies on db_, so it
        // counts on the base set-up having ended the test in that case.
        if (!this->db_) return;
        users::loginUser() = {"admin", "管理者", "0"};
    }
    void TearDown() override
    {
        // loginUser() gives a reference to state shared by the whole process. Clearing it keeps
        // the administrator, or the general user one test switches to, from reaching the next
        // test.
        users::loginUser() = {};
        kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>>::TearDown();
    }
    bool pg() const { return this->db_->dialect() == Dialect::PostgreSQL; }

public:
    // What a row of a table of cases does on the screen.
    void sortBy(int index) const { this->template control<QComboBox>("cmbSort")->setCurrentIndex(index); }
    void type(const char* box, const std::string& text) const
    {
        this->template control<QLineEdit>(box)->setText(QString::fromStdString(text));
    }
    void choose(const char* combo, const std::string& code) const
    {
        auto* box = this->template control<QComboBox>(combo);
        kit::FindComboItem(*box, code, true);
    }

protected:
    // F6, as the user presses it in whatever has the focus.
    void search() const
    {
        // focusWidget() is null when no widget has the focus, and the key then goes to the screen
        // itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : this->screen_.get(), Qt::Key_F6);
    }
    // Code and type of each row of the grid.
    Texts listed() const
    {
        Texts out;
        // Row 0 holds the headings, so the parts start at row 1 and an empty list gives no texts.
        for (int r = 1; r < this->grid().rows(); ++r)
            out.push_back(this->grid().textMatrix(r, kCode) + "/" + this->grid().textMatrix(r, kType));
        return out;
    }
    // Keeps the first column of each row only, so a query that needs code and type has to join
    // them into one text, as the callers do.
    Texts oracle(const std::string& sql) const
    {
        Texts out;
        for (const auto& row : platform::testing::oracleQuery(this->root_, *this->db_, sql)) out.push_back(row.at(0));
        return out;
    }
    // n parts P00001... of type "T" in warehouse 01.
    void manyParts(int n) const
    {
        // Needed for SQLite: the recursive query starts from SELECT 1 before it looks at n, so it
        // would insert P00001 even for n = 0.
        if (n == 0) return;
        // Both forms pad the number to five digits, so that text order is number order. For 12,
        // SQLite takes the last five characters of '000012' and gets 00012, as lpad does; without
        // the padding P10 would sort before P2.
        this->db_->exec(
            pg() ? "INSERT INTO t_item (code,type,name,deleteflag,stock_no) SELECT 'P' || lpad(g::text, 5, '0'), 'T', "
                   "'名', '0', '01' FROM generate_series(1, " +
                       std::to_string(n) + ") g"
                 : "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " + std::to_string(n) +
                       ") INSERT INTO t_item (code,type,name,deleteflag,stock_no) SELECT 'P' || substr('0000' || n, "
                       "-5), 'T', '名', '0', '01' FROM g");
    }
};

// Parts of several classes, departments and suppliers, names with the
// characters a pattern would take for wildcards, one marked deleted.
const char* const kParts[] = {
    "INSERT INTO t_class (code,name) VALUES ('1','板'),('10','棒')",
    "INSERT INTO t_dept (code,name) VALUES ('D1','一課'),('D2','二課')",
    "INSERT INTO t_supply (code,name) VALUES ('S1','甲'),('S2','乙')",
    "INSERT INTO t_item (code,type,name,class_code,dept_code,supply_code,deleteflag,stock_no,cellno,checkflag,"
    "trackflag) VALUES "
    "('A1','X','100%ネジ','1','D1','S1','0','01','0102','1','0'),"
    "('A2','X','ネジ_M3','10','D2','S2','0','01','0101','0','1'),"
    "('A2','Y','ナット','1','D2','S1','0','02','0101','7','1'),"
    "('B1','x_1','ネジ大','10','D1','S2','0','01','0103','0','0'),"
    "('B2','X%','座金','1','D1','S1','0','02','0100','1','1'),"
    "('C1','X','ネジ旧','1','D1','S1','1','01','0104','0','0')",
};

// One search said twice: fill enters it on the screen, where and order say it in SQL. An empty
// where leaves only the condition that the part is not deleted.
struct SearchCase {
    std::string name;
    std::function<void(ItemGridTest<std::tuple<Dialect, SearchCase>>&)> fill;
    std::string where;  // the hand-written condition, strpos standing for either database's own test
    std::string order;
};
WMS_CASE_PRINTS_NAME(SearchCase)

using Search = ItemGridTest<std::tuple<Dialect, SearchCase>>;

// The rows of kParts are chosen so that a wrong match shows. Name "_" must find only A2/X, while a
// wildcard would find every name. Type "X" finds A1/X, A2/X and B2/X% but not B1/x_1, whose x is
// small. Class 1 gives A1, A2/Y and B2, and must leave out A2/X and B1 of class 10. C1 is marked
// deleted and must appear in no result. Each order ends in a unique code and type, so ties cannot
// make a case unsteady.
const SearchCase kSearches[] = {
    {"EveryActivePart", [](Search&) {}, "", "code, type"},
    {"NameWithAPercentSignTakenAsItIs", [](Search& t) { t.type("txt_itemname", "0%"); }, "strpos(name, '0%') > 0",
     "code, type"},
    {"NameWithAnUnderscoreTakenAsItIs", [](Search& t) { t.type("txt_itemname", "_"); }, "strpos(name, '_') > 0",
     "code, type"},
    {"TypeContainsWithItsCase", [](Search& t) { t.type("txttype", "X"); }, "strpos(type, 'X') > 0", "code, type"},
    {"TypeWithAPercentSign", [](Search& t) { t.type("txttype", "%"); }, "strpos(type, '%') > 0", "code, type"},
    {"CodeRange", [](Search& t) { t.type("txt_itemcode1", "A2"), t.type("txt_itemcode2", "B1"); },
     "code >= 'A2' AND code <= 'B1'", "code, type"},
    {"ReversedCodeRangeIsEmpty", [](Search& t) { t.type("txt_itemcode1", "B"), t.type("txt_itemcode2", "A"); },
     "code >= 'B' AND code <= 'A'", "code, type"},
    {"ClassOneIsNotClassTen", [](Search& t) { t.choose("cmbClassCode", "1"); }, "class_code = '1'", "code, type"},
    {"Department", [](Search& t) { t.choose("cmbdeptcode", "D2"); }, "dept_code = 'D2'", "code, type"},
    {"Supplier", [](Search& t) { t.choose("cmbSupply", "S2"); }, "supply_code = 'S2'", "code, type"},
    {"AllFiltersTogether",
     [](Search& t) { t.type("txt_itemname", "ネジ"), t.choose("cmbClassCode", "10"), t.choose("cmbSupply", "S2"); },
     "strpos(name, 'ネジ') > 0 AND class_code = '10' AND supply_code = 'S2'", "code, type"},
    {"SortByType", [](Search& t) { t.sortBy(1); }, "", "type, code"},
    {"SortByClass", [](Search& t) { t.sortBy(2); }, "", "class_code, code, type"},
    {"SortByDepartment", [](Search& t) { t.sortBy(3); }, "", "dept_code, code, type"},
    {"SortByWarehouseAndCell", [](Search& t) { t.sortBy(4); }, "", "stock_no, cellno, code, type"},
    {"SortBySupplier", [](Search& t) { t.sortBy(5); }, "", "supply_code, code, type"},
};

TEST_P(Search, ListsWhatTheHandWrittenQueryFinds)
{
    for (const char* sql : kParts) db_->exec(sql);
    open();
    std::get<1>(GetParam()).fill(*this);
    search();
    // A copy, because the loop below rewrites it. strpos and instr both take the text and then the
    // part, and give a position from 1 or 0 for none, so changing the name is enough and "> 0"
    // keeps its meaning. The loop ends because the new name does not contain the old one.
    std::string where = std::get<1>(GetParam()).where;
    // SQLite's own test of a part of a text.
    for (std::size_t at; !pg() && (at = where.find("strpos(")) != std::string::npos;) where.replace(at, 7, "instr(");
    // Joins code and type with a slash as listed() does, so the two lists compare directly, order
    // included.
    const Texts expected =
        oracle("SELECT code || '/' || type FROM t_item WHERE deleteflag = '0'" +
               (where.empty() ? "" : " AND " + where) + " ORDER BY " + std::get<1>(GetParam()).order);
    EXPECT_EQ(listed(), expected);
    // The delete button follows the result. The reversed range B to A finds nothing, so there the
    // button must be off and the page total /000.
    EXPECT_EQ(control<QPushButton>("SCmd_Del")->isEnabled(), !expected.empty());
    const std::string pages = expected.empty() ? "/000" : "/001";
    EXPECT_EQ(control<QLabel>("TotalPage")->text().toStdString(), pages);
}

INSTANTIATE_TEST_SUITE_P(Filters, Search, records::testing::onBothDatabases(kSearches),
                         records::testing::DialectCaseName{});

using ItemGrid = ItemGridTest<Dialect>;

TEST_P(ItemGrid, ColumnsShowTheListsNamesFlagsAndNumbers)
{
    for (const char* sql : kParts) db_->exec(sql);
    // A1 comes first by code and type, so these numbers are read back from grid row 1 below.
    db_->exec("UPDATE t_item SET content = 12.5, weight = 0.25, price = 1500 WHERE code = 'A1'");
    open();
    search();
    // Five of the six parts are active, and the heading makes the sixth row. The fixed row numbers
    // below depend on this.
    ASSERT_EQ(grid().rows(), 6);
    EXPECT_EQ(column(kNo), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(kClassName), (Texts{"板", "棒", "板", "棒", "板"}));
    // A stored flag other than 0 and 1 shows as it is.
    EXPECT_EQ(column(kCheckShown), (Texts{"●", "×", "7", "×", "●"}));
    // The code column keeps the stored flag beside the mark that is shown: 1 has ●, 0 has × and 7
    // stays 7 in both.
    EXPECT_EQ(column(kCheckCode), (Texts{"1", "0", "7", "0", "1"}));
    EXPECT_EQ(column(kTrackShown), (Texts{"×", "●", "●", "×", "●"}));
    // The grid pads to three decimals, so the stored 12.5 reads 12.500.
    EXPECT_EQ(grid().textMatrix(1, kContent), "12.500");
    EXPECT_EQ(grid().textMatrix(1, kWeight), "0.250");
    EXPECT_EQ(grid().textMatrix(1, kSupplyName), "甲");
    EXPECT_EQ(grid().textMatrix(0, kCode), "品番");
    EXPECT_EQ(grid().textMatrix(0, kQm740), "QM-740品番");
}

// typed goes into the page box; shownPage and totalPages are what the screen must write back. rows
// leaves out the heading. With 1000 rows to a page, 2500 parts make three pages, and a typed 5 is
// brought back to page 3, which holds the last 500 rows from P02001 on.
struct PageCase {
    std::string name;
    int parts;
    std::string typed;
    std::string shownPage, totalPages;
    int rows;
    std::string firstCode;
};
WMS_CASE_PRINTS_NAME(PageCase)

const PageCase kPages[] = {
    {"ThousandRowsAreOnePage", 1000, "1", "001", "/001", 1000, "P00001"},
    {"ThousandAndOneRowsAreTwoPages", 1001, "1", "001", "/002", 1000, "P00001"},
    {"SecondPageHoldsTheLastRow", 1001, "2", "002", "/002", 1, "P01001"},
    {"PageZeroIsTheFirst", 1001, "0", "001", "/002", 1000, "P00001"},
    {"PageFiveOfThreeIsTheLast", 2500, "5", "003", "/003", 500, "P02001"},
    {"NoRowsNoPage", 0, "1", "000", "/000", 0, ""},
    // A typed page goes to the nearest page, a half to the even one.
    {"OneAndAHalfIsPageTwo", 2500, "1.5", "002", "/003", 1000, "P01001"},
    {"TwoAndAHalfIsPageTwo", 2500, "2.5", "002", "/003", 1000, "P01001"},
    {"TwoPointSixIsPageThree", 2500, "2.6", "003", "/003", 500, "P02001"},
};

using Paging = ItemGridTest<std::tuple<Dialect, PageCase>>;

TEST_P(Paging, ShowsThePageAskedForNumberedFromOne)
{
    const PageCase& c = std::get<1>(GetParam());
    manyParts(c.parts);
    open();
    // Typed after open() and before the search, since the search reads the box and then overwrites
    // it with the page really shown, in three digits.
    type("PageEdit", c.typed);
    search();
    EXPECT_EQ(control<QLineEdit>("PageEdit")->text().toStdString(), c.shownPage);
    EXPECT_EQ(control<QLabel>("TotalPage")->text().toStdString(), c.totalPages);
    ASSERT_EQ(grid().rows(), c.rows + 1);
    // An empty list has no row 1 to read.
    if (c.rows == 0) return;
    // Numbering starts again on each page: on page 2 of 1001 parts the only row is P01001, yet its
    // number is 1.
    EXPECT_EQ(grid().textMatrix(1, kNo), "1");
    EXPECT_EQ(grid().textMatrix(1, kCode), c.firstCode);
    EXPECT_EQ(grid().textMatrix(c.rows, kNo), std::to_string(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Pages, Paging, records::testing::onBothDatabases(kPages), records::testing::DialectCaseName{});

TEST_P(ItemGrid, APageThatIsNoNumberIsRefusedAndTheGridKept)
{
    manyParts(3);
    open();
    search();
    // A first search that worked fills the grid, so that a grid kept after the refusal can be told
    // from one that was cleared.
    ASSERT_EQ(grid().rows(), 4);
    type("PageEdit", "abc");
    boxes_.then(Button::Ok);
    control<QPushButton>("Cmd_Search")->click();
    EXPECT_EQ(boxTexts(), (Texts{"半角数字を入力してください。"}));
    EXPECT_EQ(grid().rows(), 4);
    // The refused text stays in the box for the user to correct, and the button must be usable
    // again for the next try.
    EXPECT_EQ(control<QLineEdit>("PageEdit")->text().toStdString(), "abc");
    EXPECT_TRUE(control<QPushButton>("Cmd_Search")->isEnabled());
}

// key is the name of the setting and column the grid column it governs.
struct SwitchCase {
    std::string name;
    std::string key;
    int column;
};
WMS_CASE_PRINTS_NAME(SwitchCase)

const SwitchCase kSwitches[] = {
    {"Unit", "UNITSHOW", kUnitName},
    {"Tare", "TARESHOW", kTare},
    {"Supplier", "SUPSHOW", kSupplyName},
    {"ReferenceStock", "BASELINESHOW", kBaseline},
    {"Stocktaking", "CHECKKUBUNSHOW", kCheckShown},
    {"Tracking", "TRACKKUBUNSHOW", kTrackShown},
    {"StandbyWarehouse", "BAKSTOCKSHOW", kStandbyStock},
    {"StandbyCell", "BAKCELLSHOW", kStandbyCell},
    {"Memo1", "ITEMSHOW1", kMemo1},
    {"Memo2", "ITEMSHOW2", kMemo2},
    {"Memo3", "ITEMSHOW3", kMemo3},
    {"Memo4", "ITEMSHOW4", kMemo4},
    {"Memo5", "ITEMSHOW5", kMemo5},
};

using Switches = ItemGridTest<std::tuple<Dialect, SwitchCase>>;

TEST_P(Switches, OnlyZeroOrNothingShowsItsColumn)
{
    const SwitchCase& c = std::get<1>(GetParam());
    // No switch may touch these columns, whatever value the tested one has.
    const int alwaysShown[] = {kCode,  kType,    kName,   kClassName, kDeptName,
                               kPrice, kContent, kWeight, kStockNo,   kCellNo};
    for (const std::string value : {"", "0", "1", "2"}) {
        // The old screen goes before the settings change, so that open() makes a new one which
        // starts with the new value.
        screen_.reset();
        // The empty value stands for a setting that is absent altogether, not for a key with
        // nothing behind it.
        setSettings("", value.empty() ? "" : c.key + "=" + value + "\r\n");
        open();
        // An absent setting and 0 show the column, while 1 and 2 both hide it; a test for 1 alone
        // would fail on 2.
        EXPECT_EQ(grid().colHidden(c.column), value == "1" || value == "2") << value;
        for (int shown : alwaysShown) EXPECT_FALSE(grid().colHidden(shown)) << shown;
        for (int hidden : {kCaseUnitName, kScale, kLength, kClassCode, kTrackCode, kQm740, kMixNo, kPeriod})
            EXPECT_TRUE(grid().colHidden(hidden)) << hidden;
    }
}

// One database is enough here: the cases differ only in the settings, and the body stores no
// parts.
INSTANTIATE_TEST_SUITE_P(Show, Switches,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kSwitches)),
                         records::testing::DialectCaseName{});

// Each test starts with four parts listed and P1/A, P2/A and P3/A selected. Of these only P2/A has
// stock. P1/B shares its code with a selected part and has stock of its own, so a delete or a
// stock check that went by code alone would show in the results.
class Deleting : public ItemGrid {
protected:
    // P1/A, P2/A (with stock), P3/A, and P1/B, another part of the same code.
    void SetUp() override
    {
        ItemGrid::SetUp();
        if (!db_) return;
        for (const auto& [code, type] : {std::pair{"P1", "A"}, {"P1", "B"}, {"P2", "A"}, {"P3", "A"}}) {
            db_->exec(itemRow(code, type));
            // Every part gets a picture row too, so the tests can see whether the pictures go and
            // stay together with their parts.
            db_->exec(std::string("INSERT INTO t_item_image (code,type,image_name1) VALUES ('") + code + "','" + type +
                      "','p.png')");
        }
        db_->exec(stockRowOf("01", "010101", "P2", "A"));
        db_->exec(stockRowOf("01", "010102", "P1", "B"));
        open();
        search();
        // The selection below goes by row number, so the order must be certain first: rows 1, 3
        // and 4 are P1/A, P2/A and P3/A.
        ASSERT_EQ(listed(), (Texts{"P1/A", "P1/B", "P2/A", "P3/A"}));
        for (int r : {1, 3, 4}) grid().setSelected(r, true);
    }
    Texts remaining(const char* table, const char* key) const
    {
        // Sorted by the joined text itself, so the expected lists do not depend on the order in
        // which the rows were stored.
        return oracle(std::string("SELECT ") + key + " FROM " + table + " ORDER BY 1");
    }
};

TEST_P(Deleting, PartsWithStockStayWhenTheUserSaysNo)
{
    // Three boxes come in this order: the question whether to delete, the question about parts
    // with stock, and the notice of how many were kept.
    boxes_.then(Button::Yes).then(Button::No).then(Button::Ok);
    control<QPushButton>("SCmd_Del")->click();
    EXPECT_EQ(boxTexts(),
              (Texts{kDeleteParts, kDeleteWithStock, "1件の部品は在庫を持っているため、削除されませんでした。"}));
    EXPECT_EQ(listed(), (Texts{"P1/B", "P2/A"}));
    // The rows left are numbered anew without gaps, although they were 2 and 3 before.
    EXPECT_EQ(column(kNo), (Texts{"1", "2"}));
    EXPECT_EQ(remaining("t_item", "code || type"), (Texts{"P1B", "P2A"}));
    EXPECT_EQ(remaining("t_item_image", "code || type"), (Texts{"P1B", "P2A"}));
    // Keeping a part must keep its stock as well; P1/A and P3/A had none to lose.
    EXPECT_EQ(remaining("t_detail", "item_code || item_type"), (Texts{"P1B", "P2A"}));
}

TEST_P(Deleting, PartsWithStockGoToWhenTheUserSaysYes)
{
    // Only two answers are queued: with no part held back, no closing notice is expected.
    boxes_.then(Button::Yes).then(Button::Yes);
    control<QPushButton>("SCmd_Del")->click();
    EXPECT_EQ(listed(), (Texts{"P1/B"}));
    EXPECT_EQ(remaining("t_item", "code || type"), (Texts{"P1B"}));
    // The stock of P2/A goes with its part, while that of the unselected P1/B stays.
    EXPECT_EQ(remaining("t_detail", "item_code || item_type"), (Texts{"P1B"}));
}

TEST_P(Deleting, AStockCheckThatFailsKeepsThePart)
{
    // Without the table the stock of a part cannot be looked up. A failed look-up has to count as
    // stock: the notice speaks of three parts although only P2/A had any, and all four parts
    // remain.
    db_->exec("DROP TABLE t_detail");
    boxes_.then(Button::Yes).then(Button::No);
    for (int i = 0; i < 3; ++i) boxes_.then(std::nullopt);
    control<QPushButton>("SCmd_Del")->click();
    // Only the last box is compared; the texts of those before it are left open.
    EXPECT_EQ(boxTexts().back(), "3件の部品は在庫を持っているため、削除されませんでした。");
    EXPECT_EQ(remaining("t_item", "code || type"), (Texts{"P1A", "P1B", "P2A", "P3A"}));
}

TEST_P(Deleting, NoKeepsEverythingAndAGeneralUserDeletesNothing)
{
    boxes_.then(Button::No);
    control<QPushButton>("SCmd_Del")->click();
    // The right is looked up at the click, so changing the signed-in user is enough and the screen
    // need not be opened again. The refusal comes in place of the question, which is why only two
    // boxes appear in all.
    users::loginUser().level = std::string(users::kGeneralUser);
    boxes_.then(Button::Ok);
    control<QPushButton>("SCmd_Del")->click();
    EXPECT_EQ(boxTexts(), (Texts{kDeleteParts, kNoDeleteRight}));
    EXPECT_EQ(remaining("t_item", "code || type"), (Texts{"P1A", "P1B", "P2A", "P3A"}));
    EXPECT_EQ(grid().rows(), 5);
}

// The fields of a print record: quoted texts, each "" left as it is.
Texts fieldsOf(const std::string& record)
{
    Texts fields;
    std::size_t at = 0;
    while (at < record.size()) {
        // at stands on an opening quote, so the search starts one further on. For "" the closing
        // quote is found at once and the field has length 0. This relies on every field being
        // quoted, with no quote inside a field.
        const std::size_t close = record.find('"', at + 1);
        fields.push_back(record.substr(at + 1, close - at - 1));
        at = close + 1;
        // Steps over the comma to the next opening quote. A comma at the very end of a record ends
        // the loop and adds no empty field.
        if (at < record.size() && record[at] == ',') ++at;
    }
    return fields;
}

TEST_P(ItemGrid, ListPrintTakesEveryRowOfTheSearchFieldByField)
{
    // One part more than a page holds, so a print that took only the rows on the screen would come
    // out one record short.
    manyParts(1001);
    // P00002 is row 2 of the grid and records[1], because the grid counts its heading row and the
    // records have none.
    db_->exec(
        "UPDATE t_item SET name = 'ネジ', price = 1500, content = 12.5, weight = 0.25, checkflag = '1', "
        "trackflag = '0', cellno = '0101', memo1 = 'm1', memo5 = 'm5', class_code = '1', supply_code = 'S1', "
        "length = 0, height = 0, width = 0 WHERE code = 'P00002'");
    db_->exec("INSERT INTO t_class (code,name) VALUES ('1','板')");
    db_->exec("INSERT INTO t_supply (code,name) VALUES ('S1','甲')");
    setSettings("", "ITEMMEMO1=備考一\r\nITEMMEMO5=備考五\r\n");
    open();
    search();
    ASSERT_EQ(grid().rows(), 1001);  // the page shows 1000
    // Nine bytes are the three characters of 備考一, at three bytes each in UTF-8.
    EXPECT_EQ(grid().textMatrix(0, kMemo1).substr(0, 9), "備考一") << "the word the settings screen writes";
    // All five memo headings are written, and those without a setting stay as empty fields to keep
    // the places fixed.
    EXPECT_EQ(screen_->ItemListHeadRecord(), "\"備考一\",\"\",\"\",\"\",\"備考五\"");
    const Texts records = screen_->ItemListRecords();
    ASSERT_EQ(records.size(), 1001u);
    // Numbers as the database writes them as text, as the grid shows them;
    // an odd count of double-byte characters gains a blank.
    const std::string price = grid().textMatrix(2, kPrice), zero = grid().textMatrix(2, kLength);
    EXPECT_EQ(price.substr(0, 4), "1500");
    // The blank follows the count of characters: 板 has one and 不追跡 three, so both gain it; ネジ and
    // する have two and do not.
    EXPECT_EQ(fieldsOf(records[1]),
              (Texts{"P00002", "T",    "ネジ",    "0.250", price,  "板 ", "", "12.500", zero, zero, zero,
                     "甲 ",    "する", "不追跡 ", "01",    "0101", "m1",  "", "",       "",   "m5"}))
        << records[1];
    // The last record is the part on the second page, which the grid does not show.
    EXPECT_EQ(fieldsOf(records.back()).at(0), "P01001");
    EXPECT_EQ(fieldsOf(records.back()).at(12), "しない ");
}

TEST_P(ItemGrid, BarcodeLabelsGoThreePartsToARecord)
{
    manyParts(7);
    open();
    search();
    const Texts records = screen_->ItemBarcodeRecords();
    ASSERT_EQ(records.size(), 3u);
    // Every field ends in a comma, the last one included. The single character 名 gains its blank
    // here as well.
    EXPECT_EQ(records[0], "\"P00001\",\"T\",\"名 \",\"P00002\",\"T\",\"名 \",\"P00003\",\"T\",\"名 \",");
    // The seventh part stands alone: the record stops after its three fields and is not filled up
    // with empty ones.
    EXPECT_EQ(records[2], "\"P00007\",\"T\",\"名 \",");
}

TEST_P(ItemGrid, PrintsOfAnEmptyListSayThereIsNothing)
{
    open();
    // One answer for each print. No search has been made, so both buttons meet an empty grid and
    // must say so instead of printing.
    boxes_.then(Button::Ok).then(Button::Ok);
    control<QPushButton>("SCmd_Print")->click();
    control<QPushButton>("SCmd_PrintBarcode")->click();
    EXPECT_EQ(boxTexts(), (Texts{"印刷対象データがありません！", "印刷対象データがありません！"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ItemGrid, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
// Tests belong to the suite they are named for, so Deleting needs its own line and does not run
// those of ItemGrid again, although it derives from it.
INSTANTIATE_TEST_SUITE_P(Dialects, Deleting, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace parts::screens
