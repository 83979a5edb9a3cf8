// The database-link dialog: links read back, the answer files of the
// bridge, and the conversation with the real bridge on the test run's
// SQLite and PostgreSQL data sources: the sources as odbcinst lists them,
// tables, a typed link, the back button, failures and the header's bytes.
#include "format_dialogs_env.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include "dbbridge/YvDrODBC.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace designer::testing {
namespace {

using dialogs::OdbcTable;
using platform::testing::Dialect;

// A result of nullopt means that the text is no ODBC link at all, such as a path or nothing. A
// link whose table is missing is still a link, with an empty table name.
struct LinkTextCase {
    const char* name;
    std::string text;
    std::optional<OdbcTable> parsed;
};
WMS_CASE_PRINTS_NAME(LinkTextCase)

class LinkTexts : public ::testing::TestWithParam<LinkTextCase> {};

TEST_P(LinkTexts, OdbcLinksReadBack)
{
    EXPECT_EQ(dialogs::parseOdbcLink(GetParam().text), GetParam().parsed);
    // Links with a table are also written out and read again. "[src]  a b" loses one blank after
    // the bracket and keeps the other, giving the table " a b", which the round trip must bring
    // back unchanged. The case without a table is read one way only.
    if (GetParam().parsed && !GetParam().parsed->table.empty()) {
        EXPECT_EQ(dialogs::parseOdbcLink(dialogs::odbcLinkText(*GetParam().parsed)), GetParam().parsed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkTexts,
                         ::testing::Values(LinkTextCase{"SourceAndTable", "[src] tab", OdbcTable{"src", "tab"}},
                                           LinkTextCase{"OwnerAndTable", "[wms_pg] public.items",
                                                        OdbcTable{"wms_pg", "public.items"}},
                                           LinkTextCase{"NoBlankBehindTheBracket", "[src]tab", OdbcTable{"src", "tab"}},
                                           LinkTextCase{"BlanksInsideTheTable", "[src]  a b", OdbcTable{"src", " a b"}},
                                           LinkTextCase{"NoClosingBracket", "[src", OdbcTable{"src", ""}},
                                           LinkTextCase{"TableFile", "/data/items.dbs", std::nullopt},
                                           LinkTextCase{"Empty", "", std::nullopt}),
                         platform::testing::CaseName{});

TEST(LinkTexts, SourceNameIsTheTextBeforeTheLastBracket)
{
    // The driver stands in the last pair of brackets, and the blank before it goes too. A source
    // name may hold brackets itself, as "shop [a]" does.
    EXPECT_EQ(dialogs::sourceOfLine("wms_pg [PostgreSQL Unicode]"), "wms_pg");
    EXPECT_EQ(dialogs::sourceOfLine("shop [a] [SQLite3]"), "shop [a]");
    EXPECT_EQ(dialogs::sourceOfLine("plain"), "plain");
}

TEST(AnswerFiles, LinesWithoutEndsAndCut)
{
    platform::testing::TempDir dir;
    // Four lines go in and three come out: the empty one is dropped, and the one of 4100
    // characters is cut to 4000 without its remainder turning up as a line of its own. Endings
    // with and without a carriage return are both stripped.
    platform::testing::writeFile(dir / "answer.txt", "one [a]\r\n\r\n" + std::string(4100, 'x') + "\r\ntwo\n");
    const auto lines = dialogs::answerLines(dir / "answer.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "one [a]");
    EXPECT_EQ(lines[1], std::string(4000, 'x'));
    EXPECT_EQ(lines[2], "two");
    EXPECT_TRUE(dialogs::answerLines(dir / "missing.txt").empty());
}

// A typed path longer than the link's room is cut so that the login still
// fits behind it, and the next link's bytes stay its own.
TEST(DatabaseDialog, LongLinkTextLeavesRoomForTheLogin)
{
    FormatDialogEnv env;
    labelformat::FmtHeader& h = env.header();
    ASSERT_TRUE(labelformat::encodeLink({"/data/a.dbs", "user1", "pass1"}, h.links[0]));
    // The second link lies right behind the first and is filled as well, so that a text running
    // past its room would damage something the test reads.
    ASSERT_TRUE(labelformat::encodeLink({"/data/b.dbs", "user2", "pass2"}, h.links[1]));
    // 300 characters in all, chosen to be longer than kLinkTextMost allows.
    const std::string path = "/" + std::string(299, 'p');
    // Scripts are filed by dialog name. Each entry serves one run of that dialog and lists its
    // actions in order.
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Text, dialogs::kIdLinkFirst, path}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    const auto first = labelformat::decodeLink(h.links[0]);
    EXPECT_EQ(first.text, path.substr(0, dialogs::kLinkTextMost));
    EXPECT_EQ(first.user, "user1");
    EXPECT_EQ(first.password, "pass1");
    const auto second = labelformat::decodeLink(h.links[1]);
    EXPECT_EQ(second.text, "/data/b.dbs");
    EXPECT_EQ(second.password, "pass2");
}

// The data-source names that odbcinst lists for the same settings.
std::set<std::string> odbcinstSources()
{
    std::set<std::string> names;
    // The program is started with this process's environment, so it reads the same data-source
    // settings as the bridge. If it cannot be started, the set stays empty.
    FILE* p = ::popen("odbcinst -q -s", "r");
    if (!p) return names;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // Each source is printed as a name in brackets: "[shop]" has six characters, and the four
        // from position 1 give "shop". Other lines and an empty pair of brackets are ignored.
        if (s.size() > 2 && s.front() == '[' && s.back() == ']') names.insert(s.substr(1, s.size() - 2));
    }
    ::pclose(p);
    return names;
}

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty set instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

std::vector<std::string> rowsOf(QDialog& d, int id)
{
    std::vector<std::string> rows;
    auto* list = qobject_cast<QListWidget*>(platform::ui::dialogItem(&d, id));
    // The list pointer is part of the loop condition, so a missing list box gives no rows instead
    // of a crash.
    for (int i = 0; list && i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

std::string currentRowOf(QDialog& d, int id)
{
    auto* list = qobject_cast<QListWidget*>(platform::ui::dialogItem(&d, id));
    // Empty text stands for no list box as well as for no selected row.
    return list && list->currentItem() ? list->currentItem()->text().toStdString() : std::string();
}

// A bridge whose source list fails, as a broken driver manager would.
struct NoSourcesBridge : dialogs::OdbcBridge {
    std::int32_t run(const std::string& command) override
    {
        // Commands beginning with 0 ask for the source list. The real bridge is called with an
        // answer file it cannot create, and -1 is returned whatever it says. All other commands go
        // to the ordinary bridge.
        if (command.starts_with('0')) {
            // The bridge's own failure text, for the box to show.
            ODBCMain("0 \"/nonexistent-folder/answer.txt\"", nullptr);
            return -1;
        }
        return OdbcBridge::run(command);
    }
};

// A fresh database of each dialect with a table of the test's own, its
// data source in the odbc.ini the test run points at.
class DatabaseLinks : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == Dialect::PostgreSQL) {
            // Without a server the tests are skipped with the reason, unless the run demands
            // PostgreSQL, where the same reason is a failure. Both macros leave SetUp, and the
            // test body is then not run.
            std::string why;
            db = platform::testing::TestDatabase::postgres(root, &why);
            if (!db) {
                if (platform::testing::TestDatabase::postgresRequired()) FAIL() << why;
                GTEST_SKIP() << why;
            }
        } else {
            db = platform::testing::TestDatabase::sqlite(root);
        }
        db->exec("CREATE TABLE label_link_items (code varchar(10))");
        // PostgreSQL tables are listed with their schema in front, so the name to choose and to
        // store differs between the dialects.
        table = GetParam() == Dialect::PostgreSQL ? "public.label_link_items" : "label_link_items";
        tempFolder = GetTempPathFnPUB();
        // Taken before any dialog runs. The tests compare the folder with it afterwards to find
        // answer files left behind.
        tempBefore = filesIn(tempFolder);
    }
    void TearDown() override
    {
        // The bridge's connections let go of the database (and the role)
        // before they go.
        YvDisconnectOdbc();
        // The role is named by makeRole, which needs a database. After a skipped SetUp the name is
        // empty and the null database pointer is not touched.
        if (!role.empty()) db->exec("DROP ROLE " + role);
    }
    // A server login of the test's own: the password dialog takes at most
    // 19 characters, fewer than the test run's own password has.
    std::string makeRole(const std::string& password)
    {
        // Roles belong to the whole server and not to one database, so the process number keeps
        // runs side by side apart. A role left by a broken run under the same number is dropped
        // first.
        role = "wms_link_" + std::to_string(::getpid());
        db->exec("DROP ROLE IF EXISTS " + role);
        std::string literal;
        // A single quote inside an SQL literal is written twice: o'k becomes 'o''k'.
        for (char c : password) literal += c == '\'' ? std::string("''") : std::string(1, c);
        db->exec("CREATE ROLE " + role + " LOGIN PASSWORD '" + literal + "'");
        return role;
    }
    // The three conversation dialogs' scripts for choosing the table.
    void scriptConversation(const std::string& user = "", const std::string& password = "")
    {
        // Each call appends one entry per dialog, so calling it twice scripts a second round of
        // the same three dialogs.
        auto& s = env.host.runner.scripts;
        // The text to choose runs on into the bracket before the driver, so a source whose longer
        // name merely begins the same does not match.
        s["DIALOG_DATASOURCE"].push_back(
            {{Act::Choose, dialogs::kIdSourceList, db->dsn() + " ["}, {Act::Press, app::kIdOk}});
        s["DIALOG_DBSPASS"].push_back({{Act::Text, dialogs::kIdLoginUser, user},
                                       {Act::Text, dialogs::kIdLoginPassword, password},
                                       {Act::Press, app::kIdOk}});
        s["DIALOG_TABLE"].push_back({{Act::Choose, dialogs::kIdTableList, table}, {Act::Press, app::kIdOk}});
    }
    std::string linkText() const { return "[" + db->dsn() + "] " + table; }
    // Returns a changed copy and leaves the document's header alone, so the caller has to assign
    // it.
    labelformat::FmtHeader withLink(std::size_t link, const labelformat::DatabaseLink& l)
    {
        labelformat::FmtHeader h = env.header();
        EXPECT_TRUE(labelformat::encodeLink(l, h.links[link]));
        return h;
    }

    FormatDialogEnv env;
    platform::testing::TempRoot root;
    // Declared after root and therefore destroyed before it, so the database goes while its folder
    // still exists. Null when there is no server.
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::string table;
    std::string role;
    fs::path tempFolder;
    std::set<std::string> tempBefore;
};

TEST_P(DatabaseLinks, ListsTheSourcesAndStoresTheChosenTable)
{
    std::vector<std::string> sources;
    bool masked = false;
    // Called for each dialog as it is shown. Rows and echo mode are read here, because the dialogs
    // are gone once the command returns.
    env.host.runner.shown = [&](QDialog& d) {
        if (d.objectName() == "DIALOG_DATASOURCE") sources = rowsOf(d, dialogs::kIdSourceList);
        if (d.objectName() == "DIALOG_DBSPASS") {
            auto* p = qobject_cast<QLineEdit*>(platform::ui::dialogItem(&d, dialogs::kIdLoginPassword));
            masked = p && p->echoMode() == QLineEdit::Password;
        }
    };
    env.screenshot("DIALOG_DATABASE", fs::path(TEST_SCREENSHOT_DIR) / "database_dialog.png");
    for (const char* d : {"DIALOG_DATASOURCE", "DIALOG_DBSPASS", "DIALOG_TABLE"})
        env.screenshot(d, fs::path(TEST_SCREENSHOT_DIR) / (std::string(d) + ".png"));
    // Cleared first, so the flag found set at the end comes from the dialog's OK.
    env.frame.document().SetChangedFnV(false);
    const std::string before = env.headerBytes();
    scriptConversation();
    // The ODBC buttons are numbered from the first one on, so adding 1 belongs to the second link,
    // links[1] below.
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst + 1}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);

    std::set<std::string> listed;
    for (const std::string& line : sources) listed.insert(dialogs::sourceOfLine(line));
    // Compared as sets, because the order of the sources is not part of what is tested.
    EXPECT_EQ(listed, odbcinstSources());
    EXPECT_TRUE(masked) << "the password field shows no password";
    // The expected header is the old one with just this link changed. Comparing all the bytes
    // proves that no other field was touched.
    labelformat::FmtHeader expected = labelformat::decodeHeader(before);
    ASSERT_TRUE(labelformat::encodeLink({linkText(), "", ""}, expected.links[1]));
    EXPECT_EQ(env.headerBytes(), labelformat::encodeHeader(expected));
    EXPECT_TRUE(env.frame.document().changed());
    EXPECT_EQ(filesIn(tempFolder), tempBefore) << "the answer file is deleted";
    EXPECT_EQ(env.boxes.shown().size(), 0u);
}

