// The six reference masters on both databases, as one table of cases: each
// row is a master with what makes it differ (table, boxes, use check).
#include "warehouse/masters/masters.h"

#include "platform/test_cases.h"
#include "platform/text.h"
#include "record_fixture.h"

#include <functional>
#include <memory>

namespace masters {
namespace {

using namespace records::testing;

constexpr const char* kExistsBox = "データが既に存在しています。確認してください。";
constexpr const char* kAddBox = "データ追加中エラーが発生しました！";
constexpr const char* kUpdateBox = "データ修正中エラーが発生しました！";
constexpr const char* kDeleteBox = "データ削除中エラーが発生しました！";

using Texts = std::vector<std::string>;

// One master as the tests drive it, whatever its shape.
struct Master {
    // The pointer owns the record and keeps fields valid. Its void type lets records of different
    // classes share this one struct, and the right destructor still runs, since a shared_ptr
    // remembers the type it was made with.
    std::shared_ptr<void> object;
    CodeNameFields* fields;
    std::function<std::int32_t()> list, add, update, remove, delCheck, useCheck, rowsChanged;
};

// C must convert to CodeNameFields and offer the seven members used below. Each lambda holds its
// own shared pointer, so the calls stay usable as long as the Master does, and RowsChanged is read
// when asked for, not when the Master is built.
template <class C>
Master masterOf(std::shared_ptr<C> c)
{
    return {c,
            c.get(),
            [c] { return c->GetDatList(); },
            [c] { return c->AddNew(); },
            [c] { return c->Update(); },
            [c] { return c->Delete(); },
            [c] { return c->DelCheck(); },
            [c] { return c->UseCheck(); },
            [c] { return c->RowsChanged; }};
}

struct MasterCase {
    std::string name;
    // A factory instead of an object, so that each test starts with a record whose fields no other
    // test has filled.
    std::function<Master()> make;
    std::string table;
    std::string codeAtWidth;  // as many bytes as the code column holds, in double-byte text
    // False for Supply and Dest: they answer an existing code with 0 and no box, and their failed
    // add or update shows no box of the master's. A failed delete shows kDeleteBox for them as
    // well.
    bool ownBoxes;
    std::string useTable;    // empty: no use check
    std::string useColumns;  // of useTable: a key, a second key and the column referring to the code
};
WMS_CASE_PRINTS_NAME(MasterCase)

std::shared_ptr<Cls_Class> classOf(const char* table, const char* check)
{
    // Cls_Class serves two masters, which differ here only in these two table names, so both are
    // set before the record is handed out.
    auto c = std::make_shared<Cls_Class>();
    c->TableName = table;
    c->CheckTableName = check;
    return c;
}

// The rows with an empty useTable, Reason and Dest, take the other branch in the tests of UseCheck
// and DelCheck.
const MasterCase kMasters[] = {
    {"Unit", [] { return masterOf(std::make_shared<Cls_Unit>()); }, "t_unit", "個", true, "t_item",
     "code, type, unit_code"},
    {"PartClass", [] { return masterOf(classOf("t_class", "t_item")); }, "t_class", "部品", true, "t_item",
     "code, type, class_code"},
    {"GoodsClass", [] { return masterOf(classOf("t_goods_class", "t_goods")); }, "t_goods_class", "製品", true,
     "t_goods", "code, symbol, class_code"},
    {"Dept", [] { return masterOf(std::make_shared<Cls_Dept>()); }, "t_dept", "部門", true, "t_item",
     "code, type, dept_code"},
    {"Reason", [] { return masterOf(std::make_shared<Cls_Reason>()); }, "t_reason", "理由", true, "", ""},
    {"Supply", [] { return masterOf(std::make_shared<Cls_Supply>()); }, "t_supply", "仕入先Ａ", false, "t_item",
     "code, type, supply_code"},
    {"Dest", [] { return masterOf(std::make_shared<Cls_Dest>()); }, "t_dest", "出庫先Ａ", false, "", ""},
};

class Masters : public RecordDbTest<std::tuple<Dialect, MasterCase>> {
protected:
    const MasterCase& row() const { return std::get<1>(GetParam()); }
    Master make() const { return row().make(); }
    std::string nameOf(const std::string& code) const
    {
        // The code goes into the statement as it stands, so the codes of these tests must hold no
        // single quote.
        return one("SELECT name FROM " + row().table + " WHERE code = '" + code + "'");
    }
    // count rows of the use table that refer to code 'U1'.
    void referrers(int count) const
    {
        // The recursive query counts from 1: a count of 3 stores P1, P2 and P3, each with an empty
        // second key and U1 in the referring column. The first number is produced whatever the
        // count, so it must be at least 1. The codes start at P1 on each call, so the table has to
        // be emptied before a second one.
        db_->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
                  ") INSERT INTO " + row().useTable + " (" + row().useColumns +
                  ") SELECT 'P' || CAST(i AS varchar(8)), '', 'U1' FROM n");
    }
    std::int32_t add(Master& m, const std::string& code, const std::string& name) const
    {
        m.fields->Code = code;
        m.fields->Name = name;
        return m.add();
    }
};

TEST_P(Masters, ListInCodeOrderComparedAsText)
{
    Master m = make();
    EXPECT_EQ(m.list(), 0);
    EXPECT_TRUE(resultLines().empty());
    EXPECT_EQ(resultBytes().substr(0, 9), "code\tname");  // the header line alone
    ASSERT_EQ(add(m, "9", "九"), 1);
    ASSERT_EQ(add(m, "10", "十"), 1);
    EXPECT_EQ(m.list(), 2);
    const auto lines = resultLines();
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text, "10" comes before "9" because '1' is less than '9'; a numeric order would
    // put "9" first.
    EXPECT_EQ(frame::NthField(lines[0], 1, "\t"), "10");
    EXPECT_EQ(frame::NthField(lines[1], 2, "\t"), "九");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Masters, ExistingCodeIsRefusedAndTheRowStays)
{
    Master m = make();
    ASSERT_EQ(add(m, "E1", "元"), 1);
    // The two kinds of master differ here: -1 together with a box, or a silent 0 that the caller
    // has to interpret itself.
    EXPECT_EQ(add(m, "E1", "新"), row().ownBoxes ? -1 : 0);
    EXPECT_EQ(boxTexts(), row().ownBoxes ? Texts{kExistsBox} : Texts{});
    EXPECT_EQ(nameOf("E1"), "元");
    // The refusal does not show in ItemExist, which stays false.
    EXPECT_FALSE(m.fields->ItemExist);
}

TEST_P(Masters, UpdateAndDeleteOfAMissingCodeRunAndChangeNothing)
{
    Master m = make();
    ASSERT_EQ(add(m, "K1", "残"), 1);
    m.fields->Code = "N0";
    m.fields->Name = "x";
    // A result of 1 says that the statement ran, not that it met a row: N0 is not stored, and K1
    // is still the one row counted below.
    EXPECT_EQ(m.update(), 1);
    EXPECT_EQ(m.remove(), 1);
    EXPECT_EQ(count(row().table), "1");
    m.fields->Code = "K1";
    m.fields->Name = "変";
    EXPECT_EQ(m.update(), 1);
    EXPECT_EQ(nameOf("K1"), "変");
    EXPECT_EQ(m.remove(), 1);
    EXPECT_EQ(count(row().table), "0");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Masters, RowsChangedTellsAMissingCodeFromAStoredOne)
{
    Master m = make();
    ASSERT_EQ(add(m, "K1", "残"), 1);
    m.fields->Code = "N0";
    EXPECT_EQ(m.update(), 1);
    EXPECT_EQ(m.rowsChanged(), 0) << "nothing matched";
    EXPECT_EQ(m.remove(), 1);
    EXPECT_EQ(m.rowsChanged(), 0);
    m.fields->Code = "K1";
    // The name is still the one stored by the add, yet the row counts: RowsChanged tells the rows
    // met, not the rows whose values differ afterwards.
    EXPECT_EQ(m.update(), 1);
    EXPECT_EQ(m.rowsChanged(), 1);
    EXPECT_EQ(m.remove(), 1);
    EXPECT_EQ(m.rowsChanged(), 1);
}

TEST_P(Masters, UseCheckAsksEveryTableThatNamesTheCode)
{
    Master m = make();
    m.fields->Code = "U1";
    EXPECT_EQ(m.useCheck(), 1);
    if (!row().useTable.empty()) {
        referrers(1);
        EXPECT_EQ(m.useCheck(), -1);
        return;
    }
    // Reasons and destinations: open lines and history name them.
    const std::string column = row().table == "t_reason" ? "reason_code" : "dest_code";
    // Each table is tried with the other one empty, so a check that asked just one of them would
    // fail here.
    for (const char* table : {"t_output", "t_output_detail"}) {
        db_->exec(std::string("INSERT INTO ") + table + " (" + column + ") VALUES ('U1')");
        EXPECT_EQ(m.useCheck(), -1) << table;
        db_->exec(std::string("DELETE FROM ") + table);
    }
    EXPECT_EQ(m.useCheck(), 1);
    db_->exec("DROP TABLE t_output");
    boxes_.then(std::nullopt);
    EXPECT_EQ(m.useCheck(), -1) << "a check that cannot be made keeps the code";
}

// The width is counted in bytes. The unit's 個 takes 2, so one more digit makes 3; 仕入先Ａ takes 8 and
// becomes 9.
TEST_P(Masters, CodeAtItsByteWidthFitsOneByteMoreIsAFailedWrite)
{
    Master m = make();
    EXPECT_EQ(add(m, row().codeAtWidth, ""), 1);
    EXPECT_EQ(nameOf(row().codeAtWidth), "");  // an empty field is stored empty
    EXPECT_EQ(add(m, row().codeAtWidth + "1", "長"), -1);
    EXPECT_EQ(count(row().table), "1");
    m.fields->Code = row().codeAtWidth;
    // A name of 100 bytes makes the update fail in each master, and the empty name stored by the
    // add must survive it.
    m.fields->Name = std::string(100, 'n');
    EXPECT_EQ(m.update(), -1);
    EXPECT_EQ(nameOf(row().codeAtWidth), "");
    EXPECT_EQ(boxTexts(), (row().ownBoxes ? Texts{kAddBox, kUpdateBox} : Texts{}));
}

TEST_P(Masters, DelCheckTellsAUsedCode)
{
    Master m = make();
    m.fields->Code = "U1";
    // DelCheck has three answers: 1 for a free code, -1 for a used one or a failed look-up, and 0
    // for a master without a use check.
    if (row().useTable.empty()) {
        db_->exec("DROP TABLE t_item");  // not even looked at
        EXPECT_EQ(m.delCheck(), 0);
        return;
    }
    EXPECT_EQ(m.delCheck(), 1);
    referrers(1);
    EXPECT_EQ(m.delCheck(), -1);
    db_->exec("DELETE FROM " + row().useTable);
    // The answer must be the same for many referring rows as for one.
    referrers(3000);
    EXPECT_EQ(m.delCheck(), -1);
    // A look-up that fails keeps the code: the list must not delete it.
    db_->exec("DROP TABLE " + row().useTable);
    boxes_.then(std::nullopt);
    EXPECT_EQ(m.delCheck(), -1);
}

TEST_P(Masters, FailedStatementsShowTheMastersBoxes)
{
    Master m = make();
    db_->exec("DROP TABLE " + row().table);
    boxes_.then(std::nullopt);  // the bridge's own warnings come first
    m.fields->Code = "F1";
    // A failed list gives -1 but no box of the master's, so the boxes expected below start with
    // the add.
    EXPECT_EQ(m.list(), -1);
    EXPECT_EQ(m.add(), -1);
    EXPECT_EQ(m.update(), -1);
    EXPECT_EQ(m.remove(), -1);
    std::vector<std::string> own;
    // The bridge's warnings are told apart by their title; what remains are the master's boxes in
    // the order of the calls above.
    for (const auto& b : boxes_.shown())
        if (b.title != "SQLコマンド実行エラー") own.push_back(b.text);
    if (row().ownBoxes)
        EXPECT_EQ(own, (std::vector<std::string>{kAddBox, kUpdateBox, kDeleteBox}));
    else
        EXPECT_EQ(own, (std::vector<std::string>{kDeleteBox}));
}

// GoogleTest wants these names unique within an instantiation and made of letters, digits and
// underscores. The dialect can be left out because each instantiation below holds one dialect and
// carries its name as prefix.
std::string masterName(const ::testing::TestParamInfo<std::tuple<Dialect, MasterCase>>& info)
{
    return std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, Masters,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kMasters)),
                         masterName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, Masters,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kMasters)),
                         masterName);

