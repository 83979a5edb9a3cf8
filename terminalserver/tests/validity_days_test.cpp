// The goods-in replies' expiry from the item master: the validity days of
// the item in the line's (or the item's own) warehouse, on both databases.
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include "databases.h"

#include <gtest/gtest.h>

#include <functional>

namespace terminalserver {
namespace {

using platform::testing::Dialect;

const std::string kRequest = std::string("\x02") + "03x0004" + "0001" + "\x03";
const std::string kNoMaster = "ER マスタ存在しません。";

struct DaysCase {
    const char* name;
    const char* rows;      // t_item rows (code, type, stock_no, period), or ""
    const char* itemCode;  // of the line or the urgent item
    const char* stockNo;
    std::string expiry;  // the 16 bytes at the expiry offset
    bool logged;         // "マスタ存在しません。"
};

void PrintTo(const DaysCase& c, std::ostream* os)
{
    *os << c.name;
}

const DaysCase kDays[] = {
    {"ItemDaysWhenThereIsNoPeriod", "('I1', 'T1', '01', 30), ('I1', 'T1b', '02', 90)", "I1", "01", "0000000000000030",
     false},
    {"AnItemOfAnotherWarehouseIsMissing", "('I1', 'T1', '02', 30)", "I1", "01", std::string(16, '0'), true},
    {"NullDaysAreZero", "('I1', 'T1', '01', NULL)", "I1", "01", std::string(16, '0'), false},
    // The values are bound: a quote in a code is only a character.
    {"ACodeWithAQuoteIsOnlyACode", "('I1', 'T1', '01', 30)", "I1' OR '1'='1", "01", std::string(16, '0'), true},
};

class ValidityDays : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, DaysCase>> {
protected:
    const DaysCase& c() const { return std::get<1>(GetParam()); }
    // As a worker builds it: inside the command's transaction. Returns the
    // 16 bytes at the data offset the builder names.
    std::string expiryOf(const std::function<std::size_t(ReplyFrame&, const MasterLookup&)>& build)
    {
        if (*c().rows) db->exec(std::string("INSERT INTO t_item (code, type, stock_no, period) VALUES ") + c().rows);
        std::string expiry;
        connection->transaction([&](dbbridge::odbc::Connection& db) {
            ReplyFrame reply(kRequest, 2);
            MasterLookup lookup{&db,
                                [this](std::string_view tag, std::string_view text) {
                                    log.push_back(std::string(tag) + " " + std::string(text));
                                },
                                &outcome};
            std::size_t at = build(reply, lookup);
            expiry = std::string(reply.data() + at, 16);
            return outcome;
        });
        return expiry;
    }
    void expectLog() const
    {
        EXPECT_EQ(log, c().logged ? std::vector<std::string>{kNoMaster} : std::vector<std::string>{});
        EXPECT_TRUE(outcome.ok) << outcome.message;
    }
    std::vector<std::string> log;
    dbbridge::odbc::WorkOutcome outcome;
};

TEST_P(ValidityDays, StandAsTheExpiryOfAGoodsInLine)
{
    std::string expiry = expiryOf([&](ReplyFrame& reply, const MasterLookup& lookup) {
        LineRecord line;
        line.itemCode = c().itemCode;
        line.stockNo = c().stockNo;
        BuildInLineReply(reply, &line, {0, 0});
        AppendLineFields(reply, &line, nullptr, 1, SendLists{}, lookup);
        return std::size_t{223};
    });
    EXPECT_EQ(expiry, c().expiry);
    expectLog();
}

TEST_P(ValidityDays, StandAsTheExpiryOfAnUrgentGoodsInItem)
{
    std::string expiry = expiryOf([&](ReplyFrame& reply, const MasterLookup& lookup) {
        ItemRecord item;
        item.code = c().itemCode;
        item.stockNo = c().stockNo;  // the item's default warehouse
        BuildUrgentItemReply(reply, item, "HT20260105", 1);
        AppendUrgentItemFields(reply, item, nullptr, 1, SendLists{}, lookup);
        return std::size_t{219};
    });
    EXPECT_EQ(expiry, c().expiry);
    expectLog();
}

ON_BOTH_DATABASES_WITH(ValidityDays, kDays);

// A line with a period of its own shows it; the item's days are not read.
class LinePeriod : public testing_db::OnBothDatabases {};

TEST_P(LinePeriod, StandsWithoutALookUp)
{
    db->exec("INSERT INTO t_item (code, type, stock_no, period) VALUES ('I1', 'T1', '01', 30)");
    std::vector<std::string> log;
    MasterLookup lookup{connection.get(), [&](std::string_view tag, std::string_view text) {
                            log.push_back(std::string(tag) + " " + std::string(text));
                        }};
    ReplyFrame reply(kRequest, 2);
    LineRecord line;
    line.itemCode = "I1";
    line.stockNo = "01";
    line.period = "20270131  ";
    BuildInLineReply(reply, &line, {0, 0});
    AppendLineFields(reply, &line, nullptr, 1, SendLists{}, lookup);
    EXPECT_EQ(std::string(reply.data() + 223, 16), "20270131        ");
    EXPECT_TRUE(log.empty());
}

ON_BOTH_DATABASES(LinePeriod);

// A read that fails (no table) is logged with its statement, gives 0 and
// marks the command failed, so that its transaction is rolled back.
class ValidityDaysFailure : public testing_db::OnBothDatabases {};

TEST_P(ValidityDaysFailure, IsLoggedWithTheStatementAndFailsTheCommand)
{
    db->exec("DROP TABLE t_item");
    std::vector<std::string> log;
    dbbridge::odbc::WorkOutcome outcome;
    MasterLookup lookup{
        connection.get(),
        [&](std::string_view tag, std::string_view text) { log.push_back(std::string(tag) + " " + std::string(text)); },
        &outcome};
    EXPECT_FALSE(ReadValidityDays(lookup, "I1", "01"));
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("ER SELECT period FROM t_item WHERE code = ? AND stock_no = ? : ", 0), 0u) << log[0];
    EXPECT_GT(log[0].size(), 70u) << "the driver's text";
    EXPECT_EQ(log[1], kNoMaster);
}

ON_BOTH_DATABASES(ValidityDaysFailure);

}  // namespace
}  // namespace terminalserver
