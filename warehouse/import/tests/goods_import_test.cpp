// The products master import on both databases, over a host file in CP932
// made from its UTF-8 fixture: t_goods and the pictures as the databases'
// own clients read them, the error log word for word, the counters, the
// backup rule (kept only when a product was added) and a replacement whose
// insert the database refuses keeping the old product.
#include "warehouse/import/goods_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"
#include "warehouse/parts/item_pictures.h"

#include <QImage>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using importtest::hostFile;
using importtest::pngOf;
using importtest::Texts;
using platform::testing::readFile;
using platform::testing::writeFile;
using records::testing::Dialect;
using Rows = std::vector<Texts>;

// The ten columns are read in file order: code, symbol, name, class, standard value, tare, unit,
// picture, memo, stock. SKIPSET=1 drops the title line, and the numbers in the error log count
// from the line after it. Tests append their own [PATH] section, so this text has to end with a
// complete line.
const char* const kGoodsSettings = R"([SYSTEM]
SKIPSET=1
NUMPRECISION=2
[CSV_COL]
INT_GOODS_COL=1,2,3,4,5,6,7,8,9,10
[SET]
SENDSET17=0
)";

// Each test starts from two products, G2 and G9, both with a stored picture. What a run does to
// them shows whether a line replaced, kept or lost the old product.
class GoodsImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only the base function, so this
        // override has to stop by itself before it uses db_.
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('05', '2', 3, '1', '0', '0', '1'), ('06', '2', 3, '1', '0', '0', '2'), "
            "('07', '2', 3, '1', '0', '0', '2')");
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg'), ('03', '箱')");
        db_->exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'A', '部品')");
        db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('SG', 'S', '半製品')");
        // Standard value, tare and scale mode are left unset. They read as NULL while a row is
        // untouched and as 0 or more once the import has written it.
        db_->exec(
            "INSERT INTO t_goods (code, symbol, name, class_code, unit_code, stock_no) VALUES "
            "('G2', 'T', '旧品', 'Z', '01', '06'), ('G9', 'S', '残る品', 'Z', '01', '06')");
        fs::create_directories(host_ / "pics");
        // Stored pictures are fitted to 100 pixels in width with their proportions kept: 400x200
        // becomes 100x50, and the smaller 50x20 grows to 100x40.
        writeFile(host_ / "pics" / "wide.png", pngOf(400, 200));
        writeFile(host_ / "pics" / "old.png", pngOf(50, 20));
        // The picture is read from old.png, so the file has to be written first.
        storePicture("G2", "T");
        storePicture("G9", "S");
        // Picture names in a host file are relative to PICTUREFOLDER, so pics/wide.png is found
        // under host_.
        writeSettings(std::string(kGoodsSettings) + "[PATH]\nGOODS=" + file("goods.csv") +
                      "\nPICTUREFOLDER=" + host_.string() + "\n");
        // Records errors/added at each report, so a test can check both the first display and the
        // last.
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
        });
    }
    void storePicture(const std::string& code, const std::string& symbol)
    {
        std::string error;
        std::optional<parts::ItemPicture> picture = parts::ChooseItemPicture((host_ / "pics" / "old.png").string(), error);
        ASSERT_TRUE(picture) << error;
        parts::ItemPictures pictures;
        ASSERT_EQ(pictures.StoreItemPictures(code, symbol, {std::move(*picture), std::nullopt}), 1);
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(root_, *db_, sql); }
    Rows goods() const
    {
        // The decimals are compared as whole thousandths, which both databases print alike: 1.24
        // reads as 1240 and 0.5 as 500. Class and memo fold NULL into an empty text; the other
        // columns show it as NULL.
        return oracle(
            "SELECT code, symbol, name, coalesce(class_code, ''), CAST(round(std_value * 1000) AS integer), "
            "CAST(round(tare * 1000) AS integer), unit_code, coalesce(memo1, ''), stock_no, scale_mode "
            "FROM t_goods ORDER BY code");
    }
    // The name and the size of each stored picture.
    Rows pictures() const
    {
        Rows rows = oracle("SELECT code, type, image_name1 FROM t_item_image ORDER BY code");
        for (Texts& row : rows) {
            parts::ItemPictures pictures;
            parts::ItemPicture picture;
            // A failed load is reported but the loop goes on, because a fatal assertion cannot be
            // used in a function that returns a value.
            EXPECT_EQ(pictures.LoadItemPicture(row[0], row[1], 0, picture), 1);
            // Bytes that are no PNG give a null image, which shows up as 0x0 in the comparison.
            const QImage image = QImage::fromData(picture.png, "PNG");
            row.push_back(std::to_string(image.width()) + "x" + std::to_string(image.height()));
        }
        return rows;
    }
    GoodsImport import_;
    Texts shown_;
};

