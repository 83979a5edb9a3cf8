// The master lists read for every request and the product data, on
// SQLite and PostgreSQL, checked against the terminal's reply tables.
#include "databases.h"
#include "sim/terminal_sim.h"

#include "platform/text.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/replies.h"

#include <gtest/gtest.h>

#include <map>

namespace terminalserver {
namespace {

using platform::testing::Dialect;

// Requests go straight to RunCommand, without a socket. The server data, terminal slots and clock
// are members, so they last through one test: a test can change rows or settings between two calls
// of ask() and see what the next request makes of it.
class MasterLists : public testing_db::OnBothDatabases {
protected:
    sim::Reply ask(const std::string& frame, CommandRun* run = nullptr)
    {
        // The slot is chosen by the terminal number inside the frame, so a test sets the terminal
        // only through the request it builds.
        RequestFrame request(frame);
        CommandRun r = RunCommand(request, data, terminals.slot(request.terminal()), clock, connection.get());
        if (run) *run = r;
        return {r.reply};
    }
    // n rows "code, name" of a two-column table, codes made by the pattern.
    void fill(const std::string& table, const std::string& columns, int n, const std::string& pattern)
    {
        // All rows go into a single INSERT, so n must be at least 1; with 0 the statement would
        // end after VALUES.
        std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES ";
        for (int i = 1; i <= n; ++i) {
            char row[128];
            // The row number is passed three times because patterns use it up to three times;
            // printf ignores arguments that the pattern does not consume. A row has to fit in 127
            // bytes, or it is cut and the SQL breaks.
            std::snprintf(row, sizeof row, pattern.c_str(), i, i, i);
            sql += std::string(i > 1 ? ", " : "") + row;
        }
        db->exec(sql);
    }
    // The data area's entries of a list reply, each without its LF.
    static std::vector<std::string> entries(const sim::Reply& r, std::size_t bytes)
    {
        std::vector<std::string> e;
        const std::string d = r.data();
        // The first two bytes are the entry count, so reading starts at 2. The width passed in
        // includes the closing LF, which the substring drops: reasons take 25 bytes (code 4, name
        // 20, LF), so entries start at 2, 27, 52. An incomplete tail is not returned.
        for (std::size_t at = 2; at + bytes <= d.size(); at += bytes) e.push_back(d.substr(at, bytes - 1));
        return e;
    }
    static std::string padded(std::string text, std::size_t width)
    {
        // The width counts bytes, and resize also cuts a longer text, so this suits ASCII values
        // that fit their field.
        text.resize(width, ' ');
        return text;
    }

    ServerData data;
    TerminalTable terminals;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 0)};
};

TEST_P(MasterLists, ThirtyFiveReasonsGiveTheFirstThirtyTheDatabaseReturns)
{
    fill("t_reason", "code, name, updateflag", 35, "('R%02d', '理由%d', '1')");
    sim::Reply r = ask(sim::request(3, "0022"));
    ASSERT_EQ(sim::check(r), "") << r.bytes;
    ASSERT_EQ(r.code(), "1062");
    EXPECT_EQ(r.data().substr(0, 2), "30");
    std::vector<std::string> expected, got;
    // The query has no ORDER BY on purpose: the reply is expected to hold the rows in the order
    // the database itself returns them. Adding an order here would test a different rule.
    const auto rows = db->query("SELECT code FROM t_reason");
    for (std::size_t i = 0; i < 30; ++i) expected.push_back(padded(rows[i][0], 4));
    // Comparing the four code bytes is enough to show which rows were sent and in what order; the
    // Japanese names are left out of the comparison.
    for (const std::string& e : entries(r, 25)) got.push_back(e.substr(0, 4));
    EXPECT_EQ(got, expected);
}

// Both requests use the same data, slot and connection, so a list remembered from the first one
// would show up as a count of 03 in the second.
TEST_P(MasterLists, RemovedReasonsAreGoneAtTheNextRequest)
{
    fill("t_reason", "code, name, updateflag", 3, "('R%02d', 'N%d', '0')");
    ASSERT_EQ(ask(sim::request(3, "0022")).data().substr(0, 2), "03");
    db->exec("DELETE FROM t_reason WHERE code <> 'R02'");
    sim::Reply r = ask(sim::request(3, "0022"));
    // One entry of 25 bytes follows the count: "R02 " fills the code, "N2" with 18 blanks fills
    // the 20-byte name, and the LF closes it.
    EXPECT_EQ(r.data(), "01R02 N2" + std::string(18, ' ') + "\n");
}

