// The user record on both databases: the login checks, the list without
// passwords, adding, changing and deleting, and the last administrator.
#include "frame_fixture.h"

#include "platform/test_cases.h"
#include "warehouse/users/person.h"

#include <gtest/gtest.h>

namespace users {
namespace {

using namespace frame::testing;
using platform::testing::readFile;

// Seeds five users for either database. The base depends on a template parameter, so its members
// have to be named through using or this->.
template <class Param>
class PersonTest : public FrameDbTest<Param> {
protected:
    using FrameDbTest<Param>::db_;
    void SetUp() override
    {
        FrameDbTest<Param>::SetUp();
        // Without a database there is nothing to seed or connect to.
        if (!db_) return;
        // This is the only row of level '0', which the last-administrator tests rely on. The
        // others add an empty password, a NULL one and a level that has no name.
        db_->exec("INSERT INTO t_person VALUES ('admin', '管理者', 'Secret1', '0')");
        db_->exec("INSERT INTO t_person VALUES ('u1', '一般太郎', 'pw', '1')");
        db_->exec("INSERT INTO t_person VALUES ('nopw', '空', '', '1')");
        db_->exec("INSERT INTO t_person VALUES ('nullpw', 'ヌル', NULL, '1')");
        db_->exec("INSERT INTO t_person VALUES ('odd', '変', 'x', '7')");
        this->connect();
    }
    static std::string resultFile() { return frame::program().paths.queryResultFile; }
    std::string row(const std::string& id) const
    {
        auto rows = db_->query("SELECT name, password, userlevel FROM t_person WHERE id = '" + id + "'");
        if (rows.empty()) return "<none>";
        return rows[0][0] + "|" + rows[0][1] + "|" + rows[0][2];
    }
};

// One login attempt with the results of the three calls. The level is looked up by id alone, so a
// wrong password for u1 still expects "1" while check is 0 and info is empty.
struct LoginCase {
    std::string name;
    std::string id, password;
    std::int32_t check;
    std::string level, info;
};
WMS_CASE_PRINTS_NAME(LoginCase)

const LoginCase kLogins[] = {
    {"Administrator", "admin", "Secret1", 1, "0", "管理者"},
    {"GeneralUser", "u1", "pw", 1, "1", "一般太郎"},
    {"WrongPassword", "u1", "PW", 0, "1", ""},
    {"PasswordWithTrailingBlank", "u1", "pw ", 0, "1", ""},
    {"UnknownUser", "ghost", "pw", 0, "", ""},
    {"EmptyPasswordStoredEmpty", "nopw", "", 1, "1", "空"},
    {"EmptyPasswordStoredNull", "nullpw", "", 1, "1", "ヌル"},
    {"EmptyPasswordForUserWithOne", "admin", "", 0, "0", ""},
    {"UnknownLevelAsStored", "odd", "x", 1, "7", "変"},
    {"QuoteInIdIsOnlyAValue", "admin' OR '1'='1", "x' OR '1'='1", 0, "", ""},
};

class Login : public PersonTest<std::tuple<Dialect, LoginCase>> {};

TEST_P(Login, ChecksInTheLoginScreensOrder)
{
    const LoginCase& c = std::get<1>(GetParam());
    Cls_Person p;
    p.UserId = c.id;
    p.Password = c.password;
    EXPECT_EQ(p.CheckUser(), c.check);
    EXPECT_EQ(p.GetPri(), c.level);
    EXPECT_EQ(p.GetUserInfo(), c.info);
    // A refused login is an ordinary answer: it shows no box and writes no log line.
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(log_.lines.empty());
}

// Two dialects times ten logins give twenty tests.
INSTANTIATE_TEST_SUITE_P(Databases, Login,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kLogins)),
                         dialectAndCaseName);

TEST(PersonLevels, OnlyTheAdministratorCodeIsAnAdministrator)
{
    EXPECT_TRUE(IsAdministrator("0"));
    // The level is compared as exact text, so " 0" and "00" do not count as the administrator
    // code, though they would as numbers.
    for (const char* level : {"1", "", "2", "7", " 0", "00", "A"}) EXPECT_FALSE(IsAdministrator(level)) << level;
    EXPECT_EQ(UserLevelText("0"), "管理権限");
    EXPECT_EQ(UserLevelText("1"), "一般権限");
    EXPECT_EQ(UserLevelText("7"), "7");
}

