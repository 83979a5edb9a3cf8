// ODBCMain on real databases: lists, import, rebuild and statements, with
// the files read back by offset and compared with direct queries.
#include "drodbc_fixture.h"
#include "pg_copy.h"

#include "dbbridge/dbs.h"

#include <sys/resource.h>

#include <csignal>
#include <map>

namespace yvdrodbc::testing {
namespace {

namespace dbs = dbbridge::dbs;
using namespace std::string_literals;
using platform::testing::odbcQuery;
using platform::testing::readFile;
using platform::testing::writeFile;

class Commands : public DrOdbcTest {
protected:
    void SetUp() override
    {
        DrOdbcTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The SQLite driver describes only numeric(p,s) as a decimal type.
        const std::string decimal = db_->dialect() == Dialect::PostgreSQL ? "decimal(10,2)" : "numeric(10,2)";
        db_->exec("CREATE TABLE t_lab_item (code varchar(8) PRIMARY KEY, name varchar(1000), price " + decimal +
                  ", note varchar(20), \"表\" varchar(6))");
        db_->exec("INSERT INTO t_lab_item VALUES ('A1', '表示板', 12.50, NULL, 'ソ'), ('A2', '" +
                  std::string(700, 'w') + "', -3.00, 'n', NULL), ('A3', '', 0, '', 'x')");
    }
    // Imported tables look rows up by row number; the code is found here.
    static std::optional<std::uint32_t> rowOf(dbs::DbsReader& r, const std::string& code)
    {
        for (std::uint32_t i = 0; i < r.header().rowCount; ++i)
            if (r.value(i, 0) == code) return i;
        return std::nullopt;
    }
    int run(const std::string& cmd, const char* sql = nullptr) { return ODBCMain(cmd.c_str(), sql); }
    std::string table() const { return db_->dialect() == Dialect::PostgreSQL ? "public.t_lab_item" : "t_lab_item"; }
    int import(const std::string& path, const std::string& columns = "*")
    {
        return run(line('3', path, quoted(table()) + quoted(columns)));
    }
};

TEST_P(Commands, DataSourcesTablesAndColumns)
{
    const std::string out = file("list.txt");
    ASSERT_EQ(run("0" + quoted(out)), 0) << lastError();
    EXPECT_NE(readFile(out).find(db_->dsn() + " ["), std::string::npos);

    const int tables = run(line('1', out));
    ASSERT_GT(tables, 0) << lastError();
    const std::string list = readFile(out);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), tables);
    // A file database has no owners: the name stands alone, never ".name".
    EXPECT_NE(list.find((list.find("\r\n" + table() + "\r\n") != std::string::npos ? "\r\n" : "") + table() + "\r\n"),
              std::string::npos)
        << list;
    EXPECT_EQ(list.find("\n."), std::string::npos);

    ASSERT_EQ(run(line('2', out, quoted(table()))), 0) << lastError();
    const std::string cols = readFile(out);
    EXPECT_NE(cols.find("code [8B,"), std::string::npos) << cols;
    EXPECT_NE(cols.find("name [1000B,"), std::string::npos) << cols;  // no 600 limit here
    EXPECT_NE(cols.find("price [17B,"), std::string::npos) << cols;
    EXPECT_NE(cols.find(cp932("表") + " [6B,"), std::string::npos) << cols;
}

// The column list writes the width the driver reports, past 16 bits too;
// the SQLite driver reports 65536 for a text column.
TEST_P(Commands, ColumnListWidthsAreNotCapped)
{
    db_->exec("CREATE TABLE t_wide (big varchar(70000), memo text)");
    const std::string out = file("wide.txt");
    ASSERT_EQ(run(line('2', out, quoted("t_wide"))), 0) << lastError();
    const std::string cols = readFile(out);
    EXPECT_NE(cols.find("big [70000B,"), std::string::npos) << cols;
    if (db_->dialect() == Dialect::SQLite) {
        EXPECT_NE(cols.find("memo [65536B,"), std::string::npos) << cols;
    }
    EXPECT_EQ(cols.find("65535B"), std::string::npos) << cols;
}

