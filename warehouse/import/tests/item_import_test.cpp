// The parts master import on both databases, over a host file in CP932
// made from its UTF-8 fixture: t_item, t_supply, t_total and t_item_image
// as the databases' own clients read them, the error log word for word
// (warnings too), the counters, pictures shrunk as ImageMagick sees them,
// picture paths kept inside their folder, and a refused statement taking
// its part's writes with it.
#include "warehouse/import/item_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"
#include "warehouse/parts/item_pictures.h"

#include <QBuffer>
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

const char* const kItemSettings = R"([SYSTEM]
SKIPSET=1
TRACK=0
[MEMOSET]
ITEMCODE=品番
ITEMTYPE=型式
ITEMNAME=部品
TXT_SUP=仕入先
[CSV_COL]
ITEM_COL=1,2,3,6,8,12,16,17,22,23,24,27
[SET]
SENDSET7=0
)";

class ItemImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '0', '0', '0'), ('02', '2', 3, '1', '0', '0', '0'), "
            "('05', '2', 3, '0', '0', '0', '1')");
        db_->exec(
            "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '000001', '1'), ('01', '000002', '1'), "
            "('01', '000003', '1'), ('05', '000001', '1')");
        db_->exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno, qm740, unit_code, deleteflag) VALUES "
            "('E1', 'A', '旧名', '01', '000003', '0009', '01', '0')");
        db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'S', '製品')");
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg'), ('03', '箱')");
        fs::create_directories(host_ / "pics");
        settings("");
        import_.setCountsDisplay([this](const ImportCounts& c) {
            shown_.push_back(std::to_string(c.received()) + "/" + std::to_string(c.errors) + "/" +
                             std::to_string(c.added));
        });
    }
    void settings(const std::string& extra)
    {
        writeSettings(std::string(kItemSettings) + "[PATH]\nITEMPATH=" + file("items.csv") +
                      "\nPICTUREFOLDER=" + host_.string() + "\n" + extra);
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(root_, *db_, sql); }
    Rows parts() const
    {
        return oracle(
            "SELECT code, type, name, stock_no, coalesce(cellno, ''), qm740, unit_code, coalesce(supply_code, '') "
            "FROM t_item ORDER BY code");
    }
    // What ImageMagick's identify says of the stored picture of a slot.
    std::string storedPicture(const std::string& code, int slot)
    {
        parts::ItemPictures pictures;
        parts::ItemPicture picture;
        if (pictures.LoadItemPicture(code, "A", slot, picture) != 1 || picture.png.isEmpty()) return "none";
        const fs::path out = root_.tmp() / "stored.png";
        writeFile(out, picture.png.toStdString());
        std::string text;
        platform::testing::commandOutput("identify -format '%m %wx%h' " + platform::testing::shellQuoted(out.string()),
                                         text);
        return picture.name + " " + text;
    }
    ItemImport import_;
    Texts shown_;
};

