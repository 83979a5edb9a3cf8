// The destination and supplier imports on both databases, over host files
// in CP932 made from the UTF-8 fixtures: t_dest and t_supply as the
// databases' own clients read them, the error log word for word, the
// counters, the backup, and writes the database refuses.
#include "warehouse/import/partner_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using importtest::hostFile;
using importtest::Texts;
using platform::testing::readFile;
using platform::testing::writeFile;
using Rows = std::vector<Texts>;
using records::testing::Dialect;

// Supplier lines are cut by the byte widths of SBYTE15 while SENDSET15 is 1, and split at commas
// when a test sets it to 0. The widths belong to the four entries of INT_SUPPLY_COL in order, so
// the two lists change together.
const char* const kPartnerSettings = R"([SYSTEM]
SKIPSET=0
[MEMOSET]
TXT_SUP=取引先
[CSV_COL]
OUT_DEST_COL=1,2,3,4,5,6,7,8,9
INT_SUPPLY_COL=1,2,3,10
SBYTE15=9,8,13,2
[SET]
SENDSET14=0
SENDSET15=1
)";

class PartnerImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        // Every column of D0 is filled, so that both a replacement by empty fields and a refused
        // one that must keep the old values can be seen.
        db_->exec(
            "INSERT INTO t_dest (code, name, person, address, postno, tel, fax, email, memo) VALUES "
            "('D0', '旧名称', '佐藤', '大阪府', '5300001', '06-1', '06-2', 'o@example.jp', '旧')");
        settings("");
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
        });
    }
    // The extra text comes last and may repeat a section: the tests count on its SKIPSET or DEST1
    // winning over the one above it.
    void settings(const std::string& extra)
    {
        writeSettings(std::string(kPartnerSettings) + "[PATH]\nDEST1=" + file("dest.csv") +
                      "\nSUPPLY1=" + file("supply.txt") + "\n" + extra);
    }
    // Serves both tables. The coalesce makes NULL and an empty string read alike, so the
    // expectations cannot tell them apart. Note that postno stands before address here, unlike in
    // the insert above.
    Rows partners(const std::string& table) const
    {
        return platform::testing::oracleQuery(
            root_, *db_,
            "SELECT code, coalesce(name, ''), coalesce(person, ''), coalesce(postno, ''), coalesce(address, ''), "
            "coalesce(tel, ''), coalesce(fax, ''), coalesce(email, ''), coalesce(memo, '') FROM " +
                table + " ORDER BY code");
    }
    std::tuple<int, int, int> counts() const
    {
        return {import_.counts().errors, import_.counts().added, import_.counts().updated};
    }
    PartnerImport import_;
    Texts shown_;
};

// Four accepted lines (2 added, 2 updated) leave three rows, so a code repeated in the file
// updates its row and does not add a second one.
TEST_P(PartnerImportTest, DestinationFileAddsAndReplacesCodesAndLogsEveryRefusal)
{
    settings("[SYSTEM]\nSKIPSET=1\n");
    const std::string bytes = hostFile("dest.csv", true);
    writeFile(host_ / "dest.csv", bytes);

    ASSERT_TRUE(import_.DestGet());
    EXPECT_EQ(boxTexts(), Texts{});
    // An existing code has all its other columns replaced, empty ones too.
    EXPECT_EQ(partners("t_dest"), (Rows{
                                      {"D0", "新名称", "", "", "", "", "", "", ""},
                                      {"D1", "東京商事新", "", "", "", "", "", "", ""},
                                      {"D2", "大阪物産", "", "", "", "", "", "", ""},
                                  }));
    // One line gives one entry however many of its fields are bad: #0004 joins a code and a name
    // message and counts as one error, hence 9 entries and 9 errors. Lengths are in CP932 bytes,
    // so 山田太郎様a is 5 x 2 + 1 = 11 and too long here.
    EXPECT_EQ(errorLog("ErrMsgItem.Log"),
              (Texts{
                  "[#0004]出庫先コード[D12345678]の長さはオーバーしました！；"
                  "出庫先名称[あいうえおかきくけこさしすせそたちつてとx]の長さはオーバーしました！；",
                  "[#0005]担当者名[山田太郎様a]の長さはオーバーしました！；",
                  "[#0006]郵便番号[12345678]の長さはオーバーしました！；",
                  "[#0007]住所[東東東東東東東東東東東東東東東東東東東東東東東東東x]の長さはオーバーしました！；",
                  "[#0008]電話番号[0311112222333]エラー；",
                  "[#0009]FAX番号[0311112222333]の長さはオーバーしました！；",
                  "[#0010]E-Mailアドレス[aaaaaaaaaaaaaaaaaaaaaa@example.jp]エラー；",
                  "[#0011]備考[備備備備備備備備備備備備備備備備x]エラー；",
                  "[#0012]データ項目の数は一致していません！",
              }));
    // Updates count in neither counter.
    EXPECT_EQ(counts(), (std::tuple{9, 2, 2}));
    EXPECT_EQ(shown_.front(), "0/0");
    EXPECT_EQ(shown_.back(), "9/2");
    EXPECT_FALSE(fs::exists(host_ / "dest.csv"));
    EXPECT_EQ(readFile(host_ / "03dest.csv"), bytes);
}