TEST_P(Commands, ImportReadsBackByOffset)
{
    const std::string path = file("item.dbs");
    ASSERT_EQ(import(path), 0) << lastError();
    dbs::Fault fault;
    auto r = dbs::DbsReader::open(path, &fault);
    ASSERT_TRUE(r) << static_cast<int>(fault);
    const dbs::DbsHeader& h = r->header();
    EXPECT_EQ(h.version, '3');
    EXPECT_EQ(h.fileSize, fs::file_size(path));
    EXPECT_EQ(h.rowCount, 3u);
    EXPECT_EQ(dbs::fieldText(h.dataSource, dbs::kDataSourceField), db_->dsn());
    EXPECT_EQ(h.tableName(), table());  // as given, unquoted
    EXPECT_EQ(dbs::fieldText(h.password, dbs::kPasswordField), "");
    ASSERT_EQ(r->columns().size(), 5u);
    const std::vector<std::uint32_t> widths{8, 600, 17, 20, 6};
    for (std::size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(r->columns()[c].width, widths[c]) << c;
        EXPECT_EQ(r->columns()[c].kind, dbs::kKindData);
    }
    EXPECT_EQ(r->columns()[2].flags, dbs::kColumnNumeric);
    EXPECT_EQ(r->columns()[0].flags, 0);
    EXPECT_EQ(dbs::fieldText(r->columns()[4].fieldName, dbs::kNameField), cp932("表"));
    EXPECT_EQ(dbs::fieldText(r->columns()[4].dbColumnName, dbs::kNameField), cp932("表"));

    // Every value, by offset, against the database's own text of it.
    auto rows = odbcQuery(db_->dsn(), "SELECT code, name, price, note, \"表\" FROM t_lab_item");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& dbRow : rows) {
        auto at = rowOf(*r, dbRow[0]);
        ASSERT_TRUE(at) << dbRow[0];
        for (std::size_t c = 0; c < 5; ++c) {
            std::string expected(platform::text::cutBytes(cp932(dbRow[c]), widths[c]));
            EXPECT_EQ(r->value(*at, c), expected) << dbRow[0] << " column " << c;
        }
    }
    // A NULL is all NUL bytes in its width.
    auto a1 = rowOf(*r, "A1");
    ASSERT_TRUE(a1);
    EXPECT_EQ(r->row(*a1)->substr(8 + 600 + 17, 20), std::string(20, '\0'));
}

// Double-byte values longer than their column in CP932 are cut before
// the character that would not fit whole, and the rest of the width is NUL
// bytes; half-width katakana take one byte each.
TEST_P(Commands, ImportCutsDoubleByteValuesOnWholeCharacters)
{
    db_->exec("CREATE TABLE t_cut (k varchar(2), a varchar(3), b varchar(5))");
    db_->exec("INSERT INTO t_cut VALUES ('r1', '品名', 'ab品名x'), ('r2', 'ｱｲｳ', '品'), ('r3', NULL, '')");
    const std::string path = file("cut.dbs");
    const std::string name = db_->dialect() == Dialect::PostgreSQL ? "public.t_cut" : "t_cut";
    ASSERT_EQ(run(line('3', path, quoted(name) + quoted("*"))), 0) << lastError();
    auto r = dbs::DbsReader::open(path, nullptr);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->header().rowLength, 2u + 3u + 5u);
    const std::string nul(1, '\0');
    const std::map<std::string, std::string> expected{
        {"r1", "r1" + cp932("品") + nul + "ab" + cp932("品") + nul},
        {"r2", "r2" + cp932("ｱｲｳ") + cp932("品") + nul + nul + nul},
        {"r3", "r3" + std::string(3 + 5, '\0')},
    };
    ASSERT_EQ(r->header().rowCount, expected.size());
    for (const auto& [code, bytes] : expected) {
        auto at = rowOf(*r, code);
        ASSERT_TRUE(at) << code;
        EXPECT_EQ(*r->row(*at), bytes) << code;
    }
}