TEST_P(DatabaseLinks, TypedLinkIsParsedAndPreselected)
{
    // Ends the stored text at its first byte, so the rows selected later can come only from the
    // text typed into the field.
    env.header().links[0][0] = '\0';
    std::string presetSource, presetTable;
    env.host.runner.shown = [&](QDialog& d) {
        if (d.objectName() == "DIALOG_DATASOURCE") presetSource = currentRowOf(d, dialogs::kIdSourceList);
        if (d.objectName() == "DIALOG_TABLE") presetTable = currentRowOf(d, dialogs::kIdTableList);
    };
    auto& s = env.host.runner.scripts;
    // These scripts press OK without choosing anything, so the stored link depends entirely on
    // what the dialogs selected beforehand.
    s["DIALOG_DATASOURCE"] = {{{Act::Press, app::kIdOk}}};
    s["DIALOG_DBSPASS"] = {{{Act::Press, app::kIdOk}}};
    s["DIALOG_TABLE"] = {{{Act::Press, app::kIdOk}}};
    s["DIALOG_DATABASE"] = {{{Act::Text, dialogs::kIdLinkFirst, linkText()},
                             {Act::Press, dialogs::kIdOdbcFirst},
                             {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2871);
    EXPECT_EQ(dialogs::sourceOfLine(presetSource), db->dsn());
    EXPECT_EQ(presetTable, table);
    EXPECT_EQ(labelformat::decodeLink(env.header().links[0]).text, linkText());
}

TEST_P(DatabaseLinks, BackButtonAsksForThePasswordAgain)
{
    // Two logins the source takes: the server checks its own.
    const std::string password = "two";
    const std::string user = GetParam() == Dialect::PostgreSQL ? makeRole(password) : "second";
    auto& s = env.host.runner.scripts;
    scriptConversation("", "");
    // The first round's table dialog presses Back instead of choosing. The second call then queues
    // the round that goes through to the end.
    s["DIALOG_TABLE"].front() = {{Act::Press, dialogs::kIdTableBack}};
    scriptConversation(user, password);
    s["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst + 2}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    // Back leads to the source list and not straight to the password, so all three dialogs run
    // twice inside one run of the database dialog.
    EXPECT_EQ(env.host.runner.run,
              (std::vector<std::string>{"DIALOG_DATABASE", "DIALOG_DATASOURCE", "DIALOG_DBSPASS", "DIALOG_TABLE",
                                        "DIALOG_DATASOURCE", "DIALOG_DBSPASS", "DIALOG_TABLE"}));
    const auto link = labelformat::decodeLink(env.header().links[2]);
    EXPECT_EQ(link.text, linkText());
    // The login of the second round must be stored, not the empty one of the first.
    EXPECT_EQ(link.user, user);
    EXPECT_EQ(link.password, password);
    EXPECT_EQ(filesIn(tempFolder), tempBefore);
}

TEST_P(DatabaseLinks, FailingBridgeKeepsTheDialogAndTheLink)
{
    NoSourcesBridge failing;
    env.host.bridge = &failing;
    env.header() = withLink(0, {"/data/items.dbs", "u1", "p1"});
    const std::string before = env.headerBytes();
    env.boxes.then(platform::ui::Button::Ok);
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_NE(env.boxes.shown()[0].text.find("/nonexistent-folder/answer.txt"), std::string::npos)
        << "the bridge's own text: " << env.boxes.shown()[0].text;
    // The failure comes before the source list could be shown, so no further dialog has run.
    EXPECT_EQ(env.host.runner.run, (std::vector<std::string>{"DIALOG_DATABASE"}));
    EXPECT_EQ(env.headerBytes(), before) << "OK after the failure writes the link as it was";
    EXPECT_TRUE(env.frame.document().changed());
    EXPECT_EQ(filesIn(tempFolder), tempBefore);
}

TEST_P(DatabaseLinks, CancelLeavesTheHeaderAndHelpShowsTopic101)
{
    env.header() = withLink(1, {"[src] tab", "u2", "p2"});
    env.frame.document().SetChangedFnV(false);
    const std::string before = env.headerBytes();
    platform::testing::writeFile(env.dir / "MARQUILL.INI", "[Help Path]\nFmtHelp=/opt/help/FMT.HLP\n");
    // A whole conversation for the first link succeeds and a path is typed into the third before
    // Cancel. Both changes must be discarded, although each was already accepted inside the
    // dialog.
    scriptConversation();
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Text, dialogs::kIdLinkFirst + 2, "/data/other.dbs"},
                                                   {Act::Press, dialogs::kIdOdbcFirst},
                                                   {Act::Press, app::kIdHelp},
                                                   {Act::Press, app::kIdCancel}}};
    env.frame.FmtCommandFnV(2125);
    EXPECT_EQ(env.headerBytes(), before);
    EXPECT_FALSE(env.frame.document().changed());
    ASSERT_EQ(env.host.runner.helps.size(), 1u);
    EXPECT_EQ(env.host.runner.helps[0], (std::pair<std::string, int>{"/opt/help/FMT.HLP", 101}));
}

