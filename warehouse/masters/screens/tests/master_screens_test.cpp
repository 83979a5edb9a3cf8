// The seven master screens on both databases: their lists, what their
// dialogs store or refuse for each kind of input, the dialog's steps
// through the list, and the deletions each screen refuses.
#include "master_screens_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/kit/widget_text.h"

#include <QComboBox>
#include <QRadioButton>

namespace masters::screens {
namespace {

using namespace testing;
using kit::CodeNameDialog;
using kit::EditMode;
using platform::ui::Button;

// One screen: its form, the headers and hidden columns of its list, and a
// stored row to list.
struct ListCase {
    std::string name;
    std::string form;
    Texts headers;
    std::vector<int> hidden;
    std::string oneRow;
    bool prints;
};
WMS_CASE_PRINTS_NAME(ListCase)

const ListCase kLists[] = {
    {"Unit",
     kUnitGrid,
     {"No.", "単位コード", "単位名称"},
     {},
     "INSERT INTO t_unit (code, name) VALUES ('03', '個')",
     false},
    {"Class",
     kClassGrid,
     {"No.", "部品分類コード", "部品分類名称"},
     {},
     "INSERT INTO t_class (code, name) VALUES ('1', '板')",
     true},
    {"Dept",
     kDeptGrid,
     {"No.", "部品部門コード", "部品部門名称"},
     {},
     "INSERT INTO t_dept (code, name) VALUES ('A1', '組立')",
     false},
    {"Supply",
     kSupplyGrid,
     {"No.", "仕入先コード", "仕入先名称", "担当者名", "郵便番号", "住所", "電話番号", "FAX番号", "E-Mailアドレス",
      "備考"},
     {},
     "INSERT INTO t_supply (code) VALUES ('S1')",
     true},
    {"Dest",
     kDestGrid,
     {"No.", "出庫先コード", "出庫先名称", "担当者名", "郵便番号", "住所", "電話番号", "FAX番号", "E-Mailアドレス",
      "備考"},
     {},
     "INSERT INTO t_dest (code, name) VALUES ('D1', '北')",
     true},
    {"Reason",
     kReasonGrid,
     {"No.", "作業理由コード", "作業理由名称", "ホスト送信区分", "最終入出庫日更新区分", "ホスト送信区分",
      "最終入出庫日更新区分"},
     {5, 6},
     "INSERT INTO t_reason (code, name, sendflag, updateflag) VALUES ('101', '入庫', '1', '5')",
     true},
    {"User",
     kUserGrid,
     {"No.", "担当者ID", "担当者名", "パスワード", "権限"},
     {},
     "INSERT INTO t_person (id, name, password, userlevel) VALUES ('u1', '太郎', 'abc', '1')",
     true},
};

class MasterLists : public MasterScreenTest<std::tuple<Dialect, ListCase>> {
protected:
    const ListCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(MasterLists, HeadersHiddenColumnsAndCommandsOnAnEmptyTable)
{
    if (row().form == kUserGrid) db_->exec("DELETE FROM t_person");
    open(row().form);
    Texts headers;
    for (int c = 0; c < grid().cols(); ++c) headers.push_back(grid().textMatrix(0, c));
    EXPECT_EQ(headers, row().headers);
    for (int c = 0; c < grid().cols(); ++c)
        EXPECT_EQ(grid().colHidden(c), std::count(row().hidden.begin(), row().hidden.end(), c) == 1) << c;
    EXPECT_EQ(grid().colWidth(0), 800);
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(enabled("SCmd_Add"));
    EXPECT_FALSE(enabled("SCmd_Modify"));
    EXPECT_FALSE(enabled("SCmd_Del"));
    EXPECT_EQ(kit::Control<QPushButton>(*screen_, "SCmd_Print") != nullptr, row().prints);
    // Nothing opens or is deleted on an empty list; a print warns.
    screen_->SCmd_Modify_Click();
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(screen_->openDialog(), nullptr);
    if (row().prints) {
        screen_->SCmd_Print_Click();
        EXPECT_EQ(boxTexts(), Texts{"印刷対象データがありません！"});
    }
}

TEST_P(MasterLists, AFilledTableRestoresItsSavedWidths)
{
    db_->exec(row().oneRow);
    std::string widths;
    for (std::size_t c = 0; c < row().headers.size(); ++c) widths += (c ? "," : "") + std::to_string(600 + 15 * c);
    setSettings("[GridWidth]\r\n" + row().form + "=" + widths + "\r\n");
    open(row().form);
    EXPECT_GE(grid().rows(), 2);
    EXPECT_EQ(grid().textMatrix(1, 0), "1");
    for (int c = 0; c < grid().cols(); ++c) EXPECT_EQ(grid().colWidth(c), 600 + 15 * c) << c;
    EXPECT_TRUE(enabled("SCmd_Modify"));
    EXPECT_TRUE(enabled("SCmd_Del"));
    // The widths changed here are what the next opening restores.
    grid().setColWidth(1, 2000);
    screen_->close();
    open(row().form);
    EXPECT_EQ(grid().colWidth(1), 2000);
}

INSTANTIATE_TEST_SUITE_P(Screens, MasterLists, records::testing::onBothDatabases(kLists),
                         records::testing::DialectCaseName{});

TEST(MasterHeaders, ThePlantsWordsHeadThePartnerColumns)
{
    EXPECT_EQ(MasterSpecOf(kSupplyGrid).columns[0].wordKey, std::string("TXT_SUP"));
    EXPECT_EQ(MasterSpecOf(kDestGrid).columns[1].wordKey, std::string("TXT_DEST"));
    EXPECT_THROW(MasterSpecOf("Frm_NoSuchGrid"), std::logic_error);
}

const std::string kReasonsQuery = "SELECT code, name, sendflag, updateflag FROM t_reason ORDER BY code";

// Codes shown through their words, the stored flags and masks.
class MasterContents : public MasterScreenTest<Dialect> {};

TEST_P(MasterContents, ReasonFlagsAndUserLevelsShowAsWordsAndPasswordsAsMasks)
{
    db_->exec(
        "INSERT INTO t_reason (code, name, sendflag, updateflag) VALUES ('101', '入庫', '1', '0'), "
        "('201', '出庫', '5', '1')");
    open(kReasonGrid);
    EXPECT_EQ(column(3), (Texts{"する", "5"}));
    EXPECT_EQ(column(4), (Texts{"しない", "する"}));
    EXPECT_EQ(column(5), (Texts{"1", "5"}));
    db_->exec("DELETE FROM t_person");
    db_->exec(
        "INSERT INTO t_person (id, name, password, userlevel) VALUES ('a', '甲', 'secret', '0'), "
        "('b', '乙', '', '1'), ('c', '丙', 'x', '7')");
    open(kUserGrid);
    EXPECT_EQ(column(3), (Texts{"******", "", "*"}));
    EXPECT_EQ(column(4), (Texts{"管理権限", "一般権限", "7"}));
    for (int r = 1; r < grid().rows(); ++r)
        for (int c = 0; c < grid().cols(); ++c) {
            EXPECT_EQ(grid().textMatrix(r, c).find("secret"), std::string::npos);
            EXPECT_EQ(grid().cellData(r, c).find("secret"), std::string::npos);
        }
}

TEST_P(MasterContents, AReasonWithAnUnknownFlagCountsAsChangedAndAsksForAFlag)
{
    db_->exec("INSERT INTO t_reason (code, name, sendflag, updateflag) VALUES ('201', '出庫', '5', '1')");
    open(kReasonGrid);
    boxes_.then(Button::Ok);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](CodeNameDialog& d) {
                 EXPECT_EQ(d.control<QComboBox>("cmb_SendFlag").currentIndex(), 0) << "the empty item";
                 EXPECT_EQ(d.control<QComboBox>("cmb_UpdFlag").currentIndex(), 2);
                 EXPECT_TRUE(d.IsDataChanged()) << "the row counts as changed at once";
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::FieldRefused);
                 d.control<QComboBox>("cmb_SendFlag").setCurrentIndex(1);
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
             });
    EXPECT_EQ(boxTexts(), Texts{"必須なデータを入力してください。"});
    EXPECT_EQ(oracle(kReasonsQuery), (Rows{{"201", "出庫", "0", "1"}}));
    EXPECT_EQ(column(3), Texts{"しない"});
    EXPECT_EQ(column(5), Texts{"0"});
}

