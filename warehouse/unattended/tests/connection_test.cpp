// The unattended jobs' connection on both databases: one the database
// dropped between two ticks is opened again from the settings file's data
// source, and the result import that follows works on the new one; one
// that cannot be opened again holds the job with one clear line and
// changes nothing.
#include "warehouse/unattended/connection.h"

#include "exchange_fixture.h"
#include "record_fixture.h"
#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/unattended/result_import.h"

#include <filesystem>

namespace unattended {
namespace {

namespace fs = std::filesystem;
using records::testing::Dialect;

class LostConnection : public records::testing::RecordDbTest<Dialect> {
protected:
    void settings(const std::string& dsn)
    {
        exchange::testing::writeSettings(root_, "[DataSource]\nDSN=" + dsn + "\n[PATH]\nGIOPERATE=" +
                                                    (root_.dat() / "INFACT.CSV").string() +
                                                    "\n[CSV_COL]\nINFACT_GET_COL=8,9,13\n");
    }
    // The database drops the program's session: the server ends it, or the
    // file database's handle is gone.
    void dropSession()
    {
        if (db_->dbType() == 1)
            db_->exec("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                      "current_database() AND pid <> pg_backend_pid()");
        else
            frame::CloseDb();
    }
    std::size_t linesOf(const char* category) const
    {
        std::size_t n = 0;
        for (const auto& l : log_.lines) n += l.category == category;
        return n;
    }
};

TEST_P(LostConnection, AnsweringConnectionIsLeftAlone)
{
    settings(db_->dsn());
    const std::int32_t before = frame::program().DbConnection;
    EXPECT_EQ(EnsureConnection("実績数据取込"), Connection::Answering);
    EXPECT_EQ(frame::program().DbConnection, before);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_P(LostConnection, ADroppedSessionIsOpenedAgainAndTheImportWorksOnIt)
{
    settings(db_->dsn());
    db_->exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag) VALUES ('01', '1', 3, '0')");
    db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P-100', 'A', 'p', '01', '010101')");
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '010101', '1')");
    ResultImport import;  // its objects made on the first connection
    dropSession();
    // The failed probe's box is answered as nobody is there.
    std::vector<bool> answeredUnattended;
    platform::ui::setUnattendedLog(
        [&](const platform::ui::MessageRequest&, platform::ui::Button) { answeredUnattended.push_back(platform::ui::unattended()); });
    platform::ui::MessageResponder* tests = platform::ui::setResponder(nullptr);
    const Connection c = EnsureConnection("実績数据取込");
    platform::ui::setResponder(tests);
    platform::ui::setUnattendedLog([](const platform::ui::MessageRequest&, platform::ui::Button) {});
    EXPECT_EQ(c, Connection::Reconnected);
    EXPECT_FALSE(answeredUnattended.empty()) << "the failed probe said so";
    for (const bool u : answeredUnattended) EXPECT_TRUE(u);
    EXPECT_FALSE(platform::ui::unattended());
    EXPECT_EQ(linesOf("WR"), 1u);
    platform::testing::writeFile(root_.dat() / "INFACT.CSV", "P-100,A,12\r\n");
    ASSERT_TRUE(import.ImportInResults());
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE item_code = 'P-100'"), "1");
    EXPECT_EQ(EnsureConnection("実績数据取込"), Connection::Answering);
}

TEST_P(LostConnection, ASourceThatCannotBeOpenedHoldsTheJob)
{
    settings("no_such_source_anywhere");
    dropSession();
    EXPECT_EQ(EnsureConnection("自動日次処理"), Connection::Lost);
    EXPECT_EQ(frame::program().DbConnection, -1);
    bool named = false;
    for (const auto& l : log_.lines)
        named = named || (l.category == "ER" && l.text.find("自動日次処理を行いませんでした") != std::string::npos);
    EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Unattended, LostConnection, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace unattended