TEST_P(DatabaseLinks, BrowseKeepsTheStoredLogin)
{
    env.header() = withLink(1, {"[src] tab", "u2", "p2"});
    const std::string before = env.headerBytes();
    // Queued as the answer to the file selection that the browse button opens.
    env.host.runner.files.push_back("/data/items.dbs");
    env.host.runner.scripts["DIALOG_DATABASE"] = {
        {{Act::Press, dialogs::kIdBrowseFirst + 1}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    labelformat::FmtHeader expected = labelformat::decodeHeader(before);
    // Only the text of the link is exchanged. The user and password stored beside the old text
    // stay with the new one.
    ASSERT_TRUE(labelformat::encodeLink({"/data/items.dbs", "u2", "p2"}, expected.links[1]));
    EXPECT_EQ(env.headerBytes(), labelformat::encodeHeader(expected));
}

INSTANTIATE_TEST_SUITE_P(Dialects, DatabaseLinks, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const auto& info) { return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite"; });

// Logins the server checks: only PostgreSQL refuses a wrong password.
class ServerLogins : public DatabaseLinks {};

TEST_P(ServerLogins, WrongPasswordKeepsThePasswordDialog)
{
    // Exactly 19 characters, the most the password field takes, so the accepted login also covers
    // the full length.
    const std::string password = "right-19-characters";
    const std::string user = makeRole(password);
    env.boxes.then(platform::ui::Button::Ok);
    scriptConversation(user, "wrong");
    // The first script already presses OK with the wrong password. Two more steps are appended to
    // the same run, which can take effect only if the dialog is still open.
    auto& pass = env.host.runner.scripts["DIALOG_DBSPASS"].front();
    pass.push_back({Act::Text, dialogs::kIdLoginPassword, password});
    pass.push_back({Act::Press, app::kIdOk});
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    ASSERT_EQ(env.boxes.shown().size(), 1u) << env.boxes.shown().back().text;
    EXPECT_NE(env.boxes.shown()[0].text.find(user), std::string::npos) << env.boxes.shown()[0].text;
    EXPECT_EQ(env.boxes.shown()[0].text.find("wrong"), std::string::npos) << "no password in the box";
    // The password dialog appears once in spite of two attempts, which shows that it stayed open
    // and was not started again.
    EXPECT_EQ(env.host.runner.run,
              (std::vector<std::string>{"DIALOG_DATABASE", "DIALOG_DATASOURCE", "DIALOG_DBSPASS", "DIALOG_TABLE"}));
    const auto link = labelformat::decodeLink(env.header().links[0]);
    EXPECT_EQ(link.text, linkText());
    EXPECT_EQ(link.user, user);
    EXPECT_EQ(link.password, password);
}

TEST_P(ServerLogins, QuoteInThePasswordConnects)
{
    // Quotes and a blank together: the bridge takes its arguments in double quotes, so a password
    // passed on as it stands would end at its first quote.
    const std::string password = "pa\"ss\" \"x";
    const std::string user = makeRole(password);
    scriptConversation(user, password);
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    // The condition keeps the first box from being read when there is none.
    EXPECT_EQ(env.boxes.shown().size(), 0u) << (env.boxes.shown().empty() ? "" : env.boxes.shown()[0].text);
    const auto link = labelformat::decodeLink(env.header().links[0]);
    EXPECT_EQ(link.text, linkText());
    EXPECT_EQ(link.user, user);
    EXPECT_EQ(link.password, password);
}

TEST_P(ServerLogins, PasswordLongerThanTheFieldIsCut)
{
    // The field keeps 19 characters: the server's login of 20 is refused.
    const std::string user = makeRole("twenty-characters-x!");
    env.boxes.then(platform::ui::Button::Ok);
    scriptConversation(user, "twenty-characters-x!");
    // After the refusal no retry could succeed: the server wants 20 characters and the field holds
    // the first 19, "twenty-characters-x". Cancel ends the run, and the table dialog's script is
    // not used.
    env.host.runner.scripts["DIALOG_DBSPASS"].front().push_back({Act::Press, app::kIdCancel});
    env.host.runner.scripts["DIALOG_DATABASE"] = {{{Act::Press, dialogs::kIdOdbcFirst}, {Act::Press, app::kIdOk}}};
    env.frame.FmtCommandFnV(2125);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
    // A cancelled conversation writes no part of a link, neither the source nor the login.
    EXPECT_EQ(labelformat::decodeLink(env.header().links[0]).text, "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ServerLogins, ::testing::Values(Dialect::PostgreSQL),
                         [](const auto&) { return std::string("PostgreSQL"); });

}  // namespace
}  // namespace designer::testing