TEST_P(ItemImportTest, PartsFileAddsAndUpdatesPartsWithTheirLocationsAndLogsEveryRefusal)
{
    writeFile(host_ / "pics" / "wide.png", pngOf(400, 200));
    const std::string bytes = hostFile("items.csv", true);
    writeFile(host_ / "items.csv", bytes);

    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(parts(),
              (Rows{
                  {"E1", "A", "新名", "01", "000003", "0009", "01", ""},
                  {"P1", "A", "ボルト", "01", "000001", "0007", "03", "S1"},
                  {"P2", "A", "部部部部部部部部部部部部部部部部部部部部部部部部部", "01", "000002", "0010", "01", ""},
                  {"P9", "A", "x", "02", "", "0011", "01", ""},
              }));
    EXPECT_EQ(
        errorLog("ErrMsgItem.Log"),
        (Texts{
            "WR "
            "[#0002]部品名称[部部部部部部部部部部部部部部部部部部部部部部部部部部部部部部]の長さはオーバーしました！",
            "[#0005]棚番[000001],は他の部品が使います。；",
            "[#0006]コード[P4]、型式[A]の倉庫番号がありません！",
            "[#0007]品番[P5]型式[A]倉庫番号[01]は既に完全である!",
            "[#0008]ＱＭ７４０[0007]データが既に存在しています！",
            "[#0009]品番[G1]受信したコードは既に製品と半製品にあります。",
            "[#0010]単価[abc]エラー；秤番号[12]エラー；倉庫番号[05]のタイプが「部品倉庫」ではありません。；",
            "[#0011]データ項目の数は一致していません！",
            "WR [#0012]画像ファイル[../secret.png]のパスに「..」は使えません",
        }));
    EXPECT_EQ(shown_.back(), "11/7/3");
    EXPECT_EQ(import_.counts().updated, 1);
    EXPECT_EQ(oracle("SELECT code FROM t_supply"), (Rows{{"S1"}}));
    // The shelf cell made for the refused product code went with it; the
    // free-location part's stayed.
    EXPECT_EQ(oracle("SELECT stock_no, cellno FROM t_total WHERE stock_no = '02' ORDER BY cellno"),
              (Rows{{"02", "000060"}}));
    EXPECT_EQ(oracle("SELECT cellno, usage FROM t_total WHERE stock_no = '01' ORDER BY cellno"),
              (Rows{{"000001", "1"}, {"000002", "1"}, {"000003", "1"}}));
    EXPECT_EQ(storedPicture("P1", 0), "wide.png PNG 100x50");
    EXPECT_EQ(storedPicture("P1", 1), "none");
    EXPECT_FALSE(fs::exists(host_ / "items.csv"));
    EXPECT_EQ(readFile(host_ / "03items.csv"), bytes);
}

// A part without its code is refused naming the code's caption, and
// nothing of it is written.
TEST_P(ItemImportTest, APartWithoutItsCodeIsRefused)
{
    settings("[SYSTEM]\nSKIPSET=0\n");
    writeFile(host_ / "items.csv", platform::text::cp932(",A,名無し,,,,,,01,000009,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), Texts{"[#0001]品番[]が入力されていません！；"});
    EXPECT_EQ(oracle("SELECT count(*) FROM t_item WHERE code = '' OR code IS NULL"), (Rows{{"0"}}));
}

// Parts without a cell take the free cells of their warehouse in order; a
// part refused after it was offered a cell leaves that cell to the next
// part, and a warehouse whose cells are all taken refuses the rest.
TEST_P(ItemImportTest, PartsWithoutACellTakeTheFreeCellsInOrderAndARefusedOneLeavesItsCell)
{
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式,名称,単価,単位,秤,仕入先,メモ,倉庫,棚,QM,画像\r\n"
                                                         "Q1,A,x,abc,,,,,01,,,\r\n"
                                                         "Q2,A,x,1,,,,,01,,,\r\n"
                                                         "Q3,A,x,1,,,,,01,,,\r\n"
                                                         "Q4,A,x,1,,,,,01,,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(oracle("SELECT code, cellno FROM t_item WHERE code LIKE 'Q%' ORDER BY code"),
              (Rows{{"Q2", "000001"}, {"Q3", "000002"}}));
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), (Texts{
                                              "[#0001]単価[abc]エラー；",
                                              "[#0004]品番[Q4]型式[A]倉庫番号[01]は既に完全である!",
                                          }));
    EXPECT_EQ(oracle("SELECT cellno, usage FROM t_total WHERE stock_no = '01' ORDER BY cellno"),
              (Rows{{"000001", "1"}, {"000002", "1"}, {"000003", "1"}}));
}

