// The recipe import on both databases, over a host file in CP932 made from
// its UTF-8 fixture: t_relation as the databases' own clients read it (the
// order numbers with their gaps), the error log word for word, the
// counters, and the old recipes replaced only once the file was found.
#include "warehouse/import/relation_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using importtest::hostFile;
using importtest::Texts;
using platform::testing::readFile;
using platform::testing::writeFile;
using records::testing::Dialect;
using Rows = std::vector<Texts>;

const char* const kRelationSettings = R"([SYSTEM]
SKIPSET=1
GOODSNUMPRECISION=3
[CSV_COL]
INT_RELATION_COL=1,2,3,4,5
[SET]
SENDSET18=0
)";

class RelationImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES ('OLD', '', 'R1', '', '5', 1, '0', '', 1, 1, 1)");
        settings("");
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
        });
    }
    void settings(const std::string& extra)
    {
        writeSettings(std::string(kRelationSettings) + "[PATH]\nRELATION=" + file("relation.csv") + "\n" + extra);
    }
    Rows recipes() const
    {
        return platform::testing::oracleQuery(
            root_, *db_,
            "SELECT parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, coalesce(mode_flg, ''), "
            "coalesce(memo1, ''), CAST(round(num * 10000) AS integer), CAST(round(max_num * 10000) AS integer), "
            "CAST(round(min_num * 10000) AS integer) FROM t_relation ORDER BY indexno");
    }
    RelationImport import_;
    Texts shown_;
};

TEST_P(RelationImportTest, TheFileReplacesEveryRecipeNumberingEachProductsRun)
{
    const std::string bytes = hostFile("relation.csv", true);
    writeFile(host_ / "relation.csv", bytes);
    ASSERT_TRUE(import_.RelationGet());
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(recipes(), (Rows{
                             {"A", "", "M1", "", "2", "1", "1", "初回", "27180", "27180", "27180"},
                             {"A", "", "M2", "", "2", "2", "", "", "0", "0", "0"},
                             {"A", "", "M1", "", "2", "4", "", "", "10000", "10000", "10000"},
                             {"B", "", "M1", "", "2", "1", "", "", "10000", "10000", "10000"},
                         }));
    EXPECT_EQ(errorLog("ErrMsgRelation.Log"),
              (Texts{
                  "[#0003]原材料数[-1]の長さはオーバーしました！；",
                  "[#0007]作業形態[12]の長さはオーバーしました！；コメント[" + std::string(33, 'c') +
                      "]の長さはオーバーしました！；",
                  "[#0008]データ項目の数は一致していません！",
                  // A line without its product or its material is no recipe line.
                  "[#0009]原材料コード[]が入力されていません！；作業形態[あ]の長さはオーバーしました！；",
                  "[#0010]製品コード[]が入力されていません！；",
                  "[#0011]製品コード[AAAAAAAAAAAAAAAAA]の長さはオーバーしました！；",
              }));
    EXPECT_EQ(shown_.front(), "0/0");
    EXPECT_EQ(shown_.back(), "6/4");
    EXPECT_FALSE(fs::exists(host_ / "relation.csv"));
    EXPECT_EQ(readFile(host_ / "03relation.csv"), bytes);
}

// The order number runs on from the last line of the run before while the
// product stays the same.
TEST_P(RelationImportTest, QuantitiesKeepTheConfiguredDecimals)
{
    struct Case {
        const char* decimals;
        const char* stored;
        const char* order;
    };
    for (const Case c : {Case{"3", "27180", "1"}, Case{"0", "27183", "2"}}) {
        settings(std::string("[SYSTEM]\nGOODSNUMPRECISION=") + c.decimals + "\n");
        writeFile(host_ / "relation.csv", "T\r\nA,M1,2.71828,,\r\n");
        ASSERT_TRUE(import_.RelationGet());
        EXPECT_EQ(recipes(), (Rows{{"A", "", "M1", "", "2", c.order, "", "", c.stored, c.stored, c.stored}}))
            << c.decimals;
    }
}

TEST_P(RelationImportTest, WithoutItsFileEveryRecipeStays)
{
    const Rows before = recipes();
    EXPECT_FALSE(import_.RelationGet());
    EXPECT_EQ(recipes(), before);
    settings("[PATH]\nRELATION=\n");
    EXPECT_FALSE(import_.RelationGet());
    EXPECT_EQ(boxTexts(), (Texts{"指定したファイルが見つかりません。", "指定したファイルが見つかりません。"}));
    EXPECT_EQ(recipes(), before);
}