TEST_P(PartnerImportTest, SupplierFileIsCutByItsOwnWidthsAndARefusedInsertIsAnError)
{
    refuse("refuse_s2", "INSERT ON t_supply", "NEW.code = 'S2'");
    writeFile(host_ / "supply.txt", hostFile("supply.txt", false));

    ASSERT_TRUE(import_.SupplyGet());
    // A person of 12 bytes passes for a supplier; the column of entry 10
    // is read and dropped.
    EXPECT_EQ(partners("t_supply"), (Rows{{"S1", "仕入一", "山田太郎様ab", "", "", "", "", "", ""}}));
    // The cut widths leave room for a field that is too long, or it could not be noticed:
    // S12345678 fills the 9 bytes of the code, and 山田太郎様abc the 13 of the person (5 x 2 + 3). The
    // insert of S2 fails only in the database and is logged as #0006.
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), (Texts{
                                              "[#0002]取引先コード[S12345678]の長さはオーバーしました！；",
                                              "[#0004]担当者名[山田太郎様abc]の長さはオーバーしました！；",
                                              "[#0005]データ項目の数は一致していません！",
                                              "[#0006]" + std::string(kRecordNotWritten),
                                          }));
    EXPECT_EQ(counts(), (std::tuple{4, 1, 0}));
    EXPECT_TRUE(fs::exists(host_ / "03supply.txt"));
}

TEST_P(PartnerImportTest, RefusedReplacementKeepsTheCodeAsItWas)
{
    // Given no condition, this refuses each update of t_dest, while the insert of D5 is let
    // through.
    refuse("refuse_d0", "UPDATE ON t_dest");
    writeFile(host_ / "dest.csv", platform::text::cp932("D0,新名称,,,,,,,\nD5,名,,,,,,,\n"));
    ASSERT_TRUE(import_.DestGet());
    // D0 keeps all its seeded columns, and D5 after it is still added: a refused write ends its
    // own line, not the run.
    EXPECT_EQ(partners("t_dest"),
              (Rows{
                  {"D0", "旧名称", "佐藤", "5300001", "大阪府", "06-1", "06-2", "o@example.jp", "旧"},
                  {"D5", "名", "", "", "", "", "", "", ""},
              }));
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), Texts{"[#0001]" + std::string(kRecordNotWritten)});
    EXPECT_EQ(counts(), (std::tuple{1, 1, 0}));
}

// A line without its code names no row anyone could find again: it is
// refused naming the key's column, in either kind, and nothing is written.
TEST_P(PartnerImportTest, ALineWithoutItsCodeIsRefusedNamingTheKey)
{
    // With SENDSET15 at 0 and nine columns, the supplier import can read the same comma lines as
    // the destination import.
    settings("[SET]\nSENDSET15=0\n[CSV_COL]\nINT_SUPPLY_COL=1,2,3,4,5,6,7,8,9\n");
    // The second code is three spaces and is logged as [] like the empty one, so blanks count as
    // no code. X1 shows that lines after a refusal are still read.
    const std::string lines = ",名無し,,,,,,,\n   ,空白,,,,,,,\nX1,名あり,,,,,,,\n";
    writeFile(host_ / "dest.csv", platform::text::cp932(lines));
    ASSERT_TRUE(import_.DestGet());
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), (Texts{"[#0001]出庫先コード[]が入力されていません！；",
                                                 "[#0002]出庫先コード[]が入力されていません！；"}));
    EXPECT_EQ(count("t_dest WHERE code = ''"), "0");
    EXPECT_EQ(count("t_dest WHERE code = 'X1'"), "1");

    writeFile(host_ / "supply.txt", platform::text::cp932(lines));
    ASSERT_TRUE(import_.SupplyGet());
    // Both imports log to ErrMsgItem.Log, yet only the supplier run's entries are expected here.
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), (Texts{"[#0001]取引先コード[]が入力されていません！；",
                                                 "[#0002]取引先コード[]が入力されていません！；"}));
    EXPECT_EQ(count("t_supply"), "1");
    // The same import_ object ran both files; 2 errors and not 4 show that the counters start
    // again with each run.
    EXPECT_EQ(counts(), (std::tuple{2, 1, 0}));
}

// The settings are appended after the defaults, and boxes holds the message boxes the run must
// show. Empty fileBytes make an empty file, which is a different case from no file.
struct SettingsCase {
    std::string name;
    std::string settings;
    std::string fileBytes;  // "-": no file
    bool result;
    Texts boxes;
};

class PartnerSettingsTest : public importtest::ImportDbTestOf<std::tuple<Dialect, SettingsCase>> {};

TEST_P(PartnerSettingsTest, MissingSettingOrFileEndsTheRunBeforeAnyLine)
{
    const SettingsCase& c = std::get<1>(GetParam());
    writeSettings(std::string(kPartnerSettings) + "[PATH]\nDEST1=" + file("dest.csv") + "\n" + c.settings);
    if (c.fileBytes != "-") writeFile(host_ / "dest.csv", c.fileBytes);
    PartnerImport import;
    EXPECT_EQ(import.DestGet(), c.result);
    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(import.counts().received(), 0);
    EXPECT_EQ(count("t_dest"), "0");
}

// A missing setting gives false and a box, a missing file gives false without one. An empty file
// or a title line alone is a successful run with nothing received.
const SettingsCase kSettingsCases[] = {
    {"NoPath", "[PATH]\nDEST1=\n", "D1,a,,,,,,,\n", false, {"出庫先データ受信ファイルが設定されていません！"}},
    {"NoColumns",
     "[CSV_COL]\nOUT_DEST_COL=\n",
     "D1,a,,,,,,,\n",
     false,
     {"出庫先データの受信項目が設定されていません！"}},
    {"NoFile", "", "-", false, {}},
    {"EmptyFileUnderTitleLine", "[SYSTEM]\nSKIPSET=1\n", "", true, {}},
    {"OnlyTitleLine", "[SYSTEM]\nSKIPSET=1\n", "code,name\r\n", true, {}},
};

INSTANTIATE_TEST_SUITE_P(Dialects, PartnerImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);
INSTANTIATE_TEST_SUITE_P(Cases, PartnerSettingsTest, records::testing::onBothDatabases(kSettingsCases),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace hostimport