// New parts given the next free cell are written together; the lines
// refused between them (a code a product has, a price that is no number)
// write nothing, break nothing of the parts around them, and leave their
// cell to the next part; a part stored on its own between them (it brings
// a supplier) takes the cell it would have had all the same.
TEST_P(ItemImportTest, PartsWrittenTogetherStandAroundTheRefusedOnesBetweenThem)
{
    db_->exec(
        "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '000004', '1'), ('01', '000005', '1'), "
        "('01', '000006', '1')");
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式,名称,単価,単位,秤,仕入先,メモ,倉庫,棚,QM,画像\r\n"
                                                         "R1,A,x,1,,,,,01,,,\r\n"
                                                         "G1,A,x,1,,,,,01,,,\r\n"
                                                         "R2,A,x,1,,,S9,,01,,,\r\n"
                                                         "R3,A,x,1,,,,,01,,,\r\n"
                                                         "R4,A,x,abc,,,,,01,,,\r\n"
                                                         "R5,A,x,1,,,,,01,,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(
        oracle("SELECT code, cellno, qm740 FROM t_item WHERE code <> 'E1' ORDER BY code"),
        (Rows{{"R1", "000001", "0010"}, {"R2", "000002", "0011"}, {"R3", "000004", "0012"}, {"R5", "000005", "0013"}}));
    EXPECT_EQ(oracle("SELECT code FROM t_supply"), (Rows{{"S9"}}));
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), (Texts{
                                              "[#0002]品番[G1]受信したコードは既に製品と半製品にあります。",
                                              "[#0005]単価[abc]エラー；",
                                          }));
    EXPECT_EQ(
        oracle("SELECT cellno, usage FROM t_total WHERE stock_no = '01' ORDER BY cellno"),
        (Rows{{"000001", "1"}, {"000002", "1"}, {"000003", "1"}, {"000004", "1"}, {"000005", "1"}, {"000006", "0"}}));
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), "6/2/4");
}

// When the database refuses a part written together with others, each of
// them is written again on its own: the refused one alone is told as not
// written, the others stand in the cells they would have had alone, and
// the refused one's cell goes to the part after it.
TEST_P(ItemImportTest, APartTheDatabaseRefusesAmongPartsWrittenTogetherIsRefusedAlone)
{
    refuse("refuse_r2", "INSERT ON t_item", "NEW.code = 'R2'");
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '000004', '1')");
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式,名称,単価,単位,秤,仕入先,メモ,倉庫,棚,QM,画像\r\n"
                                                         "R1,A,x,1,,,,,01,,,\r\n"
                                                         "R2,A,x,1,,,,,01,,,\r\n"
                                                         "R3,A,x,1,,,,,01,,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(oracle("SELECT code, cellno, qm740 FROM t_item WHERE code <> 'E1' ORDER BY code"),
              (Rows{{"R1", "000001", "0010"}, {"R3", "000002", "0011"}}));
    const Texts log = errorLog("ErrMsgItem.Log");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("[#0002]", 0), 0u) << log[0];
    EXPECT_EQ(oracle("SELECT cellno, usage FROM t_total WHERE stock_no = '01' ORDER BY cellno"),
              (Rows{{"000001", "1"}, {"000002", "1"}, {"000003", "1"}, {"000004", "0"}}));
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), "3/1/2");
}