TEST_P(MasterLists, UnitsAsStored)
{
    fill("t_unit", "code, name", 2, "('U%d', 'unit%d')");
    sim::Reply r = ask(sim::request(3, "0025"));
    ASSERT_EQ(sim::check(r), "") << r.bytes;
    EXPECT_EQ(r.code(), "1065");
    EXPECT_EQ(r.data(), "02U1  unit1     \nU2  unit2     \n");
}

TEST_P(MasterLists, AnEmptyUnitTableHasNothingToSend)
{
    sim::Reply r = ask(sim::request(3, "0025"));
    EXPECT_EQ(r.code(), "1069");
    // Here the data starts with the terminal number 03 and the result 120, not with a count. A
    // list of three rows would also begin with 03, so the reply code has to be checked as well.
    EXPECT_EQ(r.data().substr(0, 5), "03120");
}

TEST_P(MasterLists, ThirtyUsersGiveTheFirstTwentyFiveWithTheirPasswords)
{
    // Each user gets level 1, so the passwords are expected as stored although sendAdminPasswords
    // is left at its default.
    fill("t_person", "id, name, password, userlevel", 30, "('user%02d', 'name%d', 'pw%d', '1')");
    CommandRun run;
    sim::Reply r = ask(sim::request(3, "0027"), &run);
    ASSERT_EQ(sim::check(r), "") << r.bytes;
    ASSERT_EQ(r.code(), "1067");
    EXPECT_EQ(r.data().substr(0, 2), "25");
    const auto rows = db->query("SELECT id, name, password, userlevel FROM t_person");
    std::vector<std::string> got = entries(r, 40), expected;
    // The fields are 16, 12, 10 and 1 bytes wide, 39 in all; the LF makes the 40 bytes that
    // entries() steps by.
    for (std::size_t i = 0; i < 25; ++i)
        expected.push_back(padded(rows[i][0], 16) + padded(rows[i][1], 12) + padded(rows[i][2], 10) + rows[i][3]);
    EXPECT_EQ(got, expected);
    // The log shows blanks for the passwords the terminal gets.
    const std::string traced = TraceText(run.reply);
    // The search for "pw1" also covers pw10 to pw19, since they contain it.
    EXPECT_EQ(traced.find("pw1"), std::string::npos);
}

// The administrators log in at the office: their password fields go to
// the floor blank unless the site sets SENDADMINPASSWORDS; a general
// user's password goes as stored either way, as the terminal checks it.
TEST_P(MasterLists, AdministratorsPasswordsGoOutOnlyWhenTheSiteAsks)
{
    db->exec(
        "INSERT INTO t_person (id, name, password, userlevel) VALUES ('admin', 'Admin', 'Adm1nSecr', '0'), "
        "('floor1', 'Floor', 'fl00r', '1'), ('admin2', 'Second', 'Adm2', '0')");
    const auto passwords = [&](const sim::Reply& r) {
        std::map<std::string, std::string> shown;
        for (const std::string& e : entries(r, 40)) {
            // The password starts at byte 28, after the id (16) and the name (12). Its padding is
            // kept, so a blanked password shows as ten spaces and differs from a missing entry.
            std::string id = e.substr(0, 16), pw = e.substr(28, 10);
            id.erase(id.find_last_not_of(' ') + 1);
            // Keying by id makes the comparison independent of the row order, which the database
            // is free to choose.
            shown[id] = pw;
        }
        return shown;
    };
    for (bool send : {false, true}) {
        data.sendAdminPasswords = send;
        sim::Reply r = ask(sim::request(3, "0027"));
        ASSERT_EQ(sim::check(r), "") << r.bytes;
        ASSERT_EQ(r.code(), "1067");
        EXPECT_EQ(r.data().substr(0, 2), "03");
        EXPECT_EQ(passwords(r),
                  (std::map<std::string, std::string>{{"admin", send ? padded("Adm1nSecr", 10) : padded("", 10)},
                                                      {"admin2", send ? padded("Adm2", 10) : padded("", 10)},
                                                      {"floor1", padded("fl00r", 10)}}))
            << "SENDADMINPASSWORDS " << send;
        // The whole frame is searched, not only the password field, so a stored password that
        // turned up elsewhere in the reply would fail the test too.
        EXPECT_EQ(r.bytes.find("Adm1nSecr") != std::string::npos, send);
    }
}