// On PostgreSQL a table of plain types is read through the server's own
// export; the file holds the same bytes as the driver's rows give, escapes
// of the export's text form undone. A table with a type the driver formats
// itself is read through the driver.
TEST_P(Commands, ImportThroughTheServersExportEqualsTheDriversRows)
{
    const bool pg = db_->dialect() == Dialect::PostgreSQL;
    const std::string chr = pg ? "chr" : "char";
    auto code = [&](int c) { return chr + "(" + std::to_string(c) + ")"; };
    db_->exec(
        "CREATE TABLE t_copy (k varchar(4), v varchar(12), c char(6), n numeric(12,3), i integer, b bigint, "
        "s smallint, d date, t text)");
    db_->exec("INSERT INTO t_copy VALUES ('r1', 'a' || " + code(9) +
              " || 'b', 'ab', 1234.5, -7, 9000000000, 3, "
              "'2026-12-28', '品名' || " +
              code(10) +
              " || 'x'), "
              "('r2', 'c:\\dir\\N', NULL, -0.125, 0, NULL, NULL, NULL, ''), "
              "('r3', '品名表示板の長い名前', '品', NULL, NULL, -1, -32768, '1999-01-31', 'x' || " +
              code(13) +
              "), "
              "('r4', NULL, '', 0, 2147483647, 0, 0, '2000-02-29', NULL)");
    db_->exec("CREATE TABLE t_mixed (k varchar(4), f double precision, ok boolean, ts timestamp)");
    db_->exec("INSERT INTO t_mixed VALUES ('m1', 0.1, true, '2026-12-28 10:11:12'), ('m2', -2.5e10, false, NULL)");

    struct Case {
        const char* table;
        bool copied;  // on PostgreSQL
    };
    for (const Case& c : {Case{"t_copy", true}, Case{"t_mixed", false}}) {
        SCOPED_TRACE(c.table);
        const std::string name = (pg ? "public."s : ""s) + c.table;
        const std::string viaExport = file("export.dbs"), viaDriver = file("driver.dbs");
        const std::size_t before = bulkExportsTaken();
        ASSERT_EQ(run(line('3', viaExport, quoted(name) + quoted("*"))), 0) << lastError();
        EXPECT_EQ(bulkExportsTaken() - before, pg && c.copied ? 1u : 0u);
        setBulkExport(false);
        const int driver = run(line('3', viaDriver, quoted(name) + quoted("*")));
        setBulkExport(true);
        ASSERT_EQ(driver, 0) << lastError();

        auto a = dbs::DbsReader::open(viaExport, nullptr), b = dbs::DbsReader::open(viaDriver, nullptr);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->header().rowCount, b->header().rowCount);
        ASSERT_EQ(a->header().rowLength, b->header().rowLength);
        ASSERT_EQ(a->columns().size(), b->columns().size());
        for (std::size_t col = 0; col < a->columns().size(); ++col) {
            EXPECT_EQ(a->columns()[col].width, b->columns()[col].width) << col;
            EXPECT_EQ(a->columns()[col].flags, b->columns()[col].flags) << col;
        }
        for (std::uint32_t row = 0; row < a->header().rowCount; ++row)
            EXPECT_EQ(*a->row(row), *b->row(row)) << "row " << row;
        if (!c.copied) continue;
        auto at = [&](const char* k) {
            auto r = rowOf(*a, k);
            EXPECT_TRUE(r) << k;
            return r.value_or(0);
        };
        EXPECT_EQ(a->value(at("r1"), 1), "a\tb");
        EXPECT_EQ(a->value(at("r2"), 1), "c:\\dir\\N");
        EXPECT_EQ(a->value(at("r3"), 1), cp932("品名表示板の"));
        EXPECT_EQ(a->value(at("r1"), 8), cp932("品名") + "\nx");
        EXPECT_EQ(a->value(at("r3"), 8), "x\r");
        EXPECT_EQ(a->value(at("r4"), 1), "");
        EXPECT_EQ(a->value(at("r1"), 5), "9000000000");
    }
}

TEST_P(Commands, ImportChosenColumnsAndThePasswordSetting)
{
    setSavePasswordReader([] { return true; });
    const std::string path = file("two.dbs");
    ASSERT_EQ(run(line('3', path, quoted(table()) + quoted("code, price"))), 0) << lastError();
    auto r = dbs::DbsReader::open(path, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->columns().size(), 2u);
    EXPECT_EQ(r->header().rowLength, 25u);
    // The password field holds what was given (here the empty text of the
    // test DSN); a long one is refused rather than cut.
    EXPECT_EQ(run("3" + quoted(path) + quoted(db_->dsn()) + quoted("") + quoted(std::string(20, 'p')) +
                  quoted(table()) + quoted("*")),
              -1);
    EXPECT_NE(lastError().find("password"), std::string::npos);
}