TEST_P(RelationImportTest, AFileOfOnlyRefusedLinesStillReplacesTheRecipes)
{
    writeFile(host_ / "relation.csv", "T\r\nA,M1,-2,,\r\n");
    ASSERT_TRUE(import_.RelationGet());
    EXPECT_EQ(recipes(), Rows{});
    EXPECT_EQ(errorLog("ErrMsgRelation.Log"), Texts{"[#0001]原材料数[-2]の長さはオーバーしました！；"});
    // Nothing added: the file stays where it is.
    EXPECT_TRUE(fs::exists(host_ / "relation.csv"));
}

// The editions HX7000 and BWRE: every matrix a prefix names is converted
// and imported in one run, the recipes replaced once; the matrices stay
// where they are, and a matrix that cannot be converted ends the run with
// the recipes of the files before it.
TEST_P(RelationImportTest, MatricesOfAPrefixReplaceTheRecipesOnceAndStayWhereTheyAre)
{
    settings("[SYSTEM]\nVERFLAG=HX7000\n[PATH]\nRELATION=" + file("mx") + "\n[CSV_COL]\nINT_RELATION_COL=1,2,3\n");
    const std::string first = platform::text::cp932("品目,1,2\r\nA,1.5,\r\nB,,2\r\n");
    const std::string second = platform::text::cp932("品目,３\r\nA,4\r\n");
    writeFile(host_ / "mx1.csv", first);
    writeFile(host_ / "mx2.csv", second);
    ASSERT_TRUE(import_.RelationGet());
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(recipes(), (Rows{
                             {"A", "", "001", "", "2", "1", "", "", "15000", "15000", "15000"},
                             {"B", "", "002", "", "2", "1", "", "", "20000", "20000", "20000"},
                             {"A", "", "003", "", "2", "1", "", "", "40000", "40000", "40000"},
                         }));
    EXPECT_EQ(errorLog("ErrMsgRelation.Log", true),
              (Texts{"INFO 受信ファイル「mx1.csv」開始...",
                     "INFO 受信ファイル「mx1.csv」終了(受信件数：2;エラー件数：0;新規追加件数：2).",
                     "INFO 受信ファイル「mx2.csv」開始...",
                     "INFO 受信ファイル「mx2.csv」終了(受信件数：1;エラー件数：0;新規追加件数：1)."}));
    EXPECT_EQ(shown_.back(), "0/3");
    EXPECT_EQ(readFile(host_ / "mx1.csv"), first);
    EXPECT_EQ(readFile(host_ / "mx2.csv"), second);

    writeFile(host_ / "mx2.csv", platform::text::cp932("品目,3\r\nA,4,5\r\n"));
    EXPECT_FALSE(import_.RelationGet());
    ASSERT_EQ(boxTexts().size(), 1u);
    // The order number runs on from the run before: its last line was A's.
    EXPECT_EQ(recipes(), (Rows{
                             {"A", "", "001", "", "2", "2", "", "", "15000", "15000", "15000"},
                             {"B", "", "002", "", "2", "1", "", "", "20000", "20000", "20000"},
                         }));
}

// The matrix edition converts a fetched matrix as it does a local one.
TEST_P(RelationImportTest, AMatrixFetchedOverFtpIsConvertedAndRenamedThere)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    ftp.make(*server, std::string("relation-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = platform::text::cp932("品目,5\r\nA,2\r\n");
    writeFile(ftp.onServer("matrix.csv"), bytes);
    settings(ftp.login() + "[SYSTEM]\nVERFLAG=HX7000\n[PATH]\nRELATION=" + ftp.location("matrix.csv") +
             "\n[CSV_COL]\nINT_RELATION_COL=1,2,3\n");
    ASSERT_TRUE(import_.RelationGet());
    EXPECT_EQ(recipes(), (Rows{{"A", "", "005", "", "2", "1", "", "", "20000", "20000", "20000"}}));
    EXPECT_FALSE(fs::exists(ftp.onServer("matrix.csv")));
    EXPECT_EQ(readFile(ftp.onServer("matrix.csv.20260203090000")), bytes);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RelationImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