// A cell read free when the run began may be booked into by a terminal
// before the parts given it are written: they then go again one by one,
// each checking its cell, and none is stored where the stock now lies.
TEST_P(ItemImportTest, APartHeldForACellBookedIntoMeanwhileIsNotStoredThere)
{
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '000004', '1'), ('01', '000005', '1')");
    // The booking, made when the file's line stored on its own is written.
    const std::string booking =
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, realnum) VALUES ('01', '000004', 'Z9', 'A', 5)";
    if (GetParam() == Dialect::PostgreSQL) {
        db_->exec("CREATE FUNCTION book_z9() RETURNS trigger AS $$ BEGIN " + booking +
                  "; RETURN NEW; END $$ LANGUAGE plpgsql");
        db_->exec(
            "CREATE TRIGGER book_z9 AFTER INSERT ON t_item FOR EACH ROW WHEN (NEW.code = 'D1') EXECUTE FUNCTION "
            "book_z9()");
    } else {
        db_->exec("CREATE TRIGGER book_z9 AFTER INSERT ON t_item FOR EACH ROW WHEN NEW.code = 'D1' BEGIN " + booking +
                  "; END");
    }
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式,名称,単価,単位,秤,仕入先,メモ,倉庫,棚,QM,画像\r\n"
                                                         "R1,A,x,1,,,,,01,,,\r\n"
                                                         "D1,A,x,1,,,S9,,01,,,\r\n"
                                                         "R3,A,x,1,,,,,01,,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    const Rows placed = oracle("SELECT code, cellno FROM t_item WHERE code <> 'E1' ORDER BY code");
    EXPECT_EQ(oracle("SELECT code FROM t_item WHERE cellno = '000004'"), Rows{}) << "the booked cell";
    ASSERT_GE(placed.size(), 2u);
    EXPECT_EQ(placed[0], (Texts{"D1", "000002"}));
    EXPECT_EQ(placed[1], (Texts{"R1", "000001"}));
    // R3 is either refused for the booked cell, as a part stored on its own
    // would be, or placed in a free cell.
    const Texts log = errorLog("ErrMsgItem.Log");
    if (placed.size() == 2) {
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("[#0003]", 0), 0u) << log[0];
    } else {
        EXPECT_EQ(placed[2], (Texts{"R3", "000005"}));
    }
}

// Device numbers a file leaves empty follow the highest one, counting
// those the file itself gives; an update that lowers the highest lets the
// next part take the number after the new highest.
TEST_P(ItemImportTest, DeviceNumbersFollowTheHighestAsTheFileChangesIt)
{
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式,名称,単価,単位,秤,仕入先,メモ,倉庫,棚,QM,画像\r\n"
                                                         "N1,A,x,1,,,,,02,,,\r\n"
                                                         "N2,A,x,1,,,,,02,,0020,\r\n"
                                                         "N3,A,x,1,,,,,02,,,\r\n"
                                                         "N3,A,x,1,,,,,02,,0002,\r\n"
                                                         "N4,A,x,1,,,,,02,,,\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), Texts{});
    EXPECT_EQ(oracle("SELECT code, qm740 FROM t_item ORDER BY code"),
              (Rows{{"E1", "0009"}, {"N1", "0010"}, {"N2", "0020"}, {"N3", "0002"}, {"N4", "0021"}}));
}

struct PictureCase {
    std::string name;
    int width, height;
    std::string stored;
};

class PictureSizesTest : public importtest::ImportDbTestOf<std::tuple<Dialect, PictureCase>> {};

TEST_P(PictureSizesTest, PictureIsShrunkIntoItsBoxWithItsProportions)
{
    const PictureCase& c = std::get<1>(GetParam());
    writeSettings(std::string(kItemSettings) +
                  "[SYSTEM]\nSKIPSET=0\n[CSV_COL]\nITEM_COL=1,2,22,27,28\n[PATH]\nITEMPATH=" + file("items.csv") +
                  "\nPICTUREFOLDER=" + host_.string() + "\n");
    db_->exec(
        "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
        "('01', '2', 3, '1', '0', '0', '0')");
    writeFile(host_ / "p.png", pngOf(c.width, c.height));
    writeFile(host_ / "items.csv", "P1,A,01,p.png," + host_.string() + "/p.png\r\n");
    ItemImport import;
    ASSERT_TRUE(import.ItemGet());
    EXPECT_EQ(import.counts().added, 1) << ::testing::PrintToString(errorLog("ErrMsgItem.Log"));
    for (int slot = 0; slot < 2; ++slot) {
        parts::ItemPictures pictures;
        parts::ItemPicture picture;
        ASSERT_EQ(pictures.LoadItemPicture("P1", "A", slot, picture), 1);
        const fs::path out = root_.tmp() / "stored.png";
        writeFile(out, picture.png.toStdString());
        std::string text;
        ASSERT_TRUE(platform::testing::commandOutput(
            "identify -format '%m %wx%h' " + platform::testing::shellQuoted(out.string()), text));
        EXPECT_EQ(text, c.stored) << slot;
    }
}