class PersonOnBoth : public PersonTest<Dialect> {};

// The mask has one star per character, so the seven of Secret1 become seven stars. Empty and NULL
// passwords both leave an empty field, seen as two tabs in a row.
TEST_P(PersonOnBoth, ListMasksPasswordsInTheResultFile)
{
    Cls_Person p;
    EXPECT_EQ(p.GetDatList(), 5);
    // The file is converted to UTF-8 first, so that the Japanese names can be found with the
    // literals of this source.
    const std::string file = platform::text::utf8(readFile(resultFile()));
    EXPECT_EQ(file.find("Secret1"), std::string::npos) << file;
    EXPECT_NE(file.find("admin\t管理者\t*******\t0"), std::string::npos) << file;
    EXPECT_NE(file.find("nopw\t空\t\t1"), std::string::npos) << file;
    EXPECT_NE(file.find("nullpw\tヌル\t\t1"), std::string::npos) << file;
    // Ordered by id as text.
    EXPECT_LT(file.find("admin\t"), file.find("nopw\t"));
    EXPECT_LT(file.find("odd\t"), file.find("u1\t"));
}

TEST_P(PersonOnBoth, ListOfAnEmptyTableIsTheHeaderAlone)
{
    db_->exec("DELETE FROM t_person");
    Cls_Person p;
    // The header line is in the file but is not counted in the result.
    EXPECT_EQ(p.GetDatList(), 0);
    EXPECT_EQ(readFile(resultFile()), "id\tname\tpassword\tuserlevel\r\n");
}

TEST_P(PersonOnBoth, AddNewRefusesAnExistingIdWithTheWarning)
{
    Cls_Person p;
    p.UserId = "u1";
    p.UserName = "別人";
    p.Password = "zz";
    p.PRI = "0";
    boxes_.then(std::nullopt);
    EXPECT_EQ(p.AddNew(), 0);
    EXPECT_TRUE(p.ItemExist);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "データが既に存在しています。確認してください。");
    EXPECT_EQ(row("u1"), "一般太郎|pw|1");

    // The same object is used again, so PRI is still "0" from the refused attempt. That is why the
    // new row reads "||0".
    p.UserId = "new";
    p.UserName = "";
    p.Password = "";
    EXPECT_EQ(p.AddNew(), 1);
    EXPECT_TRUE(p.ItemExist) << "only the caller resets it";
    EXPECT_EQ(row("new"), "||0");
}

TEST_P(PersonOnBoth, UpdateChangesTheRowOrKeepsThePassword)
{
    Cls_Person p;
    p.UserId = "u1";
    p.UserName = "改名";
    p.Password = "neu";
    // Raising u1 and lowering it again below is allowed because admin keeps level '0' all the
    // while.
    p.PRI = "0";
    EXPECT_EQ(p.Update(), 1);
    EXPECT_EQ(row("u1"), "改名|neu|0");
    p.KeepPassword = true;
    // The emptied field shows that it is not written: the row must still hold "neu".
    p.Password = "";
    p.PRI = "1";
    EXPECT_EQ(p.Update(), 1);
    EXPECT_EQ(row("u1"), "改名|neu|1");
    // Updating an id that does not exist returns 1 and must not create the row.
    p.UserId = "gone";
    EXPECT_EQ(p.Update(), 1);
    EXPECT_EQ(row("gone"), "<none>");
}

TEST_P(PersonOnBoth, TheLastAdministratorStays)
{
    Cls_Person p;
    p.UserId = "admin";
    p.UserName = "管理者";
    p.Password = "Secret1";
    p.PRI = "1";
    boxes_.then(std::nullopt).then(std::nullopt);
    // Update answers its refusal with -1 and Delete with 0, so a caller cannot test both in the
    // same way.
    EXPECT_EQ(p.Update(), -1);
    EXPECT_EQ(p.Delete(), 0);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, "管理者が一人もいなくなるため、権限を変更できません！");
    EXPECT_EQ(boxes_.shown()[1].text, "最後の管理者は削除できません！");
    EXPECT_EQ(row("admin"), "管理者|Secret1|0");

    // With a second administrator either may go.
    db_->exec("UPDATE t_person SET userlevel = '0' WHERE id = 'u1'");
    // The fields are unchanged since the refused call. Only the second administrator makes the
    // same update pass.
    EXPECT_EQ(p.Update(), 1);
    EXPECT_EQ(row("admin"), "管理者|Secret1|1");
    p.UserId = "u1";
    EXPECT_EQ(p.Delete(), 0) << "u1 is now the only administrator";
    p.UserId = "admin";
    // admin was lowered to level 1 above, so deleting it no longer takes away the last
    // administrator.
    EXPECT_EQ(p.Delete(), 1);
    EXPECT_EQ(p.RowsChanged, 1);
    EXPECT_EQ(row("admin"), "<none>");
    p.UserId = "admin";
    EXPECT_EQ(p.Delete(), 1) << "a missing row deletes nothing and succeeds";
    EXPECT_EQ(p.RowsChanged, 0) << "and says it changed nothing";
    p.PRI = "1";
    EXPECT_EQ(p.Update(), 1);
    EXPECT_EQ(p.RowsChanged, 0) << "an update of a user removed meanwhile saves nothing";
}