INSTANTIATE_TEST_SUITE_P(Dialects, MasterContents, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

// One entry typed into a member's dialog opened for adding: the boxes'
// texts (a list box by its item number), what is stored before, the
// messages shown word for word and the table read back.
struct EntryCase {
    std::string name;
    std::string form;
    std::string before;  // a statement run first ("" for none)
    std::vector<std::pair<std::string, std::string>> inputs;
    Texts messages;
    std::string query;
    Rows stored;
};
WMS_CASE_PRINTS_NAME(EntryCase)

const std::string kUnits = "SELECT code, name FROM t_unit ORDER BY code";
const std::string kSupplies = "SELECT code, name, person, address, memo FROM t_supply ORDER BY code";
const std::string kDests = "SELECT code, name FROM t_dest ORDER BY code";
const std::string& kReasons = kReasonsQuery;
const std::string kUsers = "SELECT id, name, password, userlevel FROM t_person WHERE id <> 'admin' ORDER BY id";

const EntryCase kEntries[] = {
    {"UnitEmptyCode",
     kUnitGrid,
     "",
     {{"edt_Code", ""}, {"edt_UnitName", "箱"}},
     {"必須なデータを入力してください。"},
     kUnits,
     {}},
    {"UnitEmptyName",
     kUnitGrid,
     "",
     {{"edt_Code", "15"}, {"edt_UnitName", "   "}},
     {"必須なデータを入力してください。"},
     kUnits,
     {}},
    {"Unit01IsGrams", kUnitGrid, "", {{"edt_Code", "01"}, {"edt_UnitName", "箱"}}, {}, kUnits, {{"01", "g"}}},
    {"Unit02IsKilograms", kUnitGrid, "", {{"edt_Code", "02"}, {"edt_UnitName", "x"}}, {}, kUnits, {{"02", "Kg"}}},
    {"UnitPastedFullWidthCode",
     kUnitGrid,
     "",
     {{"edt_Code", "１２"}, {"edt_UnitName", "箱"}},
     {"半角数字を入力してください。"},
     kUnits,
     {}},
    {"UnitDuplicateCode",
     kUnitGrid,
     "INSERT INTO t_unit (code, name) VALUES ('15', '元')",
     {{"edt_Code", "15"}, {"edt_UnitName", "新"}},
     {"データが既に存在しています。確認してください。"},
     kUnits,
     {{"15", "元"}}},
    {"UnitNameOneByteTooLong",
     kUnitGrid,
     "",
     {{"edt_Code", "15"}, {"edt_UnitName", "一二三四五六七八九十a"}},
     {"データ追加中エラーが発生しました！"},
     kUnits,
     {}},
    {"ClassLetterCodeIsNoNumber",
     kClassGrid,
     "",
     {{"edt_Code", "A1"}, {"edt_ClassName", "板"}},
     {"半角数字を入力してください。"},
     "SELECT code, name FROM t_class",
     {}},
    {"SupplyPastedFullWidthCode",
     kSupplyGrid,
     "",
     {{"edt_Code", "Ｓ1"}, {"edt_Name", "北"}},
     {"半角数字を入力してください。"},
     kSupplies,
     {}},
    {"SupplyQuotesTrimmedNameKeptMemo",
     kSupplyGrid,
     "",
     {{"edt_Code", "S1"},
      {"edt_Name", "  O'Neil \"北\"  "},
      {"edt_Person", " 佐藤 "},
      {"edt_Address", "1-2 \"A\","},
      {"edt_Memo", " 'memo' "}},
     {},
     kSupplies,
     {{"S1", "O'Neil \"北\"", "佐藤", "1-2 \"A\",", " 'memo' "}}},
    {"SupplyOnlyACode", kSupplyGrid, "", {{"edt_Code", "S2"}}, {}, kSupplies, {{"S2", "", "", "", ""}}},
    {"SupplyDuplicateCode",
     kSupplyGrid,
     "INSERT INTO t_supply (code, name) VALUES ('S1', '元')",
     {{"edt_Code", "S1"}, {"edt_Name", "新"}},
     {"【仕入先】コード：「S1」が既に存在します。"},
     "SELECT code, name FROM t_supply",
     {{"S1", "元"}}},
    {"DestFullWidthCodeIsStored",
     kDestGrid,
     "",
     {{"edt_Code", "Ｄ1"}, {"edt_Name", "南"}},
     {},
     kDests,
     {{"Ｄ1", "南"}}},
    {"DestDuplicateCode",
     kDestGrid,
     "INSERT INTO t_dest (code, name) VALUES ('D1', '元')",
     {{"edt_Code", "D1"}, {"edt_Name", "新"}},
     {"【出庫先】コード：「D1」が既に存在します。"},
     kDests,
     {{"D1", "元"}}},
    {"ReasonWithoutFlags",
     kReasonGrid,
     "",
     {{"edt_Code", "101"}, {"edt_ReasonName", "入庫"}},
     {"必須なデータを入力してください。"},
     kReasons,
     {}},
    {"ReasonWithFlags",
     kReasonGrid,
     "",
     {{"edt_Code", "101"}, {"edt_ReasonName", "入庫 "}, {"cmb_SendFlag", "2"}, {"cmb_UpdFlag", "1"}},
     {},
     kReasons,
     {{"101", "入庫", "1", "0"}}},
    {"UserEmptyNameAndPassword", kUserGrid, "", {{"edt_UserID", "u1"}}, {}, kUsers, {{"u1", "", "", "1"}}},
    {"UserDoubleBytePassword",
     kUserGrid,
     "",
     {{"edt_UserID", "u1"}, {"edt_UserPSW", "ｐａｓｓ"}},
     {"半角文字だけを入力してください。"},
     kUsers,
     {}},
    {"UserDuplicateId",
     kUserGrid,
     "INSERT INTO t_person (id, name, password, userlevel) VALUES ('u1', '元', 'p', '1')",
     {{"edt_UserID", "u1"}, {"edt_UserName", "新"}},
     {"データが既に存在しています。確認してください。"},
     kUsers,
     {{"u1", "元", "p", "1"}}},
};

class MasterEntries : public MasterScreenTest<std::tuple<Dialect, EntryCase>> {
protected:
    const EntryCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(MasterEntries, StoresOrRefusesWithTheMessage)
{
    if (!row().before.empty()) db_->exec(row().before);
    open(row().form);
    const int rowsBefore = grid().rows();
    CodeNameDialog::SaveOutcome outcome{};
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](CodeNameDialog& d) {
                 for (const auto& [box, text] : row().inputs) {
                     if (auto* combo = kit::Control<QComboBox>(d, box))
                         combo->setCurrentIndex(std::stoi(text));
                     else
                         d.control<QLineEdit>(box).setText(kit::qs(text));
                 }
                 outcome = d.SCmd_Confirm_Click();
             });
    EXPECT_EQ(boxTexts(), row().messages);
    EXPECT_EQ(oracle(row().query), row().stored);
    const bool saved = row().messages.empty();
    if (saved)
        EXPECT_EQ(outcome, CodeNameDialog::SaveOutcome::Saved);
    else
        EXPECT_NE(outcome, CodeNameDialog::SaveOutcome::Saved);
    EXPECT_EQ(grid().rows(), rowsBefore + (saved ? 1 : 0)) << "a refused entry leaves no row behind";
    if (saved) {
        // The grid shows what was stored, the name trimmed.
        const Rows& stored = row().stored;
        EXPECT_EQ(grid().textMatrix(grid().rows() - 1, 1), stored.back()[0]);
        EXPECT_EQ(grid().textMatrix(grid().rows() - 1, 2), stored.back()[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Members, MasterEntries, records::testing::onBothDatabases(kEntries),
                         records::testing::DialectCaseName{});

// Steps of the unit dialog over a list of 01 and 05: what the dialog and
// the grid show afterwards.
struct StepCase {
    std::string name;
    bool emptyList;
    bool add;  // opened by Add; else Modify on openRow
    int openRow;
    std::function<void(CodeNameDialog&, const platform::testing::TestDatabase&)> steps;
    std::vector<std::optional<Button>> answers;
    int row;
    EditMode mode;
    bool before, next, confirm;
    Texts codes;  // the grid's column 1 with the dialog still open
    Texts messages;
};
WMS_CASE_PRINTS_NAME(StepCase)

void type(CodeNameDialog& d, const char* code, const char* name)
{
    if (code) d.box("Code").setText(code);
    d.box("Name").setText(name);
}

const StepCase kSteps[] = {
    {"AddIntoAnEmptyListThenBack",
     true,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         EXPECT_FALSE(d.control<QPushButton>("SCmd_Before").isEnabled());
         type(d, "11", "袋");
         d.SCmd_Confirm_Click();
         d.SCmd_Before_Click();
     },
     {},
     1,
     EditMode::Modify,
     false,
     true,
     false,
     {"11"},
     {}},
    {"PreviousFromANewRowAnsweredYes",
     false,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         type(d, "13", "缶");
         d.SCmd_Before_Click();
     },
     {Button::Yes},
     3,
     EditMode::Modify,
     true,
     true,
     false,
     {"01", "05", "13"},
     {"データが変更されています。保存しますか？"}},
    {"PreviousFromANewRowAnsweredNo",
     false,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         type(d, "13", "缶");
         d.SCmd_Before_Click();
     },
     {Button::No},
     2,
     EditMode::Modify,
     true,
     true,
     false,
     {"01", "05"},
     {"データが変更されています。保存しますか？"}},
    {"PreviousFromANewRowCancelled",
     false,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         type(d, "13", "缶");
         d.SCmd_Before_Click();
     },
     {Button::Cancel},
     3,
     EditMode::Add,
     true,
     false,
     true,
     {"01", "05", ""},
     {"データが変更されています。保存しますか？"}},
    {"PreviousAfterARefusedSaveStays",
     false,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         type(d, "05", "重複");
         d.SCmd_Before_Click();
     },
     {Button::Yes, Button::Ok},
     3,
     EditMode::Add,
     true,
     false,
     true,
     {"01", "05", ""},
     {"データが変更されています。保存しますか？", "データが既に存在しています。確認してください。"}},
    {"NextAfterARefusedSaveStays",
     false,
     false,
     1,
     [](CodeNameDialog& d, const platform::testing::TestDatabase& db) {
         // Unit 01 keeps its fixed name; 05 is changed after another
         // program removed it.
         d.SCmd_Next_Click();
         db.exec("DELETE FROM t_unit WHERE code = '05'");
         type(d, nullptr, "変更");
         d.SCmd_Next_Click();
         EXPECT_EQ(d.box("Name").text(), QString("変更")) << "the edit is kept";
     },
     {Button::Yes, Button::Ok},
     2,
     EditMode::Modify,
     true,
     true,
     true,
     {"01", "05"},
     {"データが変更されています。保存しますか？", kit::kRecordGone}},
    {"NextOnTheLastRowStartsANewEntry",
     false,
     false,
     2,
     [](CodeNameDialog& d, auto&) {
         d.SCmd_Next_Click();
         EXPECT_TRUE(d.box("Code").isEnabled());
         EXPECT_TRUE(d.box("Code").text().isEmpty());
         EXPECT_EQ(d.focusWidget(), &d.box("Code")) << "the focus is in the code box";
     },
     {},
     3,
     EditMode::Add,
     true,
     false,
     false,
     {"01", "05", ""},
     {}},
    {"TheFixedUnitsLockTheirName",
     false,
     false,
     1,
     [](CodeNameDialog& d, auto&) {
         EXPECT_FALSE(d.box("Name").isEnabled());
         d.SCmd_Next_Click();
         EXPECT_TRUE(d.box("Name").isEnabled());
     },
     {},
     2,
     EditMode::Modify,
     true,
     true,
     false,
     {"01", "05"},
     {}},
    {"TypingAFixedCodeLocksTheNameAtOnce",
     false,
     true,
     0,
     [](CodeNameDialog& d, auto&) {
         QLineEdit& name = d.box("Name");
         name.setText("箱");
         QTest::keyClicks(&d.box("Code"), "02");
         EXPECT_FALSE(name.isEnabled()) << "locked as soon as the code is typed";
         EXPECT_EQ(name.text(), QString("Kg")) << "the name it will be saved with";
         QTest::keyClick(&d.box("Code"), Qt::Key_Backspace);
         EXPECT_TRUE(name.isEnabled());
         EXPECT_TRUE(name.text().isEmpty());
         QTest::keyClicks(&d.box("Code"), "7");
         EXPECT_TRUE(name.isEnabled()) << "07 has a name of its own";
         QTest::keyClick(&d.box("Code"), Qt::Key_Backspace);
         QTest::keyClicks(&d.box("Code"), "2");
         EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
         EXPECT_TRUE(name.isEnabled()) << "the next new entry opens the box";
     },
     {},
     4,
     EditMode::Add,
     true,
     false,
     false,
     {"01", "05", "02", ""},
     {}},
};