TEST_P(GoodsImportTest, ProductsReplaceTheirCodeWithTheirPictureAndEveryRefusalIsLogged)
{
    // Kept in memory because the run moves the file away; the backup is compared with it at the
    // end.
    const std::string bytes = hostFile("goods.csv", true);
    writeFile(host_ / "goods.csv", bytes);
    ASSERT_TRUE(import_.GoodsGet());
    EXPECT_EQ(boxTexts(), Texts{});
    const std::string m32(32, 'm');
    // The last code is eight double-byte characters, 16 bytes in CP932, and is taken;
    // G12345678901234567 has 18 and is refused. G9 is not imported and keeps its NULL columns.
    EXPECT_EQ(goods(), (Rows{
                           {"G1", "S", "新製品", "A1", "1240", "0", "03", "初回", "06", "0"},
                           {"G2", "T", "置換品", "B", "2000", "500", "02", m32, "07", "0"},
                           {"G9", "S", "残る品", "Z", "NULL", "NULL", "01", "", "06", "NULL"},
                           {"製製製製製製製製", "S", "二バイト", "", "0", "0", "02",
                            "メメメメメメメメメメメメメメメメメメメメ", "06", "0"},
                       }));
    // The replaced product lost its old picture; the new one is shrunk.
    EXPECT_EQ(pictures(), (Rows{{"G1", "S", "wide.png", "100x50"}, {"G9", "S", "old.png", "100x40"}}));
    EXPECT_EQ(errorLog("ErrMsgGoods.Log"),
              (Texts{
                  "[#0003]製品コード[P1]が既に存在しています！",
                  "[#0004]製品コード[:名無し]は空白です。；",
                  "[#0005]製品コード[G12345678901234567]の長さはオーバーしました！；"
                  "製品分類コード[ABCD]の長さはオーバーしました！；",
                  "[#0007]データ項目の数は一致していません！",
                  "[#0009]製品単位コード[単位単位単位単位単位単]の長さはオーバーしました！；",
                  "[#0010]製品コード[SG]が既に存在しています！",
              }));
    EXPECT_EQ(shown_.front(), "0/0");
    // The replaced G2 counts as added, together with G1 and the double-byte code.
    EXPECT_EQ(shown_.back(), "6/3");
    EXPECT_FALSE(fs::exists(host_ / "goods.csv"));
    EXPECT_EQ(readFile(host_ / "03goods.csv"), bytes);
}