TEST_P(Commands, RebuildWithCurrentRows)
{
    const std::string old = file("item.dbs"), fresh = file("fresh.dbs");
    ASSERT_EQ(import(old), 0) << lastError();
    const std::string before = readFile(old);
    db_->exec("INSERT INTO t_lab_item VALUES ('A4', 'new', 1, 'z', 'y')");
    ASSERT_EQ(run("4" + quoted(fresh) + quoted(old)), 0) << lastError();
    EXPECT_EQ(readFile(old), before);
    auto r = dbs::DbsReader::open(fresh, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header().rowCount, 4u);
    EXPECT_EQ(r->value(*rowOf(*r, "A4"), 1), "new");
    // The header and columns are the old ones but for count and size.
    const std::string now = readFile(fresh);
    EXPECT_EQ(now.substr(8, 68 - 8), before.substr(8, 68 - 8));
    EXPECT_EQ(now.substr(80, 2272 + 5 * 656 - 80), before.substr(80, 2272 + 5 * 656 - 80));

    // An SQL text of the caller's chooses the rows.
    ASSERT_EQ(run("4" + quoted(fresh) + quoted(old),
                  cp932("SELECT code, name, price, note, \"表\" FROM t_lab_item WHERE code = 'A4'").c_str()),
              0)
        << lastError();
    EXPECT_EQ(dbs::DbsReader::open(fresh, nullptr)->header().rowCount, 1u);
    EXPECT_EQ(run("4" + quoted(fresh) + quoted(old), "SELECT code FROM t_lab_item"), -1);
    EXPECT_EQ(lastError(), "The result has fewer columns than the DBS file!");
    EXPECT_EQ(run("4" + quoted(fresh) + quoted(old), std::string(12000, ' ').c_str()), -1);
    EXPECT_EQ(lastError(), "The SQL statement is too long!");
}

TEST_P(Commands, RebuildRefusesDamagedAndOldFiles)
{
    const std::string old = file("item.dbs"), fresh = file("fresh.dbs");
    ASSERT_EQ(import(old), 0) << lastError();
    std::string bytes = readFile(old);
    bytes[4] = static_cast<char>(bytes[4] + 1);  // the size one byte off
    writeFile(old, bytes);
    EXPECT_EQ(run("4" + quoted(fresh) + quoted(old)), -1);
    EXPECT_EQ(lastError(), "File structure error!");
    EXPECT_EQ(readFile(old), bytes);

    const fs::path v1 = platform::testing::sourceDir() / "dbbridge/dbs/tests/data/old_version1.dbs";
    EXPECT_EQ(run("4" + quoted(fresh) + quoted(v1.string())), -1);
    EXPECT_EQ(lastError(), "Old file version, please convert it first!");
    EXPECT_EQ(run("4" + quoted(fresh) + quoted(file("missing.dbs"))), -1);
    EXPECT_EQ(lastError(), "Cannot create or open file <" + file("missing.dbs") + ">!");
}

// A disk that is full after the given number of bytes of any file this
// process writes (the limit of file sizes, its signal ignored so that the
// write fails with EFBIG instead).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The new file replaces the old one only when complete: a disk that fills
// in the middle of the rows, or a statement that fails, leaves the old file
// byte for byte and no temporary file beside it.
TEST_P(Commands, FailedImportsLeaveTheOldFile)
{
    const std::string path = file("item.dbs");
    ASSERT_EQ(import(path), 0) << lastError();
    const std::string before = readFile(path);
    const std::vector<std::string> entries = folderEntries(root_.tmp());
    // Header and column records fit, the disk fills within the rows.
    const rlim_t full = dbs::kHeaderBytes + 5 * dbs::kColumnBytes + 700;
    ASSERT_LT(full, before.size());
    {
        FullDisk disk(full);
        EXPECT_EQ(import(path), -1);
    }
    EXPECT_NE(lastError(), "");
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folderEntries(root_.tmp()), entries);

    EXPECT_EQ(run("4" + quoted(path) + quoted(path), "SELECT nothing FROM nowhere"), -1);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folderEntries(root_.tmp()), entries);

    const std::string nowhere = file("missing/item.dbs");
    EXPECT_EQ(import(nowhere), -1);
    EXPECT_EQ(lastError(), "Cannot create or open file <" + nowhere + ">!");

    // A complete rebuild over the same path takes its place.
    db_->exec("DELETE FROM t_lab_item WHERE code = 'A2'");
    ASSERT_EQ(run("4" + quoted(path) + quoted(path)), 0) << lastError();
    EXPECT_EQ(dbs::DbsReader::open(path, nullptr)->header().rowCount, 2u);
    EXPECT_EQ(folderEntries(root_.tmp()), entries);
}

// The new file takes the place of the file a link names: the link stays,
// and the file keeps its permissions.
TEST_P(Commands, ImportThroughALinkReplacesItsTarget)
{
    const std::string target = file("item.dbs"), link = file("link.dbs");
    writeFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, link);
    ASSERT_EQ(import(link), 0) << lastError();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dbs::DbsReader::open(target, nullptr)->header().rowCount, 3u);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A name that matches no column is refused before anything is written,