class MasterSteps : public MasterScreenTest<std::tuple<Dialect, StepCase>> {
protected:
    const StepCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(MasterSteps, RowModeCommandsAndGrid)
{
    if (!row().emptyList) db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('05', '箱')");
    open(kUnitGrid);
    for (const auto& a : row().answers) boxes_.then(a);
    inDialog(
        [&] {
            if (row().add) {
                screen_->SCmd_Add_Click();
            } else {
                grid().setRow(row().openRow);
                screen_->SCmd_Modify_Click();
            }
        },
        [&](CodeNameDialog& d) {
            row().steps(d, *db_);
            EXPECT_EQ(grid().row(), row().row);
            EXPECT_EQ(d.mode(), row().mode);
            EXPECT_EQ(d.control<QPushButton>("SCmd_Before").isEnabled(), row().before);
            EXPECT_EQ(d.control<QPushButton>("SCmd_Next").isEnabled(), row().next);
            EXPECT_EQ(d.control<QPushButton>("SCmd_Confirm").isEnabled(), row().confirm);
            EXPECT_EQ(column(1), row().codes);
        });
    EXPECT_EQ(boxTexts(), row().messages);
    EXPECT_EQ(column(0).size(), column(1).size());
    for (const std::string& code : column(1)) EXPECT_FALSE(code.empty()) << "closing removes the new row";
}

TEST_P(MasterSteps, EscWithEditsClosesWithoutAQuestion)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('05', '箱')");
    open(kUnitGrid);
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](CodeNameDialog& d) {
                 type(d, "17", "瓶");
                 QTest::keyClick(&d.box("Name"), Qt::Key_Escape);
                 EXPECT_FALSE(d.isVisible());
             });
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(column(1), (Texts{"01", "05"}));
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(oracle(kUnits), (Rows{{"01", "g"}, {"05", "箱"}}));
}