TEST_P(GoodsImportTest, AReplacementTheDatabaseRefusesKeepsTheOldProductAndItsPicture)
{
    // The triggers are made after SetUp, which inserts G9 itself. They fire on INSERT alone, so
    // anything the import did to the old row before that has to be taken back.
    if (GetParam() == Dialect::PostgreSQL) {
        db_->exec(
            "CREATE FUNCTION refuse_goods() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
            "LANGUAGE plpgsql");
        db_->exec(
            "CREATE TRIGGER refuse_goods BEFORE INSERT ON t_goods FOR EACH ROW WHEN (NEW.code = 'G9') "
            "EXECUTE FUNCTION refuse_goods()");
    } else {
        // ABORT undoes the statement and leaves SQLite's transaction open, while PostgreSQL
        // refuses further statements until a rollback. The import has to recover from both states.
        db_->exec(
            "CREATE TRIGGER refuse_goods BEFORE INSERT ON t_goods WHEN NEW.code = 'G9' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // The line also names a new picture, so the test covers the old picture as well as the old
    // row.
    const std::string bytes = platform::text::cp932("製品コード\r\nG9,S,新しい名,,,,,pics/wide.png,,\r\n");
    writeFile(host_ / "goods.csv", bytes);
    // True means that the file was processed, not that a product was added.
    ASSERT_TRUE(import_.GoodsGet());
    EXPECT_EQ(errorLog("ErrMsgGoods.Log"), Texts{"[#0001]製品コード[G9]データ追加中エラーが発生しました！"});
    EXPECT_EQ(oracle("SELECT name FROM t_goods WHERE code = 'G9'"), Rows{{"残る品"}});
    EXPECT_EQ(pictures(), (Rows{{"G2", "T", "old.png", "100x40"}, {"G9", "S", "old.png", "100x40"}}));
    // Nothing added: the file stays where it is; gone, the run says so.
    EXPECT_EQ(readFile(host_ / "goods.csv"), bytes);
    fs::remove(host_ / "goods.csv");
    EXPECT_FALSE(import_.GoodsGet());
    EXPECT_EQ(boxTexts().back(), "指定したファイルが見つかりません。");
    EXPECT_EQ(count("t_goods"), "2");
}

// A folder keeps its backups in a folder of its own: a second run finds
// no file to read, where it once read the first run's backups again.
TEST_P(GoodsImportTest, AFolderIsReadOnceAndItsBackupsNeverAgain)
{
    fs::create_directories(host_ / "in");
    // GOODS names the folder here, with a closing slash, instead of one file.
    writeSettings(std::string(kGoodsSettings) + "[PATH]\nGOODS=" + (host_ / "in").string() + "/\n");
    const std::string bytes = platform::text::cp932("title\r\nG5,S5,新品,Z,1,0,01,,m,06\r\n");
    writeFile(host_ / "in" / "a.csv", bytes);
    ASSERT_TRUE(import_.GoodsGet());
    EXPECT_EQ(import_.counts().added, 1);
    EXPECT_EQ(readFile(host_ / "in" / kBackupFolder / "03a.csv"), bytes);
    // Reading the same line again would put 新品 back, so the changed name proves that the backup
    // was not imported.
    db_->exec("UPDATE t_goods SET name = 'changed' WHERE code = 'G5'");

    EXPECT_FALSE(import_.GoodsGet());
    // The counters start again at zero even when a run finds no file; the first run had left 1.
    EXPECT_EQ(import_.counts().added, 0);
    EXPECT_EQ(oracle("SELECT name FROM t_goods WHERE code = 'G5'"), (Rows{{"changed"}}));
    EXPECT_EQ(boxTexts(), Texts{"指定したファイルが見つかりません。"});
}

TEST_P(GoodsImportTest, AFileFetchedOverFtpIsRenamedThereAndNotKeptHere)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    // Each dialect gets its own folder on the server, so the two instances cannot take each
    // other's file.
    ftp.make(*server, std::string("goods-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = platform::text::cp932("製品コード\r\nG5,S,遠隔品,,,,,,,\r\n");
    writeFile(ftp.onServer("goods.csv"), bytes);
    writeSettings(std::string(kGoodsSettings) + ftp.login() + "[PATH]\nGOODS=" + ftp.location("goods.csv") + "\n");
    ASSERT_TRUE(import_.GoodsGet());
    EXPECT_EQ(oracle("SELECT name FROM t_goods WHERE code = 'G5'"), Rows{{"遠隔品"}});
    EXPECT_FALSE(fs::exists(ftp.onServer("goods.csv")));
    EXPECT_EQ(readFile(ftp.onServer("goods.csv.20260203090000")), bytes);
    // With true the log's INFO lines are returned too, here the start and the end of the run with
    // its counts.
    EXPECT_EQ(errorLog("ErrMsgGoods.Log", true),
              (Texts{"INFO 受信ファイル「ftp.tmp」開始...",
                     "INFO 受信ファイル「ftp.tmp」終了(受信件数：1;エラー件数：0;新規追加件数：1)."}));
    EXPECT_FALSE(fs::exists(root_.tmp() / "03ftp.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Dialects, GoodsImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