TEST_P(PersonOnBoth, DelCheckRefusesOnlyTheLoggedInUser)
{
    Cls_Person p;
    p.UserId = "u1";
    p.GetUserId = "u1";
    EXPECT_EQ(p.DelCheck(), -1);
    p.GetUserId = "admin";
    EXPECT_EQ(p.DelCheck(), 1);
    // Equal ids alone are not enough for a refusal: no row has this id, so the result is 1.
    p.UserId = p.GetUserId = "ghost";
    EXPECT_EQ(p.DelCheck(), 1);
}

// Dropping the table makes every statement fail. The empty level and name then read like those of
// an unknown user, while CheckUser tells the failure apart with -1.
TEST_P(PersonOnBoth, FailedLookUpsRefuseWithoutAPassword)
{
    db_->exec("DROP TABLE t_person");
    Cls_Person p;
    p.UserId = "admin";
    p.Password = "Secret1";
    EXPECT_EQ(p.CheckUser(), -1);
    EXPECT_EQ(p.GetPri(), "");
    EXPECT_EQ(p.GetUserInfo(), "");
    EXPECT_EQ(p.DelCheck(), 1);
    ASSERT_FALSE(log_.lines.empty());
    // The failed statements are logged, and the password bound to them must not show in any line.
    for (const auto& l : log_.lines) EXPECT_EQ(l.text.find("Secret1"), std::string::npos) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Databases, PersonOnBoth, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A fault inside an operation (here the task log throwing once, on the
// failed statement's line) answers the operation's failure: a 0 would read
// as "the id exists" or "refused" and hide it.
struct FaultCase {
    std::string name;
    std::int32_t (Cls_Person::*operation)();
};
WMS_CASE_PRINTS_NAME(FaultCase)

const FaultCase kFaults[] = {
    {"GetDatList", &Cls_Person::GetDatList}, {"AddNew", &Cls_Person::AddNew},       {"Update", &Cls_Person::Update},
    {"Delete", &Cls_Person::Delete},         {"CheckUser", &Cls_Person::CheckUser},
};

class PersonFaults : public PersonTest<std::tuple<Dialect, FaultCase>> {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // The missing table makes the first statement fail and so write the log line on which the
        // sink throws.
        if (db_) db_->exec("DROP TABLE t_person");
    }
};

TEST_P(PersonFaults, AnswerTheFailure)
{
    const FaultCase& c = std::get<1>(GetParam());
    bool thrown = false;
    frame::SetLogSink([&](const std::string&, const std::string&) -> int {
        // exchange returns the old value, so only the first line throws. Later ones are accepted,
        // including any written while the fault itself is reported.
        if (!std::exchange(thrown, true)) throw std::runtime_error("task log failed");
        return 0;
    });
    Cls_Person p;
    p.UserId = "admin";
    // With the administrator level Update skips the last-administrator look-up, so the statement
    // that fails is the update itself.
    p.PRI = "0";
    EXPECT_EQ((p.*c.operation)(), -1);
    // Without this an operation that failed without reaching the log would pass as well.
    EXPECT_TRUE(thrown);
    ASSERT_FALSE(boxes_.shown().empty());
    // The title holds the name that the operation passes to guarded, so the two must stay the
    // same.
    EXPECT_EQ(boxes_.shown().back().title, "【Cls_Person." + c.name + "】エラー・メッセージ");
}

INSTANTIATE_TEST_SUITE_P(Databases, PersonFaults,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kFaults)),
                         dialectAndCaseName);

}  // namespace
}  // namespace users