using OwnColumns = RecordDbTest<Dialect>;

TEST_P(OwnColumns, ReasonKeepsItsFlagsAndListsThemTwice)
{
    Cls_Reason r;
    r.Code = "3001";
    r.Name = "棚卸";
    r.SendFlag = "1";
    r.UpdateFlag = "0";
    ASSERT_EQ(r.AddNew(), 1);
    // Both flags are swapped after the add, so a list that still showed the added values would
    // fail.
    r.SendFlag = "0";
    r.UpdateFlag = "1";
    ASSERT_EQ(r.Update(), 1);
    EXPECT_EQ(r.GetDatList(), 1);
    EXPECT_EQ(resultBytes(), platform::text::cp932("code\tname\tsendflag\tupdateflag\tsendflag\tupdateflag\r\n"
                                                   "3001\t棚卸\t0\t1\t0\t1\r\n"));
}

TEST_P(OwnColumns, PartnersWriteAllNineColumnsAndListThemInTheirOrder)
{
    Cls_Dest d;
    d.Code = "D1";
    d.Name = "東京倉庫";
    d.Person = "山田";
    d.Address = "東京都";
    d.PostNo = "1000001";
    d.Tel = "03";
    d.Fax = "04";
    d.Email = "a@b";
    d.Memo = "備考";
    ASSERT_EQ(d.AddNew(), 1);
    EXPECT_EQ(d.GetDatList(), 1);
    // Each field holds a different text, so two columns exchanged in the insert or the list would
    // show here. The post number comes before the address.
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"D1\t東京倉庫\t山田\t1000001\t東京都\t03\t04\ta@b\t備考"}));
    EXPECT_EQ(d.GetDestInfo(), 1);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"D1\t東京倉庫"}));
    // The host import reads 0 as "exists" and overwrites with Update.
    d.Name = "大阪倉庫";
    EXPECT_EQ(d.AddNew(), 0);
    EXPECT_EQ(d.Update(), 1);
    EXPECT_EQ(one("SELECT name FROM t_dest WHERE code = 'D1'"), "大阪倉庫");
}

TEST_P(OwnColumns, ClassRefusesATableNameThatIsNotAName)
{
    Cls_Class c;
    c.TableName = "t_class; DROP TABLE t_item";
    c.Code = "1";
    EXPECT_EQ(c.GetDatList(), -1);
    EXPECT_EQ(c.AddNew(), -1);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].title, "【Cls_Class.GetDatList】エラー・メッセージ");
    // The count can succeed only while t_item still exists, so it also shows that the second half
    // of the table name was not run.
    EXPECT_EQ(count("t_item"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, OwnColumns, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace masters