INSTANTIATE_TEST_SUITE_P(Unit, MasterSteps, records::testing::onBothDatabases(kSteps),
                         records::testing::DialectCaseName{});

class MasterDeletes : public MasterScreenTest<Dialect> {
protected:
    void selectAll()
    {
        for (int r = 1; r < grid().rows(); ++r) grid().setSelected(r, true);
    }
};

TEST_P(MasterDeletes, ReasonsAndDestinationsInUseStayAndAreCounted)
{
    db_->exec(
        "INSERT INTO t_reason (code, name, sendflag, updateflag) VALUES ('101', 'a', '0', '0'), "
        "('102', 'b', '0', '0'), ('201', 'c', '0', '0')");
    db_->exec("INSERT INTO t_history (reason_code) VALUES ('101')");
    db_->exec("INSERT INTO t_output_detail (reason_code, dest_code) VALUES ('201', 'D2')");
    open(kReasonGrid);
    selectAll();
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts(),
              (Texts{"指定したデータを削除します、よろしいですか？", "他の部分に使われているので、2削除できません。"}));
    EXPECT_EQ(column(1), (Texts{"101", "201"}));
    EXPECT_EQ(column(0), (Texts{"1", "2"}));
    EXPECT_EQ(oracle("SELECT code FROM t_reason ORDER BY code"), (Rows{{"101"}, {"201"}}));

    db_->exec("INSERT INTO t_dest (code) VALUES ('D1'), ('D2')");
    open(kDestGrid);
    selectAll();
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts().back(), "他の部分に使われているので、1削除できません。");
    EXPECT_EQ(oracle("SELECT code FROM t_dest"), (Rows{{"D2"}}));
}