const PictureCase kPictureCases[] = {
    {"Wide", 400, 200, "PNG 100x50"},
    {"Small", 50, 20, "PNG 100x40"},
    {"Tall", 1, 3, "PNG 33x100"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PictureSizesTest, records::testing::onBothDatabases(kPictureCases),
                         records::testing::DialectCaseName{});

TEST_P(ItemImportTest, PicturePathsStayInsideTheirFolder)
{
    settings("[SYSTEM]\nSKIPSET=0\n[CSV_COL]\nITEM_COL=1,2,22,27\n");
    const fs::path outside = root_.path() / "outside.png";
    writeFile(outside, pngOf(10, 10));
    fs::create_symlink(outside, host_ / "pics" / "link.png");
    writeFile(host_ / "items.csv", platform::text::cp932("P1,A,02,pics/link.png\r\nP2,A,02," + outside.string() +
                                                         "\r\nP3,A,02," + root_.tmp().string() + "/Temp0.bmp\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(import_.counts().added, 3);
    const std::string folder = host_.string();
    EXPECT_EQ(errorLog("ErrMsgItem.Log"),
              (Texts{"WR [#0001]画像ファイル[pics/link.png]は画像フォルダ[" + folder + "]の外にあります",
                     "WR [#0002]画像ファイル[" + outside.string() + "]は画像フォルダ[" + folder + "]の外にあります"}));
    EXPECT_EQ(count("t_item_image"), "0");
}

// A statement refused in the middle of a part takes the part's cell, its
// supplier and its usage flag with it.
TEST_P(ItemImportTest, RefusedSupplierInsertLeavesNothingOfThePart)
{
    refuse("refuse_s1", "INSERT ON t_supply", "NEW.code = 'S1'");
    settings("[SYSTEM]\nSKIPSET=0\n[CSV_COL]\nITEM_COL=1,2,16,22,23\n");
    writeFile(host_ / "items.csv", platform::text::cp932("P1,A,S1,02,000070\r\nP2,A,S2,02,000071\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(oracle("SELECT code FROM t_item ORDER BY code"), (Rows{{"E1"}, {"P2"}}));
    EXPECT_EQ(oracle("SELECT code FROM t_supply"), (Rows{{"S2"}}));
    EXPECT_EQ(oracle("SELECT cellno FROM t_total WHERE stock_no = '02'"), (Rows{{"000071"}}));
    EXPECT_EQ(errorLog("ErrMsgItem.Log"), Texts{"[#0001]" + std::string(kRecordNotWritten)});
}

TEST_P(ItemImportTest, TitleLineAloneIsReadAndBackedUp)
{
    writeFile(host_ / "items.csv", platform::text::cp932("品番,型式\r\n"));
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(import_.counts().received(), 0);
    EXPECT_TRUE(fs::exists(host_ / "03items.csv"));
    settings("[PATH]\nITEMPATH=\n");
    EXPECT_FALSE(import_.ItemGet());
    EXPECT_EQ(boxTexts(), Texts{"部品データ受信ファイルが設定されていません！"});
}

TEST_P(ItemImportTest, FileFetchedOverFtpIsRenamedThere)
{
    FTP_TEST_OR_SKIP(server);
    exchange::testing::FtpFolder ftp;
    ftp.make(*server, std::string("items-") + (GetParam() == Dialect::PostgreSQL ? "pg" : "sqlite"));
    const std::string bytes = platform::text::cp932("品番,型式\r\nP1,A,x,,,,,,02,,,\r\n");
    writeFile(ftp.onServer("items.csv"), bytes);
    settings(ftp.login() + "[PATH]\nITEMPATH=" + ftp.location("items.csv") + "\n");
    ASSERT_TRUE(import_.ItemGet());
    EXPECT_EQ(import_.counts().added, 1);
    EXPECT_FALSE(fs::exists(ftp.onServer("items.csv")));
    EXPECT_EQ(readFile(ftp.onServer("items.csv.20260203090000")), bytes);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ItemImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