// where SQLite would otherwise import the name itself as every row's value.
TEST_P(Commands, UnknownColumnsAreRefused)
{
    const std::string path = file("item.dbs");
    EXPECT_EQ(run(line('3', path, quoted(table()) + quoted("code,nosuchcol"))), -1);
    EXPECT_EQ(lastError(), "Invalid table or column name <nosuchcol>!");
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(run(line('3', path, quoted(table()) + quoted(" code , note "))), 0) << lastError();

    // A rebuild names the file's columns: one the table lost is refused.
    db_->exec("ALTER TABLE t_lab_item DROP COLUMN note");
    const std::string before = readFile(path);
    EXPECT_EQ(run("4" + quoted(path) + quoted(path)), -1);
    EXPECT_EQ(lastError(), "Invalid table or column name <note>!");
    EXPECT_EQ(readFile(path), before);
}

// Names that would change the statement if they were spliced.
TEST_P(Commands, HostileNamesStayNames)
{
    const std::string path = file("x.dbs");
    EXPECT_EQ(run(line('3', path, quoted("t_lab_item; DROP TABLE t_lab_item") + quoted("*"))), -1);
    // SQLite reads an unknown quoted name as a text constant, so this one
    // may even succeed; either way it is one column, never a statement.
    run(line('3', path, quoted(table()) + quoted("code) FROM t_lab_item; DROP TABLE t_lab_item; --")));
    EXPECT_EQ(run(line('3', path, quoted("x; DROP TABLE t_lab_item; --.t_lab_item") + quoted("*"))), -1);
    EXPECT_EQ(odbcQuery(db_->dsn(), "SELECT count(*) FROM t_lab_item")[0][0], "3");

    // A table and a column whose names hold a double quote, reached through
    // a DBS header, where the command line cannot carry them.
    db_->exec("CREATE TABLE \"we\"\"ird\" (\"co\"\"l\" varchar(4))");
    db_->exec("INSERT INTO \"we\"\"ird\" VALUES ('ok')");
    dbs::DbsHeader h;
    dbs::setField(h.dataSource, dbs::kDataSourceField, db_->dsn());
    h.setTableName("we\"ird");
    std::vector<dbs::DbsColumn> cols(1);
    cols[0].width = 4;
    dbs::setField(cols[0].fieldName, dbs::kNameField, "co\"l");
    dbs::setField(cols[0].dbColumnName, dbs::kNameField, "co\"l");
    dbs::layOut(h, cols);
    {
        File f(std::fopen(path.c_str(), "wb"));
        dbs::DbsWriter w(f.get());
        w.begin(h, cols);
        w.finish();
    }
    ASSERT_EQ(run("4" + quoted(file("y.dbs")) + quoted(path)), 0) << lastError();
    EXPECT_EQ(dbs::DbsReader::open(file("y.dbs"), nullptr)->value(0, 0), "ok");
}

TEST_P(Commands, StatementsCommitOrRollBack)
{
    const std::string insert = "INSERT INTO t_lab_item (code, name) VALUES ('A9', '" + cp932("追記") + "')";
    ASSERT_EQ(run(line('6', file("unused"), quoted("t_lab_item")), insert.c_str()), 0) << lastError();
    EXPECT_EQ(odbcQuery(db_->dsn(), "SELECT name FROM t_lab_item WHERE code = 'A9'")[0][0], "追記");
    EXPECT_EQ(run(line('6', file("unused")), insert.c_str()), -1);  // the key again
    EXPECT_NE(lastError(), "");
    EXPECT_EQ(odbcQuery(db_->dsn(), "SELECT count(*) FROM t_lab_item")[0][0], "4");
    // Too few arguments: -1 and no text.
    EXPECT_EQ(run("6" + quoted("a") + quoted(db_->dsn()) + quoted(""), insert.c_str()), -1);
    EXPECT_EQ(lastError(), "");
}

TEST_P(Commands, ArgumentCountsAndOtherCommands)
{
    EXPECT_EQ(run("7" + quoted("a") + quoted("b") + quoted("c")), 3);
    EXPECT_EQ(run("3"), 0);
    EXPECT_EQ(run("3" + quoted("a") + quoted("b")), -1);
    EXPECT_EQ(lastError(), "YVODBC parameter <6> error!");
    EXPECT_EQ(run("2" + quoted("a")), -1);
    EXPECT_EQ(lastError(), "YVODBC parameter <5> error!");
    EXPECT_EQ(run("0 \"" + std::string(3072, 'x') + "\""), -1);
    EXPECT_EQ(lastError(), "YVODBC internal error!");
    EXPECT_EQ(run(line('5', "unused")), 0) << lastError();
}

INSTANTIATE_TEST_SUITE_P(Dialects, Commands, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvdrodbc::testing