TEST_P(MasterDeletes, TheLoggedInUserStaysAndTheOthersGo)
{
    db_->exec("DELETE FROM t_person");
    db_->exec(
        "INSERT INTO t_person (id, name, password, userlevel) VALUES ('admin', '管理者', 'a', '0'), "
        "('u1', '一', '', '1'), ('u2', '二', '', '1')");
    open(kUserGrid);
    selectAll();
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts(),
              (Texts{"指定したデータを削除します、よろしいですか？", "カレントユーザーを削除できません！"}));
    EXPECT_EQ(column(1), Texts{"admin"});
    EXPECT_EQ(oracle("SELECT id FROM t_person"), Rows{{"admin"}});
}

TEST_P(MasterDeletes, TheLastAdministratorIsNeitherDeletedNorDemoted)
{
    db_->exec("DELETE FROM t_person");
    db_->exec(
        "INSERT INTO t_person (id, name, password, userlevel) VALUES ('boss', '長', 'a', '0'), "
        "('u1', '一', 'b', '1')");
    users::loginUser() = {"u1", "一", "1"};
    open(kUserGrid);
    selectAll();
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    screen_->SCmd_Del_Click();
    // Bottom-up: the logged-in user is refused and the walk goes on; the
    // last administrator's refusal ends it.
    EXPECT_EQ(boxTexts(), (Texts{"指定したデータを削除します、よろしいですか？", "カレントユーザーを削除できません！",
                                 "最後の管理者は削除できません！"}));
    EXPECT_EQ(column(1), (Texts{"boss", "u1"}));
    grid().setRow(1);
    boxes_.then(Button::Ok);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](CodeNameDialog& d) {
                 EXPECT_TRUE(d.control<QRadioButton>("Opt_UserMng").isChecked());
                 d.control<QRadioButton>("Opt_Usually").setChecked(true);
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::RecordRefused);
             });
    EXPECT_EQ(boxTexts().back(), "管理者が一人もいなくなるため、権限を変更できません！");
    EXPECT_EQ(grid().textMatrix(1, 4), "管理権限");
    EXPECT_EQ(oracle("SELECT id, userlevel FROM t_person ORDER BY id"), (Rows{{"boss", "0"}, {"u1", "1"}}));
}

TEST_P(MasterDeletes, AnUntouchedPasswordIsKeptAndATypedOneStored)
{
    db_->exec("INSERT INTO t_person (id, name, password, userlevel) VALUES ('u1', '一', 'pw1', '1')");
    open(kUserGrid);
    grid().setRow(grid().rows() - 1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](CodeNameDialog& d) {
                 EXPECT_NE(d.box("Password").text(), QString("pw1")) << "the dialog never reads the password";
                 d.box("UserName").setText("一郎");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
             });
    EXPECT_EQ(oracle("SELECT name, password FROM t_person WHERE id = 'u1'"), (Rows{{"一郎", "pw1"}}));
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](CodeNameDialog& d) {
                 QLineEdit& password = d.box("Password");
                 password.selectAll();
                 QTest::keyClicks(&password, "new2");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
             });
    EXPECT_EQ(oracle("SELECT password FROM t_person WHERE id = 'u1'"), Rows{{"new2"}});
    EXPECT_EQ(grid().textMatrix(grid().rows() - 1, 3), "****");
}

INSTANTIATE_TEST_SUITE_P(Dialects, MasterDeletes, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace masters::screens
