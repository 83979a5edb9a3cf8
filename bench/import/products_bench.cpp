// The host's products master file: 10 000 lines, each replacing the
// finished product of its code as one unit (half of them products already
// there, whose old picture goes with them), every tenth naming a 400 x 200
// picture that is shrunk into 100 x 100 and stored with the product. The
// issue gives the products file no goal of its own; it takes the parts
// master's: under 20 s on either database. The file is written in blocks
// of 500 lines, a savepoint a line. One thread against the database's
// server; the figure is wall time, the commits' disk syncs included.
// One core: the import's thread (the database's server works beside it).
#include "../support/warehouse_db.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/import/goods_import.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace bench_db;

constexpr int kProducts = 10000;
constexpr int kPictureEvery = 10;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('05', '2', 3, '1', '0', '0', '2')");
    db.exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
}

void writeSettings(const Fixture& f)
{
    const std::string text = "[SYSTEM]\r\nSKIPSET=1\r\nNUMPRECISION=2\r\n[CSV_COL]\r\nINT_GOODS_COL=1,2,3,4,5,6,7,8,9,10\r\n"
                             "[SET]\r\nSENDSET17=0\r\n[PATH]\r\nGOODS=" + (f.root.dat() / "goods.csv").string() +
                             "\r\nPICTUREFOLDER=" + f.root.dat().string() + "\r\n";
    bench_db::writeSettings(f, text);
}

std::string goodsFile()
{
    std::string text = "製品コード,記号,名称,分類,標準,風袋,単位,画像,メモ,倉庫\r\n";
    for (int i = 0; i < kProducts; ++i)
        text += "G" + std::to_string(i) + ",S,製品" + std::to_string(i) + ",A," + std::to_string(i % 50) + ".125,0.5,Kg," +
                (i % kPictureEvery == 0 ? "wide.png" : "") + ",メモ" + std::to_string(i) + ",\r\n";
    return platform::text::cp932(text);
}

void importGoods(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(QString::fromStdString((f->root.dat() / "wide.png").string()), "PNG")) {
        state.SkipWithError("no picture to name");
        return;
    }
    const std::string file = goodsFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::GoodsImport import;
    for (auto _ : state) {
        state.PauseTiming();
        // Half the file's products stand already, each with its picture.
        for (const char* table : {"t_goods", "t_item_image"}) f->db->exec(std::string("DELETE FROM ") + table);
        f->db->exec(numbers(kProducts / 2) +
                    "INSERT INTO t_goods (code, symbol, name, unit_code, stock_no) SELECT 'G' || (2 * i - 1), 'S', "
                    "'old', '01', '05' FROM n");
        f->db->exec(numbers(kProducts / 2) +
                    "INSERT INTO t_item_image (code, type, image_name1) SELECT 'G' || (2 * i - 1), 'S', 'old.png' "
                    "FROM n");
        std::ofstream(f->root.dat() / "goods.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.GoodsGet() || import.counts().added != kProducts) {
            state.SkipWithError("the import refused products");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(*), sum(CASE WHEN name = 'old' THEN 1 ELSE 0 END) FROM t_goods");
    const auto pictures = f->db->query("SELECT count(*) FROM t_item_image WHERE image_name1 = 'wide.png'");
    if (rows.empty() || rows[0][0] != std::to_string(kProducts) || rows[0][1] != "0")
        state.SkipWithError("products missing or not replaced");
    else if (pictures.empty() || pictures[0][0] != std::to_string(kProducts / kPictureEvery))
        state.SkipWithError("pictures missing");
    state.counters["products"] = kProducts;
    state.counters["goal_ms"] = 20000;
}

[[maybe_unused]] const bool kGoods = onBothDatabases("ProductsFileOfTenThousandProductsReplacingTheirCodes", importGoods);

}  // namespace

BENCHMARK_MAIN();
