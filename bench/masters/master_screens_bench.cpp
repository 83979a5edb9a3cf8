// The master screens at their largest: the supplier list opened offscreen
// over 10 000 suppliers (goal: under 200 ms), and 1 000 selected units
// deleted from the unit list, each checked for use first (goal: under
// 2 s). PostgreSQL runs when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/masters/screens/master_screens.h"
#include "warehouse_db.h"

#include <QApplication>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kSuppliers = 10000;
constexpr int kUnits = 1000;

// Builds one INSERT ... SELECT that makes its own rows, i running from 1 to n. The caller's select
// must read its values from i and carry no FROM, since that is added here.
std::string series(Dialect d, int n, const std::string& insert, const std::string& select)
{
    if (d == Dialect::PostgreSQL)
        return insert + " " + select + " FROM generate_series(1," + std::to_string(n) + ") AS g(i)";
    // The recursion adds a row while i < n, so the last one is n itself. SQLite takes the WITH
    // clause ahead of the INSERT.
    return "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + std::to_string(n) + ") " +
           insert + " " + select + " FROM g";
}

// Returns SQL text, not a value: the database pads i with zeros, so width 7 turns i = 42 into
// 0000042.
std::string padded(Dialect d, int width)
{
    return d == Dialect::PostgreSQL ? "lpad(CAST(i AS varchar), " + std::to_string(width) + ", '0')"
                                    : "printf('%0" + std::to_string(width) + "d', i)";
}

void fillSuppliers(TestDatabase& db)
{
    const Dialect d = db.dialect();
    db.exec(series(d, kSuppliers, "INSERT INTO t_supply (code,name,person,postno,address,tel,fax,email,memo)",
                   "SELECT 'S' || " + padded(d, 7) +
                       ",'仕入先' || i,'担当','1000001','東京都千代田区','03-0000-0000','03-0000-0001',"
                       "'a@example.invalid','備考'"));
    // Gives PostgreSQL's planner statistics on the rows just loaded.
    if (d == Dialect::PostgreSQL) db.exec("ANALYZE");
}

// Unit codes are two characters: 1 000 of them take letters as well as
// digits (36 x 36 codes).
void fillUnits(TestDatabase& db)
{
    const std::string digits = "'0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
    // This also runs again before every timed deletion, so leftovers go first and the same codes
    // can be inserted anew.
    db.exec("DELETE FROM t_unit");
    // Integer division picks the first character and the remainder the second, with substr
    // counting from 1: i = 1 gives 01, i = 1000 gives RS (27 and 28). Codes stay distinct up to i
    // = 1295.
    db.exec(
        series(db.dialect(), kUnits, "INSERT INTO t_unit (code,name)",
               "SELECT substr(" + digits + ", (i / 36) % 36 + 1, 1) || substr(" + digits + ", i % 36 + 1, 1),'単位'"));
}

void settings()
{
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nDEBUG=1\r\n[MEMOSET]\r\nTXT_SUP=仕入先\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
}

std::unique_ptr<kit::MasterListScreen> opened(const char* form)
{
    kit::ScreenContext context;
    context.userLevel = "0";
    std::unique_ptr<kit::MasterListScreen> screen(masters::screens::OpenMasterScreen(form, context));
    screen->resize(1280, 800);
    screen->show();
    // Handles the events that showing the screen has queued, so they count as part of opening it.
    QApplication::processEvents();
    return screen;
}

void openSupplyList(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillSuppliers)) return;
    settings();
    for (auto _ : state) {
        auto screen = opened(masters::screens::kSupplyGrid);
        // Row 0 is the heading, so a full list has 10 001 rows. A shorter list would give a
        // flattering time.
        if (screen->vsFG().rows() - 1 != kSuppliers) {
            state.SkipWithError("the list does not show every supplier");
            break;
        }
        // Closing the screen and handling the events it leaves are kept out of the opening time.
        state.PauseTiming();
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 200;
    state.SetItemsProcessed(state.iterations() * kSuppliers);
}

void deleteUnits(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillUnits);
    if (!f) return;
    settings();
    for (auto _ : state) {
        // Only the click is timed: refilling the table, opening the screen and selecting the rows
        // happen while the clock stands still.
        state.PauseTiming();
        fillUnits(*f->db);
        auto screen = opened(masters::screens::kUnitGrid);
        platform::ui::FlexGrid& g = screen->vsFG();
        for (int r = 1; r < g.rows(); ++r) g.setSelected(r, true);
        platform::ui::ScriptedResponder boxes;
        // The answer has to be queued before the click, which runs to its end before returning
        // here.
        boxes.then(platform::ui::Button::Yes);
        state.ResumeTiming();
        screen->SCmd_Del_Click();
        state.PauseTiming();
        // Only the heading may remain. g belongs to the screen, so it has to be read before the
        // reset below.
        if (g.rows() != 1) state.SkipWithError("units were left");
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 2000;
    state.SetItemsProcessed(state.iterations() * kUnits);
}

// Initialising this constant registers the benchmarks before main runs. The second is registered
// only if the first call returns true.
const bool registered =
    onBothDatabases("OpenSupplyList", &openSupplyList) && onBothDatabases("DeleteSelectedUnits", &deleteUnits);

}  // namespace
