// The system-parameter screen opened offscreen with its 130 controls
// filled and every fill's change check run (goal: under 300 ms), a save of
// every key to KSB.ini and t_sysconfig with the re-read after it (goal:
// under 50 ms), and a move of the selected fields in the layout editor's
// work on a kind of 60 fields, all of them chosen (goal: under 5 ms).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server. One core: the user-interface thread (the database's server works
// beside it).
#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "warehouse/settings/catalogue.h"
#include "warehouse/settings/frm_syscfg.h"
#include "warehouse/settings/layout_edit.h"
#include "warehouse_db.h"

#include <QApplication>

#include <memory>
#include <set>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLayoutFields = 60;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('01','一','2','0','1','0')");
    db.exec("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('02','二','2','0','1','0')");
}

// Every key of the catalogue present, the terminals' lists naming both
// warehouses, and a layout of 60 fields for the goods-in instructions.
void settings()
{
    std::string text = "[SYSTEM]\r\nDEBUG=1\r\nDAYPROCTIME=23:30\r\n[TitleMachine]\r\n";
    for (int n = 1; n <= 10; ++n) text += "TitleMachine" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=01,02\r\n";
    text += "[SET]\r\n1SETDATA=";
    std::string columns, widths;
    for (int k = 1; k <= kLayoutFields; ++k) {
        text += (k > 1 ? "," : "") + ("項目" + std::to_string(k));
        columns += (k > 1 ? "," : "") + std::to_string(k);
        widths += (k > 1 ? "," : "") + std::string("8");
    }
    text += "\r\nSENDSET4=1\r\n[CSV_COL]\r\nINPLAN_COL=" + columns + "\r\nSBYTE4=" + widths + "\r\n";
    platform::testing::writeFile(frame::program().paths.settingsFile, platform::text::cp932(text));
    frame::program().settings.load(frame::program().paths.settingsFile);
}

kit::ScreenContext administrator()
{
    kit::ScreenContext context;
    context.userLevel = "0";
    return context;
}

void openSettings(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    settings();
    for (auto _ : state) {
        auto screen = std::make_unique<settings::Frm_SysCfg>(administrator());
        screen->resize(1280, 800);
        screen->show();
        QApplication::processEvents();
        state.PauseTiming();
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void saveEveryKey(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    settings();
    frame::Program& p = frame::program();
    settings::HeldValues held = settings::HeldValues::load(p.settings, p.paths.settingsFile);
    settings::Values controls(settings::Catalogue().size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const settings::Shown s = settings::ShownValue(i, held);
        controls[i] = s.selected >= 0 ? s.options[static_cast<std::size_t>(s.selected)] : s.text;
    }
    int round = 0;
    for (auto _ : state) {
        // A value that changes each time, so that every save rewrites the file.
        controls[settings::IndexOfControl("edt_ItemName")] = "部品" + std::to_string(++round);
        const auto warehouses = settings::WarehouseNumbers();
        settings::StoreWriter writer(p.paths.settingsFile);
        if (!warehouses || !settings::SaveSettings(controls, held, *warehouses, writer).saved)
            return state.SkipWithError("the save failed");
        held = settings::ReloadSavedSettings(p.settings, p.paths.settingsFile);
    }
}

void moveInLayout(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    settings();
    settings::LayoutEdit edit = settings::LayoutEdit::load(*settings::LayoutModeOf(1));
    if (edit.chosen().size() != kLayoutFields) return state.SkipWithError("the layout is not the one asked for");
    std::set<std::size_t> selected = {10, 11, 12, 40};
    bool up = true;
    for (auto _ : state) {
        selected = up ? edit.moveUp(selected) : edit.moveDown(selected);
        up = !up;
        benchmark::DoNotOptimize(edit.changed());
    }
}

const bool registered = onBothDatabases("SettingsScreenOpen130Controls", openSettings) &&
                        onBothDatabases("SettingsSaveEveryKey", saveEveryKey) &&
                        onBothDatabases("LayoutMove60Fields", moveInLayout);

}  // namespace
