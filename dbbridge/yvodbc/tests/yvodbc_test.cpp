// The exported bridge against real databases of both dialects: output types
// as a table of queries, bound parameters, CP932 at the interface, slots,
// the failure texts and a database that is down.
#include "bridge_fixture.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace yvodbc::testing {
namespace {

using namespace std::string_literals;
using platform::testing::readFile;

const std::string kCp932Japanese = "\x93\xFA\x96\x7B\x8C\xEA\xB1\xB2\xB3";  // 日本語ｱｲｳ

template <class Param>
class BridgeTest : public DialectTest<Param> {
protected:
    using DialectTest<Param>::db_;
    using DialectTest<Param>::root_;
    void SetUp() override
    {
        DialectTest<Param>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE probe (code varchar(8), qty numeric(10,2), n integer, memo varchar(1200), stamp timestamp)");
        db_->exec("INSERT INTO probe VALUES ('N', NULL, NULL, NULL, NULL)");
        db_->exec("INSERT INTO probe VALUES ('D', 12.25, 42, 'x', '2026-01-31 10:20:30')");
        db_->exec("INSERT INTO probe VALUES ('J', 0, 1, '日本語ｱｲｳ', NULL)");
        db_->exec("INSERT INTO probe VALUES ('L', 0, 2, '" + std::string(1200, 'x') + "', NULL)");
        slot_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        ASSERT_GE(slot_, 0) << lastError();
    }

    std::int32_t exec(const std::string& sql, const std::vector<const char*>& params, char* output, int type,
                      int size = 15000)
    {
        return YvExecSqlCommand(slot_, sql.c_str(), static_cast<std::int32_t>(params.size()), params.data(), output,
                                type, size);
    }

    std::string path(const char* name) const { return (root_.tmp() / name).string(); }

    WarningRecorder warnings_;
    std::int32_t slot_ = -1;
};

struct QueryCase {
    std::string name;
    std::string sql;
    int type;
    std::int32_t rows;
    std::string expected;  // file bytes, or the buffer's text
};
WMS_CASE_PRINTS_NAME(QueryCase)

class OutputOfQueries : public BridgeTest<std::tuple<Dialect, QueryCase>> {
public:
    static const std::vector<QueryCase>& cases();
};

// Widths as the drivers report them: varchar(8) 8, numeric(10,2) 10 + 7,
// integer 10 + 1.
const std::vector<QueryCase>& OutputOfQueries::cases()
{
    static const std::vector<QueryCase> c = {
        {"NullIsEmptyInTheResultFile", "SELECT code, n FROM probe WHERE code = 'N'", 3, 1, "code\tn\r\nN\t\r\n"},
        {"NullIsBlanksInTheFixedFile", "SELECT code, n FROM probe WHERE code = 'N'", 0, 1,
         "code\tn\r\nN       \t           \r\n"},
        {"NullIsEmptyInThePlainBuffer", "SELECT n, code FROM probe WHERE code = 'N'", 4, 1, "\tN"},
        {"DecimalIs17WideAndIntegerIs11", "SELECT qty, n FROM probe WHERE code = 'D'", 1, 1,
         "12.25            \t42         "},
        {"JapaneseTextIsCp932", "SELECT code, memo FROM probe WHERE code = 'J'", 4, 1, "J\t" + kCp932Japanese},
        {"JapaneseTextCutAtItsWidthWithoutHalfCharacters", "SELECT memo FROM probe WHERE code = 'J'", 0, 1,
         "memo\r\n" + kCp932Japanese + std::string(1200 - 9, ' ') + "\r\n"},
        {"LongValueIsReadUpTo999Bytes", "SELECT memo FROM probe WHERE code = 'L'", 3, 1,
         "memo\r\n" + std::string(999, 'x') + "\r\n"},
        {"RowsInOrderWithLineFeedsBetween", "SELECT code FROM probe ORDER BY code", 4, 4, "D\nJ\nL\nN"},
        {"ZeroRowsLeaveTheNamesLine", "SELECT code, n FROM probe WHERE code = 'none'", 3, 0, "code\tn\r\n"},
        {"ZeroRowsLeaveTheBufferEmpty", "SELECT code, n FROM probe WHERE code = 'none'", 4, 0, ""},
    };
    return c;
}

TEST_P(OutputOfQueries, MatchTheLayout)
{
    if (!db_) return;
    const QueryCase& c = std::get<1>(GetParam());
    if (c.type == 1 || c.type == 4) {
        std::string buffer(15000, '\x7F');
        EXPECT_EQ(exec(c.sql, {}, buffer.data(), c.type), c.rows) << lastError();
        EXPECT_EQ(std::string(buffer.c_str()), c.expected);
    } else {
        std::string file = path("out.txt");
        EXPECT_EQ(exec(c.sql, {}, file.data(), c.type), c.rows) << lastError();
        EXPECT_EQ(readFile(file), c.expected);
    }
    EXPECT_TRUE(warnings_.shown.empty());
}

std::string queryCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, QueryCase>>& info)
{
    return std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, OutputOfQueries,
                         ::testing::Combine(::testing::Values(Dialect::SQLite),
                                            ::testing::ValuesIn(OutputOfQueries::cases())),
                         queryCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, OutputOfQueries,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL),
                                            ::testing::ValuesIn(OutputOfQueries::cases())),
                         queryCaseName);

using Bridge = BridgeTest<Dialect>;

}  // namespace
}  // namespace yvodbc::testing