// A missing table must not look like an empty one: the empty list answers 1069, the failed query
// 1099 with the run marked as failed.
TEST_P(MasterLists, AFailingListQueryLeavesItsErrorReply)
{
    db->exec("DROP TABLE t_unit");
    CommandRun run;
    sim::Reply r = ask(sim::request(3, "0025"), &run);
    EXPECT_EQ(r.code(), "1099");
    EXPECT_EQ(r.data().substr(7, 3), "302");
    EXPECT_TRUE(run.failed);
}

// 0041: one product with its class name, or nothing to send.
struct ProductCase {
    const char* name;
    int terminal;
    const char* code;
    const char* reply;
    // An empty string means the product is sent with a blank class name; nullptr means no product
    // is sent, and the test then checks the 120 result instead.
    const char* className;  // what the reply names the class
};

// G2 points to class K9, which has no row, and must still be found. The code with a quote would
// match every product if it were pasted into the SQL, so 1069 shows that it is compared as a
// value. Terminal 12 asks for the existing G1, so its refusal comes from the terminal and not from
// the code.
const ProductCase kProducts[] = {
    {"WithItsClass", 3, "G1", "1031", "製品分類"},
    {"WithoutAClassRow", 3, "G2", "1031", ""},
    {"Unknown", 3, "G9", "1069", nullptr},
    {"EmptyCode", 3, "", "1069", nullptr},
    {"CodeWithQuoteIsAValue", 3, "G1' OR '1'='1", "1069", nullptr},
    {"TerminalNotConfigured", 12, "G1", "1069", nullptr},
};

void PrintTo(const ProductCase& c, std::ostream* os)
{
    *os << c.name;
}

class Products : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, ProductCase>> {};

TEST_P(Products, AreAnsweredByCode)
{
    const ProductCase& c = std::get<1>(GetParam());
    db->exec(
        "INSERT INTO t_goods (code, symbol, name, class_code, memo1) VALUES ('G1', 'SYM', 'Prod', 'K1', 'm1'), "
        "('G2', 'S2', 'Other', 'K9', '')");
    db->exec("INSERT INTO t_goods_class (code, name) VALUES ('K1', '製品分類')");
    ServerData data;
    TerminalTable terminals;
    platform::FixedClock clock;
    RequestFrame request(sim::productRequest(c.terminal, c.code));
    CommandRun run = RunCommand(request, data, terminals.slot(c.terminal), clock, connection.get());
    sim::Reply r{run.reply};
    ASSERT_EQ(sim::check(r), "") << r.bytes;
    ASSERT_EQ(r.code(), c.reply);
    if (!c.className) {
        EXPECT_EQ(r.data().substr(2, 3), "120");
        if (c.terminal == 12) {
            bool logged = false;
            // An unknown product and an unconfigured terminal give the same reply code and result;
            // only this log line tells them apart.
            for (const TraceLine& l : run.trace) logged |= l.text == "製品アイテム請求受信、HT機械号設定エラー";
            EXPECT_TRUE(logged);
        }
        return;
    }
    // The code is pasted into this SQL, which works because the cases that reach it are G1 and G2;
    // the one with quotes has returned above.
    const auto row = db->query(
        std::string("SELECT g.code, g.symbol, g.name, g.class_code FROM t_goods g WHERE code = '") + c.code + "'");
    EXPECT_EQ(r.data().substr(0, 16), std::string(row[0][0]).append(16 - row[0][0].size(), ' '));
    // The class code takes bytes 98 to 101 and the class name the 40 bytes after it. The class
    // code is sent even when no class row matches, as K9 for G2.
    EXPECT_EQ(r.data().substr(98, 4), std::string(row[0][3]).append(4 - row[0][3].size(), ' '));
    std::string shown = r.data().substr(102, 40);
    shown.erase(shown.find_last_not_of(' ') + 1);
    // The name is converted to UTF-8 before it is compared with the literal. For a blank field the
    // trimming above leaves an empty string, because npos + 1 is 0 and everything is erased.
    EXPECT_EQ(platform::text::utf8(shown), c.className);
}

ON_BOTH_DATABASES_WITH(Products, kProducts);
ON_BOTH_DATABASES(MasterLists);

}  // namespace
}  // namespace terminalserver
